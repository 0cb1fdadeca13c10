/*
 * Gives the document code one set of file calls on every platform. On Windows each UTF-8 path goes
 * through Widen to UTF-16 and then to the wide Win32 or CRT function; elsewhere the path goes
 * straight to the C library and POSIX calls. Every call converts and checks its own arguments, so
 * there is no shared state and no order of calls to keep.
 */
#include "engine/file_platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lvfile {

#ifdef _WIN32

namespace {

// UTF-8 to UTF-16; false for invalid UTF-8.
bool Widen(const std::string& s, std::wstring* out) {
  out->clear();
  // An empty input gives an empty output and counts as valid. Open, IsFile and MakeFolder then
  // refuse the empty result themselves.
  if (s.empty()) return true;
  // The first call has no buffer, so it only measures the UTF-16 length. MB_ERR_INVALID_CHARS
  // makes malformed UTF-8 fail instead of being replaced.
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return false;
  out->resize(static_cast<size_t>(n));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), &(*out)[0], n) == n;
}

std::wstring WideMode(const char* mode) {
  std::wstring w;
  // Each byte is widened as it is, which is exact for ASCII mode letters such as "wb".
  for (; *mode; ++mode) w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*mode)));
  return w;
}

}  // namespace

std::FILE* Open(const std::string& path, const char* mode) {
  std::wstring w;
  if (!Widen(path, &w) || w.empty()) return nullptr;
  return _wfopen(w.c_str(), WideMode(mode).c_str());
}

bool Replace(const std::string& from, const std::string& to) {
  std::wstring a, b;
  if (!Widen(from, &a) || !Widen(to, &b)) return false;
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
  return MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Remove(const std::string& path) {
  std::wstring w;
  return Widen(path, &w) && DeleteFileW(w.c_str()) != 0;
}

bool IsFile(const std::string& path) {
  std::wstring w;
  if (!Widen(path, &w) || w.empty()) return false;
  DWORD a = GetFileAttributesW(w.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool MakeFolder(const std::string& path) {
  std::wstring w;
  if (!Widen(path, &w) || w.empty()) return false;
  if (CreateDirectoryW(w.c_str(), nullptr)) return true;
  // When creation fails, an existing directory at the path still counts as success. An existing
  // plain file does not.
  DWORD a = GetFileAttributesW(w.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

uint32_t ProcessId() { return static_cast<uint32_t>(GetCurrentProcessId()); }

#else

std::FILE* Open(const std::string& path, const char* mode) {
  if (path.empty()) return nullptr;
  return std::fopen(path.c_str(), mode);
}

bool Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool IsFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  // The process umask reduces the 0777 mode.
  if (mkdir(path.c_str(), 0777) == 0) return true;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint32_t ProcessId() { return static_cast<uint32_t>(getpid()); }

#endif

}  // namespace lvfile
