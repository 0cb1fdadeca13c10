// The window's drop target called as OLE calls it, with data objects that
// hold a file list (files, a folder, forward slashes, a missing path,
// non-ASCII names) or none: the effect answered, the entered, left and
// dropped events of the widgets, the paths handed over, malformed lists,
// and the registration's end with the window.
#include "twsdk/ui/platform/drop_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hdrop_data.h"
#include "twsdk/ui/core/text_conversion.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

constexpr DWORD source_allows = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Files of this process's own under the temp folder.
struct dropped_files {
    std::wstring dir, one, two, non_ascii, folder, missing;
    dropped_files() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        dir = std::wstring(temp) + L"lv_drop_test_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir.c_str(), nullptr);
        one = dir + L"\\one.lvp";
        two = dir + L"\\two.lvt";
        // A Latin, a CJK and a non-BMP character (a surrogate pair).
        non_ascii = dir + L"\\Blende \u00fc \u65e5\u672c \U0001F506.lvp";
        folder = dir + L"\\folder";
        missing = dir + L"\\missing.lvp";
        for (const std::wstring* f : {&one, &two, &non_ascii}) {
            HANDLE h = CreateFileW(f->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    ~dropped_files() {
        for (const std::wstring* f : {&one, &two, &non_ascii}) DeleteFileW(f->c_str());
        RemoveDirectoryW(folder.c_str());
        RemoveDirectoryW(dir.c_str());
    }
};

std::wstring with_forward_slashes(std::wstring p) {
    for (wchar_t& c : p)
        if (c == L'\\') c = L'/';
    return p;
}

// What the widgets and the window heard: "a1" a entered, "a2" a left, "a0"
// dropped on a; the window's notices are "w" and the last list it got.
struct drag_log {
    std::vector<std::string> steps;
    std::vector<std::wstring> last_list;
    void watch(widget& w, const std::string& name) {
        event_registry::instance().connect(&w, this, event_id::drag_drop, [this, name](const event_info& e) {
            steps.push_back(name + std::to_string(e.detail));
            if (e.detail == 0 && e.data) last_list = *reinterpret_cast<const std::vector<std::wstring>*>(e.data);
        });
    }
    ~drag_log() { event_registry::instance().remove_object(this); }
};

struct drop_target : ::testing::Test {
    window win;
    widget a, b, plain;  // a and b take drops; plain does not
    dropped_files files;
    drag_log log;

    void SetUp() override {
        win.create("drops", rect(100, 100, 300, 200), 0);
        widget::create_child(win.root(), a, rect(10, 10, 100, 80));
        widget::create_child(win.root(), b, rect(150, 10, 100, 80));
        widget::create_child(win.root(), plain, rect(10, 110, 100, 80));
        log.watch(a, "a");
        log.watch(b, "b");
        ShowWindow(win.native().hwnd, SW_SHOWNOACTIVATE);
        pump(50);
    }
    native_drop_target& target() { return *win.native().drop_target(); }
    // The drop target reads the pointer when it is called. Under load the
    // display's late report of an earlier move can put the pointer back
    // after pointer_to has seen it arrive: the thread's messages are pumped
    // (which reads such reports) and the move made again until the pointer
    // stays.
    void over(const widget& w) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const POINT p = pointer_to(win, w.bounds().x + w.bounds().width / 2, w.bounds().y + w.bounds().height / 2);
            pump(50);
            if (pointer_still_at(p)) return;
        }
    }
    std::vector<std::wstring> every_kind() const {
        return {files.one, files.folder, with_forward_slashes(files.two), files.missing, files.non_ascii};
    }
};

TEST_F(drop_target, AnswersCopyWhereTheDropIsTakenAndNoneElsewhere) {
    enum where { on_a, on_plain, on_disabled_a };
    const struct {
        const char* name;
        bool carries_files;
        where place;
        bool window_takes;
        DWORD effect;
        HRESULT dropped;
    } rows[] = {
        {"files over a widget that takes them", true, on_a, false, DROPEFFECT_COPY, S_OK},
        {"files over a widget without a handler", true, on_plain, false, DROPEFFECT_NONE, S_OK},
        {"files over such a widget, the window takes them", true, on_plain, true, DROPEFFECT_COPY, S_OK},
        {"files over a disabled widget", true, on_disabled_a, false, DROPEFFECT_NONE, S_OK},
        {"no file list over a widget that takes files", false, on_a, false, DROPEFFECT_NONE, E_FAIL},
        {"no file list, the window takes files", false, on_plain, true, DROPEFFECT_NONE, E_FAIL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        hdrop_data with_files(std::vector<std::wstring>{files.one});
        hdrop_data without_files;
        IDataObject* data = row.carries_files ? static_cast<IDataObject*>(&with_files) : &without_files;
        drag_log window_log;
        if (row.window_takes)
            event_registry::instance().connect(&win, &window_log, event_id::drag_drop, [](const event_info&) {});
        a.set_enabled(row.place != on_disabled_a);
        over(row.place == on_plain ? plain : a);

        // Whatever the source allows, the answer is copy or nothing: never
        // the source's own value, never a move.
        DWORD effect = source_allows;
        EXPECT_EQ(target().DragEnter(data, MK_LBUTTON, POINTL{}, &effect), S_OK);
        EXPECT_EQ(effect, row.effect) << "on entering";
        effect = source_allows;
        EXPECT_EQ(target().DragOver(MK_LBUTTON, POINTL{}, &effect), S_OK);
        EXPECT_EQ(effect, row.effect) << "while moving";
        effect = source_allows;
        EXPECT_EQ(target().Drop(data, 0, POINTL{}, &effect), row.dropped);
        EXPECT_EQ(effect, row.effect) << "on the drop";
    }
    a.set_enabled(true);
}

TEST_F(drop_target, WidgetsAreEnteredLeftAndDroppedOnWithTheFilesOnly) {
    hdrop_data data(every_kind());
    DWORD effect = source_allows;
    over(a);
    target().DragEnter(&data, MK_LBUTTON, POINTL{}, &effect);
    over(b);
    target().DragOver(MK_LBUTTON, POINTL{}, &effect);
    over(plain);  // takes nothing: b is left, nobody entered
    target().DragOver(MK_LBUTTON, POINTL{}, &effect);
    over(a);
    target().DragOver(MK_LBUTTON, POINTL{}, &effect);
    target().Drop(&data, 0, POINTL{}, &effect);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"a1", "a2", "b1", "b2", "a1", "a0"}));
    // Folders and missing paths are left out, "/" becomes "\", names keep
    // every character.
    EXPECT_EQ(log.last_list, (std::vector<std::wstring>{files.one, files.two, files.non_ascii}));

    // The next drag enters anew; leaving the window, or a drop on another
    // widget, ends it for the widget entered.
    log.steps.clear();
    target().DragEnter(&data, MK_LBUTTON, POINTL{}, &effect);
    target().DragLeave();
    target().DragEnter(&data, MK_LBUTTON, POINTL{}, &effect);
    over(b);
    target().Drop(&data, 0, POINTL{}, &effect);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"a1", "a2", "a1", "a2", "b0"}));

    // A drop without a file list ends the drag too, with no list.
    log.steps.clear();
    log.last_list.clear();
    hdrop_data text_only;
    target().DragEnter(&data, MK_LBUTTON, POINTL{}, &effect);
    EXPECT_EQ(target().Drop(&text_only, 0, POINTL{}, &effect), E_FAIL);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"b1", "b2"}));
    EXPECT_TRUE(log.last_list.empty());
}

TEST_F(drop_target, AFolderAloneDropsAnEmptyListOnTheWindow) {
    std::vector<std::wstring> heard{L"untouched"};
    int drops = 0;
    event_registry::instance().connect(&win, &log, event_id::drag_drop, [&](const event_info& e) {
        if (!e.data) return;
        ++drops;
        heard = *reinterpret_cast<const std::vector<std::wstring>*>(e.data);
    });
    hdrop_data data(std::vector<std::wstring>{files.folder});
    DWORD effect = source_allows;
    over(plain);
    EXPECT_EQ(target().Drop(&data, 0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(heard.empty());
}

// File lists as bytes: well-formed ones are read at the lengths the system
// gives, malformed ones are refused without reading past the block.
TEST_F(drop_target, FileListsAreReadWithinTheirBlock) {
    const std::wstring long_missing = files.dir + L"\\" + std::wstring(600, L'x') + L".lvp";
    auto block_with = [](std::uint32_t list_at, bool wide, const std::vector<std::uint8_t>& tail) {
        DROPFILES head{};
        head.pFiles = list_at;
        head.fWide = wide;
        std::vector<std::uint8_t> bytes;
        bytes.reserve(sizeof(head) + tail.size());
        const auto* h = reinterpret_cast<const std::uint8_t*>(&head);
        bytes.insert(bytes.end(), h, h + sizeof(head));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    auto wide_bytes = [](const std::wstring& s) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
        return std::vector<std::uint8_t>(p, p + s.size() * sizeof(wchar_t));
    };
    const std::string one_ansi = to_utf8(files.one);  // the temp folder's name is ASCII here
    std::vector<std::uint8_t> ansi(one_ansi.begin(), one_ansi.end());
    ansi.insert(ansi.end(), {0, 0});

    const struct {
        const char* name;
        std::vector<std::uint8_t> block;
        bool read;
        std::vector<std::wstring> kept;
    } rows[] = {
        {"every kind of path", file_list_block(every_kind()), true, {files.one, files.two, files.non_ascii}},
        {"a path longer than MAX_PATH", file_list_block({long_missing, files.one}), true, {files.one}},
        {"an empty list", file_list_block({}), true, {}},
        {"an ANSI list", block_with(sizeof(DROPFILES), false, ansi), true, {files.one}},
        {"shorter than its header", std::vector<std::uint8_t>(6, 0), false, {}},
        {"list placed past the block", block_with(4096, true, wide_bytes(std::wstring(L"a\0\0", 3))), false, {}},
        {"list placed inside the header", block_with(4, true, wide_bytes(std::wstring(L"a\0\0", 3))), false, {}},
        {"a path without its terminator", block_with(sizeof(DROPFILES), true, wide_bytes(files.one)), false, {}},
        {"no empty string after the last path",
         block_with(sizeof(DROPFILES), true, wide_bytes(files.one + std::wstring(1, L'\0'))), false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HGLOBAL block = global_copy(row.block);
        std::vector<std::wstring> kept;
        EXPECT_EQ(read_dropped_files(block, kept), row.read);
        EXPECT_EQ(kept, row.kept);
        GlobalFree(block);
    }
}

TEST(drop_target_lifetime, RegisteredWithTheWindowAndRevokedWhenItGoes) {
    auto win = std::make_unique<window>();
    win->create("revoked", rect(100, 100, 200, 100), 0);
    const HWND hwnd = win->native().hwnd;
    native_drop_target* t = win->native().drop_target();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->registered_window(), hwnd);
    EXPECT_EQ(RegisterDragDrop(hwnd, t), DRAGDROP_E_ALREADYREGISTERED) << "registered at creation";

    // Answers for the two interfaces it has, and refuses the rest untouched.
    void* out = nullptr;
    EXPECT_EQ(t->QueryInterface(IID_IDropTarget, &out), S_OK);
    EXPECT_EQ(out, static_cast<IDropTarget*>(t));
    t->Release();
    out = &out;
    EXPECT_EQ(t->QueryInterface(IID_IDataObject, &out), E_FAIL);
    EXPECT_EQ(out, &out);
    EXPECT_EQ(t->QueryInterface(IID_IUnknown, nullptr), E_FAIL);

    t->AddRef();  // a late holder, as OLE may be
    win.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(t->registered_window(), nullptr);
    EXPECT_EQ(t->owner(), nullptr);
    DWORD effect = source_allows;
    EXPECT_EQ(t->DragOver(0, POINTL{}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "a late call reaches no window";
    EXPECT_EQ(t->Release(), 0u) << "every other reference went with the window";
}

}  // namespace
