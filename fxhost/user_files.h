// The user's files that the host prepares before it loads the plug-in: a
// Documents folder of this host's own (so that what other runs left in the
// shared one changes nothing here) and, in its data folder, the preferences
// file "LumivanePref.dat" with the renderer's GPU switches and the presets
// folder, written by the plug-in's own preferences encoder.
#pragma once

#include <windows.h>

#include <string>

namespace fxhost {

// What the preferences file says; everything else it holds is the editor's
// initial value.
struct UserFiles {
  bool gpu_self_test = false;  // "Check for GPU render errors"
  bool gpu_disabled = false;   // "Disable GPU rendering"
  std::string presets_folder;  // UTF-8; empty: the plug-in's default folder
};

class PrivateDocuments {
 public:
  // Creates an empty Documents folder under the temporary folder.
  PrivateDocuments();
  // Removes the folder and everything the plug-in wrote into it.
  ~PrivateDocuments();
  PrivateDocuments(const PrivateDocuments&) = delete;
  PrivateDocuments& operator=(const PrivateDocuments&) = delete;

  const std::wstring& folder() const { return folder_; }
  // The plug-in's data folder inside it: Documents\Tarnwell\Lumivane.
  std::wstring DataFolder() const;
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

   private:
    bool active_ = false;
  };

 private:
  std::wstring root_;    // the temporary folder this object made
  std::wstring folder_;  // root_\Documents
  std::wstring key_;     // the private registry key, below the user's
  HKEY override_ = nullptr;
};

}  // namespace fxhost
