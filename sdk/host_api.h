// Declarations of the effect host's plug-in interface, as this plug-in and
// the simulated host (fxhost) use it. Written here from the interface as the
// host documents it; every record layout, enumeration value and callback
// order follows the host's published binary interface for 64-bit Windows as
// closely as we know it, because the real host reads these bytes.
//
// Values marked [ours] are fixed by the plug-in itself (its identity, flag
// words, suite versions it asks for); everything else is the host's.
//
// Only what the plug-in and the simulated host touch is named; the rest of
// each record is kept as padding of the right size so offsets stay right.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------------------
// Basic types
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef char A_char;
typedef uint8_t A_u_char;
typedef uint8_t A_Boolean;
typedef int64_t A_longlong;
typedef uint64_t A_u_longlong;
typedef double A_FpLong;
typedef float A_FpShort;
typedef A_long A_Err;

typedef A_long PF_Err;
typedef A_long PF_Fixed;        // 16.16 fixed point
typedef char PF_Boolean;
typedef A_long PF_ParamIndex;
typedef A_long PF_ParamValue;
typedef double PF_FpLong;
typedef float PF_FpShort;
typedef void** PF_Handle;        // master pointer: *handle is the block
typedef PF_Handle PF_ArbitraryH;
typedef struct PF_ProgressInfo* PF_ProgPtr;  // opaque per-effect reference
typedef A_long PF_Cmd;
typedef A_long PF_OutFlags;
typedef A_long PF_OutFlags2;
typedef A_long PF_InFlags;
typedef A_long PF_Quality;
typedef A_long PF_Field;
typedef A_long PF_ParamType;
typedef A_long PF_ParamFlags;
typedef A_long PF_ParamUIFlags;
typedef A_long PF_WorldFlags;
typedef A_long PF_PlatDataID;
typedef A_long PF_ChangeFlags;

#define PF_FIXED_ONE 0x00010000

typedef struct { A_short major, minor; } PF_SpecVersion;
typedef struct { A_long num; A_u_long den; } PF_RationalScale;
typedef struct { A_long left, top, right, bottom; } PF_Rect, PF_LRect;
typedef PF_LRect PF_UnionableRect;
typedef struct { A_long h, v; } PF_Point;
typedef struct { A_u_char alpha, red, green, blue; } PF_Pixel, PF_Pixel8;
typedef struct { A_u_short alpha, red, green, blue; } PF_Pixel16;
typedef struct { PF_FpShort alpha, red, green, blue; } PF_PixelFloat, PF_Pixel32;
typedef void* PF_PixelPtr;

// ---------------------------------------------------------------------------
// Commands
enum {
  PF_Cmd_ABOUT = 0,
  PF_Cmd_GLOBAL_SETUP = 1,
  PF_Cmd_UNUSED_0 = 2,
  PF_Cmd_GLOBAL_SETDOWN = 3,
  PF_Cmd_PARAMS_SETUP = 4,
  PF_Cmd_SEQUENCE_SETUP = 5,
  PF_Cmd_SEQUENCE_RESETUP = 6,
  PF_Cmd_SEQUENCE_FLATTEN = 7,
  PF_Cmd_SEQUENCE_SETDOWN = 8,
  PF_Cmd_DO_DIALOG = 9,
  PF_Cmd_FRAME_SETUP = 10,
  PF_Cmd_RENDER = 11,
  PF_Cmd_FRAME_SETDOWN = 12,
  PF_Cmd_USER_CHANGED_PARAM = 13,
  PF_Cmd_UPDATE_PARAMS_UI = 14,
  PF_Cmd_EVENT = 15,
  PF_Cmd_GET_EXTERNAL_DEPENDENCIES = 16,
  PF_Cmd_COMPLETELY_GENERAL = 17,
  PF_Cmd_QUERY_DYNAMIC_FLAGS = 18,
  PF_Cmd_AUDIO_RENDER = 19,
  PF_Cmd_AUDIO_SETUP = 20,
  PF_Cmd_AUDIO_SETDOWN = 21,
  PF_Cmd_ARBITRARY_CALLBACK = 22,
  PF_Cmd_SMART_PRE_RENDER = 23,
  PF_Cmd_SMART_RENDER = 24,
};

// Error codes
enum {
  PF_Err_NONE = 0,
  PF_Err_OUT_OF_MEMORY = 4,
  PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
  PF_Err_INVALID_INDEX = 513,
  PF_Err_UNRECOGNIZED_PARAM_TYPE = 514,
  PF_Err_INVALID_CALLBACK = 515,
  PF_Err_BAD_CALLBACK_PARAM = 516,
  PF_Interrupt_CANCEL = 517,
};

// Out flags (global)
enum {
  PF_OutFlag_KEEP_RESOURCE_OPEN = 1 << 0,
  PF_OutFlag_WIDE_TIME_INPUT = 1 << 1,
  PF_OutFlag_NON_PARAM_VARY = 1 << 2,
  PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING = 1 << 4,
  PF_OutFlag_I_DO_DIALOG = 1 << 5,
  PF_OutFlag_USE_OUTPUT_EXTENT = 1 << 6,
  PF_OutFlag_SEND_DO_DIALOG = 1 << 7,
  PF_OutFlag_DISPLAY_ERROR_MESSAGE = 1 << 8,
  PF_OutFlag_I_EXPAND_BUFFER = 1 << 9,
  PF_OutFlag_PIX_INDEPENDENT = 1 << 10,
  PF_OutFlag_I_WRITE_INPUT_BUFFER = 1 << 11,
  PF_OutFlag_I_SHRINK_BUFFER = 1 << 12,
  PF_OutFlag_WORKS_IN_PLACE = 1 << 13,
  PF_OutFlag_CUSTOM_UI = 1 << 15,
  PF_OutFlag_REFRESH_UI = 1 << 17,
  PF_OutFlag_NOP_RENDER = 1 << 18,
  PF_OutFlag_I_USE_SHUTTER_ANGLE = 1 << 19,
  PF_OutFlag_I_USE_AUDIO = 1 << 20,
  PF_OutFlag_I_AM_OBSOLETE = 1 << 21,
  PF_OutFlag_FORCE_RERENDER = 1 << 22,
  PF_OutFlag_PiPL_OVERRIDES_OUTDATA_OUTFLAGS = 1 << 23,
  PF_OutFlag_I_HAVE_EXTERNAL_DEPENDENCIES = 1 << 24,
  PF_OutFlag_DEEP_COLOR_AWARE = 1 << 25,
  PF_OutFlag_SEND_UPDATE_PARAMS_UI = 1 << 26,
};

// Out flags 2
enum {
  PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS = 1 << 0,
  PF_OutFlag2_I_USE_3D_CAMERA = 1 << 1,
  PF_OutFlag2_I_USE_3D_LIGHTS = 1 << 2,
  PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG = 1 << 3,
  PF_OutFlag2_I_AM_THREADSAFE = 1 << 4,
  PF_OutFlag2_CAN_COMBINE_WITH_DESTINATION = 1 << 5,
  PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS = 1 << 6,
  PF_OutFlag2_REVEALS_ZERO_ALPHA = 1 << 7,
  PF_OutFlag2_PRESERVES_FULLY_OPAQUE_PIXELS = 1 << 8,
  PF_OutFlag2_SUPPORTS_SMART_RENDER = 1 << 10,
  PF_OutFlag2_FLOAT_COLOR_AWARE = 1 << 12,
  PF_OutFlag2_I_USE_COLORSPACE_ENUMERATION = 1 << 13,
  PF_OutFlag2_I_AM_DEPRECATED = 1 << 14,
  PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER = 1 << 15,
  PF_OutFlag2_AUTOMATIC_WIDE_TIME_INPUT = 1 << 16,
  PF_OutFlag2_I_USE_TIMECODE = 1 << 17,
  PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS = 1 << 18,
  PF_OutFlag2_OUTPUT_IS_WATERMARKED = 1 << 19,
  PF_OutFlag2_I_MIX_GUID_DEPENDENCIES = 1 << 20,
  PF_OutFlag2_AE13_5_THREADSAFE = 1 << 21,
  PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA = 1 << 22,
  PF_OutFlag2_CUSTOM_UI_ASYNC_MANAGER = 1 << 23,
  PF_OutFlag2_SUPPORTS_GPU_RENDER_F32 = 1 << 24,
  PF_OutFlag2_SUPPORTS_THREADED_RENDERING = 1 << 27,
  PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER = 1 << 28,
};

// [ours] The plug-in's identity; the property list resource carries the
// same words (host/Lumivane.rc).
enum : A_u_long {
  LV_VERSION_WORD = 0x986A8,       // 1.3.0, release stage, build 168
  LV_OUT_FLAGS = 0x06008406,
  LV_OUT_FLAGS2 = 0x1800140F,
};

// ---------------------------------------------------------------------------
// Parameters
enum {
  PF_Param_RESERVED = -1,
  PF_Param_LAYER = 0,
  PF_Param_SLIDER = 1,
  PF_Param_FIX_SLIDER = 2,
  PF_Param_ANGLE = 3,
  PF_Param_CHECKBOX = 4,
  PF_Param_COLOR = 5,
  PF_Param_POINT = 6,
  PF_Param_POPUP = 7,
  PF_Param_CUSTOM = 8,
  PF_Param_NO_DATA = 9,
  PF_Param_FLOAT_SLIDER = 10,
  PF_Param_ARBITRARY_DATA = 11,
  PF_Param_PATH = 12,
  PF_Param_GROUP_START = 13,
  PF_Param_GROUP_END = 14,
  PF_Param_BUTTON = 15,
  PF_Param_POINT_3D = 18,
};

enum {
  PF_ParamFlag_CANNOT_TIME_VARY = 1 << 1,
  PF_ParamFlag_CANNOT_INTERP = 1 << 2,
  PF_ParamFlag_COLLAPSE_TWIRLY = 1 << 5,
  PF_ParamFlag_SUPERVISE = 1 << 6,
  PF_ParamFlag_START_COLLAPSED = PF_ParamFlag_COLLAPSE_TWIRLY,
  PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 1 << 7,
  PF_ParamFlag_LAYER_PARAM_IS_TRACKMATTE = 1 << 7,
  PF_ParamFlag_EXCLUDE_FROM_HAVE_INPUTS_CHANGED = 1 << 8,
  PF_ParamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1 << 9,
};

enum {
  PF_PUI_NONE = 0,
  PF_PUI_TOPIC = 1 << 0,
  PF_PUI_CONTROL = 1 << 1,
  PF_PUI_STD_CONTROL_ONLY = 1 << 2,
  PF_PUI_NO_ECW_UI = 1 << 3,
  PF_PUI_ECW_SEPARATOR = 1 << 4,
  PF_PUI_DISABLED = 1 << 5,
  PF_PUI_DONT_ERASE_TOPIC = 1 << 6,
  PF_PUI_DONT_ERASE_CONTROL = 1 << 7,
  PF_PUI_RADIO_BUTTON = 1 << 8,
  PF_PUI_INVISIBLE = 1 << 9,
};

enum {
  PF_ValueDisplayFlag_NONE = 0,
  PF_ValueDisplayFlag_PERCENT = 1 << 0,
  PF_ValueDisplayFlag_PIXEL = 1 << 1,
};

#define PF_MAX_EFFECT_PARAM_NAME_LEN 31
#define PF_MAX_EFFECT_MSG_LEN 255

// An image buffer: a layer, the output, or a world the plug-in allocates.
typedef struct PF_LayerDef {
  void* reserved0;
  void* reserved1;
  PF_WorldFlags world_flags;
  PF_PixelPtr data;
  A_long rowbytes;
  A_long width;
  A_long height;
  PF_UnionableRect extent_hint;
  void* platform_ref;
  A_long reserved_long1;
  void* reserved_long4;
  PF_RationalScale pix_aspect_ratio;
  void* reserved_long2;
  A_long origin_x;
  A_long origin_y;
  A_long reserved_long3;
  A_long dephault;  // layer parameter default: 0 none, -1 the effect's own layer
} PF_LayerDef, PF_EffectWorld;

enum {
  PF_WorldFlag_DEEP = 1 << 0,
  PF_WorldFlag_WRITEABLE = 1 << 1,
};

enum {
  PF_LayerDefault_NONE = 0,
  PF_LayerDefault_MYSELF = -1,
};

typedef struct { PF_ParamValue value; const A_char* value_str; const A_char* value_desc;
                 PF_ParamValue valid_min, valid_max, slider_min, slider_max, dephault; } PF_SliderDef;

typedef struct {
  PF_FpLong value;
  PF_FpLong phase;
  A_char value_desc[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_FpShort valid_min, valid_max;
  PF_FpShort slider_min, slider_max;
  PF_FpShort dephault;
  A_short precision;
  A_short display_flags;
  A_long fs_flags;
  PF_FpShort curve_tolerance;
  PF_Boolean useExponent;
  PF_FpShort exponent;
} PF_FloatSliderDef;

typedef struct {
  PF_Fixed x_value, y_value;
  A_char reserved[3];
  PF_Boolean restrict_bounds;
  PF_Fixed x_dephault, y_dephault;
} PF_PointDef;

typedef struct { PF_Fixed value; PF_Fixed dephault; PF_Fixed valid_min, valid_max; } PF_AngleDef;

typedef struct {
  PF_ParamValue value;
  PF_ParamValue dephault;
  PF_Boolean reserved;
  PF_Boolean reserved1;
  A_short reserved2;
  union { const A_char* nameptr; } u;
} PF_CheckBoxDef;

typedef struct { PF_Pixel value; PF_Pixel dephault; } PF_ColorDef;

typedef struct {
  A_long value;      // 1-based choice number
  A_short num_choices;
  A_short dephault;
  union { const A_char* namesptr; } u;  // choices joined by '|'
} PF_PopupDef;

typedef struct {
  A_short id;
  A_short pad;
  PF_ArbitraryH dephault;
  PF_ArbitraryH value;
  void* refconPV;
} PF_ArbitraryDef;

typedef A_u_long PF_PathID;
typedef struct { PF_PathID path_id; A_long reserved0; A_long dephault; } PF_PathDef;

typedef struct { PF_ParamValue value; union { const A_char* namesptr; } u; } PF_ButtonDef;

typedef union {
  PF_LayerDef ld;
  PF_SliderDef sd;
  PF_AngleDef ad;
  PF_CheckBoxDef bd;
  PF_ColorDef cd;
  PF_PointDef td;
  PF_PopupDef pd;
  PF_FloatSliderDef fs_d;
  PF_ArbitraryDef arb_d;
  PF_PathDef path_d;
  PF_ButtonDef button_d;
} PF_ParamDefUnion;

typedef struct PF_ParamDef {
  union { A_long id; PF_ChangeFlags change_flags; } uu;
  PF_ParamUIFlags ui_flags;
  A_short ui_width;
  A_short ui_height;
  PF_ParamType param_type;
  A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_ParamFlags flags;
  A_long unused;
  PF_ParamDefUnion u;
} PF_ParamDef, *PF_ParamDefPtr, **PF_ParamList;

// ---------------------------------------------------------------------------
// Arbitrary data callbacks (PF_Cmd_ARBITRARY_CALLBACK)
enum {
  PF_Arbitrary_NEW_FUNC = 0,
  PF_Arbitrary_DISPOSE_FUNC = 1,
  PF_Arbitrary_COPY_FUNC = 2,
  PF_Arbitrary_FLAT_SIZE_FUNC = 3,
  PF_Arbitrary_FLATTEN_FUNC = 4,
  PF_Arbitrary_UNFLATTEN_FUNC = 5,
  PF_Arbitrary_INTERP_FUNC = 6,
  PF_Arbitrary_COMPARE_FUNC = 7,
  PF_Arbitrary_PRINT_SIZE_FUNC = 8,
  PF_Arbitrary_PRINT_FUNC = 9,
  PF_Arbitrary_SCAN_FUNC = 10,
};

typedef struct {
  A_long which_function;
  A_short id;
  A_short padding;
  union {
    struct { void* refconPV; PF_ArbitraryH* arbPH; } new_func_params;
    struct { void* refconPV; PF_ArbitraryH arbH; } dispose_func_params;
    struct { void* refconPV; PF_ArbitraryH src_arbH; PF_ArbitraryH* dst_arbPH; } copy_func_params;
    struct { void* refconPV; PF_ArbitraryH arbH; A_u_long* flat_data_sizePLu; } flat_size_func_params;
    struct { void* refconPV; PF_ArbitraryH arbH; A_u_long buf_sizeLu; void* flat_dataPV; } flatten_func_params;
    struct { void* refconPV; A_u_long buf_sizeLu; const void* flat_dataPV; PF_ArbitraryH* arbPH; } unflatten_func_params;
    struct { void* refconPV; PF_ArbitraryH left_arbH; PF_ArbitraryH right_arbH; PF_FpLong tF;
             PF_ArbitraryH* interpPH; } interp_func_params;
    struct { void* refconPV; PF_ArbitraryH a_arbH; PF_ArbitraryH b_arbH; A_long* compareP; } compare_func_params;
    struct { void* refconPV; A_long print_flags; PF_ArbitraryH arbH; A_u_long print_sizeLu;
             A_char* print_bufferPC; } print_func_params;
    struct { void* refconPV; const A_char* bufPC; A_u_long bytes_to_scanLu; PF_ArbitraryH* arbPH; } scan_func_params;
  } u;
} PF_ArbParamsExtra;

// ---------------------------------------------------------------------------
// Host callbacks reached through the input record
struct PF_InData;
typedef struct PF_CustomUIInfo PF_CustomUIInfo;

typedef struct {
  PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time,
                           A_long time_step, A_u_long time_scale, PF_ParamDef* param);
  PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
  PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
  PF_Err (*abort)(PF_ProgPtr effect_ref);
  PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
  PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info);
  void* checkout_layer_audio;
  void* checkin_layer_audio;
  void* get_audio_data;
  void* reserved_str[3];
  void* reserved[10];
} PF_InteractCallbacks;

// How a sampled pixel would be composited; the samplers read none of it here.
typedef struct {
  A_long xfer;
  A_long rand_seed;
  A_u_char opacity;
  PF_Boolean rgb_only;
  A_u_short opacitySu;
} PF_CompositeMode;

// Sampling parameters of the sub-pixel and area samplers (the input record's
// 8-bit callbacks and the sampling suites of every depth). Radii and area
// are 16.16 pixels; `src` is the world sampled.
typedef struct {
  PF_Fixed x_radius;
  PF_Fixed y_radius;
  PF_Fixed area;
  PF_EffectWorld* src;
  A_long samp_behave;
  A_long allow_asynch;
  A_long motion_blur;
  PF_CompositeMode comp_mode;
  PF_PixelPtr mask0;
  A_u_char* fcm_table;
  A_u_char* fcm_inverse_table;
  A_u_char* u8p_table;
  A_u_char* u8_table;
  A_long reserved[10];
} PF_SampPB;

typedef struct {
  PF_Err (*RGBtoHLS)(PF_ProgPtr effect_ref, PF_Pixel* rgb, PF_Fixed hls[3]);
  PF_Err (*HLStoRGB)(PF_ProgPtr effect_ref, PF_Fixed hls[3], PF_Pixel* rgb);
  PF_Err (*RGBtoYIQ)(PF_ProgPtr effect_ref, PF_Pixel* rgb, PF_Fixed yiq[3]);
  PF_Err (*YIQtoRGB)(PF_ProgPtr effect_ref, PF_Fixed yiq[3], PF_Pixel* rgb);
  PF_Err (*Luminance)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* lum100);
  PF_Err (*Hue)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* hue);
  PF_Err (*Lightness)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* lightness);
  PF_Err (*Saturation)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* saturation);
} PF_ColorCallbacks;

typedef struct {
  void* fn[19];  // the C library's maths and string helpers; unused here
} PF_ANSICallbacks;

enum { PF_PlatData_MAIN_WND = 0, PF_PlatData_EXE_FILE_PATH_DEPRECATED = 1 };

typedef struct _PF_UtilCallbacks {
  PF_Err (*begin_sampling)(PF_ProgPtr effect_ref, PF_Quality qual, A_long mf, PF_SampPB* params);
  PF_Err (*subpixel_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                            PF_Pixel* dst_pixel);
  PF_Err (*area_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                        PF_Pixel* dst_pixel);
  void* get_batch_func;
  PF_Err (*end_sampling)(PF_ProgPtr effect_ref, PF_Quality qual, A_long mf, PF_SampPB* params);
  void* composite_rect;
  void* blend;
  void* convolve;
  PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                 PF_Rect* dst_r);
  void* fill;
  void* gaussian_kernel;
  void* iterate;
  void* premultiply;
  void* premultiply_color;
  PF_Err (*new_world)(PF_ProgPtr effect_ref, A_long width, A_long height, PF_WorldFlags flags,
                      PF_EffectWorld* world);
  PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
  void* iterate_origin;
  void* iterate_lut;
  void* transfer_rect;
  void* transform_world;
  PF_Handle (*host_new_handle)(A_u_longlong size);
  void* (*host_lock_handle)(PF_Handle pf_handle);
  void (*host_unlock_handle)(PF_Handle pf_handle);
  void (*host_dispose_handle)(PF_Handle pf_handle);
  void* get_callback_addr;
  void* app;
  PF_ANSICallbacks ansi;
  PF_ColorCallbacks colorCB;
  PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, PF_PlatDataID which, void* data);
  A_u_longlong (*host_get_handle_size)(PF_Handle pf_handle);
  void* iterate_origin_non_clip_src;
  void* iterate_generic;
  PF_Err (*host_resize_handle)(A_u_longlong new_sizeL, PF_Handle* handlePH);
  void* subpixel_sample16;
  void* area_sample16;
  void* fill16;
  void* premultiply_color16;
  void* iterate16;
  void* iterate_origin16;
  void* iterate_origin_non_clip_src16;
  void* get_pixel_data8;
  void* get_pixel_data16;
  void* reserved[1];
} PF_UtilCallbacks;

// ---------------------------------------------------------------------------
// Suites, acquired by name and version through the basic suite
typedef A_long SPErr;
typedef A_Boolean SPBoolean;
enum { kSPNoError = 0, kSPSuiteNotFoundError = 0x53214664 /* 'S!Fd' */ };

typedef struct SPBasicSuite {
  SPErr (*AcquireSuite)(const char* name, A_long version, const void** suite);
  SPErr (*ReleaseSuite)(const char* name, A_long version);
  SPBoolean (*IsEqual)(const char* token1, const char* token2);
  SPErr (*AllocateBlock)(size_t size, void** block);
  SPErr (*FreeBlock)(void* block);
  SPErr (*ReallocateBlock)(void* block, size_t new_size, void** new_block);
  SPErr (*Undefined)(void);
} SPBasicSuite;

// [ours] The suites and versions the plug-in asks for.
#define kAEGPUtilitySuite "AEGP Utility Suite"
#define kAEGPUtilitySuiteVersion 10
#define kPFAppSuite "PF AE App Suite"
#define kPFAppSuiteVersion 6
#define kDRAWBOT_SupplierSuite "DRAWBOT Supplier Suite"
#define kDRAWBOT_SupplierSuiteVersion 1
#define kDRAWBOT_DrawSuite "DRAWBOT Draw Suite"
#define kDRAWBOT_DrawSuiteVersion 1
#define kDRAWBOT_SurfaceSuite "DRAWBOT Surface Suite"
#define kDRAWBOT_SurfaceSuiteVersion 2
#define kDRAWBOT_PathSuite "DRAWBOT Path Suite"
#define kDRAWBOT_PathSuiteVersion 1
#define kPFEffectCustomUISuite "PF Effect Custom UI Suite"
#define kPFEffectCustomUISuiteVersion 1
#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion 1
#define kAEGPStreamSuite "AEGP Stream Suite"
#define kAEGPStreamSuiteVersion 7
#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
#define kAEGPDynamicStreamSuiteVersion 2
#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion 2
#define kAEGPLayerSuite "AEGP Layer Suite"
#define kAEGPLayerSuiteVersion 11
#define kAEGPCompSuite "AEGP Comp Suite"
#define kAEGPCompSuiteVersion 11
#define kAEGPItemSuite "AEGP Item Suite"
#define kAEGPItemSuiteVersion 10
#define kAEGPCameraSuite "AEGP Camera Suite"
#define kAEGPCameraSuiteVersion 2
#define kAEGPLightSuite "AEGP Light Suite"
#define kAEGPLightSuiteVersion 2
#define kPFPathQuerySuite "PF Path Query Suite"
#define kPFPathQuerySuiteVersion 1
#define kPFPathDataSuite "PF Path Data Suite"
#define kPFPathDataSuiteVersion 1
#define kPFPointParamSuite "PF PointParamSuite"
#define kPFPointParamSuiteVersion 1
#define kPFSampling8Suite "PF Sampling8 Suite"
#define kPFSampling16Suite "PF Sampling16 Suite"
#define kPFSamplingFloatSuite "PF SamplingFloat Suite"
#define kPFSamplingSuiteVersion 1
#define kAEGPRenderOptionsSuite "AEGP Render Options Suite"
#define kAEGPRenderOptionsSuiteVersion 2
#define kAEGPRenderSuite "AEGP Render Suite"
#define kAEGPRenderSuiteVersion 2
#define kAEGPWorldSuite "AEGP World Suite"
#define kAEGPWorldSuiteVersion 2

// ---------------------------------------------------------------------------
// The input and output records
typedef struct PF_InData {
  PF_InteractCallbacks inter;
  PF_UtilCallbacks* utils;
  PF_ProgPtr effect_ref;
  PF_Quality quality;
  PF_SpecVersion version;
  A_long serial_num;
  A_long appl_id;
  A_long num_params;
  A_long reserved;
  A_long what_cpu;
  A_long what_fpu;
  A_long current_time;
  A_long time_step;
  A_long total_time;
  A_long local_time_step;
  A_u_long time_scale;
  PF_Field field;
  PF_Fixed shutter_angle;
  A_long width;
  A_long height;
  PF_Rect extent_hint;
  A_long output_origin_x;
  A_long output_origin_y;
  PF_RationalScale downsample_x;
  PF_RationalScale downsample_y;
  PF_RationalScale pixel_aspect_ratio;
  PF_InFlags in_flags;
  PF_Handle global_data;
  PF_Handle sequence_data;
  PF_Handle frame_data;
  A_long start_sampL;
  A_long dur_sampL;
  A_long total_sampL;
  struct { A_long fi[4]; void* dataP; } src_snd;
  SPBasicSuite* pica_basicP;
  A_long pre_effect_source_origin_x;
  A_long pre_effect_source_origin_y;
  PF_Fixed shutter_phase;
} PF_InData;

typedef struct PF_OutData {
  A_u_long my_version;
  A_char name[32];
  PF_Handle global_data;
  A_long num_params;
  PF_Handle sequence_data;
  A_long flat_sdata_size;
  PF_Handle frame_data;
  A_long width;
  A_long height;
  PF_Point origin;
  PF_OutFlags out_flags;
  A_char return_msg[PF_MAX_EFFECT_MSG_LEN + 1];
  A_long start_sampL;
  A_long dur_sampL;
  A_short dest_snd_fmt;
  A_short dest_snd_num_channels;
  A_short dest_snd_sample_size;
  PF_FpLong dest_snd_samp_rate;
  PF_OutFlags2 out_flags2;
} PF_OutData;

// ---------------------------------------------------------------------------
// Custom user interface registration (the input record's register_ui)
typedef A_long PF_CustomEventFlags;
enum {
  PF_CustomEFlag_NONE = 0,
  PF_CustomEFlag_COMP = 1 << 0,
  PF_CustomEFlag_LAYER = 1 << 1,
  PF_CustomEFlag_EFFECT = 1 << 2,
  PF_CustomEFlag_PREVIEW = 1 << 3,
};
typedef A_long PF_UIAlignment;

struct PF_CustomUIInfo {
  PF_CustomEventFlags events;
  A_long comp_ui_width;
  A_long comp_ui_height;
  PF_UIAlignment comp_ui_alignment;
  A_long layer_ui_width;
  A_long layer_ui_height;
  PF_UIAlignment layer_ui_alignment;
  A_long preview_ui_width;
  A_long preview_ui_height;
  PF_UIAlignment preview_ui_alignment;
};

// ---------------------------------------------------------------------------
// Handles and types of the AEGP suites
typedef A_long AEGP_PluginID;
typedef struct _AEGP_GlobalRefcon* AEGP_GlobalRefcon;
typedef struct _AEGP_LayerH* AEGP_LayerH;
typedef struct _AEGP_EffectRefH* AEGP_EffectRefH;
typedef struct _AEGP_StreamRefH* AEGP_StreamRefH;
typedef struct _AEGP_MaskRefH* AEGP_MaskRefH;
typedef A_long AEGP_LayerStream;
typedef A_long AEGP_EffectIndex;
typedef A_long AEGP_DynStreamFlags;
typedef A_long AEGP_StreamGroupingType;
typedef A_long AEGP_InstalledEffectKey;
typedef A_long AEGP_EffectFlags;
typedef struct _AEGP_CompH* AEGP_CompH;
typedef struct _AEGP_ItemH* AEGP_ItemH;
typedef A_long AEGP_LayerIDVal;
typedef A_long AEGP_StreamType;
typedef struct { A_long value; A_u_long scale; } A_Time;
typedef struct { A_long num; A_u_long den; } A_Ratio;
typedef struct { A_FpLong x, y; } A_FloatPoint;
typedef struct { A_FpLong mat[4][4]; } A_Matrix4;

// Whose clock a time is on.
typedef A_long AEGP_LTimeMode;
enum { AEGP_LTimeMode_LayerTime = 0, AEGP_LTimeMode_CompTime = 1 };

// What a composition layer holds.
typedef A_long AEGP_ObjectType;
enum {
  AEGP_ObjectType_NONE = -1,
  AEGP_ObjectType_AV = 0,
  AEGP_ObjectType_LIGHT = 1,
  AEGP_ObjectType_CAMERA = 2,
  AEGP_ObjectType_TEXT = 3,
  AEGP_ObjectType_VECTOR = 4,
};

typedef A_long AEGP_LightType;
enum {
  AEGP_LightType_NONE = -1,
  AEGP_LightType_PARALLEL = 0,
  AEGP_LightType_SPOT = 1,
  AEGP_LightType_POINT = 2,
  AEGP_LightType_AMBIENT = 3,
};

typedef A_long AEGP_CameraType;
enum { AEGP_CameraType_NONE = -1, AEGP_CameraType_PERSPECTIVE = 0, AEGP_CameraType_ORTHOGRAPHIC = 1 };

typedef A_long AEGP_LayerFlags;
enum {
  AEGP_LayerFlag_NONE = 0,
  AEGP_LayerFlag_VIDEO_ACTIVE = 0x1,
  AEGP_LayerFlag_AUDIO_ACTIVE = 0x2,
  AEGP_LayerFlag_EFFECTS_ACTIVE = 0x4,
  AEGP_LayerFlag_MOTION_BLUR = 0x8,
  AEGP_LayerFlag_FRAME_BLENDING = 0x10,
  AEGP_LayerFlag_LOCKED = 0x20,
  AEGP_LayerFlag_SHY = 0x40,
  AEGP_LayerFlag_COLLAPSE = 0x80,
  AEGP_LayerFlag_AUTO_ORIENT_ROTATION = 0x100,
  AEGP_LayerFlag_ADJUSTMENT_LAYER = 0x200,
  AEGP_LayerFlag_TIME_REMAPPING = 0x400,
  AEGP_LayerFlag_LAYER_IS_3D = 0x800,
};

typedef A_long AEGP_CompFlags;
enum {
  AEGP_CompFlag_SHOW_ALL_SHY = 0x1,
  AEGP_CompFlag_ENABLE_MOTION_BLUR = 0x8,
  AEGP_CompFlag_ENABLE_TIME_FILTER = 0x10,
};

// Streams of a layer read by value.
enum {
  AEGP_LayerStream_ANCHORPOINT = 0,
  AEGP_LayerStream_POSITION = 1,
  AEGP_LayerStream_SCALE = 2,
  AEGP_LayerStream_ROTATION = 3,
  AEGP_LayerStream_OPACITY = 4,
  AEGP_LayerStream_INTENSITY = 16,
  AEGP_LayerStream_COLOR = 17,
};

// A stream's value at one time; the union is as large as its largest
// member (four doubles).
typedef struct { A_FpLong alphaF, redF, greenF, blueF; } AEGP_ColorVal;
typedef union {
  A_FpLong four_d[4];
  A_FpLong three_d[3];
  A_FpLong two_d[2];
  A_FpLong one_d;
  AEGP_ColorVal color;
  PF_Handle arbH;
  void* markerP;
  AEGP_LayerIDVal layer_id;
  A_long mask_id;
  void* mask;
  void* text_documentH;
} AEGP_StreamVal2;
typedef struct {
  AEGP_StreamRefH streamH;
  AEGP_StreamVal2 val;
} AEGP_StreamValue2;

// Layer names as the layer suite hands them out: at most 31 characters.
#define AEGP_MAX_LAYER_NAME_SIZE 32

enum {
  AEGP_DynStreamFlag_ACTIVE_EYEBALL = 1 << 0,
  AEGP_DynStreamFlag_HIDDEN = 1 << 1,
  AEGP_DynStreamFlag_DISABLED = 1 << 4,
  AEGP_DynStreamFlag_ELIDED = 1 << 5,
  AEGP_DynStreamFlag_SHOWN_WHEN_EMPTY = 1 << 10,
  AEGP_DynStreamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1 << 16,
};

// Slots a suite holds but this plug-in never calls are kept as untyped
// pointers under their host names, so the slots it does call sit where the
// host puts them.
typedef void* AEGP_UnusedSlot;

// "AEGP Utility Suite" version 10 (the leading part up to what is used).
typedef struct AEGP_UtilitySuite10 {
  AEGP_UnusedSlot AEGP_ReportInfo;
  AEGP_UnusedSlot AEGP_ReportInfoUnicode;
  AEGP_UnusedSlot AEGP_GetDriverPluginInitFuncVersion;
  AEGP_UnusedSlot AEGP_GetDriverImplementationVersion;
  AEGP_UnusedSlot AEGP_StartQuietErrors;
  AEGP_UnusedSlot AEGP_EndQuietErrors;
  AEGP_UnusedSlot AEGP_GetLastErrorMessage;
  A_Err (*AEGP_StartUndoGroup)(const A_char* undo_nameZ);
  A_Err (*AEGP_EndUndoGroup)(void);
  A_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const A_char* plugin_nameZ,
                                 AEGP_PluginID* plugin_id);
  A_Err (*AEGP_GetMainHWND)(void* main_hwnd);
} AEGP_UtilitySuite10;

// "PF AE App Suite" version 6 (the leading part up to what is used).
typedef struct PFAppSuite6 {
  AEGP_UnusedSlot PF_AppGetBgColor;
  AEGP_UnusedSlot PF_AppGetColor;
  AEGP_UnusedSlot PF_GetPersonalInfo;
  AEGP_UnusedSlot PF_GetFontStyleSheet;
  AEGP_UnusedSlot PF_SetCursor;
  PF_Err (*PF_IsRenderEngine)(PF_Boolean* render_enginePB);
  PF_Err (*PF_AppColorPickerDialog)(const A_char* dialog_title, const PF_PixelFloat* sample_colorP,
                                    PF_Boolean use_ws_to_monitor_xformB, PF_PixelFloat* result_colorP);
  PF_Err (*PF_GetMouse)(PF_Point* pointP);
  PF_Err (*PF_InvalidateRect)(void* contextH, const PF_Rect* rectP);
  PF_Err (*PF_ConvertLocalToGlobal)(const PF_Point* localP, PF_Point* globalP);
} PFAppSuite6;

// "AEGP PF Interface Suite" version 1.
typedef struct AEGP_PFInterfaceSuite1 {
  A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layerPH);
  A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref,
                                      AEGP_EffectRefH* effectPH);
  A_Err (*AEGP_ConvertEffectToCompTime)(PF_ProgPtr effect_ref, A_long what_timeL, A_u_long time_scaleLu,
                                        A_Time* comp_timePT);
  A_Err (*AEGP_GetEffectCamera)(PF_ProgPtr effect_ref, const A_Time* comp_timePT, AEGP_LayerH* camera_layerPH);
  A_Err (*AEGP_GetEffectCameraMatrix)(PF_ProgPtr effect_ref, const A_Time* comp_timePT, A_Matrix4* camera_matrixP,
                                      A_FpLong* dst_to_planePF, A_short* plane_widthPL, A_short* plane_heightPL);
} AEGP_PFInterfaceSuite1;

// "AEGP Stream Suite" version 7 (the leading part up to what is used).
typedef struct AEGP_StreamSuite7 {
  AEGP_UnusedSlot AEGP_IsStreamLegal;
  AEGP_UnusedSlot AEGP_CanVaryOverTime;
  AEGP_UnusedSlot AEGP_GetValidInterpolations;
  A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                  AEGP_LayerStream which_stream, AEGP_StreamRefH* streamPH);
  A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect_refH, A_long* num_paramsPL);
  A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                          PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
  AEGP_UnusedSlot AEGP_GetNewMaskStream;
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
  AEGP_UnusedSlot AEGP_GetStreamName;
  AEGP_UnusedSlot AEGP_GetStreamUnitsText;
  AEGP_UnusedSlot AEGP_GetStreamProperties;
  AEGP_UnusedSlot AEGP_IsStreamTimevarying;
  AEGP_UnusedSlot AEGP_GetStreamType;
  A_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH, AEGP_LTimeMode time_mode,
                                  const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamValue2* valueP);
  A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2* valueP);
  AEGP_UnusedSlot AEGP_SetStreamValue;
  A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layerH, AEGP_LayerStream which_stream, AEGP_LTimeMode time_mode,
                                    const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamVal2* stream_valP,
                                    AEGP_StreamType* stream_typeP0);
} AEGP_StreamSuite7;

// "AEGP Dynamic Stream Suite" version 2 (the leading part up to what is used).
typedef struct AEGP_DynamicStreamSuite2 {
  A_Err (*AEGP_GetNewStreamRefForLayer)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                        AEGP_StreamRefH* streamPH);
  A_Err (*AEGP_GetNewStreamRefForMask)(AEGP_PluginID aegp_plugin_id, AEGP_MaskRefH maskH,
                                       AEGP_StreamRefH* streamPH);
  A_Err (*AEGP_GetStreamDepth)(AEGP_StreamRefH streamH, A_long* depthPL);
  A_Err (*AEGP_GetStreamGroupingType)(AEGP_StreamRefH streamH, AEGP_StreamGroupingType* group_typeP);
  A_Err (*AEGP_GetNumStreamsInGroup)(AEGP_StreamRefH streamH, A_long* num_streamsPL);
  A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* flagsP);
  A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag, A_Boolean undoableB,
                                     A_Boolean setB);
} AEGP_DynamicStreamSuite2;

// "AEGP Effect Suite" version 2 (the leading part up to what is used).
typedef struct AEGP_EffectSuite2 {
  A_Err (*AEGP_GetLayerNumEffects)(AEGP_LayerH layerH, A_long* num_effectsPL);
  A_Err (*AEGP_GetLayerEffectByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                      AEGP_EffectIndex layer_effect_index, AEGP_EffectRefH* effectPH);
  A_Err (*AEGP_GetInstalledKeyFromLayerEffect)(AEGP_EffectRefH effect_refH,
                                               AEGP_InstalledEffectKey* installed_effect_keyP);
  A_Err (*AEGP_GetEffectParamUnionByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effectH,
                                           PF_ParamIndex param_index, PF_ParamType* param_typeP,
                                           PF_ParamDefUnion* uP0);
  A_Err (*AEGP_GetEffectFlags)(AEGP_EffectRefH effect_refH, AEGP_EffectFlags* effect_flagsP);
  A_Err (*AEGP_SetEffectFlags)(AEGP_EffectRefH effect_refH, AEGP_EffectFlags mask, AEGP_EffectFlags effect_flags);
  A_Err (*AEGP_ReorderEffect)(AEGP_EffectRefH effect_refH, A_long effect_indexL);
  A_Err (*AEGP_EffectCallGeneric)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effectH, const A_Time* timePT,
                                  PF_Cmd effect_cmd, void* effect_extraPV);
  A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect_refH);
} AEGP_EffectSuite2;

// "AEGP Layer Suite" version 11 (the leading part up to what is used).
typedef struct AEGP_LayerSuite11 {
  A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH compH, A_long* num_layersPL);
  A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH compH, A_long layer_indexL, AEGP_LayerH* layerPH);
  AEGP_UnusedSlot AEGP_GetActiveLayer;
  AEGP_UnusedSlot AEGP_GetLayerIndex;
  A_Err (*AEGP_GetLayerSourceItem)(AEGP_LayerH layerH, AEGP_ItemH* source_itemPH);
  AEGP_UnusedSlot AEGP_GetLayerSourceItemID;
  A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layerH, AEGP_CompH* compPH);
  A_Err (*AEGP_GetLayerName)(AEGP_LayerH layerH, A_char layer_nameZ[AEGP_MAX_LAYER_NAME_SIZE],
                             A_char source_nameZ[AEGP_MAX_LAYER_NAME_SIZE]);
  AEGP_UnusedSlot AEGP_GetLayerQuality;
  AEGP_UnusedSlot AEGP_SetLayerQuality;
  A_Err (*AEGP_GetLayerFlags)(AEGP_LayerH layerH, AEGP_LayerFlags* layer_flagsP);
  AEGP_UnusedSlot AEGP_SetLayerFlag;
  A_Err (*AEGP_IsLayerVideoReallyOn)(AEGP_LayerH layerH, A_Boolean* onPB);
  AEGP_UnusedSlot AEGP_IsLayerAudioReallyOn;
  AEGP_UnusedSlot AEGP_GetLayerCurrentTime;
  A_Err (*AEGP_GetLayerInPoint)(AEGP_LayerH layerH, AEGP_LTimeMode time_mode, A_Time* in_pointPT);
  A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layerH, AEGP_LTimeMode time_mode, A_Time* durationPT);
  AEGP_UnusedSlot AEGP_SetLayerInPointAndDuration;
  A_Err (*AEGP_GetLayerOffset)(AEGP_LayerH layerH, A_Time* offsetPT);
  AEGP_UnusedSlot AEGP_SetLayerOffset;
  AEGP_UnusedSlot AEGP_GetLayerStretch;
  AEGP_UnusedSlot AEGP_SetLayerStretch;
  AEGP_UnusedSlot AEGP_GetLayerTransferMode;
  AEGP_UnusedSlot AEGP_SetLayerTransferMode;
  AEGP_UnusedSlot AEGP_IsAddLayerValid;
  AEGP_UnusedSlot AEGP_AddLayer;
  AEGP_UnusedSlot AEGP_ReorderLayer;
  AEGP_UnusedSlot AEGP_GetLayerMaskedBounds;
  A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layerH, AEGP_ObjectType* object_type);
  A_Err (*AEGP_IsLayer3D)(AEGP_LayerH layerH, A_Boolean* is_3DPB);
  AEGP_UnusedSlot AEGP_IsLayer2D;
  AEGP_UnusedSlot AEGP_IsVideoActive;
  AEGP_UnusedSlot AEGP_IsLayerUsedAsTrackMatte;
  AEGP_UnusedSlot AEGP_DoesLayerHaveTrackMatte;
  AEGP_UnusedSlot AEGP_ConvertCompToLayerTime;
  AEGP_UnusedSlot AEGP_ConvertLayerToCompTime;
  AEGP_UnusedSlot AEGP_GetLayerDancingRandValue;
  A_Err (*AEGP_GetLayerID)(AEGP_LayerH layerH, AEGP_LayerIDVal* layer_idP);
  A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH layerH, const A_Time* comp_timeP, A_Matrix4* transformP);
  AEGP_UnusedSlot AEGP_GetLayerToWorldXformFromView;
  AEGP_UnusedSlot AEGP_SetLayerName;
  AEGP_UnusedSlot AEGP_GetLayerParent;
  AEGP_UnusedSlot AEGP_SetLayerParent;
  AEGP_UnusedSlot AEGP_DeleteLayer;
  AEGP_UnusedSlot AEGP_DuplicateLayer;
  A_Err (*AEGP_GetLayerFromLayerID)(AEGP_CompH parent_compH, AEGP_LayerIDVal id, AEGP_LayerH* layerPH);
} AEGP_LayerSuite11;

// "AEGP Comp Suite" version 11 (the leading part up to what is used).
typedef struct AEGP_CompSuite11 {
  AEGP_UnusedSlot AEGP_GetCompFromItem;
  A_Err (*AEGP_GetItemFromComp)(AEGP_CompH compH, AEGP_ItemH* itemPH);
  AEGP_UnusedSlot AEGP_GetCompDownsampleFactor;
  AEGP_UnusedSlot AEGP_SetCompDownsampleFactor;
  AEGP_UnusedSlot AEGP_GetCompBGColor;
  AEGP_UnusedSlot AEGP_SetCompBGColor;
  A_Err (*AEGP_GetCompFlags)(AEGP_CompH compH, AEGP_CompFlags* comp_flagsP);
  AEGP_UnusedSlot AEGP_GetCompShowLayerNameOrSourceName;
  AEGP_UnusedSlot AEGP_SetCompShowLayerNameOrSourceName;
  AEGP_UnusedSlot AEGP_GetCompShowBlendModes;
  AEGP_UnusedSlot AEGP_SetCompShowBlendModes;
  AEGP_UnusedSlot AEGP_GetCompFramerate;
  AEGP_UnusedSlot AEGP_SetCompFrameRate;
  A_Err (*AEGP_GetCompShutterAnglePhase)(AEGP_CompH compH, A_Ratio* angle, A_Ratio* phase);
} AEGP_CompSuite11;

// "AEGP Item Suite" version 10 (the leading part up to what is used).
typedef struct AEGP_ItemSuite10 {
  AEGP_UnusedSlot AEGP_GetFirstProjItem;
  AEGP_UnusedSlot AEGP_GetNextProjItem;
  AEGP_UnusedSlot AEGP_GetActiveItem;
  AEGP_UnusedSlot AEGP_IsItemSelected;
  AEGP_UnusedSlot AEGP_SelectItem;
  AEGP_UnusedSlot AEGP_GetItemType;
  AEGP_UnusedSlot AEGP_GetTypeName;
  AEGP_UnusedSlot AEGP_GetItemName;
  AEGP_UnusedSlot AEGP_SetItemName;
  AEGP_UnusedSlot AEGP_GetItemID;
  AEGP_UnusedSlot AEGP_GetItemFlags;
  AEGP_UnusedSlot AEGP_SetItemUseProxy;
  AEGP_UnusedSlot AEGP_GetItemParentFolder;
  AEGP_UnusedSlot AEGP_SetItemParentFolder;
  AEGP_UnusedSlot AEGP_GetItemDuration;
  AEGP_UnusedSlot AEGP_GetItemCurrentTime;
  A_Err (*AEGP_GetItemDimensions)(AEGP_ItemH itemH, A_long* widthPL, A_long* heightPL);
  A_Err (*AEGP_GetItemPixelAspectRatio)(AEGP_ItemH itemH, A_Ratio* pix_aspect_ratioPRt);
} AEGP_ItemSuite10;

// "AEGP Camera Suite" version 2 (the leading part up to what is used).
typedef struct AEGP_CameraSuite2 {
  AEGP_UnusedSlot AEGP_GetCamera;
  A_Err (*AEGP_GetCameraType)(AEGP_LayerH camera_layerH, AEGP_CameraType* camera_typeP);
} AEGP_CameraSuite2;

// "AEGP Light Suite" version 2 (the leading part up to what is used).
typedef struct AEGP_LightSuite2 {
  A_Err (*AEGP_GetLightType)(AEGP_LayerH light_layerH, AEGP_LightType* light_typeP);
} AEGP_LightSuite2;

// Mask paths of the effect's layer, by the id a path parameter holds.
typedef struct PF_PathOutline* PF_PathOutlinePtr;
typedef struct PF_PathSegPrep* PF_PathSegPrepPtr;

// "PF Path Query Suite" version 1.
typedef struct PF_PathQuerySuite1 {
  PF_Err (*PF_NumPaths)(PF_ProgPtr effect_ref, A_long* num_pathsPL);
  PF_Err (*PF_PathInfo)(PF_ProgPtr effect_ref, A_long indexL, PF_PathID* unique_idP);
  PF_Err (*PF_CheckoutPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, A_long what_time, A_long time_step,
                            A_u_long time_scale, PF_PathOutlinePtr* pathPP);
  PF_Err (*PF_CheckinPath)(PF_ProgPtr effect_ref, PF_PathID unique_id, PF_Boolean changedB, PF_PathOutlinePtr pathP);
} PF_PathQuerySuite1;

// "PF Path Data Suite" version 1 (the leading part up to what is used).
// Lengths and points are in the layer's pixels.
typedef struct PF_PathDataSuite1 {
  PF_Err (*PF_PathIsOpen)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, PF_Boolean* openPB);
  PF_Err (*PF_PathNumSegments)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long* num_segmentsPL);
  AEGP_UnusedSlot PF_PathVertexInfo;
  PF_Err (*PF_PathPrepareSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long which_segL,
                                    A_long frequencyL, PF_PathSegPrepPtr* lengthPrepP);
  PF_Err (*PF_PathGetSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long which_segL,
                                PF_PathSegPrepPtr* lengthPrepP0, PF_FpLong* lengthPF);
  PF_Err (*PF_PathEvalSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, PF_PathSegPrepPtr* lengthPrepPP0,
                                 A_long which_segL, PF_FpLong lengthF, PF_FpLong* x, PF_FpLong* y);
  AEGP_UnusedSlot PF_PathEvalSegLengthDeriv1;
  PF_Err (*PF_PathCleanupSegLength)(PF_ProgPtr effect_ref, PF_PathOutlinePtr pathP, A_long which_segL,
                                    PF_PathSegPrepPtr* lengthPrepP);
} PF_PathDataSuite1;

// "PF PointParamSuite" version 1: a point parameter's value without the
// fixed-point rounding.
typedef struct PF_PointParamSuite1 {
  PF_Err (*PF_GetFloatingPointValueFromPointDef)(PF_ProgPtr effect_ref, const PF_ParamDef* param_def,
                                                 A_FloatPoint* fp_pointP);
} PF_PointParamSuite1;

// "PF Sampling8 Suite", "PF Sampling16 Suite", "PF SamplingFloat Suite",
// each version 1: nearest-neighbour, sub-pixel and area samplers of one
// depth. Positions are 16.16 pixels of params->src.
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
// Smart pre-render (PF_Cmd_SMART_PRE_RENDER) and smart render
// (PF_Cmd_SMART_RENDER): the extra records and their callbacks.
typedef A_long PF_ChannelMask;
typedef A_long PF_GPU_Framework;
typedef A_short PF_RenderOutputFlags;

// What is asked of a layer (or of the effect's output): a rectangle in the
// layer's pixels at the current resolution.
typedef struct {
  PF_LRect rect;
  PF_Field field;
  PF_ChannelMask channel_mask;
  PF_Boolean preserve_rgb_of_zero_alpha;
  char unused[3];
  A_long reserved[4];
} PF_RenderRequest;

// What a layer check-out will deliver.
typedef struct {
  PF_LRect result_rect;
  PF_LRect max_result_rect;
  PF_RationalScale par;
  A_long solid;
  PF_Boolean reservedB[3];
  A_long ref_width;
  A_long ref_height;
  A_long reserved[6];
} PF_CheckoutResult;

typedef struct {
  PF_RenderRequest output_request;
  A_short bitdepth;  // bits per channel: 8, 16 or 32
  const void* gpu_data;
  PF_GPU_Framework what_gpu;
  A_u_long device_index;
} PF_PreRenderInput;

typedef void (*PF_DeletePreRenderDataFunc)(void* pre_render_data);

typedef struct {
  PF_LRect result_rect;
  PF_LRect max_result_rect;
  PF_Boolean solid;
  PF_Boolean reserved;
  PF_RenderOutputFlags flags;
  void* pre_render_data;
  PF_DeletePreRenderDataFunc delete_pre_render_data_func;
} PF_PreRenderOutput;

typedef struct {
  PF_Err (*checkout_layer)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_idL,
                           const PF_RenderRequest* req, A_long what_time, A_long time_step, A_u_long time_scale,
                           PF_CheckoutResult* checkout_result);
  PF_Err (*GuidMixInPtr)(PF_ProgPtr effect_ref, A_u_long buf_sizeLu, const void* buf);
} PF_PreRenderCallbacks;

typedef struct {
  PF_PreRenderInput* input;
  PF_PreRenderOutput* output;
  PF_PreRenderCallbacks* cb;
} PF_PreRenderExtra;

typedef struct {
  PF_RenderRequest output_request;
  A_short bitdepth;  // bits per channel: 8, 16 or 32
  void* pre_render_data;
  const void* gpu_data;
  PF_GPU_Framework what_gpu;
  A_u_long device_index;
} PF_SmartRenderInput;

// A check-out id that pre-render did not check out, or one whose layer has
// no pixels, yields a null world.
typedef struct {
  PF_Err (*checkout_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_idL, PF_EffectWorld** pixels);
  PF_Err (*checkin_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_idL);
  PF_Err (*checkout_output)(PF_ProgPtr effect_ref, PF_EffectWorld** output);
} PF_SmartRenderCallbacks;

typedef struct {
  PF_SmartRenderInput* input;
  void* unused;
  PF_SmartRenderCallbacks* cb;
} PF_SmartRenderExtra;

// "DRAWBOT Supplier Suite" version 1.
typedef struct _DRAWBOT_ObjectRef* DRAWBOT_ObjectRef;
typedef DRAWBOT_ObjectRef DRAWBOT_ImageRef;
typedef struct DRAWBOT_SupplierSuite1 {
  AEGP_UnusedSlot NewPen;
  AEGP_UnusedSlot NewBrush;
  AEGP_UnusedSlot SupportsText;
  AEGP_UnusedSlot GetDefaultFontSize;
  AEGP_UnusedSlot NewDefaultFont;
  AEGP_UnusedSlot NewImageFromBuffer;
  AEGP_UnusedSlot NewPath;
  AEGP_UnusedSlot SupportsPixelLayoutBGRA;
  AEGP_UnusedSlot PrefersPixelLayoutBGRA;
  AEGP_UnusedSlot SupportsPixelLayoutARGB;
  AEGP_UnusedSlot PrefersPixelLayoutARGB;
  A_Err (*RetainObject)(DRAWBOT_ObjectRef in_obj_ref);
  A_Err (*ReleaseObject)(DRAWBOT_ObjectRef in_obj_ref);
} DRAWBOT_SupplierSuite1;

// The exported entry point's signature.
typedef PF_Err (*PF_EntryPointFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra);

}  // extern "C"
