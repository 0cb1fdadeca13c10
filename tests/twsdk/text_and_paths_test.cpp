/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, including how malformed bytes and
 * unpaired surrogates become U+FFFD. Also covers the path helpers that switch separators and join
 * two parts, file-time conversion to and from Unix seconds with clamping at both ends, and the
 * text an exception carries. Each test stands alone without a fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/file_time.h"
#include "twsdk/ui/core/paths.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

using namespace twsdk::ui;

// UTF-16 code units written out, independent of the width of wchar_t.
std::wstring units(std::initializer_list<std::uint32_t> list) {
    std::wstring s;
    for (auto u : list) s.push_back(static_cast<wchar_t>(u));
    return s;
}

TEST(TextConversionTest, RoundTripsWellFormedText) {
    const std::string samples[] = {
        "",
        "plain ascii",
        "caf\xC3\xA9 \xE2\x82\xAC",              // two- and three-byte forms
        "\xF0\x9F\x98\x80 and \xF4\x8F\xBF\xBF",  // outside the BMP, up to U+10FFFF
        std::string("nul\0inside", 10),
    };
    for (const std::string& s : samples) {
        SCOPED_TRACE(s);
        // The samples include an embedded NUL, which is converted like any other character rather
        // than ending the text.
        EXPECT_EQ(to_utf8(to_utf16(s)), s);
    }
    // U+1F600 needs a surrogate pair in UTF-16 and comes back as the same four UTF-8 bytes.
    EXPECT_EQ(to_utf16("\xF0\x9F\x98\x80"), units({0xD83D, 0xDE00}));
    EXPECT_EQ(to_utf8(units({0xD83D, 0xDE00})), "\xF0\x9F\x98\x80");
    EXPECT_EQ(to_utf16(std::string("a\0b", 3)).size(), 3u);
}

TEST(TextConversionTest, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::wstring out;
    };
    // A truncated but valid prefix collapses into one U+FFFD, while bytes that cannot continue a
    // sequence, such as the lead C0, a surrogate range after ED or a value past U+10FFFF, give one
    // U+FFFD each.
    const Case cases[] = {
        {"a\x80" "b", units({'a', 0xFFFD, 'b'})},                 // lone continuation byte
        {"\xC3", units({0xFFFD})},                               // cut short at the end
        {"\xE2\x82" "x", units({0xFFFD, 'x'})},                   // cut short before a letter: one U+FFFD
        {"\xC0\xAF", units({0xFFFD, 0xFFFD})},                   // overlong "/"
        {"\xED\xA0\x80", units({0xFFFD, 0xFFFD, 0xFFFD})},       // an encoded surrogate
        {"\xF4\x90\x80\x80", units({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})},  // above U+10FFFF
        {"\xFF\xFE", units({0xFFFD, 0xFFFD})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(to_utf16(c.in), c.out);
        EXPECT_FALSE(is_well_formed_utf8(c.in));
    }
    EXPECT_TRUE(is_well_formed_utf8(""));
    EXPECT_TRUE(is_well_formed_utf8("caf\xC3\xA9 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"));
}

TEST(TextConversionTest, UnpairedSurrogatesBecomeReplacementCharacters) {
    // A lone high or low surrogate, or a high one at the very end, becomes the three UTF-8 bytes
    // of U+FFFD.
    EXPECT_EQ(to_utf8(units({'a', 0xD800, 'b'})), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(to_utf8(units({0xDC00})), "\xEF\xBF\xBD");
    EXPECT_EQ(to_utf8(units({0xD83D})), "\xEF\xBF\xBD");
    EXPECT_EQ(to_utf8(std::wstring()), "");
}

TEST(PathTest, Utf8ToWideTurnsSlashesIntoBackslashes) {
    // Each slash becomes exactly one backslash, so doubled and trailing slashes stay doubled and
    // trailing.
    EXPECT_EQ(utf8_to_wide("a/b/c"), L"a\\b\\c");
    EXPECT_EQ(utf8_to_wide("a//b/"), L"a\\\\b\\");
    EXPECT_EQ(utf8_to_wide(""), L"");
    EXPECT_EQ(wide_to_utf8(L""), "");
    // The reverse direction leaves slashes as they are.
    EXPECT_EQ(wide_to_utf8(units({'x', '/', 0xD83D, 0xDE00})), "x/\xF0\x9F\x98\x80");
}

TEST(PathTest, JoinPathPutsOneBackslashAtTheSeam) {
    struct Case {
        std::wstring base, tail, joined;
    };
    // Only backslashes count at the seam: a base ending in a slash still gains one, an empty tail
    // returns the base unchanged, and an empty base drops the tail's leading backslash.
    const Case cases[] = {
        {L"C:\\data", L"x", L"C:\\data\\x"},
        {L"C:\\data\\", L"\\x", L"C:\\data\\x"},
        {L"C:\\data", L"", L"C:\\data"},
        {L"", L"\\x", L"x"},
        {L"", L"x", L"x"},
        {L"a/", L"b", L"a/\\b"},
        {L"a", L"\\\\b", L"a\\\\b"},  // only one leading backslash is dropped
    };
    for (const Case& c : cases) EXPECT_EQ(join_path(c.base, c.tail), c.joined);
}

TEST(FileTimeTest, ConversionsAreExactInRangeAndClampedOutside) {
    // File time counts 10^7 ticks per second from this offset, so -11644473600 seconds, the offset
    // divided by 10^7, is tick 0 and anything earlier clamps there.
    constexpr std::uint64_t epoch = 116444736000000000ull;
    static_assert(unix_seconds_to_filetime(0) == epoch, "1970 in file time");
    EXPECT_EQ(filetime_to_unix_seconds(epoch), 0);
    EXPECT_EQ(unix_seconds_to_filetime(1500000000), epoch + 1500000000ull * 10000000ull);
    EXPECT_EQ(filetime_to_unix_seconds(unix_seconds_to_filetime(-86400)), -86400);  // before 1970
    EXPECT_EQ(unix_seconds_to_filetime(-11644473600), 0u);
    EXPECT_EQ(unix_seconds_to_filetime(std::numeric_limits<std::int64_t>::min()), 0u);
    // The largest input clamps to a tick count that still fits a signed 64-bit value and lies
    // above the time for 2^36 seconds.
    const std::uint64_t latest = unix_seconds_to_filetime(std::numeric_limits<std::int64_t>::max());
    EXPECT_LE(latest, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    EXPECT_GT(latest, unix_seconds_to_filetime(std::int64_t{1} << 36));
    // Truncation toward zero for file times that read as negative.
    EXPECT_EQ(filetime_to_unix_seconds(0xFFFFFFFFFFFFFFFFull), -11644473600);
}

TEST(ExceptionTest, CarriesItsTextWhicheverWayItIsCaught) {
    try {
        // what() gives the same fixed text whether the exception is caught as std::exception, as
        // tw_exception, or read from a copy.
        throw tw_exception(tw_error::folder_dialog_show);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "unable to display the folder \"select\" dialog box");
    }
    try {
        throw tw_exception(tw_error::render_target);
    } catch (const tw_exception& e) {
        EXPECT_EQ(std::string(e.what()), "unable to create a d2d render target");
        const tw_exception copy = e;
        EXPECT_STREQ(copy.what(), e.what());
    }
}

}  // namespace
