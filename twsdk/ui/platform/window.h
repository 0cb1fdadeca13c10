// The toolkit's top-level window: its native window, renderer and root
// widget; input routing to widgets, keyboard focus and Tab traversal, the
// paint walk, the modal loop, the tooltip registry and the rectangle
// animation.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "twsdk/ui/core/events.h"
#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/platform/native_window.h"
#include "twsdk/ui/platform/renderer.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

// What shows a hint on screen (the tooltip window). The window tells it
// when a hinted widget goes away, so it never reads a dead source.
class tooltip_view {
public:
    virtual ~tooltip_view() = default;
    virtual void show(point screen_px, const std::string& title, const std::string& text, widget* source) = 0;
    virtual void hide() = 0;
    virtual bool is_shown() const = 0;
    virtual widget* source() const = 0;
    virtual void forget_source() = 0;
};

struct tooltip_entry {
    rect region;  // relative to the widget; all zero: the whole widget
    std::string title;
    std::string text;
};

class ime_context;

class window : public event_object {
public:
    window();
    ~window() override;

    virtual void on_user_message(LPARAM lparam, WPARAM wparam) {}

    // Makes the hidden native window, the root widget and the renderer.
    void create(std::string_view title, const rect& dips, std::uint16_t flags);
    std::int32_t run_modal();
    void end_modal(std::int32_t result);
    void set_focus(widget* w, std::int32_t data);
    void dispatch(event_id code, std::uintptr_t data, std::uint64_t detail);

    // Paints the subtree of w; update is left, top, right, bottom in DIPs.
    void paint_widget(widget& w, const RECT& update);
    void paint_widget(renderer& r, widget& w, const RECT& update);
    // WM_PAINT: the update rectangle in pixels, brought to DIPs.
    void paint_update(const RECT& update_px);
    widget* hit_test(point p);

#ifndef TWSDK_PLUGIN_BUILD
    // The installer's hints. The plug-in's build has no tooltip window, so
    // no hint can be registered there and the tooltip timer never starts.
    void add_tooltip(widget& w, const rect& region, std::string_view title, std::string_view text);
#endif
    void remove_tooltips(widget* w);
    void tooltip_tick();
    void animation_tick();
    void start_animation(widget& w, std::uint32_t interval_ms = 15);
    void stop_animation(widget* w);

    // Invalidates a rectangle given in DIPs (converted to pixels, rounded
    // outwards) and asks for an immediate repaint.
    void invalidate(const rect& dips);
    void update_now();

    // Draws the whole window into a new premultiplied BGRA bitmap of the
    // client size at the window's DPI (screenshots and tests).
    bool render_to_pixels(std::vector<std::uint8_t>& bgra, std::int32_t& width, std::int32_t& height);

    bool wants_double_click();

    // The input-method state, made with the native window.
    ime_context* ime() { return ime_.get(); }
    native_window& native() { return native_; }
    const native_window& native() const { return native_; }
    // The renderer of the paint in progress (the window's own, or the one a
    // screenshot draws with), else the window's own.
    renderer* get_renderer() { return painting_ ? painting_ : renderer_.get(); }
    widget& root() { return *root_; }
    widget* focus() const { return focus_; }
    widget* hover() const { return hover_; }
    bool is_created() const { return created_; }
    const std::vector<widget*>& tab_order() const { return tab_order_; }
    std::int32_t modal_result() const { return modal_result_; }

    window* owner = nullptr;
    widget* caption_widget = nullptr;
    bool tab_navigation = true;
    bool tooltips_enabled = true;
    bool redraw_suspended = false;

    // Makes the tooltip window the first hint needs (`make_tooltip` unless
    // replaced; empty, as in the plug-in's build: hints are registered but
    // never shown).
    static std::function<std::unique_ptr<tooltip_view>(window&)> tooltip_factory;
    tooltip_view* tooltip() const { return tooltip_.get(); }

    // The widget that holds the pointer capture, process-wide.
    static widget* captured;

    // The registry of widgets a window refers to; widgets call these.
    void append_tab_order(widget* w) { tab_order_.push_back(w); }
    void forget_widget(widget* w);

private:
    void hide_tooltip();
    void move_focus(bool forward);
    widget* enabled_at_or_above(widget* w);
    widget* walk_hover_to_enabled();
    void resize_root(std::int32_t w, std::int32_t h);

    native_window native_;
    std::unique_ptr<ime_context> ime_;
    std::unique_ptr<renderer> renderer_;
    renderer* painting_ = nullptr;
    widget* focus_ = nullptr;
    widget* hover_ = nullptr;
    widget* drag_target_ = nullptr;
    std::vector<widget*> tab_order_;
    std::unique_ptr<tooltip_view> tooltip_;
    std::unordered_map<widget*, std::vector<tooltip_entry>> tooltips_;
    std::unordered_map<widget*, bool> animations_;
    float tooltip_elapsed_ = 0.0f;
    widget* tooltip_widget_ = nullptr;
    rect tooltip_region_;
    std::int32_t modal_result_ = 0;
    bool created_ = false;
    point paint_origin_;
    float paint_scale_ = 1.0f;
    widget* wheel_target_ = nullptr;
    double wheel_time_ = 0.0;
    point wheel_position_;
    bool swallow_mouse_up_ = false;
    bool tooltip_suppressed_ = false;
    std::unique_ptr<widget> root_;
};

}  // namespace twsdk::ui
