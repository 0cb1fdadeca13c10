// Uploading 8-bit alpha, red, green, blue pictures as OpenGL textures with
// their mipmaps.
//
// The bytes go up as ABGR ("GL_EXT_abgr"), so the texture's red and blue
// hold blue and red and the programs read them as blue, green, red. Without
// that extension each pixel's bytes are reversed on the way, which gives the
// same texture; without S3TC a compressed upload is stored uncompressed.
#pragma once
#include <cstdint>

#include "engine/render/gpu/gpu_device.h"

// Uploads one level of the bound texture.
void UploadTextureLevel(const GpuDevice* device, int32_t level, const uint8_t* argb, int32_t width, int32_t height,
                        bool compressed);

// Builds and uploads levels 1 and up of the bound texture from its level-0
// pixels; returns the number of levels made (0 when a side is below 2).
int32_t BuildMipmaps(const GpuDevice* device, const uint8_t* argb, int32_t width, int32_t height, bool compressed);

// A new linear-filtered, mipmapped texture of the picture (block-compressed
// when `compressed`); 0 on failure.
uint32_t UploadPicture(const GpuDevice* device, const uint8_t* argb, int32_t width, int32_t height,
                       bool compressed = false);

void DeleteTexture(uint32_t* texture);
