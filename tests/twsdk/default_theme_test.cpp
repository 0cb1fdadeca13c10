/*
 * Checks the built-in theme. default_theme_entries() yields the table as an ordered list of key
 * and value pairs, default_theme() holds the same entries as a map looked up by style_key, and a
 * theme object reads values and pictures out of it. The tests pin the entry count and order, and
 * the presence of every key the widgets read. They also check the byte layout of sampled values of
 * each stored type, and the PNG header, frame count and scale of pictures. Finally they cover
 * lookups of absent keys and which entry make_style_map keeps when a name repeats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <variant>

#include "twsdk/ui/core/default_theme.h"
#include "twsdk/ui/core/styles.h"

namespace twsdk::ui {
namespace {

TEST(DefaultTheme, HoldsEveryKeyOnceInTableOrder) {
    const std::vector<style_entry> entries = default_theme_entries();
    // The list and the map must both hold 534 entries; a map keeps one value per key, so a lower
    // map count would mean a repeated name.
    ASSERT_EQ(entries.size(), 534u);
    EXPECT_EQ(default_theme().size(), 534u) << "a key is listed twice";

    // Spot checks of the list order, from the first entry (0) to the last (533).
    const struct {
        std::size_t index;
        const char* name;
    } order[] = {
        {0, "default_back_color"},       {4, "checkbox_back_color"},        {24, "message_popup_image"},
        {85, "button_color_normal"},     {129, "tooltip_back_color"},       {229, "input_border_color"},
        {244, "scroll_button_back_color"}, {253, "label_font_name"},        {281, "editparam_height"},
        {516, "curve_editor_mark_control_image"}, {533, "list_item_font_size"},
    };
    for (const auto& o : order) {
        EXPECT_STREQ(entries[o.index].key.name, o.name) << "at " << o.index;
        // A key's length counts the terminating zero byte: "default_back_color" has 18 characters,
        // so its length is 19.
        EXPECT_EQ(entries[o.index].key.length, std::strlen(o.name) + 1);
    }
}

// Keys the toolkit's widgets read, each with a value in the built-in theme.
TEST(DefaultTheme, HoldsEveryKeyTheWidgetsRead) {
    const char* const read_by_widgets[] = {
    "default_back_color", "default_back_color_disabled", "default_border_color",
    "default_border_width", "button_color_normal", "button_color_hover", "button_color_toggle",
    "button_color_pressed", "button_round_edges", "button_round_radius",
    "button_border_color_normal", "button_border_color_hover", "button_border_color_focus",
    "button_font_name", "button_font_style", "button_font_weight", "button_font_color",
    "button_font_color_hover", "button_font_color_pressed", "button_font_size",
    "button_font_alignment", "button_font_vertical_alignment", "button_text_underlined",
    "button_text_clip", "button_text_margins", "button_image", "button_image_filter_multiply",
    "button_image_filter_multiply_area", "button_image_strech", "button_back_image",
    "button_auto_size", "button_auto_size_min_max", "button_reset_hover", "checkbox_back_color",
    "checkbox_border_color_focus", "checkbox_font_name", "checkbox_font_style",
    "checkbox_font_weight", "checkbox_font_color", "checkbox_font_size", "checkbox_text_gap",
    "checkbox_image", "label_font_name", "label_font_style", "label_font_weight", "label_font_size",
    "label_font_color", "label_text_align", "label_text_valign", "label_text_underlined",
    "scroll_button_back_color", "scroll_button_line_color", "scroll_button_arrow_image",
    "scroll_bar_back_color", "scroll_bar_line_color", "scroll_back_color", "scroll_min_size",
    "scroll_speed_multiplier", "scroll_auto_hide", "tooltip_back_color", "tooltip_border_color",
    "tooltip_border_color_1", "tooltip_font_name", "tooltip_font_style", "tooltip_font_weight",
    "tooltip_font_color", "tooltip_font_size", "tooltip_title_font_name",
    "tooltip_title_font_style", "tooltip_title_font_weight", "tooltip_title_font_color",
    "tooltip_title_font_size", "input_border_color", "input_border_color_hover",
    "input_round_edges", "input_round_radius", "input_selection_color", "input_ime_cursor_color",
    "input_ime_block_color", "input_font_name", "input_font_style", "input_font_weight",
    "input_font_size", "input_font_color", "input_font_color_selected", "input_inside_margins",
    "input_font_default_text_color", "message_popup_back_color", "message_popup_font_name",
    "message_popup_font_style", "message_popup_font_weight", "message_popup_font_color",
    "message_popup_font_size", "message_popup_text_align", "message_popup_button_align",
    "message_popup_image", "message_popup_window_margins", "message_popup_component_margins",
    };
    for (const char* name : read_by_widgets) {
        // The key is built with an empty name and given only the hash of the name's bytes plus its
        // terminating zero, so the test expects the lookup to match on that hash alone.
        style_key key("");
        key.hash = style_key::hash_bytes(name, std::strlen(name) + 1);
        auto it = default_theme().find(key);
        ASSERT_NE(it, default_theme().end()) << name;
        // A present key with an empty value would give widgets nothing to read.
        EXPECT_FALSE(it->second.empty()) << name;
    }
}

// One expected value; the alternative held in the variant chooses how the stored bytes are
// compared below.
struct sample {
    style_key key;
    std::variant<color, float, std::int32_t, bool, int_pair, rect, std::string> value;
};

TEST(DefaultTheme, SampledValues) {
    const sample samples[] = {
        {"default_back_color", color(0, 0, 0, 0)},
        {"default_back_color_disabled", color(0, 0, 0, 1)},
        {"default_border_width", 1.0f},
        {"button_color_normal", color(0.173f, 0.176f, 0.192f, 1)},
        {"button_font_weight", std::int32_t(2)},
        {"button_font_alignment", std::int32_t(1)},
        {"button_round_edges", false},
        {"button_auto_size_min_max", int_pair{65, 0}},
        {"button_image_filter_multiply_area", rect(0, 0, 0, 0)},
        {"checkbox_border_color_focus", color(0.255f, 0.584f, 0.753f, 1)},
        {"checkbox_text_gap", std::int32_t(5)},
        {"label_font_size", 11.0f},
        {"input_font_size", 12.0f},
        {"input_inside_margins", int_pair{3, 3}},
        {"scroll_min_size", std::int32_t(50)},
        {"tooltip_font_color", color(0.655f, 0.655f, 0.655f, 1)},
        {"message_popup_window_margins", int_pair{20, 20}},
        {"message_popup_component_margins", std::int32_t(10)},
        {"button_font_name", std::string("Tahoma")},
        {"multicolumn_font_name", std::string("Verdana")},
        {"editparam_float_divider", std::string(",  ")},
    };
    // A theme made with no arguments; the test reads the built-in values through its find.
    theme sheet;
    for (const sample& s : samples) {
        SCOPED_TRACE(s.key.name);
        // find hands back the stored value as raw bytes.
        const style_value& v = sheet.find(s.key);
        std::visit(
            [&](const auto& expected) {
                using T = std::decay_t<decltype(expected)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    // Strings are stored as their characters alone: "Tahoma" must be exactly 6
                    // bytes, since a trailing zero byte would make the built string differ.
                    EXPECT_EQ(std::string(v.begin(), v.end()), expected);
                } else if constexpr (std::is_same_v<T, bool>) {
                    // A bool takes one byte, any nonzero byte reading as true.
                    ASSERT_EQ(v.size(), 1u);
                    EXPECT_EQ(v[0] != 0, expected);
                } else {
                    // Every other type is stored as a copy of its in-memory bytes, so size and
                    // bytes must match the C++ object exactly, e.g. 4 bytes for std::int32_t(50).
                    ASSERT_EQ(v.size(), sizeof(T));
                    EXPECT_EQ(std::memcmp(v.data(), &expected, sizeof(T)), 0);
                }
            },
            s.value);
    }
}

// Pictures: the PNG's own header gives its size; the value gives frames
// and scale. Keys that hold no picture keep their frames and scale too.
TEST(DefaultTheme, Pictures) {
    // Reads width and height from the PNG header: 8 signature bytes, then the IHDR chunk's 4-byte
    // length and 4-byte type, so the width sits at offset 16 and the height at 20, both
    // big-endian; 24 bytes cover both.
    auto png_size = [](const image_value& img) {
        EXPECT_GE(img.size, 24u);
        static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        EXPECT_EQ(std::memcmp(img.data, signature, 8), 0);
        auto be32 = [&](int at) {
            // Joins four bytes most significant first, so bytes 00 00 00 0E give 14.
            return (std::uint32_t(img.data[at]) << 24) | (img.data[at + 1] << 16) | (img.data[at + 2] << 8) |
                   img.data[at + 3];
        };
        return std::make_pair(be32(16), be32(20));
    };
    // In each entry with more than one frame the height is the width times the frame count, e.g.
    // 18 × 8 = 144.
    const struct {
        style_key key;
        std::uint32_t width, height;
        std::int32_t frames;
        float scale;
    } pictures[] = {
        {"checkbox_image", 14, 28, 2, 1.0f},          {"message_popup_image", 28, 24, 1, 1.0f},
        {"scroll_button_arrow_image", 8, 8, 1, 1.0f}, {"multicontrol_lock_image", 18, 144, 8, 1.0f},
        {"browser_alien_image", 20, 20, 1, 1.0f},     {"editparam_image_default_image", 256, 256, 1, 1.0f},
        {"node_port_output_image", 40, 80, 2, 4.0f},  {"curve_editor_mark_control_image", 44, 132, 3, 4.0f},
    };
    theme sheet;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.key.name);
        const image_value img = sheet.get_image(p.key);
        // ASSERT ends the test here, before png_size would read through a null pointer.
        ASSERT_NE(img.data, nullptr);
        EXPECT_EQ(png_size(img), std::make_pair(p.width, p.height));
        EXPECT_EQ(img.frames, p.frames);
        EXPECT_EQ(img.scale, p.scale);
    }
    // The check box strip has no alpha channel (colour type 2, RGB).
    EXPECT_EQ(sheet.get_image("checkbox_image").data[25], 2);
    // Three browser keys share one picture.
    EXPECT_EQ(sheet.get_image("browser_pack_image").data, sheet.get_image("browser_alien_image").data);

    // button_image is in the theme but holds no picture: no data and size 0, with frames and scale
    // of 1.
    const image_value none = sheet.get_image("button_image");
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.size, 0u);
    EXPECT_EQ(none.frames, 1);
    EXPECT_EQ(none.scale, 1.0f);
    // Zero frames and scale come back as 0 here, so get_image puts no default of 1 in their place.
    const image_value zero = sheet.get_image("dropdown_icon_image");
    EXPECT_EQ(zero.frames, 0);
    EXPECT_EQ(zero.scale, 0.0f);
}

// Names absent from the table: theme::find gives an empty value rather than failing, and the map
// holds no entry for them.
TEST(DefaultTheme, KeysOutsideTheTableAreMissing) {
    theme sheet;
    EXPECT_TRUE(sheet.find("installer_banner_image").empty());
    EXPECT_EQ(default_theme().count(style_key("skin_back_color")), 0u);
}

TEST(DefaultTheme, EntryListKeepsTheFirstOfATwiceNamedKey) {
    // Two entries are named "k": the map keeps one, so 3 entries make 2 keys, and the first value,
    // 1, wins over the later 2.
    const style_map map = make_style_map({{"k", std::int32_t(1)}, {"k", std::int32_t(2)}, {"j", true}});
    ASSERT_EQ(map.size(), 2u);
    std::int32_t v = 0;
    // read_style_value reports whether it succeeded and writes the decoded value into v.
    ASSERT_TRUE(read_style_value(map.at("k"), v));
    EXPECT_EQ(v, 1);
}

}  // namespace
}  // namespace twsdk::ui
