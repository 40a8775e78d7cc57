#pragma once
// Private to platform/physics. Turns the touching pairs seen after each step into enter/stay/exit
// events (and trigger enter/exit), keyed by the two colliders, and delivers them to both sides once the
// step is over. A collider that leaves the world ends its pairs with an exit: delivered with the next
// step's events, or at once when it is being destroyed (it is still alive for its own OnDestroy).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace Platform {
class Collider;
class RigidBody;
} // namespace Platform

namespace Platform::PhysicsDetail {

struct ContactSample {
    Vector3 point;
    Vector3 normalOnB; // from B towards A, in the pair's order
    float distance = 0.0f;
    float impulse = 0.0f;
};

struct ContactData {
    static constexpr int MaxSamples = 4;
    int count = 0;
    ContactSample samples[MaxSamples];
    Vector3 velocityA;
    Vector3 velocityB;
};

enum class ContactEventKind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerExit };

struct ContactEvent {
    ContactEventKind kind = ContactEventKind::CollisionEnter;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    ContactData data;
};

class ContactTracker {
public:
    void BeginStep();
    // One touching contact point between two colliders, in either order (normal from b towards a).
    // `asleep` pairs (nothing on either side awake) keep their contact but report no stay.
    void Touch(Collider& a, RigidBody* bodyA, Collider& b, RigidBody* bodyB, bool trigger, bool asleep,
               ContactSample sample, Vector3 velocityA, Vector3 velocityB);
    // Pairs touched this step become enter or stay events, the others exit events.
    void EndStep();
    void Forget(Collider& collider);
    void DeliverExitsOf(Collider& collider);
    // Earlier exits first, then this step's events, then exits raised by the callbacks themselves.
    void Dispatch();
    void Clear();
    size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        Ref<Collider> a, b;
        Ref<RigidBody> bodyA, bodyB;
        uint32_t seen = 0;
        bool trigger = false;
        bool asleep = false;
        bool fresh = true;
        bool dead = false;
        ContactData data;
    };
    static uint64_t KeyOf(ObjectId a, ObjectId b);
    void Deliver(const ContactEvent& event);
    void DeliverSide(const ContactEvent& event, bool sideA);
    void DeliverPending();
    void RebuildIndex();

    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, uint32_t> index_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> pending_;
    uint32_t stamp_ = 0;
};

} // namespace Platform::PhysicsDetail
