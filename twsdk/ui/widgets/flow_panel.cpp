/*
 * Implements flow_panel. entries_ lists children in the order they were added, interleaved with
 * null-child spaces and gaps. layout copies each entry's settings together with the child's
 * current visibility, bounds and minimum sizes, hands them to compute_flow, stores the results
 * back and places the children, and can then fit the panel to its content. A layout call made
 * while another is running only sets again_, and the outer call repeats, for at most
 * max_layout_passes passes. The panel's own resize, its parent's resize, and a child's resize,
 * show or hide all lead back to layout.
 */
#include "twsdk/ui/widgets/flow_panel.h"

#include <algorithm>

#include "twsdk/ui/widgets/widget_support.h"

namespace twsdk::ui {

namespace {

// The previous size that resized events carry.
size previous_size(const event_info& e) {
    // For resized events, data points to two int32 values, the old width and the old height; a
    // null pointer gives an empty size.
    const auto* wh = reinterpret_cast<const std::int32_t*>(e.data);
    return wh ? size{wh[0], wh[1]} : size{};
}

// Nested layouts (a child resized by a layout lays its own panel out again)
// settle within a few passes; a child that keeps changing its own size on
// every pass cannot hold the panel in a loop.
constexpr int max_layout_passes = 4;

}  // namespace

flow_panel::flow_panel(std::int32_t direction, bool fit_to_content, bool track_child_sizes)
    : direction_(direction), fit_to_content_(fit_to_content), track_child_sizes_(track_child_sizes) {
    // Transparent unless the owner gives it a colour.
    style.set_color("default_back_color", color(0, 0, 0, 0));
    event_registry::instance().connect(this, this, event_id::created, &flow_panel::on_created);
}

void flow_panel::on_created() {
    auto& events = event_registry::instance();
    events.connect(this, this, event_id::child_added, &flow_panel::append_child);
    events.connect(this, this, event_id::child_removed, &flow_panel::drop_child);
    events.connect(this, this, event_id::paint, &flow_panel::paint);
    events.connect(this, this, event_id::resized, &flow_panel::on_resized);
    // fill_parent_cross is read only here, so it must be set before the created event to follow
    // the parent.
    if (fill_parent_cross || fit_to_content_) {
        events.connect(this, this, event_id::parent_resized, &flow_panel::fit_to_parent);
        fit_to_parent();
    }
}

// A break has no child and expand is true, so drop_child's recount keeps has_flexible_ true while
// any break remains.
void flow_panel::add_break() {
    entry e{nullptr, {}};
    e.layout.kind = flow_kind::flexible_space;
    e.layout.expand = true;
    entries_.push_back(e);
    has_flexible_ = true;
}

// A fixed gap never sets has_flexible_, so on its own it does not make the panel lay out again on
// resize.
void flow_panel::add_space(std::int32_t size) {
    entry e{nullptr, {}};
    e.layout.kind = flow_kind::fixed_gap;
    e.layout.gap = size;
    entries_.push_back(e);
}

void flow_panel::append_child(const event_info& e) {
    widget* c = reinterpret_cast<widget*>(e.data);
    if (!c) return;
    entry added{c, {}};
    // A panel of the other direction that reaches across takes a share here.
    if (auto* nested = dynamic_cast<flow_panel*>(c); nested && nested->direction_ != direction_)
        added.layout.expand = nested->fill_parent_cross;
    entries_.push_back(added);
    // Child resizes are followed only when requested; showing or hiding a child always lays the
    // panel out again.
    if (track_child_sizes_)
        connect_child(c, event_id::resized, [this, c](const event_info& r) { on_child_resized(c, r); });
    connect_child(c, event_id::hidden, [this](const event_info&) { layout(); });
    connect_child(c, event_id::shown, [this](const event_info&) { layout(); });
}

// Every entry for the removed widget goes; has_flexible_ is recounted because that widget may have
// been the only expanding entry.
void flow_panel::drop_child(const event_info& e) {
    widget* c = reinterpret_cast<widget*>(e.data);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [c](const entry& x) { return x.child == c; }),
                   entries_.end());
    has_flexible_ = std::any_of(entries_.begin(), entries_.end(), [](const entry& x) { return x.layout.expand; });
}

void flow_panel::paint() {
    renderer& r = painter_of(*this);
    r.set_fill_color(style.get_color("default_back_color"));
    r.fill_rect(rect(0, 0, bounds().width, bounds().height));
}

void flow_panel::layout() {
    // A nested call, for example one made by set_rect handlers during this pass, only asks for
    // another pass.
    if (laying_out_) {
        again_ = true;
        return;
    }
    laying_out_ = true;
    for (int pass = 0; pass < max_layout_passes; ++pass) {
        again_ = false;
        const rect panel = bounds();
        std::vector<flow_entry> line;
        std::vector<widget*> children;
        line.reserve(entries_.size());
        for (const entry& e : entries_) {
            flow_entry f = e.layout;
            if (e.child) {
                f.visible = e.child->is_visible(false);
                f.bounds = e.child->bounds();
                f.min_width = e.child->min_width;
                f.min_height = e.child->min_height;
            }
            line.push_back(f);
            children.push_back(e.child);
        }
        const flow_result result = compute_flow(direction_, stretch_cross, size{panel.width, panel.height}, line);
        // Whatever compute_flow leaves in each flow_entry is stored back, so it carries over into
        // the next layout.
        for (std::size_t i = 0; i < entries_.size() && i < line.size(); ++i) entries_[i].layout = line[i];
        // Handlers run inside set_rect and may add or remove children: the
        // widgets placed are the ones the pass started with.
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] && result.placed[i]) children[i]->set_rect(*result.placed[i], true);
        const std::int32_t main = flow_is_column(direction_) ? panel.height : panel.width;
        // Fitting resizes the panel along the line: a 200-tall column with 150 of content becomes
        // 150 tall, clamped at 0 and the minimum size. That set_rect can re-enter layout, which
        // sets again_ and causes another pass.
        if (fit_to_content_ && result.content != main) {
            const std::int32_t fitted = std::max(result.content, 0);
            rect r = bounds();
            (flow_is_column(direction_) ? r.height : r.width) = fitted;
            r.width = std::max(r.width, min_width);
            r.height = std::max(r.height, min_height);
            set_rect(r, true);
        }
        if (!again_) break;
    }
    laying_out_ = false;
}

void flow_panel::on_resized(const event_info& e) {
    const size old = previous_size(e);
    if (old == size{bounds().width, bounds().height}) return;
    // Without cross stretching or flexible entries, a resize is not treated as a reason to move
    // the children.
    if (stretch_cross || has_flexible_) layout();
}

// In a column, the width reaches the parent's right edge when fill_parent_cross is set, and the
// height reaches the bottom when there are flexible entries; a row swaps the two. With a parent
// 400 wide and the panel at x=50, the width becomes 350.
void flow_panel::fit_to_parent() {
    const widget* p = parent();
    if (!p || (direction_ != 0 && direction_ != 1)) return;
    const bool column = flow_is_column(direction_);
    rect r = bounds();
    const std::int32_t to_right = p->bounds().width - r.x, to_bottom = p->bounds().height - r.y;
    if (column ? fill_parent_cross : has_flexible_) r.width = to_right;
    if (column ? has_flexible_ : fill_parent_cross) r.height = to_bottom;
    r.width = std::max(r.width, min_width);
    r.height = std::max(r.height, min_height);
    set_rect(r, true);
    layout();
}

void flow_panel::on_child_resized(widget* child, const event_info& e) {
    if (direction_ != 0 && direction_ != 1) return;
    const size old = previous_size(e);
    const rect& now = child->bounds();
    const bool main_changed = flow_is_column(direction_) ? old.height != now.height : old.width != now.width;
    // In a row the height counts too (a child may grow taller than the row).
    const bool cross_changed = !flow_is_column(direction_) && old.height != now.height;
    if (main_changed || cross_changed) layout();
}

}  // namespace twsdk::ui
