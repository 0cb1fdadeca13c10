/*
 * Decides the start: an argument equal to the switch runs the installer and returns its result;
 * otherwise an elevated relaunch is tried, giving exit code 0 on success and 1 on failure.
 */
#include "installer/app/elevation.h"

#include <algorithm>

namespace installer {

bool HasElevatedSwitch(const std::vector<std::wstring>& arguments) {
    return std::find(arguments.begin(), arguments.end(), kElevatedSwitch) != arguments.end();
}

int RunEntry(const std::vector<std::wstring>& arguments, const std::function<bool()>& relaunch_elevated,
             const std::function<int()>& run_installer) {
    if (HasElevatedSwitch(arguments)) return run_installer();
    return relaunch_elevated() ? 0 : 1;
}

}  // namespace installer
