/*
 * Thin helpers over Win32 and the shell: UTF-8/UTF-16 conversion through the SDK's text
 * conversion, slash normalisation of paths, a folder picker, cursor shapes and the system clock in
 * milliseconds. BrowseForPresetsFolder ties these together. It turns the start path into Windows
 * form and UTF-16, opens the picker there through a callback, and normalises the UTF-8 result.
 */
#include "wintk/utilities.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "twsdk/ui/core/text_conversion.h"
#include "wintk/tw_object.h"

// c_str() hands over only the text up to its first NUL.
std::wstring Utf8ToWide(const std::string& text) { return twsdk::ui::to_utf16(text.c_str()); }

std::string WideToUtf8(const std::wstring& text) { return twsdk::ui::to_utf8(text.c_str()); }

void NormalizePath(std::string& path) {
  if (path.empty()) return;
  std::replace(path.begin(), path.end(), '\\', '/');
  // Checked before the collapsing loop, which would reduce the leading pair to one slash.
  const bool network = path.size() >= 4 && path.compare(0, 2, "//") == 0;
  // The next search starts at the same spot, so runs collapse step by step: "a///b" becomes
  // "a//b", then "a/b".
  for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at)) path.erase(at, 1);
  // Example: "\\srv\share" becomes "//srv/share", then "/srv/share", and gets its second slash
  // back here.
  if (network && path[0] == '/') path.insert(path.begin(), '/');
}

std::string ToWindowsPath(const char* path) {
  if (!path) return std::string();
  std::string copy = path;
  NormalizePath(copy);
  std::replace(copy.begin(), copy.end(), '/', '\\');
  return copy;
}

namespace {

int CALLBACK SelectInitialFolder(HWND picker, UINT message, LPARAM, LPARAM initialPath) {
  // TRUE tells the picker that lParam is a path string: the wide start path passed through
  // info.lParam.
  if (message == BFFM_INITIALIZED) SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, initialPath);
  return 0;
}

}  // namespace

std::string BrowseForPresetsFolder(TWObject* owner, const std::string& initialPath) {
  const std::wstring initial = Utf8ToWide(ToWindowsPath(initialPath.c_str()));
  BROWSEINFOW info{};
  info.hwndOwner = owner ? owner->hwnd : nullptr;
  info.lpszTitle = L"Select Presets Path";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = &SelectInitialFolder;
  // initial lives until SHBrowseForFolderW returns, which covers the callback.
  info.lParam = reinterpret_cast<LPARAM>(initial.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return std::string();
  wchar_t path[MAX_PATH + 1] = L"";
  // Fails for picked items that have no file-system path.
  const bool isFolder = SHGetPathFromIDListW(chosen, path) != FALSE;
  // The item list is freed whether or not it named a folder.
  CoTaskMemFree(chosen);
  if (!isFolder) return std::string();
  // The extra slot holds a terminator even for a path filling all MAX_PATH characters.
  path[MAX_PATH] = L'\0';
  std::string result = WideToUtf8(path);
  NormalizePath(result);
  return result;
}

void SetCursorKind(int kind) {
  const wchar_t* shape;
  switch (kind) {
    case kTWCursorWait: shape = IDC_WAIT; break;
    case kTWCursorSizeWE: shape = IDC_SIZEWE; break;
    case kTWCursorSizeNS: shape = IDC_SIZENS; break;
    case kTWCursorSizeAll: shape = IDC_SIZEALL; break;
    case kTWCursorIBeam: shape = IDC_IBEAM; break;
    case kTWCursorHand: shape = IDC_HAND; break;
    // Unknown kinds, including 0, fall back to the arrow.
    default: shape = IDC_ARROW; break;
  }
  // A null instance loads the system's shared cursor.
  SetCursor(LoadCursorW(nullptr, shape));
}

double WallClockMs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const unsigned long long ticks = (unsigned long long)now.dwHighDateTime << 32 | now.dwLowDateTime;
  // FILETIME counts 100-nanosecond intervals, so 10,000 ticks multiplied by 0.0001 give 1
  // millisecond.
  return double(ticks) * 0.0001;
}
