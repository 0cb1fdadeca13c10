// The message popup run modally and answered with real messages (clicks,
// Enter with the focus on each button, Escape, the close box) under a
// watchdog; its sizes with the default theme; the busy notice's ellipsis
// stepped by timer messages; style changes at run time.
#include "twsdk/ui/plugin/message_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

enum class action { click_first, click_second, enter_on_first, enter_on_second, enter_on_box, escape, close_box };

const char* action_name(action a) {
    switch (a) {
        case action::click_first: return "click the first button";
        case action::click_second: return "click the second button";
        case action::enter_on_first: return "Enter, focus on the first button";
        case action::enter_on_second: return "Enter, focus on the second button";
        case action::enter_on_box: return "Enter, focus on the check box";
        case action::escape: return "Escape";
        case action::close_box: return "the window's close box";
    }
    return "";
}

// A left button pressed and released over the widget's centre: sent at
// once, or queued for a modal loop. Returns whether the pointer stayed
// there while the messages were sent (the button reads the real pointer).
bool click(message_popup& p, const widget& w, bool queued) {
    const rect& b = w.bounds();
    const POINT screen = pointer_to(p, b.x + b.width / 2, b.y + b.height / 2);
    const LPARAM at = MAKELPARAM(dips_to_pixels(b.x + b.width / 2, p.native().dpi_x),
                                 dips_to_pixels(b.y + b.height / 2, p.native().dpi_y));
    auto deliver = queued ? PostMessageW : [](HWND h, UINT m, WPARAM w, LPARAM l) {
        SendMessageW(h, m, w, l);
        return TRUE;
    };
    deliver(p.native().hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    deliver(p.native().hwnd, WM_LBUTTONUP, 0, at);
    return pointer_still_at(screen);
}

void key(message_popup& p, WPARAM k, bool queued) {
    auto deliver = queued ? PostMessageW : [](HWND h, UINT m, WPARAM w, LPARAM l) {
        SendMessageW(h, m, w, l);
        return TRUE;
    };
    deliver(p.native().hwnd, WM_KEYDOWN, k, 1);
    deliver(p.native().hwnd, WM_KEYUP, k, 0xC0000001);
}

// A popup of the type with the box shown, so that every action can be
// tried on it.
std::unique_ptr<message_popup> popup_of(std::int32_t type) {
    auto p = std::make_unique<message_popup>(400);
    p->first_label = "KEEP";
    p->second_label = "DROP";
    p->build(nullptr, "Question " + std::to_string(GetCurrentProcessId()), "Keep the flare?", type, 0);
    p->dont_show_box.set_visible(true);
    p->layout();
    return p;
}

// Returns false when a click could not be trusted: the display's pointer
// moved away while it was sent.
bool act(message_popup& p, action a, bool queued) {
    switch (a) {
        case action::click_first: return click(p, p.first_button, queued);
        case action::click_second: return click(p, p.second_button, queued);
        case action::enter_on_first:
            p.set_focus(&p.first_button, 0);
            key(p, VK_RETURN, queued);
            break;
        case action::enter_on_second:
            p.set_focus(&p.second_button, 0);
            key(p, VK_RETURN, queued);
            break;
        case action::enter_on_box:
            p.set_focus(&p.dont_show_box, 0);
            key(p, VK_RETURN, queued);
            break;
        case action::escape: key(p, VK_ESCAPE, queued); break;
        case action::close_box: PostMessageW(p.native().hwnd, WM_CLOSE, 0, 0); break;
    }
    return true;
}

// The result the popup's handlers store, the messages sent to the hidden
// window at once (each hide of a shown window costs Wine seconds here).
// A click sent while another process moved the pointer is sent again.
std::int32_t answer(message_popup& p, action a) {
    for (int attempt = 0;; ++attempt) {
        p.end_modal(-1);  // no loop runs: only stores the result
        if (act(p, a, false) || attempt == 2) return p.modal_result();
    }
}

// The same, queued for the modal loop that answers it.
std::int32_t answer_in_loop(message_popup& p, action a) {
    watchdog guard(30);
    act(p, a, true);
    const std::int32_t result = p.run_modal();
    EXPECT_FALSE(IsWindowVisible(p.native().hwnd)) << "hidden when the loop ends";
    return result;
}

struct popup_row {
    std::int32_t type;
    action a;
    std::int32_t result;
};

std::string describe(const popup_row& r) {
    return "type " + std::to_string(r.type) + ": " + action_name(r.a);
}

TEST(message_popup, EachTypeAnswersClicksAndKeys) {
    std::vector<popup_row> rows = {
        {popup_busy, action::enter_on_box, 1},
        {popup_busy, action::escape, 0},
        {popup_ok, action::click_first, 1},
        // Enter gives the focused button's own result: "OK" is 1 however
        // it is pressed. With the focus elsewhere, Enter on "OK" alone is 0.
        {popup_ok, action::enter_on_first, 1},
        {popup_ok, action::enter_on_box, 0},
        {popup_ok, action::escape, 0},
    };
    for (std::int32_t type : {popup_ok_cancel, popup_yes_no, popup_yes_cancel_no, popup_custom}) {
        rows.push_back({type, action::click_first, 1});
        rows.push_back({type, action::click_second, 0});
        rows.push_back({type, action::enter_on_first, 1});
        rows.push_back({type, action::enter_on_second, 0});
        rows.push_back({type, action::enter_on_box, 1});
        rows.push_back({type, action::escape, 0});
    }
    std::unique_ptr<message_popup> popup;
    for (const popup_row& r : rows) {
        SCOPED_TRACE(describe(r));
        if (!popup || popup->popup_type() != r.type) popup = popup_of(r.type);
        EXPECT_EQ(answer(*popup, r.a), r.result);
    }
}

TEST(message_popup, TheModalLoopReturnsTheAnswer) {
    const popup_row rows[] = {
        {popup_yes_no, action::click_second, 0},
        {popup_ok_cancel, action::enter_on_second, 0},
        {popup_ok, action::enter_on_first, 1},
        {popup_busy, action::escape, 0},
        {popup_yes_no, action::close_box, 0},
    };
    for (const popup_row& r : rows) {
        SCOPED_TRACE(describe(r));
        auto popup = popup_of(r.type);
        EXPECT_EQ(answer_in_loop(*popup, r.a), r.result);
    }
}

TEST(message_popup, TheBoxIsUncheckedAfterBuildAndItsStateOutlivesTheLoop) {
    watchdog guard(30);
    message_popup p(400);
    p.build(nullptr, "Box " + std::to_string(GetCurrentProcessId()), "Text", popup_ok_cancel, 0);
    EXPECT_FALSE(p.dont_show);
    EXPECT_FALSE(p.dont_show_box.is_visible(false)) << "hidden until the owner shows it";
    EXPECT_EQ(p.dont_show_box.text(), "Do not show this again");
    p.dont_show_box.set_visible(true);
    p.layout();
    // Clicked at once (a click waits for the pointer), then "OK" queued.
    const rect& box = p.dont_show_box.bounds();
    pointer_to(p, box.x + 5, box.y + box.height / 2);
    SendMessageW(p.native().hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(p.native().hwnd, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(p.dont_show);
    click(p, p.first_button, true);
    EXPECT_EQ(p.run_modal(), 1);
    EXPECT_TRUE(p.dont_show);
}

TEST(message_popup, ButtonLabelsFollowTheType) {
    const struct {
        std::int32_t type;
        const char* first;
        const char* second;  // null: no second button
    } rows[] = {
        {popup_ok, "OK", nullptr},         {popup_ok_cancel, "OK", "CANCEL"}, {popup_yes_no, "YES", "NO"},
        {popup_yes_cancel_no, "YES (CANCEL)", "NO"}, {popup_custom, "KEEP", "DROP"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        message_popup p(400);
        p.first_label = "KEEP";
        p.second_label = "DROP";
        p.build(nullptr, "Labels", "Text", row.type, 0);
        EXPECT_EQ(p.first_button.text, row.first);
        EXPECT_EQ(p.second_button.is_created(), row.second != nullptr);
        if (row.second) {
            EXPECT_EQ(p.second_button.text, row.second);
        }
        EXPECT_EQ(p.focus(), &p.first_button);
    }
    message_popup busy(400);
    busy.build(nullptr, "Busy", "Text", popup_busy, 0);
    EXPECT_FALSE(busy.first_button.is_created());
    EXPECT_FALSE(busy.second_button.is_created());
}

void without_picture(message_popup& p) {
    p.root().style.set_value("message_popup_image", make_style_value(image_value{}));
}

// Default margins 20 and 20, gap 10, buttons 100 x 30; the default
// picture is 28 x 24.
TEST(message_popup, SizesFollowMarginsTextPictureAndBox) {
    const struct {
        const char* name;
        bool picture;
        bool box;
        std::int32_t text_x;
        std::int32_t extra;  // height beyond the taller of text and picture
    } rows[] = {
        {"no picture, box hidden", false, false, 20, 90},
        {"no picture, box shown", false, true, 20, 110},
        {"picture, box hidden", true, false, 68, 90},
        {"picture, box shown", true, true, 68, 110},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        message_popup p(400);
        if (!row.picture) without_picture(p);
        p.build(nullptr, "Sizes", "One line", popup_ok_cancel, 0);
        if (row.box) {
            p.dont_show_box.set_visible(true);
            p.layout();
        }
        const rect& all = p.root().bounds();
        const std::int32_t th = p.text_rect().height;
        ASSERT_GT(th, 0);
        ASSERT_LT(th, 24) << "a line of the default font is lower than the picture";
        EXPECT_EQ(all.width, 400);
        EXPECT_EQ(all.height, (row.picture ? 24 : th) + row.extra);
        EXPECT_EQ(p.text_rect().x, row.text_x);
        EXPECT_EQ(p.text_rect().y, 20);
        EXPECT_EQ(p.text_rect().width, 400 - row.text_x - 20);
        EXPECT_EQ(p.first_button.bounds().y, all.height - 50);
        EXPECT_EQ(p.first_button.bounds().height, 30);
        if (row.picture) {
            EXPECT_EQ(p.picture_rect(), rect(20, 20, 28, 24));
        }
        if (row.box) {
            EXPECT_EQ(p.dont_show_box.bounds().y + p.dont_show_box.bounds().height, all.height - 60);
        }
    }
}

TEST(message_popup, ButtonsAlignLeftCentreOrRight) {
    const struct {
        std::int32_t type;
        std::int32_t align;
        std::int32_t first_x;
        std::int32_t second_x;
    } rows[] = {
        {popup_ok, 0, 20, 0},         {popup_ok, 1, 150, 0},        {popup_ok, 2, 280, 0},
        {popup_yes_no, 0, 20, 130},   {popup_yes_no, 1, 95, 205},   {popup_yes_no, 2, 170, 280},
        // Other values leave the buttons where they were made.
        {popup_yes_no, 7, 170, 280},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + ", alignment " + std::to_string(row.align));
        message_popup p(400);
        without_picture(p);
        p.root().style.set_int("message_popup_button_align", row.align);
        p.build(nullptr, "Align", "Text", row.type, 0);
        EXPECT_EQ(p.first_button.bounds().x, row.first_x);
        if (row.type != popup_ok) {
            EXPECT_EQ(p.second_button.bounds().x, row.second_x);
        }
        EXPECT_EQ(p.first_button.bounds().y, row.align == 7 ? 150 : p.root().bounds().height - 50);
    }
}

TEST(message_popup, LongTextWrapsAndALongWordWidensTheWindow) {
    message_popup wrapped(300);
    without_picture(wrapped);
    wrapped.build(nullptr, "Wrap", "The flare has changed since it was loaded and the changes are kept here.",
                  popup_ok, 0);
    message_popup one_line(300);
    without_picture(one_line);
    one_line.build(nullptr, "Wrap", "Short", popup_ok, 0);
    EXPECT_EQ(wrapped.root().bounds().width, 300);
    EXPECT_GT(wrapped.text_rect().height, one_line.text_rect().height) << "wrapped onto more lines";

    message_popup wide(300);
    without_picture(wide);
    wide.build(nullptr, "Wide", std::string(80, 'W'), popup_ok, 0);
    EXPECT_GT(wide.root().bounds().width, 300);
    EXPECT_EQ(wide.text_rect().width, wide.root().bounds().width - 40);
}

TEST(message_popup, BusyNoticeGrowsItsEllipsisOnEveryTick) {
    message_popup p(400);
    p.build(nullptr, "Busy", "Loading", popup_busy, 0);
    UINT_PTR id = 0;
    for (const auto& [timer_id, entry] : p.native().timers)
        if (entry.owner == &p.root() && entry.key == 1) id = timer_id;
    ASSERT_NE(id, 0u) << "the 500 ms tick runs on the root";
    EXPECT_EQ(p.shown_text(), "Loading");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        SendMessageW(p.native().hwnd, WM_TIMER, id, 0);
        seen.push_back(p.shown_text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading.", "Loading.."}));
}

TEST(message_popup, StyleChangesOnTheRootReachTheirParts) {
    message_popup p(400);
    p.build(nullptr, "Styles", "One line", popup_yes_no, 0);
    ASSERT_EQ(p.text_rect().x, 68);
    const std::int32_t with_picture = p.root().bounds().height;

    // A new picture (here none) lays the window out again.
    without_picture(p);
    EXPECT_EQ(p.text_rect().x, 20);
    EXPECT_EQ(p.picture_rect(), rect());
    EXPECT_EQ(p.root().bounds().height, p.text_rect().height + 90);
    EXPECT_LT(p.root().bounds().height, with_picture);

    // Button and check box keys go to copies of the sheet, nothing else.
    p.root().style.set_value("button_font_size", make_style_value(15.0f));
    EXPECT_FLOAT_EQ(p.first_button.style.get_float("button_font_size"), 15.0f);
    EXPECT_FLOAT_EQ(p.second_button.style.get_float("button_font_size"), 15.0f);
    p.root().style.set_value("checkbox_font_size", make_style_value(14.0f));
    EXPECT_FLOAT_EQ(p.dont_show_box.style.get_float("checkbox_font_size"), 14.0f);
    EXPECT_FLOAT_EQ(p.first_button.style.get_float("checkbox_font_size"), 11.0f);

    // Any other key lays out again: wider margins, a taller window.
    const std::int32_t before = p.root().bounds().height;
    p.root().style.set_value("message_popup_window_margins", make_style_value(int_pair{30, 30}));
    EXPECT_EQ(p.root().bounds().height, before + 20);
    EXPECT_EQ(p.text_rect().x, 30);
}

}  // namespace
