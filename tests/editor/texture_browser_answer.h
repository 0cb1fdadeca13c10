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

#include "editor/2_controls/system_button.h"
#include "editor/2_controls/texture_box.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/preset_tiles.h"
#include "editor/4_panels/stack_window.h"
#include "editor/5_browser_dialogs/texture_browser.h"
#include "editor/6_window/dadova_interface.h"
#include "engine/element_factory.h"
#include "engine/param_ids.h"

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

inline bool TextureShaped(const FlareElement& element) {
  const FlareParam* shape = FindParam(&element, pid::kShapeType);
  return shape && shape->value.index == 2 && FindParam(&element, pid::kTextureImage);
}

// The first element-texture control under `object` that takes presses.
inline LVTextureBox* ElementTextureBox(TWObject* object) {
  if (auto* box = dynamic_cast<LVTextureBox*>(object); box && !box->useLensList && !box->IsGreyed()) return box;
  for (TWObject* child : object->children)
    if (LVTextureBox* found = ElementTextureBox(child)) return found;
  return nullptr;
}

// Opens the browser as a user reaches it: the first element shaped by a
// texture is selected (an Iris so shaped is added to the document when
// there is none) and its "Texture Image" control is pressed.
inline void OpenElementTextureBrowser(DadovaInterface* editor) {
  if (!editor || !IsUsableFlare(editor->document) || !editor->stackWindow || !editor->editorWindow) return;
  FlareElement* element = nullptr;
  for (const auto& e : editor->document->elements)
    if (e && TextureShaped(*e)) {
      element = e.get();
      break;
    }
  if (!element) {
    element = AddElement(editor->document, kElementIris);
    if (!element) return;
    FindParam(element, pid::kShapeType)->value.index = 2;
    editor->NotifyChanged(true, true);
  }
  editor->stackWindow->Select(element, true, true);
  if (LVTextureBox* box = ElementTextureBox(editor->editorWindow)) box->OnMouse(kTWLeftDown);
}

}  // namespace editor_test
