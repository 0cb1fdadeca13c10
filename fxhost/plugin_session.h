// What every command of fxhost that drives the plug-in does around its own
// work: load it and set it up, and at the end set it down and report what
// the host saw wrong.
#pragma once

#include <string>

namespace fxhost {

class SimHost;

// Prints "fxhost: MESSAGE" to the error stream; returns `status`.
int Fail(const std::string& message, int status = 1);

// Loads the plug-in and runs global and parameter set-up; an empty result
// means it is ready.
std::string StartPlugin(SimHost& host, const std::wstring& plugin);

// Sequence set-down (when there is a sequence), the parameters forgotten,
// global set-down; each host complaint is printed. Returns their number.
int FinishPlugin(SimHost& host);

}  // namespace fxhost
