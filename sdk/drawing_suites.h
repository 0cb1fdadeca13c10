// The host's drawing suites, through which a custom user interface draws
// into the window an event names: the drawing reference of an event's
// context, the supplier of pens, brushes, images and paths, the surface
// they are drawn on, and the paths themselves. Same conventions as
// sdk/aegp_suites.h; sdk/abi_check.h checks the slots.
#pragma once

#include "sdk/aegp_suites.h"

extern "C" {

// Every object handle below is this one opaque pointer type, so pens, images and paths can all be
// passed to RetainObject and ReleaseObject, and the compiler cannot tell one kind from another.
typedef struct _DRAWBOT_ObjectRef* DRAWBOT_ObjectRef;
typedef DRAWBOT_ObjectRef DRAWBOT_SupplierRef;
typedef DRAWBOT_ObjectRef DRAWBOT_SurfaceRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PenRef;
typedef DRAWBOT_ObjectRef DRAWBOT_BrushRef;
typedef DRAWBOT_ObjectRef DRAWBOT_FontRef;
typedef DRAWBOT_ObjectRef DRAWBOT_ImageRef;
typedef DRAWBOT_ObjectRef DRAWBOT_PathRef;
// One byte, unlike SPBoolean, which is an int; using the wrong one would shift every field that
// follows it in a record.
typedef uint8_t DRAWBOT_Boolean;
typedef uint16_t DRAWBOT_UTF16Char;
typedef SPErr DRAWBOT_Err;

// Each of these is a C enum of the host's: 4 bytes.
typedef int32_t DRAWBOT_PixelLayout;
typedef int32_t DRAWBOT_AntiAliasPolicy;
typedef int32_t DRAWBOT_InterpolationPolicy;
typedef int32_t DRAWBOT_FillType;
typedef int32_t DRAWBOT_TextAlignment;
typedef int32_t DRAWBOT_TextTruncation;

enum {
  // A 24-bit layout packs three bytes per pixel and a 32-bit layout four; Straight and Premul say
  // whether the colour channels are premultiplied by alpha.
  kDRAWBOT_PixelLayout_24RGB = 0,
  kDRAWBOT_PixelLayout_24BGR = 1,
  kDRAWBOT_PixelLayout_32RGB = 2,
  kDRAWBOT_PixelLayout_32BGR = 3,
  kDRAWBOT_PixelLayout_32ARGB_Straight = 4,
  kDRAWBOT_PixelLayout_32ARGB_Premul = 5,
  kDRAWBOT_PixelLayout_32BGRA_Straight = 6,
  kDRAWBOT_PixelLayout_32BGRA_Premul = 7,
};
// Default and None share the value 0, so asking for the default policy gives no anti-aliasing.
enum { kDRAWBOT_AntiAliasPolicy_Default = 0, kDRAWBOT_AntiAliasPolicy_None = 0, kDRAWBOT_AntiAliasPolicy_Med = 1,
       kDRAWBOT_AntiAliasPolicy_High = 2 };
enum { kDRAWBOT_InterpolationPolicy_Default = 0, kDRAWBOT_InterpolationPolicy_None = 0,
       kDRAWBOT_InterpolationPolicy_Med = 1, kDRAWBOT_InterpolationPolicy_High = 2 };
// Winding shares 1 with Default, so the even-odd rule applies only when it is asked for by name.
enum { kDRAWBOT_FillType_EvenOdd = 0, kDRAWBOT_FillType_Default = 1, kDRAWBOT_FillType_Winding = 1 };
enum { kDRAWBOT_TextAlignment_Default = 0, kDRAWBOT_TextAlignment_Left = 0, kDRAWBOT_TextAlignment_Center = 1,
       kDRAWBOT_TextAlignment_Right = 2 };
enum { kDRAWBOT_TextTruncation_None = 0, kDRAWBOT_TextTruncation_End = 1, kDRAWBOT_TextTruncation_EndEllipsis = 2,
       kDRAWBOT_TextTruncation_PathEllipsis = 3 };

typedef struct { float red, green, blue, alpha; } DRAWBOT_ColorRGBA;
typedef struct { float x, y; } DRAWBOT_PointF32;
// An origin plus a size, not two corners; for example {10, 20, 100, 50} covers x from 10 to 110
// and y from 20 to 70.
typedef struct { float left, top, width, height; } DRAWBOT_RectF32;
typedef struct { int32_t left, top, width, height; } DRAWBOT_Rect32;
typedef struct { float mat[3][3]; } DRAWBOT_MatrixF32;

// "PF Effect Custom UI Suite" version 1: the drawing reference of an
// event's context.
#define kPFEffectCustomUISuite "PF Effect Custom UI Suite"
#define kPFEffectCustomUISuiteVersion 1
typedef struct PF_EffectCustomUISuite1 {
  // Takes the context handle of the event being handled and writes the drawing reference that
  // GetSupplier and GetSurface need.
  PF_Err (*PF_GetDrawingReference)(PF_ContextH effect_contextH, DRAWBOT_DrawRef* referenceP);
} PF_EffectCustomUISuite1;

// "DRAWBOT Draw Suite" version 1
#define kDRAWBOT_DrawSuite "DRAWBOT Draw Suite"
#define kDRAWBOT_DrawSuiteVersion 1
// One drawing reference yields both objects: the supplier makes the pens, images and paths, and
// the surface is what they are drawn on.
typedef struct DRAWBOT_DrawbotSuite1 {
  DRAWBOT_Err (*GetSupplier)(DRAWBOT_DrawRef in_drawbot_ref, DRAWBOT_SupplierRef* out_supplierP);
  DRAWBOT_Err (*GetSurface)(DRAWBOT_DrawRef in_drawbot_ref, DRAWBOT_SurfaceRef* out_surfaceP);
} DRAWBOT_DrawbotSuite1;

// "DRAWBOT Supplier Suite" version 1
#define kDRAWBOT_SupplierSuite "DRAWBOT Supplier Suite"
#define kDRAWBOT_SupplierSuiteVersion 1
// The order of the slots is the binary layout: each UnusedSlot holds the place of a function this
// plug-in never calls, and removing one would move NewImageFromBuffer and every later pointer onto
// the wrong host function.
typedef struct DRAWBOT_SupplierSuite1 {
  DRAWBOT_Err (*NewPen)(DRAWBOT_SupplierRef in_supplier_ref, const DRAWBOT_ColorRGBA* in_colorP, float in_size,
                        DRAWBOT_PenRef* out_penP);
  UnusedSlot NewBrush;
  UnusedSlot SupportsText;
  UnusedSlot GetDefaultFontSize;
  UnusedSlot NewDefaultFont;
  // in_row_bytes is the byte distance from one row to the next in in_dataP; with a 32-bit layout
  // and a width of 100, it must be at least 400.
  DRAWBOT_Err (*NewImageFromBuffer)(DRAWBOT_SupplierRef in_supplier_ref, int in_width, int in_height,
                                    int in_row_bytes, DRAWBOT_PixelLayout in_pl, const void* in_dataP,
                                    DRAWBOT_ImageRef* out_imageP);
  DRAWBOT_Err (*NewPath)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_PathRef* out_pathP);
  UnusedSlot SupportsPixelLayoutBGRA;
  UnusedSlot PrefersPixelLayoutBGRA;
  UnusedSlot SupportsPixelLayoutARGB;
  UnusedSlot PrefersPixelLayoutARGB;
  DRAWBOT_Err (*RetainObject)(DRAWBOT_ObjectRef in_obj_ref);
  DRAWBOT_Err (*ReleaseObject)(DRAWBOT_ObjectRef in_obj_ref);
} DRAWBOT_SupplierSuite1;

// "DRAWBOT Surface Suite" version 2
#define kDRAWBOT_SurfaceSuite "DRAWBOT Surface Suite"
#define kDRAWBOT_SurfaceSuiteVersion 2
// The layout is that of version 2, the version requested by kDRAWBOT_SurfaceSuiteVersion; the name
// and the version must be kept in step with it.
typedef struct DRAWBOT_SurfaceSuite2 {
  UnusedSlot PushStateStack;
  UnusedSlot PopStateStack;
  UnusedSlot PaintRect;
  UnusedSlot FillPath;
  // Draws the outline of a path with a pen; both come from the supplier, and the path gets its
  // shape through the path suite.
  DRAWBOT_Err (*StrokePath)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_PenRef in_pen_ref,
                            DRAWBOT_PathRef in_path_ref);
  UnusedSlot Clip;
  UnusedSlot GetClipBounds;
  UnusedSlot IsWithinClipBounds;
  UnusedSlot Transform;
  UnusedSlot DrawString;
  DRAWBOT_Err (*DrawImage)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_ImageRef in_image_ref,
                           const DRAWBOT_PointF32* in_originP, float in_alpha);
  UnusedSlot SetInterpolationPolicy;
  UnusedSlot GetInterpolationPolicy;
  // in_policy is one of the kDRAWBOT_AntiAliasPolicy values above.
  DRAWBOT_Err (*SetAntiAliasPolicy)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_AntiAliasPolicy in_policy);
  UnusedSlot GetAntiAliasPolicy;
  UnusedSlot Flush;
  UnusedSlot GetTransformToScreenScale;
} DRAWBOT_SurfaceSuite2;

// "DRAWBOT Path Suite" version 1
#define kDRAWBOT_PathSuite "DRAWBOT Path Suite"
#define kDRAWBOT_PathSuiteVersion 1
typedef struct DRAWBOT_PathSuite1 {
  UnusedSlot MoveTo;
  UnusedSlot LineTo;
  UnusedSlot BezierTo;
  // Adds a rectangle to a path made by NewPath; the rectangle is given as an origin plus a size,
  // as in DRAWBOT_RectF32.
  DRAWBOT_Err (*AddRect)(DRAWBOT_PathRef in_path_ref, const DRAWBOT_RectF32* in_rectP);
  UnusedSlot AddArc;
  UnusedSlot Close;
} DRAWBOT_PathSuite1;

}  // extern "C"
