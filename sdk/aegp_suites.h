// The host's suites other than drawing: registration and application
// queries, effect and stream references, the composition model (layers,
// compositions, items, cameras, lights), mask paths, point values,
// sampling, and rendering another item into a world.
//
// A suite is acquired by name and registered version; its layout is the
// host's struct of the name given with it, whose digit is not the registered
// version. Each suite is declared whole, slot by slot; slots this plug-in
// never calls are untyped (`UnusedSlot`) under their host names, so the
// slots it does call sit where the host puts them (sdk/abi_check.h).
#pragma once

#include "sdk/host_params.h"
#include "sdk/host_events.h"

extern "C" {

// Declares, as plain C layouts, the host suites this plug-in calls, plus the opaque handles,
// fixed-width enum types and value unions passed through them. Handles flow from one suite into
// the next. The plug-in ID from AEGP_RegisterWithAEGP and an effect's PF_ProgPtr become layer,
// effect and stream handles through the PF Interface and Stream suites. Layer handles lead to
// compositions and items, and an item handle starts a render whose receipt yields a world. Objects
// from a GetNew, New, Checkout or Prepare call go back through the matching Dispose, Checkin or
// Cleanup call of the same suite. A slot typed UnusedSlot is one pointer wide, so it holds the
// offsets of the typed slots after it without giving a callable type.
typedef void* UnusedSlot;

// ---------------------------------------------------------------------------
// Handles and value types of the AEGP suites
typedef A_long AEGP_PluginID;
// Each handle type points to its own incomplete struct, so the compiler rejects passing, say, an
// AEGP_CompH where an AEGP_LayerH is expected. Because the structs are incomplete they cannot be
// dereferenced; they are only handed back to the host.
typedef struct _AEGP_GlobalRefcon* AEGP_GlobalRefcon;
typedef struct _AEGP_LayerH* AEGP_LayerH;
typedef struct _AEGP_EffectRefH* AEGP_EffectRefH;
typedef struct _AEGP_StreamRefH* AEGP_StreamRefH;
typedef struct _AEGP_MaskRefH* AEGP_MaskRefH;
typedef struct _AEGP_CompH* AEGP_CompH;
typedef struct _AEGP_ItemH* AEGP_ItemH;
typedef struct _AEGP_MemHandle* AEGP_MemHandle;
typedef struct _AEGP_RenderOptionsH* AEGP_RenderOptionsH;
typedef struct _AEGP_FrameReceiptH* AEGP_FrameReceiptH;
typedef struct _AEGP_WorldH* AEGP_WorldH;
typedef struct _AEGP_MaskOutlineValH* AEGP_MaskOutlineValH;
typedef struct _AEGP_TextDocumentH* AEGP_TextDocumentH;
typedef struct _AEGP_MarkerVal* AEGP_MarkerValP;
// Arbitrary-data stream values arrive as a host handle, which is the type of the arbH member of
// AEGP_StreamVal.
typedef PF_Handle AEGP_ArbBlockVal;
typedef void* AEGP_CancelRefcon;
// The render suite calls this while it renders; setting *cancelPB to true asks it to stop. The
// refcon given to AEGP_RenderAndCheckoutFrame is passed back as the first argument.
typedef A_Err (*AEGP_RenderSuiteCheckForCancel)(AEGP_CancelRefcon refcon, A_Boolean* cancelPB);

// Enum-like values are carried as A_long, so each takes four bytes whatever size the compiler
// would pick for a C++ enum. The anonymous enum constants below are assigned into these types.
typedef A_long AEGP_LayerStream;
typedef A_long AEGP_EffectIndex;
typedef A_long AEGP_DynStreamFlags;  // a C enum of the host's: 4 bytes
typedef A_long AEGP_StreamGroupingType;
typedef A_long AEGP_InstalledEffectKey;
typedef A_long AEGP_EffectFlags;
typedef A_long AEGP_LayerIDVal;
typedef A_long AEGP_MaskIDVal;
typedef A_long AEGP_StreamType;
typedef A_long AEGP_LayerFlags;
typedef A_long AEGP_CompFlags;
typedef A_long AEGP_WorldType;
typedef A_long AEGP_MatteMode;
typedef A_short AEGP_LTimeMode;      // two bytes; passed by value only
typedef A_long AEGP_ObjectType;      // a C enum of the host's: 4 bytes
typedef A_long AEGP_LightType;       // a C enum of the host's: 4 bytes
typedef A_long AEGP_CameraType;      // a C enum of the host's: 4 bytes
// AEGP_ChannelOrder is one byte, unlike the four-byte enum types above, so values of it must fit a
// char.
typedef char AEGP_ChannelOrder;

// Whose clock a time is on.
enum { AEGP_LTimeMode_LayerTime = 0, AEGP_LTimeMode_CompTime = 1 };

// What a composition layer holds.
enum {
  // NUM_TYPES equals the count of real kinds, five, numbered 0 through 4. A value v names a kind
  // only when 0 <= v < NUM_TYPES, and NONE sits below that range.
  AEGP_ObjectType_NONE = -1,
  AEGP_ObjectType_AV = 0,
  AEGP_ObjectType_LIGHT = 1,
  AEGP_ObjectType_CAMERA = 2,
  AEGP_ObjectType_TEXT = 3,
  AEGP_ObjectType_VECTOR = 4,
  AEGP_ObjectType_NUM_TYPES = 5,
};

// AEGP_GetLightType fills one of these for a layer whose object type is AEGP_ObjectType_LIGHT.
// NONE and NUM_TYPES bound the four real kinds, as with the object types.
enum {
  AEGP_LightType_NONE = -1,
  AEGP_LightType_PARALLEL = 0,
  AEGP_LightType_SPOT = 1,
  AEGP_LightType_POINT = 2,
  AEGP_LightType_AMBIENT = 3,
  AEGP_LightType_NUM_TYPES = 4,
};

// AEGP_GetCameraType fills one of these for a layer whose object type is AEGP_ObjectType_CAMERA.
// Only 0 and 1 are real kinds.
enum {
  AEGP_CameraType_NONE = -1,
  AEGP_CameraType_PERSPECTIVE = 0,
  AEGP_CameraType_ORTHOGRAPHIC = 1,
  AEGP_CameraType_NUM_TYPES = 2,
};

enum {
  // These are bits of the mask AEGP_GetLayerFlags fills. Several can be set at once, so test with
  // & rather than ==. For example, a mask holding VIDEO_ACTIVE, LAYER_IS_3D and NULL_LAYER is 0x1
  // | 0x800 | 0x10000 = 0x10801. For that mask (flags & AEGP_LayerFlag_LAYER_IS_3D) is nonzero,
  // while flags == AEGP_LayerFlag_LAYER_IS_3D is false.
  AEGP_LayerFlag_NONE = 0,
  AEGP_LayerFlag_VIDEO_ACTIVE = 1 << 0,
  AEGP_LayerFlag_AUDIO_ACTIVE = 1 << 1,
  AEGP_LayerFlag_EFFECTS_ACTIVE = 1 << 2,
  AEGP_LayerFlag_MOTION_BLUR = 1 << 3,
  AEGP_LayerFlag_FRAME_BLENDING = 1 << 4,
  AEGP_LayerFlag_LOCKED = 1 << 5,
  AEGP_LayerFlag_SHY = 1 << 6,
  AEGP_LayerFlag_COLLAPSE = 1 << 7,
  AEGP_LayerFlag_AUTO_ORIENT_ROTATION = 1 << 8,
  AEGP_LayerFlag_ADJUSTMENT_LAYER = 1 << 9,
  AEGP_LayerFlag_TIME_REMAPPING = 1 << 10,
  AEGP_LayerFlag_LAYER_IS_3D = 1 << 11,
  AEGP_LayerFlag_LOOK_AT_CAMERA = 1 << 12,
  AEGP_LayerFlag_LOOK_AT_POI = 1 << 13,
  AEGP_LayerFlag_SOLO = 1 << 14,
  AEGP_LayerFlag_MARKERS_LOCKED = 1 << 15,
  AEGP_LayerFlag_NULL_LAYER = 1 << 16,
  AEGP_LayerFlag_HIDE_LOCKED_MASKS = 1 << 17,
  AEGP_LayerFlag_GUIDE_LAYER = 1 << 18,
  AEGP_LayerFlag_ADVANCED_FRAME_BLENDING = 1 << 19,
  AEGP_LayerFlag_SUBLAYERS_RENDER_SEPARATELY = 1 << 20,
  AEGP_LayerFlag_ENVIRONMENT_LAYER = 1 << 21,
};

enum {
  // These are bits of the mask AEGP_GetCompFlags fills; ENABLE_MOTION_BLUR is 1 << 3 = 8. The
  // RESERVED entries occupy their bit positions so that every named bit keeps the host's value.
  AEGP_CompFlag_SHOW_ALL_SHY = 1 << 0,
  AEGP_CompFlag_RESERVED_1 = 1 << 1,
  AEGP_CompFlag_RESERVED_2 = 1 << 2,
  AEGP_CompFlag_ENABLE_MOTION_BLUR = 1 << 3,
  AEGP_CompFlag_ENABLE_TIME_FILTER = 1 << 4,
  AEGP_CompFlag_GRID_TO_FRAMES = 1 << 5,
  AEGP_CompFlag_GRID_TO_FIELDS = 1 << 6,
  AEGP_CompFlag_USE_LOCAL_DSF = 1 << 7,
  AEGP_CompFlag_DRAFT_3D = 1 << 8,
  AEGP_CompFlag_SHOW_GRAPH = 1 << 9,
  AEGP_CompFlag_RESERVED_3 = 1 << 10,
};

// Streams of a layer read by value (the ones this plug-in reads).
enum {
  // The numbering is the host's and skips 5 through 15. The gap must stay, because the value goes
  // unchanged to AEGP_GetNewLayerStream and AEGP_GetLayerStreamValue.
  AEGP_LayerStream_NONE = -1,
  AEGP_LayerStream_ANCHORPOINT = 0,
  AEGP_LayerStream_POSITION = 1,
  AEGP_LayerStream_SCALE = 2,
  AEGP_LayerStream_ROTATION = 3,
  AEGP_LayerStream_OPACITY = 4,
  AEGP_LayerStream_INTENSITY = 16,
  AEGP_LayerStream_COLOR = 17,
};

enum {
  // The type tells which member of AEGP_StreamVal holds the value. ThreeD and ThreeD_SPATIAL use
  // three_d, TwoD and TwoD_SPATIAL use two_d, OneD uses one_d, COLOR uses color, ARB uses arbH and
  // LAYER_ID uses layer_id. Reading another member gives unrelated bits.
  AEGP_StreamType_NO_DATA = 0,
  AEGP_StreamType_ThreeD_SPATIAL = 1,
  AEGP_StreamType_ThreeD = 2,
  AEGP_StreamType_TwoD_SPATIAL = 3,
  AEGP_StreamType_TwoD = 4,
  AEGP_StreamType_OneD = 5,
  AEGP_StreamType_COLOR = 6,
  AEGP_StreamType_ARB = 7,
  AEGP_StreamType_MARKER = 8,
  AEGP_StreamType_LAYER_ID = 9,
  AEGP_StreamType_MASK_ID = 10,
  AEGP_StreamType_MASK = 11,
  AEGP_StreamType_TEXT_DOCUMENT = 12,
};

enum {
  // These are single bits for AEGP_SetDynamicStreamFlag, which takes one flag per call, so
  // changing two flags takes two calls. The gaps between bit positions are the host's and must not
  // be closed up.
  AEGP_DynStreamFlag_ACTIVE_EYEBALL = 1 << 0,
  AEGP_DynStreamFlag_HIDDEN = 1 << 1,
  AEGP_DynStreamFlag_DISABLED = 1 << 4,
  AEGP_DynStreamFlag_ELIDED = 1 << 5,
  AEGP_DynStreamFlag_SHOWN_WHEN_EMPTY = 1 << 10,
  AEGP_DynStreamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1 << 16,
};

// These are the depth choices for AEGP_SetWorldType; 8, 16 and 32 in the names go with the 8-bit,
// 16-bit and float sampling suites below.
enum { AEGP_WorldType_NONE = 0, AEGP_WorldType_8 = 1, AEGP_WorldType_16 = 2, AEGP_WorldType_32 = 3 };
// The host's alpha handling modes: colour kept straight, or premultiplied with black, or
// premultiplied with a background colour.
enum { AEGP_MatteMode_STRAIGHT = 0, AEGP_MatteMode_PREMUL_BLACK = 1, AEGP_MatteMode_PREMUL_BG_COLOR = 2 };
enum { AEGP_ChannelOrder_ARGB = 0, AEGP_ChannelOrder_BGRA = 1 };

// Names as the layer and item suites hand them out: at most 31 characters.
#define AEGP_MAX_LAYER_NAME_SIZE 32
// The item limit equals the layer limit: a 32-byte buffer holds 31 characters plus the terminating
// NUL.
#define AEGP_MAX_ITEM_NAME_SIZE 32

// A stream's value at one time; the union is as large as its largest
// member (four doubles).
typedef struct { A_FpLong alphaF, redF, greenF, blueF; } AEGP_ColorVal;
typedef A_FpLong AEGP_FourDVal[4];
typedef struct { A_FpLong x, y, z; } AEGP_ThreeDVal;
typedef struct { A_FpLong x, y; } AEGP_TwoDVal;
typedef A_FpLong AEGP_OneDVal;
// Only one member is meaningful at a time, and the AEGP_StreamType reported with the value picks
// it. The union is never tagged by itself.
typedef union {
  AEGP_FourDVal four_d;
  AEGP_ThreeDVal three_d;
  AEGP_TwoDVal two_d;
  AEGP_OneDVal one_d;
  AEGP_ColorVal color;
  AEGP_ArbBlockVal arbH;
  AEGP_MarkerValP markerP;
  AEGP_LayerIDVal layer_id;
  AEGP_MaskIDVal mask_id;
  AEGP_MaskOutlineValH mask;
  AEGP_TextDocumentH text_documentH;
} AEGP_StreamVal;
// AEGP_GetNewStreamValue fills this, and streamH ties the value to the stream it describes. It is
// the form AEGP_SetStreamValue writes and AEGP_DisposeStreamValue releases. By contrast,
// AEGP_GetLayerStreamValue fills only a bare AEGP_StreamVal.
typedef struct {
  AEGP_StreamRefH streamH;
  AEGP_StreamVal val;
} AEGP_StreamValue;

// ---------------------------------------------------------------------------
// "AEGP Utility Suite" version 10
#define kAEGPUtilitySuite "AEGP Utility Suite"
#define kAEGPUtilitySuiteVersion 10
typedef struct AEGP_UtilitySuite4 {
  UnusedSlot AEGP_ReportInfo;
  UnusedSlot AEGP_GetDriverPluginInitFuncVersion;
  UnusedSlot AEGP_GetDriverImplementationVersion;
  UnusedSlot AEGP_StartQuietErrors;
  UnusedSlot AEGP_EndQuietErrors;
  UnusedSlot AEGP_GetLastErrorMessage;
  // StartUndoGroup and EndUndoGroup bracket host edits so they undo as one step named undo_nameZ.
  // Each start is paired with an end, including on early returns.
  A_Err (*AEGP_StartUndoGroup)(const A_char* undo_nameZ);
  A_Err (*AEGP_EndUndoGroup)(void);
  // This call returns in plugin_id the AEGP_PluginID that the stream, effect and render-options
  // calls below take. Registration therefore comes before any of them.
  A_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const A_char* plugin_nameZ,
                                 AEGP_PluginID* plugin_id);
  // main_hwnd points to storage for the platform window handle and is passed untyped.
  A_Err (*AEGP_GetMainHWND)(void* main_hwnd);
  UnusedSlot AEGP_ShowHideAllFloaters;
  UnusedSlot AEGP_PaintPalGetForeColor;
  UnusedSlot AEGP_PaintPalGetBackColor;
  UnusedSlot AEGP_PaintPalSetForeColor;
  UnusedSlot AEGP_PaintPalSetBackColor;
  UnusedSlot AEGP_CharPalGetFillColor;
  UnusedSlot AEGP_CharPalGetStrokeColor;
  UnusedSlot AEGP_CharPalSetFillColor;
  UnusedSlot AEGP_CharPalSetStrokeColor;
  UnusedSlot AEGP_CharPalIsFillColorUIFrontmost;
  UnusedSlot AEGP_ConvertFpLongToHSFRatio;
  UnusedSlot AEGP_ConvertHSFRatioToFpLong;
  UnusedSlot AEGP_CauseIdleRoutinesToBeCalled;
  UnusedSlot AEGP_GetSuppressInteractiveUI;
  UnusedSlot AEGP_WriteToOSConsole;
  UnusedSlot AEGP_WriteToDebugLog;
  UnusedSlot AEGP_IsScriptingAvailable;
  UnusedSlot AEGP_ExecuteScript;
  UnusedSlot AEGP_HostIsActivated;
  UnusedSlot AEGP_GetPluginPlatformRef;
} AEGP_UtilitySuite4;

// ---------------------------------------------------------------------------
// "PF AE App Suite" version 6
#define kPFAppSuite "PF AE App Suite"
#define kPFAppSuiteVersion 6
typedef struct PFAppSuite4 {
  UnusedSlot PF_AppGetBgColor;
  UnusedSlot PF_AppGetColor;
  UnusedSlot PF_GetPersonalInfo;
  UnusedSlot PF_GetFontStyleSheet;
  UnusedSlot PF_SetCursor;
  // This reports in *render_enginePB whether the host runs as a render engine. Callers can check
  // it before interactive calls such as the colour picker.
  PF_Err (*PF_IsRenderEngine)(PF_Boolean* render_enginePB);
  // This shows the host's colour picker, seeded with sample_colorP, and writes the chosen colour
  // to result_colorP. use_ws_to_monitor_xformB chooses whether the picker converts between
  // working-space and monitor colours.
  PF_Err (*PF_AppColorPickerDialog)(const A_char* dialog_title, const PF_PixelFloat* sample_colorP,
                                    PF_Boolean use_ws_to_monitor_xformB, PF_PixelFloat* result_colorP);
  // PF_GetMouse reports a point in local coordinates, and PF_ConvertLocalToGlobal maps such a
  // point to screen coordinates. PF_InvalidateRect asks contextH to redraw rectP.
  PF_Err (*PF_GetMouse)(PF_Point* pointP);
  PF_Err (*PF_InvalidateRect)(PF_ContextH contextH, const PF_Rect* rectP);
  PF_Err (*PF_ConvertLocalToGlobal)(const PF_Point* localP, PF_Point* globalP);
  UnusedSlot PF_GetColorAtGlobalPoint;
} PFAppSuite4;

// ---------------------------------------------------------------------------
// "AEGP PF Interface Suite" version 1
#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion 1
typedef struct AEGP_PFInterfaceSuite1 {
  // These calls bridge from the PF_ProgPtr an effect receives to AEGP handles. They give the layer
  // the effect sits on, and a new effect reference that needs the registered plug-in ID and is
  // released with AEGP_DisposeEffect.
  A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layerPH);
  A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref,
                                      AEGP_EffectRefH* effectPH);
  // what_timeL over time_scaleLu is a rational time on the effect's clock, so 60 over 30 means two
  // seconds. The result is that instant as composition time.
  A_Err (*AEGP_ConvertEffectToCompTime)(PF_ProgPtr effect_ref, A_long what_timeL, A_u_long time_scaleLu,
                                        A_Time* comp_timePT);
  // Both camera calls take a composition time, so a time on the effect's clock goes through
  // AEGP_ConvertEffectToCompTime first. The matrix call also reports the distance to the image
  // plane and the plane's width and height.
  A_Err (*AEGP_GetEffectCamera)(PF_ProgPtr effect_ref, const A_Time* comp_timePT, AEGP_LayerH* camera_layerPH);
  A_Err (*AEGP_GetEffectCameraMatrix)(PF_ProgPtr effect_ref, const A_Time* comp_timePT, A_Matrix4* camera_matrixP,
                                      A_FpLong* dst_to_planePF, A_short* plane_widthPL, A_short* plane_heightPL);
} AEGP_PFInterfaceSuite1;

// ---------------------------------------------------------------------------
// "AEGP Stream Suite" version 7
#define kAEGPStreamSuite "AEGP Stream Suite"
#define kAEGPStreamSuiteVersion 7
typedef struct AEGP_StreamSuite2 {
  UnusedSlot AEGP_IsStreamLegal;
  UnusedSlot AEGP_CanVaryOverTime;
  UnusedSlot AEGP_GetValidInterpolations;
  // Stream references from this call and from AEGP_GetNewEffectStreamByIndex are released with
  // AEGP_DisposeStream once the reads are done.
  A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH, AEGP_LayerStream which_stream,
                                  AEGP_StreamRefH* streamPH);
  // The count this gives bounds the param_index passed to AEGP_GetNewEffectStreamByIndex.
  A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect_refH, A_long* num_paramsPL);
  A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                          PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
  UnusedSlot AEGP_GetNewMaskStream;
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
  UnusedSlot AEGP_GetStreamName;
  UnusedSlot AEGP_GetStreamUnitsText;
  UnusedSlot AEGP_GetStreamProperties;
  // If *is_timevaryingPB comes back false, one read of the stream stands for every time.
  A_Err (*AEGP_IsStreamTimevarying)(AEGP_StreamRefH streamH, A_Boolean* is_timevaryingPB);
  UnusedSlot AEGP_GetStreamType;
  // This reads the stream at *timePT on the clock time_mode names. pre_expressionB true asks for
  // the value before any expression applies. The value it fills goes to AEGP_DisposeStreamValue
  // when done.
  A_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH, AEGP_LTimeMode time_mode,
                                  const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamValue* valueP);
  A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue* valueP);
  A_Err (*AEGP_SetStreamValue)(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH, AEGP_StreamValue* valueP);
  // This reads a layer stream straight from the layer handle, so no stream reference is created.
  // It fills a bare AEGP_StreamVal and, through stream_typeP0, the type that says which member to
  // read.
  A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layerH, AEGP_LayerStream which_stream, AEGP_LTimeMode time_mode,
                                    const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamVal* stream_valP,
                                    AEGP_StreamType* stream_typeP0);
  UnusedSlot AEGP_GetExpressionState;
  UnusedSlot AEGP_SetExpressionState;
  UnusedSlot AEGP_GetExpression;
  UnusedSlot AEGP_SetExpression;
  UnusedSlot AEGP_DuplicateStreamRef;
} AEGP_StreamSuite2;

// ---------------------------------------------------------------------------
// "AEGP Dynamic Stream Suite" version 2
#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
#define kAEGPDynamicStreamSuiteVersion 2
typedef struct AEGP_DynamicStreamSuite2 {
  UnusedSlot AEGP_GetNewStreamRefForLayer;
  UnusedSlot AEGP_GetStreamDepth;
  UnusedSlot AEGP_GetStreamGroupingType;
  UnusedSlot AEGP_GetNumStreamsInGroup;
  UnusedSlot AEGP_GetDynamicStreamFlags;
  // This sets (setB true) or clears (setB false) one flag on a stream; for example,
  // AEGP_DynStreamFlag_HIDDEN = 2 hides a parameter. undoableB chooses whether the change enters
  // the undo history.
  A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag, A_Boolean undoableB,
                                     A_Boolean setB);
  UnusedSlot AEGP_GetNewStreamRefByIndex;
  UnusedSlot AEGP_GetNewStreamRefByMatchname;
  UnusedSlot AEGP_DeleteStream;
  UnusedSlot AEGP_ReorderStream;
  UnusedSlot AEGP_DuplicateStream;
  UnusedSlot AEGP_SetStreamName;
  UnusedSlot AEGP_CanAddStream;
  UnusedSlot AEGP_AddStream;
  UnusedSlot AEGP_GetMatchName;
  UnusedSlot AEGP_GetNewParentStreamRef;
  UnusedSlot AEGP_GetStreamIsModified;
} AEGP_DynamicStreamSuite2;

// ---------------------------------------------------------------------------
// "AEGP Effect Suite" version 2
#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion 2
typedef struct AEGP_EffectSuite2 {
  UnusedSlot AEGP_GetLayerNumEffects;
  UnusedSlot AEGP_GetLayerEffectByIndex;
  UnusedSlot AEGP_GetInstalledKeyFromLayerEffect;
  UnusedSlot AEGP_GetEffectParamUnionByIndex;
  UnusedSlot AEGP_GetEffectFlags;
  UnusedSlot AEGP_SetEffectFlags;
  UnusedSlot AEGP_ReorderEffect;
  // No command argument at this version: the extra record follows the time.
  A_Err (*AEGP_EffectCallGeneric)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effectH, const A_Time* timePT,
                                  void* effect_extraPV);
  // This releases an effect reference obtained from AEGP_GetNewEffectForEffect.
  A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect_refH);
  UnusedSlot AEGP_ApplyEffect;
  UnusedSlot AEGP_DeleteLayerEffect;
  UnusedSlot AEGP_GetNumInstalledEffects;
  UnusedSlot AEGP_GetNextInstalledEffect;
  UnusedSlot AEGP_GetEffectName;
  UnusedSlot AEGP_GetEffectMatchName;
  UnusedSlot AEGP_GetEffectCategory;
  UnusedSlot AEGP_DuplicateEffect;
} AEGP_EffectSuite2;

// ---------------------------------------------------------------------------
// "AEGP Layer Suite" version 11
#define kAEGPLayerSuite "AEGP Layer Suite"
#define kAEGPLayerSuiteVersion 11
typedef struct AEGP_LayerSuite5 {
  // The count from GetCompNumLayers bounds layer_indexL in AEGP_GetCompLayerByIndex, which turns a
  // position in the composition into a layer handle.
  A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH compH, A_long* num_layersPL);
  A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH compH, A_long layer_indexL, AEGP_LayerH* layerPH);
  UnusedSlot AEGP_GetActiveLayer;
  UnusedSlot AEGP_GetLayerIndex;
  A_Err (*AEGP_GetLayerSourceItem)(AEGP_LayerH layerH, AEGP_ItemH* source_itemPH);
  UnusedSlot AEGP_GetLayerSourceItemID;
  // A layer's parent comp leads to the comp and item calls below. It is also the scope that
  // AEGP_GetLayerFromLayerID searches.
  A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layerH, AEGP_CompH* compPH);
  // Both buffers must hold AEGP_MAX_LAYER_NAME_SIZE bytes. The sizes in the signature are not
  // enforced, because C array parameters decay to pointers.
  A_Err (*AEGP_GetLayerName)(AEGP_LayerH layerH, A_char layer_nameZ[AEGP_MAX_LAYER_NAME_SIZE],
                             A_char source_nameZ[AEGP_MAX_LAYER_NAME_SIZE]);
  UnusedSlot AEGP_GetLayerQuality;
  UnusedSlot AEGP_SetLayerQuality;
  A_Err (*AEGP_GetLayerFlags)(AEGP_LayerH layerH, AEGP_LayerFlags* layer_flagsP);
  UnusedSlot AEGP_SetLayerFlag;
  A_Err (*AEGP_IsLayerVideoReallyOn)(AEGP_LayerH layerH, A_Boolean* onPB);
  UnusedSlot AEGP_IsLayerAudioReallyOn;
  UnusedSlot AEGP_GetLayerCurrentTime;
  // In point and duration come on the clock time_mode selects. Pass the same mode to both so that
  // the in point plus the duration gives the out point on one clock.
  A_Err (*AEGP_GetLayerInPoint)(AEGP_LayerH layerH, AEGP_LTimeMode time_mode, A_Time* in_pointPT);
  A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layerH, AEGP_LTimeMode time_mode, A_Time* durationPT);
  UnusedSlot AEGP_SetLayerInPointAndDuration;
  A_Err (*AEGP_GetLayerOffset)(AEGP_LayerH layerH, A_Time* offsetPT);
  UnusedSlot AEGP_SetLayerOffset;
  UnusedSlot AEGP_GetLayerStretch;
  UnusedSlot AEGP_SetLayerStretch;
  UnusedSlot AEGP_GetLayerTransferMode;
  UnusedSlot AEGP_SetLayerTransferMode;
  UnusedSlot AEGP_IsAddLayerValid;
  UnusedSlot AEGP_AddLayer;
  UnusedSlot AEGP_ReorderLayer;
  UnusedSlot AEGP_GetLayerMaskedBounds;
  // The object type picks the follow-up call: LIGHT layers go to AEGP_GetLightType and CAMERA
  // layers to AEGP_GetCameraType.
  A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layerH, AEGP_ObjectType* object_type);
  A_Err (*AEGP_IsLayer3D)(AEGP_LayerH layerH, A_Boolean* is_3DPB);
  UnusedSlot AEGP_IsLayer2D;
  UnusedSlot AEGP_IsVideoActive;
  UnusedSlot AEGP_IsLayerUsedAsTrackMatte;
  UnusedSlot AEGP_DoesLayerHaveTrackMatte;
  UnusedSlot AEGP_ConvertCompToLayerTime;
  UnusedSlot AEGP_ConvertLayerToCompTime;
  UnusedSlot AEGP_GetLayerDancingRandValue;
  // The id is a plain number, the same type as the layer_id member of a stream value.
  // AEGP_GetLayerFromLayerID turns it back into a handle within a given comp.
  A_Err (*AEGP_GetLayerID)(AEGP_LayerH layerH, AEGP_LayerIDVal* layer_idP);
  // This writes the layer-to-world matrix at a composition time, not a layer time.
  A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH layerH, const A_Time* comp_timeP, A_Matrix4* transformP);
  UnusedSlot AEGP_GetLayerToWorldXformFromView;
  UnusedSlot AEGP_SetLayerName;
  UnusedSlot AEGP_GetLayerParent;
  UnusedSlot AEGP_SetLayerParent;
  UnusedSlot AEGP_DeleteLayer;
  UnusedSlot AEGP_DuplicateLayer;
  A_Err (*AEGP_GetLayerFromLayerID)(AEGP_CompH parent_compH, AEGP_LayerIDVal id, AEGP_LayerH* layerPH);
} AEGP_LayerSuite5;

// ---------------------------------------------------------------------------
// "AEGP Comp Suite" version 11
#define kAEGPCompSuite "AEGP Comp Suite"
#define kAEGPCompSuiteVersion 11
typedef struct AEGP_CompSuite5 {
  UnusedSlot AEGP_GetCompFromItem;
  // This converts a comp to its project item, the handle taken by AEGP_GetItemDimensions,
  // AEGP_GetItemPixelAspectRatio and AEGP_NewFromItem.
  A_Err (*AEGP_GetItemFromComp)(AEGP_CompH compH, AEGP_ItemH* itemPH);
  UnusedSlot AEGP_GetCompDownsampleFactor;
  UnusedSlot AEGP_SetCompDownsampleFactor;
  UnusedSlot AEGP_GetCompBGColor;
  UnusedSlot AEGP_SetCompBGColor;
  A_Err (*AEGP_GetCompFlags)(AEGP_CompH compH, AEGP_CompFlags* comp_flagsP);
  UnusedSlot AEGP_GetCompFramerate;
  UnusedSlot AEGP_SetCompFrameRate;
  // Angle and phase both come as A_Ratio fractions, each numerator over its denominator.
  A_Err (*AEGP_GetCompShutterAnglePhase)(AEGP_CompH compH, A_Ratio* angle, A_Ratio* phase);
  UnusedSlot AEGP_GetCompShutterFrameRange;
  UnusedSlot AEGP_GetCompWorkAreaStart;
  UnusedSlot AEGP_GetCompWorkAreaDuration;
  UnusedSlot AEGP_SetCompWorkAreaStartAndDuration;
  UnusedSlot AEGP_CreateSolidInComp;
  UnusedSlot AEGP_CreateCameraInComp;
  UnusedSlot AEGP_CreateLightInComp;
  UnusedSlot AEGP_CreateComp;
  UnusedSlot AEGP_GetNewCollectionFromCompSelection;
  UnusedSlot AEGP_SetSelection;
  UnusedSlot AEGP_GetCompDisplayStartTime;
  UnusedSlot AEGP_SetCompDisplayStartTime;
  UnusedSlot AEGP_SetCompDuration;
  UnusedSlot AEGP_CreateNullInComp;
  UnusedSlot AEGP_SetCompPixelAspectRatio;
  UnusedSlot AEGP_CreateTextLayerInComp;
  UnusedSlot AEGP_SetCompDimensions;
  UnusedSlot AEGP_DuplicateComp;
  UnusedSlot AEGP_GetCompFrameDuration;
  UnusedSlot AEGP_GetMostRecentlyUsedComp;
} AEGP_CompSuite5;

// ---------------------------------------------------------------------------
// "AEGP Item Suite" version 10
#define kAEGPItemSuite "AEGP Item Suite"
#define kAEGPItemSuiteVersion 10
typedef struct AEGP_ItemSuite6 {
  UnusedSlot AEGP_GetFirstProjItem;
  UnusedSlot AEGP_GetNextProjItem;
  UnusedSlot AEGP_GetActiveItem;
  UnusedSlot AEGP_IsItemSelected;
  UnusedSlot AEGP_SelectItem;
  UnusedSlot AEGP_GetItemType;
  UnusedSlot AEGP_GetTypeName;
  UnusedSlot AEGP_GetItemName;
  UnusedSlot AEGP_SetItemName;
  UnusedSlot AEGP_GetItemID;
  UnusedSlot AEGP_GetItemFlags;
  UnusedSlot AEGP_SetItemUseProxy;
  UnusedSlot AEGP_GetItemParentFolder;
  UnusedSlot AEGP_SetItemParentFolder;
  UnusedSlot AEGP_GetItemDuration;
  UnusedSlot AEGP_GetItemCurrentTime;
  // The pixel aspect ratio comes as an A_Ratio, so a square-pixel width is width × num / den. For
  // example, 720 × 10 / 11 ≈ 654.5.
  A_Err (*AEGP_GetItemDimensions)(AEGP_ItemH itemH, A_long* widthPL, A_long* heightPL);
  A_Err (*AEGP_GetItemPixelAspectRatio)(AEGP_ItemH itemH, A_Ratio* pix_aspect_ratioPRt);
  UnusedSlot AEGP_DeleteItem;
  UnusedSlot AEGP_CreateNewFolder;
  UnusedSlot AEGP_SetItemCurrentTime;
  UnusedSlot AEGP_GetItemCommentLength;
  UnusedSlot AEGP_GetItemComment;
  UnusedSlot AEGP_SetItemComment;
  UnusedSlot AEGP_GetItemLabel;
  UnusedSlot AEGP_SetItemLabel;
} AEGP_ItemSuite6;

// ---------------------------------------------------------------------------
// "AEGP Camera Suite" version 2
#define kAEGPCameraSuite "AEGP Camera Suite"
#define kAEGPCameraSuiteVersion 2
typedef struct AEGP_CameraSuite2 {
  UnusedSlot AEGP_GetCamera;
  // This is meant for a layer whose AEGP_GetLayerObjectType result is AEGP_ObjectType_CAMERA.
  A_Err (*AEGP_GetCameraType)(AEGP_LayerH camera_layerH, AEGP_CameraType* camera_typeP);
  UnusedSlot AEGP_GetDefaultCameraDistanceToImagePlane;
  UnusedSlot AEGP_GetCameraFilmSize;
  UnusedSlot AEGP_SetCameraFilmSize;
} AEGP_CameraSuite2;

// ---------------------------------------------------------------------------
// "AEGP Light Suite" version 2
#define kAEGPLightSuite "AEGP Light Suite"
#define kAEGPLightSuiteVersion 2
typedef struct AEGP_LightSuite2 {
  A_Err (*AEGP_GetLightType)(AEGP_LayerH light_layerH, AEGP_LightType* light_typeP);
  UnusedSlot AEGP_SetLightType;
} AEGP_LightSuite2;

// ---------------------------------------------------------------------------
// Mask paths of the effect's layer, by the id a path parameter holds.
typedef struct PF_PathOutline* PF_PathOutlinePtr;
typedef struct PF_PathSegPrep* PF_PathSegPrepPtr;

// "PF Path Query Suite" version 1
#define kPFPathQuerySuite "PF Path Query Suite"
#define kPFPathQuerySuiteVersion 1
typedef struct PF_PathQuerySuite1 {
  // Paths are reached in two steps: PF_NumPaths bounds indexL for PF_PathInfo, which gives the
  // PF_PathID that checkout and checkin use.
  PF_Err (*PF_NumPaths)(PF_ProgPtr effect_ref, A_long* num_pathsPL);
  PF_Err (*PF_PathInfo)(PF_ProgPtr effect_ref, A_long indexL, PF_PathID* unique_idP);
  // This checks out the outline at a time given as what_time, time_step and time_scale. Each
  // checkout is matched by PF_CheckinPath with the same id and outline.
  PF_Err (*PF_CheckoutPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, A_long what_time, A_long time_step,
                            A_u_long time_scale, PF_PathOutlinePtr* pathPP);
  PF_Err (*PF_CheckinPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, PF_Boolean changedB, PF_PathOutlinePtr pathP);
} PF_PathQuerySuite1;

// "PF Path Data Suite" version 1. Lengths and points are in the layer's
// pixels.
#define kPFPathDataSuite "PF Path Data Suite"
#define kPFPathDataSuiteVersion 1
typedef struct PF_PathDataSuite1 {
  // The data queries take an outline from PF_CheckoutPath and are made before that outline is
  // checked in.
  PF_Err (*PF_PathIsOpen)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, PF_Boolean* openPB);
  PF_Err (*PF_PathNumSegments)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long* num_segmentsPL);
  UnusedSlot PF_PathVertexInfo;
  // Length queries on a segment go in order: prepare, then PF_PathGetSegLength or
  // PF_PathEvalSegLength with the same prep, then PF_PathCleanupSegLength on the same segment
  // index. frequencyL sets how finely the segment is sampled to measure it.
  PF_Err (*PF_PathPrepareSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long which_segL,
                                    A_long frequencyL, PF_PathSegPrepPtr* lengthPrepP);
  PF_Err (*PF_PathGetSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long which_segL,
                                PF_PathSegPrepPtr* lengthPrepP0, PF_FpLong* lengthPF);
  // This maps a distance lengthF along segment which_segL to the point (x, y). Lengths run from 0
  // to the value PF_PathGetSegLength gave, so half that length yields the segment's arc-length
  // midpoint.
  PF_Err (*PF_PathEvalSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, PF_PathSegPrepPtr* lengthPrepPP0,
                                 A_long which_segL, PF_FpLong lengthF, PF_FpLong* x, PF_FpLong* y);
  UnusedSlot PF_PathEvalSegLengthDeriv1;
  PF_Err (*PF_PathCleanupSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long which_segL,
                                    PF_PathSegPrepPtr* lengthPrepP);
  UnusedSlot PF_PathIsInverted;
  UnusedSlot PF_PathGetMaskMode;
  UnusedSlot PF_PathGetName;
} PF_PathDataSuite1;

// ---------------------------------------------------------------------------
// "PF PointParamSuite" version 1: a point parameter's value without the
// fixed-point rounding.
#define kPFPointParamSuite "PF PointParamSuite"
#define kPFPointParamSuiteVersion 1
typedef struct PF_PointParamSuite1 {
  PF_Err (*PF_GetFloatingPointValueFromPointDef)(PF_ProgPtr effect_ref, const PF_ParamDef* param_def,
                                                 A_FloatPoint* fp_pointP);
} PF_PointParamSuite1;

// ---------------------------------------------------------------------------
// "PF Sampling8 Suite", "PF Sampling16 Suite", "PF SamplingFloat Suite",
// each version 1: nearest-neighbour, sub-pixel and area samplers of one
// depth. Positions are 16.16 pixels of params->src.
#define kPFSampling8Suite "PF Sampling8 Suite"
#define kPFSampling16Suite "PF Sampling16 Suite"
#define kPFSamplingFloatSuite "PF SamplingFloat Suite"
#define kPFSamplingSuiteVersion 1
// A 16.16 position puts whole pixels in the high 16 bits, so 10.5 pixels is 10.5 × 65536 = 688128.
// The three suites differ only in the pixel type written to dst_pixel, so the suite chosen must
// match the depth of params->src.
typedef struct PF_Sampling8Suite1 {
  PF_Err (*nn_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst_pixel);
  PF_Err (*subpixel_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                            PF_Pixel* dst_pixel);
  PF_Err (*area_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst_pixel);
} PF_Sampling8Suite1;
typedef struct PF_Sampling16Suite1 {
  PF_Err (*nn_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                        PF_Pixel16* dst_pixel);
  PF_Err (*subpixel_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                              PF_Pixel16* dst_pixel);
  PF_Err (*area_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                          PF_Pixel16* dst_pixel);
} PF_Sampling16Suite1;
typedef struct PF_SamplingFloatSuite1 {
  PF_Err (*nn_sample_float)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                            PF_PixelFloat* dst_pixel);
  PF_Err (*subpixel_sample_float)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                                  PF_PixelFloat* dst_pixel);
  PF_Err (*area_sample_float)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                              PF_PixelFloat* dst_pixel);
} PF_SamplingFloatSuite1;

// ---------------------------------------------------------------------------
// Rendering another item of the project into a world (the editor's preview
// draws the background layers this way).

// "AEGP Render Options Suite" version 2
#define kAEGPRenderOptionsSuite "AEGP Render Options Suite"
#define kAEGPRenderOptionsSuiteVersion 2
typedef struct AEGP_RenderOptionsSuite2 {
  // A render is set up in order: create options for an item, set time, depth and downsampling,
  // render with AEGP_RenderAndCheckoutFrame, then release the options with AEGP_Dispose.
  A_Err (*AEGP_NewFromItem)(AEGP_PluginID plugin_id, AEGP_ItemH itemH, AEGP_RenderOptionsH* optionsPH);
  UnusedSlot AEGP_Duplicate;
  A_Err (*AEGP_Dispose)(AEGP_RenderOptionsH optionsH);
  // Unlike most calls here, AEGP_SetTime takes A_Time by value.
  A_Err (*AEGP_SetTime)(AEGP_RenderOptionsH optionsH, A_Time time);
  UnusedSlot AEGP_GetTime;
  UnusedSlot AEGP_SetTimeStep;
  UnusedSlot AEGP_GetTimeStep;
  UnusedSlot AEGP_SetFieldRender;
  UnusedSlot AEGP_GetFieldRender;
  A_Err (*AEGP_SetWorldType)(AEGP_RenderOptionsH optionsH, AEGP_WorldType type);
  UnusedSlot AEGP_GetWorldType;
  // The factors divide the render size per axis, so x = y = 2 renders a 1920 by 1080 item at 960
  // by 540.
  A_Err (*AEGP_SetDownsampleFactor)(AEGP_RenderOptionsH optionsH, A_short x, A_short y);
  UnusedSlot AEGP_GetDownsampleFactor;
  UnusedSlot AEGP_SetRegionOfInterest;
  UnusedSlot AEGP_GetRegionOfInterest;
  UnusedSlot AEGP_SetMatteMode;
  UnusedSlot AEGP_GetMatteMode;
  UnusedSlot AEGP_SetChannelOrder;
  UnusedSlot AEGP_GetChannelOrder;
} AEGP_RenderOptionsSuite2;

// "AEGP Render Suite" version 2
#define kAEGPRenderSuite "AEGP Render Suite"
#define kAEGPRenderSuiteVersion 2
typedef struct AEGP_RenderSuite2 {
  // This renders with the options and returns a receipt, and the host may poll cancel_function
  // with cancel_refcon meanwhile. The pixels are reached through AEGP_GetReceiptWorld and
  // AEGP_FillOutPFEffectWorld. The receipt goes back through AEGP_CheckinFrame once those pixels
  // are no longer read.
  A_Err (*AEGP_RenderAndCheckoutFrame)(AEGP_RenderOptionsH optionsH, AEGP_RenderSuiteCheckForCancel cancel_function,
                                       AEGP_CancelRefcon cancel_refcon, AEGP_FrameReceiptH* receiptPH);
  A_Err (*AEGP_CheckinFrame)(AEGP_FrameReceiptH receiptH);
  A_Err (*AEGP_GetReceiptWorld)(AEGP_FrameReceiptH receiptH, AEGP_WorldH* worldPH);
  UnusedSlot AEGP_GetRenderedRegion;
  UnusedSlot AEGP_IsRenderedFrameSufficient;
  UnusedSlot AEGP_RenderNewItemSoundData;
  UnusedSlot AEGP_GetCurrentTimestamp;
  UnusedSlot AEGP_HasItemChangedSinceTimestamp;
  UnusedSlot AEGP_IsItemWorthwhileToRender;
  UnusedSlot AEGP_CheckinRenderedFrame;
} AEGP_RenderSuite2;

// "AEGP World Suite" version 2
#define kAEGPWorldSuite "AEGP World Suite"
#define kAEGPWorldSuiteVersion 2
typedef struct AEGP_WorldSuite2 {
  UnusedSlot AEGP_New;
  UnusedSlot AEGP_Dispose;
  UnusedSlot AEGP_GetType;
  UnusedSlot AEGP_GetSize;
  UnusedSlot AEGP_GetRowBytes;
  UnusedSlot AEGP_GetBaseAddr8;
  UnusedSlot AEGP_GetBaseAddr16;
  // This describes a receipt's world as a PF_EffectWorld, so effect-side pixel code and the
  // sampling suites can read it.
  A_Err (*AEGP_FillOutPFEffectWorld)(AEGP_WorldH worldH, PF_EffectWorld* pf_worldP);
  UnusedSlot AEGP_FastBlur;
  UnusedSlot AEGP_NewPlatformWorld;
  UnusedSlot AEGP_DisposePlatformWorld;
  UnusedSlot AEGP_NewReferenceFromPlatformWorld;
} AEGP_WorldSuite2;

}  // extern "C"
