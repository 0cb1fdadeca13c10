// The value control of a texture parameter: a field showing the chosen
// texture's name. On the lens list a press opens a menu of the lens
// textures; on the element list it opens the texture browser.
#pragma once

#include <cstdint>

#include "editor/2_controls/control_base.h"
#include "engine/flare_document.h"

class LVControlOwner;
class TextureNameLists;

class LVTextureBox : public LVControl {
 public:
  // `lists` are the renderer's texture names (none: both lists empty).
  // Greyed, and deaf to the mouse, while the mask byte has any bit set.
  LVTextureBox(TWObject* parent, LVControlOwner* editorWindow, TWPoint position, TWSize size, int32_t* textureIndex,
               char (*storedName)[kTextureNameBytes], uint8_t* disabledMaskByte, bool lensList,
               const TextureNameLists* lists);

  bool IsGreyed() const { return mask && *mask != 0; }
  // The name of the entry at `index` in this box's list, or none when the
  // list has no such entry.
  const char* EntryName() const;

  void OnPaint() override;
  void OnMouse(int code) override;

  LVControlOwner* editor;
  int32_t* index;
  char (*textureName)[kTextureNameBytes];
  uint8_t* mask;
  bool hover = false;
  bool useLensList;
  const TextureNameLists* textures;

 private:
  void ChooseLensTexture();
  void BrowseElementTextures();
};
