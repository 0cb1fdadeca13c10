// The text input driven by real window messages: keys and characters as a
// key press makes them, mouse presses at the pointer, the right-click menu's
// greying, long-text scrolling and the system clipboard.
#include "twsdk/ui/plugin/input_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/clipboard.h"
#include "twsdk/ui/platform/ime_context.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// One code point written as two UTF-16 units. The editor counts it as 2, so "a" + pair + "b" has
// length 4.
const std::wstring pair = L"\xD83D\xDE00";  // U+1F600
// Two units that show as one letter. The tests check that the caret can still stop between them.
const std::wstring mark = L"e\x0301";       // e and a combining acute accent

// Puts a block of exactly these bytes on the clipboard (no terminator is
// added), retrying while another thread of the test holds it.
bool put_clipboard_block(const void* bytes, std::size_t size) {
    // Once SetClipboardData succeeds, the clipboard owns the block, so it is freed here only when
    // that call fails or when the clipboard stays held through 50 tries of 10 ms each.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return false;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            const bool ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
            CloseClipboard();
            if (!ok) GlobalFree(block);
            return ok;
        }
        Sleep(10);
    }
    GlobalFree(block);
    return false;
}

bool put_clipboard(const std::wstring& text) {
    // The size counts the terminating NUL as well: "XY" puts 3 x 2 = 6 bytes.
    return put_clipboard_block(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// These options are applied to the panel by make_input. Going by the table's rows, mode 1 takes
// digits only and mode 2 takes hexadecimal digits. UINT64_MAX leaves the length unlimited.
struct options {
    bool locked = false;
    bool password = false;
    std::uint64_t max_length = UINT64_MAX;
    std::int32_t mode = 0;
};

// A window with one input at (20, 20, 200, 24); the panel has the focus.
struct input_bench : ::testing::Test {
    window win;
    std::unique_ptr<input_box> box;
    std::string bound;
    std::unique_ptr<recorder> rec;

    void SetUp() override {
        win.create("input", rect(40, 40, 300, 80), 0);
        // The window is shown without taking the activation.
        ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
        make_input({});
    }
    // Tests that swap the input-method calls get the system's calls back here.
    void TearDown() override { ime_context::set_api(nullptr); }

    // A new input with the text inserted and the caret placed; the events
    // of the set-up are not recorded.
    void make_input(const options& o, const std::wstring& text = L"", std::int32_t caret = 0,
                    std::int32_t selection = 0) {
        // The old recorder is dropped before the old box. A new recorder is made only at the end,
        // so the insert, the caret placement and the focus change of the set-up are not recorded.
        rec.reset();
        box.reset();
        box = std::make_unique<input_box>();
        widget::create_child(win.root(), *box, rect(20, 20, 200, 24));
        // The limit is lifted while the start text goes in, so a row can start with more text than
        // its own limit. For example, "abcdef" is inserted whole under a limit of 3.
        panel().set_max_length(UINT64_MAX);
        if (!text.empty()) panel().insert_text(text, false, false);
        // The selection is a signed offset from the caret to the anchor. Caret 3 with selection -2
        // on "abcd" selects "bc". Caret 1 with selection 1 has the anchor at 2, to the right of
        // the caret.
        panel().set_caret(caret, selection);
        panel().locked = o.locked;
        panel().set_password(o.password);
        panel().set_max_length(o.max_length);
        panel().set_input_mode(o.mode);
        // Rows that expect "owner" show that the bound text was never written.
        bound = "owner";
        box->bound_text = &bound;
        win.set_focus(box.get(), 0);
        rec = std::make_unique<recorder>();
        rec->watch(box.get(),
                   {event_id::value_changed, event_id::char_input, event_id::clicked, event_id::cancelled});
    }

    input_inside_panel& panel() { return box->inside(); }
    HWND hwnd() { return win.native().hwnd; }

    // A key press as the system delivers it: the key, then its character.
    void press(WPARAM vk, wchar_t ch = 0) {
        // An lParam of 1 is a repeat count of 1. 0xC0000001 sets the previous-state and transition
        // bits that a key release carries.
        SendMessageW(hwnd(), WM_KEYDOWN, vk, 1);
        if (ch) SendMessageW(hwnd(), WM_CHAR, ch, 1);
        SendMessageW(hwnd(), WM_KEYUP, vk, 0xC0000001);
    }
    void type(const std::wstring& units) {
        for (wchar_t u : units) SendMessageW(hwnd(), WM_CHAR, u, 1);
    }
    // The window x of the left edge of cluster k plus a fraction of its
    // width, over the display text as it is now.
    int cluster_x(int k, double fraction) {
        // Entry i, counting from 1, is the width of cluster i - 1. For "a" + pair + "b" with k = 1
        // and fraction 0.3, x is the width of "a" plus 0.3 of the pair's width.
        const std::vector<float> w = panel().caret_positions(to_utf8(panel().display()));
        double x = 0;
        // The bound on the vector's size lets k run past the last cluster, which places the point
        // at the end of the text.
        for (int i = 1; i <= k && i < int(w.size()); ++i) x += w[i];
        if (k + 1 < int(w.size())) x += w[k + 1] * fraction;
        point p{panel().bounds().x, 0};
        // The panel's x and each ancestor's x are added to turn panel coordinates into window
        // coordinates.
        for (const widget* a = panel().parent(); a; a = a->parent()) p.x += a->bounds().x;
        return p.x + panel().text_x() + int(x + 0.5);
    }
    void click_at(int x) {
        // y 32 lies inside the input, which runs from y 20 to y 44.
        pointer_to(win, x, 32);
        SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(hwnd(), WM_LBUTTONUP, 0, 0);
    }
    // The box's events as letters: v value_changed, k char_input, c
    // clicked, x cancelled.
    std::string letters() {
        // Only the four watched events reach the recorder, so any id that is not one of the first
        // three is a cancel.
        std::string out;
        for (const seen& s : rec->events) {
            if (s.sender != box.get()) continue;
            out += s.id == event_id::value_changed ? 'v'
                   : s.id == event_id::char_input  ? 'k'
                   : s.id == event_id::clicked     ? 'c'
                                                   : 'x';
        }
        return out;
    }
};

// Wrapping each action on the bench lets one table row mix keys, characters, clicks and drags.
struct step {
    std::function<void(input_bench&)> run;
};
step keys(WPARAM vk, wchar_t ch = 0) {
    return {[vk, ch](input_bench& b) { b.press(vk, ch); }};
}
step with(std::vector<int> held, WPARAM vk, wchar_t ch = 0) {
    return {[held, vk, ch](input_bench& b) {
        // The held_keys object spans only this press.
        held_keys k(held);
        b.press(vk, ch);
    }};
}
step chars(std::wstring units) {
    return {[units](input_bench& b) { b.type(units); }};
}
step click(int cluster, double fraction) {
    return {[cluster, fraction](input_bench& b) { b.click_at(b.cluster_x(cluster, fraction)); }};
}
step click_window_x(int x) {
    return {[x](input_bench& b) { b.click_at(x); }};
}
step drag(int from_cluster, int to_cluster) {
    return {[from_cluster, to_cluster](input_bench& b) {
        // The moves carry MK_LBUTTON, so the pointer goes from one cluster to the other with the
        // button still down.
        pointer_to(b.win, b.cluster_x(from_cluster, 0.1), 32);
        SendMessageW(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        pointer_to(b.win, b.cluster_x(to_cluster, 0.1), 32);
        SendMessageW(b.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
        SendMessageW(b.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
        SendMessageW(b.hwnd(), WM_LBUTTONUP, 0, 0);
    }};
}
step double_click() {
    return {[](input_bench& b) {
        // Double-clicks at window x 60, inside the text frame.
        pointer_to(b.win, 60, 32);
        SendMessageW(b.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
        SendMessageW(b.hwnd(), WM_LBUTTONUP, 0, 0);
    }};
}

constexpr int ctrl = VK_CONTROL, shift = VK_SHIFT;

TEST_F(input_bench, KeysCharactersAndMouseAsOneTable) {
    // Each row gives a start state, the steps and the expected result. For "typing over a
    // selection", "abcd" with caret 3 and selection -2 selects "bc", and typing X gives "aXd" with
    // caret 2. Its events are "vvk": one change for the removal, one for the insert, then the
    // character.
    const struct {
        const char* name;
        std::wstring start;
        std::int32_t caret, selection;
        options opts;
        const wchar_t* clipboard;  // null: left alone
        std::vector<step> steps;
        std::wstring text;
        std::int32_t caret_after, selection_after;
        std::string events, bound;
    } rows[] = {
        {"typing", L"", 0, 0, {}, nullptr, {chars(L"ab")}, L"ab", 2, 0, "vkvk", "ab"},
        {"typed in the middle", L"ac", 1, 0, {}, nullptr, {chars(L"b")}, L"abc", 2, 0, "vk", "abc"},
        {"typing over a selection", L"abcd", 3, -2, {}, nullptr, {chars(L"X")}, L"aXd", 2, 0, "vvk", "aXd"},
        {"Shift+Right three times", L"abcdefg", 2, 0, {}, nullptr,
         {with({shift}, VK_RIGHT), with({shift}, VK_RIGHT), with({shift}, VK_RIGHT)}, L"abcdefg", 5, -3, "", "owner"},
        {"Shift+Left back past the anchor", L"abcdefg", 5, -3, {}, nullptr,
         {with({shift}, VK_LEFT), with({shift}, VK_LEFT), with({shift}, VK_LEFT), with({shift}, VK_LEFT)}, L"abcdefg",
         1, 1, "", "owner"},
        {"Left collapses a selection", L"abcdef", 5, -2, {}, nullptr, {keys(VK_LEFT)}, L"abcdef", 5, 0, "", "owner"},
        {"Home and End", L"abc", 1, 0, {}, nullptr, {keys(VK_END), with({shift}, VK_HOME)}, L"abc", 0, 3, "", "owner"},
        {"Backspace", L"abc", 2, 0, {}, nullptr, {keys(VK_BACK, 8)}, L"ac", 1, 0, "vk", "ac"},
        {"Backspace at the start", L"abc", 0, 0, {}, nullptr, {keys(VK_BACK, 8)}, L"abc", 0, 0, "k", "owner"},
        {"Backspace over a selection", L"abcdef", 4, -2, {}, nullptr, {keys(VK_BACK, 8)}, L"abef", 2, 0, "vk", "abef"},
        {"Delete", L"abc", 1, 0, {}, nullptr, {keys(VK_DELETE)}, L"ac", 1, 0, "v", "ac"},
        {"Delete at the end", L"abc", 3, 0, {}, nullptr, {keys(VK_DELETE)}, L"abc", 3, 0, "", "owner"},
        {"Enter commits", L"abc", 1, 0, {}, nullptr, {keys(VK_RETURN, 13)}, L"abc", 1, 0, "c", "abc"},
        {"Escape cancels and keeps the value", L"abc", 1, 0, {}, nullptr, {keys(VK_ESCAPE, 27)}, L"abc", 1, 0, "x",
         "owner"},
        {"Ctrl+A then a character", L"abc", 1, 0, {}, nullptr, {with({ctrl}, 'A', 1), chars(L"z")}, L"z", 1, 0,
         "vvk", "z"},
        {"Ctrl+Z and Ctrl+Shift+Z", L"", 0, 0, {}, nullptr,
         {chars(L"abc"), with({ctrl}, 'Z', 26), with({ctrl}, 'Z', 26), chars(L"x"), with({ctrl}, 'Z', 26),
          with({ctrl, shift}, 'Z', 26)},
         L"ax", 2, 0, "vkvkvkvk", "ax"},
        {"Ctrl+X cuts", L"abcd", 3, -2, {}, nullptr, {with({ctrl}, 'X', 24)}, L"ad", 1, 0, "v", "ad"},
        {"Ctrl+V pastes over the selection", L"abcd", 3, -2, {}, L"XY", {with({ctrl}, 'V', 22)}, L"aXYd", 3, 0, "vv",
         "aXYd"},
        {"paste joins lines", L"", 0, 0, {}, L"one\r\ntwo\n", {with({ctrl}, 'V', 22)}, L"onetwo", 6, 0, "v", "onetwo"},
        {"limit 5 cuts a paste", L"abc", 3, 0, {false, false, 5, 0}, L"12345", {with({ctrl}, 'V', 22)}, L"abc12", 5,
         0, "v", "abc12"},
        {"limit below the length takes nothing", L"abcdef", 6, 0, {false, false, 3, 0}, nullptr, {chars(L"x")},
         L"abcdef", 6, 0, "vk", "abcdef"},
        {"digits only", L"", 0, 0, {false, false, UINT64_MAX, 1}, L"7a", {chars(L"7a"), with({ctrl}, 'V', 22)}, L"7",
         1, 0, "vkk", "7"},
        {"hexadecimal digits", L"", 0, 0, {false, false, UINT64_MAX, 2}, L"7a", {with({ctrl}, 'V', 22)}, L"7a", 2, 0,
         "v", "7a"},
        {"locked refuses every edit", L"abc", 1, 0, {true, false, UINT64_MAX, 0}, L"zz",
         {chars(L"q"), keys(VK_BACK, 8), keys(VK_DELETE), with({ctrl}, 'V', 22), with({ctrl}, 'X', 24),
          with({ctrl}, 'Z', 26), keys(VK_ESCAPE, 27)},
         L"abc", 1, 0, "", "owner"},
        {"locked still moves and selects", L"abc", 1, 0, {true, false, UINT64_MAX, 0}, nullptr,
         {with({shift}, VK_RIGHT), with({ctrl}, 'A', 1)}, L"abc", 3, -3, "", "owner"},
        {"password refuses to cut", L"abcd", 3, -2, {false, true, UINT64_MAX, 0}, nullptr, {with({ctrl}, 'X', 24)},
         L"abcd", 3, -2, "", "owner"},
        {"a pair typed as two units", L"a", 1, 0, {}, nullptr, {chars(pair)}, L"a" + pair, 3, 0, "vk",
         "a\xF0\x9F\x98\x80"},
        {"a lone low surrogate", L"", 0, 0, {}, nullptr, {chars(L"\xDC00")}, L"\xFFFD", 1, 0, "vk", "\xEF\xBF\xBD"},
        {"Left and Right step over a pair", L"a" + pair + L"b", 1, 0, {}, nullptr,
         {keys(VK_RIGHT), keys(VK_RIGHT), keys(VK_LEFT), with({shift}, VK_LEFT)}, L"a" + pair + L"b", 1, 2, "", "owner"},
        {"Backspace takes a pair", L"a" + pair + L"b", 3, 0, {}, nullptr, {keys(VK_BACK, 8)}, L"ab", 1, 0, "vk", "ab"},
        {"Delete takes a pair", L"a" + pair + L"b", 1, 0, {}, nullptr, {keys(VK_DELETE)}, L"ab", 1, 0, "v", "ab"},
        {"Left stops between a base and its mark", L"x" + mark, 3, 0, {}, nullptr, {keys(VK_LEFT)}, L"x" + mark, 2, 0,
         "", "owner"},
        {"Backspace takes the mark alone", L"x" + mark, 3, 0, {}, nullptr, {keys(VK_BACK, 8)}, L"xe", 2, 0, "vk",
         "xe"},
        {"Delete takes the base", L"x" + mark, 1, 0, {}, nullptr, {keys(VK_DELETE)}, L"x\x0301", 1, 0, "v",
         "x\xCC\x81"},
        {"click on a pair's left half", L"a" + pair + L"b", 0, 0, {}, nullptr, {click(1, 0.3)}, L"a" + pair + L"b", 1,
         0, "", "owner"},
        {"click on a pair's right half", L"a" + pair + L"b", 0, 0, {}, nullptr, {click(1, 0.7)}, L"a" + pair + L"b", 3,
         0, "", "owner"},
        {"click on a marked letter's right half", L"x" + mark + L"y", 0, 0, {}, nullptr, {click(1, 0.8)},
         L"x" + mark + L"y", 3, 0, "", "owner"},
        {"click past the end", L"abc", 0, 0, {}, nullptr, {click_window_x(200)}, L"abc", 3, 0, "", "owner"},
        {"click left of the text", L"abc", 2, 0, {}, nullptr, {click_window_x(24)}, L"abc", 0, 0, "", "owner"},
        {"drag selects clusters", L"ab" + pair + L"c", 0, 0, {}, nullptr, {drag(1, 3)}, L"ab" + pair + L"c", 4, -3, "",
         "owner"},
        {"double click selects everything", L"one two", 2, 0, {}, nullptr, {double_click()}, L"one two", 7, -7, "",
         "owner"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a new input, so no row sees the state left by the one before.
        make_input(row.opts, row.start, row.caret, row.selection);
        if (row.clipboard) {
            // A failed clipboard write stops the whole test, not just this row.
            ASSERT_TRUE(put_clipboard(row.clipboard));
        }
        for (const step& s : row.steps) s.run(*this);
        EXPECT_EQ(to_utf8(panel().editor().text()), to_utf8(row.text));
        EXPECT_EQ(panel().editor().caret(), row.caret_after);
        EXPECT_EQ(panel().editor().selection(), row.selection_after);
        EXPECT_EQ(letters(), row.events);
        EXPECT_EQ(bound, row.bound);
    }
}

// Escape moves the focus to the window's root. With commit_on_blur, any loss of focus fires
// clicked and writes the text into bound.
TEST_F(input_bench, EscapeGivesTheFocusToTheRootAndBlurCommits) {
    make_input({}, L"abc", 1);
    press(VK_ESCAPE, 27);
    EXPECT_EQ(win.focus(), &win.root());
    EXPECT_FALSE(panel().focused());

    make_input({}, L"abc", 1);
    panel().commit_on_blur = true;
    win.set_focus(&win.root(), 0);
    EXPECT_EQ(letters(), "c") << "focus loss commits";
    EXPECT_EQ(bound, "abc");
}

// The right-click menu's items by state, and each choice carried out.
TEST_F(input_bench, MenuGreysWhatCannotBeDoneAndDoesWhatIsChosen) {
    // The replacement menu captures nothing, so the states it records and the choice it returns
    // live in statics.
    static std::vector<bool> enabled;
    static std::uint32_t choice = 0;
    const auto system_menu = input_inside_panel::track_menu;
    input_inside_panel::track_menu = [](input_inside_panel&, popup_menu& menu) {
        enabled.clear();
        // Command ids 2 to 6 are Cut, Copy, Paste, Delete and Select All, in that order. Returning
        // 0 chooses nothing.
        for (UINT id = 2; id <= 6; ++id) enabled.push_back(!(GetMenuState(menu.handle(), id, MF_BYCOMMAND) & MF_GRAYED));
        return choice;
    };
    const struct {
        const char* name;
        std::int32_t selection;
        bool password, locked;
        std::vector<bool> items;  // Cut, Copy, Paste, Delete, Select All
    } states[] = {
        {"nothing selected", 0, false, false, {false, false, true, false, true}},
        {"a selection", -2, false, false, {true, true, true, true, true}},
        {"a password", -2, true, false, {false, false, true, true, true}},
        {"locked", -2, false, true, {false, true, false, false, true}},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        // Each state starts from "abcd" with the caret at 3 and the row's selection.
        make_input({s.locked, s.password, UINT64_MAX, 0}, L"abcd", 3, s.selection);
        choice = 0;
        pointer_to(win, 60, 32);
        // The choices below send only the press and already check its effect, so the menu runs on
        // the button down.
        SendMessageW(hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
        SendMessageW(hwnd(), WM_RBUTTONUP, 0, 0);
        EXPECT_EQ(enabled, s.items);
    }

    const struct {
        const char* name;
        std::uint32_t command;
        bool locked;
        std::wstring text;
        std::int32_t selection;
    } choices[] = {
        {"Cut", 2, false, L"ad", 0},          {"Copy", 3, false, L"abcd", -2},   {"Paste", 4, false, L"aPd", 0},
        {"Delete", 5, false, L"ad", 0},       {"Select All", 6, false, L"abcd", -4}, {"nothing", 0, false, L"abcd", -2},
        {"Paste when locked", 4, true, L"abcd", -2}, {"Cut when locked", 2, true, L"abcd", -2},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.name);
        // "P" is put on the clipboard again before every row, so Paste on "abcd" with "bc"
        // selected gives "aPd".
        ASSERT_TRUE(put_clipboard(L"P"));
        make_input({c.locked, false, UINT64_MAX, 0}, L"abcd", 3, -2);
        choice = c.command;
        pointer_to(win, 60, 32);
        SendMessageW(hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
        EXPECT_EQ(to_utf8(panel().editor().text()), to_utf8(c.text));
        EXPECT_EQ(panel().editor().selection(), c.selection);
    }
    // The last row is "Cut when locked", so the clipboard still holding "P" shows that nothing was
    // cut.
    EXPECT_EQ(read_clipboard_text(), L"P") << "a locked input cuts nothing";
    // The system's menu is put back for the tests that follow.
    input_inside_panel::track_menu = system_menu;
}

TEST_F(input_bench, LongTextScrollsToItsEndAndHomeBringsItBack) {
    make_input({});
    // The width of the frame, which 120 "m" characters exceed.
    const std::int32_t visible = panel().base_rect().width;
    type(std::wstring(120, L'm'));
    const std::int32_t full = panel().caret_x();
    ASSERT_GT(full, visible) << "the text is wider than the frame";
    // The panel moves left so that its right edge meets the frame's. A 190-wide frame with 600 of
    // text puts the panel at x -410.
    EXPECT_EQ(panel().bounds().x, visible - full) << "the end of the text meets the frame's right edge";
    EXPECT_GE(panel().bounds().width, full) << "the panel holds the whole text";

    press(VK_HOME);
    EXPECT_EQ(panel().editor().caret(), 0);
    EXPECT_EQ(panel().bounds().x, 0);
    for (int i = 0; i < 5; ++i) press(VK_RIGHT);
    // Moving the caret 5 places from the start keeps it in view, so x stays 0.
    EXPECT_EQ(panel().bounds().x, 0) << "a caret in view does not scroll";
    press(VK_END);
    EXPECT_EQ(panel().bounds().x, visible - panel().caret_x());

    // Typing at the start of the long text: the edit scrolls to the end.
    press(VK_HOME);
    // Even with the caret at the start, an edit scrolls the panel so that the end of the text is
    // in view.
    type(L"q");
    EXPECT_EQ(panel().editor().caret(), 1);
    EXPECT_EQ(panel().bounds().x, visible - panel().width_before(panel().editor().length()));
    // The widths kept across edits must match one fresh layout of the whole text to within 2.
    EXPECT_NEAR(panel().width_before(panel().editor().length()), panel().measure(to_utf8(panel().display())).width, 2)
        << "the widths kept across edits agree with one layout of the whole text";
    // Deleting back to a short text brings the panel home again.
    with({ctrl}, 'A', 1).run(*this);
    press(VK_DELETE);
    // The panel returns to the frame's own place and width.
    EXPECT_EQ(panel().bounds().x, panel().base_rect().x);
    EXPECT_EQ(panel().bounds().width, visible);
}

TEST_F(input_bench, PasswordShowsOneCircleAUnitThroughUndoAndRedo) {
    make_input({false, true, UINT64_MAX, 0});
    type(L"ab" + pair);
    // One circle per UTF-16 unit, so "ab" + pair shows 4 circles.
    EXPECT_EQ(panel().display(), std::wstring(4, L'\x25CF'));
    // The pair was typed as two units but is undone as one edit, which leaves 2 circles. Redo
    // brings back all 4.
    with({ctrl}, 'Z', 26).run(*this);
    EXPECT_EQ(panel().display(), std::wstring(2, L'\x25CF'));
    with({ctrl, shift}, 'Z', 26).run(*this);
    EXPECT_EQ(panel().display(), std::wstring(4, L'\x25CF'));
    ASSERT_TRUE(put_clipboard(L"kept"));
    // Everything is selected and copied, but the clipboard must keep "kept".
    with({ctrl}, 'A', 1).run(*this);
    with({ctrl}, 'C', 3).run(*this);
    EXPECT_EQ(read_clipboard_text(), L"kept") << "a password is never copied";
    // Turning the password off shows the real units again.
    panel().set_password(false);
    EXPECT_EQ(panel().display(), L"ab" + pair);
}

TEST_F(input_bench, BlinkTimerIsOneTimerOfHalfASecond) {
    make_input({});
    auto blink_timers = [&] {
        int n = 0;
        // Counts the timers that the panel owns under key 1, the blink timer.
        for (const auto& [id, t] : win.native().timers) n += t.owner == &panel() && t.key == 1;
        return n;
    };
    EXPECT_EQ(blink_timers(), 1);
    // Starting the blink timer again replaces it rather than adding a second one.
    panel().start_timer(1);
    EXPECT_EQ(blink_timers(), 1) << "starting it again makes no second timer";
    UINT_PTR id = 0;
    for (const auto& [i, t] : win.native().timers)
        if (t.owner == &panel()) id = i;
    // Ticks by hand only: the system's own would flip the phase too.
    KillTimer(win.native().hwnd, id);
    // The phase is read after the system timer is killed, so the WM_TIMER sent below is the only
    // flip.
    const bool phase = panel().caret_on();
    SendMessageW(hwnd(), WM_TIMER, id, 0);
    EXPECT_NE(panel().caret_on(), phase) << "a tick flips the caret";
    // Losing the focus removes the blink timer.
    win.set_focus(&win.root(), 0);
    EXPECT_EQ(blink_timers(), 0) << "focus loss stops it";
}

// The system clipboard: copying puts a terminated block; pasting reads the
// block within its size whatever it holds.
TEST_F(input_bench, RealClipboard) {
    // Caret 4 with selection -3 selects units 1 to 3, which are the pair and "b".
    make_input({}, L"a" + pair + L"bc", 4, -3);
    with({ctrl}, 'C', 3).run(*this);
    EXPECT_EQ(read_clipboard_text(), pair + L"b");

    const struct {
        const char* name;
        std::vector<wchar_t> block;  // exactly the bytes put on the clipboard
        std::wstring text;
    } blocks[] = {
        // Wine terminates a text block itself, in place of its last unit.
        {"no terminator", {L'x', L'y', L'z'}, L"xy"},
        {"a NUL inside ends the text", {L'a', L'b', 0, L'c', L'd', 0}, L"ab"},
        {"line breaks are joined", {L'1', L'\r', L'\n', L'2', L'\n', 0}, L"12"},
        {"lone surrogates replaced", {0xD800, L'q', 0xDFFF, 0}, L"\xFFFDq\xFFFD"},
        {"an empty block", {0}, L""},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.name);
        make_input({});
        // Exactly these bytes are placed on the clipboard. put_clipboard_block adds no terminator.
        ASSERT_TRUE(put_clipboard_block(b.block.data(), b.block.size() * sizeof(wchar_t)));
        with({ctrl}, 'V', 22).run(*this);
        EXPECT_EQ(to_utf8(panel().editor().text()), to_utf8(b.text));
        // Even a paste that inserts nothing fires one value change.
        EXPECT_EQ(letters(), "v") << "an empty paste still counts as an edit";
    }
}

// A megabyte of text pasted in one piece.
TEST_F(input_bench, MegabytePaste) {
    make_input({});
    // 512 x 1024 UTF-16 units make 1 MiB of text. A space every 97 units breaks it into words.
    std::wstring big(512 * 1024, L'w');
    for (std::size_t i = 0; i < big.size(); i += 97) big[i] = L' ';
    ASSERT_TRUE(put_clipboard(big));
    with({ctrl}, 'V', 22).run(*this);
    EXPECT_EQ(panel().editor().length(), std::int32_t(big.size()));
    EXPECT_EQ(panel().editor().caret(), std::int32_t(big.size()));
    EXPECT_EQ(bound.size(), big.size());
    // The input scrolls to the end of the pasted text, just as it does when typing.
    EXPECT_EQ(panel().bounds().x, panel().base_rect().width - panel().width_before(panel().editor().length()))
        << "scrolled to the end";
    // The frame shows the end of the text: white text pixels inside it.
    auto canvas = paint_window(win);
    int ink = 0;
    // Scans window row 32 from x 24 to x 217 and counts the pixels whose low byte is above 128 as
    // ink.
    for (int x = 24; x < 218; ++x) ink += (canvas->pixel(x, 32) & 0xFF) > 128;
    EXPECT_GT(ink, 0);
}

// Copy when the clipboard is held by another thread: nothing changes, and
// the memory is not leaked (the block goes back).
TEST_F(input_bench, CopyWhileTheClipboardIsHeldChangesNothing) {
    ASSERT_TRUE(put_clipboard(L"before"));
    make_input({}, L"abc", 3, -3);
    // Both events are manual-reset and start unsignalled.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The clipboard is held by a window of another thread.
    std::thread holder([&] {
        // The holder thread opens the clipboard with its own STATIC window and keeps it open until
        // release is set.
        const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        const BOOL ok = OpenClipboard(owner);
        SetEvent(opened);
        // The wait is capped at 5 seconds so that a stuck main thread cannot keep the holder
        // waiting forever.
        WaitForSingleObject(release, 5000);
        if (ok) CloseClipboard();
        DestroyWindow(owner);
    });
    // The copies are tried only after the other thread holds the clipboard.
    WaitForSingleObject(opened, 5000);
    // The direct call and Ctrl+C both fail while the clipboard is held.
    EXPECT_FALSE(copy_text_to_clipboard(L"abc"));
    with({ctrl}, 'C', 3).run(*this);
    SetEvent(release);
    holder.join();
    CloseHandle(opened);
    CloseHandle(release);
    // After the holder lets go, the clipboard still holds "before", so no copy got through.
    EXPECT_EQ(read_clipboard_text(), L"before");
}

}  // namespace
