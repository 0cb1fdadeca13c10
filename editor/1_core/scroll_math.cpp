/*
 * Maps between a viewport over taller content and its scroll bar, with no window involved.
 * ComputeScrollThumb derives the thumb from the content's position. OffsetForThumb turns a dragged
 * thumb back into an offset using the same content-per-track-pixel ratio, so the two invert each
 * other up to truncation. ThumbGrabOffset keeps the pointer's hold on the thumb during a drag,
 * while OffsetShowing and ScrollStepOnce move the content without the bar.
 */
#include "editor/1_core/scroll_math.h"

#include <algorithm>

namespace {

// Content pixels per track pixel, or 0 when the thumb has no room to move
// or there is nothing to scroll.
double ContentPerTrackPixel(const ScrollThumb& thumb, int32_t viewHeight, int32_t contentHeight) {
  // Example: a 300-pixel track with a 75-pixel thumb over 1200 pixels of content in a 300-pixel
  // view gives 900 / 225 = 4.
  const int64_t room = int64_t(thumb.trackLength) - thumb.thumbLength;
  if (contentHeight <= viewHeight || room <= 0) return 0.0;
  return double(int64_t(contentHeight) - viewHeight) / double(room);
}

}  // namespace

ScrollThumb ComputeScrollThumb(int32_t viewHeight, int32_t contentHeight, int32_t contentY) {
  ScrollThumb thumb;
  thumb.trackLength = std::max(viewHeight, 0);
  int64_t length = thumb.trackLength;
  // The 64-bit product keeps h*h from overflowing. Example: h 300, H 1200, contentY -450 gives
  // length 75, scale 4 and thumbTop 112.
  if (contentHeight > viewHeight && contentHeight > 0) length = int64_t(viewHeight) * viewHeight / contentHeight;
  length = std::max<int64_t>(length, kMinThumbLength);
  thumb.thumbLength = int32_t(std::min<int64_t>(length, thumb.trackLength));
  const double scale = ContentPerTrackPixel(thumb, viewHeight, contentHeight);
  int64_t top = scale > 0 ? int64_t(-double(contentY) / scale) : 0;
  top = std::max<int64_t>(top, 0);
  // Pins the thumb to the track's end; a thumb with no room sits at 0.
  if (top + thumb.thumbLength > thumb.trackLength) top = std::max(thumb.trackLength - thumb.thumbLength, 0);
  thumb.thumbTop = int32_t(top);
  return thumb;
}

int32_t OffsetForThumb(int32_t thumbY, const ScrollThumb& thumb, int32_t viewHeight, int32_t contentHeight,
                       int32_t currentOffset) {
  // When everything fits, the ratio is 0 and the result is 0, not `currentOffset`.
  if (contentHeight > viewHeight && thumb.trackLength - thumb.thumbLength <= 0) return currentOffset;
  int64_t t = std::max(thumbY, 0);
  if (t + thumb.thumbLength > thumb.trackLength) t = int64_t(thumb.trackLength) - thumb.thumbLength;
  int64_t offset = int64_t(double(t) * ContentPerTrackPixel(thumb, viewHeight, contentHeight));
  if (offset + viewHeight > contentHeight) offset = int64_t(contentHeight) - viewHeight;
  return int32_t(std::max<int64_t>(offset, 0));
}

int32_t ThumbGrabOffset(int32_t pointerY, const ScrollThumb& thumb) {
  const bool onThumb = pointerY >= thumb.thumbTop && pointerY <= thumb.thumbTop + thumb.thumbLength;
  return onThumb ? pointerY - thumb.thumbTop : thumb.thumbLength / 2;
}

int32_t OffsetShowing(int32_t y, int32_t currentOffset, int32_t viewHeight, int32_t contentHeight) {
  const int64_t top = currentOffset;
  if (top <= y && int64_t(y) + kVisibleMargin <= top + viewHeight) return currentOffset;
  // Above the view, `y` becomes the new top; below it, the view ends kVisibleMargin past `y`.
  // Example: y 1000, offset 0, h 300 gives 750.
  int64_t newTop = y >= top ? int64_t(y) - viewHeight + kVisibleMargin : int64_t(y);
  // Never past the content's end, where nothing would show.
  newTop = std::min<int64_t>(newTop, std::max<int64_t>(int64_t(contentHeight) - viewHeight, 0));
  return int32_t(std::max<int64_t>(newTop, 0));
}

void ScrollStepOnce(int32_t& contentY, int32_t& pending, int32_t viewHeight, int32_t contentHeight) {
  int32_t step = pending;
  // Large remainders move a tenth per step, but at least 10 pixels. Pending 250 moves 25; pending
  // 15 moves 10 and leaves 5, which the next step takes whole.
  if (pending > kScrollStepPixels)
    step = std::max(pending / 10, kScrollStepPixels);
  else if (pending < -kScrollStepPixels)
    step = std::min(pending / 10, -kScrollStepPixels);
  pending -= step;
  int64_t y = int64_t(contentY) + step;
  // The most negative contentY, for example -700 for h 300 and H 1000.
  const int64_t lowest = int64_t(viewHeight) - contentHeight;
  if (y < lowest) {
    y = lowest;
    pending = 0;
  }
  if (y > 0) {
    y = 0;
    pending = 0;
  }
  contentY = int32_t(y);
}

// Integer division: 840 gives 35 pixels, and values under 24 in magnitude give 0.
int32_t WheelScrollPixels(int32_t hookValue) { return hookValue / 2 / 12; }
