// The user's files that the host prepares before it loads the plug-in: a
// Documents folder of this host's own (so that what other runs left in the
// shared one changes nothing here) with, in its data folder, the stock
// presets and textures unpacked from the install package as the installer
// lays them out, and the preferences file "LumivanePref.dat" with the
// renderer's GPU switches and the presets folder, written by the plug-in's
// own preferences encoder. Or a user's own data folder, which the plug-in
// then uses as on that user's machine and this host leaves as it is.
#pragma once

#include <windows.h>

#include <string>

namespace fxhost {

// What the host's own data folder holds; everything else the preferences
// file holds is the editor's initial value.
struct UserFiles {
  bool gpu_self_test = false;  // "Check for GPU render errors"
  bool gpu_disabled = false;   // "Disable GPU rendering"
  std::string presets_folder;  // UTF-8; empty: the plug-in's default folder
  // The install package whose stock assets are unpacked first; empty: none.
  std::wstring stock_assets;
  // A user's data folder (a folder "Tarnwell\Lumivane", as inside their
  // Documents): when given, the plug-in sees the folder that holds it as
  // Documents, and nothing above is written.
  std::wstring data_folder;
};

// The package of stock assets that fxhost.exe lays out: the one the
// installer carries, beside the program.
std::wstring StockAssetsBesideProgram();

// Why `folder` cannot be used as a user's data folder; empty when it can:
// an existing folder named "Lumivane" inside one named "Tarnwell", as the
// installer lays it out in a Documents folder.
std::string CheckUserDataFolder(const std::wstring& folder);

class PrivateDocuments {
 public:
  // Without `user_data_folder`, an empty Documents folder under the
  // temporary folder; with it, the Documents folder that holds it.
  explicit PrivateDocuments(const std::wstring& user_data_folder = {});
  // Removes the private key and the folder this object made, with
  // everything the plug-in wrote into it; a user's folder stays.
  ~PrivateDocuments();
  PrivateDocuments(const PrivateDocuments&) = delete;
  PrivateDocuments& operator=(const PrivateDocuments&) = delete;

  const std::wstring& folder() const { return folder_; }
  // The plug-in's data folder inside it: Documents\Tarnwell\Lumivane.
  std::wstring DataFolder() const;
  // Makes sure the shell reports `folder` as Documents while redirected
  // (below); false with a reason.
  bool CheckRedirect(std::string* error) const;
  // Unpacks the install package into the Documents folder as the installer
  // does; false with a reason.
  bool UnpackStockAssets(const std::wstring& package, std::string* error) const;
  // Writes the preferences file into the data folder; false with a reason.
  bool WritePreferences(const UserFiles& files, std::string* error) const;

  // While alive, this process's shell reports `folder` as the user's
  // Documents folder: the current user's registry is overridden by a
  // private key that names it (everything else of the user's registry is
  // out of reach meanwhile, so it is held only around global set-up, which
  // is when the plug-in asks for the folder).
  class Redirect {
   public:
    explicit Redirect(const PrivateDocuments& documents);
    ~Redirect();
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;
    // False when the registry could not be overridden: the plug-in would
    // see the real Documents folder.
    bool active() const { return active_; }

   private:
    bool active_ = false;
  };

 private:
  std::wstring root_;    // the temporary folder this object made; empty for a user's
  std::wstring folder_;  // the Documents folder
  std::wstring key_;     // the private registry key, below the user's
  HKEY override_ = nullptr;
};

// Points the current user's registry of this process at `key` (null: back
// to the user's own), as RegOverridePredefKey does. Alone in
// registry_override.cpp, so that a test program can refuse it.
LONG OverrideCurrentUserKey(HKEY key);

}  // namespace fxhost
