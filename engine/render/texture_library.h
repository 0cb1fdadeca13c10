// The renderer's two texture lists (element pictures and lens "Glass"
// pictures) and the entry points of the texture library.
#pragma once
#include <cstdint>
#include <string>

#include "engine/memory_handles.h"
#include "engine/render/picture_sampling.h"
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
  // The CPU path's mip chain of the pixels, in a handle of the same memory,
  // made when a CPU frame first draws the picture; goes with the pixels.
  // Its bytes are locked, and cpuMips.bytes set, from a CPU frame's first
  // draw of the picture to the frame's end; a GPU frame locks the pixels
  // alone.
  MemoryHandle mipBytes = nullptr;
  PictureMips cpuMips;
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

// The entry at `index` of the element list or of the lens list; the index
// must lie inside the list.
const TextureEntry& ElementTextureAt(const FlareRenderer* renderer, int32_t index);
const TextureEntry& GlassTextureAt(const FlareRenderer* renderer, int32_t index);

// The names of both lists, for resolving stored texture names.
class TextureListNames final : public TextureNameLists {
 public:
  explicit TextureListNames(const FlareRenderer* renderer = nullptr) : renderer_(renderer) {}
  void SetRenderer(const FlareRenderer* renderer) { renderer_ = renderer; }
  int32_t Count(bool lens) const override;
  const char* Name(bool lens, int32_t index) const override;

 private:
  const FlareRenderer* renderer_;
};

// Refills the five custom-layer slots at the end of the element list from
// the given layers (null: none), converted by the open frame's bit depth.
// Called on the first sub-frame of every host frame. Returns 0, or 4 when
// host memory runs out. 16-bit channels above 32768 and 32-bit NaN or
// negative values are clamped before conversion; a layer whose row bytes
// cannot hold its width leaves its slot empty.
int32_t SetCustomLayerTextures(FlareRenderer* renderer, const LayerPixels* const layers[kCustomLayerSlots]);

// The picture the lens pass draws for lens list index `index`: a lens file
// entry, or for the five custom-layer entries the element list's slot of
// the same number; null for "None" and indices outside the list.
TextureEntry* LensPassEntry(FlareRenderer* renderer, int32_t index);

// Reads a lens file entry's picture on its first use; true when the entry
// holds pixels afterwards. A file that is missing or does not decode leaves
// the entry empty, so the next frame tries again.
bool LoadLensPicture(FlareRenderer* renderer, TextureEntry* entry);

// The CPU mip chain of an element entry whose pixels are locked for the
// frame: made on first use in a handle of the renderer's memory, then
// locked until the frame's end. Null when the memory refuses the handle or
// its lock; the picture is then sampled without levels, and the next frame
// asks again.
const PictureMips* LockEntryMips(FlareRenderer* renderer, TextureEntry* entry);

// Unlocks every element texture that a CPU shader locked during the frame.
void UnlockFrameTextures(FlareRenderer* renderer);

// Disposes every entry's pixels and empties both lists.
void ReleaseTextureLists(FlareRenderer* renderer);
