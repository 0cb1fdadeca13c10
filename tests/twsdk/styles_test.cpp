/*
 * Exercises the style system: keys hashed while compiling, generated rows turned into entries, and
 * theme sheets that look a key up in their own values, then the active application theme, then the
 * built-in default theme, after following one remap. Typed getters read the leading bytes of a
 * stored value and fall back to zero-like values when it is missing, empty or too narrow. Setters
 * store fixed widths and raise style_changed on the sheet's owner. The fixture installs an empty
 * application theme around its tests, so sheets fall back to the default theme defined below.
 */
#include "twsdk/ui/core/styles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "twsdk/ui/core/events.h"

namespace twsdk::ui {
// This program's built-in theme: a few keys to walk the cascade with.
style_map build_default_theme() {
    // Holds a key for each cascade case the tests need: one held only here, one also in the active
    // theme, a remap target, a four-byte integer later read as a colour, and one hidden by an
    // empty own value.
    return style_map{
        {"in_default", make_style_value(color(0.1f))},
        {"in_both", make_style_value(color(0.2f))},
        {"target", make_style_value(color(0.3f))},
        {"remapped", make_style_value(color(0.4f))},
        {"default_float", make_style_value(11.0f)},
        {"narrow_color", make_style_value(std::int32_t{7})},
        {"hidden_by_empty", make_style_value(color(0.5f))},
    };
}
}  // namespace twsdk::ui

namespace {

using namespace twsdk::ui;

// Each test starts and ends with an empty application theme.
struct StylesTest : ::testing::Test {
    // make_active sets state that every sheet reads, so clearing it on both sides keeps one test's
    // theme out of the next.
    void SetUp() override { theme::make_active(style_map()); }
    void TearDown() override { theme::make_active(style_map()); }
};

// The length counts the NUL, so "abc" has length 4 and "default_back_color" 19, and the NUL is
// hashed too, which is why the key's hash differs from hash_bytes over the three letters; an empty
// key hashes one byte.
TEST(StyleKeyTest, HashIncludesTheTerminatingNul) {
    constexpr style_key abc("abc");
    static_assert(abc.hash == 0xfc17bb83ee075471ull, "computed when compiling");
    EXPECT_EQ(abc.length, 4u);
    EXPECT_STREQ(abc.name, "abc");
    // Plain FNV-1a over the three letters, for contrast.
    EXPECT_EQ(style_key::hash_bytes("abc", 3), 0xe71fa2190541574bull);
    EXPECT_EQ(style_key("default_back_color").length, 19u);
    EXPECT_EQ(style_key("").hash, style_key::hash_bytes("", 1));
}

TEST(StyleKeyTest, HighBytesAreSignExtended) {
    // 0x80 XORs in 0xFFFFFFFFFFFFFF80, not 0x80.
    std::uint64_t expected = 0xcbf29ce484222325ull;
    expected ^= 0xFFFFFFFFFFFFFF80ull;
    expected *= 0x100000001b3ull;
    expected *= 0x100000001b3ull;  // the NUL
    EXPECT_EQ(style_key("\x80").hash, expected);
}

TEST(StyleKeyTest, KeysCompareByHashOnly) {
    style_key a("same"), b("other");
    // Forcing equal hashes makes different names compare equal and share one map entry, so two
    // names whose hashes collide cannot be told apart.
    b.hash = a.hash;
    EXPECT_EQ(a, b);
    style_map map{{a, make_style_value(std::int32_t{1})}};
    EXPECT_EQ(map.count(b), 1u);
}

// A generated table's rows become the entries a list of style_entry holds,
// kind by kind and in row order, twin keys included.
TEST(StyleRowsTest, RowsBecomeTheEntriesOfTheirKinds) {
    static const std::uint8_t picture[] = {1, 2, 3};
    std::vector<style_row> rows;
    std::vector<style_entry> expected;
    // Each row is mirrored into the expected list, so the comparison covers every kind, including
    // an image with no data, empty text and a second "colour" row that must stay an entry of its
    // own.
    auto both = [&](const style_key& key, auto value) {
        rows.emplace_back(key, value);
        expected.emplace_back(key, value);
    };
    both("colour", color(0.1f, 0.2f, 0.3f, 0.4f));
    both("real", 11.5f);
    both("integer", std::int32_t(-7));
    both("off", false);
    both("on", true);
    both("pair", int_pair{3, -4});
    both("rect", rect{1, 2, 30, 40});
    both("image", image_value{picture, sizeof(picture), 8, 1.5f});
    both("no_image", image_value{nullptr, 0, 1, 1.0f});
    both("text", std::string_view("Tahoma"));
    both("empty_text", std::string_view(""));
    both("colour", color(0.9f));

    const std::vector<style_entry> entries = make_style_entries(rows.data(), rows.size());
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].key.name);
        EXPECT_EQ(entries[i].key.hash, expected[i].key.hash);
        EXPECT_STREQ(entries[i].key.name, expected[i].key.name);
        EXPECT_EQ(entries[i].value, expected[i].value);
    }
    EXPECT_TRUE(make_style_entries(rows.data(), 0).empty());
}

TEST(StyleMapTest, ListConstructionKeepsTheFirstOfTwinKeys) {
    // Of two list entries with the same key only the first is kept, while assignment through
    // operator[] overwrites it.
    style_map map{{"twin", make_style_value(std::int32_t{1})}, {"twin", make_style_value(std::int32_t{2})}};
    std::int32_t v = 0;
    ASSERT_TRUE(read_style_value(map.at("twin"), v));
    EXPECT_EQ(v, 1);
    map["twin"] = make_style_value(std::int32_t{3});
    ASSERT_TRUE(read_style_value(map.at("twin"), v));
    EXPECT_EQ(v, 3);
}

TEST_F(StylesTest, CascadeLevels) {
    theme::make_active(style_map{{"in_both", make_style_value(color(0.6f))},
                                 {"in_active", make_style_value(color(0.7f))},
                                 {"target", make_style_value(color(0.8f))}});
    theme sheet;
    sheet.values["own"] = make_style_value(color(0.9f));
    sheet.values["in_active"] = make_style_value(color(1.0f));
    sheet.set_remap("remapped", "target");
    sheet.set_remap("remapped_to_nothing", "nowhere");
    // A remap replaces the key at every level: the default theme holds "in_default", yet remapped
    // to "nowhere" it reads as missing instead of falling back to its own name.
    sheet.set_remap("in_default", "nowhere");

    struct Row {
        style_key key;
        float expected;  // one channel of the colour read; 0 = missing
    };
    const Row rows[] = {
        {"in_default", 0.0f},           // remapped to a key no level holds
        {"in_both", 0.6f},              // active theme before default
        {"in_active", 1.0f},            // own values before active theme
        {"own", 0.9f},
        {"remapped", 0.8f},             // target's value from the first level holding it
        {"remapped_to_nothing", 0.0f},
        {"target", 0.8f},
        {"nobody", 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.name);
        const color c = sheet.get_color(row.key);
        // A missing colour reads as all zeros, alpha included, and color(x) fills every channel,
        // so checking r and a separates a fallback from a found value.
        EXPECT_EQ(c.r, row.expected);
        EXPECT_EQ(c.a, row.expected);
    }

    // The default theme alone, through a sheet without remaps.
    theme plain;
    EXPECT_EQ(plain.get_color("in_default").g, 0.1f);
    EXPECT_EQ(plain.get_float("default_float"), 11.0f);
}

TEST_F(StylesTest, RemapsAreFollowedOnce) {
    theme sheet;
    sheet.values["t"] = make_style_value(color(0.25f));
    sheet.values["u"] = make_style_value(color(0.75f));
    sheet.set_remap("k", "t");
    sheet.set_remap("t", "u");
    // k goes to t and reads t's own 0.25; the second remap from t to u is not followed, which
    // would have given 0.75.
    EXPECT_EQ(sheet.get_color("k").r, 0.25f);
    // A value set under a remapped key is stored but not seen through the sheet.
    sheet.set_color("k", color(0.5f));
    EXPECT_EQ(sheet.get_color("k").r, 0.25f);
}

TEST_F(StylesTest, EmptyAndMissingValuesReadAsFallbacks) {
    theme sheet;
    // An empty own value stops the lookup: the default theme's 0.5 under this key is never
    // reached, and find and get_color both report nothing.
    sheet.values["hidden_by_empty"] = style_value();
    EXPECT_TRUE(sheet.find("hidden_by_empty").empty());
    EXPECT_EQ(sheet.get_color("hidden_by_empty").r, 0.0f);
    EXPECT_TRUE(sheet.find("nobody").empty());
    EXPECT_EQ(sheet.get_float("nobody"), 0.0f);
    // The image fallback is no data with one frame at scale 1, not all zeros.
    const image_value image = sheet.get_image("nobody");
    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(image.size, 0u);
    EXPECT_EQ(image.frames, 1);
    EXPECT_EQ(image.scale, 1.0f);
}

TEST_F(StylesTest, ValuesNarrowerThanTheirKindReadAsMissing) {
    theme sheet;
    // Four bytes held where a colour (16) or an image (24) is read.
    EXPECT_EQ(sheet.get_color("narrow_color").r, 0.0f);
    // Twenty-three bytes, one short of an image, so the getter reports no data.
    sheet.values["short_image"] = style_value(23, 0xFF);
    EXPECT_EQ(sheet.get_image("short_image").data, nullptr);
    sheet.values["short_float"] = style_value(3, 0x40);
    EXPECT_EQ(sheet.get_float("short_float"), 0.0f);
    std::int32_t v = 0;
    EXPECT_FALSE(read_style_value(style_value{1, 2}, v));
}

TEST_F(StylesTest, ImageAndWiderValuesReadTheirLeadingBytes) {
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    theme sheet;
    sheet.values["picture"] = make_style_value(image_value{png, sizeof png, 2, 4.0f});
    const image_value image = sheet.get_image("picture");
    // The image keeps the caller's pointer rather than the bytes, so the array must outlive the
    // stored value; here it is static.
    EXPECT_EQ(image.data, png);
    EXPECT_EQ(image.size, 4u);
    EXPECT_EQ(image.frames, 2);
    EXPECT_EQ(image.scale, 4.0f);
    style_value wide = make_style_value(color(0.5f, 0.25f, 0.125f, 1.0f));
    // One byte after the sixteen of a colour is ignored, and the leading bytes still read as that
    // colour.
    wide.push_back(9);
    sheet.values["wide"] = wide;
    EXPECT_EQ(sheet.get_color("wide").b, 0.125f);
}

TEST_F(StylesTest, IntBoolAndTextReaders) {
    theme sheet;
    sheet.set_int("an_int", -7);
    sheet.set_bool("a_bool", true);
    sheet.values["a_text"] = make_style_value("Tahoma");
    sheet.values["short_int"] = style_value(3, 0x7F);
    EXPECT_EQ(sheet.get_int("an_int"), -7);
    EXPECT_EQ(sheet.get_int("short_int"), 0) << "narrower than an int reads as missing";
    EXPECT_TRUE(sheet.get_bool("a_bool"));
    EXPECT_FALSE(sheet.get_bool("nobody"));
    // Text is read back over its stored bytes, which carry no terminator; a missing key gives an
    // empty string.
    EXPECT_EQ(sheet.get_text("a_text"), "Tahoma");
    EXPECT_EQ(sheet.get_text("nobody"), "");
    EXPECT_EQ(sheet.get_int("nobody"), 0);
}

TEST_F(StylesTest, SettersStoreTheirKindsWidths) {
    theme sheet;
    sheet.set_bool("b", true);
    sheet.set_int("i", -5);
    sheet.set_color("c", color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(sheet.values.at("b"), style_value{1});
    ASSERT_EQ(sheet.values.at("i").size(), 4u);
    std::int32_t i = 0;
    read_style_value(sheet.values.at("i"), i);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(sheet.values.at("c").size(), 16u);
    EXPECT_EQ(make_style_value("Tahoma").size(), 6u);  // text without terminator
}

TEST_F(StylesTest, MakeActiveReplacesTheWholeApplicationTheme) {
    theme sheet;
    theme::make_active(style_map{{"in_both", make_style_value(color(0.6f))}});
    EXPECT_EQ(sheet.get_color("in_both").r, 0.6f);
    // This map lacks "in_both", so the earlier active theme is replaced, not merged.
    theme::make_active(style_map{{"other", make_style_value(color(0.9f))}});
    EXPECT_EQ(sheet.get_color("in_both").r, 0.2f);  // back to the default theme
    theme::make_active(active_theme());            // itself: unchanged
    EXPECT_EQ(sheet.get_color("other").r, 0.9f);
}

struct owner_probe : event_object {
    std::vector<std::uint64_t> changed;
    owner_probe() {
        // The handler treats the event data as a pointer to the changed key and records its hash,
        // so the test sees which keys were raised and in what order.
        event_registry::instance().connect(this, this, event_id::style_changed, [this](const event_info& e) {
            changed.push_back(reinterpret_cast<const style_key*>(e.data)->hash);
        });
    }
};

TEST_F(StylesTest, ChangesAreRaisedOnTheOwner) {
    owner_probe owner;
    theme sheet;
    sheet.owner = &owner;
    const style_key k("k"), t("t"), u("u");
    sheet.set_int(k, 1);
    sheet.set_int(k, 1);      // same bytes: raised again
    sheet.set_remap(k, t);    // new: raised
    sheet.set_remap(k, t);    // same target: not raised
    sheet.set_remap(k, u);    // other target: raised
    sheet.set_bool(t, false);
    EXPECT_EQ(owner.changed, (std::vector<std::uint64_t>{k.hash, k.hash, k.hash, k.hash, t.hash}));

    theme unowned;
    unowned.set_color(k, color(1.0f));  // nothing to raise on; must not fail
    theme::make_active(style_map{{"k", make_style_value(std::int32_t{3})}});
    EXPECT_EQ(owner.changed.size(), 5u);  // installing a theme raises nothing
}

}  // namespace
