// Stacks its children in one line, a column (direction 0) or a row (1), in
// the order they were added, with flexible spaces that share the free space
// and fixed gaps. It can fit its size along the line to its content, reach
// across to its parent's far edge, and lays itself out again when a child
// is shown, hidden or resized. The arithmetic is compute_flow's.
#pragma once

#include <cstdint>
#include <vector>

#include "twsdk/ui/core/flow_layout.h"
#include "twsdk/ui/widgets/widget.h"

namespace twsdk::ui {

class flow_panel : public widget {
public:
    flow_panel(std::int32_t direction, bool fit_to_content, bool track_child_sizes);

    // A flexible space: it takes a share of the free space.
    void add_break();
    // A fixed gap of the given size.
    void add_space(std::int32_t size);
    // Places the visible children; adding or removing a child does not.
    void layout();

    virtual void paint();

    std::int32_t direction() const { return direction_; }
    bool has_flexible() const { return has_flexible_; }

    bool stretch_cross = false;      // every child gets the panel's full cross size
    bool fill_parent_cross = false;  // reach across to the parent's far edge; nested
                                     // in a panel of the other direction, take a share

private:
    struct entry {
        widget* child;  // null for spaces and gaps
        flow_entry layout;
    };

    void on_created();
    void append_child(const event_info& e);
    void drop_child(const event_info& e);
    void on_resized(const event_info& e);
    void on_child_resized(widget* child, const event_info& e);
    void fit_to_parent();

    std::int32_t direction_;
    bool fit_to_content_;
    bool has_flexible_ = false;
    bool track_child_sizes_;
    std::vector<entry> entries_;
    bool laying_out_ = false;
    bool again_ = false;
};

}  // namespace twsdk::ui
