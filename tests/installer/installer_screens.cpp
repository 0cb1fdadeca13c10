// Test-only program: drives the wizard through every page and both popups
// and saves each picture as DIR\installer_NAME.png:
//   installer_screens.exe DIR
// The run's bytes are made up here and the host versions come from a key of
// its own under the current user, so every picture is the same on every run.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "installer/app/ui/notification_popup.h"
#include "installer/app/wizard/installer_ui.h"
#include "seeded_registry.h"
#include "test_package.h"
#include "twsdk/ui/core/events.h"
#include "twsdk/ui/platform/bitmap_canvas.h"

namespace {

using namespace installer;
using lv_test::pattern;
using twsdk::ui::event_id;
using twsdk::ui::event_registry;

std::vector<std::uint8_t> asset_package() {
    std::string error;
    return lv_test::asset_package(20, 300000, 0, 0, 0, error);
}

bool save(twsdk::ui::window& w, const std::wstring& dir, const wchar_t* name) {
    std::vector<std::uint8_t> bgra;
    std::int32_t width = 0, height = 0;
    if (!w.render_to_pixels(bgra, width, height)) return false;
    return twsdk::ui::save_png(dir + L"\\wizard_" + name + L".png", bgra, width, height);
}

void pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (std::chrono::steady_clock::now() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

bool pump_until(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done(); waited += 10) {
        if (waited > ms) return false;
        pump(10);
    }
    return true;
}

void click(twsdk::ui::widget& w) {
    event_registry::instance().raise(&w, event_id::clicked);
}

// Folders of a run that leaves nothing behind.
struct Scratch {
    std::filesystem::path root;
    Scratch() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        root = std::filesystem::path(temp) / (L"lv_screens_" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(root / "docs");
        for (const char* host : {"a", "b", "c/Adobe After Effects 2020/S/P"})
            std::filesystem::create_directories(root / host);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::wstring at(const char* relative) const { return (root / relative).make_preferred().wstring(); }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: installer_screens DIR\n");
        return 2;
    }
    const std::wstring dir = argv[1];
    // A hung run ends the program instead of the test's timeout.
    std::thread([] {
        Sleep(90000);
        std::fprintf(stderr, "installer_screens: hung\n");
        TerminateProcess(GetCurrentProcess(), 3);
    }).detach();

    Scratch scratch;
    lv_test::SeededKey key = lv_test::user_key("screens");
    key.add(L"12", scratch.at("a").c_str());
    key.add(L"15.0", scratch.at("b").c_str());
    key.add(L"17.0", scratch.at("c\\Adobe After Effects 2020\\S\\P").c_str());

    const std::vector<std::uint8_t> plugin = pattern(2739200, 1);
    const std::vector<std::uint8_t> package = asset_package();
    int failures = 0;
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "installer_screens: %s failed\n", what);
            ++failures;
        }
    };

    // A run held after 8 of its 20 files until the picture is taken (the
    // worker paces once before each of the four plug-in files too).
    std::atomic<bool> hold{true};
    std::atomic<int> paced{0};
    InstallSources sources;
    sources.plugin = {plugin.data(), plugin.size(), 0};
    sources.package = {package.data(), package.size(), 0};
    sources.pace = [&] {
        if (++paced == 12)
            while (hold) Sleep(5);
    };
    {
        InstallerUI ui(sources, key.location());
        ui.asset_folders[0] = scratch.at("docs");
        ui.pick_folder = [&](const std::wstring&) { return std::wstring(L"Q:\\Studio\\Effects\\Plug-ins"); };
        check(save(ui, dir, L"welcome"), "welcome");
        click(ui.footer_link);
        check(save(ui, dir, L"agreement"), "agreement");
        click(ui.back_button);
        click(ui.next_button);
        check(save(ui, dir, L"versions"), "versions");

        // Custom ticked and a folder chosen.
        event_registry::instance().raise(ui.version_boxes[0].get(), event_id::mouse_up);
        event_registry::instance().raise(&ui.plugin_path_button, event_id::mouse_up);
        check(save(ui, dir, L"versions_custom_folder"), "versions with a custom folder");
        // The custom folder does not exist: its row fails.
        ui.ask = [&](NotificationPopup& popup) {
            check(save(popup, dir, ui.finished || ui.page != kInstallingPage ? L"popup_cancel" : L"popup_failed"),
                  "popup");
            return 0;
        };

        click(ui.cancel_button);  // the question, answered NO
        click(ui.next_button);
        check(pump_until([&] { return ui.files_done >= 8; }, 20000), "run to the middle");
        pump(250);
        check(save(ui, dir, L"installing"), "installing");
        hold = false;
        check(pump_until([&] { return ui.finished; }, 20000), "run to the end");
        check(save(ui, dir, L"partly_failed"), "partly failed");
    }
    {
        // Every version and the assets in place.
        sources.pace = nullptr;
        InstallerUI ui(sources, key.location());
        ui.asset_folders[0] = scratch.at("docs");
        click(ui.next_button);
        click(ui.next_button);
        check(pump_until([&] { return ui.finished; }, 20000), "second run");
        check(save(ui, dir, L"installed"), "installed");
    }
    return failures == 0 ? 0 : 1;
}
