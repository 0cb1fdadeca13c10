// User-interface events (PF_Cmd_EVENT): the event extra record, the
// drawing context it names, one info record per event kind, and the
// coordinate callbacks the host passes along.
#pragma once

#include "sdk/host_core.h"

extern "C" {

enum {
  PF_Event_NONE = -1,
  PF_Event_NEW_CONTEXT = 0,
  PF_Event_ACTIVATE = 1,
  PF_Event_DO_CLICK = 2,
  PF_Event_DRAG = 3,
  PF_Event_DRAW = 4,
  PF_Event_DEACTIVATE = 5,
  PF_Event_CLOSE_CONTEXT = 6,
  PF_Event_IDLE = 7,
  PF_Event_KEYDOWN_OBSOLETE = 8,
  PF_Event_ADJUST_CURSOR = 9,
  PF_Event_KEYDOWN = 10,
  PF_Event_MOUSE_EXITED = 11,
  PF_Event_NUM_EVENTS = 12,
};

// evt_out_flags and evt_in_flags
enum { PF_EO_NONE = 0, PF_EO_HANDLED_EVENT = 1, PF_EO_ALWAYS_UPDATE = 2, PF_EO_NEVER_UPDATE = 4, PF_EO_UPDATE_NOW = 8 };
enum { PF_EI_NONE = 0, PF_EI_DONT_DRAW = 1 };

enum { PF_Window_NONE = -1, PF_Window_COMP = 0, PF_Window_LAYER = 1, PF_Window_EFFECT = 2, PF_Window_PREVIEW = 3 };
enum { PF_EA_NONE = 0, PF_EA_PARAM_TITLE = 1, PF_EA_CONTROL = 2 };

enum {
  PF_Mod_NONE = 0,
  PF_Mod_CMD_CTRL_KEY = 256,
  PF_Mod_SHIFT_KEY = 512,
  PF_Mod_CAPS_LOCK_KEY = 1024,
  PF_Mod_OPT_ALT_KEY = 2048,
  PF_Mod_MAC_CONTROL_KEY = 4096,
};

// The cursor kinds this plug-in may set (the host knows many more).
enum {
  PF_Cursor_NONE = 0,
  PF_Cursor_CUSTOM = 1,
  PF_Cursor_ARROW = 2,
  PF_Cursor_HOLLOW_ARROW = 3,
  PF_Cursor_WATCH_N_WAIT = 4,
  PF_Cursor_CROSSHAIRS = 8,
  PF_Cursor_EYEDROPPER = 13,
  PF_Cursor_HAND = 14,
  PF_Cursor_RESIZE_VERTICAL = 21,
  PF_Cursor_RESIZE_HORIZONTAL = 22,
  PF_Cursor_FINGER_POINTER = 23,
};

// The window an event belongs to. Reached through PF_ContextH.
typedef struct _PF_ContextRefcon* PF_ContextRefcon;
typedef struct {
  A_u_long magic;
  PF_WindowType w_type;
  PF_ContextRefcon reserved_flt;
  A_intptr_t plugin_state[4];
  DRAWBOT_DrawRef reserved_drawref;
  void* reserved_paneP;
  void* reserved_job_manageP;
} PF_Context, *PF_ContextP, **PF_ContextH;

// Clicks and drags.
typedef struct {
  A_u_long when;
  PF_Point screen_point;
  A_long num_clicks;
  PF_Modifiers modifiers;
  A_intptr_t continue_refcon[4];
  PF_Boolean send_drag;
  PF_Boolean last_time;
} PF_DoClickEventInfo;

typedef struct {
  PF_LRect update_rect;
  A_long depth;
} PF_DrawEventInfo;

typedef struct {
  A_u_long when;
  PF_Point screen_point;
  PF_KeyCode keycode;
  PF_Modifiers modifiers;
} PF_KeyDownEvent;

typedef struct {
  PF_Point screen_point;
  PF_Modifiers modifiers;
  PF_CursorType set_cursor;
} PF_AdjustCursorEventInfo;

typedef union {
  PF_DoClickEventInfo do_click;
  PF_DrawEventInfo draw;
  PF_KeyDownEvent key_down;
  PF_AdjustCursorEventInfo adjust_cursor;
} PF_EventUnion;

// Where in the effect-controls window the event happened.
typedef struct {
  PF_ParamIndex index;
  PF_EffectArea area;
  PF_LRect current_frame;
  PF_LRect param_title_frame;
  A_long horiz_offset;
} PF_EffectWindowInfo;

// Coordinate conversions between the layer, the composition and the
// window; `refcon` is passed back as the first argument.
typedef struct {
  void* refcon;
  PF_Err (*layer_to_comp)(void* refcon, PF_ContextH context, A_long curr_time, A_long time_scale,
                          PF_FixedPoint* pt);
  PF_Err (*comp_to_layer)(void* refcon, PF_ContextH context, A_long curr_time, A_long time_scale,
                          PF_FixedPoint* pt);
  void* get_comp2layer_xform;
  void* get_layer2comp_xform;
  PF_Err (*source_to_frame)(void* refcon, PF_ContextH context, PF_FixedPoint* pt);
  PF_Err (*frame_to_source)(void* refcon, PF_ContextH context, PF_FixedPoint* pt);
  void* info_draw_color;
  void* info_draw_text;
} PF_EventCallbacks;

typedef struct {
  PF_ContextH contextH;
  PF_EventType e_type;
  PF_EventUnion u;
  // The host's window union has a member per window kind; the effect
  // window's is the one this plug-in reads, and it fills the union.
  union {
    PF_EffectWindowInfo effect_win;
  };
  PF_EventCallbacks cbs;
  PF_EventInFlags evt_in_flags;
  PF_EventOutFlags evt_out_flags;
} PF_EventExtra;

}  // extern "C"
