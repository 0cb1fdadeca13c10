// Text conversion at the Win32 and GDI+ calls, presets-folder paths and the
// folder picker, cursor shapes, and the wall clock.
#pragma once

#include <string>

class TWObject;

// UTF-8 <-> UTF-16 of the whole text up to its first NUL; malformed input
// becomes replacement characters, never an error.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

// Forward slashes, no doubled slash, a network path's two leading slashes
// kept. Changes `path` in place.
void NormalizePath(std::string& path);
// Normalised, with backslashes; null gives "".
std::string ToWindowsPath(const char* path);

// The shell's folder picker titled "Select Presets Path", opened at
// `initialPath`: the chosen folder normalised, or "" when the user cancels
// or picks something that is not a file-system folder.
std::string BrowseForPresetsFolder(TWObject* owner, const std::string& initialPath);

// 1 wait, 2 west-east, 3 north-south, 4 all directions, 5 text beam,
// 6 hand, anything else the arrow.
enum TWCursorKind : int {
  kTWCursorWait = 1,
  kTWCursorSizeWE = 2,
  kTWCursorSizeNS = 3,
  kTWCursorSizeAll = 4,
  kTWCursorIBeam = 5,
  kTWCursorHand = 6,
};
void SetCursorKind(int kind);

// Milliseconds (with a fraction) of the system time since 1601-01-01 UTC.
double WallClockMs();
