/*
 * Implements the widget tree: parent and child links, creation, geometry with anchors,
 * invalidation, and enabled and visible state that children inherit. Each state change is raised
 * through the event registry (created, resized, moved, shown, parent_resized and others) for other
 * objects to handle. Effective state combines the widget's own flag with the inherited flag that
 * propagate_enabled and propagate_visible push down, so these run whenever a flag or a parent
 * changes. create_child puts a child under a parent: it copies the window, creates the child,
 * raises created and then adds the child.
 */
#include "twsdk/ui/widgets/widget.h"

#include <algorithm>

#include "twsdk/ui/platform/window.h"

namespace twsdk::ui {

namespace {

event_registry& registry() {
    return event_registry::instance();
}

// Places the data pointer in the event's data word; resized and moved pass a two-int32 array with
// the old size or position.
void raise(widget* w, event_id id, const void* data = nullptr) {
    registry().raise(w, id, 2, 1, reinterpret_cast<std::uintptr_t>(data), 0);
}

}  // namespace

widget::widget() {
    style.owner = this;
}

// The window and parent drop their pointers first and the children are orphaned. Listeners then
// hear destroyed before the registry forgets this object, so destroyed handlers still run.
widget::~widget() {
    if (window_) window_->forget_widget(this);
    if (parent_) parent_->remove_child(this);
    // Children are not deleted; they only lose their parent.
    for (widget* child : children_) child->parent_ = nullptr;
    raise(this, event_id::destroyed);
    registry().remove_object(this);
}

void widget::create_child(widget& parent, widget& child, const rect& r) {
    // Window and parent are set before create, so create can append to the tab order and inherit
    // the parent's state.
    child.window_ = parent.window_;
    child.parent_ = &parent;
    child.create(r);
    raise(&child, event_id::created);
    // Added after created is raised, so created handlers already see parent_ while the parent's
    // children_ does not list the child yet.
    parent.add_child(&child);
}

void widget::create(const rect& r) {
    rect_ = r;
    target_rect_ = r;
    // A disabled widget becomes enabled again when created.
    if (!enabled_) {
        enabled_ = true;
        for (widget* child : children_) propagate_enabled(*child, inherited_enabled_);
        raise(this, event_id::enabled);
        redraw(false);
    }
    set_visible(true);
    if (window_) window_->append_tab_order(this);
    if (parent_) {
        propagate_enabled(*this, parent_->is_enabled(true));
        propagate_visible(*this, parent_->is_visible(true));
    }
    created_ = true;
}

void widget::add_child(widget* c) {
    c->parent_ = this;
    raise(c, event_id::parent_changed, this);
    // The child learns the parent's current size through parent_resized.
    const std::int32_t size[2] = {rect_.width, rect_.height};
    raise(c, event_id::parent_resized, size);
    // The child inherits this widget's effective state: a parent that is
    // itself hidden or disabled through an ancestor hides or disables it too.
    propagate_enabled(*c, is_enabled(true));
    propagate_visible(*c, is_visible(true));
    children_.push_back(c);
    raise(this, event_id::child_added, c);
}

void widget::detach_child(widget* c) {
    c->parent_ = nullptr;
    // A detached child becomes a root: its inherited flags reset to true and its subtree is
    // recomputed from its own flags.
    c->inherited_enabled_ = true;
    for (widget* g : c->children_) propagate_enabled(*g, c->enabled_);
    c->inherited_visible_ = true;
    for (widget* g : c->children_) propagate_visible(*g, c->visible_);
    raise(c, event_id::parent_shown);
    raise(this, event_id::child_removed, c);
}

void widget::drop_child_connections(widget* c) {
    auto it = child_connections_.find(c);
    if (it == child_connections_.end()) return;
    for (connection_id id : it->second) registry().disconnect(id);
    child_connections_.erase(it);
}

void widget::remove_child(widget* c) {
    // Every occurrence goes, and a widget that is not a child leaves the list
    // as it was.
    auto end = std::remove(children_.begin(), children_.end(), c);
    // A widget that is not a child changes nothing. Otherwise it is detached once and the
    // connections made through connect_child are dropped.
    if (end == children_.end()) return;
    children_.erase(end, children_.end());
    detach_child(c);
    drop_child_connections(c);
}

void widget::remove_all_children() {
    // Moves the list out first, so handlers of detach events see children_ empty.
    const std::vector<widget*> old = std::move(children_);
    children_.clear();
    for (widget* c : old) detach_child(c);
    for (auto& [child, ids] : child_connections_)
        for (connection_id id : ids) registry().disconnect(id);
    child_connections_.clear();
}

// Records each connection under its child, so remove_child and remove_all_children can disconnect
// it.
connection_id widget::connect_child(widget* child, event_id id, event_handler handler) {
    const connection_id c = registry().connect(child, this, id, std::move(handler));
    child_connections_[child].push_back(c);
    return c;
}

void widget::set_rect(const rect& r, bool remember) {
    const rect old = rect_;
    // Negative sizes clamp to 0, while the remembered target rect keeps them as passed.
    rect_ = rect(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    if (remember) target_rect_ = r;
    // Before creation only the rects change: no events and no redraw.
    if (!created_) return;
    const bool resized = old.width != rect_.width || old.height != rect_.height;
    const bool moved = old.x != rect_.x || old.y != rect_.y;
    if (resized) {
        // The events carry the old size, not the new one.
        const std::int32_t size[2] = {old.width, old.height};
        raise(this, event_id::resized, size);
        for (widget* child : children_) {
            raise(child, event_id::parent_resized, size);
            // Each child gets parent_resized first, and then its anchors are applied to the new
            // size.
            child->apply_anchors(rect_.width, rect_.height);
        }
    }
    if (moved) {
        const std::int32_t pos[2] = {old.x, old.y};
        raise(this, event_id::moved, pos);
        for (widget* child : children_) raise(child, event_id::parent_moved, pos);
    }
    // The parent repaints the old area only if the old rect had area.
    if ((resized || moved) && old.width > 0 && old.height > 0 && parent_) parent_->redraw(false);
    redraw(false);
}

// Writes rect_ directly without raising events. For example, parent width 300 with left 10 and
// right 20 gives x 10 and width 270; right 20 alone with width 50 gives x 230.
void widget::apply_anchors(std::int32_t pw, std::int32_t ph) {
    if (anchor_right.set) {
        if (anchor_left.set) {
            rect_.x = anchor_left.distance;
            rect_.width = pw - anchor_left.distance - anchor_right.distance;
        } else {
            rect_.x = pw - anchor_right.distance - rect_.width;
        }
    } else if (anchor_left.set) {
        rect_.x = anchor_left.distance;
    }
    if (anchor_bottom.set) {
        if (anchor_top.set) {
            rect_.y = anchor_top.distance;
            rect_.height = ph - anchor_bottom.distance - anchor_top.distance;
        } else {
            rect_.y = ph - anchor_bottom.distance - rect_.height;
        }
    } else if (anchor_top.set) {
        rect_.y = anchor_top.distance;
    }
    redraw(false);
}

void widget::redraw(bool update_now) {
    if (!created_ || !window_) return;
    if (rect_.width > 0 && rect_.height > 0) {
        // Maps the rect to window coordinates: each ancestor scales it and then offsets it by its
        // own position. For example, x 10 under a parent with scale 2 at x 100 gives 120.
        double x = rect_.x, y = rect_.y, w = rect_.width, h = rect_.height;
        for (const widget* a = parent_; a; a = a->parent_) {
            x *= a->scale;
            y *= a->scale;
            w *= a->scale;
            h *= a->scale;
            x += a->rect_.x;
            y += a->rect_.y;
        }
        // Both edges are rounded and the size is their difference, so adjacent rects share an
        // edge.
        if (!window_->redraw_suspended)
            window_->invalidate(rect(round_half_away(x), round_half_away(y),
                                     round_half_away(x + w) - round_half_away(x),
                                     round_half_away(y + h) - round_half_away(y)));
    }
    // update_now flushes even when the widget has no area.
    if (update_now && !window_->redraw_suspended) window_->update_now();
}

void widget::set_enabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    // Children stay enabled only if this widget is enabled itself and through its ancestors.
    for (widget* child : children_) propagate_enabled(*child, v && inherited_enabled_);
    raise(this, v ? event_id::enabled : event_id::disabled);
    redraw(false);
}

// Each level passes down the AND of the inherited and own flags, so disabling an ancestor disables
// the whole subtree's effective state while the own flags stay as they are.
void widget::propagate_enabled(widget& w, bool v) {
    w.inherited_enabled_ = v;
    for (widget* c : w.children_) propagate_enabled(*c, v && w.enabled_);
}

void widget::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    for (widget* child : children_) propagate_visible(*child, v && inherited_visible_);
    raise(this, v ? event_id::shown : event_id::hidden);
    redraw(false);
}

void widget::propagate_visible(widget& w, bool v) {
    w.inherited_visible_ = v;
    for (widget* c : w.children_) propagate_visible(*c, v && w.visible_);
    // Raised after the subtree is updated, for every node visited, even when its value did not
    // change.
    raise(&w, v ? event_id::parent_shown : event_id::parent_hidden);
}

bool widget::is_visible(bool effective) const {
    return effective ? visible_ && inherited_visible_ : visible_;
}

void widget::set_back_color(const color& c) {
    style.set_color("default_back_color", c);
    // A hidden widget only stores the colour.
    if (is_visible(true)) redraw(false);
}

void widget::start_timer(std::int32_t key, std::uint32_t interval_ms) {
    // Without a window, timers do nothing.
    if (window_) window_->native().start_timer(this, key, interval_ms);
}

void widget::kill_timer(std::int32_t key) {
    if (window_) window_->native().kill_timer(this, key);
}

}  // namespace twsdk::ui
