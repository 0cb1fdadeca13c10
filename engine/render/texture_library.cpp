#include "engine/render/texture_library.h"

#include <cstring>

#include "engine/render/gpu_seam.h"
#include "engine/render/host_memory.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_reading.h"

namespace {

constexpr int kCustomLayerSlots = 5;

void AppendCustomLayerEntries(std::vector<TextureEntry>* list) {
  for (int k = 1; k <= kCustomLayerSlots; ++k) {
    TextureEntry entry;
    entry.name = "Custom Layer " + std::to_string(k);
    list->push_back(std::move(entry));
  }
}

// Copies decoded pixels into a new host handle; null when memory runs out.
PF_Handle StorePixels(PF_InData* in, const std::vector<uint8_t>& argb) {
  PF_Handle handle = HostNew(in, argb.size());
  if (handle == nullptr) return nullptr;
  void* bytes = HostLock(in, handle);
  if (bytes == nullptr) {
    HostDispose(in, handle);
    return nullptr;
  }
  std::memcpy(bytes, argb.data(), argb.size());
  HostUnlock(in, handle);
  return handle;
}

}  // namespace

int32_t LoadTextureLibrary(FlareRenderer* renderer, PF_InData* inData, const char* dataFolder) {
  renderer->elementTextures.clear();
  renderer->lensTextures.clear();
  // Without a data folder (tools, tests) the lists hold only their fixed
  // entries.
  const bool hasFolder = dataFolder != nullptr && dataFolder[0] != '\0';
  const std::string root = std::string(hasFolder ? dataFolder : "") + "/Lumivane Textures";

  // Element pictures load now; a file that does not decode is skipped, so a
  // damaged or hostile texture never fails start-up.
  if (hasFolder) {
    for (const TextureFileName& file : ListTextureFolder(root + "/Elements/")) {
      TexturePixels picture;
      if (!ReadTextureFile(file, &picture)) continue;
      TextureEntry entry;
      entry.name = file.name;
      entry.width = picture.width;
      entry.height = picture.height;
      entry.pixels = StorePixels(inData, picture.argb);
      if (entry.pixels == nullptr) return kRenderOutOfMemory;
      renderer->elementTextures.push_back(std::move(entry));
    }
  }
  AppendCustomLayerEntries(&renderer->elementTextures);

  // Lens pictures load on first use by the lens pass.
  TextureEntry none;
  none.name = "None";
  renderer->lensTextures.push_back(std::move(none));
  if (hasFolder) {
    for (const TextureFileName& file : ListTextureFolder(root + "/Glass/")) {
      TextureEntry entry;
      entry.path = file.path;
      entry.name = file.name;
      renderer->lensTextures.push_back(std::move(entry));
    }
  }
  AppendCustomLayerEntries(&renderer->lensTextures);
  return kRenderOk;
}

const TextureEntry& ElementTextureAt(const FlareRenderer* renderer, int32_t index) {
  return renderer->elementTextures[static_cast<size_t>(index)];
}

const TextureEntry& GlassTextureAt(const FlareRenderer* renderer, int32_t index) {
  return renderer->lensTextures[static_cast<size_t>(index)];
}

int32_t SetCustomLayerTextures(FlareRenderer* renderer, PF_InData* inData, PF_EffectWorld* const layers[5]) {
  std::vector<TextureEntry>& list = renderer->elementTextures;
  if (list.size() < kCustomLayerSlots) return kRenderOk;
  for (int k = 0; k < kCustomLayerSlots; ++k) {
    TextureEntry& slot = list[list.size() - kCustomLayerSlots + static_cast<size_t>(k)];
    if (slot.lockedPixels != nullptr) HostUnlock(inData, slot.pixels);
    HostDispose(inData, slot.pixels);
    DeleteEntryTexture(renderer, &slot);
    slot.lockedPixels = nullptr;
    slot.pixels = nullptr;
    slot.width = slot.height = 0;

    const PF_EffectWorld* layer = layers != nullptr ? layers[k] : nullptr;
    if (layer == nullptr || layer->data == nullptr || layer->width <= 0 || layer->height <= 0) continue;
    const int32_t depth = renderer->bitDepth;
    const int64_t channelBytes = depth == 16 ? 2 : depth == 32 ? 4 : 1;
    // A layer whose rows cannot hold its pixels is not read.
    if (static_cast<int64_t>(layer->rowbytes) < static_cast<int64_t>(layer->width) * 4 * channelBytes) continue;
    const uint64_t bytes = static_cast<uint64_t>(layer->width) * static_cast<uint64_t>(layer->height) * 4;
    slot.pixels = HostNew(inData, bytes);
    uint8_t* argb = static_cast<uint8_t*>(HostLock(inData, slot.pixels));
    if (argb == nullptr) {
      HostDispose(inData, slot.pixels);
      slot.pixels = nullptr;
      return kRenderOutOfMemory;
    }
    ConvertLayerPixels(layer->data, layer->rowbytes, layer->width, layer->height, depth, argb);
    HostUnlock(inData, slot.pixels);
    slot.width = layer->width;
    slot.height = layer->height;
  }
  return kRenderOk;
}

void UnlockFrameTextures(FlareRenderer* renderer) {
  for (TextureEntry& entry : renderer->elementTextures) {
    if (entry.lockedPixels == nullptr) continue;
    HostUnlock(renderer->inData, entry.pixels);
    entry.lockedPixels = nullptr;
  }
}

void ReleaseTextureLists(FlareRenderer* renderer, PF_InData* inData) {
  for (auto* list : {&renderer->elementTextures, &renderer->lensTextures}) {
    for (TextureEntry& entry : *list) {
      if (entry.lockedPixels != nullptr) HostUnlock(inData, entry.pixels);
      HostDispose(inData, entry.pixels);
    }
    list->clear();
  }
}
