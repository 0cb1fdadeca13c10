// A temporary folder of the test's own for the crash guard's dumps: TMP and
// TEMP point at it while this object lives, and what was written there is
// removed afterwards.
//
// It also introduces the process to the symbol handler, loading nothing.
// Wine's dump writer, asked about a process the handler does not know yet,
// first loads the symbols of every module the process has mapped, Mesa's
// libraries among them: 11 of the 12.5 s of an editor's fault under the
// guard. The dump itself is the same either way.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include <string>
#include <utility>
#include <vector>

class DumpFolder {
 public:
  DumpFolder() {
    static const bool known = [] {
      SymSetOptions(SymGetOptions() | SYMOPT_DEFERRED_LOADS);
      return SymInitializeW(GetCurrentProcess(), nullptr, FALSE) != FALSE;
    }();
    (void)known;
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    root_ = std::wstring(temp) + L"lv-crash-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(root_.c_str(), nullptr);
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
      wchar_t old[MAX_PATH + 1] = L"";
      GetEnvironmentVariableW(name, old, MAX_PATH + 1);
      saved_env_.emplace_back(name, old);
      SetEnvironmentVariableW(name, root_.c_str());
    }
  }
  ~DumpFolder() {
    for (const auto& [name, value] : saved_env_) SetEnvironmentVariableW(name.c_str(), value.c_str());
    for (const std::wstring& d : Dumps()) DeleteFileW((Folder() + L"\\" + d).c_str());
    RemoveDirectoryW(Folder().c_str());
    RemoveDirectoryW((root_ + L"\\Tarnwell").c_str());
    RemoveDirectoryW(root_.c_str());
  }
  DumpFolder(const DumpFolder&) = delete;
  DumpFolder& operator=(const DumpFolder&) = delete;

  // Where the guard writes its dumps, and the names of those there.
  std::wstring Folder() const { return root_ + L"\\Tarnwell\\Error Logs"; }
  std::vector<std::wstring> Dumps() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Folder() + L"\\*.dmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

 private:
  std::wstring root_;
  std::vector<std::pair<std::wstring, std::wstring>> saved_env_;
};
