/*
 * Exercises the process-wide event registry through plain event_object probes: ids handed out by
 * connect, the order and record of handlers in a raise, and what connecting, disconnecting, nested
 * raises and destroying a sender or receiver do during a pass. Every test goes through the one
 * registry() instance, so its state carries over between tests; the tests therefore compare ids
 * relative to the first one they get and use fresh objects. raise returns whether any handler ran,
 * and has_handler reports whether a live connection exists for a sender and event.
 */
#include "twsdk/ui/core/events.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using twsdk::ui::connection_id;
using twsdk::ui::event_id;
using twsdk::ui::event_info;
using twsdk::ui::event_object;
using twsdk::ui::event_registry;

// A bare event_object, so the registry sees its construction and destruction and nothing else.
struct probe : event_object {};

// The same instance in every test; connections of objects still alive when a test ends stay in it.
event_registry& registry() { return event_registry::instance(); }

// Records which handlers ran, in order.
struct EventsTest : ::testing::Test {
    // gtest builds a new fixture for each test, so this starts empty every time.
    std::vector<std::string> calls;
    // Copies name into the handler, so the string lives as long as the connection.
    auto record(std::string name) {
        return [this, name](const event_info&) { calls.push_back(name); };
    }
};

// The ids follow one counter shared by all senders and receivers, so first + 1 and first + 2 hold
// even though the sender changes.
TEST_F(EventsTest, ConnectionIdsCountUpAcrossObjects) {
    probe a, b;
    // Ids continue from whatever earlier tests used: they are consecutive.
    const connection_id first = registry().connect(&a, &a, event_id::paint, record("a"));
    EXPECT_EQ(registry().connect(&b, &a, event_id::clicked, record("b")), first + 1);
    EXPECT_EQ(registry().connect(&a, &b, event_id::paint, record("c")), first + 2);
}

// The arguments after the event are phase, extra, data and detail: 0, 0, 2, 77 arrive in those
// fields. Both handlers get the same record even though their receivers differ, in the order they
// were connected.
TEST_F(EventsTest, HandlersRunInConnectionOrderWithTheSameRecord) {
    probe sender, receiver;
    std::vector<event_info> seen;
    auto keep = [&](const event_info& e) { seen.push_back(e); };
    registry().connect(&sender, &receiver, event_id::mouse_down, [&](const event_info& e) {
        calls.push_back("first");
        keep(e);
    });
    registry().connect(&sender, &sender, event_id::mouse_down, [&](const event_info& e) {
        calls.push_back("second");
        keep(e);
    });
    EXPECT_TRUE(registry().raise(&sender, event_id::mouse_down, 0, 0, 2, 77));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(seen.size(), 2u);
    for (const event_info& e : seen) {
        EXPECT_EQ(e.sender, &sender);
        EXPECT_EQ(e.id, event_id::mouse_down);
        EXPECT_EQ(e.phase, 0);
        EXPECT_EQ(e.extra, 0);
        EXPECT_EQ(e.data, 2u);
        EXPECT_EQ(e.detail, 77u);
    }
}

// Disconnecting one of two leaves the event live; a second disconnect of the same id, or an id
// never issued, changes nothing.
TEST_F(EventsTest, RaiseAndHasHandlerFollowTheLastDisconnect) {
    probe sender;
    EXPECT_FALSE(registry().raise(&sender, event_id::clicked));
    EXPECT_FALSE(registry().has_handler(&sender, event_id::clicked));
    const connection_id one = registry().connect(&sender, &sender, event_id::clicked, record("one"));
    const connection_id two = registry().connect(&sender, &sender, event_id::clicked, record("two"));
    EXPECT_TRUE(registry().has_handler(&sender, event_id::clicked));
    EXPECT_FALSE(registry().has_handler(&sender, event_id::paint));
    registry().disconnect(one);
    EXPECT_TRUE(registry().raise(&sender, event_id::clicked));
    EXPECT_EQ(calls, (std::vector<std::string>{"two"}));
    registry().disconnect(two);
    registry().disconnect(two);     // twice: nothing
    registry().disconnect(0xFFFFFFF0u);  // never issued: nothing
    EXPECT_FALSE(registry().has_handler(&sender, event_id::clicked));
    EXPECT_FALSE(registry().raise(&sender, event_id::clicked));
}

// Both connections are cut by the first handler, yet the second still runs in this pass; the next
// raise finds none and returns false.
TEST_F(EventsTest, HandlersDisconnectedDuringAPassStillRunInIt) {
    probe sender;
    connection_id self = 0, other = 0;
    self = registry().connect(&sender, &sender, event_id::timer, [&](const event_info&) {
        calls.push_back("self");
        registry().disconnect(self);
        registry().disconnect(other);
    });
    other = registry().connect(&sender, &sender, event_id::timer, record("other"));
    EXPECT_TRUE(registry().raise(&sender, event_id::timer));
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    calls.clear();
    EXPECT_FALSE(registry().raise(&sender, event_id::timer));
    EXPECT_TRUE(calls.empty());
}

// The flag keeps the late handler to a single connection; it misses the pass it was added in and
// runs after outer in the next.
TEST_F(EventsTest, HandlersConnectedDuringAPassWaitForTheNext) {
    probe sender;
    bool connected = false;
    registry().connect(&sender, &sender, event_id::shown, [&](const event_info&) {
        calls.push_back("outer");
        if (!connected) {
            connected = true;
            registry().connect(&sender, &sender, event_id::shown, record("late"));
        }
    });
    registry().raise(&sender, event_id::shown);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    calls.clear();
    registry().raise(&sender, event_id::shown);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "late"}));
}

// The inner raise carries data 1 and the outer data 0, so the record shows depth0 then depth1;
// depth stops the handler from raising again inside the inner pass.
TEST_F(EventsTest, ARaiseInsideAHandlerRunsItsOwnPass) {
    probe sender;
    int depth = 0;
    registry().connect(&sender, &sender, event_id::resized, [&](const event_info& e) {
        calls.push_back("depth" + std::to_string(e.data));
        if (depth++ == 0) registry().raise(&sender, event_id::resized, 2, 1, 1);
    });
    registry().raise(&sender, event_id::resized, 2, 1, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"depth0", "depth1"}));
}

// Deleting the receiver drops its connection, so the raise finds no handler.
TEST_F(EventsTest, DestroyedReceiverLosesItsHandlers) {
    probe sender;
    auto* receiver = new probe;
    registry().connect(&sender, receiver, event_id::clicked, record("gone"));
    delete receiver;
    EXPECT_FALSE(registry().raise(&sender, event_id::clicked));
    EXPECT_TRUE(calls.empty());
}

// The victim's handler comes after the killer's in the same pass, so the deletion has to be
// noticed between calls; the handler after it still runs.
TEST_F(EventsTest, AReceiverDestroyedMidPassIsNotCalled) {
    probe sender;
    auto* victim = new probe;
    registry().connect(&sender, &sender, event_id::clicked, [&](const event_info&) {
        calls.push_back("killer");
        delete victim;
    });
    registry().connect(&sender, victim, event_id::clicked, record("victim"));
    registry().connect(&sender, &sender, event_id::clicked, record("after"));
    registry().raise(&sender, event_id::clicked);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "after"}));
}

// Disconnecting first keeps the handler in the running pass; destroying its
// receiver (or its sender) afterwards in the same pass must still stop it.
// The handler touches the object, so a call on the dead one shows under the
// address sanitizer as well as in the record.
TEST_F(EventsTest, AHandlerDisconnectedThenOrphanedMidPassIsNotCalled) {
    // A member-function handler, so a call on the deleted counter would write through its freed
    // calls field.
    struct counter : event_object {
        std::vector<std::string>* calls = nullptr;
        void on_event() { calls->push_back("victim"); }
    };
    // First only the receiver is deleted; in the second round the heap sender is deleted too,
    // while anchor stays as the killer's receiver.
    for (const bool kill_sender : {false, true}) {
        SCOPED_TRACE(kill_sender ? "sender destroyed" : "receiver destroyed");
        calls.clear();
        probe anchor;
        auto* victim = new counter;
        victim->calls = &calls;
        probe* sender = kill_sender ? new probe : &anchor;
        connection_id doomed = 0;
        registry().connect(sender, &anchor, event_id::clicked, [&](const event_info&) {
            calls.push_back("killer");
            // The disconnect comes before the deletes, so the pass must drop the doomed handler
            // for the dead object and not merely for being disconnected.
            registry().disconnect(doomed);
            if (kill_sender) delete sender;
            delete victim;
        });
        doomed = registry().connect(sender, victim, event_id::clicked, &counter::on_event);
        registry().raise(sender, event_id::clicked);
        EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    }
}

// Once the sender is gone its remaining handlers in the pass are skipped, even though their
// receiver is still alive.
TEST_F(EventsTest, ASenderDestroyedMidPassEndsItsHandlers) {
    probe other;
    auto* sender = new probe;
    registry().connect(sender, &other, event_id::hidden, [&](const event_info&) {
        calls.push_back("first");
        delete sender;
    });
    registry().connect(sender, &other, event_id::hidden, record("second"));
    registry().raise(sender, event_id::hidden);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// A connection made on an object that was destroyed is dead: disconnecting it
// must not remove a handler of a new object born at the same address.
TEST_F(EventsTest, DeadConnectionsNeverTouchAnObjectAtTheSameAddress) {
    // Raw storage so a second probe can be built at exactly the address of the first.
    std::aligned_storage_t<sizeof(probe), alignof(probe)> storage;
    probe* first = new (&storage) probe;
    probe observer;
    const connection_id old_as_sender = registry().connect(first, &observer, event_id::paint, record("old"));
    const connection_id old_as_receiver = registry().connect(&observer, first, event_id::paint, record("old-r"));
    first->~probe();

    probe* second = new (&storage) probe;
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    // The new object starts with no handlers although the old connections named the same address.
    EXPECT_FALSE(registry().raise(second, event_id::paint));
    registry().connect(second, &observer, event_id::paint, record("new"));
    registry().connect(&observer, second, event_id::paint, record("new-r"));

    // Disconnecting the stale ids must leave the new object's connections in place; both raises
    // still find a handler and only the new ones run.
    registry().disconnect(old_as_sender);
    registry().disconnect(old_as_receiver);
    EXPECT_TRUE(registry().raise(second, event_id::paint));
    EXPECT_TRUE(registry().raise(&observer, event_id::paint));
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "new-r"}));
    // Built by placement new, so the destructor is called by hand to unregister the object.
    second->~probe();
}

// The exception leaves raise before "after" runs, and all three connections remain: the second
// raise repeats the first pass exactly.
TEST_F(EventsTest, AThrowingHandlerLeavesTheRegistryIntact) {
    probe sender;
    registry().connect(&sender, &sender, event_id::key_down, record("before"));
    registry().connect(&sender, &sender, event_id::key_down, [](const event_info&) {
        throw std::runtime_error("boom");
    });
    registry().connect(&sender, &sender, event_id::key_down, record("after"));
    EXPECT_THROW(registry().raise(&sender, event_id::key_down), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    calls.clear();
    EXPECT_THROW(registry().raise(&sender, event_id::key_down), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(registry().has_handler(&sender, event_id::key_down));
}

// Member functions may take the record or nothing; on_click adds the data of 5.
TEST_F(EventsTest, MemberFunctionHandlers) {
    struct widget_like : event_object {
        int with_record = 0, without = 0;
        void on_click(const event_info& e) { with_record += static_cast<int>(e.data); }
        void on_show() { ++without; }
    } w;
    registry().connect(&w, &w, event_id::clicked, &widget_like::on_click);
    registry().connect(&w, &w, event_id::shown, &widget_like::on_show);
    registry().raise(&w, event_id::clicked, 2, 1, 5);
    registry().raise(&w, event_id::shown);
    EXPECT_EQ(w.with_record, 5);
    EXPECT_EQ(w.without, 1);
}

}  // namespace
