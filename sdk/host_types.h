// Scalar types, handles and the small value records of the effect host's
// plug-in interface (64-bit Windows: `long` is 4 bytes, pointers 8, default
// packing). Every other header in sdk/ builds on these. sdk/abi_check.h
// pins their sizes.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------------------
// Integers and reals
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef char A_char;  // signed on every compiler we build with
typedef uint8_t A_u_char;
typedef uint8_t A_Boolean;
typedef int64_t A_longlong;
typedef uint64_t A_u_longlong;
typedef intptr_t A_intptr_t;
typedef double A_FpLong;
typedef float A_FpShort;
typedef A_long A_Err;
typedef uint16_t A_UTF16Char;

typedef A_long PF_Err;
typedef A_long PF_Fixed;   // 16.16 fixed point (common/fixed_point.h converts)
typedef A_u_long PF_UFixed;
typedef signed char PF_Boolean;
typedef A_long PF_ParamIndex;
typedef A_long PF_ParamValue;
typedef double PF_FpLong;
typedef float PF_FpShort;
typedef A_long PF_Cmd;
typedef A_long PF_OutFlags;
typedef A_long PF_OutFlags2;
typedef A_long PF_InFlags;
typedef A_long PF_Quality;
typedef A_long PF_Field;
typedef A_long PF_ParamType;
typedef A_long PF_ParamFlags;
typedef A_long PF_ParamUIFlags;
typedef A_long PF_ChangeFlags;
typedef A_long PF_WorldFlags;
typedef A_long PF_NewWorldFlags;
typedef A_long PF_PlatDataID;
typedef A_long PF_ModeFlags;
typedef A_long PF_TransferMode;
typedef A_long PF_ChannelMask;
typedef A_long PF_GPU_Framework;
typedef A_long PF_FunctionSelector;
typedef A_long PF_ArbPrintFlags;
typedef A_long PF_CustomEventFlags;
typedef A_long PF_UIAlignment;
typedef A_long PF_EventType;
typedef A_long PF_EventInFlags;
typedef A_long PF_EventOutFlags;
typedef A_long PF_Modifiers;
typedef A_long PF_CursorType;
typedef A_long PF_WindowType;
typedef A_long PF_EffectArea;
typedef A_long PF_SampleEdgeBehav;  // a C enum of the host's: 4 bytes
typedef A_long PF_FSliderFlags;     // a C enum of the host's: 4 bytes
typedef A_long PF_ArbCompareResult; // a C enum of the host's: 4 bytes
typedef A_u_long PF_PathID;
typedef A_u_long PF_KeyCode;
typedef A_u_short PF_ValueDisplayFlags;
typedef A_u_short PF_RenderOutputFlags;
typedef A_u_short PF_SoundChannels;
typedef A_u_short PF_SoundFormat;
typedef A_u_short PF_SoundSampleSize;

// ---------------------------------------------------------------------------
// Handles and opaque references (8 bytes each)
typedef void** PF_Handle;  // master pointer: *handle is the block
typedef PF_Handle PF_ArbitraryH;
typedef struct PF_ProgressInfo* PF_ProgPtr;  // opaque per-effect reference
typedef void* PF_PixelPtr;
typedef struct _DRAWBOT_DrawRef* DRAWBOT_DrawRef;

// ---------------------------------------------------------------------------
// Small value records
typedef struct { A_short major, minor; } PF_SpecVersion;
typedef struct { A_long num; A_u_long den; } PF_RationalScale;
typedef struct { A_long left, top, right, bottom; } PF_Rect, PF_LRect;
typedef PF_LRect PF_UnionableRect;
typedef struct { A_long h, v; } PF_Point;
typedef struct { PF_Fixed x, y; } PF_FixedPoint;
typedef struct { A_u_char alpha, red, green, blue; } PF_Pixel, PF_Pixel8;
typedef struct { A_u_short alpha, red, green, blue; } PF_Pixel16;
typedef struct { PF_FpShort alpha, red, green, blue; } PF_PixelFloat, PF_Pixel32;
typedef struct { PF_FpLong mat[3][3]; } PF_FloatMatrix;

typedef struct { A_long value; A_u_long scale; } A_Time;
typedef struct { A_long num; A_u_long den; } A_Ratio;
typedef PF_LRect A_LRect;
typedef struct { A_long x, y; } A_LPoint;
typedef struct { A_FpLong x, y; } A_FloatPoint;
typedef struct { A_FpLong x, y, z; } A_FloatPoint3;
typedef struct { A_FpLong left, top, right, bottom; } A_FloatRect;
typedef struct { A_FpLong mat[4][4]; } A_Matrix4;

}  // extern "C"
