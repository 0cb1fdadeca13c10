// What the simulated host serves an effect's custom controls and the
// dialogs they open: the drawing suites (every call recorded, objects
// tracked until released), the effect window's drawing context and the
// events sent to it, rendering composition layers' source items into
// worlds, and writing a stream's value as an undoable step.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fxhost/sim_world.h"
#include "sdk/host_api.h"

namespace fxhost {

class SimHost;

// One call the plug-in made into the drawing suites or the invalidation call.
struct DrawCall {
  enum Kind {
    kNewImage,      // width, height, row_bytes, layout; object = the image
    kNewPen,        // color, size; object = the pen
    kNewPath,       // object = the path
    kAddRect,       // object = the path; rect
    kDrawImage,     // object = the image; origin (rect.left, rect.top), alpha
    kSetAntiAlias,  // policy
    kStrokePath,    // object = the path, pen
    kRelease,       // object
    kInvalidate,    // invalid (the rectangle in window pixels)
  };
  Kind kind;
  uintptr_t object = 0;
  uintptr_t pen = 0;
  DRAWBOT_RectF32 rect{0, 0, 0, 0};
  DRAWBOT_ColorRGBA color{0, 0, 0, 0};
  float size = 0, alpha = 0;
  int width = 0, height = 0, row_bytes = 0;
  DRAWBOT_PixelLayout layout = 0;
  DRAWBOT_AntiAliasPolicy policy = 0;
  PF_Rect invalid{0, 0, 0, 0};
};

// The drawing side: one drawing context for the effect window, the objects
// the plug-in made and has not released, and the calls in order.
struct SimDrawing {
  struct Object {
    DrawCall::Kind made_by = DrawCall::kNewImage;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;         // images: a copy of the buffer, rows `width * 4` apart
    std::vector<DRAWBOT_RectF32> rects;  // paths
  };
  PF_Context context{};
  PF_Context* context_pointer = &context;  // what PF_ContextH points at
  std::vector<DrawCall> calls;
  std::map<uintptr_t, Object> live;
  uintptr_t next_object = 0x1000;

  PF_ContextH handle() { return &context_pointer; }
  // The calls of one kind.
  std::vector<DrawCall> Of(DrawCall::Kind kind) const;
};

// A layer's source item rendered for the plug-in, as the host logged it.
struct ItemRender {
  AEGP_LayerIDVal layer = 0;  // the layer whose source item it is
  A_Time time{0, 1};
  AEGP_WorldType world_type = AEGP_WorldType_NONE;
  A_short downsample_x = 0, downsample_y = 0;
};

// Render options, frame receipts and their worlds.
struct SimItemRenders {
  struct Options {
    const SimLayer* layer = nullptr;
    A_Time time{0, 1};
    AEGP_WorldType world_type = AEGP_WorldType_8;  // the host's default
    A_short downsample_x = 1, downsample_y = 1;
  };
  std::map<uintptr_t, Options> options;
  std::map<uintptr_t, std::unique_ptr<SimWorld>> receipts;  // receipt -> its world
  std::vector<ItemRender> log;                              // every frame rendered
};

// One change written through the stream suite, undoable as one step.
struct UndoStep {
  PF_ParamIndex index = 0;
  PF_Handle previous = nullptr;  // the value before the change, kept for undo
};

struct SimUiServices {
  SimDrawing drawing;
  SimItemRenders renders;
  std::vector<UndoStep> undo;
  // Arbitrary-data stream values handed out: value record -> the copy the
  // host made for it.
  std::map<uintptr_t, PF_Handle> arb_values;
  // Failure injection: AEGP_SetStreamValue answers this (0: it works); the
  // next arbitrary-data stream value's handle cannot be locked.
  A_Err set_stream_value_result = 0;
  bool fail_next_arb_value_lock = false;
};

// --- Events to an effect's custom control, as the host sends them.

// One event to the control of parameter `index`, whose rectangle in the
// effect window is `frame`; the record the plug-in filled is returned
// through `event`.
PF_Err SendControlEvent(SimHost& host, PF_EventType type, PF_ParamIndex index, const PF_Rect& frame,
                        PF_EventExtra* event, bool last_time = false);

// What a user's press on the control brings: the click, and while the
// plug-in asks for drags, `drags` drag events and the release (the last
// drag), each followed by a draw when the plug-in invalidated the control.
struct PressOutcome {
  PF_Err click = PF_Err_NONE;
  PF_Err release = PF_Err_NONE;
  PF_EventOutFlags click_flags = 0, release_flags = 0;
  bool send_drag = false;
  int drags_sent = 0;
  int draws_sent = 0;
};
PressOutcome PressControl(SimHost& host, PF_ParamIndex index, const PF_Rect& frame, int drags = 2);

// --- Streams written back (sim_stream_writes.cpp)

// The value of an arbitrary-data stream: a copy of the parameter's value,
// made by the plug-in's copy callback as the host does.
A_Err ReadArbitraryStreamValue(SimHost& host, PF_ParamIndex index, AEGP_StreamValue* value);
// Gives the copy behind a stream value back (when there is one).
void ReleaseArbitraryStreamValue(SimHost& host, AEGP_StreamValue* value);
// Disposes every value kept for undo.
void ForgetUndo(SimHost& host);

// The suites of this file's services; the app suite's and the stream
// suite's calls are added to those suites.
extern const PF_EffectCustomUISuite1 kSimCustomUISuite;
extern const DRAWBOT_DrawbotSuite1 kSimDrawSuite;
extern const DRAWBOT_SupplierSuite1 kSimDrawSupplierSuite;
extern const DRAWBOT_SurfaceSuite2 kSimSurfaceSuite;
extern const DRAWBOT_PathSuite1 kSimPathSuite;
extern const AEGP_RenderOptionsSuite2 kSimRenderOptionsSuite;
extern const AEGP_RenderSuite2 kSimRenderSuite;
extern const AEGP_WorldSuite2 kSimWorldSuite;
void AddDrawingCalls(PFAppSuite4* suite);
void AddStreamWrites(AEGP_StreamSuite2* suite);
// Offers all of the above to `host`.
void OfferUiServices(SimHost& host);

}  // namespace fxhost
