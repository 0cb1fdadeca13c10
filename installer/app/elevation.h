// The program's start: the copy started by the user relaunches itself through
// the shell's elevation verb with the switch "/UAC"; the copy that carries the
// switch runs the wizard.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace installer {

inline constexpr const wchar_t* kElevatedSwitch = L"/UAC";

// Whether one of the arguments (the program's name not among them) is the
// switch itself, compared whole and case-sensitively: "/UACX" or "x/UAC" is
// not the switch.
bool HasElevatedSwitch(const std::vector<std::wstring>& arguments);

// The entry's decision: with the switch, run_installer's result; without it,
// 0 when relaunch_elevated started the elevated copy, 1 when it failed or the
// user declined (nothing is shown then).
int RunEntry(const std::vector<std::wstring>& arguments, const std::function<bool()>& relaunch_elevated,
             const std::function<int()>& run_installer);

#ifdef _WIN32
// The program's arguments, split as the system splits a command line.
std::vector<std::wstring> ProgramArguments();
// Starts this program again through the "runas" verb with the switch; false
// when the shell refused (or the user declined the prompt).
bool RelaunchElevated();
#endif

}  // namespace installer
