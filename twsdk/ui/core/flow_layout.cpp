#include "twsdk/ui/core/flow_layout.h"

#include <algorithm>

namespace twsdk::ui {

namespace {

// Sums run in 64 bits; results come back into the 32-bit geometry.
std::int32_t narrow(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

flow_result compute_flow(std::int32_t direction, bool stretch_cross, size panel, std::vector<flow_entry>& entries) {
    const bool column = flow_is_column(direction);
    const std::int32_t panel_main = column ? panel.height : panel.width;
    const std::int32_t panel_cross = column ? panel.width : panel.height;

    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (flow_entry& e : entries) {
        count += e.expand;
        if (e.kind == flow_kind::fixed_gap) sum += e.gap;
        if (e.kind != flow_kind::widget) continue;
        const std::int32_t current = column ? e.bounds.height : e.bounds.width;
        if (!e.laid_main || *e.laid_main != current) e.own_main = current;
        if (e.visible) sum += e.own_main;
    }
    // Truncated toward zero, and negative when the content is larger than
    // the panel: expanding entries then shrink.
    const std::int64_t share = count ? (std::int64_t(panel_main) - sum) / count : 0;

    flow_result result;
    result.placed.resize(entries.size());
    std::int64_t pos = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        flow_entry& e = entries[i];
        if (e.kind == flow_kind::flexible_space) {
            pos += share;
            continue;
        }
        if (e.kind == flow_kind::fixed_gap) {
            pos += e.gap;
            continue;
        }
        if (!e.visible) continue;
        const std::int64_t main = e.own_main + (e.expand ? share : 0);
        const std::int32_t cross = stretch_cross ? panel_cross : (column ? e.bounds.width : e.bounds.height);
        const std::int32_t main_min = column ? e.min_height : e.min_width;
        const std::int32_t cross_min = column ? e.min_width : e.min_height;
        const std::int32_t placed_main = std::max(narrow(main), main_min);
        const std::int32_t placed_cross = std::max(cross, cross_min);
        result.placed[i] = column ? rect(e.bounds.x, narrow(pos), placed_cross, placed_main)
                                  : rect(narrow(pos), e.bounds.y, placed_main, placed_cross);
        // A widget never holds a negative size: this is what it will report.
        e.laid_main = std::max(placed_main, 0);
        // The next entry follows the widget's own size, not its minimum.
        pos += main;
    }
    result.content = narrow(pos);
    return result;
}

}  // namespace twsdk::ui
