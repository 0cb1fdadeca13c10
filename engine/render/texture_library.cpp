#include "engine/render/texture_library.h"

#include "engine/render/renderer.h"

int32_t LoadTextureLibrary(FlareRenderer* renderer, const char* dataFolder) {
  // Folder scanning, PNG and texture-file decoding and the custom-layer slots
  // come with the texture library; until then both lists stay empty and no
  // element finds a picture to draw.
  (void)renderer;
  (void)dataFolder;
  return 0;
}

int32_t SetCustomLayerTextures(FlareRenderer* renderer, const LayerPixels* const layers[kCustomLayerSlots]) {
  // The slots come with the texture library; until then there are none to
  // fill.
  (void)renderer;
  (void)layers;
  return 0;
}

void UnlockFrameTextures(FlareRenderer* renderer) {
  for (TextureEntry& entry : renderer->elementTextures) {
    if (entry.lockedPixels == nullptr) continue;
    renderer->memory->UnlockHandle(entry.pixels);
    entry.lockedPixels = nullptr;
  }
}

void ReleaseTextureLists(FlareRenderer* renderer) {
  HandleMemory* memory = renderer->memory;
  for (auto* list : {&renderer->elementTextures, &renderer->lensTextures}) {
    for (TextureEntry& entry : *list) {
      if (memory == nullptr) continue;
      if (entry.lockedPixels != nullptr) memory->UnlockHandle(entry.pixels);
      memory->DisposeHandle(entry.pixels);
    }
    list->clear();
  }
}
