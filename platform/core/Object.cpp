/*
 * Keeps a process-wide table that maps an id to a living object. Construction takes a slot,
 * reusing the most recently freed one first, and destruction gives it back under a new generation,
 * so ids held elsewhere need no notice.
 */
#include "platform/core/Object.h"

#include <vector>

namespace Platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    uint32_t live = 0;
};

Registry& Instance() {
    // Built on first use, inside the first Object's constructor, so it also outlives Objects with
    // static lifetime.
    static Registry registry;
    return registry;
}

} // namespace

Object::Object() : id_(ObjectRegistry::Acquire(this)) {}
Object::~Object() { ObjectRegistry::Release(id_); }

ObjectId ObjectRegistry::Acquire(Object* object) {
    Registry& r = Instance();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = object;
    ++r.live;
    return {index, r.slots[index].generation};
}

void ObjectRegistry::Release(ObjectId id) {
    Registry& r = Instance();
    Slot& slot = r.slots[id.index];
    slot.object = nullptr;
    // Generation 0 is reserved for the null id, so a counter that wraps around skips to 1.
    if (++slot.generation == 0) slot.generation = 1;
    r.free.push_back(id.index);
    --r.live;
}

Object* ObjectRegistry::Resolve(ObjectId id) {
    const Registry& r = Instance();
    if (id.generation == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    // If slot 3 is released at generation 1 it moves to 2, so the old id {3, 1} gives null even
    // after the slot is reused.
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t ObjectRegistry::LiveCount() { return Instance().live; }

} // namespace Platform
