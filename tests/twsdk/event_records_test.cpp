// The registry forgets a connection once it can never run again, so an
// application that builds and destroys widgets for hours does not grow it.
#include <gtest/gtest.h>

#include <memory>

#include "twsdk/ui/core/events.h"

namespace {

using namespace twsdk::ui;

struct object : event_object {};

TEST(EventRecords, RemovedObjectsLeaveNoRecords) {
    event_registry& registry = event_registry::instance();
    object observer;
    const std::size_t before = registry.connection_count();
    for (int round = 0; round < 100; ++round) {
        auto sender = std::make_unique<object>();
        auto receiver = std::make_unique<object>();
        registry.connect(sender.get(), &observer, event_id::clicked, [](const event_info&) {});
        registry.connect(&observer, receiver.get(), event_id::paint, [](const event_info&) {});
        const connection_id both = registry.connect(sender.get(), receiver.get(), event_id::shown, [](const event_info&) {});
        if (round % 2) registry.disconnect(both);
    }
    EXPECT_EQ(registry.connection_count(), before);
}

}  // namespace
