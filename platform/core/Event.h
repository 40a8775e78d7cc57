#pragma once
// Typed events. Listeners run in the order they were added; a listener added twice runs twice and a
// single Remove takes away one of them (the last added); removing one that was never added changes
// nothing; a raise with no listener does nothing. The list is copy-on-write and swapped by
// compare-and-swap, so adding or removing from inside a listener is safe: a listener removed during a
// raise is skipped, one added during a raise runs from the next raise on. Raise on the main thread.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Platform {

using ListenerId = uint64_t;

// Removes its listener when destroyed (or on Disconnect). Safe if the event is already gone.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<void> core, bool (*remove)(void*, ListenerId), ListenerId id)
        : core_(std::move(core)), remove_(remove), id_(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect();
    bool Connected() const { return remove_ != nullptr && !core_.expired(); }

private:
    std::weak_ptr<void> core_;
    bool (*remove_)(void*, ListenerId) = nullptr;
    ListenerId id_ = 0;
};

// Owns many connections; components keep one and let it go when they are destroyed or disabled.
class ConnectionSet {
public:
    void Add(Connection connection) { connections_.push_back(std::move(connection)); }
    void Clear() { connections_.clear(); }
    bool Empty() const { return connections_.empty(); }

private:
    std::vector<Connection> connections_;
};

// What every event shares whatever its arguments: the listener list and its bookkeeping, compiled
// once in Event.cpp. Only the call and the raise loop are made per argument list, so a hub of two
// dozen events costs a header little code in each source that includes it.
class EventCore {
public:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        virtual ~Listener() = default;
        const void* object = nullptr;
        Key key{};
        bool keyed = false;
        ListenerId id = 0;
        std::atomic<bool> removed{false};
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    EventCore();
    ~EventCore();
    EventCore(const EventCore&) = delete;
    EventCore& operator=(const EventCore&) = delete;

    size_t Count() const;
    void Clear();

protected:
    struct Core;

    // Takes ownership; `key` is null for a listener that only its id removes.
    ListenerId Insert(Listener* listener, const void* object, const Key* key);
    bool RemoveId(ListenerId id);
    bool RemoveKeyed(const void* object, const Key& key);
    Connection ConnectionTo(ListenerId id) const;
    std::shared_ptr<const List> Snapshot() const;

    template <class P>
    static Key KeyOf(P pointer) {
        static_assert(sizeof(P) <= sizeof(Key), "method pointer too large for a listener key");
        Key key{};
        std::memcpy(key.data(), &pointer, sizeof(P));
        return key;
    }

private:
    std::shared_ptr<Core> core_;
};

template <class... Args>
class Event : public EventCore {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;

    template <class F>
        requires std::is_invocable_v<F&, Args...>
    ListenerId Add(F&& function) {
        return Insert(new Slot(Function(std::forward<F>(function))), nullptr, nullptr);
    }
    ListenerId Add(void (*function)(Args...)) {
        const Key key = KeyOf(function);
        return Insert(new Slot(Function(function)), nullptr, &key);
    }
    template <class T>
    ListenerId Add(T* object, void (T::*method)(Args...)) {
        const Key key = KeyOf(method);
        return Insert(new Slot([object, method](Args... args) { (object->*method)(args...); }), object, &key);
    }
    template <class T>
    ListenerId Add(const T* object, void (T::*method)(Args...) const) {
        const Key key = KeyOf(method);
        return Insert(new Slot([object, method](Args... args) { (object->*method)(args...); }), object, &key);
    }

    bool Remove(ListenerId id) { return RemoveId(id); }
    bool Remove(void (*function)(Args...)) { return RemoveKeyed(nullptr, KeyOf(function)); }
    template <class T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        return RemoveKeyed(object, KeyOf(method));
    }
    template <class T>
    bool Remove(const T* object, void (T::*method)(Args...) const) {
        return RemoveKeyed(object, KeyOf(method));
    }

    // Adds a listener whose lifetime is the returned connection's.
    template <class... A>
    [[nodiscard]] Connection Connect(A&&... listener) {
        return ConnectionTo(Add(std::forward<A>(listener)...));
    }

    template <class... A>
    void Raise(A&&... args) const {
        const std::shared_ptr<const List> list = Snapshot();
        if (!list) return;
        for (const std::shared_ptr<Listener>& listener : *list) {
            if (!listener->removed.load(std::memory_order_acquire)) static_cast<const Slot&>(*listener).call(args...);
        }
    }

private:
    struct Slot : Listener {
        explicit Slot(Function function) : call(std::move(function)) {}
        Function call;
    };
};

} // namespace Platform
