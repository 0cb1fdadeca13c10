// Registry keys of a test's own for the host version scan.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "installer/app/system.h"

namespace lv_test {

using installer::RegistryHive;
using installer::RegistryLocation;

// Registry keys seeded by a test: values are added below key, and
// remove_on_exit (with everything below it) is deleted afterwards.
class SeededKey {
public:
    SeededKey(HKEY hive, std::wstring key, std::wstring remove_on_exit)
        : hive_(hive), key_(std::move(key)), remove_(std::move(remove_on_exit)) {}
    ~SeededKey() {
        if (!remove_.empty()) RegDeleteTreeW(hive_, remove_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, kTestRoot);  // only goes once empty
    }
    SeededKey(const SeededKey&) = delete;
    SeededKey& operator=(const SeededKey&) = delete;

    // Creates subkey and, unless value is null, its PluginInstallPath: the
    // text, or a number when type is REG_DWORD.
    bool add(const std::wstring& subkey, const wchar_t* value, DWORD type = REG_SZ) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(hive_, (key_ + L"\\" + subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        LONG result = ERROR_SUCCESS;
        const DWORD number = 7;
        if (value && type == REG_DWORD)
            result = RegSetValueExW(key, L"PluginInstallPath", 0, type, reinterpret_cast<const BYTE*>(&number),
                                    sizeof number);
        else if (value)
            result = RegSetValueExW(key, L"PluginInstallPath", 0, type, reinterpret_cast<const BYTE*>(value),
                                    static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }

    RegistryLocation location() const {
        return {hive_ == HKEY_CURRENT_USER ? RegistryHive::CurrentUser : RegistryHive::LocalMachine, key_};
    }

    static constexpr const wchar_t* kTestRoot = L"Software\\Lumivane Tests";

private:
    HKEY hive_;
    std::wstring key_;
    std::wstring remove_;
};

// A key of the test's own under the current user.
inline SeededKey user_key(const char* name) {
    const std::wstring own = std::wstring(SeededKey::kTestRoot) + L"\\" + std::wstring(name, name + strlen(name)) +
                             L"_" + std::to_wstring(GetCurrentProcessId());
    return SeededKey(HKEY_CURRENT_USER, own + L"\\After Effects", own);
}

}  // namespace lv_test
