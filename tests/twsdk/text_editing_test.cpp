// The text input's editing rules without a window: insertion through the
// filter and the length limit, deletion and where the caret ends, caret
// moves, the undo ring, clicks over cluster stops, and surrogate pairs kept
// whole by all of them.
#include "twsdk/ui/core/text_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace twsdk::ui;

// U+1F600 as a surrogate pair, and e with a combining acute accent.
const std::wstring pair = L"\xD83D\xDE00";
const std::wstring mark = L"e\x0301";

text_editor editor_with(const std::wstring& text, std::int32_t caret, std::int32_t selection = 0) {
    text_editor e;
    e.insert(text, false);
    e.set_caret(caret, selection);
    return e;
}

TEST(TextEditing, InsertionThroughFilterAndLimit) {
    const struct {
        const char* name;
        std::wstring start;
        std::int32_t caret;
        input_filter filter;
        std::uint64_t max_length;
        std::wstring inserted;
        std::wstring text;
        std::int32_t caret_after;
        insert_outcome outcome;
    } cases[] = {
        {"plain at the caret", L"abc", 1, input_filter::any, UINT64_MAX, L"XY", L"aXYbc", 3, insert_outcome::inserted},
        {"digits refuse 7a", L"", 0, input_filter::decimal_digits, UINT64_MAX, L"7a", L"", 0, insert_outcome::refused},
        {"digits take 12", L"", 0, input_filter::decimal_digits, UINT64_MAX, L"12", L"12", 2, insert_outcome::inserted},
        {"hex takes 7a", L"", 0, input_filter::hexadecimal_digits, UINT64_MAX, L"7a", L"7a", 2,
         insert_outcome::inserted},
        {"hex refuses g", L"1", 1, input_filter::hexadecimal_digits, UINT64_MAX, L"g", L"1", 1,
         insert_outcome::refused},
        {"limit 5 keeps two of five", L"abc", 3, input_filter::any, 5, L"12345", L"abc12", 5, insert_outcome::cut},
        {"limit below the length takes nothing", L"abcdef", 6, input_filter::any, 3, L"x", L"abcdef", 6,
         insert_outcome::cut},
        {"limit never splits a pair", L"ab", 2, input_filter::any, 3, pair, L"ab", 2, insert_outcome::cut},
        {"line breaks joined", L"", 0, input_filter::any, UINT64_MAX, L"one\r\ntwo\nthree\r", L"onetwothree", 11,
         insert_outcome::inserted},
        {"NULs dropped", L"", 0, input_filter::any, UINT64_MAX, std::wstring(L"a\0b", 3), L"ab", 2,
         insert_outcome::inserted},
        {"lone surrogates replaced", L"", 0, input_filter::any, UINT64_MAX, L"a\xD800z\xDC00", L"a\xFFFDz\xFFFD", 4,
         insert_outcome::inserted},
        {"a pair kept", L"", 0, input_filter::any, UINT64_MAX, pair + L"!", pair + L"!", 3, insert_outcome::inserted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text_editor e = editor_with(c.start, c.caret);
        e.filter = c.filter;
        e.max_length = c.max_length;
        const std::uint32_t steps = e.undo_steps();
        EXPECT_EQ(e.insert(c.inserted, false), c.outcome);
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(e.caret(), c.caret_after);
        EXPECT_EQ(e.undo_steps(), c.outcome == insert_outcome::refused ? steps : steps + 1);
    }
}

TEST(TextEditing, DeletionKeepsTheCaretInTheRemainingText) {
    const struct {
        const char* name;
        std::wstring start;
        std::int32_t caret, selection;
        std::int32_t index, count;  // index -1: Backspace, -2: Delete, -3: the selection
        std::wstring text;
        std::int32_t caret_after, removed;
    } cases[] = {
        {"range before the caret", L"abcdef", 5, 0, 1, 2, L"adef", 3, 2},
        {"count past the end moves by what went", L"abcdef", 6, 0, 4, 100, L"abcd", 4, 2},
        {"caret inside the range goes to its start", L"abcdef", 3, 0, 1, 4, L"af", 1, 4},
        {"range after the caret", L"abcdef", 1, 0, 3, 2, L"abcf", 1, 2},
        {"backspace over a pair", L"a" + pair + L"b", 3, 0, -1, 0, L"ab", 1, 2},
        {"delete over a pair", L"a" + pair + L"b", 1, 0, -2, 0, L"ab", 1, 2},
        {"backspace takes a combining mark alone", L"x" + mark, 3, 0, -1, 0, L"xe", 2, 1},
        {"delete takes the base before its mark", L"x" + mark, 1, 0, -2, 0, L"x\x0301", 1, 1},
        {"range never ends inside a pair", pair + L"z", 2, 0, 0, 1, L"z", 0, 2},
        {"selection to the left", L"abcdef", 4, -3, -3, 0, L"aef", 1, 3},
        {"selection to the right", L"abcdef", 1, 3, -3, 0, L"aef", 1, 3},
        {"backspace at the start", L"abc", 0, 0, -1, 0, L"abc", 0, 0},
        {"delete at the end", L"abc", 3, 0, -2, 0, L"abc", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text_editor e = editor_with(c.start, c.caret, c.selection);
        std::int32_t removed = 0;
        if (c.index == -1)
            removed = e.delete_before_caret();
        else if (c.index == -2)
            removed = e.delete_after_caret();
        else if (c.index == -3)
            removed = e.delete_selection() ? c.removed : 0;
        else
            removed = e.delete_range(c.index, c.count);
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(e.caret(), c.caret_after);
        EXPECT_EQ(e.selection(), 0);
        EXPECT_EQ(removed, c.removed);
    }
}

TEST(TextEditing, CaretMovesWithAndWithoutShift) {
    // From caret 2 of "abcdefg": Shift+Right three times, then Shift+Left
    // four times, then a plain Left and a plain Right.
    text_editor e = editor_with(L"abcdefg", 2);
    const struct {
        caret_move move;
        bool shift;
        std::int32_t caret, selection;
    } steps[] = {
        {caret_move::right, true, 3, -1}, {caret_move::right, true, 4, -2}, {caret_move::right, true, 5, -3},
        {caret_move::left, true, 4, -2},  {caret_move::left, true, 3, -1},  {caret_move::left, true, 2, 0},
        {caret_move::left, true, 1, 1},   {caret_move::left, false, 1, 0},  {caret_move::end, true, 7, -6},
        {caret_move::home, true, 0, 1},   {caret_move::home, true, 0, 1},   {caret_move::home, false, 0, 0},
        {caret_move::left, false, 0, 0},  {caret_move::end, false, 7, 0},   {caret_move::right, true, 7, 0},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        e.move_caret(s.move, s.shift);
        EXPECT_EQ(e.caret(), s.caret);
        EXPECT_EQ(e.selection(), s.selection);
    }
    // A plain Left at the start drops a selection made with Shift+Right.
    e = editor_with(L"abc", 0);
    e.move_caret(caret_move::right, true);
    e.move_caret(caret_move::left, false);
    EXPECT_EQ(e.caret(), 1) << "a selection collapses where the caret is";
    EXPECT_EQ(e.selection(), 0);
}

TEST(TextEditing, PairsAndMarksUnderEveryMove) {
    // "a" pair "b" mark: stops 0 1 3 4 5 6 (the mark is a stop of its own).
    const std::wstring text = L"a" + pair + L"b" + mark;
    text_editor e = editor_with(text, 0);
    std::vector<std::int32_t> right, left;
    for (int i = 0; i < 6; ++i) {
        e.move_caret(caret_move::right, false);
        right.push_back(e.caret());
    }
    for (int i = 0; i < 6; ++i) {
        e.move_caret(caret_move::left, true);
        left.push_back(e.caret());
    }
    EXPECT_EQ(right, (std::vector<std::int32_t>{1, 3, 4, 5, 6, 6}));
    EXPECT_EQ(left, (std::vector<std::int32_t>{5, 4, 3, 1, 0, 0}));
    EXPECT_EQ(e.selection(), 6);
    EXPECT_EQ(e.selected_text(), text);

    // A caret set into a pair's middle moves past the pair.
    e.set_caret(2, 0);
    EXPECT_EQ(e.caret(), 3);
    e.set_caret(0, 2);
    EXPECT_EQ(e.anchor(), 3);
}

TEST(TextEditing, UndoEditUndoNeverReturnsDiscardedStates) {
    text_editor e;
    for (wchar_t c = L'a'; c < L'a' + 25; ++c) e.insert(std::wstring(1, c), false);
    int back = 0;
    while (e.undo()) ++back;
    EXPECT_EQ(back, 19) << "the ring keeps the text and 19 earlier ones";
    EXPECT_EQ(e.text(), std::wstring(L"abcdef"));
    int forward = 0;
    while (e.redo()) ++forward;
    EXPECT_EQ(forward, back);
    EXPECT_EQ(e.text().size(), 25u);

    // Undo five, type, then undo as far as it goes: every state seen is a
    // prefix of the history that led to the new text.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(e.undo());
    e.insert(L"!", false);
    const std::wstring edited = e.text();
    EXPECT_EQ(edited, L"abcdefghijklmnopqrst!");
    EXPECT_FALSE(e.redo()) << "an edit drops the redo steps";
    int again = 0;
    while (e.undo()) {
        ++again;
        EXPECT_EQ(edited.compare(0, e.text().size(), e.text()), 0) << "undo " << again << " gave " << e.text().size();
        EXPECT_LT(e.text().size(), edited.size());
    }
    EXPECT_EQ(again, 15) << "the states after the undone ones were overwritten in the ring";

    // From a fresh input undo returns to the empty text, with the caret at
    // the end and no selection after each step.
    text_editor f = editor_with(L"xyz", 1, 1);
    EXPECT_TRUE(f.undo());
    EXPECT_EQ(f.text(), L"");
    EXPECT_TRUE(f.redo());
    EXPECT_EQ(f.text(), L"xyz");
    EXPECT_EQ(f.caret(), 3);
    EXPECT_EQ(f.selection(), 0);
}

TEST(TextEditing, CompositionReplacesItselfAndClampsItsCursor) {
    text_editor e = editor_with(L"ab", 1);
    e.begin_composition();
    e.comp_cursor = 1;
    e.insert(L"xy", true);
    EXPECT_EQ(e.text(), L"axyb");
    EXPECT_EQ(e.caret(), 2);
    e.comp_cursor = 99;  // an input method's cursor past its text
    e.insert(L"xyz", true);
    EXPECT_EQ(e.text(), L"axyzb");
    EXPECT_EQ(e.caret(), 4) << "the cursor is limited to the composition";

    // The limit cuts the composition; the caret stays inside the text.
    e.max_length = 5;
    e.comp_cursor = 3;
    EXPECT_EQ(e.insert(L"pqr", true), insert_outcome::inserted) << "the old composition is not counted";
    e.comp_cursor = 5;
    EXPECT_EQ(e.insert(L"pqrst", true), insert_outcome::cut);
    EXPECT_EQ(e.text(), L"apqrb");
    EXPECT_EQ(e.comp_length(), 3);
    EXPECT_EQ(e.caret(), 4);
    EXPECT_LE(e.caret(), e.length());
    e.end_composition();
    EXPECT_FALSE(e.composing());
}

TEST(TextEditing, ClipboardBlocksAreReadWithinTheirSize) {
    // Each block in a heap buffer of exactly its size, so a read past the
    // end is caught.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        std::wstring text;
    } blocks[] = {
        {"no terminator", {'x', 0, 'y', 0, 'z', 0}, L"xyz"},
        {"NUL inside", {'a', 0, 0, 0, 'b', 0}, L"a"},
        {"odd last byte", {'a', 0, 'b'}, L"a"},
        {"a pair, little-endian", {0x3D, 0xD8, 0x00, 0xDE}, pair},
        {"empty", {}, L""},
    };
    for (const auto& b : blocks) {
        auto heap = std::make_unique<unsigned char[]>(b.bytes.size());
        std::copy(b.bytes.begin(), b.bytes.end(), heap.get());
        EXPECT_EQ(text_of_utf16_block(heap.get(), b.bytes.size()), b.text) << b.name;
    }
    EXPECT_EQ(text_of_utf16_block(nullptr, 8), L"");
}

// A stand-in for the text layout: a pair, or a letter and the combining
// marks after it, is one cluster; a cluster is as wide as its units' sum of
// 1 + (unit % 3).
void fake_measure(std::wstring_view text, std::vector<float>& widths, std::vector<std::uint32_t>& units) {
    widths.clear();
    units.clear();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF) ? 2 : 1;
        while (i + n < text.size() && text[i + n] >= 0x300 && text[i + n] <= 0x36F) ++n;
        float w = 0;
        for (std::size_t k = i; k < i + n; ++k) w += float(1 + text[k] % 3);
        widths.push_back(w);
        units.push_back(std::uint32_t(n));
        i += n;
    }
}

TEST(TextEditing, KeptWidthsMatchAFreshMeasurementAfterEveryEdit) {
    text_widths kept;
    text_editor e;
    std::size_t measured = 0;
    const std::wstring pieces[] = {L"ab", pair, mark, L"xyz", L"\x0301", L"q"};
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int step = 0; step < 400; ++step) {
        switch (next() % 5) {
            case 0:
            case 1:
                e.insert(pieces[next() % 6], false);
                break;
            case 2:
                e.delete_before_caret();
                break;
            case 3:
                e.set_caret(std::int32_t(next() % (e.text().size() + 1)), 0);
                break;
            case 4:
                e.undo();
                break;
        }
        measured = kept.update(e.text(), fake_measure);
        text_widths fresh;
        fresh.update(e.text(), fake_measure);
        std::vector<float> kw, fw;
        std::vector<std::uint32_t> ku, fu;
        kept.stops(kw, ku);
        fresh.stops(fw, fu);
        ASSERT_EQ(kw, fw) << "step " << step;
        ASSERT_EQ(ku, fu) << "step " << step;
        ASSERT_EQ(kept.width_before(e.caret()), fresh.width_before(e.caret()));
    }
    EXPECT_GT(e.text().size(), 100u);

    // One letter typed in the middle of a long text measures only its
    // neighbourhood.
    e.set_caret(e.length() / 2, 0);
    e.insert(L"k", false);
    measured = kept.update(e.text(), fake_measure);
    EXPECT_LE(measured, std::size_t(2 * text_widths::context_units + 8));
    EXPECT_EQ(kept.update(e.text(), fake_measure), 0u) << "nothing changed, nothing measured";

    // Positions: the cluster under a width, and the next cluster start.
    text_widths line;
    line.update(L"a" + pair + L"b", fake_measure);
    std::vector<float> w;
    std::vector<std::uint32_t> u;
    line.stops(w, u);
    ASSERT_EQ(u, (std::vector<std::uint32_t>{1, 2, 1}));
    EXPECT_EQ(line.cluster_start_at(0), 0);
    EXPECT_EQ(line.cluster_start_at(w[1] + 0.5), 1);
    EXPECT_EQ(line.cluster_start_at(1e9), 3);
    EXPECT_EQ(line.cluster_start_after(2), 3) << "past the pair's second unit";
    EXPECT_EQ(line.cluster_start_after(9), 4);
    EXPECT_EQ(line.width_before(3), double(w[1] + w[2]));
}

TEST(TextEditing, ClicksLandOnClusterEdges) {
    // Clusters of widths 10, 10, 20 holding 1, 2 (a pair) and 2 units (a
    // base and its mark).
    const std::vector<float> widths{0, 10, 10, 20};
    const std::vector<std::uint32_t> units{1, 2, 2};
    const struct {
        double x;
        std::int32_t index;
    } clicks[] = {
        {-5, 0}, {0, 0}, {4, 0}, {5, 1}, {9, 1}, {14, 1}, {15, 3}, {20, 3}, {29, 3}, {30, 5}, {40, 5}, {500, 5},
    };
    for (const auto& c : clicks) {
        EXPECT_EQ(caret_index_at(c.x, widths, units, 5), c.index) << "x " << c.x;
    }
    // Without unit counts every cluster is one unit, limited to the length.
    EXPECT_EQ(caret_index_at(500, widths, {}, 2), 2);
    EXPECT_EQ(caret_index_at(15, widths, {}, 5), 2);
    EXPECT_EQ(caret_index_at(7, {}, {}, 5), 0) << "no stops measured";
}

}  // namespace
