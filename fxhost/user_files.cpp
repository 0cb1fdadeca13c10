#include "fxhost/user_files.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "editor/1_core/preferences_file.h"

namespace fxhost {

namespace {

constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// The Documents folder's value name, and its known-folder id.
constexpr const wchar_t* kDocumentsValues[] = {L"Personal", L"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}"};

std::atomic<int> g_serial{0};

bool SetValue(HKEY root, const wchar_t* sub_key, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, sub_key, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr))
    return false;
  const LONG err = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  DWORD((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return err == ERROR_SUCCESS;
}

}  // namespace

PrivateDocuments::PrivateDocuments() {
  wchar_t temp[MAX_PATH] = L"";
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  const std::wstring name = L"fxhost-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++g_serial);
  root_ = std::wstring(temp, n > 0 && n < MAX_PATH ? n : 0) + name;
  folder_ = root_ + L"\\Documents";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(folder_), ec);
  key_ = L"Software\\Tarnwell fxhost\\" + name;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &override_, nullptr) != ERROR_SUCCESS) {
    override_ = nullptr;
    return;
  }
  for (const wchar_t* sub_key : {kShellFolders, kUserShellFolders})
    for (const wchar_t* value : kDocumentsValues) SetValue(override_, sub_key, value, folder_);
}

PrivateDocuments::~PrivateDocuments() {
  if (override_) {
    RegCloseKey(override_);
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(root_), ec);
}

std::wstring PrivateDocuments::DataFolder() const {
  return folder_ + L"\\Tarnwell\\Lumivane";
}

bool PrivateDocuments::WritePreferences(const UserFiles& files, std::string* error) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(DataFolder()), ec);
  if (ec) {
    *error = "cannot make the data folder in the host's Documents";
    return false;
  }
  StoredPreferences values;
  values.gpuSelfTest = files.gpu_self_test;
  values.gpuDisabled = files.gpu_disabled;
  if (!files.presets_folder.empty()) values.presetsFolder = files.presets_folder;
  // No docking tree: the editor keeps its default layout.
  const std::vector<uint8_t> bytes = EncodePreferences(values, {});
  std::ofstream out(std::filesystem::path(DataFolder() + L"\\LumivanePref.dat"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out.flush()) {
    *error = "cannot write the preferences file";
    return false;
  }
  return true;
}

PrivateDocuments::Redirect::Redirect(const PrivateDocuments& documents) {
  active_ = documents.override_ && RegOverridePredefKey(HKEY_CURRENT_USER, documents.override_) == ERROR_SUCCESS;
}

PrivateDocuments::Redirect::~Redirect() {
  if (active_) RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
}

}  // namespace fxhost
