/*
 * Measures and places a sizer's items along one axis. Measure sums natural sizes along the axis
 * and takes the largest across it. Layout hands the difference from the available space to the
 * stretching items. It then sets each object's position and size, or recurses into nested sizers
 * with their share.
 */
#include "wintk/sizer.h"

#include <algorithm>

TWSizer::~TWSizer() {
  for (const TWSizerItem& item : items)
    if (item.kind == TWSizerItem::kSizer) delete reinterpret_cast<TWSizer*>(item.target);
}

void TWSizer::AddObject(TWObject* object, bool stretch) {
  items.push_back({reinterpret_cast<uintptr_t>(object), stretch, TWSizerItem::kObject});
}
void TWSizer::AddSizer(TWSizer* nested, bool stretch) {
  items.push_back({reinterpret_cast<uintptr_t>(nested), stretch, TWSizerItem::kSizer});
}
void TWSizer::AddSpacer(int32_t length) {
  // The length is stored through uint32_t so a negative spacer reads back unchanged in ItemSize.
  items.push_back({uintptr_t(uint32_t(length)), false, TWSizerItem::kSpacer});
}
void TWSizer::AddGap(bool stretch) { items.push_back({0, stretch, TWSizerItem::kGap}); }

TWSize TWSizer::ItemSize(const TWSizerItem& item) {
  switch (item.kind) {
    case TWSizerItem::kObject:
      return reinterpret_cast<TWObject*>(item.target)->GetClientSize();
    case TWSizerItem::kSizer:
      return reinterpret_cast<TWSizer*>(item.target)->Measure();
    case TWSizerItem::kSpacer: {
      const int32_t length = int32_t(uint32_t(item.target));
      return vertical ? TWSize{0, length} : TWSize{length, 0};
    }
    default:
      return {};
  }
}

TWSize TWSizer::Measure() {
  TWSize total;
  for (const TWSizerItem& item : items) {
    const TWSize s = ItemSize(item);
    if (vertical) {
      total.width = std::max(total.width, s.width);
      total.height += s.height;
    } else {
      total.width += s.width;
      total.height = std::max(total.height, s.height);
    }
  }
  // Example: a column of 100x20, 80x30 and a 10 spacer measures 100x60, then is raised to minSize.
  return {std::max(total.width, minSize.width), std::max(total.height, minSize.height)};
}

void TWSizer::Layout(TWSize available) {
  TWPoint pos = origin;
  const TWSize natural = Measure();
  int32_t surplus = vertical ? available.height - natural.height : available.width - natural.width;
  if (items.empty()) return;
  int stretching = int(std::count_if(items.begin(), items.end(), [](const TWSizerItem& i) { return i.stretch; }));
  for (const TWSizerItem& item : items) {
    TWSize s = ItemSize(item);
    int32_t& along = vertical ? s.height : s.width;
    if (item.stretch) {
      // A surplus of 7 over two stretching items gives 3 then 4; a negative surplus shrinks them
      // the same way, with -7 giving -3 then -4.
      const int32_t share = surplus / stretching;  // truncates towards zero
      along += share;
      surplus -= share;
      --stretching;
    }
    if (vertical)
      s.width = available.width;
    else
      s.height = available.height;
    if (item.kind == TWSizerItem::kObject) {
      auto* object = reinterpret_cast<TWObject*>(item.target);
      object->SetPosition(pos);
      object->SetClientSize(s);
    } else if (item.kind == TWSizerItem::kSizer) {
      auto* nested = reinterpret_cast<TWSizer*>(item.target);
      nested->origin = pos;
      nested->Layout(s);
    }
    (vertical ? pos.y : pos.x) += along;
  }
}
