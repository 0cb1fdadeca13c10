// Answers the texture browser from inside its modal loop: a thread timer
// started before the browser opens presses one tile, then OK or CANCEL
// (posted, so the browser's own handlers run in order).
//
//   TextureBrowserAnswer answer{9, LVTextureBrowser::kCancel};
//   wintk_test::ThreadTimer timer(100, &AnswerTextureBrowser, &answer);
//   ... code that opens the browser ...
//   EXPECT_TRUE(answer.found);
#pragma once

#include <windows.h>

#include "editor/controls/system_button.h"
#include "editor/dialogs/texture_browser.h"
#include "editor/panels/preset_tiles.h"

namespace editor_test {

struct TextureBrowserAnswer {
  int tile;    // pressed first; outside the tiles: none
  int button;  // LVTextureBrowser::kOk or kCancel
  bool found = false;
};

inline void AnswerTextureBrowser(void* context) {
  auto* answer = static_cast<TextureBrowserAnswer*>(context);
  HWND window = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM out) -> BOOL {
        if (!IsWindowVisible(w) || !dynamic_cast<LVTextureBrowser*>(TWObject::FromWindow(w))) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&window));
  auto* browser = dynamic_cast<LVTextureBrowser*>(TWObject::FromWindow(window));
  answer->found = browser != nullptr;
  if (!browser) return;
  HWND button = nullptr;
  for (TWObject* child : browser->children)
    if (auto* b = dynamic_cast<LVSystemButton*>(child); b && b->id == answer->button) button = b->hwnd;
  const bool pressTile = answer->tile >= 0 && size_t(answer->tile) < browser->tiles.size();
  for (HWND target : {pressTile ? browser->tiles[size_t(answer->tile)]->hwnd : nullptr, button}) {
    if (!target) continue;
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }
  // Never left open: a missing button closes the window by its frame.
  if (!button) PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace editor_test
