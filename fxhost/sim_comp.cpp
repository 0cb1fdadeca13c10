/*
 * Builds and queries the simulated composition. Reset starts it with one opaque black footage
 * layer for the effect, and the Add functions append footage, lights, a camera and mask paths,
 * each layer taking the next id from 1. Layers are held through unique_ptr, so the references the
 * Add functions return stay valid as more are added. Lookups scan the lists by id or by handle,
 * the handle being the layer's address. EffectCamera builds the camera the effect sees.
 */
#include "fxhost/sim_comp.h"

namespace fxhost {

// Negative sizes become 0, leaving no pixels.
SimImage::SimImage(A_long w, A_long h, PF_PixelFloat fill)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(size_t(width) * size_t(height), fill) {}

A_Matrix4 IdentityMatrix() {
  A_Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.mat[i][i] = 1.0;
  return m;
}

A_Matrix4 TranslationMatrix(double x, double y, double z) {
  A_Matrix4 m = IdentityMatrix();
  // Row-vector convention: the translation sits in the fourth row.
  m.mat[3][0] = x;
  m.mat[3][1] = y;
  m.mat[3][2] = z;
  return m;
}

void SimComp::Reset(A_long width, A_long height, A_u_long scale) {
  layers.clear();
  masks.clear();
  item = SimItem{width, height, {1, 1}};
  time_scale = scale;
  flags = 0;
  shutter_angle = {180, 1};
  shutter_phase = {-90, 1};
  camera_layer_id = 0;
  camera = SimCamera{};
  // Ids restart, so the Background layer added next always gets id 1 and the first mask id 1.
  next_id_ = 1;
  next_mask_ = 1;
  effect_layer_id = AddFootage("Background", SimImage(width, height, PF_PixelFloat{1, 0, 0, 0})).id;
}

SimLayer& SimComp::Add(const std::string& name, AEGP_ObjectType type) {
  auto layer = std::make_unique<SimLayer>();
  layer->id = next_id_++;
  layer->name = name;
  layer->object_type = type;
  layer->in_point = {0, time_scale};
  // In and duration are in time_scale units: at 30 the layer starts at 0 and lasts 3000/30, that
  // is 100 seconds.
  layer->duration = {A_long(100 * time_scale), time_scale};
  layer->offset = {0, time_scale};
  layers.push_back(std::move(layer));
  return *layers.back();
}

SimLayer& SimComp::AddFootage(const std::string& name, SimImage pixels) {
  SimLayer& layer = Add(name, AEGP_ObjectType_AV);
  // The source item takes the picture's size, not the composition's.
  layer.source = std::make_unique<SimItem>(SimItem{pixels.width, pixels.height, {1, 1}});
  layer.pixels = std::move(pixels);
  return layer;
}

SimLayer& SimComp::AddLight(const std::string& name, AEGP_LightType type, double x, double y, double z) {
  SimLayer& layer = Add(name, AEGP_ObjectType_LIGHT);
  layer.light_type = type;
  layer.to_world = TranslationMatrix(x, y, z);
  return layer;
}

SimLayer& SimComp::AddCamera(const std::string& name, AEGP_CameraType type, const A_Matrix4& matrix, double distance) {
  SimLayer& layer = Add(name, AEGP_ObjectType_CAMERA);
  layer.camera_type = type;
  layer.to_world = matrix;
  camera_layer_id = layer.id;
  camera.matrix = matrix;
  camera.distance = distance;
  // The plane takes the composition size at the time of the call.
  camera.plane_width = A_short(item.width);
  camera.plane_height = A_short(item.height);
  return layer;
}

PF_PathID SimComp::AddMask(const std::vector<std::pair<double, double>>& points, bool closed) {
  SimMask mask;
  mask.id = next_mask_++;
  const size_t n = points.size();
  // n points give n - 1 segments, or n when closed; fewer than two give none. Three closed points
  // make three segments, the last running from the third point back to the first.
  const size_t segments = n < 2 ? 0 : closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % n];
    SimPathSegment s;
    for (int k = 0; k < 4; ++k) {  // a straight cubic: control points a third of the way
      // Points at thirds keep each cubic a straight line: from (0,0) to (3,6) the control points
      // are (0,0), (1,2), (2,4), (3,6).
      s.x[k] = a.first + (b.first - a.first) * k / 3.0;
      s.y[k] = a.second + (b.second - a.second) * k / 3.0;
    }
    mask.segments.push_back(s);
  }
  masks.push_back(mask);
  return mask.id;
}

SimLayerValues SimLayer::ValuesAt(const A_Time& comp_time) const {
  SimLayerValues v{to_world, {light_color[0], light_color[1], light_color[2]}, intensity, opacity};
  // The animation edits only the returned copy, never the layer itself.
  if (animation) animation(comp_time, &v);
  return v;
}

SimLayer* SimComp::Find(AEGP_LayerIDVal id) {
  for (auto& layer : layers)
    if (layer->id == id) return layer.get();
  return nullptr;
}

SimLayer* SimComp::FromHandle(AEGP_LayerH handle) {
  // A handle is compared with each live layer's address, so a handle to a removed layer yields
  // null.
  for (auto& layer : layers)
    if (Handle(layer.get()) == handle) return layer.get();
  return nullptr;
}

const SimMask* SimComp::FindMask(PF_PathID id) const {
  for (const SimMask& m : masks)
    if (m.id == id) return &m;
  return nullptr;
}

SimCamera SimComp::EffectCamera(const A_Time& comp_time) {
  if (const SimLayer* layer = camera_layer()) {
    SimCamera view = camera;
    // The stored camera is kept and only its matrix is replaced by the layer's possibly animated
    // to-world transform.
    view.matrix = layer->ValuesAt(comp_time).to_world;
    return view;
  }
  // The standard lens sees the composition's width from 25/18 of it.
  SimCamera view;
  // For a 1920-wide composition the distance is 2666.67, with the eye at (960, 540, -2666.67).
  view.distance = item.width * 25.0 / 18.0;
  view.matrix = TranslationMatrix(item.width / 2.0, item.height / 2.0, -view.distance);
  // Reported with the composition's pixel aspect ratio in its first row.
  const double par = item.pixel_aspect.den ? double(item.pixel_aspect.num) / item.pixel_aspect.den : 1.0;
  for (int c = 0; c < 4; ++c) view.matrix.mat[0][c] *= par;
  view.plane_width = A_short(item.width);
  view.plane_height = A_short(item.height);
  return view;
}

}  // namespace fxhost
