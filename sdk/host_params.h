// Effect parameters as the host's plug-in interface defines them: the
// parameter record with one definition per parameter type, their flag words,
// and the arbitrary-data requests (PF_Cmd_ARBITRARY_CALLBACK).
#pragma once

#include "sdk/host_core.h"

extern "C" {

// Parameter type codes, stored in PF_ParamDef::param_type (a 4-byte A_long). The values are fixed
// integers, not positions: 16 and 17 are held by reserved names, so PF_Param_POINT_3D is 18, and
// RESERVED is -1.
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
  PF_Param_RESERVED2 = 16,
  PF_Param_RESERVED3 = 17,
  PF_Param_POINT_3D = 18,
};

// Bits for PF_ParamDef::flags. Two pairs of names share a bit: START_COLLAPSED is COLLAPSE_TWIRLY
// (1 << 5), and USE_VALUE_FOR_OLD_PROJECTS and LAYER_PARAM_IS_TRACKMATTE are both 1 << 7, so a
// flags word alone cannot say which of the two was meant.
enum {
  PF_ParamFlag_RESERVED1 = 1 << 0,
  PF_ParamFlag_CANNOT_TIME_VARY = 1 << 1,
  PF_ParamFlag_CANNOT_INTERP = 1 << 2,
  PF_ParamFlag_RESERVED2 = 1 << 3,
  PF_ParamFlag_RESERVED3 = 1 << 4,
  PF_ParamFlag_COLLAPSE_TWIRLY = 1 << 5,
  PF_ParamFlag_START_COLLAPSED = PF_ParamFlag_COLLAPSE_TWIRLY,
  PF_ParamFlag_SUPERVISE = 1 << 6,
  PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 1 << 7,
  PF_ParamFlag_LAYER_PARAM_IS_TRACKMATTE = 1 << 7,
  PF_ParamFlag_EXCLUDE_FROM_HAVE_INPUTS_CHANGED = 1 << 8,
  PF_ParamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1 << 9,
};

// Bits for PF_ParamDef::ui_flags; they combine with |, and PF_PUI_NONE (0) means that no bit is
// set.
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

// Powers of two, so they combine. They are written into uu.change_flags, which shares its 4 bytes
// with uu.id, so writing one overwrites the other.
enum {
  PF_ChangeFlag_NONE = 0,
  PF_ChangeFlag_CHANGED_VALUE = 1,
  PF_ChangeFlag_RESERVED = 2,
  PF_ChangeFlag_SET_TO_VARY = 4,
  PF_ChangeFlag_SET_TO_CONSTANT = 8,
};

// These go into PF_ValueDisplayFlags, which is a 16-bit unsigned type, so only bits 0 to 15 can
// ever be used here.
enum {
  PF_ValueDisplayFlag_NONE = 0,
  PF_ValueDisplayFlag_PERCENT = 1 << 0,
  PF_ValueDisplayFlag_PIXEL = 1 << 1,
  PF_ValueDisplayFlag_RESERVED1 = 1 << 2,
  PF_ValueDisplayFlag_REVERSE = 1 << 3,
};

// The values for PF_FloatSliderDef::fs_flags.
enum { PF_FSliderFlag_NONE = 0, PF_FSliderFlag_WANT_PHASE = 1 };

// The value texts are held in the record itself.
typedef struct {
  // Each text array holds up to PF_MAX_EFFECT_PARAM_NAME_LEN characters plus the terminating null.
  PF_ParamValue value;
  A_char value_str[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  A_char value_desc[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  // Two separate ranges are kept, valid_min/valid_max and slider_min/slider_max, each as 32-bit
  // integers.
  PF_ParamValue valid_min, valid_max;
  PF_ParamValue slider_min, slider_max;
  // Spelled "dephault" here and in every record, because "default" is a reserved word in C and
  // C++.
  PF_ParamValue dephault;
} PF_SliderDef;

typedef struct {
  // A 16.16 fixed-point value, like the limits and the default below: 1.0 is 65536, and the range
  // ends just short of ±32768.
  PF_Fixed value;
  A_char value_str[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  A_char value_desc[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_Fixed valid_min, valid_max;
  PF_Fixed slider_min, slider_max;
  PF_Fixed dephault;
  A_short precision;
  PF_ValueDisplayFlags display_flags;
} PF_FixedSliderDef;

typedef struct {
  // value and phase are doubles, but the limits and the default are floats (PF_FpShort), so the
  // bounds keep only float precision.
  PF_FpLong value;
  PF_FpLong phase;
  A_char value_desc[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_FpShort valid_min, valid_max;
  PF_FpShort slider_min, slider_max;
  PF_FpShort dephault;
  A_short precision;
  PF_ValueDisplayFlags display_flags;
  PF_FSliderFlags fs_flags;
  PF_FpShort curve_tolerance;
  PF_Boolean useExponent;
  PF_FpShort exponent;
} PF_FloatSliderDef;

typedef struct {
  // These coordinates are 16.16 fixed point. The three reserved bytes and the one-byte
  // restrict_bounds fill offsets 8 to 11, so x_dephault starts at 12 with no padding.
  PF_Fixed x_value, y_value;
  A_char reserved[3];
  PF_Boolean restrict_bounds;
  PF_Fixed x_dephault, y_dephault;
} PF_PointDef;

typedef struct {
  // Unlike PF_PointDef, the coordinates and their defaults here are doubles, each 8 bytes.
  PF_FpLong x_value, y_value, z_value;
  PF_FpLong x_dephault, y_dephault, z_dephault;
  char reserved[16];
} PF_Point3DDef;

// An angle, its default and its limits, all in 16.16 fixed point.
typedef struct { PF_Fixed value; PF_Fixed dephault; PF_Fixed valid_min, valid_max; } PF_AngleDef;

// The default is one byte; the label follows after two reserved fields.
typedef struct {
  // Layout: value takes offsets 0 to 3, dephault 4, reserved 5, reserved1 6 to 7. That places the
  // pointer union at 8, which is already aligned for an 8-byte pointer.
  PF_ParamValue value;
  PF_Boolean dephault;
  A_char reserved;
  A_short reserved1;
  union { const A_char* nameptr; } u;
} PF_CheckBoxDef;

// PF_Pixel stores its bytes in the order alpha, red, green, blue.
typedef struct { PF_Pixel value; PF_Pixel dephault; } PF_ColorDef;

typedef struct {
  PF_ParamValue value;  // 1-based choice number
  A_short num_choices;
  A_short dephault;
  union { const A_char* namesptr; } u;  // choices joined by '|'
} PF_PopupDef;

typedef struct {
  // id is 16 bits. The pad field brings dephault to an 8-byte boundary. Both handles are
  // PF_ArbitraryH, a void** master pointer whose target is the data block.
  A_short id;
  A_short pad;
  PF_ArbitraryH dephault;
  PF_ArbitraryH value;
  void* refconPV;
} PF_ArbitraryDef;

// path_id is an unsigned 32-bit PF_PathID.
typedef struct { PF_PathID path_id; A_long reserved0; A_long dephault; } PF_PathDef;

typedef struct { PF_ParamValue value; union { const A_char* namesptr; } u; } PF_ButtonDef;

// Every definition shares the same storage, and the union is as large as its largest member.
// Reading a member other than the one that was written reads the bytes of a different layout.
typedef union {
  PF_LayerDef ld;
  PF_SliderDef sd;
  PF_FixedSliderDef fd;
  PF_AngleDef ad;
  PF_CheckBoxDef bd;
  PF_ColorDef cd;
  PF_PointDef td;
  PF_PopupDef pd;
  PF_FloatSliderDef fs_d;
  PF_ArbitraryDef arb_d;
  PF_PathDef path_d;
  PF_ButtonDef button_d;
  PF_Point3DDef point3d_d;
} PF_ParamDefUnion;

// PF_ParamList is a pointer to pointers, so a list is an array of pointers to these records, not
// an array of records.
typedef struct PF_ParamDef {
  union { A_long id; PF_ChangeFlags change_flags; } uu;
  PF_ParamUIFlags ui_flags;
  A_short ui_width;
  A_short ui_height;
  PF_ParamType param_type;
  // The name is held in the record, with room for the terminating null.
  A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_ParamFlags flags;
  A_long unused;
  PF_ParamDefUnion u;
} PF_ParamDef, *PF_ParamDefPtr, **PF_ParamList;

// ---------------------------------------------------------------------------
// Arbitrary data requests (PF_Cmd_ARBITRARY_CALLBACK)
enum {
  // The values for which_function. Each one selects a matching *_func_params struct in
  // PF_ArbParamsExtra::u.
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
// The answer to a compare request, written through compare_func_params.compareP.
enum { PF_ArbCompare_EQUAL = 0, PF_ArbCompare_LESS = 1, PF_ArbCompare_MORE = 2, PF_ArbCompare_NOT_EQUAL = 3 };
enum { PF_ArbPrint_NONE = 0, PF_ArbPrint_ABBREVIATED = 1 };

// which_function says which member of u is filled. Members whose names end in P or PH are
// pointers, for example arbPH, dst_arbPH, flat_data_sizePLu and compareP.
typedef struct {
  PF_FunctionSelector which_function;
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
    struct { void* refconPV; PF_ArbitraryH a_arbH; PF_ArbitraryH b_arbH;
             PF_ArbCompareResult* compareP; } compare_func_params;
    struct { void* refconPV; PF_ArbitraryH arbH; A_u_long* print_sizePLu; } print_size_func_params;
    struct { void* refconPV; PF_ArbPrintFlags print_flags; PF_ArbitraryH arbH; A_u_long print_sizeLu;
             A_char* print_bufferPC; } print_func_params;
    struct { void* refconPV; const A_char* bufPC; A_u_long bytes_to_scanLu; PF_ArbitraryH* arbPH; } scan_func_params;
  } u;
} PF_ArbParamsExtra;

}  // extern "C"
