/*
 * Shows a modal grid of thumbnails, one per texture name, each rendered from a template flare with
 * a single Iris that uses that texture. The constructor makes an entry and a tile per name and
 * lays them out with the custom-layer slots in the top row. Some thumbnails render at once; the
 * timer renders the rest, one per tick. Clicking a tile writes its index through the caller's
 * pointer and notifies the editor right away. OK and CANCEL set the result, which
 * RunTextureBrowser maps to 0 for OK and 1 otherwise.
 */
#include "editor/5_browser_dialogs/texture_browser.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "editor/1_core/preset_catalogue.h"
#include "editor/2_controls/scroll_bar.h"
#include "editor/2_controls/system_button.h"
#include "editor/2_controls/texture_box.h"
#include "editor/3_dialogs/list_dialog.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/panel_owner.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/preset_tiles.h"
#include "editor/4_panels/stack_window.h"
#include "engine/element_factory.h"
#include "engine/texture_names.h"
#include "wintk/dispatch.h"
#include "wintk/painter.h"
#include "wintk/sizer.h"

namespace {

constexpr TWSize kClientSize{560, 420};
constexpr TWSize kViewportSize{540, 371};
constexpr int kListWidth = 542;
constexpr int kBottomBand = 48;
constexpr int kTileGap = 10;
constexpr int kRowGap = 8;
constexpr TWColor kListFill{46, 48, 51, 255};

// The picture every tile shows, with the tile's texture: a white Iris
// shaped by the texture, fixed in place, bright and large.
void BuildTemplate(Flare* flare) {
  if (FlareParam* color = FindParam(flare, pid::kColor)) color->value.color.color = -1;
  FlareElement* iris = AddElement(flare, kElementIris);
  if (!iris) return;
  if (FlareParam* p = FindParam(iris, pid::kTranslation)) p->value.index = 3;  // "None"
  if (FlareParam* p = FindParam(iris, pid::kShapeType)) p->value.index = 2;    // "Texture"
  if (FlareParam* p = FindParam(iris, pid::kBrightness)) p->value.f = 200;
  if (FlareParam* p = FindParam(iris, pid::kScale)) p->value.f = 275;
}

// Works on element 0, the Iris that BuildTemplate adds. The name field is zero-filled, then at
// most its size minus one byte is copied, so the name always ends with a terminator. A null name
// gives an empty one.
void SetTexture(Flare* flare, int32_t textureIndex, const char* name) {
  if (flare->elements.empty() || !flare->elements[0]) return;
  FlareParam* p = FindParam(flare->elements[0].get(), pid::kTextureImage);
  if (!p) return;
  p->value.texture.index = textureIndex;
  std::memset(p->value.texture.name, 0, sizeof p->value.texture.name);
  std::strncpy(p->value.texture.name, name ? name : "", sizeof p->value.texture.name - 1);
}

// A row of tiles, each after a 10-pixel gap.
TWSizer* TileRow(const std::vector<LVPresetObject*>& tiles, size_t from, size_t to) {
  auto* row = new TWSizer(false);
  for (size_t i = from; i < to; ++i) {
    row->AddSpacer(kTileGap);
    row->AddObject(tiles[i]);
  }
  return row;
}

}  // namespace

LVTextureBrowser::LVTextureBrowser(TWObject* owner, LVPanelOwner* editorWindow, int32_t* textureIndex)
    : TWWindow(owner, {0, 0}, kClientSize, "Texture Browser", 0), editor(editorWindow), index(textureIndex) {
  background = kListFill;
  KeyHookWindows.push_back(this);
  CenterOnParent();

  viewport = new TWPanel(this, {0, 0}, kViewportSize);
  viewport->SetBackgroundColor(kListFill);
  list = new TWPanel(viewport, {0, 0}, {kViewportSize.width, kViewportSize.height});
  list->SetBackgroundColor(kListFill);
  auto* separator = new TWPanel(list, {2, 125}, {570, 1});
  separator->SetBackgroundColor({80, 80, 80, 255});

  const TextureNameLists* names = editor ? editor->textureLists : nullptr;
  // A negative count is treated as 0, and with no name lists there are no tiles.
  const int n = names ? std::max(0, names->Count(false)) : 0;
  // With fewer names than kCustomLayerSlots, all the tiles go into the top row.
  const int slots = std::min(n, kCustomLayerSlots);
  // One template is reused for every tile. SetTexture changes its texture, and CopyFlare then
  // gives each entry its own flare with that texture.
  Flare flare;
  BuildTemplate(&flare);
  for (int i = 0; i < n; ++i) {
    auto entry = std::make_unique<PresetEntry>();
    entry->kind = kPresetFile;
    entry->name = names->Name(false, i);
    SetTexture(&flare, i, entry->name.c_str());
    CopyFlare(&entry->flare, &flare);
    CreateSolidBitmap(entry->thumbnail, kThumbnailSize.width, kThumbnailSize.height);
    // Only the first kFirstThumbnails tiles and the slot tiles render now. The others keep a blank
    // bitmap with `thumbnailDone` false until the timer reaches them.
    if (i < kFirstThumbnails || i >= n - slots) RenderThumbnail(*entry);

    auto* tile = new LVPresetObject(list, entry.get(), kTileSize, false, false, false);
    tile->id = i;
    tile->mouseHandler = &LVTextureBrowser::OnTile;
    tile->handlerOwner = this;
    // The tile matching the caller's current index starts selected.
    if (index && i == *index) {
      tile->selected = true;
      selected = tile;
      InvalidateRect(tile->hwnd, nullptr, TRUE);
    }
    tiles.push_back(tile);
    entries.push_back(std::move(entry));
  }

  // The custom-layer slots (the list's last five) make the top row, the
  // element pictures follow in rows of five.
  auto* column = new TWSizer(true);
  column->AddSpacer(kListTop);
  // The top row holds the last `slots` tiles, from n - slots up to n - 1.
  column->AddSizer(TileRow(tiles, size_t(n - slots), size_t(n)));
  for (int from = 0; from < n - slots; from += kTilesPerRow) {
    column->AddSpacer(kRowGap);
    column->AddSizer(TileRow(tiles, size_t(from), size_t(std::min(from + kTilesPerRow, n - slots))));
  }
  // Counts all n tiles in rows of kTilesPerRow. For example, 23 names give 5 rows: the top row of
  // 5 slots, then 18 tiles in 4 rows.
  const int rowCount = (n + kTilesPerRow - 1) / kTilesPerRow;
  list->SetClientSize({kListWidth, rowCount * kTileRowHeight + kListTop});
  list->SetSizer(column);
  column->Layout(list->GetClientSize());

  scrollBar = new LVScrollBar(this, list, {kClientSize.width - kScrollBarWidth, 0});
  LayOutListScrollBar(this, scrollBar, kBottomBand);

  for (const auto& [at, label, id] : {std::tuple{TWPoint{370, 382}, "OK", int(kOk)},
                                      std::tuple{TWPoint{460, 382}, "CANCEL", int(kCancel)}}) {
    auto* button = new LVSystemButton(this, at, {78, 32}, label);
    button->mouseHandler = &LVTextureBrowser::OnButton;
    button->handlerOwner = this;
    button->id = id;
  }
  thumbnailTimer.Start(kThumbnailTickMs, false);
}

LVTextureBrowser::~LVTextureBrowser() {
  // The timer stops before teardown, so no tick renders into entries that are being freed.
  thumbnailTimer.Stop();
  // The tiles show the entries: they go first.
  while (!children.empty()) delete children.front();
}

void LVTextureBrowser::RenderThumbnail(PresetEntry& entry) {
  entry.thumbnailDone = true;
  RenderFlareBitmap(editor ? editor->previewWindow : nullptr, &entry.thumbnail, &entry.flare, false);
}

// Renders the first entry that is not yet done, one per tick, and stops the timer once every entry
// is done.
void LVTextureBrowser::OnTimer(int) {
  for (const auto& entry : entries)
    if (!entry->thumbnailDone) {
      RenderThumbnail(*entry);
      return;
    }
  thumbnailTimer.Stop();
}

void LVTextureBrowser::OnTile(TWObject* owner, int code) {
  // A double-click is handled the same way as a single press.
  if (code != kTWLeftDown && code != kTWLeftDoubleClick) return;
  auto* self = static_cast<LVTextureBrowser*>(owner);
  auto* tile = dynamic_cast<LVPresetObject*>(owner->lastSender);
  if (!tile) return;
  if (self->selected) {
    self->selected->selected = false;
    InvalidateRect(self->selected->hwnd, nullptr, TRUE);
  }
  tile->selected = true;
  self->selected = tile;
  InvalidateRect(tile->hwnd, nullptr, TRUE);
  // The caller's index changes on every click, before OK or CANCEL is pressed.
  if (self->index) *self->index = tile->id;
  // The preview follows at once; the caller makes the undo step on OK.
  if (self->editor) self->editor->NotifyChanged(true, false);
}

void LVTextureBrowser::OnButton(TWObject* owner, int code) {
  if (code != kTWLeftDown) return;
  auto* self = static_cast<LVTextureBrowser*>(owner);
  if (self->destroyed) return;
  // The button's id is kOk or kCancel, and it becomes the modal result.
  self->result = owner->lastSenderId;
  self->Close();
}

void LVTextureBrowser::OnKeyHook(TWKeyEvent& event) { WheelListDialog(this, scrollBar, event); }

void LVTextureBrowser::OnPaint() {
  TWPainter painter(this);
  PaintListDialogGround(painter, GetClientSize(), kListFill, kViewportSize.height, {47, 48, 51, 255});
}

int RunTextureBrowser(TWObject* over, LVPanelOwner* editor, int32_t* index) {
  LVTextureBrowser browser(over, editor, index);
  // Any result other than kOk, including closing without a button, returns 1.
  return browser.RunModal() == LVTextureBrowser::kOk ? 0 : 1;
}
