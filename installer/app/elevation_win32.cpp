// The relaunch through the shell's elevation verb.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "installer/app/elevation.h"

namespace installer {

namespace {

// The full path of the running program, however long.
std::wstring own_path() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        // A length below the buffer size means the path fit. A length equal to it means the path
        // was cut off. For example, a 300-character path in the first 260-character buffer returns
        // 260, the buffer grows to 520, and the second call returns 300, which is kept.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // The buffer stops growing at 32768 characters, so the loop cannot double without end.
        if (path.size() >= 32768) return std::wstring();
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::vector<std::wstring> ProgramArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return arguments;
    // Index 0 is the program's name, which the callers' argument lists leave out.
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
    // CommandLineToArgvW allocates the array as one block that the caller frees with LocalFree.
    LocalFree(argv);
    return arguments;
}

bool RelaunchElevated() {
    const std::wstring path = own_path();
    if (path.empty()) return false;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.lpVerb = L"runas";
    info.lpFile = path.c_str();
    // The elevated copy receives only the switch, none of the user's original arguments.
    info.lpParameters = kElevatedSwitch;
    info.nShow = SW_SHOWDEFAULT;
    return ShellExecuteExW(&info) != FALSE;
}

}  // namespace installer
