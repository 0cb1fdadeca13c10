// The composition the simulated host renders the effect in: its layers
// (footage with pixels, lights, a camera), the layer the effect sits on, the
// mask paths of that layer and the composition's motion-blur settings.
// Everything the host's layer, composition, camera, light and path suites
// report comes from here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/host_api.h"

namespace fxhost {

// Pixels as the host keeps them before a render asks for a depth: straight
// float channels in the host's order (alpha, red, green, blue), 1 = full.
struct SimImage {
  A_long width = 0, height = 0;
  std::vector<PF_PixelFloat> pixels;

  SimImage() = default;
  SimImage(A_long w, A_long h, PF_PixelFloat fill = PF_PixelFloat{0, 0, 0, 0});
  PF_PixelFloat& at(A_long x, A_long y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const PF_PixelFloat& at(A_long x, A_long y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A project item: footage or the composition itself.
struct SimItem {
  A_long width = 0, height = 0;
  A_Ratio pixel_aspect{1, 1};
};

A_Matrix4 IdentityMatrix();
// The identity with (x, y, z) in the translation row.
A_Matrix4 TranslationMatrix(double x, double y, double z);

// What of a layer may change over time, as the host reports it at a
// composition time.
struct SimLayerValues {
  A_Matrix4 to_world;
  double light_color[3];
  double intensity;
  double opacity;
};

struct SimLayer {
  AEGP_LayerIDVal id = 0;
  std::string name;
  AEGP_ObjectType object_type = AEGP_ObjectType_AV;
  AEGP_LightType light_type = AEGP_LightType_NONE;
  AEGP_CameraType camera_type = AEGP_CameraType_NONE;
  double light_color[3] = {1, 1, 1};  // red, green, blue, 0..1
  double intensity = 100;             // percent
  double opacity = 100;               // percent
  A_Time in_point{0, 30};             // composition time
  A_Time duration{3000, 30};          // composition time
  A_Time offset{0, 30};               // where the layer's own time 0 falls
  AEGP_LayerFlags flags = AEGP_LayerFlag_VIDEO_ACTIVE;
  bool shown = true;  // the host's "video really on"
  A_Matrix4 to_world = IdentityMatrix();
  std::unique_ptr<SimItem> source;  // none for lights and cameras
  SimImage pixels;                  // the source's pixels
  // When set, the values at a composition time: called on a copy of the
  // fields above.
  std::function<void(const A_Time& comp_time, SimLayerValues* values)> animation;

  SimLayerValues ValuesAt(const A_Time& comp_time) const;
};

// A camera as the host reports it for the effect: camera space to world,
// row-vector convention, the distance from the eye to the image plane and
// the plane's size.
struct SimCamera {
  A_Matrix4 matrix = IdentityMatrix();
  A_FpLong distance = 0;
  A_short plane_width = 0, plane_height = 0;
};

// One cubic segment of a mask path, in the effect layer's pixels: from
// (x[0], y[0]) to (x[3], y[3]) with control points 1 and 2.
struct SimPathSegment {
  double x[4], y[4];
};

struct SimMask {
  PF_PathID id = 0;
  std::vector<SimPathSegment> segments;
};

class SimComp {
 public:
  // An empty composition of this size at `time_scale` units per second,
  // with one footage layer covering it (opaque black) that the effect is
  // applied to.
  void Reset(A_long width, A_long height, A_u_long time_scale = 30);

  // A footage layer of the given pixels; its id is returned through the
  // layer's `id`.
  SimLayer& AddFootage(const std::string& name, SimImage pixels);
  SimLayer& AddLight(const std::string& name, AEGP_LightType type, double x, double y, double z);
  // Makes `matrix` the active camera (a camera layer is added).
  SimLayer& AddCamera(const std::string& name, AEGP_CameraType type, const A_Matrix4& matrix, double distance);
  // A path of straight segments through the points (layer pixels), closed
  // back to the first one when `closed`; returns its id.
  PF_PathID AddMask(const std::vector<std::pair<double, double>>& points, bool closed);

  SimLayer* Find(AEGP_LayerIDVal id);
  // The layer behind a handle the host gave out, or null.
  SimLayer* FromHandle(AEGP_LayerH handle);
  static AEGP_LayerH Handle(SimLayer* layer) { return reinterpret_cast<AEGP_LayerH>(layer); }
  SimLayer* effect_layer() { return Find(effect_layer_id); }
  SimLayer* camera_layer() { return camera_layer_id ? Find(camera_layer_id) : nullptr; }
  const SimMask* FindMask(PF_PathID id) const;
  // The camera the effect sees at a composition time: the camera layer's
  // (its matrix is the layer's to-world transform then), or the
  // composition's default one (looking at the composition's centre from the
  // distance of the standard lens, image plane of the composition's size).
  SimCamera EffectCamera(const A_Time& comp_time);

  SimItem item;  // the composition's own item: its size and pixel aspect ratio
  A_u_long time_scale = 30;
  AEGP_CompFlags flags = 0;
  A_Ratio shutter_angle{180, 1};
  A_Ratio shutter_phase{-90, 1};
  std::vector<std::unique_ptr<SimLayer>> layers;  // in the composition's order
  AEGP_LayerIDVal effect_layer_id = 0;
  AEGP_LayerIDVal camera_layer_id = 0;
  SimCamera camera;  // of the camera layer
  std::vector<SimMask> masks;

 private:
  SimLayer& Add(const std::string& name, AEGP_ObjectType type);
  AEGP_LayerIDVal next_id_ = 1;
  PF_PathID next_mask_ = 1;
};

}  // namespace fxhost
