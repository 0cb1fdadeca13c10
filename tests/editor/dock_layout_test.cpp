// The docking tree's arithmetic without windows: the default layout of the
// editor's 1010 x 668 area, hiding panels, the sash's stop and release,
// drop zones, and drops that rebuild the tree (checked for a whole,
// consistent tree after each).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/1_core/dock_layout.h"
#include "tree_shape.h"

namespace {

// A panel as plain fields; it records where the layout put it.
class FakeLeaf : public DockLeaf {
 public:
  // Stands in for a panel with no window: the layout reads its fields and writes back through
  // SetLeafCurrentSize and PlaceLeaf.
  FakeLeaf(const char* name, DockSize minimum, DockSize current) : name(name), minimum(minimum), current(current) {}
  bool LeafShown() override { return shown; }
  bool LeafRedrawSuspended() override { return suspended; }
  DockSize LeafCurrentSize() override { return current; }
  // The layout calls this for each laid-out panel, which is why stack.current becomes its placed
  // size.
  void SetLeafCurrentSize(DockSize size) override { current = size; }
  DockSize LeafMinimumSize() override { return minimum; }
  // Keeps the last rectangle given, as x, y, width, height.
  void PlaceLeaf(DockPoint origin, DockSize size) override {
    placed = {origin.x, origin.y, size.width, size.height};
  }

  std::string name;
  DockSize minimum;
  DockSize current;
  // Tests flip these: the layout skips a hidden leaf, and suspended makes a hidden leaf still
  // count in Measure.
  bool shown = true;
  bool suspended = false;
  // -1 marks a leaf that was not placed; Layout resets this before each run, so a leaf skipped
  // this time reads -1.
  DockRect placed{-1, -1, -1, -1};
};

// The editor's four panels in their default layout.
class DockLayoutTest : public ::testing::Test {
 protected:
  // Builds ((Preview/Stack)|(Editor/Browser)): two columns of A above B, joined A left of B at the
  // root; each LayoutChild holds either a node or a leaf. The drop test calls this again after
  // Clear, so each case starts from the same tree.
  void SetUp() override {
    LayoutNode* left = tree.MakeNode({nullptr, &preview}, {nullptr, &stack}, kSplitAAboveB);
    LayoutNode* right = tree.MakeNode({nullptr, &editor}, {nullptr, &browser}, kSplitAAboveB);
    tree.root = {tree.MakeNode({left, nullptr}, {right, nullptr}, kSplitALeftOfB), nullptr};
  }

  // Defaults to the 1010 x 668 area; the sashes come back in the order the tree produced them.
  std::vector<SashPlacement> Layout(DockSize area = {1010, 668}) {
    for (FakeLeaf* leaf : all) leaf->placed = {-1, -1, -1, -1};
    std::vector<SashPlacement> sashes;
    tree.LayoutArea(area, &sashes);
    return sashes;
  }

  // Prints the tree by leaf name, with '/' for A above B and '|' for A left of B, as the default
  // tree shows.
  static std::string Shape(LayoutChild child) {
    return TreeShape(child, [](DockLeaf* leaf) { return static_cast<FakeLeaf*>(leaf)->name; });
  }

  // Every node's children point back at it, the root has no parent, and
  // each panel is in the tree exactly once.
  void ExpectWholeTree() {
    // seen counts each leaf's appearances; pending is the stack of a depth-first walk, each node
    // paired with the parent it should name.
    std::map<DockLeaf*, int> seen;
    std::vector<std::pair<LayoutNode*, LayoutNode*>> pending;  // node, expected parent
    if (tree.root.leaf) ++seen[tree.root.leaf];
    if (tree.root.node) pending.push_back({tree.root.node, nullptr});
    while (!pending.empty()) {
      auto [node, parent] = pending.back();
      pending.pop_back();
      EXPECT_EQ(node->parent, parent) << "a node whose parent is not the node that holds it";
      EXPECT_TRUE(IsSplitKind(node->kind));
      for (const LayoutChild& child : {node->a, node->b}) {
        // A node never keeps an empty slot, so removing a leaf has to fold its parent away.
        EXPECT_FALSE(child.IsEmpty());
        if (child.leaf) ++seen[child.leaf];
        if (child.node) pending.push_back({child.node, node});
      }
    }
    // The map's operator[] yields 0 for a leaf never met, so a missing panel reports 0 and a
    // doubled one 2.
    for (FakeLeaf* leaf : all) EXPECT_EQ(seen[leaf], 1) << leaf->name;
  }

  // These minimums and starting sizes drive the sash numbers below: the Stack's laid-out 305 over
  // its 160 minimum leaves 145.
  FakeLeaf preview{"Preview", {100, 100}, {100, 350}};
  FakeLeaf stack{"Stack", {330, 160}, {450, 300}};
  FakeLeaf editor{"Editor", {330, 160}, {420, 300}};
  FakeLeaf browser{"Browser", {230, 200}, {420, 300}};
  std::vector<FakeLeaf*> all{&preview, &stack, &editor, &browser};
  DockTree tree;
};

TEST_F(DockLayoutTest, DefaultLayoutPlacesPanelsAndSashesAsDrawn) {
  const std::vector<SashPlacement> sashes = Layout();
  // Panels sit 2 pixels in from the area's edges with 4 between them: the Stack's top is 2 + 355 +
  // 4 = 361, the heights 355 + 305 = 668 - 8, and the widths 516 + 486 = 1010 - 8.
  EXPECT_EQ(preview.placed, (DockRect{2, 2, 516, 355}));
  EXPECT_EQ(stack.placed, (DockRect{2, 361, 516, 305}));
  EXPECT_EQ(editor.placed, (DockRect{522, 2, 486, 330}));
  EXPECT_EQ(browser.placed, (DockRect{522, 336, 486, 330}));
  // Laid-out panels keep their rectangles as their current sizes.
  EXPECT_EQ(stack.current, (DockSize{516, 305}));
  ASSERT_EQ(sashes.size(), 3u);
  std::vector<DockRect> rects;
  for (const SashPlacement& s : sashes) rects.push_back({s.position.x, s.position.y, s.size.width, s.size.height});
  // Sashes fill the 4-pixel gaps and reach 2 pixels past the panels: the column sash starts at x
  // -2 and is 520 wide, and the middle one at x 518 runs from y -2 over the full 668.
  EXPECT_EQ(rects[0], (DockRect{-2, 357, 520, 4}));
  EXPECT_EQ(rects[1], (DockRect{518, 332, 490, 4}));
  EXPECT_EQ(rects[2], (DockRect{518, -2, 4, 668}));
  EXPECT_EQ(sashes[2].node, tree.root.node);
  // Leaves are entered depth first, A before B.
  EXPECT_EQ(tree.enteredLeaves, (std::vector<DockLeaf*>{&preview, &stack, &editor, &browser}));
}

TEST_F(DockLayoutTest, HiddenPanelsGiveTheirRoomToTheirSiblings) {
  Layout();
  stack.shown = false;
  std::vector<SashPlacement> sashes = Layout();
  // With the Stack hidden, the Preview takes the column's whole 668 - 4 = 664.
  EXPECT_EQ(preview.placed, (DockRect{2, 2, 516, 664}));
  EXPECT_EQ(preview.current, (DockSize{516, 355})) << "a panel alone keeps the size it would like";
  EXPECT_EQ(stack.placed.width, -1) << "a hidden panel is not moved";
  // The left column's sash is gone, leaving the right column's and the middle one.
  EXPECT_EQ(sashes.size(), 2u);

  // A hidden panel counts with its size only while its redraw is held.
  EXPECT_EQ(Measure({tree.root.node->a.node, nullptr}, true), (DockSize{516, 355}));
  stack.suspended = true;
  // With the Stack's redraw held, its 305 is added to the Preview's 355, giving 660.
  EXPECT_EQ(Measure({tree.root.node->a.node, nullptr}, true), (DockSize{516, 660}));

  for (FakeLeaf* leaf : all) leaf->shown = false;
  sashes = Layout();
  // With every panel hidden, no sash is laid out and nothing is placed.
  EXPECT_TRUE(sashes.empty());
  for (FakeLeaf* leaf : all) EXPECT_EQ(leaf->placed.width, -1) << leaf->name;

  for (FakeLeaf* leaf : all) leaf->shown = true;
  editor.shown = browser.shown = false;
  Layout();
  // 1006 = 1010 - 2 - 2, with no sash between columns.
  EXPECT_EQ(preview.placed.width, 1006) << "the left column takes the whole width";
}

TEST_F(DockLayoutTest, SashStopsAtTheMinimumAndReleaseAppliesTheRawMovement) {
  const std::vector<SashPlacement> sashes = Layout();
  LayoutNode* column = sashes[0].node;
  ASSERT_EQ(column, tree.root.node->a.node);
  // high 145 = the Stack's 305 less its minimum 160; low -255 = the Preview's minimum 100 less its
  // 355, so the sash can go 145 down or 255 up.
  EXPECT_EQ(SashLimits(column).high, 145);
  EXPECT_EQ(SashLimits(column).low, 100 - 355);
  // 200 is held at 145, while -20 is within the limits and passes unchanged.
  EXPECT_EQ(ClampSashOffset(column, 200), 145);
  EXPECT_EQ(ClampSashOffset(column, -20), -20);

  // Release gives the Preview the full 200, 355 + 200 = 555, while the Stack stops at its minimum
  // 160 rather than 305 - 200 = 105.
  ReleaseSash(column, {0, 200});
  EXPECT_EQ(stack.current.height, 160);
  EXPECT_EQ(preview.current.height, 555);
  Layout();
  // 555 + 160 = 715 does not fit the column's 660, so the layout shrinks both: 504 + 156 = 660,
  // and the Stack starts at 2 + 504 + 4 = 510.
  EXPECT_EQ(preview.placed.height, 504);
  EXPECT_EQ(stack.placed.height, 156);
  EXPECT_EQ(stack.placed.y, 508 + 2);

  // The sash between the columns, kind 3, moved left: the left column's
  // child A takes the change, held at its minimum.
  ReleaseSash(tree.root.node, {-400, 0});
  // The Preview gets 516 - 400 = 116, above its minimum 100; the Stack's 116 would fall below its
  // 330 minimum, so it stays at 330; the Editor across the sash grows by the 400.
  EXPECT_EQ(preview.current.width, 116);
  EXPECT_EQ(stack.current.width, 330);
  EXPECT_EQ(editor.current.width, 486 + 400);
}

// side follows the cases: 0 top, 1 bottom, 2 left, 3 right; zone is the rectangle the spot
// reports.
struct ZoneCase {
  const char* what;
  DockPoint cursor;
  DropTargetKind kind;
  int target;  // index into the candidates, -1 none
  int side;
  DockRect zone;
};

TEST(DockDropZones, EdgesFirstThenPanelZonesWhoseDepthFollowsTheirSize) {
  FakeLeaf tall{"tall", {}, {}}, short199{"short", {}, {}}, narrow{"narrow", {}, {}};
  const std::vector<DropCandidate> candidates = {
      {&tall, {100, 100, 300, 200}},     // zones 75 deep
      {&short199, {100, 400, 300, 199}}, // top and bottom zones 25 deep
      {&narrow, {500, 100, 199, 300}},   // left and right zones 25 wide
  };
  const DockSize area{1010, 668};
  // Area edges are 20 deep and win over panel zones, and the left edge beats the top at a corner.
  // Cases sit on zone borders: 425 = 400 + 25 still falls in the 199-high panel's top zone and 426
  // does not; 674 = 500 + 199 - 25 starts the narrow panel's right zone and 673 misses it.
  const ZoneCase cases[] = {
      {"top edge", {500, 20}, DropTargetKind::kAreaEdge, -1, 0, {0, 0, 1010, 20}},
      {"bottom edge", {500, 648}, DropTargetKind::kAreaEdge, -1, 1, {0, 648, 1010, 20}},
      {"left edge beats top", {10, 10}, DropTargetKind::kAreaEdge, -1, 2, {0, 0, 20, 668}},
      {"right edge", {995, 300}, DropTargetKind::kAreaEdge, -1, 3, {990, 0, 20, 668}},
      {"left of the area", {-1, 300}, DropTargetKind::kNone, -1, 0, {}},
      {"200 high: top zone 75", {250, 175}, DropTargetKind::kLeaf, 0, 0, {100, 100, 300, 75}},
      {"200 high: middle", {250, 200}, DropTargetKind::kNone, -1, 0, {}},
      {"199 high: top zone 25", {250, 425}, DropTargetKind::kLeaf, 1, 0, {100, 400, 300, 25}},
      {"199 high: below it", {250, 426}, DropTargetKind::kNone, -1, 0, {}},
      {"199 high: bottom zone", {250, 574}, DropTargetKind::kLeaf, 1, 1, {100, 574, 300, 25}},
      {"top-left corner: left wins", {110, 110}, DropTargetKind::kLeaf, 0, 2, {100, 100, 75, 200}},
      {"right zone 75", {330, 200}, DropTargetKind::kLeaf, 0, 3, {325, 100, 75, 200}},
      {"199 wide: right zone 25", {675, 250}, DropTargetKind::kLeaf, 2, 3, {674, 100, 25, 300}},
      {"199 wide: left of it", {673, 250}, DropTargetKind::kNone, -1, 0, {}},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DropSpot spot = FindDropSpot(c.cursor, area, candidates);
    EXPECT_EQ(spot.kind, c.kind);
    // A miss is checked only by its kind.
    if (c.kind == DropTargetKind::kNone) continue;
    // A target of -1 is an area edge, reported with no leaf.
    EXPECT_EQ(spot.leaf, c.target < 0 ? nullptr : candidates[size_t(c.target)].leaf);
    EXPECT_EQ(spot.side, c.side);
    EXPECT_EQ(spot.zone, c.zone);
  }
}

// Indexes follow all: 0 Preview, 1 Stack, 2 Editor, 3 Browser; side is numbered as in ZoneCase.
struct DropCase {
  const char* what;
  int dragged;  // index into `all`
  DropTargetKind kind;
  int target;  // index into `all`, -1 for an edge
  int side;
  const char* shape;
};

TEST_F(DockLayoutTest, DropsRebuildTheTreeAndLeaveItWhole) {
  // An edge drop wraps the rest of the tree with the dragged panel on that side; a zone drop pairs
  // it with the target. Preview on the Editor's top: the Preview leaves its column, the Stack
  // takes that column's place, and the Editor's slot becomes (Preview/Editor).
  const DropCase cases[] = {
      {"Browser on the right edge", 3, DropTargetKind::kAreaEdge, -1, 3,
       "(((Preview/Stack)|Editor)|Browser)"},
      {"Preview on the Editor's top", 0, DropTargetKind::kLeaf, 2, 0, "(Stack|((Preview/Editor)/Browser))"},
      // The target is the dragged panel's sibling: after the removal it
      // stands where their parent was.
      {"Stack on its sibling Preview's left", 1, DropTargetKind::kLeaf, 0, 2,
       "((Stack|Preview)|(Editor/Browser))"},
      {"Preview on its sibling Stack's bottom", 0, DropTargetKind::kLeaf, 1, 1,
       "((Stack/Preview)|(Editor/Browser))"},
      {"Editor on the top edge", 2, DropTargetKind::kAreaEdge, -1, 0, "(Editor/((Preview/Stack)|Browser))"},
      {"Browser on the left edge", 3, DropTargetKind::kAreaEdge, -1, 2, "(Browser|((Preview/Stack)|Editor))"},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clear then SetUp gives every case the default tree.
    tree.Clear();
    SetUp();
    DropSpot spot;
    spot.kind = c.kind;
    spot.leaf = c.target < 0 ? nullptr : all[size_t(c.target)];
    spot.side = c.side;
    EXPECT_TRUE(tree.Drop(all[size_t(c.dragged)], spot));
    ExpectWholeTree();
    std::string shape = Shape(tree.root);
    EXPECT_EQ(shape, c.shape);
    // The new tree lays out with every panel inside the area.
    Layout();
    for (FakeLeaf* leaf : all) {
      EXPECT_GE(leaf->placed.x, 0) << leaf->name;
      EXPECT_LE(leaf->placed.x + leaf->placed.width, 1010) << leaf->name;
      EXPECT_LE(leaf->placed.y + leaf->placed.height, 668) << leaf->name;
    }
  }
}

TEST_F(DockLayoutTest, DropsThatGoNowhereChangeNothing) {
  // Every refused drop must leave this shape and a whole tree.
  const std::string before = Shape(tree.root);
  DropSpot nowhere;
  EXPECT_FALSE(tree.Drop(&stack, nowhere));
  DropSpot onItself;
  onItself.kind = DropTargetKind::kLeaf;
  onItself.leaf = &stack;
  EXPECT_FALSE(tree.Drop(&stack, onItself));
  // stranger is in no tree, so both dropping onto it and dragging it fail.
  FakeLeaf stranger{"stranger", {}, {}};
  DropSpot onStranger = onItself;
  onStranger.leaf = &stranger;
  EXPECT_FALSE(tree.Drop(&stack, onStranger));
  EXPECT_FALSE(tree.Drop(&stranger, onItself));
  DropSpot badSide = onItself;
  badSide.leaf = &preview;
  // 7 lies outside the four sides 0 to 3.
  badSide.side = 7;
  EXPECT_FALSE(tree.Drop(&stack, badSide));
  EXPECT_EQ(Shape(tree.root), before);
  ExpectWholeTree();
}

TEST_F(DockLayoutTest, RemovingEveryLeafEmptiesTheTreeAndAnEdgeDropStartsItAgain) {
  // Each of the four removals succeeds once and together they empty the root; a second removal
  // finds nothing.
  for (FakeLeaf* leaf : all) EXPECT_TRUE(tree.RemoveLeaf(leaf)) << leaf->name;
  EXPECT_TRUE(tree.root.IsEmpty());
  EXPECT_FALSE(tree.RemoveLeaf(&stack));
  // Rebuilt by hand as the Stack alone at the root.
  tree.root = {nullptr, &stack};
  DropSpot edge;
  edge.kind = DropTargetKind::kAreaEdge;
  edge.side = kSplitALeftOfB;
  // An edge drop of the only leaf succeeds and leaves it as the root.
  EXPECT_TRUE(tree.Drop(&stack, edge));
  EXPECT_EQ(tree.root.leaf, &stack);
  Layout();
  // Alone, it gets the whole area less 2 on each side: 1006 x 664.
  EXPECT_EQ(stack.placed, (DockRect{2, 2, 1006, 664}));
}

}  // namespace
