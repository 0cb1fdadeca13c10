#include "engine/elements/texture_shape.h"

#include <cmath>
#include <iterator>

#include "engine/render/element_params.h"
#include "engine/render/fast_math.h"
#include "engine/render/gpu_seam.h"
#include "engine/render/gpu_uniforms.h"
#include "engine/render/texture_library.h"

namespace Render {

void CustomShader::Shade(const float* a, float* pixel) const {
  const float u = a[0], v = a[1];
  const int32_t x = lvmath::TruncToInt32(static_cast<float>(picture_.width) * u * 65536.0f);
  const int32_t y = lvmath::TruncToInt32(static_cast<float>(picture_.height) * v * 65536.0f);
  const SampledPixel texel =
      shape_->mips != nullptr ? SampleMipmapped(picture_, *shape_->mips, x, y, lod_) : SampleSubpixel(picture_, x, y);
  float alpha = texel.a * shape_->brightness / 65025.0f;
  if (partial_) {
    // The angle in the picture's own frame, as the GPU measures it.
    const float px = (u - 0.5f) * frame_.preScaleX, py = (v - 0.5f) * frame_.preScaleY;
    const float ox = (px * frame_.orientCos - py * frame_.orientSin) * frame_.scaleX;
    const float oy = (py * frame_.orientCos + px * frame_.orientSin) * frame_.scaleY;
    const float angle = WrapAngle(std::atan2(ox, oy) + frame_.completionOffset);
    alpha *= CompletionFactor(std::fabs(angle), frame_.completion, shape_->completionSoftness);
  }
  if (!(alpha > 0.0f)) return;
  const Float4 tint = SpectrumColor(lvmath::ApproxLength(2.0f * u - 1.0f, 2.0f * v - 1.0f), *shape_);
  pixel[0] += alpha * texel.r * tint.v[0];
  pixel[1] += alpha * texel.g * tint.v[1];
  pixel[2] += alpha * texel.b * tint.v[2];
}

}  // namespace Render

namespace {

// The picture's proportions: the longer side spans the shape.
void PreScale(const ShapeState& s, float* px, float* py) {
  const float ratio = static_cast<float>(s.width) / static_cast<float>(s.height);
  *px = ratio < 1.0f ? ratio : 1.0f;
  *py = ratio > 1.0f ? 1.0f / ratio : 1.0f;
}

void DrawTextureGpu(FlareRenderer* r, const ShapeState& s, const ShapePlacement& at) {
  float px, py;
  PreScale(s, &px, &py);
  const float k = CompletionOffset(r, s, at, 0.5f * lvmath::kPi);
  const float rotation[3] = {std::cos(at.angle), -std::sin(at.angle), at.angle};
  GpuUniform uniforms[12 + kSpectrumUniformCount] = {
      GpuInt("customTex", 0),
      GpuVec2("customPos", at.position.x, at.position.y),
      GpuVec2("customScale", at.scaleX, at.scaleY),
      GpuFloat("customBright", s.brightness),
      GpuVec3("customRotation", rotation),
      GpuVec2("customOrient", std::cos(s.orientation), std::sin(s.orientation)),
      GpuVec2("customPreScale", px, py),
      GpuFloat("customConvex", at.shear),
      GpuFloat("aspectRatio", s.aspect),
      GpuFloat("completion", at.completion),
      GpuFloat("compSoft", s.completionSoftness),
      GpuFloat("compOffset", k),
  };
  SpectrumUniforms(s, uniforms + 12);
  GpuDrawTexturedQuad(r, kProgramTextureShape, uniforms, std::size(uniforms), WholeBuffer(r), s.glTexture);
}

void DrawTextureCpu(FlareRenderer* r, const ShapeState& s, const ShapePlacement& at) {
  if (r->cpu.scratchVertices == nullptr) return;
  // A picture drawn no larger than a point has nothing to sample.
  if (!(at.scaleX > 0.0f) || !(at.scaleY > 0.0f)) return;

  float px, py;
  PreScale(s, &px, &py);
  const float oc = std::cos(s.orientation), os = std::sin(s.orientation);
  const float sn = std::sin(at.angle), cs = std::cos(at.angle);
  static const float kCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float qx = kCorners[i][0] * 0.70710678f * px, qy = kCorners[i][1] * 0.70710678f * py;
    const float ox = (qx * oc - qy * os) * at.scaleX, oy = (qy * oc + qx * os) * at.scaleY;
    const float x = ox * cs + oy * sn, y = oy * cs - ox * sn;
    r->cpu.scratchVertices[i] = {x * s.aspect + y * at.shear + at.position.x,
                                 y + at.position.y,
                                 {0.5f + 0.5f * kCorners[i][0], 0.5f + 0.5f * kCorners[i][1], 0.0f, 0.0f}};
  }
  // The picture's width and height on the screen, the edges from the
  // corner at (u, v) = (0, 0) to those at (1, 0) and (0, 1), in pixels:
  // the level of detail the GPU reads the picture at, with the layer's
  // aspect, the picture's proportions, the scales, the turns and the shear
  // all in it.
  const float lw = static_cast<float>(r->frame.layerWidth), lh = static_cast<float>(r->frame.layerHeight);
  const RasterVertex* v = r->cpu.scratchVertices;
  const float lod = PictureLevelOfDetail(s.width, s.height, {(v[1].x - v[2].x) * lw, (v[1].y - v[2].y) * lh},
                                         {(v[3].x - v[2].x) * lw, (v[3].y - v[2].y) * lh});
  const Render::CustomShader::Frame frame = {
      at.scaleX, at.scaleY, px, py, oc, os, at.completion, CompletionOffset(r, s, at, at.angle)};
  Render::CustomShader shader(&s, frame, lod);
  RasterizeTriangles(r, shader, 0, 4, kRasterFan);
}

}  // namespace

int32_t DrawTextureShape(FlareRenderer* r, ShapeState* s) {
  if (ShapeShowsNothing(*s, false)) return 0;
  const ShapePlacement at = PlaceShape(r, s);
  if (r->frame.gpuActive)
    DrawTextureGpu(r, *s, at);
  else
    DrawTextureCpu(r, *s, at);
  return 0;
}

int32_t PrepareTexturePicture(FlareRenderer* r, const FlareElement* e, ShapeState* s, bool* usable) {
  *usable = false;
  const FlareParam* image = FindParam(e, pid::kTextureImage);
  if (image == nullptr || image->kind != kParamTexture) return 0;
  const int32_t index = image->value.texture.index;
  if (index < 0 || static_cast<size_t>(index) >= r->elementTextures.size() || r->memory == nullptr) return 0;
  TextureEntry& entry = r->elementTextures[static_cast<size_t>(index)];
  if (entry.pixels == nullptr || entry.width <= 0 || entry.height <= 0) return 0;
  // Locked for the rest of the frame; the frame's end unlocks it, on either
  // path.
  if (entry.lockedPixels == nullptr) {
    entry.lockedPixels = r->memory->LockHandle(entry.pixels);
    if (entry.lockedPixels == nullptr) return kRenderOutOfMemory;
  }
  s->pixels = static_cast<const uint8_t*>(entry.lockedPixels);
  s->rowBytes = 4 * entry.width;
  s->width = entry.width;
  s->height = entry.height;
  if (r->frame.gpuActive) {
    s->glTexture = GpuEntryTexture(r, &entry, s->pixels);
    if (s->glTexture == 0) return 0;
  } else {
    // Shrunk pictures are filtered through the same levels as the GPU's;
    // without memory for them, bilinear in the picture.
    s->mips = LockEntryMips(r, &entry);
  }
  *usable = true;
  return 0;
}
