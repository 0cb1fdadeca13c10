// What the editor's window tests share: keys held as GetKeyState reports
// them, the pointer placed over a window, popup menus walked with keys,
// and an editor window over a host window on a document of its own.
#pragma once

#include <windows.h>

#include <cwchar>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "editor/1_core/editor_api.h"
#include "editor/6_window/dadova_interface.h"
#include "engine/flare_document.h"
#include "tests/common/menu_keys.h"
#include "wintk_fixture.h"

namespace editor_test {

// Holds the given keys down (as GetKeyState reports them) while in scope.
class HeldKeys {
 public:
  HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

// Puts the pointer at a point of `window`'s client area; code that reads
// the pointer (drags, the wheel, hover) then sees it there.
inline void PointAt(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  SetCursorPos(p.x, p.y);
}

// Puts the pointer at a client point of `window` and checks it got there
// (the pointer is the display's, shared with this process's other windows):
// false when it did not.
inline bool PointerTo(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  for (int attempt = 0; attempt < 50; ++attempt) {
    SetCursorPos(p.x, p.y);
    POINT now{};
    if (GetCursorPos(&now) && now.x == p.x && now.y == p.y) return true;
    Sleep(20);
  }
  return false;
}

// A top-level window of this thread with this title (only a shown one when
// `shownOnly`), or null.
inline HWND ThreadWindowTitled(const wchar_t* title, bool shownOnly = false) {
  struct Search {
    const wchar_t* title;
    bool shownOnly;
    HWND found;
  } search{title, shownOnly, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        wchar_t text[64] = L"";
        GetWindowTextW(w, text, 64);
        if ((s->shownOnly && !IsWindowVisible(w)) || wcscmp(text, s->title) != 0) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The popup menu this thread shows (a menu's loop runs on the thread that
// opened it), or null.
inline HWND OwnMenuWindow() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM out) -> BOOL {
        wchar_t name[16] = L"";
        GetClassNameW(w, name, 16);
        if (wcscmp(name, L"#32768") != 0 || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The popup-menu helpers every window test shares.
using lv_test::MenuKeys;
using lv_test::ReadPendingEvents;

// Starts counting finished edits afresh: the undo history keeps only the
// snapshot it stands at, so each edit that ends (one undo step) moves
// `historyIndex` by one, far below the history's cap.
inline void RestartHistory(DadovaInterface* editor) {
  auto current = std::move(editor->history[size_t(editor->historyIndex)]);
  editor->history.clear();
  editor->history.push_back(std::move(current));
  editor->historyIndex = 0;
}
// Undo steps taken since RestartHistory.
inline int EditsSinceRestart(const DadovaInterface* editor) { return editor->historyIndex; }

// An editor window built as the effect controls build it, over a host
// window, on `flare`.
class EditorFixture : public wintk_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    hostWindow_ = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 50, 50, 1200, 900, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hostWindow_, nullptr);
    parent_.reset(TWWindow::WrapNative(hostWindow_));
  }
  void TearDown() override {
    parent_.reset();
    DestroyWindow(hostWindow_);
  }

  std::unique_ptr<DadovaInterface> MakeEditor(PF_InData* hostData = nullptr) {
    EditorSession session;
    session.parent = parent_.get();
    session.document = &flare_;
    session.hostData = hostData;
    return std::make_unique<DadovaInterface>(session);
  }

  HWND hostWindow_ = nullptr;
  std::unique_ptr<TWWindow> parent_;
  Flare flare_;
};

}  // namespace editor_test
