// What every command of fxhost that drives the plug-in does around its own
// work: load it and set it up, and at the end set it down and report what
// the host saw wrong.
#pragma once

#include <string>

namespace fxhost {

class SimHost;

// The plug-in a command drives and the user files it sees: fxhost's own
// Documents folder with the stock assets beside fxhost.exe laid out as the
// installer lays out a user's, or, given `data_folder`, a user's own data
// folder, which the plug-in uses as on that user's machine.
struct PluginFiles {
  std::wstring plugin;
  std::wstring data_folder;  // empty: fxhost's own
};

// Prints "fxhost: MESSAGE" to the error stream; returns `status`.
int Fail(const std::string& message, int status = 1);

// Loads the plug-in with those user files (what the command set in
// host.user_files() beforehand is written into fxhost's own preferences
// file, and refused with a user's data folder, whose preferences are its
// own); an empty result means it is loaded.
std::string LoadPlugin(SimHost& host, const PluginFiles& files);
// LoadPlugin, then global and parameter set-up; an empty result means it is
// ready.
std::string StartPlugin(SimHost& host, const PluginFiles& files);

// Sequence set-down (when there is a sequence), the parameters forgotten,
// global set-down; each host complaint is printed. Returns their number.
int FinishPlugin(SimHost& host);

}  // namespace fxhost
