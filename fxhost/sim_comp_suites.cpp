// The suites that answer from the composition model: the effect's layer,
// camera and clock (PF interface), layers, the composition, items, camera
// and light types, stream values, and point parameter values.
#include <cstring>

#include "common/fixed_point.h"
#include "fxhost/sim_host.h"
#include "fxhost/sim_suites.h"
#include "fxhost/sim_ui_services.h"

namespace fxhost {

namespace {

// Error for a call made with no current simulated host or with a null required pointer; each
// function here checks for it before it looks at any handle.
constexpr A_Err kNoHost = PF_Err_INTERNAL_STRUCT_DAMAGED;
// Error for an argument the simulated host will not take: a handle it did not hand out, a layer of
// the wrong kind, or an id that finds nothing.
constexpr A_Err kBad = PF_Err_BAD_CALLBACK_PARAM;

// The layer behind a handle, or null with a complaint.
SimLayer* LayerOf(SimHost* h, AEGP_LayerH handle) {
  // FromHandle maps the opaque handle back to a layer of the host's single composition. Null means
  // the handle did not come from this host, so the complaint is logged here and the caller only
  // returns kBad.
  SimLayer* layer = h->comp().FromHandle(handle);
  if (!layer) h->Complain("a layer handle the host did not give out");
  return layer;
}

bool IsComp(SimHost* h, AEGP_CompH comp) {
  // There is one composition, so a composition handle is valid only when it equals the address of
  // h->comp(); any other value, null included, is logged and refused.
  if (reinterpret_cast<SimComp*>(comp) == &h->comp()) return true;
  h->Complain("a composition handle the host did not give out");
  return false;
}

// The inverse of the check in IsComp: the handle is just the address of the host's one SimComp,
// cast to the opaque type.
AEGP_CompH CompHandle(SimHost* h) { return reinterpret_cast<AEGP_CompH>(&h->comp()); }

// Answers one value of a layer through `read`.
template <class Out, class Read>
A_Err LayerValue(AEGP_LayerH handle, Out* out, Read read) {
  // The checks run in a fixed order, so a null output gives kNoHost even when the handle is also
  // bad. *out is written only after every check passes and is left untouched on any error.
  SimHost* h = SuiteHost();
  if (!h || !out) return kNoHost;
  SimLayer* layer = LayerOf(h, handle);
  if (!layer) return kBad;
  *out = read(*layer);
  return 0;
}

// Answers one value of the composition through `read`.
template <class Out, class Read>
A_Err CompValue(AEGP_CompH comp, Out* out, Read read) {
  // Same shape as LayerValue for the one composition. read receives a non-const SimComp&, which
  // lets GetItemFromComp take the address of its item.
  SimHost* h = SuiteHost();
  if (!h || !out) return kNoHost;
  if (!IsComp(h, comp)) return kBad;
  *out = read(h->comp());
  return 0;
}

// A time in another scale, as the host converts it.
A_Time Rescaled(const A_Time& t, A_u_long scale) {
  // A zero source scale is treated as already in the target scale, so the value passes through and
  // no division by zero happens. Otherwise the value is scaled in 64 bits and truncated toward
  // zero: {3, 24} to scale 30 gives 90/24 = 3.
  if (t.scale == scale || t.scale == 0) return {t.value, scale};
  return {A_long(int64_t(t.value) * scale / t.scale), scale};
}

// --- PF interface

A_Err GetEffectLayer(PF_ProgPtr, AEGP_LayerH* layer) {
  // Without an effect layer, the output is still written, as a null handle, and kBad is returned.
  SimHost* h = SuiteHost();
  if (!h || !layer) return kNoHost;
  SimLayer* effect = h->comp().effect_layer();
  *layer = effect ? SimComp::Handle(effect) : nullptr;
  return effect ? 0 : kBad;
}

A_Err ConvertEffectToCompTime(PF_ProgPtr, A_long time, A_u_long scale, A_Time* comp_time) {
  SimHost* h = SuiteHost();
  if (!h || !comp_time) return kNoHost;
  const SimLayer* effect = h->comp().effect_layer();
  // The effect layer's offset is brought into the caller's scale and then added; with no effect
  // layer the time passes through unchanged. Example: time 10 at scale 30 with offset {1, 1} gives
  // {40, 30}.
  const A_long offset = effect ? Rescaled(effect->offset, scale).value : 0;
  *comp_time = {time + offset, scale};
  return 0;
}

A_Err GetEffectCamera(PF_ProgPtr, const A_Time* time, AEGP_LayerH* camera) {
  SimHost* h = SuiteHost();
  // The time must be non-null but is not otherwise used. With no camera layer this returns a null
  // handle and success, unlike GetEffectLayer.
  if (!h || !camera || !time) return kNoHost;
  SimLayer* layer = h->comp().camera_layer();
  *camera = layer ? SimComp::Handle(layer) : nullptr;
  return 0;
}

A_Err GetEffectCameraMatrix(PF_ProgPtr, const A_Time* time, A_Matrix4* matrix, A_FpLong* distance,
                            A_short* plane_width, A_short* plane_height) {
  SimHost* h = SuiteHost();
  if (!h || !time || !matrix || !distance || !plane_width || !plane_height) return kNoHost;
  // EffectCamera builds the whole camera state for that time, and its four parts are copied out;
  // all four outputs must be non-null before anything is computed.
  const SimCamera camera = h->comp().EffectCamera(*time);
  *matrix = camera.matrix;
  *distance = camera.distance;
  *plane_width = camera.plane_width;
  *plane_height = camera.plane_height;
  return 0;
}

// --- Layers

A_Err GetCompNumLayers(AEGP_CompH comp, A_long* count) {
  return CompValue(comp, count, [](const SimComp& c) { return A_long(c.layers.size()); });
}

A_Err GetCompLayerByIndex(AEGP_CompH comp, A_long index, AEGP_LayerH* layer) {
  SimHost* h = SuiteHost();
  if (!h || !layer) return kNoHost;
  if (!IsComp(h, comp)) return kBad;
  auto& layers = h->comp().layers;
  // Indices are zero-based into layers. A negative or past-the-end index returns
  // PF_Err_INVALID_INDEX without a complaint; with 3 layers, index 3 fails.
  if (index < 0 || size_t(index) >= layers.size()) return PF_Err_INVALID_INDEX;
  *layer = SimComp::Handle(layers[size_t(index)].get());
  return 0;
}

A_Err GetLayerSourceItem(AEGP_LayerH handle, AEGP_ItemH* item) {
  // The item handle is the address of the layer's source object, which ItemOf accepts later. A
  // layer with no source yields a null item handle and success.
  return LayerValue(handle, item, [](const SimLayer& l) { return reinterpret_cast<AEGP_ItemH>(l.source.get()); });
}

A_Err GetLayerParentComp(AEGP_LayerH handle, AEGP_CompH* comp) {
  // The layer is not consulted, because every layer belongs to the current host's one composition;
  // its handle is built the same way as in CompHandle.
  return LayerValue(handle, comp, [](const SimLayer&) { return CompHandle(SimHost::Current()); });
}

A_Err GetLayerName(AEGP_LayerH handle, A_char layer_name[AEGP_MAX_LAYER_NAME_SIZE],
                   A_char source_name[AEGP_MAX_LAYER_NAME_SIZE]) {
  SimHost* h = SuiteHost();
  if (!h || !layer_name || !source_name) return kNoHost;
  SimLayer* layer = LayerOf(h, handle);
  if (!layer) return kBad;
  // strncpy does not terminate a name that fills the buffer, so the last byte is set by hand. A
  // longer name is cut to AEGP_MAX_LAYER_NAME_SIZE - 1 characters.
  std::strncpy(layer_name, layer->name.c_str(), AEGP_MAX_LAYER_NAME_SIZE - 1);
  layer_name[AEGP_MAX_LAYER_NAME_SIZE - 1] = '\0';
  // Source names are not modelled, so the source name is always returned empty.
  source_name[0] = '\0';
  return 0;
}

A_Err GetLayerFlags(AEGP_LayerH handle, AEGP_LayerFlags* flags) {
  return LayerValue(handle, flags, [](const SimLayer& l) { return l.flags; });
}
A_Err IsLayerVideoReallyOn(AEGP_LayerH handle, A_Boolean* on) {
  return LayerValue(handle, on, [](const SimLayer& l) { return A_Boolean(l.shown); });
}
A_Err GetLayerInPoint(AEGP_LayerH handle, AEGP_LTimeMode, A_Time* t) {
  // The time mode argument is ignored, here and for the duration; the stored times are returned as
  // they are.
  return LayerValue(handle, t, [](const SimLayer& l) { return l.in_point; });
}
A_Err GetLayerDuration(AEGP_LayerH handle, AEGP_LTimeMode, A_Time* t) {
  return LayerValue(handle, t, [](const SimLayer& l) { return l.duration; });
}
A_Err GetLayerOffset(AEGP_LayerH handle, A_Time* t) {
  return LayerValue(handle, t, [](const SimLayer& l) { return l.offset; });
}
A_Err GetLayerObjectType(AEGP_LayerH handle, AEGP_ObjectType* type) {
  return LayerValue(handle, type, [](const SimLayer& l) { return l.object_type; });
}
A_Err IsLayer3D(AEGP_LayerH handle, A_Boolean* is_3d) {
  // 3D is read from the layer's flag bit, so it always agrees with what GetLayerFlags reports.
  return LayerValue(handle, is_3d, [](const SimLayer& l) { return A_Boolean((l.flags & AEGP_LayerFlag_LAYER_IS_3D) != 0); });
}
A_Err GetLayerID(AEGP_LayerH handle, AEGP_LayerIDVal* id) {
  return LayerValue(handle, id, [](const SimLayer& l) { return l.id; });
}
A_Err GetLayerToWorldXform(AEGP_LayerH handle, const A_Time* time, A_Matrix4* m) {
  // The time is checked first because the lambda dereferences it; a null time is treated like a
  // null output.
  if (!time) return kNoHost;
  return LayerValue(handle, m, [time](const SimLayer& l) { return l.ValuesAt(*time).to_world; });
}

A_Err GetLayerFromLayerID(AEGP_CompH comp, AEGP_LayerIDVal id, AEGP_LayerH* layer) {
  SimHost* h = SuiteHost();
  if (!h || !layer) return kNoHost;
  if (!IsComp(h, comp)) return kBad;
  // A missing id gives a null handle and kBad, without a complaint.
  SimLayer* found = h->comp().Find(id);
  *layer = found ? SimComp::Handle(found) : nullptr;
  return found ? 0 : kBad;
}

// --- Composition, items, camera, light

A_Err GetItemFromComp(AEGP_CompH comp, AEGP_ItemH* item) {
  // The composition's item is a member of SimComp, so its handle is that member's address, the
  // first case ItemOf accepts.
  return CompValue(comp, item, [](SimComp& c) { return reinterpret_cast<AEGP_ItemH>(&c.item); });
}

A_Err GetCompFlags(AEGP_CompH comp, AEGP_CompFlags* flags) {
  return CompValue(comp, flags, [](const SimComp& c) { return c.flags; });
}

A_Err GetCompShutterAnglePhase(AEGP_CompH comp, A_Ratio* angle, A_Ratio* phase) {
  SimHost* h = SuiteHost();
  if (!h || !angle || !phase) return kNoHost;
  if (!IsComp(h, comp)) return kBad;
  *angle = h->comp().shutter_angle;
  *phase = h->comp().shutter_phase;
  return 0;
}

// The item behind a handle: the composition's or a layer's source.
const SimItem* ItemOf(SimHost* h, AEGP_ItemH handle) {
  // An item handle is accepted only if it is the composition's own item or the source of some
  // layer, found by a linear scan over the layers.
  const SimItem* item = reinterpret_cast<const SimItem*>(handle);
  if (item == &h->comp().item) return item;
  for (const auto& layer : h->comp().layers)
    if (item && layer->source.get() == item) return item;
  h->Complain("an item handle the host did not give out");
  return nullptr;
}

A_Err GetItemDimensions(AEGP_ItemH handle, A_long* width, A_long* height) {
  SimHost* h = SuiteHost();
  if (!h || !width || !height) return kNoHost;
  const SimItem* item = ItemOf(h, handle);
  if (!item) return kBad;
  *width = item->width;
  *height = item->height;
  return 0;
}

A_Err GetItemPixelAspectRatio(AEGP_ItemH handle, A_Ratio* ratio) {
  SimHost* h = SuiteHost();
  if (!h || !ratio) return kNoHost;
  const SimItem* item = ItemOf(h, handle);
  if (!item) return kBad;
  *ratio = item->pixel_aspect;
  return 0;
}

// The camera or light type of a layer that is a camera or a light.
A_Err TypeOf(AEGP_LayerH handle, AEGP_ObjectType kind, A_long SimLayer::*member, A_long* type) {
  // Shared by the camera and light type getters; the member pointer picks which field to read. A
  // layer whose object type is not kind gets kBad without a complaint, since LayerOf complains
  // only about foreign handles.
  SimHost* h = SuiteHost();
  if (!h || !type) return kNoHost;
  SimLayer* layer = LayerOf(h, handle);
  if (!layer || layer->object_type != kind) return kBad;
  *type = layer->*member;
  return 0;
}

A_Err GetCameraType(AEGP_LayerH handle, AEGP_CameraType* type) {
  return TypeOf(handle, AEGP_ObjectType_CAMERA, &SimLayer::camera_type, type);
}

A_Err GetLightType(AEGP_LayerH handle, AEGP_LightType* type) {
  return TypeOf(handle, AEGP_ObjectType_LIGHT, &SimLayer::light_type, type);
}

// --- Stream values

A_Err GetNewStreamValue(AEGP_PluginID id, AEGP_StreamRefH stream, AEGP_LTimeMode, const A_Time* time, A_Boolean,
                        AEGP_StreamValue* value) {
  SimHost* h = SuiteHost();
  if (!h || !value || !time) return kNoHost;
  // A wrong plug-in id is logged but not refused; the value is still produced.
  if (id != h->suite_state().plugin_id) h->Complain("stream value asked for with a wrong plug-in id");
  auto& live = h->suite_state().live_streams;
  // live_streams maps a stream handle, as an integer, to the parameter index it reads. A stream
  // not in the map is refused.
  auto it = live.find(reinterpret_cast<uintptr_t>(stream));
  if (it == live.end()) {
    h->Complain("value of a stream that is not live");
    return kBad;
  }
  const PF_ParamIndex index = it->second;
  // The value at that composition time, which is the effect's time plus
  // its layer's offset.
  const A_long effect_time = h->EffectTimeOf(*time);
  const PF_ParamDef def = h->ParamValueAt(index, effect_time);
  *value = AEGP_StreamValue{};
  value->streamH = stream;
  switch (def.param_type) {
    // A layer parameter's value comes from LayerParamValueAt, not from def.
    case PF_Param_LAYER: value->val.layer_id = h->LayerParamValueAt(index, effect_time); break;
    case PF_Param_FLOAT_SLIDER: value->val.one_d = def.u.fs_d.value; break;
    case PF_Param_POPUP: value->val.one_d = def.u.pd.value; break;
    case PF_Param_CHECKBOX: value->val.one_d = def.u.bd.value; break;
    // Angles and points are held as fixed point in def and converted to double here.
    case PF_Param_ANGLE: value->val.one_d = FixedToDouble(def.u.ad.value); break;
    case PF_Param_POINT:
      value->val.two_d.x = FixedToDouble(def.u.td.x_value);
      value->val.two_d.y = FixedToDouble(def.u.td.y_value);
      break;
    case PF_Param_COLOR:
      // Each 8-bit channel is scaled to 0..1 and stored in alpha, red, green, blue order: 255
      // gives 1.0 and 128 about 0.502.
      value->val.color = {def.u.cd.value.alpha / 255.0, def.u.cd.value.red / 255.0, def.u.cd.value.green / 255.0,
                          def.u.cd.value.blue / 255.0};
      break;
    case PF_Param_ARBITRARY_DATA:
      // On an error the function returns before the value is recorded in holdings, so a later
      // DisposeStreamValue on it is reported as not live.
      if (A_Err err = ReadArbitraryStreamValue(*h, index, value)) return err;
      break;
    default: break;
  }
  // The value's address is recorded together with its stream. DisposeStreamValue takes this record
  // back, which is how a second dispose, or a dispose of a value never handed out, is caught.
  h->holdings().Hand("stream value", reinterpret_cast<uintptr_t>(value), reinterpret_cast<uintptr_t>(stream));
  return 0;
}

// Whether an effect stream's value changes over time: the parameter is
// animated.
A_Err IsStreamTimevarying(AEGP_StreamRefH stream, A_Boolean* varies) {
  SimHost* h = SuiteHost();
  if (!h || !varies) return kNoHost;
  const auto& live = h->suite_state().live_streams;
  const auto it = live.find(reinterpret_cast<uintptr_t>(stream));
  if (it == live.end()) {
    h->Complain("time-varying asked of a stream that is not live");
    return kBad;
  }
  // The map gives the index into params(). The stream varies if either the value or the layer
  // choice is animated.
  const SimParam& param = *h->params()[size_t(it->second)];
  *varies = param.animation || param.layer_animation;
  return 0;
}

A_Err DisposeStreamValue(AEGP_StreamValue* value) {
  SimHost* h = SuiteHost();
  if (!h || !value) return kNoHost;
  uintptr_t stream = 0;
  // Take removes the record and returns the stream it was handed out for, so a second dispose of
  // the same address finds nothing.
  if (!h->holdings().Take("stream value", reinterpret_cast<uintptr_t>(value), &stream)) {
    h->Complain("dispose of a stream value that is not live (disposed twice, or never handed out)");
    return kBad;
  }
  // A mismatched stream is logged, but the value is still released.
  if (reinterpret_cast<uintptr_t>(value->streamH) != stream) h->Complain("a stream value disposed as another stream's");
  ReleaseArbitraryStreamValue(*h, value);
  return 0;
}

A_Err GetLayerStreamValue(AEGP_LayerH handle, AEGP_LayerStream which, AEGP_LTimeMode, const A_Time* time, A_Boolean,
                          AEGP_StreamVal* value, AEGP_StreamType*) {
  SimHost* h = SuiteHost();
  if (!h || !value || !time) return kNoHost;
  SimLayer* layer = LayerOf(h, handle);
  if (!layer) return kBad;
  // The layer is evaluated once at that time, and every case reads from this snapshot.
  const SimLayerValues now = layer->ValuesAt(*time);
  *value = AEGP_StreamVal{};
  switch (which) {
    case AEGP_LayerStream_OPACITY: value->one_d = now.opacity; return 0;
    case AEGP_LayerStream_POSITION:
      // Position is the translation row of the layer-to-world matrix, that is, the layer's origin
      // in world space.
      value->three_d = {now.to_world.mat[3][0], now.to_world.mat[3][1], now.to_world.mat[3][2]};
      return 0;
    case AEGP_LayerStream_INTENSITY:
      // Intensity and color are answered only for lights. Other layers get kBad without a
      // complaint, after the output has already been zeroed.
      if (layer->object_type != AEGP_ObjectType_LIGHT) return kBad;
      value->one_d = now.intensity;
      return 0;
    case AEGP_LayerStream_COLOR:
      if (layer->object_type != AEGP_ObjectType_LIGHT) return kBad;
      // The light color has no alpha of its own, so alpha is always 1.0.
      value->color = {1.0, now.light_color[0], now.light_color[1], now.light_color[2]};
      return 0;
    default: return kBad;
  }
}

// --- Point values

PF_Err GetFloatingPointValueFromPointDef(PF_ProgPtr, const PF_ParamDef* def, A_FloatPoint* point) {
  if (!SuiteHost() || !def || !point) return kNoHost;
  // Only point definitions can be converted; any other type is refused and *point is left alone.
  if (def->param_type != PF_Param_POINT) return kBad;
  *point = {FixedToDouble(def->u.td.x_value), FixedToDouble(def->u.td.y_value)};
  return 0;
}

AEGP_LayerSuite5 MakeLayer() {
  // Value-initialization leaves every entry that is not assigned below as a null pointer; the same
  // holds for the other suites built here.
  AEGP_LayerSuite5 s{};
  s.AEGP_GetCompNumLayers = &GetCompNumLayers;
  s.AEGP_GetCompLayerByIndex = &GetCompLayerByIndex;
  s.AEGP_GetLayerSourceItem = &GetLayerSourceItem;
  s.AEGP_GetLayerParentComp = &GetLayerParentComp;
  s.AEGP_GetLayerName = &GetLayerName;
  s.AEGP_GetLayerFlags = &GetLayerFlags;
  s.AEGP_IsLayerVideoReallyOn = &IsLayerVideoReallyOn;
  s.AEGP_GetLayerInPoint = &GetLayerInPoint;
  s.AEGP_GetLayerDuration = &GetLayerDuration;
  s.AEGP_GetLayerOffset = &GetLayerOffset;
  s.AEGP_GetLayerObjectType = &GetLayerObjectType;
  s.AEGP_IsLayer3D = &IsLayer3D;
  s.AEGP_GetLayerID = &GetLayerID;
  s.AEGP_GetLayerToWorldXform = &GetLayerToWorldXform;
  s.AEGP_GetLayerFromLayerID = &GetLayerFromLayerID;
  return s;
}

AEGP_CompSuite5 MakeComp() {
  AEGP_CompSuite5 s{};
  s.AEGP_GetItemFromComp = &GetItemFromComp;
  s.AEGP_GetCompFlags = &GetCompFlags;
  s.AEGP_GetCompShutterAnglePhase = &GetCompShutterAnglePhase;
  return s;
}

AEGP_ItemSuite6 MakeItem() {
  AEGP_ItemSuite6 s{};
  s.AEGP_GetItemDimensions = &GetItemDimensions;
  s.AEGP_GetItemPixelAspectRatio = &GetItemPixelAspectRatio;
  return s;
}

AEGP_CameraSuite2 MakeCamera() {
  AEGP_CameraSuite2 s{};
  s.AEGP_GetCameraType = &GetCameraType;
  return s;
}

AEGP_LightSuite2 MakeLight() {
  AEGP_LightSuite2 s{};
  s.AEGP_GetLightType = &GetLightType;
  return s;
}

}  // namespace

// This overload and the stream one fill in only these entries of a suite struct the caller owns;
// other entries keep whatever the caller put there.
void AddCompositionCalls(AEGP_PFInterfaceSuite1* s) {
  s->AEGP_GetEffectLayer = &GetEffectLayer;
  s->AEGP_ConvertEffectToCompTime = &ConvertEffectToCompTime;
  s->AEGP_GetEffectCamera = &GetEffectCamera;
  s->AEGP_GetEffectCameraMatrix = &GetEffectCameraMatrix;
}

void AddCompositionCalls(AEGP_StreamSuite2* s) {
  s->AEGP_GetNewStreamValue = &GetNewStreamValue;
  s->AEGP_IsStreamTimevarying = &IsStreamTimevarying;
  s->AEGP_DisposeStreamValue = &DisposeStreamValue;
  s->AEGP_GetLayerStreamValue = &GetLayerStreamValue;
}

// Each table is built once during static initialization by its Make function and does not change
// afterwards.
const AEGP_LayerSuite5 kSimLayerSuite = MakeLayer();
const AEGP_CompSuite5 kSimCompSuite = MakeComp();
const AEGP_ItemSuite6 kSimItemSuite = MakeItem();
const AEGP_CameraSuite2 kSimCameraSuite = MakeCamera();
const AEGP_LightSuite2 kSimLightSuite = MakeLight();
const PF_PointParamSuite1 kSimPointParamSuite = {&GetFloatingPointValueFromPointDef};

}  // namespace fxhost
