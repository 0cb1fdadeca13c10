// The arithmetic of a flow panel's line: children, flexible spaces and fixed
// gaps placed one after another along a column or a row, the free space
// shared out among the entries that expand. Pure numbers, so the layout is
// tested natively; the flow panel widget applies the rectangles it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "twsdk/ui/core/geometry.h"

namespace twsdk::ui {

enum class flow_kind : std::int32_t { widget = 0, flexible_space = 1, fixed_gap = 2 };

// Direction 0 lays out a column, anything else a row.
constexpr bool flow_is_column(std::int32_t direction) {
    return direction == 0;
}

struct flow_entry {
    flow_kind kind = flow_kind::widget;
    bool expand = false;
    std::int32_t gap = 0;  // size of a fixed gap

    // A widget entry: the widget's state when the layout starts.
    bool visible = true;
    rect bounds;
    std::int32_t min_width = INT32_MIN;
    std::int32_t min_height = INT32_MIN;

    // Kept from one layout to the next. An expanding widget is placed at its
    // own size plus its share; its own size is remembered here, so a second
    // layout does not add the share again. A size that differs from what the
    // last layout gave the widget was set from outside and becomes its own.
    std::int32_t own_main = 0;
    std::optional<std::int32_t> laid_main;
};

struct flow_result {
    // Per entry: the rectangle a visible widget is given; empty for spaces,
    // gaps and hidden widgets, which keep their rect.
    std::vector<std::optional<rect>> placed;
    // Where the line ends: the content's total along the main axis.
    std::int32_t content = 0;
};

// Lays the entries out in a panel of the given size; stretch_cross gives every
// placed widget the panel's full cross size. Updates the entries' remembered
// sizes, so the caller applies every placed rectangle.
flow_result compute_flow(std::int32_t direction, bool stretch_cross, size panel, std::vector<flow_entry>& entries);

}  // namespace twsdk::ui
