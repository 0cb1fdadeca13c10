// User-interface text table.
//
// The 227 English texts that the user sees as effect-parameter, group,
// element and popup names. Indices are stable vocabulary shared with the
// effect host layer, so they are never renumbered.
#pragma once
#include <cstdint>

constexpr int32_t kUiTextCount = 227;

// Text of entry `index`; the empty text of entry 0 for any index outside
// 0..226. The pointer is static: callers may keep it (FlareParam names do).
const char* UiText(int32_t index);
