// lv_console_event_probe PROGRAM [ARGUMENTS...]: whether PROGRAM, ended by
// the console (Ctrl+C), gives the console's output code page back.
// The probe runs itself again on a console of its own, its window hidden
// (a test run has no console, and a shown window would lie over other
// tests' windows on the display), with the output code page set to 850;
// there it starts PROGRAM on that console, waits until the page reads
// UTF-8 (PROGRAM has set it for its run), sends Ctrl+C to the console's
// processes (the probe ignores it), waits for PROGRAM's end and reads the
// page again. Ctrl+C, not Ctrl+Break to a group of PROGRAM's own: Wine 8
// sends only Ctrl+C (as SIGINT), and Windows holds Ctrl+C back from a new
// group. Exit 0 when the page reads 850 again after PROGRAM's end, 1 when
// it reads otherwise, 3 when the run could not show it (the page never
// read UTF-8, the event could not be sent, PROGRAM outlived it): every
// line printed says which. Whether the event ended PROGRAM, rather than
// PROGRAM its own work, the caller tells from that work: its exit status
// does not (Windows gives STATUS_CONTROL_C_EXIT, Wine 8 gives 0).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "tests/bench/command_line.h"

namespace {

constexpr UINT kShellCodePage = 850;
constexpr DWORD kPatienceMs = 120000;

constexpr wchar_t kOnConsole[] = L"--on-console";

// This program stays on: the event is meant for PROGRAM.
BOOL WINAPI Ignore(DWORD) { return TRUE; }

// Starts `command` with this program's standard handles, waits for its end
// and gives its exit status (3 when it could not be started).
DWORD RunOnNewConsole(std::wstring command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("the probe could not start itself on a console: error %lu\n", GetLastError());
    return 3;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 3;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace

int wmain() {
  const wchar_t* rest = lv_test::SkipFirstArgument(GetCommandLineW());
  if (!*rest) {
    std::fprintf(stderr, "usage: lv_console_event_probe PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const size_t marker = std::wcslen(kOnConsole);
  if (std::wcsncmp(rest, kOnConsole, marker) != 0 || rest[marker] != L' ') {
    wchar_t self[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    if (n == 0 || n >= MAX_PATH * 2) return 3;
    return static_cast<int>(RunOnNewConsole(L"\"" + std::wstring(self) + L"\" " + kOnConsole + L" " + rest));
  }
  rest = lv_test::SkipFirstArgument(rest);
  SetConsoleCtrlHandler(Ignore, TRUE);
  if (!SetConsoleOutputCP(kShellCodePage) || GetConsoleOutputCP() != kShellCodePage) {
    std::printf("the console's output code page cannot be set to %u\n", kShellCodePage);
    return 3;
  }
  std::wstring command = rest;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("the program could not be started: error %lu\n", GetLastError());
    return 3;
  }
  CloseHandle(process.hThread);
  const DWORD start = GetTickCount();
  bool utf8 = false;
  while (!(utf8 = GetConsoleOutputCP() == CP_UTF8) && GetTickCount() - start < kPatienceMs &&
         WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
  }
  if (!utf8) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("the console's output code page never read UTF-8 while the program ran (exit 0x%lx)\n", code);
    TerminateProcess(process.hProcess, 1);
    return 3;
  }
  std::printf("the program set the console's output code page to UTF-8\n");
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    std::printf("Ctrl+C could not be sent: error %lu\n", GetLastError());
    TerminateProcess(process.hProcess, 1);
    return 3;
  }
  if (WaitForSingleObject(process.hProcess, kPatienceMs) != WAIT_OBJECT_0) {
    std::printf("the program outlived Ctrl+C by %lu ms\n", kPatienceMs);
    TerminateProcess(process.hProcess, 1);
    return 3;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  const UINT after = GetConsoleOutputCP();
  std::printf("the program ended after Ctrl+C (exit 0x%lx); the console's output code page reads %u (%u before)\n",
              code, after, kShellCodePage);
  return after == kShellCodePage ? 0 : 1;
}
