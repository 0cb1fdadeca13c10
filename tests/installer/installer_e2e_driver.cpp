// Test-only program for the end-to-end run (end_to_end.sh), inside a Wine
// prefix of its own: starts twinstaller.exe as a user would, waits for the
// elevated copy's wizard and clicks through it with the pointer: I AGREE,
// one version unticked, INSTALL, then FINISH once it is offered.
//   installer_e2e_driver.exe TWINSTALLER.EXE
// Where to click comes from a wizard built here, hidden, from the same
// registry: the same code lays both out. Exits 0 when both installer
// processes ended with 0; prints the launch-to-first-page and install times.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Spots {
    twsdk::ui::point next, unticked_box;
    std::string unticked_name;
};

twsdk::ui::point centre_in_window(const twsdk::ui::widget& w) {
    twsdk::ui::point p{w.bounds().width / 2, w.bounds().height / 2};
    for (const twsdk::ui::widget* at = &w; at && at->parent(); at = at->parent()) {
        p.x += at->bounds().x;
        p.y += at->bounds().y;
    }
    return p;
}

Spots find_spots() {
    installer::InstallerUI twin{installer::InstallSources()};
    Spots spots;
    spots.next = centre_in_window(twin.next_button);
    // The second real version from the top of the list.
    spots.unticked_box = centre_in_window(*twin.version_boxes.at(2));
    spots.unticked_name = twin.version_boxes.at(2)->text();
    // Click on the box's picture, at its left.
    spots.unticked_box.x -= twin.version_boxes.at(2)->bounds().width / 2 - 5;
    return spots;
}

void click(HWND window, twsdk::ui::point dips) {
    const std::int32_t dpi = twsdk::ui::window_dpi(window);
    POINT p{twsdk::ui::dips_to_pixels(dips.x, dpi), twsdk::ui::dips_to_pixels(dips.y, dpi)};
    const LPARAM at = MAKELPARAM(p.x, p.y);
    ClientToScreen(window, &p);
    // The pointer is the display's: wait until it is seen where it was put.
    SetCursorPos(p.x, p.y);
    POINT seen{};
    for (int i = 0; i < 100 && (!GetCursorPos(&seen) || seen.x != p.x || seen.y != p.y); ++i) Sleep(10);
    Sleep(100);
    // Sent, not posted: the wizard reads the pointer when it handles a
    // message, so each must be handled before the pointer moves on.
    for (const auto& [message, keys] : {std::pair<UINT, WPARAM>{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON},
                                        {WM_LBUTTONUP, 0}}) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, message, keys, at, SMTO_NORMAL, 10000, &ignored);
    }
    Sleep(200);
}

int fail(const char* what) {
    std::fprintf(stderr, "installer_e2e_driver: %s\n", what);
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return fail("usage: installer_e2e_driver TWINSTALLER.EXE");
    std::thread([] {
        Sleep(120000);
        std::fprintf(stderr, "installer_e2e_driver: watchdog\n");
        TerminateProcess(GetCurrentProcess(), 3);
    }).detach();

    const Spots spots = find_spots();
    std::printf("unticking %s at %d,%d; next at %d,%d\n", spots.unticked_name.c_str(), spots.unticked_box.x,
                spots.unticked_box.y, spots.next.x, spots.next.y);

    const auto launched = Clock::now();
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION starter{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &starter))
        return fail("twinstaller.exe did not start");
    if (WaitForSingleObject(starter.hProcess, 30000) != WAIT_OBJECT_0) return fail("the starter did not end");
    DWORD starter_code = 1;
    GetExitCodeProcess(starter.hProcess, &starter_code);
    CloseHandle(starter.hThread);
    CloseHandle(starter.hProcess);
    if (starter_code != 0) return fail("the starter did not exit with 0");

    const std::wstring title = twsdk::ui::to_utf16(installer::kWizardTitle);
    HWND wizard = nullptr;
    for (int i = 0; i < 3000 && !wizard; ++i) {
        HWND found = FindWindowW(nullptr, title.c_str());
        DWORD process = 0;
        if (found) GetWindowThreadProcessId(found, &process);
        if (found && process != GetCurrentProcessId() && IsWindowVisible(found))
            wizard = found;
        else
            Sleep(10);
    }
    if (!wizard) return fail("no wizard window");
    const auto first_page = Clock::now();
    DWORD process_id = 0;
    GetWindowThreadProcessId(wizard, &process_id);
    HANDLE elevated = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (!elevated) return fail("the wizard's process cannot be watched");
    Sleep(300);

    click(wizard, spots.next);          // I AGREE
    click(wizard, spots.unticked_box);  // one version off
    const auto install = Clock::now();
    click(wizard, spots.next);          // INSTALL
    // FINISH: NEXT stays disabled until the run has ended.
    while (WaitForSingleObject(elevated, 0) == WAIT_TIMEOUT) {
        if (Clock::now() - install > std::chrono::seconds(60)) return fail("the wizard did not finish");
        click(wizard, spots.next);
    }
    DWORD wizard_code = 1;
    GetExitCodeProcess(elevated, &wizard_code);
    CloseHandle(elevated);
    const auto ms = [](Clock::duration d) { return long(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
    std::printf("launch to first page: %ld ms; INSTALL to the wizard's end: %ld ms (polled every 200 ms)\n",
                ms(first_page - launched), ms(Clock::now() - install));
    if (wizard_code != 0) return fail("the wizard did not exit with 0");
    return 0;
}
