// Style keys, values and the cascade a widget reads its look through:
// the widget's remap, its own values, the application's theme, the built-in
// theme.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "twsdk/ui/core/geometry.h"

namespace twsdk::ui {

class event_object;

// A style name reduced to its hash. The NUL takes part in the hash, so the
// value differs from plain FNV-1a over the characters; every key of the
// program must be built this way because lookups compare hashes only.
struct style_key {
    std::uint64_t hash = 0;
    const char* name = nullptr;
    std::uint64_t length = 0;

    static constexpr std::uint64_t hash_bytes(const char* bytes, std::size_t count) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::size_t i = 0; i < count; ++i) {
            // Bytes are taken as signed chars and sign-extended.
            h ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(bytes[i])));
            h *= 0x100000001b3ull;
        }
        return h;
    }

    template <std::size_t N>
    constexpr style_key(const char (&literal)[N])  // NOLINT: keys are built from literals
        : hash(hash_bytes(literal, N)), name(literal), length(N) {}

    friend constexpr bool operator==(const style_key& a, const style_key& b) { return a.hash == b.hash; }
    friend constexpr bool operator!=(const style_key& a, const style_key& b) { return a.hash != b.hash; }
};

struct style_key_hash {
    std::size_t operator()(const style_key& key) const noexcept { return static_cast<std::size_t>(key.hash); }
};

using style_value = std::vector<std::uint8_t>;
using style_map = std::unordered_map<style_key, style_value, style_key_hash>;

struct color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr color() = default;
    constexpr explicit color(float all) : r(all), g(all), b(all), a(all) {}
    constexpr color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};

// A picture in the program's read-only data; the theme never owns the bytes.
struct image_value {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    std::int32_t frames = 1;
    float scale = 1.0f;
};

static_assert(sizeof(color) == 16, "a colour value is four floats");
static_assert(sizeof(image_value) == 24, "an image value is 24 bytes");

// The bytes of a value of one kind (bool, int, float, int pair, colour, rect,
// image): its in-memory little-endian layout.
template <class T>
style_value make_style_value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::is_array_v<T>,
                  "style values are plain bytes");
    style_value bytes(sizeof(T));
    std::memcpy(bytes.data(), &v, sizeof(T));
    return bytes;
}
inline style_value make_style_value(bool v) { return style_value{static_cast<std::uint8_t>(v ? 1 : 0)}; }
// Text: the UTF-8 bytes without a terminator.
inline style_value make_style_value(std::string_view text) { return style_value(text.begin(), text.end()); }
inline style_value make_style_value(const char* text) { return make_style_value(std::string_view(text)); }

// Reads a value of kind T. A value narrower than the kind reads as missing
// (false): nothing is read past its end.
template <class T>
bool read_style_value(const style_value& value, T& out) {
    static_assert(std::is_trivially_copyable_v<T>, "style values are plain bytes");
    if (value.size() < sizeof(T)) return false;
    std::memcpy(&out, value.data(), sizeof(T));
    return true;
}

// Two ints: first then second (margins, width and height, minimum and maximum).
struct int_pair {
    std::int32_t first = 0;
    std::int32_t second = 0;
};
static_assert(sizeof(int_pair) == 8 && sizeof(rect) == 16, "value widths of the style kinds");

// One row of an entry list (the built-in theme, an application's skin): a key
// and the bytes of a value of one kind. Image entries keep pointing at the
// picture's bytes; nothing is copied or decoded.
struct style_entry {
    style_key key;
    style_value value;

    style_entry(const style_key& k, const color& v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, float v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, std::int32_t v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, bool v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, const int_pair& v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, const rect& v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, const image_value& v) : key(k), value(make_style_value(v)) {}
    style_entry(const style_key& k, std::string_view text) : key(k), value(make_style_value(text)) {}
};

// One row of a generated entry table (the built-in theme, the installer's
// skin): a key and a value of one kind, as constant data. A table of
// style_entry builds every entry's bytes in one long function, which took
// clang with the sanitizers nearly two minutes to compile; rows are turned
// into entries by a loop (make_style_entries).
struct style_row {
    enum class kind : std::uint8_t { color, real, integer, boolean, pair, rect, image, text };

    style_key key;
    kind what;
    union {
        color color_value;
        float real_value;
        std::int32_t integer_value;
        bool boolean_value;
        int_pair pair_value;
        rect rect_value;
        image_value image;
        std::string_view text;
    };

    constexpr style_row(const style_key& k, const color& v) : key(k), what(kind::color), color_value(v) {}
    constexpr style_row(const style_key& k, float v) : key(k), what(kind::real), real_value(v) {}
    constexpr style_row(const style_key& k, std::int32_t v) : key(k), what(kind::integer), integer_value(v) {}
    constexpr style_row(const style_key& k, bool v) : key(k), what(kind::boolean), boolean_value(v) {}
    constexpr style_row(const style_key& k, const int_pair& v) : key(k), what(kind::pair), pair_value(v) {}
    constexpr style_row(const style_key& k, const rect& v) : key(k), what(kind::rect), rect_value(v) {}
    constexpr style_row(const style_key& k, const image_value& v) : key(k), what(kind::image), image(v) {}
    constexpr style_row(const style_key& k, std::string_view v) : key(k), what(kind::text), text(v) {}
};

// The entries of a table's rows, in row order: each as style_entry's own
// constructor for that kind makes it.
std::vector<style_entry> make_style_entries(const style_row* rows, std::size_t count);

// A map from an entry list, in list order; where a key comes twice the first
// entry wins.
style_map make_style_map(const std::vector<style_entry>& entries);

// The application's theme (empty until make_active) and the built-in theme.
const style_map& active_theme();
const style_map& default_theme();
// The entries of the built-in theme; called once, on first use.
style_map build_default_theme();

// The style sheet of one widget.
class theme {
public:
    using remap_map = std::unordered_map<style_key, style_key, style_key_hash>;

    style_map values;
    remap_map remaps;
    event_object* owner = nullptr;

    const style_value& find(const style_key& key) const;

    color get_color(const style_key& key) const;
    float get_float(const style_key& key) const;
    image_value get_image(const style_key& key) const;
    std::int32_t get_int(const style_key& key) const;
    bool get_bool(const style_key& key) const;
    int_pair get_pair(const style_key& key) const;
    rect get_rect(const style_key& key) const;
    // The UTF-8 bytes of a text value; empty when missing.
    std::string_view get_text(const style_key& key) const;

    void set_bool(const style_key& key, bool v);
    void set_int(const style_key& key, std::int32_t v);
    void set_color(const style_key& key, const color& v);
    void set_remap(const style_key& key, const style_key& target);
    // Any kind, as bytes from make_style_value.
    void set_value(const style_key& key, style_value bytes) { store(key, std::move(bytes)); }

    static void make_active(const style_map& skin);

private:
    void store(const style_key& key, style_value bytes);
    void notify(const style_key& key);
};

}  // namespace twsdk::ui
