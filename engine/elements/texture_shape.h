// Texture shapes: objects of Multi Iris, Lens Orbs and Iris drawn with a
// picture of the element texture list (custom-layer slots included),
// weighted by its alpha and tinted by the element's colouring. On the GPU
// the texture-shape program samples the entry's texture; on the CPU
// CustomShader samples its locked pixels as the GPU samples the texture:
// bilinearly where the picture is drawn at least at its size, and where it
// is shrunk through the mip chain the GPU's texture has, at the level of
// detail the GPU picks from the picture's size on the screen
// (picture_sampling.h).
#pragma once
#include <cstdint>

#include "engine/elements/shape_state.h"
#include "engine/render/picture_sampling.h"
#include "engine/render/rasterizer.h"

namespace Render {

// Attributes a0, a1: the picture position (u, v), 0..1 over the picture.
class CustomShader final : public PixelShader {
 public:
  struct Frame {
    float scaleX, scaleY;        // the object's scales
    float preScaleX, preScaleY;  // the picture's proportions
    float orientCos, orientSin;  // the shape's orientation
    float completion, completionOffset;
  };
  // `lod`: the level of detail of the whole draw (PictureLevelOfDetail).
  CustomShader(const ShapeState* shape, const Frame& frame, float lod)
      : shape_(shape),
        partial_(frame.completion < lvmath::kPi),
        frame_(frame),
        lod_(lod),
        picture_{shape->pixels, shape->rowBytes, shape->width, shape->height} {}

  void Shade(const float* attributes, float* pixel) const override;

 private:
  const ShapeState* shape_;
  bool partial_;
  Frame frame_;
  float lod_;
  PictureView picture_;
};

}  // namespace Render

// Draws one texture object of the record (its picture set by
// DrawTextureElement). Returns 0.
int32_t DrawTextureShape(FlareRenderer* renderer, ShapeState* shape);

// Fills the record's picture from the element's "Texture Image": locks the
// entry's pixels for the rest of the frame and, on the GPU, makes its
// texture. Returns 0 with `usable` false when there is nothing to draw
// (no such entry, an empty slot), 4 when the pixels cannot be locked.
int32_t PrepareTexturePicture(FlareRenderer* renderer, const FlareElement* element, ShapeState* shape, bool* usable);
