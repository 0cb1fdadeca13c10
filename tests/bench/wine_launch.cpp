// Runs one program under Wine and writes its exit status, as Windows saw
// it, to the file named by LV_WINE_STATUS before returning it.
//
// Under load, Wine can kill a process with SIGKILL while it tears itself
// down (the OpenGL and Direct2D libraries take long to unload), after the
// program has ended and reported. The shell then sees status 137 instead
// of the program's own answer. The status written here, by a small process
// that loads none of those libraries, is the one scripts/wine-run.sh
// believes.
//
// Usage: wine wine_launch.exe PROGRAM.exe [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "tests/bench/command_line.h"

namespace {

void WriteStatus(DWORD code) {
  wchar_t path[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableW(L"LV_WINE_STATUS", path, MAX_PATH * 2);
  if (n == 0 || n >= MAX_PATH * 2) return;
  FILE* file = _wfopen(path, L"w");
  if (!file) return;
  std::fprintf(file, "%lu\n", static_cast<unsigned long>(code));
  std::fclose(file);
}

}  // namespace

int wmain() {
  // The command line after our own program name, exactly as Wine built it
  // from the caller's arguments.
  const wchar_t* rest = lv_test::SkipFirstArgument(GetCommandLineW());
  if (!*rest) {
    std::fprintf(stderr, "usage: wine_launch PROGRAM.exe [ARGUMENTS...]\n");
    return 2;
  }
  const size_t length = std::wcslen(rest);
  wchar_t* command = new wchar_t[length + 1];
  std::wmemcpy(command, rest, length + 1);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // Under a heavily loaded wineserver a start can fail with an internal
  // error (1359) that a moment later does not recur; a program that is not
  // there or not a program fails the same way every time.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt) Sleep(300 * attempt);
    started = CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    error = started ? 0 : GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_EXE_FORMAT) break;
  }
  if (!started) {
    std::fprintf(stderr, "wine_launch: could not start the program (error %lu)\n", static_cast<unsigned long>(error));
    delete[] command;
    WriteStatus(126);
    return 126;
  }
  delete[] command;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  WriteStatus(code);
  return static_cast<int>(code);
}
