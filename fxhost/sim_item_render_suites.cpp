// Rendering another item for the plug-in (the editor's preview pictures):
// render options made for a layer's source item, a frame rendered from
// them and checked out as a receipt, the receipt's world, and that world
// described as an effect world. The host renders the item's own pixels
// (no layer transforms, masks or effects) at the depth asked for; options
// and receipts must come back once each.
#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"
#include "fxhost/sim_ui_services.h"

namespace fxhost {

namespace {

// Serves three suites that let the plug-in render another item's pixels. Options are made for an
// item that is a composition layer's source, then given a time, world type and downsampling, and
// rendered into a frame receipt whose world can be read as an effect world. Options and receipts
// are keyed by numbers from the shared next_ref counter. They are recorded in the holdings when
// handed out and taken back on dispose or check-in, so a second give-back or an unknown handle is
// refused with a complaint. kNoHost answers a missing host or null out-pointer; kBad answers a
// refused handle or argument.
constexpr A_Err kNoHost = PF_Err_INTERNAL_STRUCT_DAMAGED;
constexpr A_Err kBad = PF_Err_BAD_CALLBACK_PARAM;

// The render options behind a handle, or null with a complaint.
SimItemRenders::Options* OptionsOf(SimHost* h, AEGP_RenderOptionsH handle) {
  auto& all = h->ui_services().renders.options;
  // The handle is the map key itself, as NewFromItem made it from next_ref.
  auto it = all.find(reinterpret_cast<uintptr_t>(handle));
  if (it != all.end()) return &it->second;
  h->Complain("render options that are not live");
  return nullptr;
}

// Finds the layer whose source is `item` by comparing pointers, because the item handle is the
// SimItem's address. When several layers share one source, the last one in layer order is kept. A
// wrong plug-in id is only a complaint, while an unknown or null item fails with kBad and makes
// nothing.
A_Err NewFromItem(AEGP_PluginID id, AEGP_ItemH item, AEGP_RenderOptionsH* options) {
  SimHost* h = SuiteHost();
  if (!h || !options) return kNoHost;
  if (id != h->suite_state().plugin_id) h->Complain("render options asked for with a wrong plug-in id");
  const SimLayer* source = nullptr;
  for (const auto& layer : h->comp().layers)
    if (item && layer->source.get() == reinterpret_cast<const SimItem*>(item)) source = layer.get();
  if (!source) {
    h->Complain("render options for an item the host did not give out");
    return kBad;
  }
  // The handle is this number cast to a pointer, so it is looked up and never dereferenced;
  // settings start at Options' own defaults.
  const uintptr_t ref = h->suite_state().next_ref++;
  SimItemRenders::Options made;
  made.layer = source;
  h->ui_services().renders.options[ref] = made;
  h->holdings().Hand("render options", ref);
  *options = reinterpret_cast<AEGP_RenderOptionsH>(ref);
  return 0;
}

A_Err DisposeOptions(AEGP_RenderOptionsH options) {
  SimHost* h = SuiteHost();
  if (!h) return kNoHost;
  const uintptr_t ref = reinterpret_cast<uintptr_t>(options);
  // Take fails for a number not currently handed out under this name, which catches both a second
  // dispose and a handle never made; the entry is erased only after it succeeds.
  if (!h->holdings().Take("render options", ref)) {
    h->Complain("dispose of render options that are not live (disposed twice, or never made)");
    return kBad;
  }
  h->ui_services().renders.options.erase(ref);
  return 0;
}

// Changes one setting of live options through `set`.
template <class Set>
A_Err Change(AEGP_RenderOptionsH handle, Set set) {
  SimHost* h = SuiteHost();
  if (!h) return kNoHost;
  SimItemRenders::Options* options = OptionsOf(h, handle);
  if (!options) return kBad;
  // The setter's result becomes the call's result, and each setter checks its value before
  // assigning, so a refused value leaves the options unchanged.
  return set(*options);
}

A_Err SetTime(AEGP_RenderOptionsH handle, A_Time time) {
  return Change(handle, [&](SimItemRenders::Options& o) -> A_Err {
    // A zero scale would make the time a fraction with no denominator, so it is refused.
    if (time.scale == 0) return kBad;
    o.time = time;
    return 0;
  });
}

A_Err SetWorldType(AEGP_RenderOptionsH handle, AEGP_WorldType type) {
  return Change(handle, [&](SimItemRenders::Options& o) -> A_Err {
    // Types outside the enum's range from the 8-bit to the 32-bit world are refused.
    if (type < AEGP_WorldType_8 || type > AEGP_WorldType_32) return kBad;
    o.world_type = type;
    return 0;
  });
}

A_Err SetDownsampleFactor(AEGP_RenderOptionsH handle, A_short x, A_short y) {
  return Change(handle, [&](SimItemRenders::Options& o) -> A_Err {
    // Factors are whole divisors: 2 means half resolution and is passed on later as the scale 1/2.
    // Zero or negative factors are refused.
    if (x < 1 || y < 1) return kBad;
    o.downsample_x = x;
    o.downsample_y = y;
    return 0;
  });
}

// Maps a world type to bits per channel; anything neither 16 nor 32 counts as 8.
int16_t DepthOf(AEGP_WorldType type) {
  return type == AEGP_WorldType_32 ? 32 : type == AEGP_WorldType_16 ? 16 : 8;
}

// Renders at once, so the cancel callback and its refcon are not used. The time set on the options
// only goes into the log; the pixels are the source layer's whole image.
A_Err RenderAndCheckoutFrame(AEGP_RenderOptionsH handle, AEGP_RenderSuiteCheckForCancel, AEGP_CancelRefcon,
                             AEGP_FrameReceiptH* receipt) {
  SimHost* h = SuiteHost();
  if (!h || !receipt) return kNoHost;
  SimItemRenders::Options* options = OptionsOf(h, handle);
  if (!options) return kBad;
  const SimImage& pixels = options->layer->pixels;
  const PF_LRect whole{0, 0, pixels.width, pixels.height};
  // The world has no row padding and a scale of 1/x per axis, so downsample_x 2 gives a world at
  // scale 1/2 across.
  auto world = SimWorld::FromImage(pixels, whole, DepthOf(options->world_type), 0,
                                   PF_RationalScale{1, A_u_long(options->downsample_x)},
                                   PF_RationalScale{1, A_u_long(options->downsample_y)});
  // A failed FromImage is reported as out of memory, and nothing is logged or handed out.
  if (!world) return PF_Err_OUT_OF_MEMORY;
  auto& renders = h->ui_services().renders;
  // Each render is logged with what it asked for, so tests can check the editor's preview
  // requests.
  renders.log.push_back(
      ItemRender{options->layer->id, options->time, options->world_type, options->downsample_x, options->downsample_y});
  const uintptr_t ref = h->suite_state().next_ref++;
  // The receipt map owns the world, and checking in the receipt erases and destroys it.
  renders.receipts[ref] = std::move(world);
  h->holdings().Hand("frame receipt", ref);
  *receipt = reinterpret_cast<AEGP_FrameReceiptH>(ref);
  return 0;
}

A_Err CheckinFrame(AEGP_FrameReceiptH receipt) {
  SimHost* h = SuiteHost();
  if (!h) return kNoHost;
  const uintptr_t ref = reinterpret_cast<uintptr_t>(receipt);
  // As with options: a second check-in or an unknown receipt fails Take and erases nothing.
  if (!h->holdings().Take("frame receipt", ref)) {
    h->Complain("check-in of a frame receipt that is not live (checked in twice, or never made)");
    return kBad;
  }
  h->ui_services().renders.receipts.erase(ref);
  return 0;
}

// The world handle is the SimWorld's address held by the receipt, so it lasts only until that
// receipt is checked in.
A_Err GetReceiptWorld(AEGP_FrameReceiptH receipt, AEGP_WorldH* world) {
  SimHost* h = SuiteHost();
  if (!h || !world) return kNoHost;
  auto& receipts = h->ui_services().renders.receipts;
  auto it = receipts.find(reinterpret_cast<uintptr_t>(receipt));
  if (it == receipts.end()) {
    h->Complain("world of a frame receipt that is not live");
    return kBad;
  }
  *world = reinterpret_cast<AEGP_WorldH>(it->second.get());
  return 0;
}

// Accepts only a world that a live receipt owns, found by a linear search. The effect-world record
// is copied, so its data pointer names the receipt's pixels.
A_Err FillOutPFEffectWorld(AEGP_WorldH world, PF_EffectWorld* out) {
  SimHost* h = SuiteHost();
  if (!h || !out) return kNoHost;
  for (auto& receipt : h->ui_services().renders.receipts)
    if (reinterpret_cast<AEGP_WorldH>(receipt.second.get()) == world) {
      *out = *receipt.second->world();
      return 0;
    }
  h->Complain("a world the host did not give out");
  return kBad;
}

// Only these five members are filled in; the rest stay zeroed by `s{}`.
AEGP_RenderOptionsSuite2 MakeRenderOptions() {
  AEGP_RenderOptionsSuite2 s{};
  s.AEGP_NewFromItem = &NewFromItem;
  s.AEGP_Dispose = &DisposeOptions;
  s.AEGP_SetTime = &SetTime;
  s.AEGP_SetWorldType = &SetWorldType;
  s.AEGP_SetDownsampleFactor = &SetDownsampleFactor;
  return s;
}

AEGP_RenderSuite2 MakeRender() {
  AEGP_RenderSuite2 s{};
  s.AEGP_RenderAndCheckoutFrame = &RenderAndCheckoutFrame;
  s.AEGP_CheckinFrame = &CheckinFrame;
  s.AEGP_GetReceiptWorld = &GetReceiptWorld;
  return s;
}

AEGP_WorldSuite2 MakeWorld() {
  AEGP_WorldSuite2 s{};
  s.AEGP_FillOutPFEffectWorld = &FillOutPFEffectWorld;
  return s;
}

}  // namespace

// Built once when the program starts, from the makers above.
const AEGP_RenderOptionsSuite2 kSimRenderOptionsSuite = MakeRenderOptions();
const AEGP_RenderSuite2 kSimRenderSuite = MakeRender();
const AEGP_WorldSuite2 kSimWorldSuite = MakeWorld();

}  // namespace fxhost
