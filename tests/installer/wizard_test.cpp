// The wizard window under Wine: its page geometry read from the widget tree,
// the page table driven by the buttons' clicks, whole install runs with their
// progress, failure questions answered with real keys, and a confirmed
// cancel during a slowed run. (The agreement's menu is in
// wizard_menu_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "failing_file_system.h"
#include "installer/app/ui/notification_popup.h"
#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"
#include "ui_fixture.h"
#include "wizard_bench.h"

namespace {

using namespace installer;
using lv_test::FailingFileSystem;
using lv_test::pattern;
using twsdk::ui::event_id;
using twsdk::ui::event_registry;
using twsdk::ui::rect;
using wizard_test::click;
using wizard_test::WizardBench;

// Dispatches messages until done() holds or the time runs out.
bool pump_until(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ui_test::pump(10);
    }
    return true;
}

std::int32_t bottom(const twsdk::ui::widget& w) {
    return w.bounds().y + w.bounds().height;
}

TEST(WizardTest, PageGeometryFromTheWidgetTree) {
    ui_test::watchdog guard(60);
    WizardBench bench;
    auto ui = bench.wizard();
    EXPECT_EQ(ui->PageArea(), rect(450, 64, 574, 496));
    EXPECT_EQ(ui->welcome_title.bounds().width, 434);
    EXPECT_EQ(ui->welcome_intro.bounds().width, 424);
    EXPECT_EQ(ui->versions_title.bounds().width, 434);
    // The footer's link follows its sentence as the sentence measures in the
    // font the system gives it, a space's width apart.
    twsdk::ui::renderer& r = *ui->get_renderer();
    r.set_font(ui->root().style.get_text("footer_text_font_name"), ui->root().style.get_float("footer_text_font_size"),
               0, 0, false);
    const std::int32_t sentence_end = kFooterSentenceX + r.measure_text(kFooterSentence, {}, {}).width;
    EXPECT_GT(sentence_end, 120);
    EXPECT_GE(ui->footer_link.bounds().x, sentence_end);
    EXPECT_LE(ui->footer_link.bounds().x, sentence_end + 6);
    EXPECT_LT(ui->footer_link.bounds().x + ui->footer_link.bounds().width, ui->cancel_button.bounds().x);
    EXPECT_EQ(ui->footer_link.bounds().y, 577);
    EXPECT_EQ(ui->cancel_button.bounds().x, 504);
    EXPECT_EQ(ui->back_button.bounds().x, 644);
    EXPECT_EQ(ui->next_button.bounds().x, 814);
    for (const auto* b : {&ui->cancel_button, &ui->back_button, &ui->next_button}) EXPECT_EQ(b->bounds().y, 570);
    // The link completes the lead sentence on its line.
    EXPECT_EQ(ui->agreement_link.bounds().x, ui->agreement_lead.bounds().x + ui->agreement_lead.bounds().width);
    EXPECT_EQ(ui->agreement_link.bounds().y, ui->agreement_lead.bounds().y);

    // Three versions and the Custom row: the real ones in reverse order in
    // two columns, Custom on the first row at the right.
    ASSERT_EQ(ui->targets.size(), 4u);
    ASSERT_EQ(ui->version_boxes.size(), 4u);
    const std::int32_t y0 = bottom(ui->versions_line) + 15;
    const rect expected[] = {rect(190, y0, 85, 14), rect(0, y0, 85, 14), rect(95, y0, 85, 14),
                             rect(0, y0 + 20, 85, 14)};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ui->version_boxes[i]->bounds(), expected[i]) << i;
    // Each box is what a click on it reaches, and takes input.
    ui->SetPage(kVersionsPage);
    const rect& page = ui->pages[kVersionsPage].bounds();
    for (const auto& box : ui->version_boxes) {
        const rect& b = box->bounds();
        EXPECT_EQ(ui->hit_test({page.x + b.x + 5, page.y + b.y + 7}), box.get()) << box->text();
        EXPECT_TRUE(box->is_enabled(true)) << box->text();
    }
    EXPECT_EQ(ui->version_boxes[0]->text(), "Custom");
    EXPECT_EQ(ui->version_boxes[1]->text(), "2020");
    EXPECT_EQ(ui->version_boxes[3]->text(), "CC");
    EXPECT_EQ(ui->path_flow.bounds().y, y0 + 34);
    EXPECT_EQ(ui->plugin_path_button.bounds().x, 285);
    EXPECT_EQ(ui->plugin_path_button.bounds().y, y0 - 5);
    EXPECT_FALSE(ui->plugin_path_button.is_enabled(false));
    EXPECT_FALSE(ui->plugin_path_label.is_visible(false));

    // The pages are centred in the page area.
    const rect& welcome = ui->pages[kWelcomePage].bounds();
    EXPECT_EQ(welcome.x, 450 + (574 - welcome.width) / 2);
    EXPECT_EQ(welcome.height, bottom(ui->welcome_version) + 15);
    EXPECT_EQ(welcome.y, 64 + (496 - welcome.height) / 2);
    EXPECT_EQ(ui->pages[kAgreementPage].bounds(), rect(450, 64, 574, 496));
    EXPECT_EQ(ui->agreement_scroll.bounds(), rect(559, 0, 15, 496));
    EXPECT_GT(ui->agreement_label.bounds().height, 496);  // long enough to scroll
}

TEST(WizardTest, OnlyTheCustomRowWithoutVersions) {
    ui_test::watchdog guard(60);
    WizardBench bench(false);
    auto ui = bench.wizard();
    ASSERT_EQ(ui->version_boxes.size(), 1u);
    const std::int32_t y0 = bottom(ui->versions_line) + 15;
    EXPECT_EQ(ui->version_boxes[0]->bounds(), rect(190, y0, 85, 14));
    EXPECT_EQ(ui->path_flow.bounds().y, y0 + 14);
    EXPECT_EQ(ui->free_space_label.text(), FreeSpaceText(ui->sizes.assets_mb));
}

// Clicks of the footer buttons and links through the pages: which page is
// shown and how the footer reads on it.
TEST(WizardTest, SetPageTable) {
    ui_test::watchdog guard(60);
    WizardBench bench;
    auto ui = bench.wizard();
    struct Step {
        twsdk::ui::widget* clicked;
        std::uint32_t page;
        bool back_enabled;
        const char* next;
        bool footer_link;
    };
    const Step steps[] = {
        {nullptr, kWelcomePage, false, "I AGREE", true},
        {&ui->footer_link, kAgreementPage, true, "I AGREE", false},
        {&ui->back_button, kWelcomePage, false, "I AGREE", true},
        {&ui->agreement_link, kAgreementPage, true, "I AGREE", false},
        {&ui->next_button, kWelcomePage, false, "I AGREE", true},
        {&ui->next_button, kVersionsPage, true, "INSTALL", false},
        {&ui->back_button, kWelcomePage, false, "I AGREE", true},
        {&ui->next_button, kVersionsPage, true, "INSTALL", false},
    };
    for (const Step& s : steps) {
        if (s.clicked) click(*s.clicked);
        SCOPED_TRACE(s.page);
        EXPECT_EQ(ui->page, s.page);
        for (std::uint32_t p = 0; p < 4; ++p)
            EXPECT_EQ(ui->pages[p].is_created() && ui->pages[p].is_visible(false), p == s.page) << p;
        EXPECT_EQ(ui->back_button.is_enabled(false), s.back_enabled);
        EXPECT_TRUE(ui->next_button.is_enabled(false));
        EXPECT_EQ(ui->next_button.text, s.next);
        EXPECT_EQ(ui->cancel_button.text, "CANCEL");
        EXPECT_TRUE(ui->cancel_button.is_enabled(false));
        EXPECT_EQ(ui->footer_link.is_visible(false), s.footer_link);
    }
    // A page index past the last is the versions page.
    ui->SetPage(9);
    EXPECT_EQ(ui->page, kVersionsPage);
}

// A whole run, one version unticked: progress that never goes back and
// ends full, the rows, the headline, and the files on disk.
TEST(WizardTest, RunInstallsChosenVersions) {
    ui_test::watchdog guard(60);
    WizardBench bench(true, 12);
    auto ui = bench.wizard();
    click(ui->next_button);
    // Untick the middle version (CC2018) as a click on its box does.
    ASSERT_TRUE(ui->targets[1].enabled);
    event_registry::instance().raise(ui->version_boxes[2].get(), event_id::mouse_up);
    ASSERT_FALSE(ui->targets[1].enabled);
    EXPECT_EQ(ui->free_space_label.text(), FreeSpaceText(2 * ui->sizes.plugin_mb + ui->sizes.assets_mb));

    click(ui->next_button);
    ASSERT_EQ(ui->page, kInstallingPage);
    EXPECT_EQ(ui->next_button.text, "INSTALLING...");
    EXPECT_FALSE(ui->next_button.is_enabled(false));
    EXPECT_TRUE(ui->cancel_button.is_enabled(false));
    ASSERT_EQ(ui->summary_boxes.size(), 3u);  // two chosen versions and the assets
    std::vector<float> seen;
    event_registry::instance().connect(
        &ui->pages[kInstallingPage], &seen, event_id::timer,
        [&](const twsdk::ui::event_info&) { seen.push_back(ui->progress_bar.progress); });
    ASSERT_TRUE(pump_until([&] { return ui->finished; }, 20000));
    event_registry::instance().remove_object(&seen);

    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(ui->progress_bar.progress, 1.0f);
    EXPECT_EQ(ui->installing_title.text(), "Mission Success!");
    EXPECT_EQ(ui->installing_intro.text(), "Lumivane Plug-in successfully installed.");
    EXPECT_EQ(ui->summary_boxes[0]->text(), "Lumivane Plug-in for After Effects CC installed.");
    EXPECT_EQ(ui->summary_boxes[1]->text(), "Lumivane Plug-in for After Effects 2020 installed.");
    EXPECT_EQ(ui->summary_boxes[2]->text(), "Lumivane Plug-in assets installed.");
    for (const auto& row : ui->summary_boxes) {
        EXPECT_TRUE(row->checked);
        EXPECT_TRUE(row->is_visible(false));
    }
    EXPECT_NE(ui->progress_label.text().find("100% "), std::string::npos) << ui->progress_label.text();
    EXPECT_FALSE(ui->status_label.is_visible(false));
    EXPECT_TRUE(ui->finish_label.is_visible(false));
    EXPECT_EQ(ui->next_button.text, "FINISH");
    EXPECT_TRUE(ui->next_button.is_enabled(false));
    EXPECT_FALSE(ui->cancel_button.is_enabled(false));

    EXPECT_TRUE(bench.installed(0));
    EXPECT_FALSE(lv_test::fs::exists(bench.scratch.at(bench.hosts[1] + "/Tarnwell")));
    EXPECT_TRUE(bench.installed(2));
    EXPECT_TRUE(lv_test::fs::exists(bench.scratch.at("docs/Tarnwell/Lumivane/f11.lvp")));

    // FINISH ends the wizard's loop with 1.
    click(ui->next_button);
    EXPECT_EQ(ui->modal_result(), 1);
}

// The failure question answered with real keys on the popup: Enter answers
// the focused button, so Tab then Enter is NO; a YES retries only what
// failed.
TEST(WizardTest, FailureAnsweredWithKeys) {
    struct Case {
        std::vector<WPARAM> keys;
        bool retried;
    };
    const Case cases[] = {{{VK_RETURN}, true}, {{VK_TAB, VK_RETURN}, false}, {{VK_ESCAPE}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        ui_test::watchdog guard(60);
        WizardBench bench;
        bench.fs.fault = FailingFileSystem::Fault::CreateFails;
        bench.fs.only_below = bench.scratch.wide(bench.hosts[1]);
        auto ui = bench.wizard();
        std::vector<std::string> asked;
        ui->ask = [&](NotificationPopup& popup) {
            asked.push_back(popup.message_label.text());
            // The retry meets a disk that works again.
            bench.fs.fault = FailingFileSystem::Fault::None;
            bench.fs.created.clear();
            // As a keyboard sends them: the key, then its character.
            for (WPARAM key : c.keys) {
                PostMessageW(popup.native().hwnd, WM_KEYDOWN, key, 0);
                PostMessageW(popup.native().hwnd, WM_CHAR, key, 0);
            }
            return popup.run_modal();
        };
        click(ui->next_button);
        click(ui->next_button);
        ASSERT_TRUE(pump_until([&] { return ui->finished; }, 20000));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].rfind("The installation of Lumivane Plug-in for After Effects CC2018 failed!\n\nCould not "
                                 "create the plugin file (Error code: 40).",
                                 0),
                  0u)
            << asked[0];
        EXPECT_EQ(ui->summary_boxes.size(), 4u);
        if (c.retried) {
            // Only the failed target was written again; the assets stayed.
            ASSERT_EQ(bench.fs.created.size(), 1u);
            EXPECT_EQ(bench.fs.created[0].rfind(bench.scratch.wide(bench.hosts[1]), 0), 0u);
            EXPECT_TRUE(bench.installed(1));
            EXPECT_EQ(ui->installing_title.text(), "Mission Success!");
            EXPECT_EQ(ui->summary_boxes[1]->text(), "Lumivane Plug-in for After Effects CC2018 installed.");
        } else {
            EXPECT_FALSE(bench.installed(1));
            EXPECT_EQ(ui->installing_intro.text(), "Some components of Lumivane Plug-in not correctly installed.");
            EXPECT_EQ(ui->installing_title.text(), kWizardTitle);
            EXPECT_EQ(ui->summary_boxes[1]->text(), "Lumivane Plug-in for After Effects CC2018 not installed.");
            EXPECT_FALSE(ui->summary_boxes[1]->checked);
            EXPECT_FLOAT_EQ(ui->progress_bar.progress, 1.0f);
        }
        EXPECT_TRUE(bench.installed(0));
        EXPECT_TRUE(bench.installed(2));
        EXPECT_EQ(ui->summary_boxes[3]->text(), "Lumivane Plug-in assets installed.");
        EXPECT_EQ(ui->next_button.text, "FINISH");
    }
}

// CANCEL during a slowed run: NO lets it go on to the end; YES ends the
// wizard, and the window goes within a short time, leaving complete files
// only.
TEST(WizardTest, CancelDuringARun) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        ui_test::watchdog guard(60);
        WizardBench bench(true, 40);
        auto ui = bench.wizard();
        ui->sources.pace = [] { Sleep(25); };
        int questions = 0;
        ui->ask = [&](NotificationPopup& popup) {
            ++questions;
            EXPECT_EQ(popup.message_label.text(),
                      "Are you sure you want to cancel Lumivane Plug-in for After Effects installation?");
            return confirm ? 1 : 0;
        };
        click(ui->next_button);
        click(ui->next_button);
        ASSERT_TRUE(pump_until([&] { return ui->files_done >= 3; }, 20000));
        click(ui->cancel_button);
        EXPECT_EQ(questions, 1);
        if (!confirm) {
            ASSERT_TRUE(pump_until([&] { return ui->finished; }, 20000));
            EXPECT_EQ(ui->installing_title.text(), "Mission Success!");
            EXPECT_TRUE(lv_test::fs::exists(bench.scratch.at("docs/Tarnwell/Lumivane/f39.lvp")));
            continue;
        }
        EXPECT_EQ(ui->modal_result(), 1);
        const auto asked = std::chrono::steady_clock::now();
        ui.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
        std::size_t unpacked = 0;
        for (const std::string& entry : bench.scratch.listing()) {
            EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry;
            unpacked += entry.rfind("docs/Tarnwell/Lumivane/f", 0) == 0;
        }
        EXPECT_LT(unpacked, 40u);
    }
}

// The custom folder end to end: ticking Custom enables "Plugin Path" and
// shows the path label; the folder the user picks is shown and the
// free-space figure grows by one plug-in; the run writes the plug-in there. A
// dialog that cannot be shown is told, and the folder kept.
TEST(WizardTest, InstallIntoACustomFolder) {
    ui_test::watchdog guard(60);
    WizardBench bench;
    lv_test::fs::create_directories(bench.scratch.at("custom"));
    bench.plugin = pattern(3000000, 3);  // large enough to change the free-space figure
    auto ui = bench.wizard();
    std::vector<std::string> told;
    ui->tell = [&](const std::string& text) { told.push_back(text); };
    std::wstring offered;
    ui->pick_folder = [&](const std::wstring& start) -> std::wstring {
        offered = start;
        throw twsdk::ui::tw_exception("the shell has no folder dialog");
    };
    click(ui->next_button);
    ASSERT_EQ(ui->page, kVersionsPage);
    ASSERT_EQ(ui->version_boxes[0]->text(), "Custom");
    const std::string before = ui->free_space_label.text();
    EXPECT_FALSE(ui->plugin_path_button.is_enabled(false));

    event_registry::instance().raise(ui->version_boxes[0].get(), event_id::mouse_up);
    ASSERT_TRUE(ui->targets.back().enabled);
    EXPECT_TRUE(ui->plugin_path_button.is_enabled(false));
    EXPECT_TRUE(ui->plugin_path_label.is_visible(false));
    // No folder chosen yet: nothing more to write.
    EXPECT_EQ(ui->free_space_label.text(), before);

    // The dialog fails: told once, the folder stays as it was.
    const std::wstring start = ui->targets.back().plugin_folder;
    event_registry::instance().raise(&ui->plugin_path_button, event_id::mouse_up);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("the shell has no folder dialog"), std::string::npos) << told[0];
    EXPECT_EQ(offered, start);
    EXPECT_EQ(ui->targets.back().plugin_folder, start);

    const std::wstring custom = bench.scratch.wide("custom");
    ui->pick_folder = [&](const std::wstring&) { return custom; };
    event_registry::instance().raise(&ui->plugin_path_button, event_id::mouse_up);
    EXPECT_EQ(ui->targets.back().plugin_folder, custom);
    EXPECT_NE(ui->plugin_path_label.text().find(twsdk::ui::to_utf8(custom)), std::string::npos)
        << ui->plugin_path_label.text();
    EXPECT_GT(ui->plugin_path_label.bounds().height, 0);
    EXPECT_NE(ui->free_space_label.text(), before);
    EXPECT_EQ(ui->free_space_label.text(), FreeSpaceText(4 * ui->sizes.plugin_mb + ui->sizes.assets_mb));

    click(ui->next_button);
    ASSERT_EQ(ui->page, kInstallingPage);
    ASSERT_TRUE(pump_until([&] { return ui->finished; }, 20000));
    EXPECT_EQ(ui->installing_title.text(), "Mission Success!");
    const auto written = bench.scratch.at("custom/Tarnwell/Lumivane.aex");
    ASSERT_TRUE(lv_test::fs::exists(written));
    EXPECT_EQ(lv_test::read_bytes(written), bench.plugin);
    for (std::size_t host = 0; host < bench.hosts.size(); ++host) EXPECT_TRUE(bench.installed(host)) << host;
    EXPECT_EQ(told.size(), 1u);
}

// The entry's guard: a wizard whose window cannot be made (the toolkit
// throws while it is built) or any other exception reaching the top is told
// with what failed, and the run ends with 1; a wizard that ends normally
// tells nothing.
TEST(WizardTest, AFailedWizardIsTold) {
    ui_test::watchdog guard(60);
    WizardBench bench;
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* told;  // null: nothing is told
    };
    const Case cases[] = {
        {"toolkit", [] { throw twsdk::ui::tw_exception(twsdk::ui::tw_error::render_target); },
         "unable to create a d2d render target"},
        {"other", [] { throw std::runtime_error("out of handles"); }, "out of handles"},
        {"none", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> told;
        const int result = RunGuarded(
            [&] {
                // Thrown while a wizard exists: its destructor runs on the way out.
                auto ui = bench.wizard();
                c.fail();
            },
            [&](const std::string& text) { told.push_back(text); });
        EXPECT_EQ(result, c.told ? 1 : 0);
        if (!c.told) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    }
}

}  // namespace
