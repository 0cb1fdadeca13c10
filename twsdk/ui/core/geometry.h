// Geometry of the toolkit: device-independent units (96 per inch) in signed
// 32-bit integers, and the one rounding rule every conversion uses.
#pragma once

#include <cmath>
#include <cstdint>

namespace twsdk::ui {

struct rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr rect() = default;
    constexpr rect(std::int32_t x_, std::int32_t y_, std::int32_t w, std::int32_t h)
        : x(x_), y(y_), width(w), height(h) {}
    void zero() { *this = rect(); }
    constexpr bool is_zero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    friend constexpr bool operator==(const rect& a, const rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const rect& a, const rect& b) { return !(a == b); }
};

struct point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const point& a, const point& b) { return a.x == b.x && a.y == b.y; }
};

struct size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend constexpr bool operator==(const size& a, const size& b) {
        return a.width == b.width && a.height == b.height;
    }
};

// Nearest integer, halves away from zero.
inline std::int32_t round_half_away(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// MulDiv semantics (rounded, 64-bit intermediate) without the Win32 call, so
// unit conversions are testable natively. A zero divisor yields -1 as MulDiv
// does.
inline std::int32_t mul_div(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return -1;
    const std::int64_t p = std::int64_t(value) * numerator;
    const std::int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (p < 0) != (denominator < 0);
    const std::int64_t q =
        ((p < 0 ? -p : p) + half) / (denominator < 0 ? -std::int64_t(denominator) : denominator);
    return static_cast<std::int32_t>(negative ? -q : q);
}

inline std::int32_t dips_to_pixels(std::int32_t dips, std::int32_t dpi) {
    return mul_div(dips, dpi, 96);
}
inline std::int32_t pixels_to_dips(std::int32_t pixels, std::int32_t dpi) {
    return mul_div(pixels, 96, dpi);
}

}  // namespace twsdk::ui
