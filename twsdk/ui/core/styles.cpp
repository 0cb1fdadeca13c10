/*
 * Builds style maps from constant rows and resolves a widget's style through a cascade. The key
 * may be remapped once, then the widget's values, the shared active theme and the default theme
 * (built on first use) are searched in turn. When nothing matches, one shared empty value is
 * returned. Typed getters decode the found bytes and read too-short values as zero. Setters store
 * bytes and raise style_changed on the owner, if there is one.
 */
#include "twsdk/ui/core/styles.h"

#include "twsdk/ui/core/events.h"

namespace twsdk::ui {

namespace {

// This is a function-local static, so active_theme always returns the same map and make_active
// overwrites it in place.
style_map& active_theme_storage() {
    static style_map map;
    return map;
}

// A missing key resolves to this one empty value, which every getter reads as zero, false or empty
// text.
const style_value& empty_value() {
    static const style_value empty;
    return empty;
}

}  // namespace

std::vector<style_entry> make_style_entries(const style_row* rows, std::size_t count) {
    std::vector<style_entry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const style_row& row = rows[i];
        switch (row.what) {
        case style_row::kind::color: entries.emplace_back(row.key, row.color_value); break;
        case style_row::kind::real: entries.emplace_back(row.key, row.real_value); break;
        case style_row::kind::integer: entries.emplace_back(row.key, row.integer_value); break;
        case style_row::kind::boolean: entries.emplace_back(row.key, row.boolean_value); break;
        case style_row::kind::pair: entries.emplace_back(row.key, row.pair_value); break;
        case style_row::kind::rect: entries.emplace_back(row.key, row.rect_value); break;
        case style_row::kind::image: entries.emplace_back(row.key, row.image); break;
        case style_row::kind::text: entries.emplace_back(row.key, row.text); break;
        }
    }
    return entries;
}

style_map make_style_map(const std::vector<style_entry>& entries) {
    style_map map;
    // This allows at most one key per bucket on average; with the reserve below, the inserts never
    // rehash.
    map.max_load_factor(1.0f);
    map.reserve(entries.size());
    // emplace leaves an existing key alone, so for a duplicated key the first entry wins.
    for (const style_entry& entry : entries) map.emplace(entry.key, entry.value);
    return map;
}

const style_map& active_theme() { return active_theme_storage(); }

const style_map& default_theme() {
    static const style_map map = build_default_theme();
    return map;
}

const style_value& theme::find(const style_key& key) const {
    // One remap step only: a remap target is not remapped again, and the
    // remapped hash governs every later level.
    style_key probe = key;
    // Only the hash is replaced, and hashes alone drive equality and bucketing. A key remapped to
    // T is therefore looked up as T at every level below, and T's own remap is never consulted.
    if (auto remap = remaps.find(key); remap != remaps.end()) probe.hash = remap->second.hash;
    if (auto it = values.find(probe); it != values.end()) return it->second;
    const style_map& active = active_theme();
    if (auto it = active.find(probe); it != active.end()) return it->second;
    const style_map& builtin = default_theme();
    if (auto it = builtin.find(probe); it != builtin.end()) return it->second;
    return empty_value();
}

namespace {

// A value of kind T, or T's zero when the key is missing or too short.
template <class T>
T read_or_zero(const style_value& value) {
    T out{};
    return read_style_value(value, out) ? out : T{};
}

}  // namespace

color theme::get_color(const style_key& key) const { return read_or_zero<color>(find(key)); }

float theme::get_float(const style_key& key) const { return read_or_zero<float>(find(key)); }

image_value theme::get_image(const style_key& key) const { return read_or_zero<image_value>(find(key)); }

std::int32_t theme::get_int(const style_key& key) const { return read_or_zero<std::int32_t>(find(key)); }

bool theme::get_bool(const style_key& key) const {
    const style_value& v = find(key);
    // The first byte decides: an empty value is false and any nonzero first byte is true.
    return !v.empty() && v[0] != 0;
}

int_pair theme::get_pair(const style_key& key) const { return read_or_zero<int_pair>(find(key)); }

rect theme::get_rect(const style_key& key) const { return read_or_zero<rect>(find(key)); }

std::string_view theme::get_text(const style_key& key) const {
    const style_value& v = find(key);
    // The view points into the stored bytes, so it lasts only as long as that value is not
    // replaced.
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
}

void theme::store(const style_key& key, style_value bytes) {
    values[key] = std::move(bytes);
    notify(key);
}

void theme::notify(const style_key& key) {
    // Without an owner, the change is stored silently.
    if (owner)
        event_registry::instance().raise(owner, event_id::style_changed, 2, 1,
                                         reinterpret_cast<std::uintptr_t>(&key), 0);
}

void theme::set_bool(const style_key& key, bool v) { store(key, make_style_value(v)); }

void theme::set_int(const style_key& key, std::int32_t v) { store(key, make_style_value(v)); }

void theme::set_color(const style_key& key, const color& v) { store(key, make_style_value(v)); }

void theme::set_remap(const style_key& key, const style_key& target) {
    auto it = remaps.find(key);
    // Only a new or different target notifies; setting the same target again is silent.
    const bool changed = it == remaps.end() || it->second.hash != target.hash;
    if (it == remaps.end())
        remaps.emplace(key, target);
    else
        it->second = target;
    if (changed) notify(key);
}

void theme::make_active(const style_map& skin) {
    style_map& active = active_theme_storage();
    // The skin is copied, so later changes to the caller's map do not reach the active theme.
    // Passing active_theme() itself is skipped.
    if (&skin != &active) active = skin;
}

}  // namespace twsdk::ui
