// What the parameter panel decides without a window: which parameters the
// current values make meaningless (greyed), how pressing a colour swatch
// switches "Color Source", what the rows' Reset, Copy and Paste do to a
// parameter list, and when the panel's "Paste Settings" may be chosen.
// Everything here works on the document's lists in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/flare_document.h"

// Rewrites the disabledMask of every parameter of `owner`'s list that a
// greying rule covers (0xFF greyed, 0 usable; "Distance" greys only its y
// with 2), from the values of the list. Nothing else changes.
void RefreshDisabledMasks(FlareElement* owner);

// A colour swatch of `owner`'s list (parameter at `position`) was pressed,
// or its colour dialog was cancelled. A press on "Color 1" or "Color 2"
// switches "Color Source" to a source that shows the colour, remembering the
// old source in `savedColorSource`; the cancel puts it back. A press also
// switches the parameter's colour on (bit 0 of its second word), remembering
// the word in `savedEnabled`, which the cancel puts back.
void ApplySwatchPress(FlareElement* owner, size_t position, bool cancelled, int32_t* savedColorSource,
                      int32_t* savedEnabled);

// The row menu's paste item for `target` with `copied` on the clipboard
// (none: empty).
struct PasteItem {
  bool enabled;
  const char* label;  // "Paste" or "Paste (Different type)"
};
PasteItem PasteItemFor(const FlareParam* copied, const FlareParam& target);

struct ParamClipboard;
// The row menu's paste item for the row at `position` of `owner`'s list: as
// above, and a group or a texture copied from the flare's global list pastes
// only into the global list, one copied from an element only into an
// element. The two lists share those ids but not their meaning: the global
// "Common Settings" holds other kinds under the same ids, and the lens
// texture indexes another texture list than an element's.
PasteItem PasteItemFor(const ParamClipboard& clipboard, const FlareElement& owner, size_t position);

// Copies the value block of `source` onto `destination`, then holds a Float
// or Point inside the destination's limits (when it has a range).
void PasteValue(const FlareParam& source, FlareParam* destination);

// The parameters a row's Reset and Paste act on: for a group header those
// after it up to the next header (or the end), else the row's own.
struct ParamRange {
  size_t begin;
  size_t end;  // one past the last
};
ParamRange RowRange(const std::vector<FlareParam>& params, size_t position);

// Reset of the row at `position` (a whole group for a header), by kind as a
// list reset does.
void ResetRow(FlareElement* owner, size_t position);

// The parameter clipboard: a copy of the whole owner taken at "Copy" and
// where the copied parameter sits in it. Keeping the position rather than
// a pointer leaves nothing to dangle when the copy is replaced.
struct ParamClipboard {
  FlareElement ownerCopy;
  int32_t position = -1;  // -1: empty

  // The copied parameter, or none.
  const FlareParam* Param() const;
  // Takes a copy of `owner` with the parameter at `position`; an out-of-list
  // position copies nothing.
  void Copy(const FlareElement& owner, size_t position);
  void Clear() { position = -1; }
};

// Paste of the clipboard on the row at `position`: on a group header every
// parameter of the copied group that the owner has (matched by id, and of
// the same kind and name) takes its value, the rest is skipped; on any other
// row the copied value alone. Does nothing when the menu would not offer the
// paste.
void PasteRow(const ParamClipboard& clipboard, FlareElement* owner, size_t position);

// "Paste Settings" may be chosen: a copy exists and is of the target's type.
bool CanPasteSettings(bool clipboardFull, const FlareElement& copy, const FlareElement& target);

// Stores a texture's name in a parameter's 24-byte name field: cleared,
// then the name cut to whole UTF-8 characters within 23 bytes.
void StoreTextureName(char (&field)[kTextureNameBytes], const char* name);
