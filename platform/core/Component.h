#pragma once
// A component: the game's code attached to a scene object. The runtime calls its phases:
//   OnCreate   once, when its object is first active (for a scene: for every component of the scene
//              before any Start); runs even if the component is disabled
//   OnEnable   each time it becomes enabled and active
//   Start      once, just before its first Update or FixedUpdate, if enabled then
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while enabled and active
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when destroyed (if OnCreate ran)
// plus application pause/quit and the contact, trigger and joint-break callbacks that physics
// dispatches. Override the phases as public members: a type that does not override FixedUpdate,
// Update or LateUpdate is never visited in that phase.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace Platform {

class GameObject;
class Transform;
class Runtime;
class Time;
// Defined by the physics layer; core only forwards them to components.
struct Collision;
class Collider;

enum ComponentPhase : uint8_t { PhaseFixedUpdate = 1, PhaseUpdate = 2, PhaseLateUpdate = 4 };

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    const Time& GetTime() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    // Its type's band within a phase (see ExecutionOrder.h), then creation order.
    int ExecutionOrderValue() const { return executionOrder_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and past OnEnable.
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines stop when this component's object is deactivated or destroyed, or on Stop.
    // Starting one on an inactive object does nothing (returns 0) and logs a warning.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    friend class PhaseList;

    GameObject* gameObject_ = nullptr;
    uint64_t sequence_ = 0; // creation order within its runtime
    int executionOrder_ = 0;
    uint8_t phases_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int32_t phaseSlot_[3] = {-1, -1, -1};
};

// Which per-frame phases a component type overrides, read from its member types at compile time.
template <class T>
constexpr uint8_t PhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= PhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= PhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= PhaseLateUpdate;
    return mask;
}

} // namespace Platform
