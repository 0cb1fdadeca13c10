// The drawing suites of the simulated host: the effect window's drawing
// reference, its supplier and surface, paths, and the invalidation call of
// the app suite. Nothing is painted; every call is recorded (SimDrawing),
// and what the plug-in makes is tracked until it releases it, so a pen or
// path kept past its event, or an object released twice, is a complaint.
#include <cstring>

#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"
#include "fxhost/sim_ui_services.h"

namespace fxhost {

// Returns copies of the recorded calls of one kind, in the order they were recorded.
std::vector<DrawCall> SimDrawing::Of(DrawCall::Kind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

namespace {

constexpr A_Err kNoHost = PF_Err_INTERNAL_STRUCT_DAMAGED;
constexpr A_Err kBad = PF_Err_BAD_CALLBACK_PARAM;

// The only drawing reference, supplier and surface: the effect window's.
constexpr uintptr_t kDrawRef = 0xD0;
// These values are only compared, by Is, and are never dereferenced.
constexpr uintptr_t kSupplier = 0xD1;
constexpr uintptr_t kSurface = 0xD2;

// Null when there is no current host, which each entry point turns into kNoHost.
SimDrawing* Drawing() {
  SimHost* h = SuiteHost();
  return h ? &h->ui_services().drawing : nullptr;
}

// The complaint goes through SimHost::Current(); callers run this only after Drawing() has found a
// host.
bool Is(uintptr_t expected, const void* ref, const char* what) {
  if (reinterpret_cast<uintptr_t>(ref) == expected) return true;
  SimHost::Current()->Complain(std::string("a drawing ") + what + " the host did not give out");
  return false;
}

// The live object `ref` made by `kind`, or null with a complaint.
SimDrawing::Object* Live(SimDrawing* d, const void* ref, DrawCall::Kind kind, const char* what) {
  // An object counts as live only while it is in live and was made by the expected call, so a
  // released pen, or a path passed where a pen is wanted, fails.
  auto it = d->live.find(reinterpret_cast<uintptr_t>(ref));
  if (it != d->live.end() && it->second.made_by == kind) return &it->second;
  SimHost::Current()->Complain(std::string("a ") + what + " that is not live");
  return nullptr;
}

uintptr_t Make(SimDrawing* d, DrawCall::Kind kind, SimDrawing::Object object = {}) {
  object.made_by = kind;
  // Refs come from next_object in steps of 0x10, so each object made gets its own ref. The object
  // is moved into live under that ref.
  const uintptr_t ref = d->next_object;
  d->next_object += 0x10;
  d->live[ref] = std::move(object);
  return ref;
}

PF_Err GetDrawingReference(PF_ContextH context, DRAWBOT_DrawRef* reference) {
  SimDrawing* d = Drawing();
  if (!d || !reference) return kNoHost;
  // Only the drawing's own context handle is accepted.
  if (context != d->handle()) {
    SimHost::Current()->Complain("drawing reference asked for a context the host did not give out");
    return kBad;
  }
  *reference = reinterpret_cast<DRAWBOT_DrawRef>(kDrawRef);
  return 0;
}

DRAWBOT_Err GetSupplier(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier) {
  if (!Drawing() || !supplier) return kNoHost;
  if (!Is(kDrawRef, draw, "reference")) return kBad;
  *supplier = reinterpret_cast<DRAWBOT_SupplierRef>(kSupplier);
  return 0;
}

DRAWBOT_Err GetSurface(DRAWBOT_DrawRef draw, DRAWBOT_SurfaceRef* surface) {
  if (!Drawing() || !surface) return kNoHost;
  if (!Is(kDrawRef, draw, "reference")) return kBad;
  *surface = reinterpret_cast<DRAWBOT_SurfaceRef>(kSurface);
  return 0;
}

DRAWBOT_Err NewPen(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, float size, DRAWBOT_PenRef* pen) {
  SimDrawing* d = Drawing();
  if (!d || !color || !pen) return kNoHost;
  if (!Is(kSupplier, supplier, "supplier")) return kBad;
  DrawCall call{DrawCall::kNewPen};
  call.color = *color;
  call.size = size;
  // The pen's color and size are recorded with its ref, so tests can match later strokes to the
  // pen that made them.
  call.object = Make(d, DrawCall::kNewPen);
  d->calls.push_back(call);
  *pen = reinterpret_cast<DRAWBOT_PenRef>(call.object);
  return 0;
}

DRAWBOT_Err NewImageFromBuffer(DRAWBOT_SupplierRef supplier, int width, int height, int row_bytes,
                               DRAWBOT_PixelLayout layout, const void* data, DRAWBOT_ImageRef* image) {
  SimDrawing* d = Drawing();
  if (!d || !data || !image) return kNoHost;
  if (!Is(kSupplier, supplier, "supplier")) return kBad;
  // Layouts from 32RGB onward are taken as four bytes per pixel and the earlier ones as three;
  // this relies on the enum's order.
  const bool four_bytes = layout >= kDRAWBOT_PixelLayout_32RGB;
  // Both sides must be 1..4096 and a row must hold at least one line of pixels: width 100 in a
  // three-byte layout needs row_bytes of at least 300.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || row_bytes < width * (four_bytes ? 4 : 3) ||
      layout < 0 || layout > kDRAWBOT_PixelLayout_32BGRA_Premul)
    return kBad;
  SimDrawing::Object object;
  object.width = width;
  object.height = height;
  // Storage is always four bytes per pixel and zero-filled. Three-byte rows are copied as they are
  // into the start of each row, not spread out to four channels.
  object.pixels.resize(size_t(width) * size_t(height) * 4);
  const auto* rows = static_cast<const uint8_t*>(data);
  for (int y = 0; y < height; ++y)
    std::memcpy(&object.pixels[size_t(y) * size_t(width) * 4], rows + size_t(y) * size_t(row_bytes),
                size_t(width) * (four_bytes ? 4 : 3));
  DrawCall call{DrawCall::kNewImage};
  call.width = width;
  call.height = height;
  call.row_bytes = row_bytes;
  call.layout = layout;
  call.object = Make(d, DrawCall::kNewImage, std::move(object));
  d->calls.push_back(call);
  *image = reinterpret_cast<DRAWBOT_ImageRef>(call.object);
  return 0;
}

DRAWBOT_Err NewPath(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path) {
  SimDrawing* d = Drawing();
  if (!d || !path) return kNoHost;
  if (!Is(kSupplier, supplier, "supplier")) return kBad;
  DrawCall call{DrawCall::kNewPath};
  call.object = Make(d, DrawCall::kNewPath);
  d->calls.push_back(call);
  *path = reinterpret_cast<DRAWBOT_PathRef>(call.object);
  return 0;
}

DRAWBOT_Err ReleaseObject(DRAWBOT_ObjectRef object) {
  SimHost* h = SuiteHost();
  if (!h) return kNoHost;
  SimDrawing& d = h->ui_services().drawing;
  // Any kind of object is released here. An erase that removes nothing means the ref was never
  // made or was already released.
  if (d.live.erase(reinterpret_cast<uintptr_t>(object)) == 0) {
    h->Complain("release of a drawing object that is not live (released twice, or never made)");
    return kBad;
  }
  // Successful releases are also counted in the host's suite state, apart from the call log.
  ++h->suite_state().released_drawbot_objects;
  DrawCall call{DrawCall::kRelease};
  call.object = reinterpret_cast<uintptr_t>(object);
  d.calls.push_back(call);
  return 0;
}

DRAWBOT_Err StrokePath(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path) {
  SimDrawing* d = Drawing();
  if (!d) return kNoHost;
  // The checks short-circuit, so only the first failing argument is complained about.
  if (!Is(kSurface, surface, "surface") || !Live(d, pen, DrawCall::kNewPen, "pen") ||
      !Live(d, path, DrawCall::kNewPath, "path"))
    return kBad;
  DrawCall call{DrawCall::kStrokePath};
  call.object = reinterpret_cast<uintptr_t>(path);
  call.pen = reinterpret_cast<uintptr_t>(pen);
  d->calls.push_back(call);
  return 0;
}

DRAWBOT_Err DrawImage(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef image, const DRAWBOT_PointF32* origin, float alpha) {
  SimDrawing* d = Drawing();
  if (!d || !origin) return kNoHost;
  if (!Is(kSurface, surface, "surface") || !Live(d, image, DrawCall::kNewImage, "image")) return kBad;
  DrawCall call{DrawCall::kDrawImage};
  call.object = reinterpret_cast<uintptr_t>(image);
  // Only the origin is recorded; the width and height of the rect stay zero.
  call.rect = {origin->x, origin->y, 0, 0};
  call.alpha = alpha;
  d->calls.push_back(call);
  return 0;
}

DRAWBOT_Err SetAntiAliasPolicy(DRAWBOT_SurfaceRef surface, DRAWBOT_AntiAliasPolicy policy) {
  SimDrawing* d = Drawing();
  if (!d) return kNoHost;
  if (!Is(kSurface, surface, "surface")) return kBad;
  DrawCall call{DrawCall::kSetAntiAlias};
  call.policy = policy;
  d->calls.push_back(call);
  return 0;
}

DRAWBOT_Err AddRect(DRAWBOT_PathRef path, const DRAWBOT_RectF32* rect) {
  SimDrawing* d = Drawing();
  if (!d || !rect) return kNoHost;
  SimDrawing::Object* object = Live(d, path, DrawCall::kNewPath, "path");
  if (!object) return kBad;
  // The rect is kept on the live path object as well as in the call log.
  object->rects.push_back(*rect);
  DrawCall call{DrawCall::kAddRect};
  call.object = reinterpret_cast<uintptr_t>(path);
  call.rect = *rect;
  d->calls.push_back(call);
  return 0;
}

PF_Err InvalidateRect(PF_ContextH context, const PF_Rect* rect) {
  SimDrawing* d = Drawing();
  if (!d || !rect) return kNoHost;
  if (context != d->handle()) {
    SimHost::Current()->Complain("invalidation of a context the host did not give out");
    return kBad;
  }
  // PressControl looks for this kind of call after each event to decide whether to send a draw.
  DrawCall call{DrawCall::kInvalidate};
  call.invalid = *rect;
  d->calls.push_back(call);
  return 0;
}

DRAWBOT_SupplierSuite1 MakeSupplier() {
  DRAWBOT_SupplierSuite1 s{};
  s.NewPen = &NewPen;
  s.NewImageFromBuffer = &NewImageFromBuffer;
  s.NewPath = &NewPath;
  s.ReleaseObject = &ReleaseObject;
  return s;
}

DRAWBOT_SurfaceSuite2 MakeSurface() {
  DRAWBOT_SurfaceSuite2 s{};
  s.StrokePath = &StrokePath;
  s.DrawImage = &DrawImage;
  s.SetAntiAliasPolicy = &SetAntiAliasPolicy;
  return s;
}

DRAWBOT_PathSuite1 MakePath() {
  DRAWBOT_PathSuite1 s{};
  s.AddRect = &AddRect;
  return s;
}

}  // namespace

void AddDrawingCalls(PFAppSuite4* suite) {
  // Only invalidation is set on the app suite; its other entries stay as the caller left them.
  suite->PF_InvalidateRect = &InvalidateRect;
}

const PF_EffectCustomUISuite1 kSimCustomUISuite = {&GetDrawingReference};
const DRAWBOT_DrawbotSuite1 kSimDrawSuite = {&GetSupplier, &GetSurface};
const DRAWBOT_SupplierSuite1 kSimDrawSupplierSuite = MakeSupplier();
const DRAWBOT_SurfaceSuite2 kSimSurfaceSuite = MakeSurface();
const DRAWBOT_PathSuite1 kSimPathSuite = MakePath();

void OfferUiServices(SimHost& host) {
  // Each suite is offered under its name and version, and the render options, render and world
  // tables are offered along with the drawing suites.
  host.OfferSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion, &kSimCustomUISuite);
  host.OfferSuite(kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuiteVersion, &kSimDrawSuite);
  host.OfferSuite(kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuiteVersion, &kSimDrawSupplierSuite);
  host.OfferSuite(kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuiteVersion, &kSimSurfaceSuite);
  host.OfferSuite(kDRAWBOT_PathSuite, kDRAWBOT_PathSuiteVersion, &kSimPathSuite);
  host.OfferSuite(kAEGPRenderOptionsSuite, kAEGPRenderOptionsSuiteVersion, &kSimRenderOptionsSuite);
  host.OfferSuite(kAEGPRenderSuite, kAEGPRenderSuiteVersion, &kSimRenderSuite);
  host.OfferSuite(kAEGPWorldSuite, kAEGPWorldSuiteVersion, &kSimWorldSuite);
}

}  // namespace fxhost
