// Box layout as pure arithmetic over objects without windows.
#include <memory>

#include "wintk/sizer.h"
#include "wintk_fixture.h"

using namespace wintk_test;

namespace {

struct Placed {
  TWPoint position;
  TWSize size;
};
void ExpectPlaced(TWObject* object, Placed wanted) {
  EXPECT_EQ(object->GetPosition(), wanted.position);
  EXPECT_EQ(object->GetClientSize(), wanted.size);
}

TEST(SizerTest, StretchingObjectTakesTheSurplusAfterASpacer) {
  FakeObject root(nullptr);
  auto* fixed = new FakeObject(&root, {100, 10});
  auto* wide = new FakeObject(&root, {50, 10});
  auto* sizer = new TWSizer(false);
  sizer->AddObject(fixed);
  sizer->AddSpacer(2);
  sizer->AddObject(wide, true);
  root.SetSizer(sizer);
  sizer->Layout({300, 40});
  ExpectPlaced(fixed, {{0, 0}, {100, 40}});
  ExpectPlaced(wide, {{102, 0}, {198, 40}});
  // Laying out again with the same space moves nothing.
  sizer->Layout({300, 40});
  ExpectPlaced(wide, {{102, 0}, {198, 40}});
}

TEST(SizerTest, SurplusSharesTruncateTowardsZeroAndTheLastTakesTheRest) {
  struct Case {
    int available;
    int grown[3];
  } cases[] = {{40, {13, 13, 14}}, {20, {7, 7, 6}}, {30, {10, 10, 10}}};
  // Each object is 10 high in a vertical sizer: natural height 30.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available);
    FakeObject root(nullptr);
    TWSizer sizer(true);
    FakeObject* items[3];
    for (auto*& item : items) {
      item = new FakeObject(&root, {10, 10});
      sizer.AddObject(item, true);
    }
    sizer.Layout({50, c.available});
    int y = 0;
    for (int i = 0; i < 3; ++i) {
      ExpectPlaced(items[i], {{0, y}, {50, c.grown[i]}});
      y += c.grown[i];
    }
  }
}

TEST(SizerTest, NestedSizerGetsTheRunningPositionAndTheFullCrossSize) {
  FakeObject root(nullptr);
  auto* left = new FakeObject(&root, {40, 10});
  auto* top = new FakeObject(&root, {30, 20});
  auto* bottom = new FakeObject(&root, {25, 5});
  TWSizer outer(false);
  auto* column = new TWSizer(true);
  column->AddObject(top);
  column->AddSpacer(20);
  column->AddObject(bottom, true);
  outer.AddObject(left);
  outer.AddSizer(column, true);
  // The column measures as (30, 45).
  EXPECT_EQ(column->Measure(), (TWSize{30, 45}));
  EXPECT_EQ(outer.Measure(), (TWSize{70, 45}));
  outer.origin = {5, 7};
  outer.Layout({200, 100});
  ExpectPlaced(left, {{5, 7}, {40, 100}});
  EXPECT_EQ(column->origin, (TWPoint{45, 7}));
  // The column is 160 x 100: the top object keeps its height, the spacer
  // 20, the stretching bottom takes the remaining 100 - 45 + 5.
  ExpectPlaced(top, {{45, 7}, {160, 20}});
  ExpectPlaced(bottom, {{45, 47}, {160, 60}});
}

TEST(SizerTest, MeasureAndEmptySizers) {
  FakeObject root(nullptr);
  auto* object = new FakeObject(&root, {30, 10});
  TWSizer column(true);
  column.AddSpacer(20);
  column.AddObject(object);
  EXPECT_EQ(column.Measure(), (TWSize{30, 30}));
  column.minSize = {50, 5};
  EXPECT_EQ(column.Measure(), (TWSize{50, 30}));

  TWSizer empty(false);
  empty.minSize = {12, 34};
  EXPECT_EQ(empty.Measure(), (TWSize{12, 34}));
  empty.Layout({100, 100});  // places nothing, touches nothing
}

TEST(SizerTest, StretchingGapsCentreAnObject) {
  FakeObject root(nullptr);
  auto* button = new FakeObject(&root, {80, 20});
  TWSizer row(false);
  row.AddGap(true);
  row.AddObject(button);
  row.AddGap(true);
  row.Layout({300, 20});
  ExpectPlaced(button, {{110, 0}, {80, 20}});
  // A shrinking layout takes from the stretching items alike.
  row.Layout({60, 20});
  EXPECT_EQ(button->GetPosition().x, -10);
}

}  // namespace
