// The arithmetic of the editor's scroll bar, free of any window: where the
// thumb sits and how long it is, how a dragged thumb or a wanted point
// becomes a content offset, and the steps of smooth scrolling. Heights are
// pixels: h the viewport's (the bar's), H the content's; the content's
// vertical position y is 0 or negative.
#pragma once

#include <cstdint>

// The shortest thumb.
constexpr int32_t kMinThumbLength = 20;
// Smooth scrolling moves at least this many pixels per step, and a remainder
// this small in one step.
constexpr int32_t kScrollStepPixels = 10;
// A point brought into view keeps this much room below it.
constexpr int32_t kVisibleMargin = 50;

struct ScrollThumb {
  int32_t trackLength = 0;
  int32_t thumbTop = 0;
  int32_t thumbLength = 0;
};

// The thumb for a viewport of `viewHeight` over content of `contentHeight`
// at position `contentY`. The thumb is as long as the viewport's share of
// the content, at least kMinThumbLength, and never longer than the track:
// on a bar of 20 pixels or less it fills the track and cannot move, so no
// length of bar divides by zero.
ScrollThumb ComputeScrollThumb(int32_t viewHeight, int32_t contentHeight, int32_t contentY);

// Content offset (0 or more, what the content's top is scrolled by) for a
// thumb dragged to `thumbY` in bar coordinates. A thumb with no room to move
// leaves the content at `currentOffset`.
int32_t OffsetForThumb(int32_t thumbY, const ScrollThumb& thumb, int32_t viewHeight, int32_t contentHeight,
                       int32_t currentOffset);

// The pointer's distance from the thumb's top while it drags: where the
// press hit the thumb (ends included), or half the thumb when the press was
// on the track, so the thumb centres under the pointer.
int32_t ThumbGrabOffset(int32_t pointerY, const ScrollThumb& thumb);

// The new content offset that brings content coordinate `y` into view with
// kVisibleMargin below it; `currentOffset` when it already is.
int32_t OffsetShowing(int32_t y, int32_t currentOffset, int32_t viewHeight, int32_t contentHeight);

// One step of smooth scrolling: `pending` pixels still to go (positive moves
// the content down, towards its top). Moves `contentY` and consumes
// `pending`; at either end of the range the content stops and `pending`
// becomes 0.
void ScrollStepOnce(int32_t& contentY, int32_t& pending, int32_t viewHeight, int32_t contentHeight);

// Pixels one wheel value of the editor's key hook scrolls (840 a notch).
int32_t WheelScrollPixels(int32_t hookValue);
