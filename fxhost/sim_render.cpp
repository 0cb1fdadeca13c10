/*
 * Drives one frame through smart pre-render and smart render, and serves the callbacks the effect
 * uses during them: layer and pixel check-outs, progress, world copies, and samplers at three
 * depths. Render fills the input record and passes the asked rectangle to pre-render. It then
 * builds a guard-fenced output world over the part of the asked rectangle that pre-render said it
 * makes. Pre-render's check-outs are kept in the outcome and looked up by id when pixels are asked
 * for; input worlds are made read-only and kept in worlds_ until the render ends. Callbacks
 * receive this host as their effect reference.
 */
#include "fxhost/sim_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/fixed_point.h"
#include "common/pixel_format.h"
#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"

namespace fxhost {

namespace {

// The effect reference is the host's address. Each callback made with a non-null reference goes
// through CountCallback, which may move unlocked handles.
SimHost* HostOf(PF_ProgPtr effect_ref) {
  SimHost* h = reinterpret_cast<SimHost*>(effect_ref);
  if (h) h->CountCallback();
  return h;
}

// A rectangle is empty when either axis has no extent, so left == right is already empty.
bool IsEmpty(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

PF_LRect Intersect(const PF_LRect& a, const PF_LRect& b) {
  PF_LRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Disjoint rectangles collapse to the zero rectangle, not an inverted one, so widths and heights
  // taken from the result stay non-negative.
  return IsEmpty(r) ? PF_LRect{0, 0, 0, 0} : r;
}

// --- Pre-render and render callbacks

PF_Err CbCheckoutLayer(PF_ProgPtr ref, PF_ParamIndex index, A_long checkout_id, const PF_RenderRequest* request,
                       A_long time, A_long, A_u_long, PF_CheckoutResult* result) {
  SimHost* h = HostOf(ref);
  return h ? h->CheckoutLayer(index, checkout_id, request, time, result) : PF_Err_INVALID_CALLBACK;
}
// The mixed-in data is ignored; only the reference is checked.
PF_Err CbGuidMixIn(PF_ProgPtr ref, A_u_long, const void*) { return HostOf(ref) ? PF_Err_NONE : PF_Err_INVALID_CALLBACK; }
PF_Err CbCheckoutLayerPixels(PF_ProgPtr ref, A_long checkout_id, PF_EffectWorld** pixels) {
  SimHost* h = HostOf(ref);
  return h ? h->CheckoutLayerPixels(checkout_id, pixels) : PF_Err_INVALID_CALLBACK;
}
// Input worlds live until the render ends, so check-in only checks the reference.
PF_Err CbCheckinLayerPixels(PF_ProgPtr ref, A_long) { return HostOf(ref) ? PF_Err_NONE : PF_Err_INVALID_CALLBACK; }
PF_Err CbCheckoutOutput(PF_ProgPtr ref, PF_EffectWorld** output) {
  SimHost* h = HostOf(ref);
  return h ? h->CheckoutOutput(output) : PF_Err_INVALID_CALLBACK;
}

// --- The input record's callbacks

PF_Err CbProgress(PF_ProgPtr ref, A_long current, A_long total) {
  SimHost* h = HostOf(ref);
  return h ? h->Progress(current, total) : PF_Err_INVALID_CALLBACK;
}

// Whole rows of `src` into `dst`: without rectangles the whole of `src` at
// `dst`'s first pixel, clipped to both.
PF_Err CbCopy(PF_ProgPtr ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r, PF_Rect* dst_r) {
  SimHost* h = HostOf(ref);
  if (!h) return PF_Err_INVALID_CALLBACK;
  if (!src || !dst || !src->data || !dst->data) return PF_Err_BAD_CALLBACK_PARAM;
  const int16_t depth = h->DepthOf(src);
  if (h->DepthOf(dst) != depth) h->Complain("world copy between different depths");
  // A null rectangle means the whole world.
  const PF_Rect from = src_r ? *src_r : PF_Rect{0, 0, src->width, src->height};
  const PF_Rect to = dst_r ? *dst_r : PF_Rect{0, 0, dst->width, dst->height};
  // Copies the smallest of both rectangles' sizes and what is left of each world past its start
  // point. A source rect {90, 0, 100, 10} into a 50-wide destination with no rect copies 10 pixels
  // a row.
  const A_long width = std::min({from.right - from.left, to.right - to.left, src->width - from.left, dst->width - to.left});
  const A_long height =
      std::min({from.bottom - from.top, to.bottom - to.top, src->height - from.top, dst->height - to.top});
  // Negative origins are refused; a zero or negative width or height copies nothing.
  if (from.left < 0 || from.top < 0 || to.left < 0 || to.top < 0) return PF_Err_BAD_CALLBACK_PARAM;
  // The pixel size comes from the source's depth; a destination of another depth is only a
  // complaint.
  const size_t pixel = size_t(BytesPerPixel(depth));
  // memmove, so overlapping rows of one world still copy correctly; each row starts at its own
  // rowbytes offset.
  for (A_long y = 0; y < height && width > 0; ++y)
    std::memmove(static_cast<uint8_t*>(dst->data) + size_t(to.top + y) * size_t(dst->rowbytes) + size_t(to.left) * pixel,
                 static_cast<const uint8_t*>(src->data) + size_t(from.top + y) * size_t(src->rowbytes) +
                     size_t(from.left) * pixel,
                 size_t(width) * pixel);
  return PF_Err_NONE;
}

// --- Samplers of every depth, for the input record and the suites.

float Clamp(float v, float hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// Turns a float sample into the caller's pixel type by clamping and rounding each channel: 8-bit
// to 0..255, 16-bit to 0..32768, and float unchanged.
template <class Pixel>
Pixel ToPixel(const PF_PixelFloat& p);
template <>
PF_Pixel ToPixel<PF_Pixel>(const PF_PixelFloat& p) {
  const auto c = [](float v) { return A_u_char(std::lround(Clamp(v, 255))); };
  return PF_Pixel{c(p.alpha), c(p.red), c(p.green), c(p.blue)};
}
template <>
PF_Pixel16 ToPixel<PF_Pixel16>(const PF_PixelFloat& p) {
  const auto c = [](float v) { return A_u_short(std::lround(Clamp(v, 32768))); };
  return PF_Pixel16{c(p.alpha), c(p.red), c(p.green), c(p.blue)};
}
template <>
PF_PixelFloat ToPixel<PF_PixelFloat>(const PF_PixelFloat& p) {
  return p;
}

// Chosen at compile time, so each suite entry is its own function.
enum class Sampler { kNearest, kBilinear, kArea };

// Fixed-point coordinates become doubles, and the source is sampled at the template's depth rather
// than from the world's flags. The area sampler also uses the x and y radii from the parameter
// block.
template <class Pixel, int16_t Depth, Sampler How>
PF_Err Sample(PF_ProgPtr ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params, Pixel* out) {
  if (!HostOf(ref)) return PF_Err_INVALID_CALLBACK;
  if (!params || !params->src || !out) return PF_Err_BAD_CALLBACK_PARAM;
  const double fx = FixedToDouble(x), fy = FixedToDouble(y);
  PF_PixelFloat p;
  if (How == Sampler::kNearest)
    p = SampleNearest(*params->src, Depth, fx, fy);
  else if (How == Sampler::kBilinear)
    p = SampleBilinear(*params->src, Depth, fx, fy);
  else
    p = SampleArea(*params->src, Depth, fx, fy, FixedToDouble(params->x_radius), FixedToDouble(params->y_radius));
  *out = ToPixel<Pixel>(p);
  return PF_Err_NONE;
}

// Sampling needs no set-up, so begin and end only check the reference.
PF_Err CbSamplingBracket(PF_ProgPtr ref, PF_Quality, A_long, PF_SampPB*) {
  return HostOf(ref) ? PF_Err_NONE : PF_Err_INVALID_CALLBACK;
}

// Entries follow the suite's order: nearest, bilinear, area.
PF_Sampling8Suite1 MakeSampling8() {
  return {&Sample<PF_Pixel, 8, Sampler::kNearest>, &Sample<PF_Pixel, 8, Sampler::kBilinear>,
          &Sample<PF_Pixel, 8, Sampler::kArea>};
}
PF_Sampling16Suite1 MakeSampling16() {
  return {&Sample<PF_Pixel16, 16, Sampler::kNearest>, &Sample<PF_Pixel16, 16, Sampler::kBilinear>,
          &Sample<PF_Pixel16, 16, Sampler::kArea>};
}
PF_SamplingFloatSuite1 MakeSamplingFloat() {
  return {&Sample<PF_PixelFloat, 32, Sampler::kNearest>, &Sample<PF_PixelFloat, 32, Sampler::kBilinear>,
          &Sample<PF_PixelFloat, 32, Sampler::kArea>};
}

}  // namespace

const PF_Sampling8Suite1 kSimSampling8Suite = MakeSampling8();
const PF_Sampling16Suite1 kSimSampling16Suite = MakeSampling16();
const PF_SamplingFloatSuite1 kSimSamplingFloatSuite = MakeSamplingFloat();

// The input record's subpixel and area samplers are the 8-bit ones.
void InstallRenderCallbacks(PF_InteractCallbacks* inter, PF_UtilCallbacks* utils) {
  inter->progress = &CbProgress;
  utils->copy = &CbCopy;
  utils->begin_sampling = &CbSamplingBracket;
  utils->end_sampling = &CbSamplingBracket;
  utils->subpixel_sample = &Sample<PF_Pixel, 8, Sampler::kBilinear>;
  utils->area_sample = &Sample<PF_Pixel, 8, Sampler::kArea>;
}

// --- The host's side of one render

PF_Err SimHost::Render(const RenderJob& job, RenderOutcome* outcome) {
  *outcome = RenderOutcome{};
  // A render needs an effect layer with a source; without one no command is sent and the outcome
  // stays reset.
  const SimLayer* layer = comp_.effect_layer();
  if (!layer || !layer->source) {
    Complain("render without an effect layer");
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  // Each render starts a fresh log and drops input worlds left from before.
  render_log_ = RenderLog{};
  job_ = job;
  outcome_ = outcome;
  worlds_.clear();

  // The job's time goes straight into current_time in the composition's scale, with a step of one
  // unit.
  in_data_.current_time = job.time;
  in_data_.time_scale = comp_.time_scale;
  in_data_.time_step = 1;
  in_data_.local_time_step = 1;
  in_data_.width = layer->source->width;
  in_data_.height = layer->source->height;
  in_data_.downsample_x = job.downsample_x;
  in_data_.downsample_y = job.downsample_y;
  in_data_.pixel_aspect_ratio = job.pixel_aspect;
  // Rectangles of the render are in pixels of its resolution.
  const A_long width = A_long(AtResolution(in_data_.width, job.downsample_x));
  const A_long height = A_long(AtResolution(in_data_.height, job.downsample_y));
  // The extent hint is the whole layer at the render's resolution, with its origin at zero.
  in_data_.extent_hint = PF_Rect{0, 0, width, height};
  // The shutter angle fraction becomes PF_Fixed, so 180/1 gives 180 in fixed point; a zero
  // denominator gives 0.
  in_data_.shutter_angle = comp_.shutter_angle.den ? PF_Fixed(int64_t(comp_.shutter_angle.num) * kFixedOne /
                                                              A_long(comp_.shutter_angle.den))
                                                   : 0;
  const PF_LRect whole{0, 0, width, height};
  // An empty job rectangle asks for the whole layer.
  const PF_LRect asked = IsEmpty(job.rect) ? whole : job.rect;

  PF_PreRenderInput pre_input{};
  pre_input.output_request.rect = asked;
  pre_input.output_request.channel_mask = 0xF;
  pre_input.bitdepth = job.depth;
  PF_PreRenderOutput pre_output{};
  PF_PreRenderCallbacks pre_callbacks{&CbCheckoutLayer, &CbGuidMixIn};
  PF_PreRenderExtra pre{&pre_input, &pre_output, &pre_callbacks};
  outcome->pre_render = Call(PF_Cmd_SMART_PRE_RENDER, &pre);
  // The pre-render output is kept even when pre-render fails, so tests can inspect it.
  outcome->pre_output = pre_output;
  PF_Err err = outcome->pre_render;
  if (!err) {
    // The host renders what the effect said it makes, within what was asked.
    const PF_LRect rect = Intersect(pre_output.result_rect, asked);
    // The output covers only that rectangle, placed at its top-left, with the job's row padding as
    // guard bytes. An empty intersection gives a zero-sized world.
    output_ = std::make_unique<SimWorld>(rect.right - rect.left, rect.bottom - rect.top, job.depth, job.row_padding,
                                         rect.left, rect.top, uint8_t(0x5A));
    PF_SmartRenderInput input{};
    input.output_request = pre_input.output_request;
    // Render is told the granted rectangle, not the one first asked for.
    input.output_request.rect = rect;
    input.bitdepth = job.depth;
    PF_SmartRenderCallbacks callbacks{&CbCheckoutLayerPixels, &CbCheckinLayerPixels, &CbCheckoutOutput};
    PF_SmartRenderExtra render{&input, &callbacks};
    outcome->render = Call(PF_Cmd_SMART_RENDER, &render);
    // Guards are checked whatever render returned, and the output goes to the outcome even when
    // render failed.
    const std::string fence = output_->CheckGuards();
    if (!fence.empty()) Complain("render: " + fence + " (its output)");
    outcome->output = std::move(output_);
    err = outcome->render;
  }
  // Each input world's faults become complaints before the worlds are freed.
  for (const auto& w : worlds_)
    for (const std::string& fault : w->Faults()) Complain("render: " + fault);
  worlds_.clear();
  // With outcome_ cleared, check-outs after the render are refused.
  outcome_ = nullptr;
  return err;
}

PF_Err SimHost::CheckoutLayer(PF_ParamIndex index, A_long checkout_id, const PF_RenderRequest* request, A_long time,
                              PF_CheckoutResult* result) {
  // Only valid while Render runs, because check-outs are recorded in its outcome.
  if (!outcome_) {
    Complain("layer checked out outside a render");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  if (!request || !result) return PF_Err_BAD_CALLBACK_PARAM;
  // Index 0 is the input layer; any other index must name a layer parameter.
  if (index != 0 && (index < 0 || index >= PF_ParamIndex(params_.size()) ||
                     params_[size_t(index)]->def.param_type != PF_Param_LAYER)) {
    Complain("layer check-out of a parameter that is not a layer");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  for (const LayerCheckout& c : outcome_->checkouts)
    if (c.checkout_id == checkout_id) Complain("check-out id " + std::to_string(checkout_id) + " used twice");
  // The layer is the parameter's choice at the asked time, so an animated choice follows that
  // time.
  const AEGP_LayerIDVal id = LayerParamValueAt(index, time);
  const SimLayer* layer = id ? comp_.Find(id) : nullptr;
  PF_CheckoutResult r{};
  r.par = {1, 1};
  // With no layer chosen, the result stays zeroed: an empty rectangle with a pixel aspect of 1/1.
  if (layer && layer->source) {
    const PF_LRect bounds{0, 0, A_long(AtResolution(layer->source->width, job_.downsample_x)),
                          A_long(AtResolution(layer->source->height, job_.downsample_y))};
    // The result is the request clipped to the layer at the render's resolution; the maximum is
    // the whole layer.
    r.result_rect = Intersect(request->rect, bounds);
    r.max_result_rect = bounds;
    r.ref_width = bounds.right;
    r.ref_height = bounds.bottom;
  }
  *result = r;
  // A reused id was only a complaint, so it is recorded again. The layer id resolved now is what
  // pixel check-outs will use.
  outcome_->checkouts.push_back(LayerCheckout{index, checkout_id, request->rect, time, r.result_rect, id});
  return PF_Err_NONE;
}

PF_Err SimHost::CheckoutLayerPixels(A_long checkout_id, PF_EffectWorld** pixels) {
  if (!pixels) return PF_Err_BAD_CALLBACK_PARAM;
  *pixels = nullptr;
  if (!outcome_) return PF_Err_BAD_CALLBACK_PARAM;
  const LayerCheckout* checkout = nullptr;
  // With a duplicated id, the last record wins.
  for (const LayerCheckout& c : outcome_->checkouts)
    if (c.checkout_id == checkout_id) checkout = &c;
  if (!checkout) {
    Complain("pixels asked for a layer pre-render did not check out (" + std::to_string(checkout_id) + ")");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  const SimLayer* layer = checkout->layer ? comp_.Find(checkout->layer) : nullptr;
  // No layer, an empty rectangle, or a withheld input yields no pixels and no error; withholding
  // applies only to checkout id 0.
  if (!layer || IsEmpty(checkout->result) || (checkout_id == 0 && withhold_input_)) return PF_Err_NONE;
  worlds_.push_back(SimWorld::FromImage(layer->pixels, checkout->result, job_.depth, job_.row_padding,
                                        job_.downsample_x, job_.downsample_y));
  // What the effect is given to read must not be written.
  if (!worlds_.back()->MakeReadOnly()) Complain("an input world could not be protected");
  *pixels = worlds_.back()->world();
  return PF_Err_NONE;
}

PF_Err SimHost::CheckoutOutput(PF_EffectWorld** output) {
  if (!output) return PF_Err_BAD_CALLBACK_PARAM;
  *output = output_ && !withhold_output_ ? output_->world() : nullptr;
  return PF_Err_NONE;
}

PF_Err SimHost::Progress(A_long current, A_long total) {
  render_log_.progress.emplace_back(current, total);
  if (on_progress) on_progress(current, total);
  // The countdown reaches zero at one report only: after CancelAtProgress(3), the third report
  // returns cancel and later ones do not.
  if (cancel_countdown_ > 0 && --cancel_countdown_ == 0) return PF_Interrupt_CANCEL;
  return PF_Err_NONE;
}

// Worlds this host made report their own depth; any other world is 16 with the deep flag and 8
// without.
int16_t SimHost::DepthOf(const PF_EffectWorld* world) const {
  if (output_ && output_->world() == world) return output_->depth();
  for (const auto& w : worlds_)
    if (w->world() == world) return w->depth();
  return world && (world->world_flags & PF_WorldFlag_DEEP) ? 16 : 8;
}

}  // namespace fxhost
