// The renderer's two texture lists (element pictures and lens "Glass"
// pictures) and the entry points of the texture library.
#pragma once
#include <cstdint>
#include <string>

#include "engine/memory_handles.h"
#include "engine/texture_names.h"

struct FlareRenderer;

struct TextureEntry {
  std::string path;  // lens entries that load on first use; empty otherwise
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  MemoryHandle pixels = nullptr;    // width x height pixels, 8-bit alpha, red, green, blue
  void* lockedPixels = nullptr;  // set while a CPU shader holds the pixels during a frame
  uint32_t glTexture = 0;
};

// Builds both lists from the texture folders under the data folder.
// Returns 0, or 4 when host memory runs out.
int32_t LoadTextureLibrary(FlareRenderer* renderer, const char* dataFolder);

// A layer's pixels as the host delivers them: alpha, red, green, blue per
// pixel at the open frame's bit depth, rows rowBytes apart.
struct LayerPixels {
  const void* pixels;
  int32_t width, height;
  int32_t rowBytes;
};

// Refills the five custom-layer slots at the end of the element list from
// the given layers (null: none), converted by the open frame's bit depth.
// Called on the first sub-frame of every host frame. Returns 0, or 4 when
// host memory runs out.
int32_t SetCustomLayerTextures(FlareRenderer* renderer, const LayerPixels* const layers[kCustomLayerSlots]);

// Unlocks every element texture that a CPU shader locked during the frame.
void UnlockFrameTextures(FlareRenderer* renderer);

// Disposes every entry's pixels and empties both lists.
void ReleaseTextureLists(FlareRenderer* renderer);
