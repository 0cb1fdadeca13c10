// The base of every control: geometry, its place in the widget tree,
// visibility and enabled state, its style sheet and name. Every change is
// announced through the event registry; derived widgets react by connecting
// handlers, never by polling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "twsdk/ui/core/events.h"
#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/styles.h"

namespace twsdk::ui {

class window;

// A distance to one of the parent's edges, applied when the parent resizes.
struct anchor {
    bool set = false;
    std::int32_t distance = 0;
};

class widget : public event_object {
public:
    widget();
    ~widget() override;

    virtual void add_child(widget* child);
    virtual void remove_child(widget* child);
    virtual void remove_all_children();
    virtual void redraw(bool update_now);
    virtual bool is_visible(bool effective) const;

    // The one way a widget is put under a parent: window and parent set,
    // create, `created` raised, then added to the parent's children.
    static void create_child(widget& parent, widget& child, const rect& r);

    // Realises the widget; its window (and parent, if any) are set first.
    void create(const rect& r);
    void set_rect(const rect& r, bool remember);
    void set_visible(bool v);
    void set_enabled(bool v);
    bool is_enabled(bool effective) const { return effective ? enabled_ && inherited_enabled_ : enabled_; }
    void set_name(std::string_view name) { name_.assign(name.data(), name.size()); }
    // Stores the colour as `default_back_color` in the widget's own sheet
    // and repaints it when it shows.
    void set_back_color(const color& c);
    void apply_anchors(std::int32_t parent_width, std::int32_t parent_height);

    // Sets the inherited flag of w and its subtree (no event for enabled;
    // parent_shown / parent_hidden for visible, deepest first).
    static void propagate_visible(widget& w, bool v);
    static void propagate_enabled(widget& w, bool v);

    // Connects a handler to one of a child's events on this widget's behalf;
    // removing the child disconnects it.
    connection_id connect_child(widget* child, event_id id, event_handler handler);

    // A repeating window timer raising `timer` (data = key) on this widget;
    // the one-argument form ticks every 500 ms. Nothing when it runs already.
    void start_timer(std::int32_t key, std::uint32_t interval_ms);
    void start_timer(std::int32_t key) { start_timer(key, 500); }
    void kill_timer(std::int32_t key);

    const rect& bounds() const { return rect_; }
    const rect& target_bounds() const { return target_rect_; }
    bool is_created() const { return created_; }
    widget* parent() const { return parent_; }
    window* owner_window() const { return window_; }
    const std::vector<widget*>& children() const { return children_; }
    const std::string& name() const { return name_; }
    bool inherited_visible() const { return inherited_visible_; }
    bool inherited_enabled() const { return inherited_enabled_; }

    // Set by owners and layouts; read by the window and the layouts.
    theme style;
    bool tab_stop = false;
    bool takes_bubbled_mouse = false;
    rect snap_tolerance;
    std::int32_t min_width = INT32_MIN;
    std::int32_t min_height = INT32_MIN;
    anchor anchor_top, anchor_bottom, anchor_left, anchor_right;
    float scale = 1.0f;

private:
    friend class window;

    void set_window(window* w) { window_ = w; }
    void detach_child(widget* child);
    void drop_child_connections(widget* child);

    bool created_ = false;
    std::unordered_map<widget*, std::vector<connection_id>> child_connections_;
    widget* parent_ = nullptr;
    window* window_ = nullptr;
    std::vector<widget*> children_;
    std::string name_ = "Widget";
    bool visible_ = false;
    bool inherited_visible_ = true;
    bool enabled_ = true;
    bool inherited_enabled_ = true;
    rect rect_;
    rect target_rect_;
};

}  // namespace twsdk::ui
