// The file-open dialog: the system's own dialog driven from a thread timer
// under a watchdog (cancelled, a typed name chosen in a start folder given
// with "/" or relative, no file types), and a dialog of the test's own put
// in through the creation seam, which fails each step in turn and records
// what the function asked of it.
#include "twsdk/ui/plugin/file_dialog.h"
#include "twsdk/ui/plugin/file_dialog_win32.h"

#include <gtest/gtest.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "own_windows.h"
#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"
#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using namespace ui_test;

// ---- a dialog of the test's own ------------------------------------------

enum class step { none, create, title, get_options, set_options, file_types, type_index, show, cancel, results,
                  // The int value of each step is what the failing-step test prints in its trace,
                  // so reordering these shifts those numbers.
                  count, item, display_name };

// A single shell item whose display name is its path, copied into CoTaskMemAlloc memory that the
// caller frees with CoTaskMemFree; fail makes GetDisplayName return E_FAIL instead.
struct fake_item : IShellItem {
    std::wstring path;
    bool fail = false;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The reference counts are fixed numbers because the item lives inside fake_dialog, so Release
    // never frees anything.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN, LPWSTR* out) override {
        if (fail) return E_FAIL;
        *out = static_cast<LPWSTR>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
        wcscpy(*out, path.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }
};

// Always reports exactly one item, the dialog's own fake_item; fail_count and fail_item make
// GetCount or GetItemAt return E_FAIL instead.
struct fake_array : IShellItemArray {
    fake_item* item = nullptr;
    bool fail_count = false, fail_item = false;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* n) override {
        if (fail_count) return E_FAIL;
        *n = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItemAt(DWORD, IShellItem** out) override {
        if (fail_item) return E_FAIL;
        *out = item;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumItems(IEnumShellItems**) override { return E_NOTIMPL; }
};

// Records what it is asked; fails at one step. Like the system's dialog,
// it refuses a file type index when it has no file types.
struct fake_dialog : IFileOpenDialog {
    // The one step that returns a failure; step::none lets every call succeed.
    step failing = step::none;
    fake_item item;
    fake_array array;
    // Patterns in the order SetFileTypes received them; the display names are not kept.
    std::vector<std::wstring> type_patterns;
    // These tell whether SetFileTypes and SetFileTypeIndex were called at all, apart from what
    // they received.
    bool types_set = false, index_asked = false;
    std::wstring title, default_extension, file_name, folder;
    bool extension_set = false, file_name_set = false, folder_set = false;
    FILEOPENDIALOGOPTIONS options = 0;
    // Starts at 1 for the reference the creation seam hands out; the failing-step test expects 0
    // once the function has released it.
    LONG refs = 1;

    // Links the array to this object's own item; a copy or assignment would leave the pointer
    // aimed at the source's item, which is why fresh() relinks it.
    fake_dialog() {
        array.item = &item;
        // Forward slashes on purpose: the none row expects the same path with backslashes in the
        // result.
        item.path = L"C:/flares/warm sunset.lvp";
    }
    // Returns E_FAIL only when s is the chosen failing step, so each setter fails exactly where
    // the table asks.
    HRESULT fails(step s) const { return failing == s ? E_FAIL : S_OK; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
    HRESULT STDMETHODCALLTYPE Show(HWND) override {
        // Cancel is the HRESULT the system's dialog gives when dismissed, checked before
        // step::show so the two cases stay apart.
        if (failing == step::cancel) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        return fails(step::show);
    }
    HRESULT STDMETHODCALLTYPE SetFileTypes(UINT n, const COMDLG_FILTERSPEC* specs) override {
        types_set = true;
        // The patterns are recorded before the result is returned, so the record holds even when
        // this step is the one made to fail.
        for (UINT i = 0; i < n; ++i) type_patterns.push_back(specs[i].pszSpec);
        return fails(step::file_types);
    }
    HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT i) override {
        index_asked = true;
        // Indexes are 1-based, from 1 to the number of types already set; with no types any index
        // fails, so a call made without filters would show up as a setup error.
        if (type_patterns.empty() || i < 1 || i > type_patterns.size()) return E_FAIL;
        return fails(step::type_index);
    }
    HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS o) override {
        options = o;
        return fails(step::set_options);
    }
    HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* o) override {
        *o = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;
        return fails(step::get_options);
    }
    HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem*) override { return E_NOTIMPL; }
    // Records the path of the item the function passes by asking that item for it; a null item or
    // a failed name leaves folder empty while folder_set is still true, and the call always
    // succeeds.
    HRESULT STDMETHODCALLTYPE SetFolder(IShellItem* f) override {
        folder_set = true;
        PWSTR name = nullptr;
        if (f && SUCCEEDED(f->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
            folder = name;
            CoTaskMemFree(name);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFolder(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR n) override {
        file_name_set = true;
        file_name = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR t) override {
        title = t;
        return fails(step::title);
    }
    HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetResult(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddPlace(IShellItem*, FDAP) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR e) override {
        extension_set = true;
        default_extension = e;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(HRESULT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearClientData() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter*) override { return E_NOTIMPL; }
    // The array and item failures are armed only here, so count, item and display_name fail after
    // the dialog was shown and its results asked for.
    HRESULT STDMETHODCALLTYPE GetResults(IShellItemArray** out) override {
        if (failing == step::results) return E_FAIL;
        array.fail_count = failing == step::count;
        array.fail_item = failing == step::item;
        item.fail = failing == step::display_name;
        *out = &array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSelectedItems(IShellItemArray**) override { return E_NOTIMPL; }
};

// Puts the fake in place of the system's dialog for one test.
struct with_fake_dialog : ::testing::Test {
    fake_dialog fake;
    // Keeps the real factory so TearDown can put it back and later tests reach the system's dialog
    // again.
    file_dialog_factory saved = make_file_open_dialog;
    // A new fake for the next row (its array points at its own item).
    void fresh() {
        // Assigning a new fake_dialog copies its array.item pointer, which aims at the temporary's
        // item; the next line repoints it at fake.item.
        fake = fake_dialog();
        fake.array.item = &fake.item;
    }
    void SetUp() override {
        // Captures this, so every call hands out whichever fake fresh() last left in the fixture;
        // a create failure returns before writing out.
        make_file_open_dialog = [this](IFileOpenDialog** out) {
            if (fake.failing == step::create) return E_FAIL;
            *out = &fake;
            return S_OK;
        };
    }
    void TearDown() override { make_file_open_dialog = saved; }
};

// Two filters; the first one's *.lvp is what the filter test expects to become the default
// extension lvp.
const std::vector<file_filter> presets = {{"Lumivane presets", "*.lvp"}, {"Textures", "*.lvt"}};

TEST_F(with_fake_dialog, EachFailingStepThrowsItsMessage) {
    const struct {
        step failing;
        std::string_view message;  // empty: no exception
    } rows[] = {
        {step::create, tw_error::file_dialog_create},      {step::title, tw_error::file_dialog_setup},
        {step::get_options, tw_error::file_dialog_setup},  {step::set_options, tw_error::file_dialog_setup},
        {step::file_types, tw_error::file_dialog_setup},   {step::type_index, tw_error::file_dialog_setup},
        {step::show, tw_error::file_dialog_show},          {step::results, tw_error::file_dialog_selection},
        {step::count, tw_error::file_dialog_selection},    {step::item, tw_error::file_dialog_item},
        {step::display_name, tw_error::file_dialog_result}, {step::cancel, {}},
        {step::none, {}},
    };
    for (const auto& row : rows) {
        // The trace shows the step's enum value, since step has no printer of its own.
        SCOPED_TRACE(std::to_string(int(row.failing)));
        fresh();
        fake.failing = row.failing;
        std::string thrown;
        std::vector<std::wstring> chosen;
        try {
            chosen = select_file_dialog(nullptr, "Open", presets, "");
        } catch (const tw_exception& e) {
            // Only tw_exception is caught; any other exception escapes and fails the whole test.
            thrown = e.message;
        }
        EXPECT_EQ(thrown, row.message);
        if (row.failing == step::none) {
            EXPECT_EQ(chosen, std::vector<std::wstring>{L"C:\\flares\\warm sunset.lvp"});
        }
        if (row.failing == step::cancel) {
            EXPECT_TRUE(chosen.empty());
        }
        // Every path through the function must release the one reference it got; a create failure
        // never handed one out, so refs stays at 1.
        EXPECT_EQ(fake.refs, row.failing == step::create ? 1 : 0) << "the dialog's reference given back";
    }
}

TEST_F(with_fake_dialog, FiltersSetTypesAndTheDefaultExtension) {
    // The rows show the default extension comes from the first pattern only when text follows
    // "*.": *.lvp gives lvp, while "*", an empty pattern and "*." give none.
    const struct {
        const char* name;
        std::vector<file_filter> filters;
        std::vector<std::wstring> patterns;
        const wchar_t* extension;  // null: none set
    } rows[] = {
        {"two filters", presets, {L"*.lvp", L"*.lvt"}, L"lvp"},
        // No file types: none set, no first type asked for (the shell would
        // refuse it), and the dialog still opens.
        {"no filters", {}, {}, nullptr},
        {"a one-character pattern", {{"All", "*"}}, {L"*"}, nullptr},
        {"an empty pattern", {{"None", ""}}, {L""}, nullptr},
        {"a two-character pattern", {{"Dot", "*."}}, {L"*."}, nullptr},
        {"a non-ASCII name", {{"Pr\xc3\xa9r\xc3\xa9glages", "*.lvp"}}, {L"*.lvp"}, L"lvp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        // The title is UTF-8 with an em dash given as three bytes; the next check expects it to
        // arrive as one UTF-16 character.
        EXPECT_NO_THROW(select_file_dialog(nullptr, "Open \xe2\x80\x94 preset", row.filters, ""));
        EXPECT_EQ(fake.title, L"Open \u2014 preset");
        EXPECT_TRUE(fake.options & FOS_FORCEFILESYSTEM);
        EXPECT_TRUE(fake.options & FOS_FILEMUSTEXIST) << "the dialog's own options are kept";
        EXPECT_EQ(fake.type_patterns, row.patterns);
        EXPECT_EQ(fake.types_set, !row.filters.empty());
        EXPECT_EQ(fake.index_asked, !row.filters.empty());
        EXPECT_EQ(fake.extension_set, row.extension != nullptr);
        if (row.extension) {
            EXPECT_EQ(fake.default_extension, row.extension);
        }
    }
}

// Makes a folder in the temp directory with the process id in its name so parallel test processes
// do not share it; GetTempPathW's result ends in a backslash, so name is appended directly, and a
// folder that already exists is simply reused.
std::wstring temp_folder(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// Converts to UTF-8 and swaps every backslash for "/"; the byte swap cannot touch a multi-byte
// character, since UTF-8 never uses the backslash byte inside one.
std::string slashed_utf8(const std::wstring& path) {
    std::string s = to_utf8(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Ordinal comparison ignoring case (the TRUE argument); the -1 lengths mean both strings are
// null-terminated.
bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

TEST_F(with_fake_dialog, StartPathOpensAFolderOrFillsTheNameBox) {
    const std::wstring dir = temp_folder(L"lv_file_dialog_start_");
    const std::wstring file = dir + L"\\chosen.lvp";
    // An empty file to start from; the handle is closed at once so the dialog and the cleanup can
    // reach the file.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
    // A folder named relative to the current directory.
    const std::wstring relative = L"lv_file_dialog_here_" + std::to_wstring(GetCurrentProcessId());
    // Created in the current directory, which is read next to build the absolute path SetFolder is
    // expected to receive.
    CreateDirectoryW(relative.c_str(), nullptr);
    wchar_t here[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, here);

    // A start naming an existing folder goes to SetFolder as an absolute path; anything else, an
    // existing file or a missing path, goes into the name box unchanged.
    const struct {
        const char* name;
        std::string start;
        std::wstring folder;     // empty: no folder set
        std::wstring file_name;  // empty: none set
    } rows[] = {
        {"a folder", to_utf8(dir), dir, L""},
        {"a folder written with /", slashed_utf8(dir), dir, L""},
        {"a relative folder", to_utf8(relative), std::wstring(here) + L"\\" + relative, L""},
        {"a file", to_utf8(file), L"", file},
        // Names go to the box as given, slashes and all.
        {"a missing path with /", "C:/no/such/folder/flare.lvp", L"", L"C:/no/such/folder/flare.lvp"},
        {"a relative name", "flare.lvp", L"", L"flare.lvp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        EXPECT_NO_THROW(select_file_dialog(nullptr, "Open", presets, row.start));
        // folder_set alone tells whether SetFolder was called, so a file start must not set any
        // folder.
        EXPECT_EQ(fake.folder_set, !row.folder.empty());
        if (!row.folder.empty()) {
            EXPECT_TRUE(same_path(fake.folder, row.folder)) << to_utf8(fake.folder);
        }
        EXPECT_EQ(fake.file_name, row.file_name);
    }
    // Cleanup always runs, since the EXPECT checks above never leave the test early.
    RemoveDirectoryW(relative.c_str());
    DeleteFileW(file.c_str());
    RemoveDirectoryW(dir.c_str());
}

// ---- the system's dialog ----------------------------------------------

// The caption: non-ASCII, and the process id keeps it apart from the
// dialogs of tests running beside this one.
const std::string title_utf8 = "Open a flare \xe2\x80\x94 " + std::to_string(GetCurrentProcessId());
// The wide form of title_utf8 that the timer searches for, so finding the window shows the UTF-8
// title arrived intact.
const std::wstring title_wide = L"Open a flare \u2014 " + std::to_wstring(GetCurrentProcessId());
// The control id of the dialog's file name box, used with GetDlgItemTextW and SetDlgItemTextW.
constexpr int file_name_box = 1152;

// State shared between run_system_dialog, which resets it, and act_on_dialog, which runs from the
// message loop while the dialog is modal; the tests read it afterwards.
std::wstring typed_name;  // empty: cancel
std::wstring name_box_seen;
bool dialog_found = false;
// Ticks counted after the dialog was acted on; at 100 ms a tick, every 30th tick is about three
// seconds.
int ticks_since_action = 0;

// Finds the dialog by its caption, reads its name box, then types a name
// and confirms, or cancels. A dialog still up a few seconds later (a
// message box over it) is cancelled, so a wrong answer fails the test
// instead of hanging it.
void CALLBACK act_on_dialog(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND dialog = find_own_window(nullptr, title_wide.c_str());
    if (!dialog) {
        // Once the dialog was acted on and is gone, the timer kills itself; before that, a missing
        // window only means it is not up yet.
        if (dialog_found) KillTimer(nullptr, id);
        return;
    }
    if (!dialog_found) {
        dialog_found = true;
        wchar_t seen[512] = {};
        // Read before typing, so the start-name test sees what the function put in the box.
        GetDlgItemTextW(dialog, file_name_box, seen, 512);
        name_box_seen = seen;
        if (!typed_name.empty()) SetDlgItemTextW(dialog, file_name_box, typed_name.c_str());
        const int button = typed_name.empty() ? IDCANCEL : IDOK;
        // A posted BN_CLICKED command with the button's handle is handled by the dialog like a
        // real click, after this callback returns.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
        return;
    }
    // A dialog still up after acting, such as one held by a message box over it, is cancelled
    // every 30 ticks so the modal loop ends and the test fails rather than hangs.
    if (++ticks_since_action % 30 == 0) cancel_stuck_dialog(dialog);
}

std::vector<std::wstring> run_system_dialog(window* owner, const std::wstring& type, const std::string& start,
                                            const std::vector<file_filter>& filters) {
    typed_name = type;
    dialog_found = false;
    ticks_since_action = 0;
    name_box_seen.clear();
    // A thread timer with no window: its id comes from SetTimer, its ticks reach act_on_dialog
    // through the dialog's modal loop, and the callback kills it by that id.
    SetTimer(nullptr, 0, 100, act_on_dialog);
    return select_file_dialog(owner, title_utf8, filters, start);
}

struct system_dialog : ::testing::Test {
    window owner;
    std::wstring dir, file;
    void SetUp() override {
        // A real window to own the dialog; the cancel test also runs with no owner.
        owner.create("dialog owner", rect(50, 50, 200, 100), 0);
        dir = temp_folder(L"lv_file_dialog_test_");
        file = dir + L"\\pick.lvp";
        HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
    }
    void TearDown() override {
        DeleteFileW(file.c_str());
        RemoveDirectoryW(dir.c_str());
    }
};

TEST_F(system_dialog, CancelReturnsNothing) {
    watchdog guard(60);
    // Runs once with the owner window and once with none.
    for (window* w : {&owner, static_cast<window*>(nullptr)}) {
        // Starts non-empty so an untouched vector cannot pass the empty check by chance.
        std::vector<std::wstring> chosen{L"unchanged"};
        EXPECT_NO_THROW(chosen = run_system_dialog(w, L"", to_utf8(dir), presets));
        EXPECT_TRUE(dialog_found) << "the caption carries the UTF-8 title";
        EXPECT_TRUE(chosen.empty());
    }
}

TEST_F(system_dialog, ATypedNameInTheStartFolderComesBackWithBackslashes) {
    watchdog guard(60);
    // The start folder is given with forward slashes and the typed name is relative to it.
    const std::vector<std::wstring> chosen = run_system_dialog(&owner, L"pick.lvp", slashed_utf8(dir), presets);
    ASSERT_TRUE(dialog_found);
    ASSERT_EQ(chosen.size(), 1u);
    // No forward slash may survive in the returned path.
    EXPECT_EQ(chosen[0].find(L'/'), std::wstring::npos);
    EXPECT_TRUE(same_path(chosen[0], file)) << to_utf8(chosen[0]);
}

TEST_F(system_dialog, OpensWithoutFileTypesAndOffersAStartName) {
    watchdog guard(60);
    std::vector<std::wstring> chosen{L"unchanged"};
    // A missing path and no filters: the dialog must still open and its name box must show
    // flare.lvp.
    EXPECT_NO_THROW(chosen = run_system_dialog(&owner, L"", "C:/no/such/folder/flare.lvp", {}));
    EXPECT_TRUE(dialog_found);
    EXPECT_TRUE(chosen.empty());
    EXPECT_NE(name_box_seen.find(L"flare.lvp"), std::wstring::npos) << to_utf8(name_box_seen);
}

}  // namespace
