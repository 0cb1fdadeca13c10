/*
 * Builds and edits the preset catalogue's folder tree and entry lists, and scans a presets folder
 * into a new catalogue. A scan starts from the built-in entries, then walks "Lens Dadova"
 * depth-first, adding a folder node per sub-folder and an entry per parsed preset, then reads
 * "Custom Objects" without folder nodes. The catalogue owns every entry through `entries`; folders
 * only point at theirs, and removal hands ownership to the caller. The remaining helpers derive
 * display names, renamed file names, disk paths and the messages that refuse a name.
 */
#include "editor/1_core/preset_catalogue.h"

#include <algorithm>
#include <cctype>

#include "editor/1_core/preset_store.h"
#include "engine/element_factory.h"
#include "engine/flare_format.h"
#include "engine/preset_files.h"

// Setting `parent` is what lets FolderPathNames and RemoveFolder walk upward; the returned pointer
// stays valid as `children` grows, since each node lives in its own unique_ptr.
PresetFolder* PresetFolder::AddChild(const std::string& childName) {
  auto child = std::make_unique<PresetFolder>();
  child->name = childName;
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

namespace {

// Recurses through names and structure only: entry lists stay empty in the copy, and AddChild
// links each copied node to its new parent.
void CopyChildren(const PresetFolder& from, PresetFolder* to) {
  for (const auto& child : from.children) CopyChildren(*child, to->AddChild(child->name));
}

}  // namespace

std::unique_ptr<PresetFolder> CopyFolderTree(const PresetFolder& root) {
  auto copy = std::make_unique<PresetFolder>();
  copy->name = root.name;
  CopyChildren(root, copy.get());
  return copy;
}

// The walk stops at the node without a parent, so the root's own name is never included; for root
// > A > B the result is {"A", "B"}, and a null folder gives an empty list.
std::vector<std::string> FolderPathNames(const PresetFolder* folder) {
  std::vector<std::string> names;
  for (const PresetFolder* node = folder; node && node->parent; node = node->parent) names.push_back(node->name);
  std::reverse(names.begin(), names.end());
  return names;
}

// Stops at the first name with no matching child and keeps the deepest match: {"A", "X"} with no
// "X" under A gives A, and an empty list gives `root`.
PresetFolder* FindFolderByNames(PresetFolder* root, const std::vector<std::string>& names) {
  PresetFolder* found = root;
  for (const std::string& name : names) {
    PresetFolder* next = nullptr;
    for (const auto& child : found->children) {
      if (child->name == name) {
        next = child.get();
        break;
      }
    }
    if (!next) break;
    found = next;
  }
  return found;
}

// The root's name matches the "Lens Dadova" folder the scan reads it from.
PresetCatalogue::PresetCatalogue() : root(std::make_unique<PresetFolder>()) { root->name = "Lens Dadova"; }

// The entry is looked up by pointer among the owned entries first, so an entry from another
// catalogue leaves every list untouched.
std::unique_ptr<PresetEntry> PresetCatalogue::Remove(PresetEntry* entry) {
  auto owned = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == entry; });
  if (owned == entries.end()) return nullptr;
  if (PresetFolder* folder = entry->folder) {
    auto& list = folder->entries;
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
  }
  std::unique_ptr<PresetEntry> taken = std::move(*owned);
  entries.erase(owned);
  return taken;
}

// Only the parent's child list changes; `entries` is not touched, and the removed subtree keeps
// its own entry pointers.
std::unique_ptr<PresetFolder> PresetCatalogue::RemoveFolder(PresetFolder* folder) {
  if (!folder || !folder->parent) return nullptr;
  auto& siblings = folder->parent->children;
  auto owned = std::find_if(siblings.begin(), siblings.end(), [&](const auto& f) { return f.get() == folder; });
  if (owned == siblings.end()) return nullptr;
  std::unique_ptr<PresetFolder> taken = std::move(*owned);
  siblings.erase(owned);
  return taken;
}

std::unique_ptr<PresetCatalogue> MakeBuiltInCatalogue() {
  auto catalogue = std::make_unique<PresetCatalogue>();
  // ElementPaletteOrder ends with a 0; a type AddElement rejects is skipped and its entry
  // discarded.
  for (const int32_t* type = ElementPaletteOrder; *type != 0; ++type) {
    auto entry = std::make_unique<PresetEntry>();
    const FlareElement* element = AddElement(&entry->flare, *type);
    if (!element) continue;
    entry->kind = kPresetBuiltIn;
    entry->name = element->name;
    catalogue->entries.push_back(std::move(entry));
  }
  return catalogue;
}

// Cuts at the last dot only: "x.lvp.bak" gives "x.lvp"; a name without a dot comes back whole.
std::string PresetDisplayName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool IsPresetFileName(const std::string& fileName) {
  std::string lower = fileName;
  // Casting to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(".lvp") != std::string::npos;
}

namespace {

class Scanner {
 public:
  Scanner(PresetCatalogue& into, PresetStore& files, const TextureNameLists* textureNames,
          const std::atomic<bool>* stopFlag)
      : catalogue(into), store(files), textures(textureNames), stop(stopFlag) {}

  // A null `stop` never stops; the relaxed load suffices because the flag carries no other data.
  bool Stopped() const { return stop && stop->load(std::memory_order_relaxed); }

  // `dir` ends with "/". Folders are entered only with a node to fill (the
  // custom objects' sub-folders are not), never through a link or a
  // junction (a loop would never end), and no deeper than the limit.
  void ScanFolder(const std::string& dir, PresetFolder* folder, int kind, int depth) {
    std::vector<PresetFolderItem> items;
    // The folder's own path is checked before listing, so a too-long path lists nothing.
    if (Stopped() || dir.size() > kMaxPresetPathBytes || !store.List(dir, &items)) return;
    for (const PresetFolderItem& item : items) {
      if (Stopped()) return;
      if (item.name.empty() || item.name == "." || item.name == "..") continue;
      const std::string path = dir + item.name;
      // The folder's path with its "/" must fit too.
      if (path.size() + (item.kind == PresetFolderItem::kFolder ? 1 : 0) > kMaxPresetPathBytes) continue;
      if (item.kind == PresetFolderItem::kFolder) {
        // With no folder node (custom objects) or at the depth limit, sub-folders are passed over;
        // only depths up to kMaxPresetFolderDepth open sub-folders.
        if (!folder || depth >= kMaxPresetFolderDepth) continue;
        ScanFolder(path + "/", folder->AddChild(item.name), kind, depth + 1);
        continue;
      }
      // Items that are neither folders nor files are ignored.
      if (item.kind == PresetFolderItem::kFile && IsPresetFileName(item.name)) ReadPreset(dir, item.name, folder, kind);
    }
  }

  void ReadPreset(const std::string& dir, const std::string& fileName, PresetFolder* folder, int kind) {
    std::vector<uint8_t> bytes;
    if (store.Read(dir + fileName, kMaxPresetFileBytes, &bytes) != PresetReadResult::kRead) return;
    auto entry = std::make_unique<PresetEntry>();
    // A nonzero result means the bytes did not parse; the entry is dropped before anything links
    // to it.
    if (UnflattenFlare(&entry->flare, bytes.data(), bytes.size(), textures) != 0) return;
    entry->kind = kind;
    entry->dir = dir;
    entry->fileName = fileName;
    entry->name = PresetDisplayName(fileName);
    entry->folder = folder;
    // Custom objects have no folder and appear only in the catalogue's `entries`.
    if (folder) folder->entries.push_back(entry.get());
    catalogue.entries.push_back(std::move(entry));
  }

 private:
  PresetCatalogue& catalogue;
  PresetStore& store;
  const TextureNameLists* textures;
  const std::atomic<bool>* stop;
};

}  // namespace

std::unique_ptr<PresetCatalogue> ScanPresetCatalogue(const std::string& presetsFolder, PresetStore& store,
                                                     const TextureNameLists* textures,
                                                     const std::atomic<bool>* stop) {
  // Built-ins are added first, which puts them at the head of `entries`.
  std::unique_ptr<PresetCatalogue> catalogue = MakeBuiltInCatalogue();
  // No folder yet: relative paths would scan wherever the host's current
  // folder is.
  if (presetsFolder.empty()) return catalogue;
  Scanner scanner(*catalogue, store, textures, stop);
  catalogue->rootDir = presetsFolder + "/Lens Dadova/";
  // A cleared `rootDir` makes FolderDiskPath give empty; the scan below then lists nothing, since
  // ScanFolder refuses the same too-long path.
  if (catalogue->rootDir.size() > kMaxPresetPathBytes) catalogue->rootDir.clear();
  scanner.ScanFolder(presetsFolder + "/Lens Dadova/", catalogue->root.get(), kPresetFile, 0);
  auto& top = catalogue->root->children;
  auto custom = std::find_if(top.begin(), top.end(), [](const auto& f) { return f->name == "_Custom Presets"; });
  // Moves "_Custom Presets" to the front and keeps the others' order: [A, B, _Custom Presets, C]
  // becomes [_Custom Presets, A, B, C].
  if (custom != top.end()) std::rotate(top.begin(), custom, custom + 1);
  scanner.ScanFolder(presetsFolder + "/Custom Objects/", nullptr, kPresetCustomObject, 0);
  return catalogue;
}

bool HasFlareMagic(const uint8_t* bytes, size_t count) {
  // The length is checked before any byte is read.
  return count >= kFlareMagicBytes && bytes[0] == 'L' && bytes[1] == 'V' && bytes[2] == 'P';
}

std::string FolderDiskPath(const PresetCatalogue& catalogue, const PresetFolder* folder) {
  if (catalogue.rootDir.empty() || !folder || !folder->parent) return std::string();
  std::string path = catalogue.rootDir;
  const std::vector<std::string> names = FolderPathNames(folder);
  // `rootDir` already ends with "/", so "P/Lens Dadova/" with A > B gives "P/Lens Dadova/A/B".
  for (size_t i = 0; i < names.size(); ++i) path += (i ? "/" : "") + names[i];
  return path.size() > kMaxPresetPathBytes ? std::string() : path;
}

std::string RenamedFileName(const PresetEntry& entry, const std::string& newName) {
  const std::string& file = entry.fileName;
  // The rest is what follows the shown name when the file name starts with it, otherwise ".lvp":
  // "x.lvp.bak" shown as "x.lvp" keeps ".bak", so a rename to "y" gives "y.lvp.bak".
  const std::string rest = file.compare(0, entry.name.size(), entry.name) == 0 ? file.substr(entry.name.size()) : ".lvp";
  const std::string renamed = newName + rest;
  return IsPresetFileName(renamed) ? renamed : newName + ".lvp" + rest;
}

std::string PresetNameRefusal(const std::string& name) {
  // The empty case gets its own message before the general name check.
  if (name.empty()) return "Please enter a name.";
  if (!IsValidPresetName(name.c_str()))
    return "A name cannot begin with a dot or a space, end with a dot or a space, hold any of \\ / : * ? \" < > | "
           "or control characters, or be a device name such as CON.";
  return std::string();
}

std::string RenameRefusal(const PresetEntry& entry, const std::string& newName) {
  if (std::string refusal = PresetNameRefusal(newName); !refusal.empty()) return refusal;
  // `dir` ends with "/", so its length plus the new file name's is the whole new path.
  if (entry.dir.size() + RenamedFileName(entry, newName).size() > kMaxPresetPathBytes)
    return "The name is too long for this folder.";
  return std::string();
}
