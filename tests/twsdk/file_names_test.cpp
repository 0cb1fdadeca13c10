#include "twsdk/ui/core/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "twsdk/ui/core/text_conversion.h"

namespace {

using namespace twsdk::ui;

// One table for every rule: whether the text is a safe name on its own and
// whether it is a safe relative path.
TEST(FileNamesTest, SafeNamesAndPaths) {
    struct Case {
        std::string text;
        bool name, path;
    };
    const Case cases[] = {
        {"Lens 1", true, true},
        {"Tarnwell", true, true},
        {"caf\xC3\xA9.png", true, true},
        {"\xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\xA8", true, true},
        {".hidden", true, true},
        {"a..b", true, true},
        {"x.lvp", true, true},
        {"COM10", true, true},  // names that merely start like devices
        {"CONSOLE", true, true},
        {"my con.txt", true, true},
        {"Com", true, true},
        {"LPT", true, true},
        {"COM\xC2\xB9x", true, true},
        {"COM\xC2\xB4", true, true},  // an accent, not a digit
        {"Tarnwell\\Lumivane\\Lumivane Presets\\Lens Dadova\\_Custom Presets", false, true},
        {"Tarnwell/Lumivane/x.lvp", false, true},
        {"console\\CONFIG.lvp", false, true},
        // Device names, in any case, before an extension, with blanks.
        {"CON", false, false},
        {"con.txt", false, false},
        {"Aux", false, false},
        {"prn", false, false},
        {"NUL .txt", false, false},
        {"nul .x", false, false},
        {"CONIN$", false, false},
        {"conin$", false, false},
        {"conout$.log", false, false},
        {"CLOCK$", false, false},
        {"clock$.txt", false, false},
        {"com1", false, false},
        {"COM0", false, false},
        {"LPT9.png", false, false},
        {"COM\xC2\xB9", false, false},
        {"lpt\xC2\xB2.txt", false, false},
        {"LPT\xC2\xB3", false, false},
        {"a\\Aux.lvp", false, false},
        // Characters Windows refuses or reads as something else.
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"dot.", false, false},
        {"space ", false, false},
        {"c:x", false, false},
        {"file.txt:stream", false, false},
        {"file.txt::$DATA", false, false},
        {"wild*card", false, false},
        {"question?", false, false},
        {"pipe|name", false, false},
        {"less<than", false, false},
        {"more>than", false, false},
        {"quote\"name", false, false},
        {"tab\tname", false, false},
        {"line\nfeed", false, false},
        {"del\x7f", false, false},
        {std::string("nul\0byte", 8), false, false},
        // Malformed UTF-8: cut, overlong, surrogate, stray bytes.
        {"bad\xC3", false, false},
        {"over\xC0\xAFlong", false, false},
        {"\xED\xA0\x80", false, false},
        {"\xFF\xFE", false, false},
        // Paths that leave the folder or are not relative.
        {"..\\evil.dll", false, false},
        {"a\\..\\..\\b", false, false},
        {"a/../b", false, false},
        {"a\\.\\b", false, false},
        {"C:\\Windows\\evil.dll", false, false},
        {"C:evil", false, false},
        {"\\rooted", false, false},
        {"/rooted", false, false},
        {"\\\\server\\share\\x", false, false},
        {"a\\\\b", false, false},
        {"trailing\\", false, false},
        {"folder.\\x", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(is_safe_file_name(c.text), c.name);
        EXPECT_EQ(is_safe_relative_path(c.text), c.path);
    }
}

TEST(FileNamesTest, CaseFoldingCoversUnicode) {
    struct Case {
        char32_t from, to;
    };
    const Case folds[] = {
        {U'A', U'a'},         {U'Z', U'z'},         {U'a', U'a'},          {U'0', U'0'},
        {0xC4, 0xE4},         // Ä -> ä
        {0xDE, 0xFE},         {0xD7, 0xD7},         // × is no letter
        {0x100, 0x101},       {0x101, 0x101},       {0x178, 0xFF},         // Ÿ -> ÿ
        {0x17F, U's'},        // long s
        {0x3A3, 0x3C3},       {0x3C2, 0x3C3},       // both sigmas
        {0x410, 0x430},       // Cyrillic А
        {0x1E9E, 0xDF},       // capital sharp s
        {0x212A, U'k'},       // Kelvin sign
        {0xFF21, 0xFF41},     // fullwidth A
        {0x10400, 0x10428},   // Deseret, outside the BMP
        {0x13A0, 0x13A0},     // Cherokee folds to its capitals
        {0xAB70, 0x13A0},
        {0x10FFFF, 0x10FFFF},
    };
    for (const Case& c : folds) EXPECT_EQ(simple_case_fold(c.from), c.to) << std::hex << +c.from;

    EXPECT_EQ(compare_names_folding_case(to_utf16("\xC3\x84.lvp"), to_utf16("\xC3\xA4.LVP")), 0);  // Ä, ä
    EXPECT_EQ(compare_names_folding_case(to_utf16("\xF0\x90\x90\x80"), to_utf16("\xF0\x90\x90\xA8")), 0);
    EXPECT_NE(compare_names_folding_case(L"Stra\u00DFe", L"STRASSE"), 0);  // no full folding
    EXPECT_LT(compare_names_folding_case(L"a", L"B"), 0);
    EXPECT_GT(compare_names_folding_case(L"ab", L"A"), 0);
    EXPECT_LT(compare_names_folding_case(L"", L"a"), 0);
}

}  // namespace
