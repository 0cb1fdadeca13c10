/*
 * Places lens flares for the current frame and hands each one to the renderer, choosing the
 * placement by "Source Type": one 2D point, one point projected through the camera, every
 * qualifying light layer of the composition, a point along a mask path, or the bright regions of
 * the luminance layer. PlaceFlares builds a Placer over a PlacementContext, and Run picks the
 * path. Each path builds a LightFlare, adds a flicker offset, passes it through foreground
 * occlusion, and Draw turns it into a PlacedFlare. Host resources are held by small owners that
 * release them on scope exit and register a CleanupEntry. FetchCompositionView fills the
 * composition time, composition and camera projection that the 3D and light paths read.
 */
#include "host/flare_placement.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/fixed_point.h"
#include "common/pixel_format.h"
#include "engine/render/flare_render.h"
#include "host/command_cleanup.h"
#include "host/effect_params.h"
#include "host/host_memory.h"
#include "host/occlusion_flicker.h"
#include "host/render_math/luminance_regions.h"
#include "host/render_math/mask_walk.h"
#include "host/render_math/numeric.h"
#include "host/render_math/tracked_lights.h"
#include "host/suite_handler.h"

namespace {

using render_math_detail::TruncSaturated;

// Multiplies by kFixedOne, the host's fixed-point unit, and truncates through TruncSaturated,
// giving the host a fixed-point coordinate or radius.
PF_Fixed ToFixed(double pixels) { return TruncSaturated(pixels * kFixedOne); }

// A mask path checked out from the host, checked in unchanged when this
// goes (also after a fault).
// One flare as placement works on it, before it becomes the engine's
// PlacedFlare.
struct LightFlare {
  // In the 2D, mask and luminance paths this is a fraction of the layer size, since occlusion gets
  // it multiplied by the layer width and height; the 3D and light paths store the camera
  // projection's x and y.
  Point2F position;
  float brightness;
  float scale;
  // 1.0 means no perspective change; the 3D and light paths store the projection's perspective
  // unless their "disable" switch is on.
  double perspective;
  // Draw reorders the channels into alpha, red, green, blue for the engine.
  PF_Pixel color;
  // Nonzero only for tracked lights with "Randomize Lights" on; every other path passes 0.
  int32_t seed_offset;
};

class PathCheckout {
 public:
  // The cleanup entry is registered with CheckInOf, so whoever runs it checks this path in through
  // the same CheckIn the destructor uses.
  PathCheckout(const PF_PathQuerySuite1* query, PF_ProgPtr effect_ref)
      : query_(query), effect_ref_(effect_ref), cleanup_(&CheckInOf, this) {}
  ~PathCheckout() { CheckIn(); }
  PathCheckout(const PathCheckout&) = delete;
  PathCheckout& operator=(const PathCheckout&) = delete;

  // The id is kept for CheckIn, which must name the path it returns; the host may still deliver a
  // null path, which PlaceOnMask treats as nothing to place.
  PF_Err CheckOut(PF_PathID id, const PF_InData* in) {
    id_ = id;
    return query_->PF_CheckoutPath(effect_ref_, id, in->current_time, in->time_step, in->time_scale, &path_);
  }
  PF_PathOutlinePtr path() const { return path_; }

 private:
  // path_ is cleared before calling the host, so whichever of the cleanup entry and the destructor
  // runs second finds nothing and returns at once.
  void CheckIn() {
    if (!path_) return;
    PF_PathOutlinePtr path = path_;
    path_ = nullptr;
    query_->PF_CheckinPath(effect_ref_, id_, false, path);
  }
  static void CheckInOf(void* self) { static_cast<PathCheckout*>(self)->CheckIn(); }
  const PF_PathQuerySuite1* query_;
  PF_ProgPtr effect_ref_;
  PF_PathID id_ = 0;
  PF_PathOutlinePtr path_ = nullptr;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};

// The host's length data of every segment of one path, prepared together
// and cleaned up together.
class SegmentLengths {
 public:
  SegmentLengths(const PF_PathDataSuite1* data, PF_ProgPtr effect_ref, PF_PathOutlinePtr path)
      : data_(data), effect_ref_(effect_ref), path_(path), cleanup_(&CleanUpOf, this) {}
  ~SegmentLengths() { CleanUp(); }
  SegmentLengths(const SegmentLengths&) = delete;
  SegmentLengths& operator=(const SegmentLengths&) = delete;

  // Prepares `count` segments at frequency 100 and measures each.
  PF_Err Measure(A_long count) {
    // Every slot starts null, so if Measure returns early CleanUp cleans only the segments that
    // were really prepared.
    preps_.assign(static_cast<size_t>(count), nullptr);
    lengths_.assign(static_cast<size_t>(count), 0.0);
    for (A_long seg = 0; seg < count; ++seg) {
      // A failure returns at once; the segments already prepared stay in preps_ for CleanUp.
      if (PF_Err err = data_->PF_PathPrepareSegLength(effect_ref_, path_, seg, 100, &preps_[size_t(seg)])) return err;
      if (PF_Err err = data_->PF_PathGetSegLength(effect_ref_, path_, seg, &preps_[size_t(seg)], &lengths_[size_t(seg)]))
        return err;
    }
    return PF_Err_NONE;
  }
  // at.segment must be one Measure prepared, that is below the count it was given.
  PF_Err Evaluate(const PathLocation& at, PF_FpLong* x, PF_FpLong* y) {
    return data_->PF_PathEvalSegLength(effect_ref_, path_, &preps_[size_t(at.segment)], at.segment, at.length, x, y);
  }
  const std::vector<double>& lengths() const { return lengths_; }

  // Clearing preps_ makes a second call, from the destructor or the cleanup entry, a no-op;
  // lengths_ stays as measured.
  void CleanUp() {
    for (size_t seg = 0; seg < preps_.size(); ++seg)
      if (preps_[seg]) data_->PF_PathCleanupSegLength(effect_ref_, path_, A_long(seg), &preps_[seg]);
    preps_.clear();
  }

 private:
  static void CleanUpOf(void* self) { static_cast<SegmentLengths*>(self)->CleanUp(); }
  const PF_PathDataSuite1* data_;
  PF_ProgPtr effect_ref_;
  PF_PathOutlinePtr path_;
  std::vector<PF_PathSegPrepPtr> preps_;
  std::vector<double> lengths_;
  CleanupEntry cleanup_;  // last member: dismissed before the rest goes
};

// The area sampler of the luminance layer's depth.
class AreaSampler {
 public:
  AreaSampler(SuiteHandler& suites, int16_t depth, PF_EffectWorld* world, PF_ProgPtr effect_ref)
      : effect_ref_(effect_ref) {
    params_.src = world;
    // Exactly one suite is fetched; any depth other than 16 or 32 uses the 8-bit sampler.
    if (depth == 16)
      s16_ = suites.Get<PF_Sampling16Suite1>(kPFSampling16Suite, kPFSamplingSuiteVersion);
    else if (depth == 32)
      s32_ = suites.Get<PF_SamplingFloatSuite1>(kPFSamplingFloatSuite, kPFSamplingSuiteVersion);
    else
      s8_ = suites.Get<PF_Sampling8Suite1>(kPFSampling8Suite, kPFSamplingSuiteVersion);
  }
  // Normalized and Track fall through to s8_ without checking it, so callers must see ready() true
  // first, as PlaceOnLuminance does.
  bool ready() const {
    return (s8_ && s8_->area_sample) || (s16_ && s16_->area_sample16) || (s32_ && s32_->area_sample_float);
  }

  // Channels normalised to 0..1 (8 bits / 255, 16 bits / 32768, float as is).
  PF_Err Normalized(double x, double y, float radius, RgbaF* out) {
    SetRadius(radius);
    if (s16_) {
      PF_Pixel16 p{};
      PF_Err err = s16_->area_sample16(effect_ref_, ToFixed(x), ToFixed(y), &params_, &p);
      const float full = ChannelFullScale(16);
      *out = {p.red / full, p.green / full, p.blue / full, p.alpha / full};
      return err;
    }
    if (s32_) {
      PF_PixelFloat p{};
      PF_Err err = s32_->area_sample_float(effect_ref_, ToFixed(x), ToFixed(y), &params_, &p);
      *out = {p.red, p.green, p.blue, p.alpha};
      return err;
    }
    PF_Pixel p{};
    PF_Err err = s8_->area_sample(effect_ref_, ToFixed(x), ToFixed(y), &params_, &p);
    *out = {p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f, p.alpha / 255.0f};
    return err;
  }

  // `color` taken from the layer at (x, y) as "Track Color" takes it.
  PF_Err Track(double x, double y, float radius, PF_Pixel* color) {
    SetRadius(radius);
    PF_Err err;
    if (s16_) {
      PF_Pixel16 p{};
      err = s16_->area_sample16(effect_ref_, ToFixed(x), ToFixed(y), &params_, &p);
      if (!err) *color = TrackedColor(*color, p);
    } else if (s32_) {
      PF_PixelFloat p{};
      err = s32_->area_sample_float(effect_ref_, ToFixed(x), ToFixed(y), &params_, &p);
      if (!err) *color = TrackedColor(*color, p);
    } else {
      PF_Pixel p{};
      err = s8_->area_sample(effect_ref_, ToFixed(x), ToFixed(y), &params_, &p);
      if (!err) *color = TrackedColor(*color, p);
    }
    return err;
  }

 private:
  void SetRadius(float radius) {
    params_.x_radius = params_.y_radius = ToFixed(radius);
    // The area is the square the radius spans, (2r) squared: a radius of 4 pixels gives 64.
    params_.area = ToFixed(4.0 * radius * radius);
  }
  PF_ProgPtr effect_ref_;
  PF_SampPB params_{};
  const PF_Sampling8Suite1* s8_ = nullptr;
  const PF_Sampling16Suite1* s16_ = nullptr;
  const PF_SamplingFloatSuite1* s32_ = nullptr;
};

class Placer {
 public:
  // Holds references to the context and its snapshot, so a Placer must not outlive them;
  // PlaceFlares uses it as a temporary.
  explicit Placer(const PlacementContext& c)
      : c_(c), p_(c.params), width_(c.geometry.layer_width), height_(c.geometry.layer_height) {}

  PF_Err Run() {
    switch (p_.source_type) {
      case kSource2D: return PlaceFlat(c_.geometry.light);
      case kSource3D: return Place3D();
      case kSourceTrackLights: return PlaceLights();
      case kSourceMask: return PlaceOnMask();
      case kSourceLuminance: return PlaceOnLuminance();
      // An unknown source returns no error.
      default: return PF_Err_NONE;  // an unknown source places nothing
    }
  }

 private:
  PF_Err Flicker(uint32_t seed, float* offset) {
    *offset = 0.0f;
    return ComputeFlicker(c_.in_data, seed, offset);
  }

  PF_Err Occlude(const OcclusionLight& light, float* brightness, float* scale, PF_Pixel* color) {
    // brightness and scale are changed in place; a null color leaves the flare's color untouched.
    return SampleForegroundOcclusion(c_.in_data, c_.layers.foreground, p_.sample_method, p_.light_radius,
                                     c_.bit_depth, light, width_, height_, brightness, scale, color);
  }

  void Draw(const LightFlare& f) {
    PlacedFlare placed;
    placed.lightPosition = {f.position.x, f.position.y};
    // The flare's center comes from the shared geometry, the same for every flare of the frame.
    placed.center = {c_.geometry.center.x, c_.geometry.center.y};
    placed.rotation = p_.rotation;
    placed.brightness = f.brightness;
    placed.scale = f.scale;
    placed.offsetBlend = p_.scale_offset;
    placed.perspective = static_cast<float>(f.perspective);
    placed.lightColor = {f.color.alpha, f.color.red, f.color.green, f.color.blue};
    placed.seedOffset = f.seed_offset;
    RenderFlare(c_.renderer, c_.flare, placed);
  }

  // One flare at a position on the layer: the 2D point and the mask.
  PF_Err PlaceFlat(Point2F position) {
    float offset;
    if (PF_Err err = Flicker(static_cast<uint32_t>(p_.random_seed), &offset)) return err;
    LightFlare f{position, p_.brightness + offset, p_.scale, 1.0, p_.color, 0};
    // The pixel position is the fraction times the layer size: (0.5, 0.25) on a 1920 by 1080 layer
    // gives (960, 270), at depth 0 and flagged false as in the luminance path, true in the 3D and
    // light paths.
    const OcclusionLight light{position, position.x * width_, position.y * height_, 0.0f, false};
    // With "Sample Color" off occlusion gets no color, so the flare keeps the "Color" parameter.
    if (PF_Err err = Occlude(light, &f.brightness, &f.scale, p_.sample_color ? &f.color : nullptr)) return err;
    Draw(f);
    return PF_Err_NONE;
  }

  PF_Err Place3D() {
    const Point2F light = c_.geometry.light;
    // The light point is scaled by the input size, not width_, and pushed to "Position Z": (0.5,
    // 0.5) on 1920 by 1080 gives (960, 540, z, 1).
    const Vec4 point{c_.in_data->width * double(light.x), c_.in_data->height * double(light.y), p_.position_z, 1.0};
    ProjectedPoint seen;
    if (!ProjectThroughCamera(point, c_.view.camera, &seen)) return PF_Err_NONE;  // behind the camera
    float offset;
    if (PF_Err err = Flicker(static_cast<uint32_t>(p_.random_seed), &offset)) return err;
    LightFlare f{{seen.x, seen.y}, p_.brightness + offset, p_.scale,
                  p_.disable_perspective_3d ? 1.0 : seen.perspective, p_.color, 0};
    // Occlusion receives the unprojected point and its depth, while the flare is drawn at the
    // projected position.
    const OcclusionLight occluded{f.position, float(point.x), float(point.y), p_.position_z, true};
    if (PF_Err err = Occlude(occluded, &f.brightness, &f.scale, p_.sample_color ? &f.color : nullptr)) return err;
    Draw(f);
    return PF_Err_NONE;
  }

  // What the host says about one composition layer that a light flare
  // needs; false (and no error) for a layer that is not a light.
  PF_Err ReadLightFacts(AEGP_LayerH layer, char (&name)[AEGP_MAX_LAYER_NAME_SIZE], LightLayerFacts* facts,
                        bool* is_light) {
    *is_light = false;
    // exists is set for every layer read, light or not.
    facts->exists = true;
    if (A_Err err = layers_->AEGP_GetLayerObjectType(layer, &facts->object_type)) return err;
    if (facts->object_type != kLayerObjectLight) return PF_Err_NONE;
    *is_light = true;
    A_Boolean shown = false;
    char source_name[AEGP_MAX_LAYER_NAME_SIZE] = {};
    // The reads stop at the first error; the name buffer is still terminated and the facts already
    // read are kept, but the error is returned.
    A_Err err = lights_->AEGP_GetLightType(layer, &facts->light_type);
    if (!err) err = layers_->AEGP_GetLayerInPoint(layer, AEGP_LTimeMode_CompTime, &facts->in_point);
    if (!err) err = layers_->AEGP_GetLayerDuration(layer, AEGP_LTimeMode_CompTime, &facts->duration);
    if (!err) err = layers_->AEGP_IsLayerVideoReallyOn(layer, &shown);
    if (!err) err = layers_->AEGP_GetLayerName(layer, name, source_name);
    name[AEGP_MAX_LAYER_NAME_SIZE - 1] = '\0';  // the host's text is not trusted to end
    facts->shown = shown != 0;
    // facts->name views the caller's buffer, so the facts are valid only while that buffer lives;
    // PlaceLights keeps both inside one loop pass.
    facts->name = std::string_view(name, std::strlen(name));
    return err;
  }

  PF_Err PlaceLights() {
    // Stored as members because ReadLightFacts uses them for each layer.
    layers_ = c_.suites.Get<AEGP_LayerSuite5>(kAEGPLayerSuite, kAEGPLayerSuiteVersion);
    lights_ = c_.suites.Get<AEGP_LightSuite2>(kAEGPLightSuite, kAEGPLightSuiteVersion);
    auto* streams = c_.suites.Get<AEGP_StreamSuite2>(kAEGPStreamSuite, kAEGPStreamSuiteVersion);
    if (!layers_ || !lights_ || !streams) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    const A_Time& now = c_.view.comp_time;
    A_long count = 0;
    if (A_Err err = layers_->AEGP_GetCompNumLayers(c_.view.comp, &count)) return err;

    bool have_offset = false;
    float offset = 0.0f;
    // Layers are walked by their zero-based composition index, which also feeds the flicker seed
    // and the seed offset.
    for (A_long i = 0; i < count; ++i) {
      AEGP_LayerH layer = nullptr;
      if (A_Err err = layers_->AEGP_GetCompLayerByIndex(c_.view.comp, i, &layer)) return err;
      if (!layer) continue;  // no such layer
      char name[AEGP_MAX_LAYER_NAME_SIZE] = {};
      LightLayerFacts facts{};
      bool is_light = false;
      if (PF_Err err = ReadLightFacts(layer, name, &facts, &is_light)) return err;
      if (!is_light || !TrackedLightQualifies(facts, now, p_.select_lights, p_.name_starts_with)) continue;

      A_Matrix4 to_world{};
      if (A_Err err = layers_->AEGP_GetLayerToWorldXform(layer, &now, &to_world)) return err;
      // Row 3 of the layer-to-world matrix is its translation, the light's position in world
      // space.
      const Vec4 world{to_world.mat[3][0], to_world.mat[3][1], to_world.mat[3][2], 1.0};
      ProjectedPoint seen;
      if (!ProjectThroughCamera(world, c_.view.camera, &seen)) continue;  // behind the camera

      PF_Pixel color = p_.color;
      AEGP_StreamVal value{};
      if (p_.use_light_color) {
        if (A_Err err = streams->AEGP_GetLayerStreamValue(layer, AEGP_LayerStream_COLOR, AEGP_LTimeMode_CompTime,
                                                          &now, false, &value, nullptr))
          return err;
        // The light's own color is mixed into "Color" by "Light Color Mix"; without "Use Light
        // Color" the parameter color is used as is.
        color = MixLightColor(p_.color, value.color.redF, value.color.greenF, value.color.blueF, p_.light_color_mix);
      }
      double intensity = 0.0;
      if (p_.use_light_intensity || p_.scale_from_intensity) {
        if (A_Err err = streams->AEGP_GetLayerStreamValue(layer, AEGP_LayerStream_INTENSITY, AEGP_LTimeMode_CompTime,
                                                          &now, false, &value, nullptr))
          return err;
        intensity = value.one_d;
      }
      LightFactors factors =
          LightIntensityFactors(intensity, seen.perspective, p_.use_light_intensity, p_.scale_from_intensity);

      // Without "Randomize Multiple" every light shares the first one's flicker.
      if (p_.randomize_multiple || !have_offset) {
        // The seed is index times 1000 plus the random seed: light 2 with seed 7 gives 2007.
        // Without "Randomize Multiple" only the first qualifying light's index is used.
        if (PF_Err err = Flicker(static_cast<uint32_t>(i) * 1000u + static_cast<uint32_t>(p_.random_seed), &offset))
          return err;
        have_offset = true;
      }
      const OcclusionLight occluded{{seen.x, seen.y}, float(world.x), float(world.y), float(world.z), true};
      if (PF_Err err = Occlude(occluded, &factors.brightness, &factors.scale, &color)) return err;
      // Each light gets its own offset: index 0 gives 324, index 2 gives 972.
      const int32_t seed_offset = p_.randomize_lights ? TruncSaturated((double(i) + 1.0) * 324.0) : 0;
      // Occlusion has already scaled factors.brightness, which then multiplies the flickered
      // "Brightness".
      Draw({{seen.x, seen.y}, factors.brightness * (p_.brightness + offset), p_.scale * factors.scale,
            p_.disable_perspective_lights ? 1.0 : seen.perspective, color, seed_offset});
    }
    return PF_Err_NONE;
  }

  PF_Err PlaceOnMask() {
    if (p_.mask == 0) return PF_Err_NONE;  // no mask chosen
    auto* query = c_.suites.Get<PF_PathQuerySuite1>(kPFPathQuerySuite, kPFPathQuerySuiteVersion);
    auto* data = c_.suites.Get<PF_PathDataSuite1>(kPFPathDataSuite, kPFPathDataSuiteVersion);
    if (!query || !data) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    // checkout is declared before lengths, so on every return the segment data is cleaned up
    // before the path is checked in.
    PathCheckout checkout(query, c_.in_data->effect_ref);
    if (PF_Err err = checkout.CheckOut(p_.mask, c_.in_data)) return err;
    if (!checkout.path()) return PF_Err_NONE;
    A_long segments = 0;
    if (PF_Err err = data->PF_PathNumSegments(c_.in_data->effect_ref, checkout.path(), &segments)) return err;
    if (segments <= 0) return PF_Err_NONE;  // an empty path has no point to place a flare at

    SegmentLengths lengths(data, c_.in_data->effect_ref, checkout.path());
    if (PF_Err err = lengths.Measure(segments)) return err;
    PathLocation at;
    // A position LocateMaskPosition cannot place on the path places no flare and returns no error.
    if (!LocateMaskPosition(lengths.lengths().data(), lengths.lengths().size(), p_.mask_position, &at))
      return PF_Err_NONE;
    PF_FpLong x = 0, y = 0;
    if (PF_Err err = lengths.Evaluate(at, &x, &y)) return err;
    // The segment data is released before the flare is placed; the destructor then finds nothing
    // left.
    lengths.CleanUp();
    // NormalizeToLayer turns the host's x and y into the layer position PlaceFlat expects, using
    // width_ and height_.
    return PlaceFlat(NormalizeToLayer(x, y, width_, height_));
  }

  PF_Err PlaceOnLuminance() {
    PF_EffectWorld* source = c_.layers.luminance;
    if (!source) return PF_Err_NONE;
    const LuminanceGrid grid = PlanLuminanceGrid(p_.sampling, source->width, source->height);
    const size_t cells = LuminanceCellCount(grid);
    AreaSampler sampler(c_.suites, c_.bit_depth, source, c_.in_data->effect_ref);
    if (!sampler.ready()) return PF_Err_INTERNAL_STRUCT_DAMAGED;

    CommandMemory memory(c_.in_data);
    // At least one byte is requested, so a grid with no cells still gets a block to lock.
    PF_Handle handle = memory.New(std::max<size_t>(cells, 1));
    uint8_t* map = handle ? static_cast<uint8_t*>(memory.Lock(handle)) : nullptr;
    if (!map) return PF_Err_OUT_OF_MEMORY;
    // Half the grid step, so adjacent samples cover their cells: a step of 8 gives radius 4 and an
    // 8 by 8 area.
    const float radius = grid.step * 0.5f;
    PF_Err err = FillLuminanceMap(grid, p_.threshold, map, cells, [&](int32_t x, int32_t y, float r, RgbaF* out) {
      return sampler.Normalized(x, y, r, out);
    });
    // After a fill error no regions are searched and the loop is skipped, so that error is what
    // the call returns.
    const std::vector<LuminanceRegion> regions = err ? std::vector<LuminanceRegion>() : FindLuminanceRegions(grid, map, cells);
    for (const LuminanceRegion& region : regions) {
      LightFlare f{region.position, 0.0f, LuminanceRegionScale(region, grid, p_.scale, p_.track_scale), 1.0,
                    p_.color, 0};
      const double x = double(width_) * region.position.x, y = double(height_) * region.position.y;
      // Errors leave the loop with break rather than return, so the map below is still unlocked
      // and disposed.
      if (p_.track_color && (err = sampler.Track(x, y, radius, &f.color)) != PF_Err_NONE) break;
      float offset;
      if ((err = Flicker(static_cast<uint32_t>(p_.random_seed), &offset)) != PF_Err_NONE) break;
      // The brightness is set after the flicker, from the region and the flickered "Brightness",
      // and is then passed through occlusion.
      f.brightness = LuminanceRegionBrightness(region, p_.brightness + offset, p_.track_brightness);
      const OcclusionLight light{f.position, float(x), float(y), 0.0f, false};
      if ((err = Occlude(light, &f.brightness, &f.scale, &f.color)) != PF_Err_NONE) break;
      Draw(f);
    }
    memory.Unlock(handle);
    memory.Dispose(handle);
    return err;
  }

  const PlacementContext& c_;
  const FrameSnapshot& p_;
  const int32_t width_, height_;  // the layer at the current resolution
  const AEGP_LayerSuite5* layers_ = nullptr;
  const AEGP_LightSuite2* lights_ = nullptr;
};

}  // namespace

// The composition time is converted first because the camera and its matrix are asked for at that
// time.
PF_Err FetchCompositionView(PF_InData* in, SuiteHandler& suites, CompositionView* view) {
  auto* pf = suites.Get<AEGP_PFInterfaceSuite1>(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion);
  auto* layers = suites.Get<AEGP_LayerSuite5>(kAEGPLayerSuite, kAEGPLayerSuiteVersion);
  auto* cameras = suites.Get<AEGP_CameraSuite2>(kAEGPCameraSuite, kAEGPCameraSuiteVersion);
  if (!pf || !layers || !cameras) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  AEGP_LayerH effect_layer = nullptr, camera = nullptr;
  if (A_Err err = pf->AEGP_ConvertEffectToCompTime(in->effect_ref, in->current_time, in->time_scale, &view->comp_time))
    return err;
  if (A_Err err = pf->AEGP_GetEffectLayer(in->effect_ref, &effect_layer)) return err;
  if (A_Err err = layers->AEGP_GetLayerParentComp(effect_layer, &view->comp)) return err;
  if (A_Err err = pf->AEGP_GetEffectCamera(in->effect_ref, &view->comp_time, &camera)) return err;
  A_Matrix4 matrix{};
  A_FpLong distance = 0;
  A_short plane_width = 0, plane_height = 0;
  if (A_Err err = pf->AEGP_GetEffectCameraMatrix(in->effect_ref, &view->comp_time, &matrix, &distance, &plane_width,
                                                 &plane_height))
    return err;
  AEGP_CameraType type = AEGP_CameraType_PERSPECTIVE;
  A_Ratio comp_par{1, 1};
  // Only a real camera layer has a type; otherwise the default perspective type is kept and the
  // composition's pixel aspect ratio is read instead.
  if (camera) {
    if (A_Err err = cameras->AEGP_GetCameraType(camera, &type)) return err;
  } else {
    // The matrix the host reports without a camera carries the
    // composition's pixel aspect ratio.
    auto* comps = suites.Get<AEGP_CompSuite5>(kAEGPCompSuite, kAEGPCompSuiteVersion);
    auto* items = suites.Get<AEGP_ItemSuite6>(kAEGPItemSuite, kAEGPItemSuiteVersion);
    if (!comps || !items) return PF_Err_INTERNAL_STRUCT_DAMAGED;
    AEGP_ItemH item = nullptr;
    if (A_Err err = comps->AEGP_GetItemFromComp(view->comp, &item)) return err;
    if (A_Err err = items->AEGP_GetItemPixelAspectRatio(item, &comp_par)) return err;
  }
  // The correction is derived from the input's pixel aspect ratio, from whether a camera exists,
  // and, without one, from the composition's ratio.
  const double aspect = CameraAspectCorrection(in->pixel_aspect_ratio.num, in->pixel_aspect_ratio.den, camera != nullptr,
                                               comp_par.num, comp_par.den);
  view->camera = MakeCameraProjection(matrix, aspect, type, distance, plane_width, plane_height);
  return PF_Err_NONE;
}

// The Placer lives only for this call.
PF_Err PlaceFlares(const PlacementContext& context) { return Placer(context).Run(); }
