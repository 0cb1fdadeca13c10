// The renderer's two texture lists (element pictures and lens "Glass"
// pictures) and the entry points of the texture library.
#pragma once
#include <cstdint>
#include <string>

#include "sdk/host_api.h"

struct FlareRenderer;

struct TextureEntry {
  std::string path;  // lens entries that load on first use; empty otherwise
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  PF_Handle pixels = nullptr;    // width x height pixels, 8-bit alpha, red, green, blue
  void* lockedPixels = nullptr;  // set while a CPU shader holds the pixels during a frame
  uint32_t glTexture = 0;
};

// Builds both lists from the texture folders under the data folder.
// Returns 0, or 4 when host memory runs out.
int32_t LoadTextureLibrary(FlareRenderer* renderer, PF_InData* inData, const char* dataFolder);

// The entry at `index` of the element list or of the lens list; the index
// must lie inside the list.
const TextureEntry& ElementTextureAt(const FlareRenderer* renderer, int32_t index);
const TextureEntry& GlassTextureAt(const FlareRenderer* renderer, int32_t index);

// Refills the five custom-layer slots at the end of the element list from
// the given layers (null: none), converted by the open frame's bit depth.
// Called on the first sub-frame of every host frame. Returns 0, or 4 when
// host memory runs out. 16-bit channels above 32768 and 32-bit NaN or
// negative values are clamped before conversion; a layer whose row bytes
// cannot hold its width leaves its slot empty.
int32_t SetCustomLayerTextures(FlareRenderer* renderer, PF_InData* inData, PF_EffectWorld* const layers[5]);

// Unlocks every element texture that a CPU shader locked during the frame.
void UnlockFrameTextures(FlareRenderer* renderer);

// Disposes every entry's pixels and empties both lists.
void ReleaseTextureLists(FlareRenderer* renderer, PF_InData* inData);
