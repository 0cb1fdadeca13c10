#include "engine/render/texture_library.h"

#include "engine/render/host_memory.h"
#include "engine/render/renderer.h"

int32_t LoadTextureLibrary(FlareRenderer* renderer, PF_InData* inData, const char* dataFolder) {
  // Folder scanning, PNG and texture-file decoding and the custom-layer slots
  // come with the texture library; until then both lists stay empty and no
  // element finds a picture to draw.
  (void)renderer;
  (void)inData;
  (void)dataFolder;
  return 0;
}

int32_t SetCustomLayerTextures(FlareRenderer* renderer, PF_InData* inData, PF_EffectWorld* const layers[5]) {
  // The slots come with the texture library; until then there are none to
  // fill.
  (void)renderer;
  (void)inData;
  (void)layers;
  return 0;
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
