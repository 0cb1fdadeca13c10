/*
 * Shows and changes one texture parameter held by the caller: an index into one of two name lists,
 * a copy of the chosen name, and a mask byte that greys the box. A press goes to
 * ChooseLensTexture, a menu over the lens list, or to BrowseElementTextures, the editor window's
 * browser. Both write the index and, on a valid choice, the stored name, then redraw and tell the
 * editor. EntryName is the one bounds check of the index, used both by painting and by the
 * browser's answer.
 */
#include "editor/2_controls/texture_box.h"

#include "editor/1_core/parameter_rules.h"
#include "editor/2_controls/control_owner.h"
#include "engine/texture_names.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"

namespace {

constexpr TWColor kBlack{0, 0, 0, 255};
constexpr TWColor kGroove{35, 35, 35, 255};
constexpr TWColor kGrooveEdge{90, 90, 90, 255};

void Redraw(TWObject* object) {
  InvalidateRect(object->hwnd, nullptr, TRUE);
}

}  // namespace

LVTextureBox::LVTextureBox(TWObject* parent, LVControlOwner* editorWindow, TWPoint position, TWSize size,
                           int32_t* textureIndex, char (*storedName)[kTextureNameBytes], uint8_t* disabledMaskByte,
                           bool lensList, const TextureNameLists* lists)
    : LVControl(parent, position, size),
      editor(editorWindow),
      index(textureIndex),
      textureName(storedName),
      mask(disabledMaskByte),
      useLensList(lensList),
      textures(lists) {}

const char* LVTextureBox::EntryName() const {
  // A stored index from a file or an older list may lie anywhere.
  if (!textures || *index < 0 || *index >= textures->Count(useLensList)) return nullptr;
  return textures->Name(useLensList, *index);
}

void LVTextureBox::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  const bool greyed = IsGreyed();
  painter.FillGradient(0, 0, w, h, {47, 48, 51, 255}, {90, 90, 90, 255});
  painter.SetFillColor({92, 92, 92, 255});
  painter.FillRect(1, 1, w - 2, h - 2);
  // The outline turns blue while the mouse is over the box.
  painter.SetOutlineColor(hover ? TWColor{77, 151, 198, 255} : kBlack);
  painter.DrawRect(1, 1, w - 3, h - 3);
  if (greyed) painter.FillGradient(3, 2, w - 6, h - 5, {102, 102, 102, 255}, {64, 64, 64, 255});
  const TWColor text = greyed ? TWColor{131, 132, 133, 255} : TWColor{216, 217, 217, 255};
  if (useLensList) {
    // The drop-down mark: a groove, then a small downward triangle.
    painter.SetOutlineColor(kGroove);
    painter.DrawLine(w - 20, 4, w - 20, h - 4);
    painter.DrawLine(w - 14, 6, w - 6, 6);
    painter.SetOutlineColor(kGrooveEdge);
    painter.DrawLine(w - 21, 4, w - 21, h - 4);
    painter.DrawLine(w - 19, 4, w - 19, h - 4);
    painter.SetOutlineColor(text);
    // The triangle is four rows, each narrowing by one pixel on both sides. Row 0 runs from w-14
    // to w-7, and row 3 from w-11 to w-10.
    for (int row = 0; row < 4; ++row) painter.DrawLine(w - 14 + row, 7 + row, w - 7 - row, 7 + row);
  }
  const char* name = EntryName();
  if (!name) return;
  // On the lens list the clip is w - 30 wide, keeping the name clear of the drop-down mark.
  // Otherwise it is w - 10, staying within the frame.
  painter.graphics->SetClip(Gdiplus::Rect(8, 1, useLensList ? w - 30 : w - 10, 20));
  painter.SetFont("Verdana", 10, 0);
  // The name is drawn first in black one pixel higher, then in the text colour, which gives it a
  // dark edge above.
  painter.SetTextColor(kBlack);
  painter.DrawText(name, 8, 1, 0, 0, 0);
  painter.SetTextColor(text);
  painter.DrawText(name, 8, 2, 0, 0, 0);
  painter.graphics->ResetClip();
}

void LVTextureBox::ChooseLensTexture() {
  const int32_t count = textures ? textures->Count(true) : 0;
  int chosen = 0;
  {
    TWMenu menu(this);
    for (int32_t position = 0; position < count; ++position) {
      // "None" apart, and the custom-layer slots at the end apart.
      if (position == 1 || (position == count - kCustomLayerSlots && position > 1)) menu.AddSeparator();
      // Menu ids are positions plus one, so id 0 never names an entry. The item at the current
      // index is flagged by position == *index.
      menu.AddItem(position + 1, textures->Name(true, position), position == *index, true);
    }
    chosen = menu.Track({0, GetClientSize().height});
  }
  // Only an id from 1 to count is taken; anything else leaves the index and name as they were.
  // ReportChange below runs either way.
  if (chosen >= 1 && chosen <= count) {
    *index = chosen - 1;
    StoreTextureName(*textureName, textures->Name(true, *index));
    Redraw(this);
    if (editor) editor->NotifyChanged(true, true);
  }
  ReportChange();
}

void LVTextureBox::BrowseElementTextures() {
  const int32_t remembered = *index;
  // The browser belongs to a layer above the controls: the window runs it.
  const int answer = editor ? editor->RunTextureBrowser(this, index) : 1;
  // The browser may have written the index. It is kept only when the answer is 0 and EntryName
  // finds that index in the list.
  const char* chosen = answer == 0 ? EntryName() : nullptr;
  // A cancel, or an answer outside the list, leaves the parameter as it was.
  if (!chosen) *index = remembered;
  if (chosen) StoreTextureName(*textureName, chosen);
  Redraw(this);
  // The second argument is true only when a new name was stored.
  if (editor) editor->NotifyChanged(true, chosen != nullptr);
}

void LVTextureBox::OnMouse(int code) {
  // A greyed box ignores every mouse code, so hover does not change either.
  if (IsGreyed()) return;
  switch (code) {
    case kTWMouseEnter:
    case kTWMouseLeave:
      hover = code == kTWMouseEnter;
      Redraw(this);
      return;
    case kTWLeftDown:
      if (useLensList)
        ChooseLensTexture();
      else
        BrowseElementTextures();
      return;
    default:
      return;
  }
}
