/*
 * Gives the plug-in a Documents folder of the host's choosing. A volatile per-process key under
 * the current user's hive holds the shell-folder values that name that folder, and Redirect points
 * HKEY_CURRENT_USER at this key while the plug-in asks. PrivateDocuments either makes a fresh
 * folder under the temporary folder, which UnpackStockAssets and WritePreferences fill and the
 * destructor removes, or adopts the folder two levels above a user's data folder that
 * CheckUserDataFolder accepted. CheckRedirect asks the shell whether the redirect takes effect,
 * and the private key is deleted either way.
 */
#include "fxhost/user_files.h"

#include <atomic>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "editor/1_core/preferences_file.h"
#include "fxhost/sim_host.h"
#include "installer/package/package.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/files.h"

namespace fxhost {

namespace {

namespace fs = std::filesystem;

// These are the same relative paths the shell reads under the user's own hive, so once the hive is
// overridden they resolve to the private key's values.
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// The Documents folder's value name, and its known-folder id.
constexpr const wchar_t* kDocumentsValues[] = {L"Personal", L"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}"};

// Numbers each object this process makes, so two objects alive at once get distinct folders and
// keys despite the same process id; atomic so concurrent constructions still differ.
std::atomic<int> g_serial{0};

// The key is volatile, so it is not kept across a restart. The data size counts the terminating
// null that REG_SZ expects: a 10-character path gives 22 bytes.
bool SetValue(HKEY root, const wchar_t* sub_key, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, sub_key, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr))
    return false;
  const LONG err = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  DWORD((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return err == ERROR_SUCCESS;
}

// Folder names as the file system compares them: backslashes, no trailing
// separator, case folded.
std::wstring Comparable(std::wstring path) {
  for (wchar_t& c : path) c = c == L'/' ? L'\\' : wchar_t(std::towlower(c));
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

// Stripped so that filename() and parent_path() see the last folder name: with "X\Y\" the filename
// would be empty; a single character is kept so a bare separator stays.
fs::path WithoutTrailingSeparator(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return fs::path(path);
}

}  // namespace

std::wstring StockAssetsBesideProgram() {
  return ExecutableFolder() + L"\\lumivane_assets.pkg";
}

std::string CheckUserDataFolder(const std::wstring& folder) {
  std::error_code ec;
  // The layout test below needs real parent names, which a relative path would lack; an empty
  // string returned means usable.
  const fs::path path = fs::absolute(WithoutTrailingSeparator(folder), ec);
  if (ec || !fs::is_directory(path, ec)) return "the data folder " + twsdk::ui::to_utf8(folder) + " is not a folder";
  if (Comparable(path.filename().wstring()) != L"lumivane" ||
      Comparable(path.parent_path().filename().wstring()) != L"tarnwell")
    return "the data folder " + twsdk::ui::to_utf8(folder) +
           " is not laid out as a user's: the plug-in finds its data in a folder Tarnwell\\Lumivane "
           "inside Documents, so name that folder";
  return "";
}

PrivateDocuments::PrivateDocuments(const std::wstring& user_data_folder) {
  // The process id and serial keep the folder and key name apart between runs at once and within
  // one run.
  const std::wstring name = L"fxhost-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++g_serial);
  if (user_data_folder.empty()) {
    wchar_t temp[MAX_PATH] = L"";
    // GetTempPathW returns 0 on failure or a size above MAX_PATH when the buffer is short; then no
    // prefix is used. Its path ends in a backslash, so the name is appended directly.
    const DWORD n = GetTempPathW(MAX_PATH, temp);
    root_ = std::wstring(temp, n > 0 && n < MAX_PATH ? n : 0) + name;
    folder_ = root_ + L"\\Documents";
    std::error_code ec;
    fs::create_directories(fs::path(folder_), ec);
  } else {
    std::error_code ec;
    // Two steps up lead from the data folder to the folder holding its parent, which becomes
    // Documents; root_ stays empty, so the destructor leaves this folder alone.
    folder_ = fs::absolute(WithoutTrailingSeparator(user_data_folder), ec).parent_path().parent_path().wstring();
  }
  key_ = L"Software\\Tarnwell fxhost\\" + name;
  // override_ stays open for Redirect; null here makes CheckRedirect fail and Redirect inactive.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &override_, nullptr) != ERROR_SUCCESS) {
    override_ = nullptr;
    return;
  }
  bool named = true;
  for (const wchar_t* sub_key : {kShellFolders, kUserShellFolders})
    for (const wchar_t* value : kDocumentsValues) named = SetValue(override_, sub_key, value, folder_) && named;
  // A partly written key is removed whole, so no redirect shows an incomplete set.
  if (!named) {
    RegCloseKey(override_);
    override_ = nullptr;
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
}

PrivateDocuments::~PrivateDocuments() {
  if (override_) {
    RegCloseKey(override_);
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
  // Only a folder this object made is removed, with everything the plug-in wrote into it.
  if (root_.empty()) return;
  std::error_code ec;
  fs::remove_all(fs::path(root_), ec);
}

std::wstring PrivateDocuments::DataFolder() const {
  return folder_ + L"\\Tarnwell\\Lumivane";
}

bool PrivateDocuments::CheckRedirect(std::string* error) const {
  const std::string what = "cannot show the plug-in the host's own Documents folder " + twsdk::ui::to_utf8(folder_);
  if (!override_) {
    *error = what + ": the private registry key naming it could not be written";
    return false;
  }
  Redirect redirect(*this);
  if (!redirect.active()) {
    *error = what + ": the user's registry could not be redirected to the key naming it";
    return false;
  }
  const std::wstring reported = twsdk::ui::documents_folder();
  // Both sides are normalised, so slash style, case and trailing separators do not count as a
  // difference.
  if (Comparable(reported) != Comparable(folder_)) {
    *error = what + ": the shell still reports " + twsdk::ui::to_utf8(reported);
    return false;
  }
  return true;
}

bool PrivateDocuments::UnpackStockAssets(const std::wstring& package, std::string* error) const {
  twsdk::ui::mapped_file file(package, 0);
  if (!file.data) {
    *error = "cannot read the stock asset package " + twsdk::ui::to_utf8(package);
    return false;
  }
  const int32_t status = installer::ExtractPackage(file.data, file.size, folder_, nullptr);
  if (status != installer::PackageOk) {
    *error = "cannot unpack the stock assets into the host's Documents (package status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

bool PrivateDocuments::WritePreferences(const UserFiles& files, std::string* error) const {
  std::error_code ec;
  // Succeeds also when the folders already exist, for instance after the stock assets were
  // unpacked.
  fs::create_directories(fs::path(DataFolder()), ec);
  if (ec) {
    *error = "cannot make the data folder in the host's Documents";
    return false;
  }
  StoredPreferences values;
  values.gpuSelfTest = files.gpu_self_test;
  values.gpuDisabled = files.gpu_disabled;
  // Left empty, the encoder keeps its default folder.
  if (!files.presets_folder.empty()) values.presetsFolder = files.presets_folder;
  // No docking tree: the editor keeps its default layout.
  const std::vector<uint8_t> bytes = EncodePreferences(values, {});
  // trunc replaces any earlier file of that name. Only flush is checked, and its state also
  // carries a failed open or write.
  std::ofstream out(fs::path(DataFolder() + L"\\LumivanePref.dat"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out.flush()) {
    *error = "cannot write the preferences file";
    return false;
  }
  return true;
}

PrivateDocuments::Redirect::Redirect(const PrivateDocuments& documents) {
  // While active, every HKEY_CURRENT_USER access in this process reaches the private key instead.
  active_ = documents.override_ && OverrideCurrentUserKey(documents.override_) == ERROR_SUCCESS;
}

PrivateDocuments::Redirect::~Redirect() {
  if (active_) OverrideCurrentUserKey(nullptr);
}

}  // namespace fxhost
