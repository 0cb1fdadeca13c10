// Test-only program for the end-to-end run (end_to_end.sh), inside a Wine
// prefix of its own: starts twinstaller.exe as a user would, waits for the
// elevated copy's wizard and clicks through it with the pointer: I AGREE,
// one version unticked, INSTALL, then FINISH once it is offered.
//   installer_e2e_driver.exe TWINSTALLER.EXE [FAILURE.PNG]
// Where to click comes from a wizard built here, hidden, from the same
// registry: the same code lays both out. Exits 0 when both installer
// processes ended with 0; prints the launch-to-first-page and install times.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/geometry.h"
#include "twsdk/ui/core/text_conversion.h"
#include "twsdk/ui/platform/bitmap_canvas.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Spots {
    twsdk::ui::point next, unticked_box;
    twsdk::ui::rect page_area, box, versions_title;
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

// A resource of twinstaller.exe, loaded as data.
installer::ResourceBytes resource_of(HMODULE module, int id) {
    installer::ResourceBytes bytes;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (loaded) {
        bytes.data = static_cast<const std::uint8_t*>(LockResource(loaded));
        bytes.size = SizeofResource(module, found);
    }
    return bytes;
}

// The twin counts the same sizes as the wizard: its free-space line, and so
// its page's place, depends on them.
Spots find_spots(const wchar_t* installer_path) {
    HMODULE module = LoadLibraryExW(installer_path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    installer::InstallSources sources;
    sources.plugin = resource_of(module, 400);
    sources.package = resource_of(module, 200);
    installer::InstallerUI twin{sources};
    Spots spots;
    spots.next = centre_in_window(twin.next_button);
    // The second real version from the top of the list.
    spots.unticked_box = centre_in_window(*twin.version_boxes.at(2));
    spots.unticked_name = twin.version_boxes.at(2)->text();
    // Click on the box's picture, at its left.
    spots.unticked_box.x -= twin.version_boxes.at(2)->bounds().width / 2 - 5;
    spots.page_area = twin.PageArea();
    spots.box = twsdk::ui::rect(spots.unticked_box.x - 5, spots.unticked_box.y - 7, 14, 14);
    const twsdk::ui::point title = centre_in_window(twin.versions_title);
    const twsdk::ui::rect title_bounds = twin.versions_title.bounds();
    spots.versions_title = twsdk::ui::rect(title.x - title_bounds.width / 2, title.y - title_bounds.height / 2,
                                           title_bounds.width, title_bounds.height);
    return spots;
}

// The pointer moved there as input of the display, so the wizard reads it
// where the button events say it is. Under Wine the display's report of an
// earlier move can arrive after a later one and put the pointer back for a
// moment: a press sent then lands where the pointer was (on the page's NEXT
// button, after I AGREE). The move is repeated until the pointer reads
// there three times in a row.
void move_to(HWND window, twsdk::ui::point dips) {
    const std::int32_t dpi = twsdk::ui::window_dpi(window);
    POINT p{twsdk::ui::dips_to_pixels(dips.x, dpi), twsdk::ui::dips_to_pixels(dips.y, dpi)};
    ClientToScreen(window, &p);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = MulDiv(p.x, 65535, width - 1);
    move.mi.dy = MulDiv(p.y, 65535, height - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
    for (int wait = 0, agreed = 0; wait < 250 && agreed < 3; ++wait) {
        POINT now{};
        if (GetCursorPos(&now) && now.x == p.x && now.y == p.y) {
            ++agreed;
        } else {
            agreed = 0;
            if (wait % 10 == 9) SendInput(1, &move, sizeof move);
        }
        if (agreed < 3) Sleep(20);
    }
}

void press(HWND window) {
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof press[0]);
    // Handled once a message sent after them is answered.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

void click(HWND window, twsdk::ui::point dips) {
    move_to(window, dips);
    Sleep(150);
    press(window);
    Sleep(400);
}

// The window's pixels in a rect given in DIPs, read back from its DC.
std::vector<std::uint32_t> pixels(HWND window, const twsdk::ui::rect& dips) {
    const std::int32_t dpi = twsdk::ui::window_dpi(window);
    const int x = twsdk::ui::dips_to_pixels(dips.x, dpi), y = twsdk::ui::dips_to_pixels(dips.y, dpi);
    const int w = twsdk::ui::dips_to_pixels(dips.width, dpi), h = twsdk::ui::dips_to_pixels(dips.height, dpi);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    HDC dc = GetDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, dc, x, y, SRCCOPY);
    if (bits) std::copy(static_cast<std::uint32_t*>(bits), static_cast<std::uint32_t*>(bits) + out.size(), out.begin());
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(window, dc);
    return out;
}

// The picture once it has stayed the same for 300 ms (at most 5 s).
std::vector<std::uint32_t> settled_pixels(HWND window, const twsdk::ui::rect& dips) {
    std::vector<std::uint32_t> before = pixels(window, dips);
    for (int steady = 0, i = 0; steady < 3 && i < 50; ++i) {
        Sleep(100);
        std::vector<std::uint32_t> now = pixels(window, dips);
        steady = now == before ? steady + 1 : 0;
        before = std::move(now);
    }
    return before;
}

// Clicks until what is drawn in `watch` changes. The pointer is placed
// first and the picture read once the wizard has drawn what the pointer's
// arrival changes (a hovered box looks different): only the press can then
// change it. A press that arrives before the wizard reads the pointer where
// it was put is tried again. A busy machine can take seconds to repaint,
// and a second click on a box that did take the first would tick it back:
// the wait before trying again is long.
bool click_until_changed(HWND window, twsdk::ui::point at, const twsdk::ui::rect& watch) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        move_to(window, at);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
        const std::vector<std::uint32_t> before = settled_pixels(window, watch);
        press(window);
        for (int i = 0; i < 80; ++i) {
            if (pixels(window, watch) != before) return true;
            Sleep(100);
        }
    }
    return false;
}

std::wstring failure_picture;
HWND watched = nullptr;

// Says what went wrong and keeps the wizard's picture for a person to see.
int fail(const char* what) {
    std::fprintf(stderr, "installer_e2e_driver: %s\n", what);
    if (watched && !failure_picture.empty()) {
        RECT client{};
        GetClientRect(watched, &client);
        const std::int32_t dpi = twsdk::ui::window_dpi(watched);
        const twsdk::ui::rect all(0, 0, twsdk::ui::pixels_to_dips(client.right, dpi),
                                  twsdk::ui::pixels_to_dips(client.bottom, dpi));
        std::vector<std::uint32_t> px = pixels(watched, all);
        std::vector<std::uint8_t> bgra(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i)
            for (int c = 0; c < 4; ++c) bgra[i * 4 + c] = c == 3 ? 255 : std::uint8_t(px[i] >> (8 * c));
        twsdk::ui::save_png(failure_picture, bgra, client.right, client.bottom);
    }
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3) return fail("usage: installer_e2e_driver TWINSTALLER.EXE [FAILURE.PNG]");
    if (argc == 3) failure_picture = argv[2];
    std::thread([] {
        Sleep(240000);
        std::fprintf(stderr, "installer_e2e_driver: watchdog\n");
        TerminateProcess(GetCurrentProcess(), 3);
    }).detach();

    const Spots spots = find_spots(argv[1]);
    std::printf("unticking %s\n", spots.unticked_name.c_str());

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
    watched = wizard;
    const auto first_page = Clock::now();
    DWORD process_id = 0;
    GetWindowThreadProcessId(wizard, &process_id);
    HANDLE elevated = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (!elevated) return fail("the wizard's process cannot be watched");
    // The first page is painted once the wizard has its device: a message
    // sent through answers only after that.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(wizard, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
    Sleep(1500);

    if (!click_until_changed(wizard, spots.next, spots.page_area)) return fail("I AGREE did nothing");
    const std::vector<std::uint32_t> versions_title = settled_pixels(wizard, spots.versions_title);
    if (!click_until_changed(wizard, spots.unticked_box, spots.box)) return fail("the version box did not change");
    // A press that went elsewhere (NEXT starts the install) also changes
    // what is drawn where the box was: the page must still be the same.
    if (settled_pixels(wizard, spots.versions_title) != versions_title) return fail("the version box's click left the page");
    const auto install = Clock::now();
    if (!click_until_changed(wizard, spots.next, spots.page_area)) return fail("INSTALL did nothing");
    // FINISH: NEXT stays disabled until the run has ended.
    while (WaitForSingleObject(elevated, 0) == WAIT_TIMEOUT) {
        if (Clock::now() - install > std::chrono::seconds(60)) return fail("the wizard did not finish");
        click(wizard, spots.next);
    }
    DWORD wizard_code = 1;
    GetExitCodeProcess(elevated, &wizard_code);
    CloseHandle(elevated);
    const auto ms = [](Clock::duration d) {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    std::printf(
        "launch to first page: %ld ms; INSTALL to the wizard's end: %ld ms (FINISH clicked until the wizard ends)\n",
        ms(first_page - launched), ms(Clock::now() - install));
    if (wizard_code != 0) return fail("the wizard did not exit with 0");
    return 0;
}
