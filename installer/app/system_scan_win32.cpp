// The registry half of the host version scan.
#include <windows.h>
#include <shlwapi.h>

#include "installer/app/system.h"

namespace installer {

namespace {

// Any hive other than CurrentUser reads the local machine.
HKEY hive_key(RegistryHive hive) {
    return hive == RegistryHive::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

bool running_under_wow64() {
    BOOL wow64 = FALSE;
    // A failed IsWow64Process call counts as not running under WOW64.
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

std::vector<std::wstring> System::ScanAfterEffects() { return ScanAfterEffects(RegistryLocation()); }

std::vector<std::wstring> System::ScanAfterEffects(const RegistryLocation& location) {
    // Starts with the twelve fixed slots empty, so unlisted versions are appended from index 12
    // on.
    std::vector<std::wstring> folders(kFirstUnlistedVersion);
    const bool wow64 = running_under_wow64();
    // Pass 0 opens the process's default registry view. Under WOW64, pass 1 also reads the 64-bit
    // view, and a listed subkey found in both views keeps the later folder.
    for (int pass = 0; pass < (wow64 ? 2 : 1); ++pass) {
        HKEY key = nullptr;
        const REGSAM access = pass == 0 ? KEY_READ : (KEY_READ | KEY_WOW64_64KEY);
        // An unopened key has nothing to close, so the pass is skipped.
        if (RegOpenKeyExW(hive_key(location.hive), location.key.c_str(), 0, access, &key) != ERROR_SUCCESS)
            continue;
        DWORD subkeys = 0;
        // When the query fails the count is zero, and the key is only closed.
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS)
            subkeys = 0;
        for (DWORD i = 0; i < subkeys; ++i) {
            wchar_t name[255];
            // On return name_length holds the characters written without the terminator, which is
            // why the name below is built from that length.
            DWORD name_length = 255;
            if (RegEnumKeyExW(key, i, name, &name_length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                continue;
            // At most 255 bytes: 126 characters and the terminator.
            wchar_t value[128] = {};
            DWORD value_bytes = 255;
            // Subkeys without a string value of that name are skipped.
            if (SHRegGetValueW(key, name, L"PluginInstallPath", SRRF_RT_REG_SZ, nullptr, value, &value_bytes) !=
                ERROR_SUCCESS)
                continue;
            AddScannedFolder(folders, std::wstring(name, name_length), std::wstring(value));
        }
        RegCloseKey(key);
    }
    return folders;
}

}  // namespace installer
