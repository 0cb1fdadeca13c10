// Events to an effect's custom control in the effect window, as the host
// sends them: a draw when the control shows or was invalidated, a click
// when the mouse goes down on it, and, while the plug-in asks for them,
// drag events until the mouse button comes up (the last one says so).
#include "fxhost/sim_host.h"
#include "fxhost/sim_ui_services.h"

namespace fxhost {

PF_Err SendControlEvent(SimHost& host, PF_EventType type, PF_ParamIndex index, const PF_Rect& frame,
                        PF_EventExtra* event, bool last_time) {
  SimDrawing& drawing = host.ui_services().drawing;
  drawing.context.w_type = PF_Window_EFFECT;
  *event = PF_EventExtra{};
  event->contextH = drawing.handle();
  event->e_type = type;
  event->effect_win.index = index;
  event->effect_win.area = PF_EA_CONTROL;
  event->effect_win.current_frame = frame;
  if (type == PF_Event_DRAW) {
    event->u.draw.update_rect = frame;
    event->u.draw.depth = 32;
  } else if (type == PF_Event_DO_CLICK || type == PF_Event_DRAG) {
    event->u.do_click.screen_point = PF_Point{frame.left + 10, frame.top + 10};
    event->u.do_click.num_clicks = 1;
    event->u.do_click.last_time = last_time;
  }
  return host.Call(PF_Cmd_EVENT, event);
}

namespace {

// Whether the plug-in invalidated anything since call number `since`.
bool InvalidatedSince(const SimDrawing& drawing, size_t since) {
  for (size_t i = since; i < drawing.calls.size(); ++i)
    if (drawing.calls[i].kind == DrawCall::kInvalidate) return true;
  return false;
}

}  // namespace

PressOutcome PressControl(SimHost& host, PF_ParamIndex index, const PF_Rect& frame, int drags) {
  PressOutcome out;
  SimDrawing& drawing = host.ui_services().drawing;
  PF_EventExtra event;
  // Redraws what the last event invalidated, as the host does before it
  // delivers the next one.
  auto redraw = [&](size_t since) {
    if (!InvalidatedSince(drawing, since)) return;
    PF_EventExtra draw;
    SendControlEvent(host, PF_Event_DRAW, index, frame, &draw);
    ++out.draws_sent;
  };

  size_t mark = drawing.calls.size();
  out.click = SendControlEvent(host, PF_Event_DO_CLICK, index, frame, &event);
  out.click_flags = event.evt_out_flags;
  out.send_drag = event.u.do_click.send_drag != 0;
  redraw(mark);
  if (out.click != PF_Err_NONE || !out.send_drag) return out;

  for (int i = 0; i < drags; ++i) {
    mark = drawing.calls.size();
    SendControlEvent(host, PF_Event_DRAG, index, frame, &event);
    ++out.drags_sent;
    redraw(mark);
  }
  mark = drawing.calls.size();
  out.release = SendControlEvent(host, PF_Event_DRAG, index, frame, &event, true);
  out.release_flags = event.evt_out_flags;
  ++out.drags_sent;
  redraw(mark);
  return out;
}

}  // namespace fxhost
