/*
 * Draws and handles the preset browser's tiles: one for a catalogue entry, one for a sub-folder or
 * the ".." tile, and one breadcrumb button. Each tile paints its ground, picture, hover outline
 * and label in OnPaint. It paints the same picture again in PaintChildBackground, shifted by the
 * child's position, so a child such as the delete button shows the tile behind it. Hover follows
 * the enter and leave codes through SetHover. Deleting, renaming and "Add to Current" go to the
 * browser the creator sets, and do nothing while it is null. An entry tile whose thumbnail is not
 * done polls it on a timer and repaints once it is.
 */
#include "editor/4_panels/preset_tiles.h"

#include "editor/1_core/browser_layout.h"
#include "editor/2_controls/picture_button.h"
#include "editor/4_panels/browser_pictures.h"
#include "editor/4_panels/browser_window.h"
#include "wintk/dispatch.h"
#include "wintk/menu.h"
#include "wintk/painter.h"

namespace {

constexpr TWColor kTileGround{47, 48, 51, 255};
constexpr TWColor kButtonGround{30, 31, 34, 255};
constexpr TWColor kHoverBlue{24, 110, 164, 255};
constexpr TWColor kLabelColor{216, 216, 216, 255};
constexpr TWColor kNoFillColor{0, 0, 0, 0};

// Uses the same picture for the normal and pressed states, plus a hover picture. The tile is the
// button's parent, its background source and its handler owner, so the static handler gets the
// tile back as `owner` and can cast it.
LVButton* MakeDeleteButton(TWPanel* tile, LVParent* background, TWPoint at, TWMouseHandler handler) {
  auto* button = new LVButton(tile, background, at, kTileDeletePng, kTileDeletePngBytes, kTileDeletePng,
                              kTileDeletePngBytes, kTileDeleteHoverPng, kTileDeleteHoverPngBytes);
  button->mouseHandler = handler;
  button->handlerOwner = tile;
  return button;
}

// Only enter and leave change `hover`; any other code returns without a redraw. The tile is
// invalidated without erasing because its OnPaint fills the whole ground itself.
void SetHover(TWObject* tile, bool* hover, int code) {
  if (code != kTWMouseEnter && code != kTWMouseLeave) return;
  *hover = code == kTWMouseEnter;
  InvalidateRect(tile->hwnd, nullptr, FALSE);
}

void DrawLabel(TWPainter& painter, const std::string& text) {
  painter.SetFont("Arial", 11, kTWBold);
  painter.SetTextColor(kLabelColor);
  // The label box starts 5 pixels in and 94 down, under the picture.
  painter.DrawText(text, 5, 94, kTileWidth + 100, 30, 0);
}

// The picture at `origin` (black while a thumbnail has none yet).
void DrawPicture(TWPainter& painter, Gdiplus::Bitmap* picture, TWPoint origin, TWSize blankSize) {
  if (picture) {
    painter.DrawImage(picture, origin, {0, 0});
    return;
  }
  // The blank takes the size the caller passes, which is the default picture size when nothing is
  // loaded.
  painter.SetFillColor({0, 0, 0, 255});
  painter.FillRect(origin.x, origin.y, blankSize.width, blankSize.height);
}

void DrawHover(TWPainter& painter, TWPoint origin, int width, int height) {
  painter.SetFillColor(kNoFillColor);
  painter.SetOutlineColor(kHoverBlue);
  painter.DrawRect(origin.x, origin.y, width, height);
}

// Gives the bitmap's own size once one is loaded, otherwise `otherwise`. For example, an entry
// without a thumbnail lays out at kThumbnailWidth x kThumbnailHeight, and a folder tile whose
// image failed to load at 180 x 90.
TWSize PictureSize(const TWBitmap& picture, TWSize otherwise) {
  return picture ? TWSize{int32_t(picture->GetWidth()), int32_t(picture->GetHeight())} : otherwise;
}

}  // namespace

// --- LVPresetObject

LVPresetObject::LVPresetObject(TWObject* contentPanel, PresetEntry* presetEntry, TWSize size, bool isPreset,
                               bool isCustomObject_, bool isFlare_)
    : TWPanel(contentPanel, {0, 0}, size),
      entry(presetEntry),
      isCustomObject(isCustomObject_),
      deletable(isPreset || isCustomObject_),
      isFlare(isFlare_) {
  // Puts the button 22 pixels in from the thumbnail's right edge and 10 above its bottom, over the
  // picture's lower right corner, using the nominal thumbnail size rather than the loaded
  // picture's.
  if (deletable) deleteButton = MakeDeleteButton(this, this, {kThumbnailWidth - 22, kThumbnailHeight - 10}, &OnDeleteButton);
  // Only an entry still waiting for its thumbnail polls; a tile built after the thumbnail is done
  // never starts the timer.
  if (entry && !entry->thumbnailDone) pollTimer.Start(50, false);
}

// Stops the timer before the tile goes, so no further tick is delivered for it.
LVPresetObject::~LVPresetObject() { pollTimer.Stop(); }

// Each 50 ms tick checks the entry's flag. The first tick that finds it done stops polling and
// repaints with erase, so the thumbnail replaces the black blank.
void LVPresetObject::OnTimer(int) {
  if (!entry || !entry->thumbnailDone) return;
  pollTimer.Stop();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void LVPresetObject::OnMouse(int code) {
  // Hover is updated for every code, before the menu's own conditions are checked.
  SetHover(this, &hover, code);
  // The items depend on whether the tile is a preset-category tile and whether it is deletable; an
  // empty list means the tile shows no menu.
  const std::vector<TileMenuItem> items = PresetTileMenu(isFlare, deletable);
  if (code != kTWRightUp || !browser || !entry || items.empty()) return;
  int chosen = 0;
  {
    TWMenu menu(this);
    for (const TileMenuItem& item : items) {
      // An item with id 0 stands for a separator line.
      if (item.id == 0)
        menu.AddSeparator();
      else
        menu.AddItem(item.id, item.label, false, true);
    }
    POINT pointer{};
    GetCursorPos(&pointer);
    // Track takes the point in the tile's client coordinates, so the screen position of the
    // pointer is converted first.
    ScreenToClient(hwnd, &pointer);
    chosen = menu.Track({pointer.x, pointer.y});
  }
  // Only rename and "Add to Current" are handled here; any other returned id does nothing.
  if (chosen == kTileRename) browser->RenameEntry(entry, isCustomObject);
  if (chosen == kTileAddToCurrent) browser->ApplyEntry(entry, false);
}

void LVPresetObject::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kTileGround);
  painter.FillRect(0, 0, size.width, size.height);
  if (!entry) return;
  const TWSize thumb = PictureSize(entry->thumbnail, {kThumbnailWidth, kThumbnailHeight});
  DrawPicture(painter, entry->thumbnail.get(), {1, 1}, thumb);
  // The hover outline frames the picture's area from the tile's corner, not the label below it.
  if (hover) DrawHover(painter, {0, 0}, size.width - 1, thumb.height - 1);
  // Two nested outlines, one pixel apart, make a two-pixel selection border.
  if (selected) {
    painter.SetFillColor(kNoFillColor);
    painter.SetOutlineColor(kHoverBlue);
    painter.DrawRect(1, 1, size.width - 2, thumb.height);
    painter.DrawRect(2, 2, size.width - 4, thumb.height - 2);
  }
  DrawLabel(painter, entry->name);
}

// The child painter's origin is the child's top left, so the tile's drawing is offset by
// -childPosition. For example, for a child at (150, 80), the picture drawn at the tile's (1, 1)
// lands at (-149, -79), and the child's pixel (0, 0) shows the tile's pixel (150, 80).
void LVPresetObject::PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) {
  childPainter.SetFillColor(kButtonGround);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
  if (!entry) return;
  const TWSize thumb = PictureSize(entry->thumbnail, {kThumbnailWidth, kThumbnailHeight});
  DrawPicture(childPainter, entry->thumbnail.get(), {1 - childPosition.x, 1 - childPosition.y}, thumb);
  if (hover)
    DrawHover(childPainter, {-childPosition.x, -childPosition.y}, GetClientSize().width - 1, thumb.height - 1);
}

// Acts on the left button's release. The cast holds because MakeDeleteButton set the tile as the
// handler's owner.
void LVPresetObject::OnDeleteButton(TWObject* owner, int code) {
  auto* tile = static_cast<LVPresetObject*>(owner);
  if (code != kTWLeftUp || !tile->browser || !tile->entry) return;
  tile->browser->DeletePreset(tile->entry, tile->isCustomObject);
}

// --- LVFolderObject

LVFolderObject::LVFolderObject(TWObject* contentPanel, const std::string& tileLabel, bool isUp,
                               PresetFolder* shownFolder, LVBrowserWindow* owningBrowser)
    : TWPanel(contentPanel, {0, 0}, kPresetTileSize), label(tileLabel), folder(shownFolder), browser(owningBrowser) {
  // Both pictures come from embedded PNG bytes; isUp picks the ".." picture.
  if (isUp)
    LoadBitmapFromMemory(image, kUpFolderTilePng, kUpFolderTilePngBytes);
  else
    LoadBitmapFromMemory(image, kFolderTilePng, kFolderTilePngBytes);
  // The picture size, or 180 x 90 if loading failed, places the delete button the same way the
  // entry tile's is placed.
  const TWSize picture = PictureSize(image, {180, 90});
  // Only an empty folder other than "_Custom Presets" gets a delete button; the ".." tile has a
  // null folder and never gets one.
  if (folder && folder->entries.empty() && folder->children.empty() && folder->name != "_Custom Presets")
    deleteButton = MakeDeleteButton(this, this, {picture.width - 22, picture.height - 10}, &OnDeleteButton);
}

LVFolderObject::~LVFolderObject() = default;

void LVFolderObject::OnMouse(int code) { SetHover(this, &hover, code); }

void LVFolderObject::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  painter.SetFillColor(kTileGround);
  painter.FillRect(0, 0, size.width, size.height);
  const TWSize picture = PictureSize(image, {180, 90});
  DrawPicture(painter, image.get(), {0, 0}, picture);
  if (hover) DrawHover(painter, {0, 0}, size.width - 1, picture.height - 1);
  DrawLabel(painter, label);
}

void LVFolderObject::PaintChildBackground(TWPainter& childPainter, TWPoint childPosition, TWSize childSize) {
  childPainter.SetFillColor(kTileGround);
  childPainter.FillRect(0, 0, childSize.width, childSize.height);
  const TWSize picture = PictureSize(image, {180, 90});
  DrawPicture(childPainter, image.get(), {-childPosition.x, -childPosition.y}, picture);
  if (hover)
    DrawHover(childPainter, {-childPosition.x, -childPosition.y}, GetClientSize().width - 1, picture.height - 1);
}

void LVFolderObject::OnDeleteButton(TWObject* owner, int code) {
  auto* tile = static_cast<LVFolderObject*>(owner);
  // A folder tile deletes on the left button's press, while an entry tile deletes on its release.
  if (code != kTWLeftDown || !tile->browser || !tile->folder) return;
  tile->browser->DeleteFolder(tile->folder);
}

// --- LVFolderButton

LVFolderButton::LVFolderButton(TWObject* browserPanel, TWPoint position, PresetFolder* shownFolder)
    : TWPanel(browserPanel, position, {110, 17}), name(shownFolder ? shownFolder->name : ""), folder(shownFolder) {
  // A measure-only painter sizes the name in the font OnPaint uses, within a 4000-pixel box so the
  // width comes out unwrapped. CrumbButtonWidth turns that width into the button's width and sets
  // `truncated`; the height stays 17.
  TWPainter measure(this, TWPainter::MeasureOnly{});
  measure.SetFont("Verdana", 10, 0);
  const int32_t textWidth = measure.MeasureText(name, {4000, 100}).width;
  SetClientSize({CrumbButtonWidth(textWidth, &truncated), 17});
}

LVFolderButton::~LVFolderButton() = default;

void LVFolderButton::OnMouse(int code) { SetHover(this, &hover, code); }

void LVFolderButton::OnPaint() {
  TWPainter painter(this);
  const TWSize size = GetClientSize();
  const int w = size.width, h = size.height;
  // The face is built in layers: an outer gradient, a grey fill inset by one pixel, a one-pixel
  // outline (blue while hovered), then an inner gradient.
  painter.FillGradient(0, 0, w, h, {47, 48, 51, 255}, {90, 90, 90, 255});
  painter.SetFillColor({92, 92, 92, 255});
  painter.FillRect(1, 1, w - 2, h - 2);
  painter.SetFillColor(kNoFillColor);
  painter.SetOutlineColor(hover ? TWColor{77, 151, 198, 255} : TWColor{0, 0, 0, 255});
  painter.DrawRect(1, 1, w - 3, h - 3);
  painter.FillGradient(3, 2, w - 6, h - 5, {102, 102, 102, 255}, {64, 64, 64, 255});
  painter.SetFont("Verdana", 10, 0);
  // A cut name is drawn from the left so its start stays visible; a name that fits is centred.
  const int flags = truncated ? 0 : kTWTextCenter;
  // The clip keeps a cut name inside the button's face.
  painter.graphics->SetClip(Gdiplus::Rect(8, 1, w - 16, 20));
  // The name is drawn twice, black one pixel higher and then light grey, which gives it a shadow.
  painter.SetTextColor({0, 0, 0, 255});
  painter.DrawText(name, 8, 1, w - 16, h, flags);
  painter.SetTextColor({216, 217, 217, 255});
  painter.DrawText(name, 8, 2, w - 16, h, flags);
  // Removes the clip before the painter ends, so nothing drawn later through the same graphics is
  // cut.
  painter.graphics->ResetClip();
}
