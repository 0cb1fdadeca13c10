// Input-method composition in the text input. Wine's own input method gives
// real composition messages (ImmSetCompositionStringW starts and updates a
// composition, ImmNotifyIME completes it). The Japanese and Korean branches
// need layouts this system does not have: they run through a replacement
// of the input-method calls (ime_api) with the real window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/ime_context.h"
#include "twsdk/ui/plugin/input_box.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// Answers the input-method calls from its fields and records what it is
// asked to do.
struct fake_ime : ime_api {
    HKL layout = HKL(std::uintptr_t(0x04090409));
    bool has_context = true;
    std::wstring composition, result;
    std::vector<std::uint8_t> attributes;
    LONG cursor_position = 0;
    UINT key = 0;
    int completions = 0;
    std::vector<DWORD> associations;  // flags of each call; 0 detaches
    CANDIDATEFORM candidate{};

    HKL keyboard_layout() override { return layout; }
    bool is_input_method(HKL) override { return true; }
    HIMC get_context(HWND) override { return has_context ? HIMC(std::uintptr_t(0x5150)) : nullptr; }
    void release_context(HWND, HIMC) override {}
    LONG get_composition_string(HIMC, DWORD which, void* buffer, DWORD bytes) override {
        const void* from = nullptr;
        std::size_t size = 0;
        switch (which) {
            case GCS_COMPSTR:
                from = composition.data();
                size = composition.size() * sizeof(wchar_t);
                break;
            case GCS_RESULTSTR:
                from = result.data();
                size = result.size() * sizeof(wchar_t);
                break;
            case GCS_COMPATTR:
                from = attributes.data();
                size = attributes.size();
                break;
            case GCS_CURSORPOS:
                return cursor_position;
            default:
                return IMM_ERROR_GENERAL;
        }
        if (!buffer) return LONG(size);
        const std::size_t n = std::min<std::size_t>(size, bytes);
        std::memcpy(buffer, from, n);
        return LONG(n);
    }
    void complete_composition(HIMC) override { ++completions; }
    void set_candidate_window(HIMC, const CANDIDATEFORM& form) override { candidate = form; }
    void associate(HWND, HIMC, DWORD flags) override { associations.push_back(flags); }
    UINT virtual_key(HWND) override { return key; }
};

struct ime_bench : ::testing::Test {
    fake_ime fake;
    window win;
    input_box box;
    std::string bound;
    recorder rec;

    void SetUp() override {
        ime_context::set_api(&fake);
        win.create("ime", rect(40, 40, 300, 80), 0);
        widget::create_child(win.root(), box, rect(20, 20, 200, 24));
        box.bound_text = &bound;
        rec.watch(&box, {event_id::value_changed});
        fake.associations.clear();
    }
    void TearDown() override { ime_context::set_api(nullptr); }

    input_inside_panel& panel() { return box.inside(); }
    void focus(std::uintptr_t layout) {
        fake.layout = HKL(layout);
        win.set_focus(&box, 0);
    }
    LRESULT send(UINT msg, LPARAM lparam = 0) { return SendMessageW(win.native().hwnd, msg, 0, lparam); }
    // A key pressed during the composition, as the modal loop notes it.
    void key_during_composition(UINT vk) {
        fake.key = vk;
        win.ime()->note_key_down();
    }
    std::string text() { return to_utf8(panel().editor().text()); }
};

TEST_F(ime_bench, WindowStartsDetachedAndFocusAttaches) {
    fake_ime early;
    ime_context::set_api(&early);
    window other;
    other.create("detached", rect(0, 0, 50, 50), 0);
    EXPECT_EQ(early.associations, std::vector<DWORD>{0}) << "a new window has no input method";
    ime_context::set_api(&fake);

    focus(0x04090409);
    EXPECT_EQ(fake.associations, std::vector<DWORD>{IACE_DEFAULT});
    EXPECT_EQ(win.ime()->language, 0x0409);
    // The candidate window goes by the panel: its place in the window plus (36, 3).
    EXPECT_EQ(fake.candidate.dwStyle, DWORD(CFS_EXCLUDE));
    EXPECT_EQ(fake.candidate.ptCurrentPos.x, 23 + 36);
    EXPECT_EQ(fake.candidate.ptCurrentPos.y, 23 + 3);
    win.set_focus(&win.root(), 0);
    EXPECT_EQ(fake.associations.back(), 0u) << "focus loss detaches";

    // Digits-only and password inputs never attach one.
    fake.associations.clear();
    panel().set_input_mode(1);
    focus(0x04090409);
    win.set_focus(&win.root(), 0);
    panel().set_input_mode(0);
    panel().set_password(true);
    focus(0x04090409);
    EXPECT_TRUE(fake.associations.empty());
}

// Japanese: underlined; a key typed after converting the whole text ends
// that composition and begins a new one before the new string arrives.
TEST_F(ime_bench, JapaneseConvertedTextEndsWhenTheNextKeyIsTyped) {
    focus(0x04110411);
    panel().insert_text(L"<>", false, false);
    panel().set_caret(1, 0);
    rec.events.clear();
    send(WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(panel().ime_style(), 1);

    fake.composition = L"\x304B\x3093";
    fake.cursor_position = 2;
    send(WM_IME_COMPOSITION, GCS_COMPSTR);
    EXPECT_EQ(text(), "<\xE3\x81\x8B\xE3\x82\x93>");
    EXPECT_EQ(panel().editor().caret(), 3);

    fake.composition = L"\x6F22";
    fake.attributes = {ATTR_TARGET_CONVERTED};
    key_during_composition(VK_END);
    send(WM_IME_COMPOSITION, GCS_COMPSTR | GCS_COMPATTR);
    EXPECT_TRUE(win.ime()->target_converted);
    EXPECT_EQ(win.ime()->cursor, 1) << "End puts the cursor estimate at the end";
    EXPECT_EQ(text(), "<\xE6\xBC\xA2>");
    EXPECT_EQ(rec.count(&box, event_id::value_changed), 0u) << "updates are no value changes";

    key_during_composition('K');
    fake.composition = L"k";
    fake.attributes.clear();
    send(WM_IME_COMPOSITION, GCS_COMPSTR);
    EXPECT_EQ(rec.count(&box, event_id::value_changed), 1u) << "the converted text was committed";
    EXPECT_EQ(bound, "<\xE6\xBC\xA2>");
    EXPECT_EQ(text(), "<\xE6\xBC\xA2k>");
    EXPECT_EQ(panel().editor().comp_start(), 2) << "a new composition began after the committed one";

    fake.result = L"\x304F";
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(text(), "<\xE6\xBC\xA2\xE3\x81\x8F>");
    EXPECT_FALSE(panel().editor().composing());
    EXPECT_EQ(panel().editor().caret(), 3);
    EXPECT_EQ(panel().ime_style(), 0);
}

// Korean: drawn as a block in the two blink colours, caret hidden; the
// cursor is always at the end of the composition.
TEST_F(ime_bench, KoreanCompositionIsABlockThatBlinks) {
    focus(0x04120412);
    send(WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(panel().ime_style(), 2);
    fake.composition = L"\xD55C\xAE00";
    fake.cursor_position = 0;
    send(WM_IME_COMPOSITION, GCS_COMPSTR);
    EXPECT_EQ(win.ime()->cursor, 2);
    EXPECT_EQ(panel().editor().caret(), 2);

    const rect c = panel().comp_rect();
    ASSERT_GT(c.width, 2);
    // Sample the block's top-left corner, above the glyphs.
    const int x = 23 + panel().text_x() + c.x + 1, y = 23 + c.y;
    auto block_red = [&] { return int((paint_window(win)->pixel(x, y) >> 16) & 0xFF); };
    UINT_PTR id = 0;
    for (const auto& [i, t] : win.native().timers)
        if (t.owner == &panel()) id = i;
    // Ticks by hand only: the system's own would flip the phase too.
    KillTimer(win.native().hwnd, id);
    const bool on = panel().caret_on();
    const int first = block_red();
    SendMessageW(win.native().hwnd, WM_TIMER, id, 0);
    const int second = block_red();
    const int cursor = int(0.578f * 255 + 0.5f), block = int(0.278f * 255 + 0.5f);
    EXPECT_NEAR(first, on ? cursor : block, 2);
    EXPECT_NEAR(second, on ? block : cursor, 2);
}

TEST_F(ime_bench, CursorIsLimitedAndStrayMessagesDoNothing) {
    focus(0x08040804);
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(text(), "") << "an end without a start does nothing";
    EXPECT_EQ(rec.events.size(), 0u);

    send(WM_IME_STARTCOMPOSITION);
    fake.composition = L"ab";
    for (LONG reported : {LONG(99), LONG(-5), LONG(1)}) {
        fake.cursor_position = reported;
        send(WM_IME_COMPOSITION, GCS_COMPSTR);
        EXPECT_GE(win.ime()->cursor, 0);
        EXPECT_LE(win.ime()->cursor, 2);
        EXPECT_LE(panel().editor().caret(), panel().editor().length());
    }
    EXPECT_EQ(win.ime()->cursor, 1);

    fake.composition = L"zz";
    send(WM_IME_COMPOSITION, GCS_RESULTSTR);
    EXPECT_EQ(text(), "ab") << "a message without the composition string changes nothing";

    // Switching the layout completes the composition through the method.
    send(WM_INPUTLANGCHANGE);
    EXPECT_EQ(fake.completions, 1);
    // A press inside the input completes it as well.
    pointer_to(win, 200, 32);
    SendMessageW(win.native().hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(win.native().hwnd, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(fake.completions, 2);

    // No input context: nothing is read, nothing dispatched.
    fake.has_context = false;
    fake.composition = L"abc";
    send(WM_IME_COMPOSITION, GCS_COMPSTR);
    EXPECT_EQ(text(), "ab");
}

TEST_F(ime_bench, LockedInputIgnoresComposition) {
    panel().locked = true;
    focus(0x04110411);
    send(WM_IME_STARTCOMPOSITION);
    fake.composition = L"x";
    send(WM_IME_COMPOSITION, GCS_COMPSTR);
    fake.result = L"x";
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(text(), "");
}

// Wine's own input method, through the real calls.
TEST(SystemIme, RealCompositionReachesTheInput) {
    watchdog dog(60);
    ime_context::set_api(nullptr);
    window win;
    input_box box;
    win.create("real ime", rect(40, 40, 300, 80), 0);
    ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
    widget::create_child(win.root(), box, rect(20, 20, 200, 24));
    win.set_focus(&box, 0);
    recorder rec;
    rec.watch(&box, {event_id::value_changed});
    // What the input holds at each composition update: other programs'
    // windows on the shared desktop can take the activation and so end the
    // composition early, so the checks do not depend on when the end comes.
    std::vector<std::uintptr_t> phases;
    std::vector<std::wstring> updates;
    std::vector<std::size_t> changes_at_update;
    event_registry::instance().connect(&box.inside(), &rec, event_id::ime_composition, [&](const event_info& e) {
        phases.push_back(e.data);
        if (e.data == 1) {
            updates.push_back(box.inside().editor().text());
            changes_at_update.push_back(rec.count(&box, event_id::value_changed));
        }
    });

    const HWND hwnd = win.native().hwnd;
    HIMC context = ImmGetContext(hwnd);
    ASSERT_NE(context, nullptr) << "focus attached the default input context";
    std::wstring composed = L"\x306B\x307B\x3093";
    ASSERT_TRUE(ImmSetCompositionStringW(context, SCS_SETSTR, composed.data(),
                                         DWORD(composed.size() * sizeof(wchar_t)), nullptr, 0));
    pump(50);
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    pump(50);
    ImmReleaseContext(hwnd, context);

    ASSERT_FALSE(updates.empty()) << "the composition string reached the input";
    EXPECT_EQ(updates.front(), composed) << "the composition sits in the text while it runs";
    EXPECT_EQ(changes_at_update.front(), 0u) << "a composition update is no value change";
    EXPECT_FALSE(win.ime()->composing);
    EXPECT_EQ(box.inside().editor().text(), composed);
    EXPECT_FALSE(box.inside().editor().composing());
    EXPECT_EQ(rec.count(&box, event_id::value_changed), 1u);
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), 0u);
    EXPECT_EQ(phases.back(), 2u);
    EXPECT_EQ(box.get_text(), to_utf8(composed));
}

}  // namespace
