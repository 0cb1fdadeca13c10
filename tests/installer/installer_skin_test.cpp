// The installer's skin: its pictures as generated at build time (format and
// pixel sizes read from the encoded bytes) and how widgets resolve keys once
// it is the active theme.
#include "installer/app/ui/installer_skin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "twsdk/ui/core/styles.h"

namespace {

using namespace twsdk::ui;
using installer::ApplyInstallerSkin;
using installer::InstallerSkinEntries;

enum class Format { png, jpeg };

struct Header {
    Format format;
    std::uint32_t width, height;
    bool rgba8;  // PNG: 8-bit RGBA; JPEG: baseline
};

std::uint32_t big_endian(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// The format and size an encoded picture declares; nothing when it is
// neither a PNG nor a JPEG with a frame header.
std::optional<Header> read_header(const image_value& v) {
    const std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (v.size >= 26 && std::memcmp(v.data, png_signature, 8) == 0 && std::memcmp(v.data + 12, "IHDR", 4) == 0)
        return Header{Format::png, big_endian(v.data + 16, 4), big_endian(v.data + 20, 4),
                      v.data[24] == 8 && v.data[25] == 6};
    if (v.size < 4 || v.data[0] != 0xFF || v.data[1] != 0xD8) return std::nullopt;
    // Walk the marker segments up to the first frame header.
    for (std::uint64_t at = 2; at + 4 <= v.size;) {
        if (v.data[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = v.data[at + 1];
        const std::uint32_t length = big_endian(v.data + at + 2, 2);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > v.size) return std::nullopt;
            return Header{Format::jpeg, big_endian(v.data + at + 7, 2), big_endian(v.data + at + 5, 2), marker == 0xC0};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

const style_value* entry_value(const std::vector<style_entry>& entries, const style_key& key) {
    for (const style_entry& e : entries)
        if (e.key == key) return &e.value;
    return nullptr;
}

TEST(InstallerSkin, PicturesHaveTheSkinsFormatsSizesFramesAndScales) {
    const struct {
        style_key key;
        Format format;
        std::uint32_t width, height;
        std::int32_t frames;
        float scale;
        std::int32_t dip_width, frame_dip_height;
    } cases[] = {
        {"banner_image", Format::jpeg, 900, 1000, 1, 1.0f, 900, 1000},
        {"background_image", Format::png, 576, 494, 1, 1.0f, 576, 494},
        {"logo_image", Format::png, 236, 72, 1, 2.0f, 118, 36},
        {"checkbox_image", Format::png, 14, 28, 2, 1.0f, 14, 14},
        {"installed_check_image", Format::png, 38, 72, 2, 2.0f, 19, 18},
    };
    const std::vector<style_entry> entries = InstallerSkinEntries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.name);
        const style_value* bytes = entry_value(entries, c.key);
        ASSERT_NE(bytes, nullptr);
        image_value v;
        ASSERT_TRUE(read_style_value(*bytes, v));
        EXPECT_EQ(v.frames, c.frames);
        EXPECT_EQ(v.scale, c.scale);
        const std::optional<Header> h = read_header(v);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->format, c.format);
        EXPECT_TRUE(h->rgba8) << "PNG pictures are 8-bit RGBA, the JPEG is baseline";
        EXPECT_EQ(h->width, c.width);
        EXPECT_EQ(h->height, c.height);
        EXPECT_EQ(std::int32_t(h->width / c.scale), c.dip_width);
        EXPECT_EQ(std::int32_t(h->height / c.scale) / c.frames, c.frame_dip_height);
    }
}

TEST(InstallerSkin, NoKeyComesTwice) {
    // A repeated key would silently lose one of its values in the map.
    const std::vector<style_entry> entries = InstallerSkinEntries();
    EXPECT_EQ(make_style_map(entries).size(), entries.size());
}

TEST(InstallerSkin, WidgetsFindTheSkinBeforeTheBuiltInTheme) {
    ApplyInstallerSkin();
    theme plain;
    // The skin's own values.
    EXPECT_EQ(plain.get_text("label_font_name"), "verdana");
    const color label = plain.get_color("label_font_color");
    EXPECT_FLOAT_EQ(label.r, 0.784f);
    EXPECT_FLOAT_EQ(label.a, 1.0f);
    // Left to the built-in theme.
    EXPECT_EQ(plain.get_float("label_font_size"), 11.0f);
    EXPECT_EQ(plain.get_pair("message_popup_window_margins").first, 20);
    // A pair read as one int gives its first value.
    EXPECT_EQ(plain.get_int("banner_size"), 450);
    EXPECT_EQ(plain.get_pair("banner_size").second, 500);
    // Only the skin's own spelling finds the summary rows' bold weight.
    theme summary_row;
    summary_row.set_remap("checkbox_font_weight", "installed_check_font_wight");
    EXPECT_EQ(summary_row.get_int("checkbox_font_weight"), 2);
    theme other_spelling;
    other_spelling.set_remap("checkbox_font_weight", "installed_check_font_weight");
    EXPECT_EQ(other_spelling.get_int("checkbox_font_weight"), 0);
}

}  // namespace
