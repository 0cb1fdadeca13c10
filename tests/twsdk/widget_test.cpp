/*
 * Checks the widget tree without a native window: creating and adding children, bounds clamping
 * and anchoring, visibility and enabled state inherited from ancestors, and child removal and
 * destruction. Most cases build a root > a > b tree and record the events raised by each sender in
 * order, then check both that order and the resulting state. Child bounds are relative to the
 * parent, as the anchor arithmetic shows.
 */
#include "twsdk/ui/widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui_fixture.h"

namespace {

using namespace twsdk::ui;
using ui_test::recorder;

// A created tree without a window: root > a > b.
struct tree {
    // Members are destroyed in reverse order, so b and a go before root.
    widget root, a, b;
    tree() {
        root.create(rect(0, 0, 200, 100));
        widget::create_child(root, a, rect(10, 10, 100, 50));
        widget::create_child(a, b, rect(5, 5, 20, 20));
    }
};

TEST(Widget, CreateChildRealisesAndAddsInOrder) {
    widget root, child;
    root.create(rect(0, 0, 50, 50));
    recorder rec;
    rec.watch(&child, {event_id::created, event_id::shown, event_id::parent_changed, event_id::parent_resized});
    rec.watch(&root, {event_id::child_added});
    widget::create_child(root, child, rect(1, 2, 3, 4));
    // create_child raises shown before created on the child, then parent_changed and
    // parent_resized. The parent raises child_added once.
    EXPECT_EQ(rec.ids_of(&child), (std::vector<event_id>{event_id::shown, event_id::created,
                                                         event_id::parent_changed, event_id::parent_resized}));
    EXPECT_EQ(rec.count(&root, event_id::child_added), 1u);
    EXPECT_TRUE(child.is_created());
    EXPECT_EQ(child.parent(), &root);
    EXPECT_EQ(root.children(), std::vector<widget*>{&child});
    EXPECT_EQ(child.bounds(), rect(1, 2, 3, 4));
    EXPECT_EQ(child.name(), "Widget");
}

TEST(Widget, SetRectClampsRaisesAndReanchors) {
    tree t;
    t.b.anchor_right = {true, 10};
    recorder rec;
    rec.watch(&t.a, {event_id::resized, event_id::moved});
    rec.watch(&t.b, {event_id::parent_resized, event_id::parent_moved});
    std::int32_t seen_old_width = -1, width_during = -1;
    // Connected under the recorder as owner, so the recorder's destructor also removes this
    // handler. The resized data points to int32 values whose first is the old width (100).
    // Meanwhile bounds already hold the new width (80).
    event_registry::instance().connect(&t.a, &rec, event_id::resized, [&](const event_info& e) {
        seen_old_width = reinterpret_cast<const std::int32_t*>(e.data)[0];
        width_during = t.a.bounds().width;
    });

    // A negative height is clamped to 0 in bounds, while target_bounds keeps the requested -5.
    t.a.set_rect(rect(20, 10, 80, -5), true);
    EXPECT_EQ(t.a.bounds(), rect(20, 10, 80, 0));
    EXPECT_EQ(t.a.target_bounds(), rect(20, 10, 80, -5));
    EXPECT_EQ(seen_old_width, 100);
    EXPECT_EQ(width_during, 80);
    EXPECT_EQ(rec.ids_of(&t.b), (std::vector<event_id>{event_id::parent_resized, event_id::parent_moved}));
    // With a's new width of 80, b (width 20) anchored 10 from the right edge lands at x = 80 - 10
    // - 20 = 50.
    EXPECT_EQ(t.b.bounds().x, 80 - 10 - 20) << "anchored 10 from the right edge";

    // Not created yet: nothing is raised.
    widget loose;
    recorder quiet;
    quiet.watch(&loose, {event_id::resized, event_id::moved});
    // An uncreated widget still stores its new bounds.
    loose.set_rect(rect(1, 1, 5, 5), false);
    EXPECT_TRUE(quiet.events.empty());
    EXPECT_EQ(loose.bounds(), rect(1, 1, 5, 5));
}

TEST(Widget, AnchorsOnBothSidesStretch) {
    tree t;
    t.b.anchor_left = {true, 4};
    t.b.anchor_right = {true, 6};
    t.b.anchor_top = {true, 2};
    t.b.anchor_bottom = {true, 3};
    t.a.set_rect(rect(10, 10, 50, 40), false);
    // Anchors on opposite sides fix both edges. The width is 50 - 4 - 6 = 40 and the height 40 - 2
    // - 3 = 35.
    EXPECT_EQ(t.b.bounds(), rect(4, 2, 40, 35));
}

// Visibility and enabled state reach a subtree through the effective state
// of every ancestor, also when a child joins below a hidden or disabled one.
TEST(Widget, InheritedStateFollowsTheEffectiveStateOfAncestors) {
    tree t;
    widget late;
    t.root.set_visible(false);
    t.root.set_enabled(false);
    EXPECT_FALSE(t.b.is_visible(true));
    EXPECT_FALSE(t.b.is_enabled(true));
    // is_visible(false) reports only the widget's own flag. is_visible(true) also folds in every
    // ancestor.
    EXPECT_TRUE(t.b.is_visible(false));

    // a itself stays visible and enabled, yet its new child is hidden and
    // disabled, because a is under the hidden, disabled root.
    late.create(rect(0, 0, 5, 5));
    t.a.add_child(&late);
    EXPECT_FALSE(late.inherited_visible());
    EXPECT_FALSE(late.inherited_enabled());

    // Changing a's own flags keeps the root's state for the subtree.
    t.a.set_visible(false);
    t.a.set_visible(true);
    t.a.set_enabled(false);
    t.a.set_enabled(true);
    EXPECT_FALSE(t.b.is_visible(true));
    EXPECT_FALSE(t.b.is_enabled(true));

    t.root.set_visible(true);
    t.root.set_enabled(true);
    EXPECT_TRUE(t.b.is_visible(true));
    EXPECT_TRUE(t.b.is_enabled(true));
    EXPECT_TRUE(late.is_visible(true));
}

TEST(Widget, VisibilityEventsRunDeepestFirst) {
    tree t;
    recorder rec;
    rec.watch(&t.a, {event_id::parent_hidden});
    rec.watch(&t.b, {event_id::parent_hidden});
    rec.watch(&t.root, {event_id::hidden});
    t.root.set_visible(false);
    ASSERT_EQ(rec.events.size(), 3u);
    // Children are notified before their parent, so b's parent_hidden comes first and root's own
    // hidden comes last.
    EXPECT_EQ(rec.events[0].sender, &t.b);
    EXPECT_EQ(rec.events[1].sender, &t.a);
    EXPECT_EQ(rec.events[2].sender, &t.root);
    // Equal flags return at once.
    t.root.set_visible(false);
    EXPECT_EQ(rec.events.size(), 3u);
}

TEST(Widget, CreateEnablesAndShowsAgain) {
    widget w;
    w.set_enabled(false);
    recorder rec;
    rec.watch(&w, {event_id::enabled, event_id::shown});
    // create raises enabled and then shown even though set_enabled(false) was called before.
    w.create(rect(0, 0, 1, 1));
    EXPECT_EQ(rec.ids_of(&w), (std::vector<event_id>{event_id::enabled, event_id::shown}));
}

TEST(Widget, RemoveChildResetsStateAndDropsChildConnections) {
    tree t;
    // Hiding root makes b's inherited visibility false, so detaching b resets it to visible and
    // raises parent_shown once.
    t.root.set_visible(false);
    int calls = 0;
    t.a.connect_child(&t.b, event_id::clicked, [&](const event_info&) { ++calls; });
    recorder rec;
    rec.watch(&t.b, {event_id::parent_shown});
    rec.watch(&t.a, {event_id::child_removed});
    t.a.remove_child(&t.b);
    EXPECT_EQ(rec.count(&t.b, event_id::parent_shown), 1u);
    EXPECT_EQ(rec.count(&t.a, event_id::child_removed), 1u);
    EXPECT_TRUE(t.b.inherited_visible());
    EXPECT_EQ(t.b.parent(), nullptr);
    // raise returns false because the clicked handler that connect_child attached to b was dropped
    // when b was removed.
    EXPECT_FALSE(event_registry::instance().raise(&t.b, event_id::clicked));
    EXPECT_EQ(calls, 0);

    // A widget listed twice goes completely; one that is no child changes nothing.
    widget x;
    x.create(rect(0, 0, 1, 1));
    t.a.add_child(&x);
    t.a.add_child(&x);
    // root is not a child of a, so this call leaves both entries of x in place.
    t.a.remove_child(&t.root);
    EXPECT_EQ(t.a.children().size(), 2u);
    t.a.remove_child(&x);
    EXPECT_TRUE(t.a.children().empty());
}

TEST(Widget, DestructionUnlinksBothWays) {
    auto parent = std::make_unique<widget>();
    auto child = std::make_unique<widget>();
    widget grandchild;
    parent->create(rect(0, 0, 10, 10));
    widget::create_child(*parent, *child, rect(0, 0, 5, 5));
    widget::create_child(*child, grandchild, rect(0, 0, 1, 1));
    recorder rec;
    rec.watch(parent.get(), {event_id::child_removed});
    rec.watch(child.get(), {event_id::destroyed});
    // Destroying the child raises its destroyed event and the parent's child_removed. It also
    // clears the grandchild's parent pointer.
    child.reset();
    EXPECT_EQ(rec.events.size(), 2u);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(grandchild.parent(), nullptr);
    parent.reset();
}

}  // namespace
