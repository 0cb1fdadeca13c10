/*
 * Turns ARGB byte pictures into OpenGL textures. UploadPicture creates and sets up a bound
 * texture, UploadTextureLevel sends level 0, and BuildMipmaps halves the picture repeatedly to
 * send each smaller level to the same texture. Device flags choose between the ABGR path and
 * per-pixel byte reversal, and decide whether DXT5 compression is used.
 */
#include "engine/render/gpu/gpu_textures.h"

#include <GL/glew.h>

#include <vector>

#include "engine/render/texture_reading.h"

void UploadTextureLevel(const GpuDevice* d, int32_t level, const uint8_t* argb, int32_t width, int32_t height,
                        bool compressed) {
  // DXT5 is used only when compression is asked for and the device has S3TC; otherwise RGBA8.
  const GLint internal = compressed && d->hasS3tc ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_RGBA8;
  if (d->hasAbgr) {
    glTexImage2D(GL_TEXTURE_2D, level, internal, width, height, 0, GL_ABGR_EXT, GL_UNSIGNED_BYTE, argb);
    return;
  }
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> reversed(bytes);
  // The bytes A, R, G, B become B, G, R, A, so GL_RGBA stores the same channels as the ABGR
  // upload.
  for (size_t i = 0; i < bytes; i += 4)
    for (int k = 0; k < 4; ++k) reversed[i + k] = argb[i + 3 - k];
  glTexImage2D(GL_TEXTURE_2D, level, internal, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, reversed.data());
}

int32_t BuildMipmaps(const GpuDevice* d, const uint8_t* argb, int32_t width, int32_t height, bool compressed) {
  const int32_t levels = MipmapLevelCount(width, height);
  if (levels == 0) return 0;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Capping the level at `levels` keeps sampling on levels that were uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
  // The buffer is sized for level 1, the largest of the smaller levels.
  std::vector<uint8_t> level(static_cast<size_t>(width / 2) * static_cast<size_t>(height / 2) * 4);
  const uint8_t* from = argb;
  for (int32_t k = 1; k <= levels; ++k) {
    HalvePixels(from, width, height, level.data());
    width /= 2;
    height /= 2;
    UploadTextureLevel(d, k, level.data(), width, height, compressed);
    from = level.data();
  }
  return levels;
}

uint32_t UploadPicture(const GpuDevice* d, const uint8_t* argb, int32_t width, int32_t height, bool compressed) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Every picture ends at its edges, as the CPU path reads it: the default
  // wrap would blend the opposite edge's texels into the last half texel of
  // a texture shape or a lens picture (and of every smaller level).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (d->maxAnisotropy != 0) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, d->maxAnisotropy);
  UploadTextureLevel(d, 0, argb, width, height, compressed);
  BuildMipmaps(d, argb, width, height, compressed);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

void DeleteTexture(uint32_t* texture) {
  // The name is zeroed, so repeated calls and name 0 delete nothing.
  if (*texture != 0) glDeleteTextures(1, texture);
  *texture = 0;
}
