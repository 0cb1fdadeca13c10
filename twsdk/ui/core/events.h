// Events of the toolkit: every sender raises through one process-wide
// registry, and every handler an object registered (or that was registered on
// it) goes away with the object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace twsdk::ui {

enum class event_id : std::uint32_t {
    mouse_up = 1,
    mouse_down = 2,
    double_click = 3,
    mouse_wheel = 4,
    mouse_enter = 5,
    mouse_leave = 6,
    mouse_move = 7,
    key_down = 8,
    key_down_raw = 9,
    key_up = 10,
    char_input = 11,
    paint = 12,
    paint_end = 13,
    resized = 14,
    dpi_changed = 15,
    moved = 16,
    timer = 18,
    close_request = 20,
    created = 21,
    destroyed = 22,
    enabled = 25,
    disabled = 26,
    parent_resized = 27,
    parent_moved = 28,
    child_added = 29,
    child_removed = 30,
    parent_changed = 31,
    focus_gained = 43,
    focus_lost = 44,
    parent_shown = 45,
    parent_hidden = 46,
    shown = 47,
    hidden = 48,
    modal_started = 49,
    value_changed = 50,
    clicked = 51,
    cancelled = 52,
    drag_drop = 55,
    ime_composition = 56,
    style_changed = 57,
    session_locked = 58,
    session_unlocked = 59,
};

// What every handler receives. phase is 2 and extra 1 unless the raiser says
// otherwise; data and detail carry the per-event arguments.
struct event_info {
    void* sender = nullptr;
    event_id id{};
    std::int32_t phase = 2;
    std::int32_t extra = 1;
    std::uintptr_t data = 0;
    std::uint64_t detail = 0;
};

using event_handler = std::function<void(const event_info&)>;
using connection_id = std::uint32_t;

class non_copyable_non_moveable {
public:
    non_copyable_non_moveable() = default;
    non_copyable_non_moveable(const non_copyable_non_moveable&) = delete;
    non_copyable_non_moveable& operator=(const non_copyable_non_moveable&) = delete;
    non_copyable_non_moveable(non_copyable_non_moveable&&) = delete;
    non_copyable_non_moveable& operator=(non_copyable_non_moveable&&) = delete;

protected:
    ~non_copyable_non_moveable() = default;
};

// Base of everything that sends or receives events. Objects are never copied
// or moved, so their address names them for their whole life.
class event_object : public non_copyable_non_moveable {
public:
    event_object();
    virtual ~event_object();
};

class event_registry {
public:
    static event_registry& instance();

    connection_id connect(const void* sender, const void* receiver, event_id id,
                          event_handler handler);

    // Member-function handlers, the usual shape: with or without the record.
    template <class T>
    connection_id connect(const void* sender, T* receiver, event_id id,
                          void (T::*member)(const event_info&)) {
        return connect(sender, static_cast<const void*>(receiver), id,
                       [receiver, member](const event_info& e) { (receiver->*member)(e); });
    }
    template <class T>
    connection_id connect(const void* sender, T* receiver, event_id id, void (T::*member)()) {
        return connect(sender, static_cast<const void*>(receiver), id,
                       [receiver, member](const event_info&) { (receiver->*member)(); });
    }

    void disconnect(connection_id connection);
    void remove_object(const void* object);
    bool raise(const void* sender, event_id id, std::int32_t phase = 2, std::int32_t extra = 1,
               std::uintptr_t data = 0, std::uint64_t detail = 0);
    bool has_handler(const void* sender, event_id id) const;
    // Connections still on record (live or waiting to be disconnected).
    std::size_t connection_count() const { return connections_.size(); }

    event_registry(const event_registry&) = delete;
    event_registry& operator=(const event_registry&) = delete;

private:
    event_registry();

    struct handler_entry {
        connection_id connection;
        event_handler handler;
        // Cleared when the receiver or the sender is removed, so that a pass
        // already running skips it instead of calling into a dead object.
        bool live = true;
    };
    // An entry disconnected while a pass runs: that pass still calls it, so
    // removing its sender or receiver before the pass ends must still clear
    // it, although the registry no longer lists it anywhere else.
    struct retired_entry {
        const void* sender;
        const void* receiver;
        std::shared_ptr<handler_entry> entry;
    };
    using handler_list = std::vector<std::shared_ptr<handler_entry>>;
    using id_table = std::unordered_map<std::uint32_t, handler_list>;

    struct connection_record {
        const void* sender;
        const void* receiver;
        event_id id;
    };

    void drop_connection(connection_id connection, bool kill);

    std::unordered_map<const void*, id_table> senders_;
    std::unordered_map<connection_id, connection_record> connections_;
    std::unordered_map<const void*, std::vector<connection_id>> receivers_;
    std::vector<retired_entry> retired_;  // emptied when the outermost pass ends
    int passes_running_ = 0;
    connection_id next_connection_ = 0;
};

}  // namespace twsdk::ui
