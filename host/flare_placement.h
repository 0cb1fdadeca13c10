// Where the flares of a frame go, by "Source Type": one at a 2D point, one
// at a 3D point seen through the composition camera, one per composition
// light, one on a mask path, one per bright region of a luminance layer.
// Each placed flare gets its flicker offset and its occlusion, then is drawn
// into the frame the engine has open.
#pragma once

#include <cstdint>

#include "engine/flare_document.h"
#include "host/frame_renderer.h"
#include "host/frame_snapshot.h"
#include "sdk/host_api.h"
#include "host/render_math/camera_math.h"
#include "host/render_math/frame_values.h"

struct FlareRenderer;
class SuiteHandler;

// The composition as the 3D point and the tracked lights see it, fetched
// once per frame when the source type needs it.
struct CompositionView {
  AEGP_CompH comp = nullptr;
  A_Time comp_time{};
  CameraProjection camera{};
};

// Fills `view` through the host's suites: the effect's composition, the
// current time on its clock and the camera projection.
PF_Err FetchCompositionView(PF_InData* in_data, SuiteHandler& suites, CompositionView* view);

// Whether a source type looks through the composition camera.
inline bool SourceUsesCamera(int32_t source_type) { return source_type == 2 || source_type == 3; }

struct PlacementContext {
  PF_InData* in_data;
  FlareRenderer* renderer;
  const Flare* flare;
  const FrameSnapshot& params;  // never changed: flares work on copies
  const FrameGeometry& geometry;
  const CompositionView& view;  // filled only when SourceUsesCamera
  const FrameLayers& layers;
  int16_t bit_depth;
  SuiteHandler& suites;
};

// Places and draws every flare of the frame. Returns 0 or the first nonzero
// result of a host call, which ends the placement.
PF_Err PlaceFlares(const PlacementContext& context);
