// Box layout: a TWSizer places child objects in one row or one column.
// Items are objects, nested sizers (owned), fixed spacers and gaps; items
// marked to stretch share the space left over along the main axis (the
// remainder of the share goes to the later ones), and every item takes the
// whole available size across. An object's size is its current client size,
// so laying out twice with the same space moves nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "wintk/tw_object.h"

struct TWSizerItem {
  enum Kind : int { kObject = 0, kSizer = 1, kSpacer = 2, kGap = 3 };  // any kind above 2 is a gap
  uintptr_t target = 0;  // the object, the owned sizer, or the spacer length
  bool stretch = false;
  int kind = kGap;
};

class TWSizer {
 public:
  explicit TWSizer(bool isVertical) : vertical(isVertical ? 1 : 0) {}
  ~TWSizer();  // deletes the nested sizers
  TWSizer(const TWSizer&) = delete;
  TWSizer& operator=(const TWSizer&) = delete;

  void AddObject(TWObject* object, bool stretch = false);
  void AddSizer(TWSizer* nested, bool stretch = false);  // takes ownership
  void AddSpacer(int32_t length);
  void AddGap(bool stretch = true);

  TWSize Measure();
  void Layout(TWSize available);

  int vertical = 0;
  TWPoint origin;
  TWSize minSize;
  std::vector<TWSizerItem> items;

 private:
  TWSize ItemSize(const TWSizerItem& item);
};
