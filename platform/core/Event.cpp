/*
 * Keeps an event's listeners in an immutable list behind an atomic pointer. Adding or removing
 * copies the list, changes the copy and swaps it in, retrying if another thread got there first. A
 * snapshot taken earlier therefore stays intact while listeners come and go, and the removed flag
 * marks those dropped since.
 */
#include "platform/core/Event.h"

namespace Platform {

struct EventCore::Core {
    // Null stands for no listeners; a published list is never changed, only replaced.
    std::atomic<std::shared_ptr<const List>> list;
    std::atomic<ListenerId> nextId{1};
};

namespace {

using List = EventCore::List;
using Listener = EventCore::Listener;

template <class Match>
bool EraseFrom(std::atomic<std::shared_ptr<const List>>& list, Match match) {
    std::shared_ptr<const List> old = list.load(std::memory_order_acquire);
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
        // On failure `old` is reloaded with the current list, so the search starts afresh and may
        // find the listener already gone.
        if (list.compare_exchange_weak(old, next, std::memory_order_acq_rel)) {
            // Older snapshots still hold this listener; the flag is how their holders can tell it
            // was removed.
            victim->removed.store(true, std::memory_order_release);
            return true;
        }
    }
}

} // namespace

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // Drops the listener held so far, which would otherwise stay registered with no handle to
        // it.
        Disconnect();
        core_ = std::move(other.core_);
        remove_ = other.remove_;
        id_ = other.id_;
        // Leaves the moved-from connection inert, so its Disconnect does nothing.
        other.remove_ = nullptr;
    }
    return *this;
}

void Connection::Disconnect() {
    if (!remove_) return;
    // The lock keeps the core alive during the removal; if the event is already gone there is
    // nothing to remove.
    if (auto core = core_.lock()) remove_(core.get(), id_);
    remove_ = nullptr;
    core_.reset();
}

EventCore::EventCore() : core_(std::make_shared<Core>()) {}
EventCore::~EventCore() = default;

size_t EventCore::Count() const {
    const auto list = core_->list.load(std::memory_order_acquire);
    return list ? list->size() : 0;
}

void EventCore::Clear() {
    // An Insert racing with this finds its swap refused and retries from the emptied list.
    auto old = core_->list.exchange(nullptr, std::memory_order_acq_rel);
    if (old)
        for (const auto& l : *old) l->removed.store(true, std::memory_order_release);
}

// Takes ownership of `added`. All its fields are filled in before the swap makes it visible to
// other threads.
ListenerId EventCore::Insert(Listener* added, const void* object, const Key* key) {
    std::shared_ptr<Listener> listener(added);
    listener->object = object;
    if (key) listener->key = *key;
    listener->keyed = key != nullptr;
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

bool EventCore::RemoveId(ListenerId id) {
    return EraseFrom(core_->list, [id](const Listener& l) { return l.id == id; });
}

bool EventCore::RemoveKeyed(const void* object, const Key& key) {
    return EraseFrom(core_->list, [&](const Listener& l) { return l.keyed && l.object == object && l.key == key; });
}

Connection EventCore::ConnectionTo(ListenerId id) const {
    auto remove = [](void* core, ListenerId listener) {
        return EraseFrom(static_cast<Core*>(core)->list, [listener](const Listener& l) { return l.id == listener; });
    };
    // Held weakly, so a connection never keeps its event's core alive.
    return Connection(std::weak_ptr<void>(core_), remove, id);
}

std::shared_ptr<const EventCore::List> EventCore::Snapshot() const {
    return core_->list.load(std::memory_order_acquire);
}

} // namespace Platform
