// Conversions between Unix seconds and Windows file times (100-ns units
// since 1601-01-01 UTC), safe for every input.
#pragma once

#include <cstdint>
#include <limits>

namespace twsdk::ui {

inline constexpr std::int64_t filetime_epoch_offset_seconds = 11644473600;  // 1601 -> 1970
inline constexpr std::int64_t filetime_units_per_second = 10000000;

// Reads a file time as a signed count, as the system stores it; truncates
// toward zero. Cannot overflow.
constexpr std::int64_t filetime_to_unix_seconds(std::uint64_t filetime) {
    return static_cast<std::int64_t>(filetime) / filetime_units_per_second - filetime_epoch_offset_seconds;
}

// Clamped to what a file time can hold: times before 1601 become 1601,
// times past the largest signed file time become that time.
constexpr std::uint64_t unix_seconds_to_filetime(std::int64_t seconds) {
    constexpr std::int64_t earliest = -filetime_epoch_offset_seconds;
    constexpr std::int64_t latest =
        std::numeric_limits<std::int64_t>::max() / filetime_units_per_second - filetime_epoch_offset_seconds;
    if (seconds <= earliest) return 0;
    if (seconds >= latest) return static_cast<std::uint64_t>((latest + filetime_epoch_offset_seconds) * filetime_units_per_second);
    return static_cast<std::uint64_t>((seconds + filetime_epoch_offset_seconds) * filetime_units_per_second);
}

}  // namespace twsdk::ui
