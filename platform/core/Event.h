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
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            core_ = std::move(other.core_);
            remove_ = other.remove_;
            id_ = other.id_;
            other.remove_ = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (!remove_) return;
        if (auto core = core_.lock()) remove_(core.get(), id_);
        remove_ = nullptr;
        core_.reset();
    }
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

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
        requires std::is_invocable_v<F&, Args...>
    ListenerId Add(F&& function) {
        return Insert(Function(std::forward<F>(function)), nullptr, {});
    }
    ListenerId Add(void (*function)(Args...)) { return Insert(Function(function), nullptr, KeyOf(function)); }
    template <class T>
    ListenerId Add(T* object, void (T::*method)(Args...)) {
        return Insert([object, method](Args... args) { (object->*method)(args...); }, object, KeyOf(method));
    }
    template <class T>
    ListenerId Add(const T* object, void (T::*method)(Args...) const) {
        return Insert([object, method](Args... args) { (object->*method)(args...); }, object, KeyOf(method));
    }

    bool Remove(ListenerId id) { return Erase([id](const Listener& l) { return l.id == id; }); }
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
        const ListenerId id = Add(std::forward<A>(listener)...);
        return Connection(std::weak_ptr<void>(core_), &Event::RemoveThunk, id);
    }

    template <class... A>
    void Raise(A&&... args) const {
        const std::shared_ptr<const List> list = core_->list.load(std::memory_order_acquire);
        if (!list) return;
        for (const std::shared_ptr<Listener>& listener : *list) {
            if (!listener->removed.load(std::memory_order_acquire)) listener->call(args...);
        }
    }

    size_t Count() const {
        const auto list = core_->list.load(std::memory_order_acquire);
        return list ? list->size() : 0;
    }
    void Clear() {
        auto old = core_->list.exchange(nullptr, std::memory_order_acq_rel);
        if (old)
            for (const auto& l : *old) l->removed.store(true, std::memory_order_release);
    }

private:
    using Key = std::array<unsigned char, 16>;
    struct Listener {
        Function call;
        const void* object = nullptr;
        Key key{};
        bool keyed = false;
        ListenerId id = 0;
        std::atomic<bool> removed{false};
    };
    using List = std::vector<std::shared_ptr<Listener>>;
    struct Core {
        std::atomic<std::shared_ptr<const List>> list;
        std::atomic<ListenerId> nextId{1};
    };

    template <class P>
    static std::pair<Key, bool> KeyOf(P pointer) {
        static_assert(sizeof(P) <= sizeof(Key), "method pointer too large for a listener key");
        std::pair<Key, bool> key{Key{}, true};
        std::memcpy(key.first.data(), &pointer, sizeof(P));
        return key;
    }

    ListenerId Insert(Function function, const void* object, std::pair<Key, bool> key) {
        auto listener = std::make_shared<Listener>();
        listener->call = std::move(function);
        listener->object = object;
        listener->key = key.first;
        listener->keyed = key.second;
        listener->id = core_->nextId.fetch_add(1, std::memory_order_relaxed);
        std::shared_ptr<const List> old = core_->list.load(std::memory_order_acquire);
        std::shared_ptr<const List> next;
        do {
            auto copy = old ? std::make_shared<List>(*old) : std::make_shared<List>();
            copy->push_back(listener);
            next = std::move(copy);
        } while (!core_->list.compare_exchange_weak(old, next, std::memory_order_acq_rel));
        return listener->id;
    }

    bool RemoveKeyed(const void* object, std::pair<Key, bool> key) {
        return Erase([&](const Listener& l) { return l.keyed && l.object == object && l.key == key.first; });
    }

    template <class Match>
    bool Erase(Match match) {
        return EraseFrom(*core_, match);
    }

    template <class Match>
    static bool EraseFrom(Core& core, Match match) {
        std::shared_ptr<const List> old = core.list.load(std::memory_order_acquire);
        for (;;) {
            if (!old) return false;
            // The last added match goes, so add-add-remove leaves the first in place.
            auto it = std::find_if(old->rbegin(), old->rend(), [&](const auto& l) { return match(*l); });
            if (it == old->rend()) return false;
            std::shared_ptr<Listener> victim = *it;
            auto copy = std::make_shared<List>();
            copy->reserve(old->size() - 1);
            for (const auto& l : *old)
                if (l != victim) copy->push_back(l);
            std::shared_ptr<const List> next = copy->empty() ? nullptr : std::shared_ptr<const List>(std::move(copy));
            if (core.list.compare_exchange_weak(old, next, std::memory_order_acq_rel)) {
                victim->removed.store(true, std::memory_order_release);
                return true;
            }
        }
    }

    static bool RemoveThunk(void* core, ListenerId id) {
        return EraseFrom(*static_cast<Core*>(core), [id](const Listener& l) { return l.id == id; });
    }

    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

} // namespace Platform
