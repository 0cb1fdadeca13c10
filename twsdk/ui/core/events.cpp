/*
 * Keeps one process-wide table of connections keyed by object address, in three maps that always
 * change together: senders_ (sender, then event id, to a list of shared handler entries),
 * connections_ (id to its sender, receiver and event), and receivers_ (receiver to its connection
 * ids). connect adds to all three and drop_connection takes a connection out of all three, while
 * remove_object drops every connection an object sends or receives. raise calls a copy of the
 * sender's list, so the live flag and retired_ are what stop a running pass from calling a handler
 * whose object has since been removed.
 */
#include "twsdk/ui/core/events.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace twsdk::ui {

event_object::event_object() {
    // Touch the registry first so that it outlives every object built after
    // it, static ones included: their destructors still deregister.
    event_registry::instance();
}

// Every connection where this object is the sender or the receiver is dropped here and marked
// dead, so no later or still-running raise reaches it.
event_object::~event_object() { event_registry::instance().remove_object(this); }

event_registry& event_registry::instance() {
    // Built on the first call and destroyed after every object constructed after that call.
    static event_registry registry;
    return registry;
}

event_registry::event_registry() {
    // Each map starts with at least eight buckets and rehashes only once it holds more elements
    // than buckets.
    senders_.max_load_factor(1.0f);
    senders_.rehash(8);
    connections_.max_load_factor(1.0f);
    connections_.rehash(8);
    receivers_.max_load_factor(1.0f);
    receivers_.rehash(8);
}

connection_id event_registry::connect(const void* sender, const void* receiver, event_id id,
                                      event_handler handler) {
    // Ids are never reused: 0 up to one below the maximum are handed out, and after that every
    // connect throws before changing anything.
    if (next_connection_ == std::numeric_limits<connection_id>::max())
        throw std::length_error("event connection ids exhausted");
    const connection_id connection = next_connection_;
    auto entry = std::make_shared<handler_entry>(handler_entry{connection, std::move(handler)});
    // operator[] creates the sender's table and the event's list on first use, so these need no
    // prior setup.
    handler_list& list = senders_[sender][static_cast<std::uint32_t>(id)];
    list.push_back(std::move(entry));
    connections_.emplace(connection, connection_record{sender, receiver, id});
    receivers_[receiver].push_back(connection);
    ++next_connection_;
    return connection;
}

// Erasing the record first makes a second drop of the same id a no-op. With kill the entry is
// marked dead, so running passes skip it. Without kill a running pass still calls it, so it is
// parked in retired_ for remove_object to find.
void event_registry::drop_connection(connection_id connection, bool kill) {
    auto record_it = connections_.find(connection);
    if (record_it == connections_.end()) return;
    const connection_record record = record_it->second;
    connections_.erase(record_it);

    if (auto receiver_it = receivers_.find(record.receiver); receiver_it != receivers_.end()) {
        auto& ids = receiver_it->second;
        ids.erase(std::remove(ids.begin(), ids.end(), connection), ids.end());
    }

    auto sender_it = senders_.find(record.sender);
    if (sender_it == senders_.end()) return;
    auto list_it = sender_it->second.find(static_cast<std::uint32_t>(record.id));
    if (list_it == sender_it->second.end()) return;
    handler_list& list = list_it->second;
    auto entry_it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& e) { return e->connection == connection; });
    if (entry_it == list.end()) return;
    if (kill)
        (*entry_it)->live = false;
    else if (passes_running_ > 0)
        retired_.push_back({record.sender, record.receiver, *entry_it});
    list.erase(entry_it);
    // An empty list is erased so that has_handler reports false once the last handler goes.
    if (list.empty()) sender_it->second.erase(list_it);
}

void event_registry::disconnect(connection_id connection) { drop_connection(connection, false); }

void event_registry::remove_object(const void* object) {
    for (retired_entry& retired : retired_)
        if (retired.sender == object || retired.receiver == object) retired.entry->live = false;

    if (auto receiver_it = receivers_.find(object); receiver_it != receivers_.end()) {
        // The ids are moved out and the entry erased before looping, because drop_connection would
        // otherwise edit this same vector while it is being walked.
        const std::vector<connection_id> ids = std::move(receiver_it->second);
        receivers_.erase(receiver_it);
        for (connection_id connection : ids) drop_connection(connection, true);
    }

    auto sender_it = senders_.find(object);
    if (sender_it == senders_.end()) return;
    // The same for the sender's table: drop_connection now returns early once it has cleared the
    // record and the receiver's id.
    id_table table = std::move(sender_it->second);
    senders_.erase(sender_it);
    for (auto& [id, list] : table) {
        for (auto& entry : list) {
            entry->live = false;
            // The sender entry is already gone, so this only forgets the
            // record: a later disconnect of the id finds nothing, whoever
            // lives at the old address by then.
            drop_connection(entry->connection, true);
        }
    }
}

// Returns false only when the sender has no list for this event; once a list exists it returns
// true even if every entry in it is dead.
bool event_registry::raise(const void* sender, event_id id, std::int32_t phase,
                           std::int32_t extra, std::uintptr_t data, std::uint64_t detail) {
    auto sender_it = senders_.find(sender);
    if (sender_it == senders_.end()) return false;
    auto list_it = sender_it->second.find(static_cast<std::uint32_t>(id));
    if (list_it == sender_it->second.end()) return false;

    const event_info info{const_cast<void*>(sender), id, phase, extra, data, detail};
    // The pass runs over a copy: handlers may connect, disconnect, remove
    // objects or raise again without disturbing it.
    const handler_list pass = list_it->second;
    // Counts nested passes; retired_ is cleared only when the outermost one ends, also when a
    // handler throws, because the destructor still runs.
    struct pass_scope {
        event_registry& registry;
        explicit pass_scope(event_registry& r) : registry(r) { ++registry.passes_running_; }
        ~pass_scope() {
            if (--registry.passes_running_ == 0) registry.retired_.clear();
        }
    } scope(*this);
    for (const auto& entry : pass) {
        if (entry->live) entry->handler(info);
    }
    return true;
}

// Lists are erased when they empty and dead entries are removed at the moment they die, so a list
// found here always holds at least one live handler.
bool event_registry::has_handler(const void* sender, event_id id) const {
    auto sender_it = senders_.find(sender);
    if (sender_it == senders_.end()) return false;
    return sender_it->second.count(static_cast<std::uint32_t>(id)) != 0;
}

}  // namespace twsdk::ui
