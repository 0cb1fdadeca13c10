// Flares of the shaped elements for the render tests (CPU and GPU): each
// element built through the document API with hand-set parameters, the
// picture the texture shapes show, and the tables the tests walk.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/element_factory.h"
#include "engine/flare_document.h"
#include "engine/param_ids.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"

namespace shape_flares {

constexpr int32_t kPolygon = 0, kCircle = 1, kTexture = 2;  // "Shape Type"

inline void SetF(FlareElement* e, int32_t id, float v) {
  if (FlareParam* p = FindParam(e, id)) p->value.f = v;
}
inline void SetXY(FlareElement* e, int32_t id, float x, float y) {
  if (FlareParam* p = FindParam(e, id)) p->value.point.x = x, p->value.point.y = y;
}
inline void SetIndex(FlareElement* e, int32_t id, int32_t v) {
  if (FlareParam* p = FindParam(e, id)) p->value.index = v;
}

// An element of `type` on the light, white, at scale and brightness 100,
// no shape orientation; `shape` sets "Shape Type" (texture shapes show the
// first custom-layer slot, which InstallPicture fills).
inline FlareElement* Add(Flare* flare, int32_t type, int32_t shape = -1) {
  FlareElement* e = AddElement(flare, type);
  SetXY(e, pid::kDistance, 0.0f, 0.0f);
  SetIndex(e, pid::kColorSource, 1);
  if (FlareParam* c = FindParam(e, pid::kColor)) c->value.color.color = 0xFFFFFF;
  SetF(e, pid::kScale, 100.0f);
  SetF(e, pid::kBrightness, 100.0f);
  SetF(e, pid::kShapeOrientation, 0.0f);
  if (shape >= 0) SetIndex(e, pid::kShapeType, shape);
  if (FlareParam* t = FindParam(e, pid::kTextureImage)) t->value.texture.index = 0;
  return e;
}

// A live trigger: the element brightens and grows near the light.
inline void Trigger(FlareElement* e) {
  SetIndex(e, pid::kTriggerType, 2);
  SetF(e, pid::kOuterFalloff, 40.0f);
  SetF(e, pid::kBrightnessOffset, 60.0f);
  SetF(e, pid::kScaleOffset, 30.0f);
}

// A picture of w x h into the first custom-layer slot, at the open frame's
// depth: `shade` gives alpha, red, green, blue in 0..1 for pixel (x, y).
inline void InstallLayerPicture(FlareRenderer* r, int32_t w, int32_t h,
                                const std::function<void(int32_t, int32_t, float*)>& shade) {
  ASSERT_EQ(r->elementTextures.size(), static_cast<size_t>(kCustomLayerSlots)) << "only the custom-layer slots";
  const int32_t depth = r->frame.bitDepth;
  const int32_t channel = depth == 32 ? 4 : depth == 16 ? 2 : 1;
  static std::vector<uint8_t> bytes;
  bytes.assign(static_cast<size_t>(w) * h * 4 * channel, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float v[4];
      shade(x, y, v);
      for (int c = 0; c < 4; ++c) {
        uint8_t* at = &bytes[((static_cast<size_t>(y) * w + x) * 4 + c) * channel];
        if (depth == 32) {
          std::memcpy(at, &v[c], 4);
        } else if (depth == 16) {
          const uint16_t s = static_cast<uint16_t>(v[c] * 32768.0f);
          std::memcpy(at, &s, 2);
        } else {
          *at = static_cast<uint8_t>(v[c] * 255.0f);
        }
      }
    }
  const LayerPixels layer = {bytes.data(), w, h, w * 4 * channel};
  const LayerPixels* layers[kCustomLayerSlots] = {&layer, nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(SetCustomLayerTextures(r, layers), 0);
}

// A 24 x 12 picture into the first custom-layer slot, at the open frame's
// depth: opaque inside a transparent rim, gradients across.
inline void InstallPicture(FlareRenderer* r) {
  constexpr int32_t w = 24, h = 12;
  InstallLayerPicture(r, w, h, [](int32_t x, int32_t y, float* v) {
    // Smooth throughout, so that the two paths' filters meet closely.
    const int32_t edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
    v[0] = std::min(edge / 3.0f, 1.0f);
    v[1] = 1.0f;
    v[2] = x / float(w);
    v[3] = 0.2f + 0.6f * y / float(h);
  });
}

struct Variant {
  std::string name;
  std::string file;  // golden image: render_<file>_160x90.png
  std::function<void(Flare*)> build;
};

// Every shaped element in each of its shapes, trigger live.
inline std::vector<Variant> Variants() {
  std::vector<Variant> v;
  v.push_back({"Ring", "ring", [](Flare* f) { Trigger(Add(f, kElementRing)); }});
  v.push_back({"Caustic", "caustic", [](Flare* f) { Trigger(Add(f, kElementCaustic)); }});
  for (int32_t type : {kElementMultiIris, kElementLensOrbs, kElementIris})
    for (int32_t shape : {kPolygon, kCircle, kTexture})
      v.push_back({"type " + std::to_string(type) + " shape " + std::to_string(shape), "",
                   [type, shape](Flare* f) { Trigger(Add(f, type, shape)); }});
  return v;
}

// One flare per element for the golden images and the GPU comparison.
inline std::vector<Variant> GoldenVariants() {
  return {
      {"Ring", "ring",
       [](Flare* f) {
         FlareElement* e = Add(f, kElementRing);
         SetIndex(e, pid::kColorSource, 2);  // spectrum
         SetXY(e, pid::kDistance, 60.0f, 0.0f);
         SetXY(e, pid::kStretch, 140.0f, 100.0f);
         SetF(e, pid::kRotation, 25.0f);
         SetF(e, pid::kCompletion, 300.0f);
         SetF(e, pid::kCompletionFeathering, 40.0f);
         SetF(e, pid::kConvexRoundness, 50.0f);
         SetF(e, pid::kBrightness, 400.0f);
         SetF(e, pid::kRingThickness, 80.0f);
         SetF(e, pid::kInsideFeathering, 100.0f);
         SetF(e, pid::kOutsideFeathering, 100.0f);
       }},
      {"Multi Iris, polygons", "multi_iris",
       [](Flare* f) {
         FlareElement* e = Add(f, kElementMultiIris, kPolygon);
         SetF(e, pid::kScale, 60.0f);
         SetF(e, pid::kBrightness, 300.0f);
         SetF(e, pid::kColorRandom, 60.0f);
         SetF(e, pid::kBladeNotching, 40.0f);
         SetF(e, pid::kOutlineIntensity, 150.0f);
         SetF(e, pid::kSmoothness, 80.0f);
         if (FlareParam* c = FindParam(e, pid::kColor)) c->value.color.color = 0x40A0FF;
       }},
      {"Lens Orbs, circles", "lens_orbs",
       [](Flare* f) {
         FlareElement* e = Add(f, kElementLensOrbs, kCircle);
         SetF(e, pid::kScale, 50.0f);
         SetF(e, pid::kLensRadius, 300.0f);
         SetF(e, pid::kSmoothness, 100.0f);
         SetF(e, pid::kBrightness, 300.0f);
         SetF(e, pid::kCompletion, 250.0f);
         SetIndex(e, pid::kAutoRotateCompletion, 2);
       }},
      {"Iris, texture", "iris_texture",
       [](Flare* f) {
         FlareElement* e = Add(f, kElementIris, kTexture);
         SetIndex(e, pid::kColorSource, 3);  // gradient
         if (FlareParam* c = FindParam(e, pid::kColor2)) c->value.color.color = 0x2080FF;
         SetXY(e, pid::kDistance, 60.0f, 0.0f);
         SetF(e, pid::kScale, 300.0f);
         SetF(e, pid::kShapeOrientation, 20.0f);
         SetF(e, pid::kBrightness, 250.0f);
       }},
      {"Iris, folded triangle", "iris_triangle",
       [](Flare* f) {
         FlareElement* e = Add(f, kElementIris, kPolygon);
         SetF(e, pid::kPolygonSides, 3.0f);
         SetF(e, pid::kPolygonRoundness, -90.0f);
         SetF(e, pid::kSmoothness, 60.0f);
         SetF(e, pid::kScale, 300.0f);
         SetXY(e, pid::kDistance, 120.0f, 0.0f);
         SetF(e, pid::kBrightness, 300.0f);
       }},
      {"Caustic", "caustic",
       [](Flare* f) {
         FlareElement* e = Add(f, kElementCaustic);
         SetXY(e, pid::kDistance, 180.0f, 0.0f);
         SetF(e, pid::kScale, 150.0f);
         SetF(e, pid::kRingOutline, 30.0f);
       }},
  };
}

// Several shaped elements together, one with a live trigger and a
// convexity, for comparisons of whole renders.
inline void BuildShowcase(Flare* flare) {
  for (const Variant& v : GoldenVariants()) v.build(flare);
  Trigger(flare->elements[0].get());
}

// Every Float and Point parameter of each variant's element at both ends of
// its range (far out, at -1e6 and 1e6, where the range is open): `visit` gets
// a fresh flare of the variant set so, "Variant: \"Parameter\"" and the value.
// Stops at the first fatal failure of the running test.
inline void ForEachRangeEndFlare(const std::function<void(const Flare&, const std::string&, float)>& visit) {
  for (const Variant& variant : Variants()) {
    Flare probe;
    variant.build(&probe);
    const std::vector<FlareParam>& params = probe.elements[0]->params;
    for (size_t i = 0; i < params.size(); ++i) {
      const FlareParam& p = params[i];
      if (p.kind != kParamFloat && p.kind != kParamPoint) continue;
      const float lo = p.kind == kParamFloat ? p.def.f.minValue : p.def.point.minValue;
      const float hi = p.kind == kParamFloat ? p.def.f.maxValue : p.def.point.maxValue;
      for (float value : {lo < hi ? lo : -1e6f, lo < hi ? hi : 1e6f}) {
        Flare flare;
        variant.build(&flare);
        FlareParam& q = flare.elements[0]->params[i];
        if (q.kind == kParamFloat)
          q.value.f = value;
        else
          q.value.point.x = q.value.point.y = value;
        visit(flare, variant.name + ": \"" + p.name + "\"", value);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace shape_flares
