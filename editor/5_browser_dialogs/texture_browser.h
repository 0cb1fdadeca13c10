// The texture browser: picks the texture of an element's "Texture Image"
// parameter among the renderer's element pictures, run modally over the
// texture control. Every texture is shown as an Iris drawn with it; the
// custom-layer slots come first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "wintk/timer.h"
#include "wintk/tw_object.h"

class LVPanelOwner;
class LVPresetObject;
class LVScrollBar;
struct PresetEntry;
struct TWKeyEvent;

class LVTextureBrowser : public TWWindow {
 public:
  // Ids of the buttons, which are also the window's results.
  enum Button : int { kOk = 0, kCancel = 1 };
  static constexpr TWSize kTileSize{95, 115};
  static constexpr TWSize kThumbnailSize{93, 88};
  static constexpr int kTileRowHeight = 123;  // a tile and the gap above it
  static constexpr int kListTop = 7;
  static constexpr int kTilesPerRow = 5;
  // Rendered before the window shows: the first element pictures (the
  // custom-layer slots are rendered then too); the rest one per tick.
  static constexpr int kFirstThumbnails = 10;
  static constexpr int kThumbnailTickMs = 10;

  // Over `owner` (the texture control) for the parameter value `*index`,
  // which every pick writes at once.
  LVTextureBrowser(TWObject* owner, LVPanelOwner* editorWindow, int32_t* textureIndex);
  ~LVTextureBrowser() override;

  void OnPaint() override;
  void OnTimer(int timerId) override;
  void OnKeyHook(TWKeyEvent& event) override;
  static void OnTile(TWObject* owner, int code);
  static void OnButton(TWObject* owner, int code);

  LVPanelOwner* editor;
  LVScrollBar* scrollBar = nullptr;
  int32_t* index;
  LVPresetObject* selected = nullptr;
  std::vector<std::unique_ptr<PresetEntry>> entries;  // one per texture, in list order
  std::vector<LVPresetObject*> tiles;                 // tiles[i] shows entries[i]
  TWPanel* viewport = nullptr;
  TWPanel* list = nullptr;
  TWTimer thumbnailTimer{this, 0};

 private:
  void RenderThumbnail(PresetEntry& entry);
};

// Runs the browser over `over` for the parameter value `*index`; 0 when the
// user keeps the texture now in *index (OK), 1 when they cancel or close it
// (the caller then puts back the index it had).
int RunTextureBrowser(TWObject* over, LVPanelOwner* editor, int32_t* index);

