/*
 * Builds and keeps the renderer's element and lens texture lists. LoadTextureLibrary decodes the
 * element folder's pictures into handle memory at once, while lens files are only listed, after a
 * first "None" entry, and LoadLensPicture reads one on first use. Both lists end with
 * kCustomLayerSlots custom-layer entries, which SetCustomLayerTextures refills from host layers
 * each host frame; LensPassEntry sends the lens list's custom entries to the matching element
 * slots, so those pixels are stored once. During a CPU frame the pixels and mip chains stay locked
 * until UnlockFrameTextures, and ReleaseTextureLists disposes everything.
 */
#include "engine/render/texture_library.h"

#include <cstring>

#include "engine/render/gpu_seam.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_reading.h"

namespace {

// Adds kCustomLayerSlots entries named "Custom Layer 1" upwards, with no pixels. Both lists get
// them last, and later code finds the slots by counting back from the end of a list.
void AppendCustomLayerEntries(std::vector<TextureEntry>* list) {
  for (int k = 1; k <= kCustomLayerSlots; ++k) {
    TextureEntry entry;
    entry.name = "Custom Layer " + std::to_string(k);
    list->push_back(std::move(entry));
  }
}

// Copies decoded pixels into a new handle; null when memory runs out.
MemoryHandle StorePixels(HandleMemory* memory, const std::vector<uint8_t>& argb) {
  MemoryHandle handle = memory->NewHandle(argb.size());
  if (handle == nullptr) return nullptr;
  // A handle whose lock fails is disposed here, so a failure leaks nothing.
  void* bytes = memory->LockHandle(handle);
  if (bytes == nullptr) {
    memory->DisposeHandle(handle);
    return nullptr;
  }
  std::memcpy(bytes, argb.data(), argb.size());
  // The handle is left unlocked; a frame locks it again through lockedPixels.
  memory->UnlockHandle(handle);
  return handle;
}

// Gives back the entry's mip chain (unlocked first when a frame holds it).
void ReleaseEntryMips(HandleMemory* memory, TextureEntry* entry) {
  // A non-null cpuMips.bytes means the chain's handle is locked for the current frame, so it is
  // unlocked before it is disposed.
  if (entry->cpuMips.bytes != nullptr) memory->UnlockHandle(entry->mipBytes);
  memory->DisposeHandle(entry->mipBytes);
  entry->mipBytes = nullptr;
  // With mipBytes null and the plan reset, the next LockEntryMips plans and builds the chain
  // again.
  entry->cpuMips = PictureMips{};
}

}  // namespace

int32_t LoadTextureLibrary(FlareRenderer* renderer, const char* dataFolder) {
  renderer->elementTextures.clear();
  renderer->lensTextures.clear();
  HandleMemory* memory = renderer->memory;
  // Without a data folder (tools, tests) the lists hold only their fixed
  // entries.
  const bool hasFolder = dataFolder != nullptr && dataFolder[0] != '\0';
  // When hasFolder is false this root is never used.
  const std::string root = std::string(hasFolder ? dataFolder : "") + "/Lumivane Textures";

  // Element pictures load now; a file that does not decode is skipped, so a
  // damaged or hostile texture never fails start-up.
  if (hasFolder) {
    // ListTextureFolder sorts its result, so element indices come out the same on every system;
    // the trailing separator is what it expects.
    for (const TextureFileName& file : ListTextureFolder(root + "/Elements/")) {
      TexturePixels picture;
      if (!ReadTextureFile(file, &picture)) continue;
      TextureEntry entry;
      entry.name = file.name;
      entry.width = picture.width;
      entry.height = picture.height;
      // Any failure to store pixels ends the whole load with kRenderOutOfMemory, and the element
      // list is left without its custom-layer slots.
      entry.pixels = memory != nullptr ? StorePixels(memory, picture.argb) : nullptr;
      if (entry.pixels == nullptr) return kRenderOutOfMemory;
      renderer->elementTextures.push_back(std::move(entry));
    }
  }
  // The slots go after the folder's files so they are the last kCustomLayerSlots entries, as
  // SetCustomLayerTextures and LensPassEntry assume.
  AppendCustomLayerEntries(&renderer->elementTextures);

  // Lens pictures load on first use by the lens pass.
  TextureEntry none;
  // "None" is lens index 0, which LensPassEntry maps to no picture.
  none.name = "None";
  renderer->lensTextures.push_back(std::move(none));
  if (hasFolder) {
    for (const TextureFileName& file : ListTextureFolder(root + "/Glass/")) {
      TextureEntry entry;
      // Only the path and name are kept; pixels stay null until LoadLensPicture reads the file.
      entry.path = file.path;
      entry.name = file.name;
      renderer->lensTextures.push_back(std::move(entry));
    }
  }
  AppendCustomLayerEntries(&renderer->lensTextures);
  return kRenderOk;
}

const TextureEntry& ElementTextureAt(const FlareRenderer* renderer, int32_t index) {
  // No bounds check here; the caller keeps index inside the list.
  return renderer->elementTextures[static_cast<size_t>(index)];
}

const TextureEntry& GlassTextureAt(const FlareRenderer* renderer, int32_t index) {
  return renderer->lensTextures[static_cast<size_t>(index)];
}

int32_t TextureListNames::Count(bool lens) const {
  // Without a renderer both lists count as empty.
  return renderer_ != nullptr ? static_cast<int32_t>((lens ? renderer_->lensTextures : renderer_->elementTextures).size())
                              : 0;
}

const char* TextureListNames::Name(bool lens, int32_t index) const {
  return (lens ? GlassTextureAt(renderer_, index) : ElementTextureAt(renderer_, index)).name.c_str();
}

int32_t SetCustomLayerTextures(FlareRenderer* renderer, const LayerPixels* const layers[kCustomLayerSlots]) {
  std::vector<TextureEntry>& list = renderer->elementTextures;
  HandleMemory* memory = renderer->memory;
  // A list without all its slots, or a renderer without memory, is left as it is and still reports
  // success.
  if (list.size() < static_cast<size_t>(kCustomLayerSlots) || memory == nullptr) return kRenderOk;
  for (int k = 0; k < kCustomLayerSlots; ++k) {
    // Slot k sits at size - 5 + k: with 12 entries, k = 0 is index 7.
    TextureEntry& slot = list[list.size() - kCustomLayerSlots + static_cast<size_t>(k)];
    // The slot's previous pixels, GPU texture and mip chain are all given back before refilling,
    // so no copy of an earlier layer remains.
    if (slot.lockedPixels != nullptr) memory->UnlockHandle(slot.pixels);
    memory->DisposeHandle(slot.pixels);
    DeleteEntryTexture(renderer, &slot);
    ReleaseEntryMips(memory, &slot);
    slot.lockedPixels = nullptr;
    slot.pixels = nullptr;
    slot.width = slot.height = 0;

    // A null layers array empties all five slots.
    const LayerPixels* layer = layers != nullptr ? layers[k] : nullptr;
    if (layer == nullptr || layer->pixels == nullptr || layer->width <= 0 || layer->height <= 0) continue;
    const int32_t depth = renderer->frame.bitDepth;
    // 16 gives 2 bytes, 32 gives 4, and any other depth 1, as ConvertLayerPixels reads other
    // depths as 8 bits.
    const int64_t channelBytes = depth == 16 ? 2 : depth == 32 ? 4 : 1;
    // A layer whose rows cannot hold its pixels is not read.
    if (static_cast<int64_t>(layer->rowBytes) < static_cast<int64_t>(layer->width) * 4 * channelBytes) continue;
    // Computed in 64 bits, since width * height * 4 can exceed int32 for large layers.
    const uint64_t bytes = static_cast<uint64_t>(layer->width) * static_cast<uint64_t>(layer->height) * 4;
    slot.pixels = memory->NewHandle(bytes);
    auto* argb = static_cast<uint8_t*>(memory->LockHandle(slot.pixels));
    // Returning here leaves later slots holding what they held before this call.
    if (argb == nullptr) {
      memory->DisposeHandle(slot.pixels);
      slot.pixels = nullptr;
      return kRenderOutOfMemory;
    }
    ConvertLayerPixels(layer->pixels, layer->rowBytes, layer->width, layer->height, depth, argb);
    memory->UnlockHandle(slot.pixels);
    // Size is set only after a successful conversion, so a skipped layer stays 0 x 0.
    slot.width = layer->width;
    slot.height = layer->height;
  }
  return kRenderOk;
}

// The lens list is "None", the lens files, then kCustomLayerSlots custom entries. With 3 files,
// lensCount is 9: indices 1 to 3 are files, and 4 to 8 are custom. With 7 elements, index 4 gives
// element 7 - 9 + 4 = 2, the first element slot.
TextureEntry* LensPassEntry(FlareRenderer* renderer, int32_t index) {
  const int64_t lensCount = static_cast<int64_t>(renderer->lensTextures.size());
  if (index <= 0 || index >= lensCount) return nullptr;
  if (index < lensCount - kCustomLayerSlots) return &renderer->lensTextures[static_cast<size_t>(index)];
  const int64_t element = static_cast<int64_t>(renderer->elementTextures.size()) - lensCount + index;
  // Guards against an element list too short to hold the matching slot.
  if (element < 0 || element >= static_cast<int64_t>(renderer->elementTextures.size())) return nullptr;
  return &renderer->elementTextures[static_cast<size_t>(element)];
}

bool LoadLensPicture(FlareRenderer* renderer, TextureEntry* entry) {
  // Loaded entries are never read again.
  if (entry->pixels != nullptr) return true;
  if (entry->path.empty() || renderer->memory == nullptr) return false;
  // The reader is chosen by the file's own name, not by folders on its way.
  const size_t slash = entry->path.find_last_of("/\\");
  // Only the last path part picks the reader, so a folder name containing ".png" does not.
  const std::string fileName = slash == std::string::npos ? entry->path : entry->path.substr(slash + 1);
  const TextureFileName file{entry->name, entry->path, TextureKindOfName(fileName.c_str())};
  TexturePixels picture;
  // On failure the entry keeps no pixels, so the next call tries again.
  if (file.kind == TextureKind::kNone || !ReadTextureFile(file, &picture)) return false;
  MemoryHandle pixels = StorePixels(renderer->memory, picture.argb);
  if (pixels == nullptr) return false;
  entry->pixels = pixels;
  entry->width = picture.width;
  entry->height = picture.height;
  return true;
}

const PictureMips* LockEntryMips(FlareRenderer* renderer, TextureEntry* entry) {
  HandleMemory* memory = renderer->memory;
  // Mips are made only from pixels the frame has already locked.
  if (memory == nullptr || entry->lockedPixels == nullptr) return nullptr;
  // Already locked in this frame, so the same chain is returned.
  if (entry->cpuMips.bytes != nullptr) return &entry->cpuMips;
  const PictureView picture{static_cast<const uint8_t*>(entry->lockedPixels), 4 * entry->width, entry->width,
                            entry->height};
  if (entry->mipBytes == nullptr) {
    PictureMips plan;
    const size_t bytes = PlanPictureMips(entry->width, entry->height, &plan);
    if (bytes == 0) return nullptr;  // too thin for levels: sampled as it is
    MemoryHandle handle = memory->NewHandle(bytes);
    auto* levels = static_cast<uint8_t*>(memory->LockHandle(handle));
    if (levels == nullptr) {
      memory->DisposeHandle(handle);
      return nullptr;
    }
    // The chain stays locked until UnlockFrameTextures clears cpuMips.bytes.
    BuildPictureMips(picture, plan, levels);
    entry->mipBytes = handle;
    entry->cpuMips = plan;
    entry->cpuMips.bytes = levels;
    return &entry->cpuMips;
  }
  // Later frames only relock; the plan kept in cpuMips from the first build still describes the
  // bytes.
  entry->cpuMips.bytes = static_cast<const uint8_t*>(memory->LockHandle(entry->mipBytes));
  return entry->cpuMips.bytes != nullptr ? &entry->cpuMips : nullptr;
}

void UnlockFrameTextures(FlareRenderer* renderer) {
  for (TextureEntry& entry : renderer->elementTextures) {
    // cpuMips.bytes is non-null exactly while the chain is locked, so clearing it lets the next
    // frame's LockEntryMips lock again.
    if (entry.cpuMips.bytes != nullptr) {
      renderer->memory->UnlockHandle(entry.mipBytes);
      entry.cpuMips.bytes = nullptr;
    }
    // Only the element list is scanned here.
    if (entry.lockedPixels == nullptr) continue;
    renderer->memory->UnlockHandle(entry.pixels);
    entry.lockedPixels = nullptr;
  }
}

void ReleaseTextureLists(FlareRenderer* renderer) {
  HandleMemory* memory = renderer->memory;
  for (auto* list : {&renderer->elementTextures, &renderer->lensTextures}) {
    for (TextureEntry& entry : *list) {
      // Without memory, no handle is disposed, but the lists are still cleared.
      if (memory == nullptr) continue;
      if (entry.lockedPixels != nullptr) memory->UnlockHandle(entry.pixels);
      memory->DisposeHandle(entry.pixels);
      ReleaseEntryMips(memory, &entry);
    }
    list->clear();
  }
}
