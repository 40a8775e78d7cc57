#pragma once
// On every traffic car's root: hands the contacts of dynamic bodies touching the car to its traffic
// system, which knocks the car loose when their impulses add up (a shove, a body it does not watch).
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"

namespace Platform {

class TrafficCarContact final : public Component {
public:
    Ref<TrafficSystem> system;
    int car = -1;

    void OnCollisionEnter(const Collision& c) override { Touch(c); }
    void OnCollisionStay(const Collision& c) override { Touch(c); }

private:
    void Touch(const Collision& c) {
        if (!c.rigidBody || c.rigidBody->IsKinematic()) return; // the ground, walls, other driven cars
        if (TrafficSystem* s = system.Get()) s->OnCarContact(car, c.impulse, *c.rigidBody);
    }
};

} // namespace Platform
