// fuzz_texture: the texture library's readers on arbitrary bytes. Every
// input goes through both the PNG reader and the texture-file reader; a
// picture that decodes must hold exactly width x height pixels.
#include <cstdint>
#include <cstdlib>

#include "engine/render/texture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (TextureKind kind : {TextureKind::kPng, TextureKind::kLvt}) {
    TexturePixels picture;
    if (DecodeTexture(kind, data, size, &picture) &&
        picture.argb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
      std::abort();
  }
  return 0;
}
