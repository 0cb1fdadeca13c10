// The value controls' and the scroll bar's arithmetic, which needs no
// window: shown and typed numbers, drag steps and ranges, choices, check
// states, picked colours, names typed into a rename, and the scroll bar's
// thumb, drag, steps and wheel at the edges of its range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/1_core/label_text.h"
#include "editor/1_core/scroll_math.h"
#include "editor/1_core/value_rules.h"

namespace {

TEST(ValueRules, NumbersShowByUnit) {
  struct Case {
    float value;
    int unit;
    const char* number;
    const char* suffix;
  } cases[] = {
      {2.7f, 1, "2", ""},     {-2.7f, 1, "-2", ""}, {-0.4f, 1, "0", ""},
      {3e38f, 1, "300000000549775575777803994281145270272", ""},  // no int overflow
      {1.25f, 5, "1.25", ""}, {12.34f, 3, "12.3", "%"}, {359.96f, 2, "360.0", ""},
      {-7.0f, 4, "-7.0", ""}, {0.5f, 0, "0.5", ""},    {0.5f, 99, "0.5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " unit " << c.unit);
    EXPECT_EQ(FormatFieldNumber(c.value, c.unit), c.number);
    EXPECT_STREQ(FieldSuffix(c.unit), c.suffix);
  }
}

TEST(ValueRules, DragStepsFollowUnitAndLimits) {
  struct Case {
    int unit;
    float min, max, step;
  } cases[] = {
      {1, 0, 50, 0.2f},     // integers always 0.2: five pixels make 1.0
      {0, 0, 0, 0.5f},      // unbounded
      {0, 0, 100, 0.5f},    // max not below 100
      {0, 0, 50, 0.05f},    {5, -1, 1, 0.05f},
      {0, 50, 10, 0.5f},    // min above max: unbounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " [" << c.min << ", " << c.max << "]");
    EXPECT_FLOAT_EQ(DragStep(c.unit, c.min, c.max), c.step);
  }
}

TEST(ValueRules, ValuesAreHeldInRangeAndAnglesWrap) {
  struct Case {
    float value, min, max;
    int unit;
    float held;
  } cases[] = {
      {120, 0, 100, 0, 100}, {-5, 0, 100, 0, 0}, {1e9f, 0, 0, 0, 1e9f},  // equal limits: unbounded
      {370, 0, 0, 2, 10},    {-30, 0, 0, 2, 330}, {360, 0, 0, 2, 0},
      {-1e-7f, 0, 0, 2, 0},  // would round up to 360
      {-30, 0, 0, 4, -30},   // the angle unit without wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " unit " << c.unit);
    const float held = HoldFieldValue(c.value, c.min, c.max, c.unit);
    EXPECT_FLOAT_EQ(held, c.held);
    if (c.unit == 2) {
      EXPECT_TRUE(held >= 0 && held < 360);
    }
  }
}

TEST(ValueRules, OnlyFiniteNumbersThatFitAFloatAreTaken) {
  struct Case {
    const char* typed;
    bool taken;
    float value;
  } cases[] = {
      {"1,5", true, 1.5f}, {"-30", true, -30}, {" 12abc", true, 12}, {"3.4e38", true, 3.4e38f},
      {"", false, 0},      {"abc", false, 0},  {"nan", false, 0},    {"-inf", false, 0},
      {"infinity", false, 0}, {"1e39", false, 0}, {"1e400", false, 0}, {"-1e39", false, 0},
      {",", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    float value = 7.0f;
    EXPECT_EQ(ParseTypedNumber(c.typed, &value), c.taken);
    EXPECT_FLOAT_EQ(value, c.taken ? c.value : 7.0f);
  }
}

TEST(ValueRules, ChoicesSplitAndGradientComesBeforeTheThird) {
  EXPECT_EQ(SplitChoices("Add|Screen"), (std::vector<std::string>{"Add", "Screen"}));
  EXPECT_EQ(SplitChoices("a|b|"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SplitChoices(""), (std::vector<std::string>{""}));
  EXPECT_EQ(ChoiceMenuOrder(SplitChoices("Global|Custom|Spectrum|Gradient")), (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(ChoiceMenuOrder(SplitChoices("a|b|c|GRADIENT|e")), (std::vector<int>{0, 1, 3, 2, 4}));
  EXPECT_EQ(ChoiceMenuOrder(SplitChoices("a|b|Gradient")), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ChoiceMenuOrder(SplitChoices("a|b|c|Gradients")), (std::vector<int>{0, 1, 2, 3}));
  struct {
    int32_t index;
    size_t count;
    int32_t valid;
  } indices[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {-1, 3, 0}, {INT32_MIN, 3, 0}, {0, 0, 0}};
  for (const auto& c : indices) EXPECT_EQ(ValidChoiceIndex(c.index, c.count), c.valid) << c.index;
}

TEST(ValueRules, AnyStoredCheckStateButZeroTogglesOff) {
  EXPECT_EQ(ToggledCheck(0), 1);
  EXPECT_EQ(ToggledCheck(1), 0);
  EXPECT_EQ(ToggledCheck(5), 0);
  EXPECT_EQ(ToggledCheck(-1), 0);
}

TEST(ValueRules, PickedColoursArePackedWithChannelsHeldInRange) {
  const PickerColor start = PickerColorFromPacked(0x00336699);
  EXPECT_FLOAT_EQ(start.alpha, 1);
  EXPECT_FLOAT_EQ(start.red, 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(start.green, 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(start.blue, 0x33 / 255.0f);
  EXPECT_EQ(PackedFromPickerColor(start), 0x00336699);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(PackedFromPickerColor({1, 2.0f, -1.0f, 0.5f}), 0x7F00FF);
  EXPECT_EQ(PackedFromPickerColor({1, nan, INFINITY, -INFINITY}), 0x00FF00);
}

TEST(RenameText, NamesKeepWholeCharactersWithinSixtyThreeBytes) {
  struct Case {
    std::u16string typed;
    std::string name;
  } cases[] = {
      {u"Glow", "Glow"},
      {std::u16string(70, u'a'), std::string(63, 'a')},
      // 62 two-byte letters would need 124 bytes: 31 fit.
      {std::u16string(62, u'\u00E9'), [] {
         std::string s;
         for (int i = 0; i < 31; ++i) s += "\xC3\xA9";
         return s;
       }()},
      {std::u16string(61, u'a') + u"\u20AC", std::string(61, 'a')},  // the euro needs 3 bytes
      {std::u16string(59, u'a') + u"\U0001F600", std::string(59, 'a') + "\xF0\x9F\x98\x80"},
      {u"a\xD800" u"b\xDC00" u"c", "abc"},  // unpaired surrogates
      {u"tab\there\r\nbell\x07\x7F\x85", "tabherebell"},
  };
  for (const Case& c : cases) {
    const std::string name = NameFromTyped(c.typed);
    EXPECT_EQ(name, c.name);
    EXPECT_LE(name.size(), 63u);
  }
}

TEST(ScrollArithmetic, ThumbFollowsTheContentAndStaysOnTheTrack) {
  struct Case {
    int32_t view, content, y;
    int32_t top, length;
  } cases[] = {
      {200, 150, 0, 0, 200},    // nothing to scroll: the thumb fills the track
      {200, 1000, 0, 0, 40},    {200, 1000, -800, 160, 40}, {200, 1000, -400, 80, 40},
      {200, 100000, 0, 0, 20},  // never shorter than 20
      {200, 1000, -5000, 160, 40},  // beyond the end: the thumb stops at the bottom
      {20, 1000, -300, 0, 20},  // a 20-pixel bar: the thumb fills it and cannot move
      {8, 1000, -300, 0, 8},    {0, 1000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view << " over " << c.content << " at " << c.y);
    const ScrollThumb thumb = ComputeScrollThumb(c.view, c.content, c.y);
    EXPECT_EQ(thumb.trackLength, std::max(c.view, 0));
    EXPECT_EQ(thumb.thumbTop, c.top);
    EXPECT_EQ(thumb.thumbLength, c.length);
  }
}

TEST(ScrollArithmetic, DraggedThumbGivesAnOffsetInsideTheContent) {
  const ScrollThumb thumb = ComputeScrollThumb(200, 1000, 0);
  struct Case {
    int32_t thumbY, offset;
  } cases[] = {{0, 0}, {80, 400}, {160, 800}, {500, 800}, {-40, 0}};
  for (const Case& c : cases) EXPECT_EQ(OffsetForThumb(c.thumbY, thumb, 200, 1000, 123), c.offset) << c.thumbY;
  // Nothing to scroll: the content stays at its top.
  EXPECT_EQ(OffsetForThumb(50, ComputeScrollThumb(200, 150, 0), 200, 150, 0), 0);
  // A bar with no room for the thumb leaves the content where it is.
  for (int32_t view : {20, 12, 0})
    EXPECT_EQ(OffsetForThumb(5, ComputeScrollThumb(view, 1000, -300), view, 1000, 300), 300) << view;
  // The grab: on the thumb (ends included) where it was hit, else its middle.
  const ScrollThumb moved = ComputeScrollThumb(200, 1000, -400);  // top 80
  EXPECT_EQ(ThumbGrabOffset(80, moved), 0);
  EXPECT_EQ(ThumbGrabOffset(120, moved), 40);
  EXPECT_EQ(ThumbGrabOffset(150, moved), 20);
  EXPECT_EQ(ThumbGrabOffset(10, moved), 20);
}

TEST(ScrollArithmetic, PointsComeIntoViewWithRoomBelowThem) {
  struct Case {
    int32_t y, offset, newOffset;
  } cases[] = {
      {100, 0, 0},      // visible with 50 pixels below
      {160, 0, 10},     // 50 pixels above the bottom edge
      {30, 100, 30},    // above the view: at the top
      {990, 0, 800},    // never past the content's end
      {-10, 100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OffsetShowing(c.y, c.offset, 200, 1000), c.newOffset) << c.y;
}

TEST(ScrollArithmetic, SmoothStepsDecelerateAndStopAtTheEnds) {
  // A wheel notch (840 in the hook, 420 handed on) is 35 pixels: 10, 10, 10, 5.
  EXPECT_EQ(WheelScrollPixels(840), 35);
  EXPECT_EQ(WheelScrollPixels(-840), -35);
  int32_t y = -500, pending = -35;
  std::vector<int32_t> ys;
  while (pending != 0) {
    ScrollStepOnce(y, pending, 200, 1000);
    ys.push_back(y);
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{-510, -520, -530, -535}));
  // 100 pending: steps of 10 until 10 or less is left, then the rest.
  y = -500;
  pending = 100;
  int steps = 0;
  while (pending != 0 && steps < 100) {
    ScrollStepOnce(y, pending, 200, 1000);
    ++steps;
  }
  EXPECT_EQ(y, -400);
  EXPECT_EQ(steps, 10);
  // Upwards at the top: nothing moves and nothing is left pending.
  y = 0;
  pending = 35;
  ScrollStepOnce(y, pending, 200, 1000);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(pending, 0);
  // Downwards past the end: stops at the end.
  y = -795;
  pending = -35;
  ScrollStepOnce(y, pending, 200, 1000);
  EXPECT_EQ(y, -800);
  EXPECT_EQ(pending, 0);
  // A large distance decelerates by a tenth per step.
  y = 0;
  pending = -700;
  ScrollStepOnce(y, pending, 200, 100000);
  EXPECT_EQ(y, -70);
  EXPECT_EQ(pending, -630);
  // Content shorter than the view never moves.
  y = 0;
  pending = -35;
  ScrollStepOnce(y, pending, 200, 150);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(pending, 0);
}

}  // namespace
