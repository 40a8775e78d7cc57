#pragma once
// Base of everything that can be held across frames by a generational handle (Ref<T>).
// Creating an object takes a slot in the process-wide registry; destroying it frees the slot and
// bumps its generation, so every Ref to it reads as null from then on. Main thread only.
#include <cstdint>

namespace Platform {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live object
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ObjectId Id() const { return id_; }

protected:
    Object();
    virtual ~Object();

private:
    ObjectId id_;
};

class ObjectRegistry {
public:
    static Object* Resolve(ObjectId id);
    static uint32_t LiveCount();

private:
    friend class Object;
    static ObjectId Acquire(Object* object);
    static void Release(ObjectId id);
};

// Generational handle: reads as null once the object is gone. Cheap to copy (8 bytes).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { id_ = {}; }
    ObjectId Id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

} // namespace Platform
