// The preset catalogue: everything the browser offers to drop into the flare
// being edited (the built-in element types, the preset files of the
// "Lens Dadova" folder tree and the single-element files of
// "Custom Objects"), and the scan that builds one from the presets folder.
//
// A catalogue is built whole by the loader's worker thread and handed to the
// user-interface thread, which owns it from then on; the worker never sees
// the catalogue the browser shows, so nothing the user does races a scan.
// Portable: the scan reaches the disk only through PresetStore.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/1_core/thumbnail_bitmap.h"
#include "engine/flare_document.h"

class PresetStore;
class TextureNameLists;

// PresetEntry::kind (1 is never used).
enum PresetKind : int {
  kPresetFile = 0,
  kPresetBuiltIn = 2,
  kPresetCustomObject = 3,
};

constexpr int kThumbnailWidth = 178;
constexpr int kThumbnailHeight = 88;
// Every path the catalogue builds (folder plus name) fits a 512-byte buffer.
constexpr size_t kMaxPresetPathBytes = 511;
// Folders below "Lens Dadova" are entered this many levels deep, no deeper.
constexpr int kMaxPresetFolderDepth = 16;
// A preset holds at most kMaxFlareElements elements; no real one comes near
// this size, so a larger file is not read at all.
constexpr uint64_t kMaxPresetFileBytes = 8ull << 20;

struct PresetFolder;

struct PresetEntry {
  int kind = kPresetFile;
  // What the tile shows: the file name up to its last "." (a built-in: the
  // element's default name).
  std::string name;
  // The folder the file was found in, ending with "/"; empty for built-ins.
  std::string dir;
  // The file's real name in `dir`. Delete and rename act on this file, never
  // on a name rebuilt from `name` ("x.lvp.bak" shows as "x.lvp").
  std::string fileName;
  Flare flare;
  // kThumbnailWidth x kThumbnailHeight (or the size its user asks for); made
  // on the user-interface thread when first needed.
  TWBitmap thumbnail;
  PresetFolder* folder = nullptr;  // a preset's folder node; null otherwise
  bool thumbnailDone = false;      // set just before the rendering starts
};

// One node of the "Lens Dadova" tree. Deleting a node deletes its
// sub-folders, never entries.
struct PresetFolder {
  std::string name;
  PresetFolder* parent = nullptr;
  std::vector<std::unique_ptr<PresetFolder>> children;  // in listing order
  std::vector<PresetEntry*> entries;                    // found directly here; not owned

  PresetFolder* AddChild(const std::string& childName);
};

// Names and structure of a folder tree, without entries (the save-preset
// dialog lists and extends its own copy).
std::unique_ptr<PresetFolder> CopyFolderTree(const PresetFolder& root);

// The names from the root's child down to `folder` (empty for the root).
std::vector<std::string> FolderPathNames(const PresetFolder* folder);
// The deepest folder below `root` along `names` (exact names, first match):
// the root itself when the first name is missing.
PresetFolder* FindFolderByNames(PresetFolder* root, const std::vector<std::string>& names);

struct PresetCatalogue {
  PresetCatalogue();
  // Entries of every kind in order: built-ins (ElementPaletteOrder), presets
  // in depth-first scan order, custom objects.
  std::vector<std::unique_ptr<PresetEntry>> entries;
  std::unique_ptr<PresetFolder> root;  // "Lens Dadova"
  // The scanned "<presets folder>/Lens Dadova/"; empty when nothing was
  // scanned. Folder operations act below it, whatever the presets folder
  // has become since.
  std::string rootDir;

  // Takes `entry` out of the lists (its folder's too) and hands it back;
  // null when it is not in this catalogue.
  std::unique_ptr<PresetEntry> Remove(PresetEntry* entry);
  // Takes a folder node (with its sub-folders) out of its parent's children
  // and hands it back; null for the root or a node not found there.
  std::unique_ptr<PresetFolder> RemoveFolder(PresetFolder* folder);
};

// The twelve built-in element types only: what an unusable presets folder
// shows.
std::unique_ptr<PresetCatalogue> MakeBuiltInCatalogue();

// Builds a whole new catalogue from `presetsFolder` (a copy the caller made:
// the preferences may change it meanwhile). Stops early, with what it has,
// when `stop` becomes true. Unreadable folders and files, files above
// kMaxPresetFileBytes, files without the flare image's magic or that do not
// parse, links and junctions, folders deeper than kMaxPresetFolderDepth and
// paths longer than kMaxPresetPathBytes are left out.
std::unique_ptr<PresetCatalogue> ScanPresetCatalogue(const std::string& presetsFolder, PresetStore& store,
                                                     const TextureNameLists* textures,
                                                     const std::atomic<bool>* stop);

// "x.lvp.bak" -> "x.lvp", "X.LVP" -> "X", "name" -> "name".
std::string PresetDisplayName(const std::string& fileName);
// Whether a file name names a preset: it contains ".lvp" in any letter case.
bool IsPresetFileName(const std::string& fileName);

// The disk path of a folder node of `catalogue` (no trailing "/"); empty
// for the root, without a scanned root, or when it would not fit
// kMaxPresetPathBytes.
std::string FolderDiskPath(const PresetCatalogue& catalogue, const PresetFolder* folder);

// The file name a rename to `newName` gives the entry's file: the new name
// in place of the shown one, the rest kept ("a.lvp" -> "b.lvp", "X.LVP" ->
// "Y.LVP"); a file whose rest alone would not name a preset any more
// ("x.lvp.bak" shows as "x.lvp") gets ".lvp" before it ("y.lvp.bak").
std::string RenamedFileName(const PresetEntry& entry, const std::string& newName);
// Why `name` cannot name a preset or custom object file, as the message
// that tells the user; empty when it can (IsValidPresetName: one file name
// that means the same everywhere, no device name such as CON).
std::string PresetNameRefusal(const std::string& name);
// Why `newName` cannot rename the file of `entry`, as the message that
// tells the user; empty when it can. The name must be one file name that
// means the same everywhere (IsValidPresetName) and the new path must fit
// kMaxPresetPathBytes.
std::string RenameRefusal(const PresetEntry& entry, const std::string& newName);
