/*
 * Keeps a binary tree of heap-allocated split nodes over panels it does not own, and turns it into
 * panel rectangles and sash positions. FindDropSpot picks a target from the cursor, Drop
 * rearranges the tree with RemoveLeaf and MakeNode, and LayoutArea walks the tree through
 * LayoutSubtree and PlaceChild, moving panels and recording each panel's current size. A sash drag
 * previews with ClampSashOffset and, on release, ReleaseSash changes only the current sizes
 * through ApplySize; the panels move only at the next LayoutArea. Nodes are freed by Clear and
 * RemoveLeaf.
 */
#include "editor/1_core/dock_layout.h"

#include <algorithm>

namespace {

// Size along the node's split axis, and the other one.
int32_t Along(DockSize s, int kind) { return SplitsHeights(kind) ? s.height : s.width; }

// Frees children before the node itself; the leaves are left alone because the tree does not own
// them.
void DeleteNodes(LayoutNode* node) {
  if (!node) return;
  DeleteNodes(node->a.node);
  DeleteNodes(node->b.node);
  delete node;
}

// Depth-first, A before B, which gives Leaves its order.
void CollectLeaves(LayoutChild child, std::vector<DockLeaf*>* leaves) {
  if (child.leaf) leaves->push_back(child.leaf);
  if (child.node) {
    CollectLeaves(child.node->a, leaves);
    CollectLeaves(child.node->b, leaves);
  }
}

// The node one of whose two children is `slot`; none for the root's slot.
LayoutNode* NodeHolding(LayoutNode* node, const LayoutChild* slot) {
  if (!node) return nullptr;
  // Compares field addresses, so `slot` must point into the tree, as a pointer from FindSlot does.
  if (&node->a == slot || &node->b == slot) return node;
  if (LayoutNode* found = NodeHolding(node->a.node, slot)) return found;
  return NodeHolding(node->b.node, slot);
}

// Returns the address of the field, so callers can overwrite the child in place; the root slot
// itself matches when the root is the leaf.
LayoutChild* FindSlot(LayoutChild* slot, DockLeaf* leaf) {
  if (slot->leaf == leaf) return slot;
  if (!slot->node) return nullptr;
  if (LayoutChild* found = FindSlot(&slot->node->a, leaf)) return found;
  return FindSlot(&slot->node->b, leaf);
}

// The child's current and minimum sizes, as Layout and the sash see them.
struct ChildSizes {
  DockSize current;
  DockSize minimum;
};
ChildSizes SizesOf(LayoutChild child) {
  // A node's sizes come from Measure, so hidden leaves that are not redraw-suspended add nothing.
  if (child.node) return {Measure(child, true), Measure(child, false)};
  if (child.leaf) return {child.leaf->LeafCurrentSize(), child.leaf->LeafMinimumSize()};
  return {};
}

// Places one child in its rectangle.
void PlaceChild(LayoutChild child, DockSize size, DockPoint origin, bool keepCurrent,
                std::vector<SashPlacement>* sashes) {
  if (child.node) {
    LayoutSubtree(child.node, size, origin, sashes);
    return;
  }
  if (!child.leaf) return;
  // A 200 x 100 rectangle at (10, 0) puts the panel at (12, 2) with size 196 x 96.
  const DockSize inner{size.width - 2 * kPanelInset, size.height - 2 * kPanelInset};
  // Recording the inner size makes it the starting point of the next layout; a lone shown child
  // skips this, so it keeps the size it had beside its sibling.
  if (!keepCurrent) child.leaf->SetLeafCurrentSize(inner);
  child.leaf->PlaceLeaf({origin.x + kPanelInset, origin.y + kPanelInset}, inner);
}

bool Within(DockPoint p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // Both ends are inclusive, so a zone of width 20 matches 21 columns.
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

}  // namespace

// --- tree

void DockTree::Clear() {
  DeleteNodes(root.node);
  root = LayoutChild{};
}

LayoutNode* DockTree::MakeNode(LayoutChild a, LayoutChild b, int kind) {
  auto* node = new LayoutNode;
  node->a = a;
  node->b = b;
  node->kind = kind;
  // Linear search keeps enteredLeaves free of duplicates.
  for (LayoutChild* child : {&node->a, &node->b}) {
    if (child->node) child->node->parent = node;
    if (child->leaf && std::find(enteredLeaves.begin(), enteredLeaves.end(), child->leaf) == enteredLeaves.end())
      enteredLeaves.push_back(child->leaf);
  }
  return node;
}

LayoutChild* DockTree::SlotOf(DockLeaf* leaf) { return leaf ? FindSlot(&root, leaf) : nullptr; }

std::vector<DockLeaf*> DockTree::Leaves() {
  std::vector<DockLeaf*> leaves;
  CollectLeaves(root, &leaves);
  return leaves;
}

bool DockTree::RemoveLeaf(DockLeaf* leaf) {
  LayoutChild* slot = SlotOf(leaf);
  if (!slot) return false;
  if (slot == &root) {  // the only panel of the tree
    root = LayoutChild{};
    return true;
  }
  LayoutNode* parent = NodeHolding(root.node, slot);
  if (!parent) return false;
  // Copied before the parent is deleted; the removed leaf itself is neither deleted nor taken off
  // enteredLeaves.
  const LayoutChild sibling = &parent->a == slot ? parent->b : parent->a;
  LayoutNode* grand = parent->parent;
  if (sibling.node) sibling.node->parent = grand;
  if (!grand)
    root = sibling;
  else if (grand->a.node == parent)
    grand->a = sibling;
  else
    grand->b = sibling;
  delete parent;
  return true;
}

bool DockTree::Drop(DockLeaf* dragged, const DropSpot& spot) {
  if (!IsSplitKind(spot.side) || !SlotOf(dragged)) return false;
  if (spot.kind == DropTargetKind::kAreaEdge) {
    RemoveLeaf(dragged);
    // Dragging the only panel to an edge empties the root, so the panel simply becomes the root
    // again.
    if (root.IsEmpty()) {
      root.leaf = dragged;
      return true;
    }
    // The side becomes the kind with the dragged panel as B: side 0 (top) makes kSplitBAboveA,
    // putting the panel above everything else.
    LayoutNode* node = MakeNode(root, LayoutChild{nullptr, dragged}, spot.side);
    root = LayoutChild{node, nullptr};
    return true;
  }
  // The target is checked before anything is removed, so a refused drop leaves the tree as it was.
  if (spot.kind != DropTargetKind::kLeaf || spot.leaf == dragged || !SlotOf(spot.leaf)) return false;
  RemoveLeaf(dragged);
  // Looked up only now: when the target was the dragged panel's sibling,
  // the removal moved it into the place of their deleted parent.
  LayoutChild* slot = SlotOf(spot.leaf);
  LayoutNode* node = MakeNode(LayoutChild{nullptr, spot.leaf}, LayoutChild{nullptr, dragged}, spot.side);
  // The new node's parent is the one holding the target's slot, or none when the target was the
  // root.
  node->parent = NodeHolding(root.node, slot);
  *slot = LayoutChild{node, nullptr};
  return true;
}

void DockTree::LayoutArea(DockSize size, std::vector<SashPlacement>* sashes) {
  if (root.node) {
    LayoutSubtree(root.node, size, {0, 0}, sashes);
  } else if (root.leaf && root.leaf->LeafShown()) {
    PlaceChild(root, size, {0, 0}, true, sashes);
  }
}

// --- layout steps

bool AnyShown(LayoutChild child) {
  if (child.leaf) return child.leaf->LeafShown();
  // A node counts as shown when any leaf under it is.
  if (child.node) return AnyShown(child.node->a) || AnyShown(child.node->b);
  return false;
}

DockSize Measure(LayoutChild child, bool useCurrent) {
  if (child.leaf) {
    DockLeaf* leaf = child.leaf;
    if (!leaf->LeafShown() && !leaf->LeafRedrawSuspended()) return {0, 0};
    return useCurrent ? leaf->LeafCurrentSize() : leaf->LeafMinimumSize();
  }
  if (!child.node) return {0, 0};
  const DockSize a = Measure(child.node->a, useCurrent);
  const DockSize b = Measure(child.node->b, useCurrent);
  // Stacked children add heights and take the wider width: 100 x 50 over 80 x 70 gives 100 x 120.
  if (SplitsHeights(child.node->kind)) return {std::max(a.width, b.width), a.height + b.height};
  return {a.width + b.width, std::max(a.height, b.height)};
}

void LayoutSubtree(LayoutNode* node, DockSize size, DockPoint origin, std::vector<SashPlacement>* sashes) {
  if (!node) return;
  const bool aShown = AnyShown(node->a);
  const bool bShown = AnyShown(node->b);
  if (!aShown && !bShown) return;
  if (aShown != bShown) {
    // The shown child takes the whole rectangle; a panel keeps its current
    // size for when its sibling comes back.
    PlaceChild(aShown ? node->a : node->b, size, origin, true, sashes);
    return;
  }
  const ChildSizes a = SizesOf(node->a);
  const ChildSizes b = SizesOf(node->b);
  const int kind = node->kind;
  const bool heights = SplitsHeights(kind);
  const int32_t length = Along(size, kind);
  const int32_t cA = Along(a.current, kind), cB = Along(b.current, kind);
  const int32_t mA = Along(a.minimum, kind), mB = Along(b.minimum, kind);
  // The surplus or shortfall is shared equally from the current sizes; the
  // minimums win when space is short (the halves may then overflow).
  const int32_t t = cA + (length - cA - cB) / 2;
  int32_t extentA = std::max(t, mA);
  const int32_t extentB = std::max(length - extentA, mB);
  // Recomputed after B's minimum may have pushed into A's share.
  extentA = std::max(length - extentB, mA);

  const DockSize sizeA = heights ? DockSize{size.width, extentA} : DockSize{extentA, size.height};
  const DockSize sizeB = heights ? DockSize{size.width, extentB} : DockSize{extentB, size.height};
  DockPoint originA = origin, originB = origin;
  switch (kind) {
    case kSplitAAboveB: originB.y += extentA; break;
    case kSplitBAboveA: originA.y += extentB; break;
    case kSplitALeftOfB: originB.x += extentA; break;
    default: originA.x += extentB; break;  // B left of A
  }
  // The children's own sashes are pushed during these calls, so inner sashes precede this node's
  // in the list.
  PlaceChild(node->a, sizeA, originA, false, sashes);
  PlaceChild(node->b, sizeB, originB, false, sashes);

  // The sash covers the gap before the child placed second on the axis.
  const bool bSecond = kind == kSplitAAboveB || kind == kSplitALeftOfB;
  const DockPoint second = bSecond ? originB : originA;
  SashPlacement sash;
  sash.node = node;
  // Each panel sits 2 pixels inside its rectangle, so a 4-pixel sash starting 2 before the second
  // child covers both insets.
  sash.position = {second.x - kPanelInset, second.y - kPanelInset};
  sash.size = heights ? DockSize{size.width, kSashThickness} : DockSize{kSashThickness, size.height};
  if (sashes) sashes->push_back(sash);
}

void ApplySize(LayoutChild child, DockSize size) {
  if (child.leaf) {
    const DockSize least = child.leaf->LeafMinimumSize();
    child.leaf->SetLeafCurrentSize({std::max(size.width, least.width), std::max(size.height, least.height)});
    return;
  }
  LayoutNode* node = child.node;
  if (!node) return;
  const ChildSizes a = SizesOf(node->a);
  const ChildSizes b = SizesOf(node->b);
  DockSize sizeA, sizeB;
  if (!SplitsHeights(node->kind)) {
    sizeA.height = std::max(size.height, a.minimum.height);
    sizeB.height = std::max(size.height, b.minimum.height);
    // Side by side, A takes the width left after B's current width and B takes what remains; each
    // is held at its minimum. For width 300, B's current 120 and minimums 50, A gets 180 and B
    // 120.
    sizeA.width = std::max(size.width - b.current.width, a.minimum.width);
    sizeB.width = std::max(size.width - sizeA.width, b.minimum.width);
  } else {
    sizeA.width = std::max(a.minimum.width, size.width);
    sizeB.width = std::max(b.minimum.width, size.width);
    sizeA.height = std::max(size.height - b.current.height, a.minimum.height);
    sizeB.height = std::max(size.height - sizeA.height, b.minimum.height);
  }
  ApplySize(node->a, sizeA);
  ApplySize(node->b, sizeB);
}

// --- sash drag

SashRange SashLimits(const LayoutNode* node) {
  if (!node) return {};
  const ChildSizes a = SizesOf(node->a);
  const ChildSizes b = SizesOf(node->b);
  const int kind = node->kind;
  const int32_t cA = Along(a.current, kind), cB = Along(b.current, kind);
  const int32_t mA = Along(a.minimum, kind), mB = Along(b.minimum, kind);
  // Moving towards B's side grows A; towards A's side grows B.
  if (kind == kSplitAAboveB || kind == kSplitALeftOfB) return {mA - cA, cB - mB};
  return {mB - cB, cA - mA};
}

int32_t ClampSashOffset(const LayoutNode* node, int32_t offset) {
  const SashRange range = SashLimits(node);
  // When low exceeds high because a half is already under its minimum, the result is high.
  return std::min(std::max(offset, range.low), range.high);
}

void ReleaseSash(LayoutNode* node, DockPoint delta) {
  if (!node) return;
  DockSize sA = SizesOf(node->a).current;
  DockSize sB = SizesOf(node->b).current;
  // Only the component of delta along the node's axis is used. For A above B with currents 200 and
  // 150, delta.y 30 gives 230 and 120 before the minimums apply.
  switch (node->kind) {
    case kSplitBAboveA:
      sA.height -= delta.y;
      sB.height += delta.y;
      break;
    case kSplitAAboveB:
      sA.height += delta.y;
      sB.height -= delta.y;
      break;
    case kSplitBLeftOfA:
      sA.width -= delta.x;
      sB.width += delta.x;
      break;
    default:
      sA.width += delta.x;
      sB.width -= delta.x;
      break;
  }
  ApplySize(node->a, sA);
  ApplySize(node->b, sB);
}

// --- drop zones

DropSpot FindDropSpot(DockPoint p, DockSize area, const std::vector<DropCandidate>& candidates) {
  const int32_t w = area.width, h = area.height;
  DropSpot spot;
  const auto edge = [&](int side, DockRect zone) {
    spot.kind = DropTargetKind::kAreaEdge;
    spot.leaf = nullptr;
    spot.side = side;
    spot.zone = zone;
  };
  // Each later edge test overwrites an earlier one, so in a corner left or right wins over top or
  // bottom, and right over left.
  if (p.x >= 0) {
    if (Within(p, 0, 0, w, kEdgeZone)) edge(0, {0, 0, w, kEdgeZone});
    if (Within(p, 0, h - kEdgeZone, w, h)) edge(1, {0, h - kEdgeZone, w, kEdgeZone});
    if (Within(p, 0, 0, kEdgeZone, h)) edge(2, {0, 0, kEdgeZone, h});
    if (Within(p, w - kEdgeZone, 0, w, h)) edge(3, {w - kEdgeZone, 0, kEdgeZone, h});
  }
  // Edge zones take precedence; panel zones are tested only when no edge matched.
  if (spot.kind != DropTargetKind::kNone) return spot;
  for (const DropCandidate& c : candidates) {
    const DockRect& r = c.rect;
    // The depth of the top and bottom zones follows the panel's height: a 300 x 150 panel gets
    // 25-pixel top and bottom zones and 75-pixel side zones.
    const int32_t mv = r.height >= kWideZoneExtent ? kWideZone : kNarrowZone;
    const int32_t mh = r.width >= kWideZoneExtent ? kWideZone : kNarrowZone;
    const DockRect zones[4] = {{r.x, r.y, r.width, mv},
                               {r.x, r.y + r.height - mv, r.width, mv},
                               {r.x, r.y, mh, r.height},
                               {r.x + r.width - mh, r.y, mh, r.height}};
    // Later sides overwrite earlier ones here too, so a panel's corner drops to its left or right
    // side.
    for (int side = 0; side < 4; ++side) {
      const DockRect& z = zones[side];
      if (!Within(p, z.x, z.y, z.x + z.width, z.y + z.height)) continue;
      spot.kind = DropTargetKind::kLeaf;
      spot.leaf = c.leaf;
      spot.side = side;
      spot.zone = z;
    }
  }
  return spot;
}
