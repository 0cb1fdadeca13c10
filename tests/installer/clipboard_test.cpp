// Copying a text to the clipboard: each system step failing in turn leaves
// no block behind and reports that nothing was copied; a real copy reads
// back as it was given.
#include "installer/app/ui/clipboard_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using installer::ClipboardCalls;
using installer::CopyTextToClipboard;

// The steps through counters; one of them may be made to fail.
struct Fakes {
    // Which step the fakes make fail for the current case; nothing lets every step succeed.
    enum Failing { nothing, alloc, open, empty, set };
    static inline Failing failing = nothing;
    // The state lives in static members because ClipboardCalls takes plain function pointers,
    // which cannot capture; each case resets these fields before calling.
    static inline int allocated = 0, freed = 0, opened = 0, closed = 0, set_calls = 0;
    static inline HGLOBAL handed_over = nullptr;

    static HGLOBAL do_alloc(UINT flags, SIZE_T bytes) {
        // A refused allocation returns null without counting, so allocated counts only blocks that
        // really exist.
        if (failing == alloc) return nullptr;
        ++allocated;
        return GlobalAlloc(flags, bytes);
    }
    static HGLOBAL do_free(HGLOBAL block) {
        ++freed;
        return GlobalFree(block);
    }
    static BOOL do_open(HWND) {
        if (failing == open) return FALSE;
        ++opened;
        return TRUE;
    }
    // Emptying is not counted; only its result matters to the cases.
    static BOOL do_empty() { return failing != empty; }
    static HANDLE do_set(UINT, HANDLE block) {
        // The attempt is counted before the failure check, and only an accepted block is recorded
        // as handed over, since the code under test must not free a block the clipboard took.
        ++set_calls;
        if (failing == set) return nullptr;
        handed_over = block;
        return block;
    }
    static BOOL do_close() {
        ++closed;
        return TRUE;
    }
    static ClipboardCalls calls() { return ClipboardCalls{do_alloc, do_free, do_open, do_empty, do_set, do_close}; }
};

TEST(Clipboard, NoStepThatFailsLeavesTheBlockBehind) {
    const struct {
        const char* name;
        Fakes::Failing failing;
        bool copied;
        int freed, closed;
    } cases[] = {
        {"everything works", Fakes::nothing, true, 0, 1},    {"no memory", Fakes::alloc, false, 0, 0},
        {"the clipboard is busy", Fakes::open, false, 1, 0}, {"emptying it fails", Fakes::empty, false, 1, 1},
        {"it refuses the block", Fakes::set, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fakes::failing = c.failing;
        Fakes::allocated = Fakes::freed = Fakes::opened = Fakes::closed = Fakes::set_calls = 0;
        Fakes::handed_over = nullptr;
        EXPECT_EQ(CopyTextToClipboard(nullptr, "agreement", Fakes::calls()), c.copied);
        EXPECT_EQ(Fakes::freed, c.freed);
        EXPECT_EQ(Fakes::closed, c.closed) << "an opened clipboard is always closed";
        // Counts every block: for "it refuses the block" one is allocated, one freed and none
        // handed over, so 1 == 1 + 0.
        EXPECT_EQ(Fakes::allocated, Fakes::freed + (Fakes::handed_over ? 1 : 0))
            << "every block is either the clipboard's or freed";
        // The fake never passed the block to the real clipboard, so the test frees it itself.
        if (Fakes::handed_over) GlobalFree(Fakes::handed_over);
    }
}

TEST(Clipboard, ACopyReadsBackAsUnicodeText) {
    // UTF-8 with two-, three- and four-byte sequences; the last becomes a surrogate pair in the
    // 16-bit wchar_t of Windows.
    const std::string text = "Licence \xE2\x80\x94 \xC3\xBC\xC3\xA9 \xF0\x9F\x94\x86 end";
    // Without a calls table the real system clipboard is used, so the text can be read back with
    // the plain API.
    ASSERT_TRUE(CopyTextToClipboard(nullptr, text));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(wide), L"Licence \u2014 \u00FC\u00E9 \U0001F506 end");
    GlobalUnlock(data);
    CloseClipboard();
}

}  // namespace
