/*
 * Compares the pairs touched in this step with those remembered from earlier ones, and turns the
 * difference into callbacks. A step runs BeginStep, then Touch for each contact point, then
 * EndStep, then Dispatch. pairs_ lives across steps and index_ maps a key to a position in it; a
 * pair whose seen differs from stamp_ has ended. Exits raised by Forget wait in pending_, apart
 * from the step's own events_, because BeginStep clears only the latter.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace Platform::PhysicsDetail {

namespace {
bool IsExit(ContactEventKind kind) {
    return kind == ContactEventKind::CollisionExit || kind == ContactEventKind::TriggerExit;
}
bool IsTrigger(ContactEventKind kind) {
    return kind == ContactEventKind::TriggerEnter || kind == ContactEventKind::TriggerExit;
}
} // namespace

// Lower index in the high half: 3 and 7 give 0x0000000300000007. Only the index part of the ids is
// used, so a reused index can produce an old key; Touch therefore compares the full ids as well.
uint64_t ContactTracker::KeyOf(ObjectId a, ObjectId b) { return (uint64_t(a.index) << 32) | b.index; }

void ContactTracker::BeginStep() {
    if (++stamp_ == 0) stamp_ = 1; // 0 marks "never seen"
    events_.clear();
}

void ContactTracker::Touch(Collider& a, RigidBody* bodyA, Collider& b, RigidBody* bodyB, bool trigger, bool asleep,
                           ContactSample sample, Vector3 velocityA, Vector3 velocityB) {
    Collider* first = &a;
    Collider* second = &b;
    // Puts the lower index first so that both argument orders reach the same pair. Touch(7, 3) is
    // stored as (3, 7), and the normal is negated to keep pointing from the second collider to the
    // first.
    if (a.Id().index > b.Id().index) {
        std::swap(first, second);
        std::swap(bodyA, bodyB);
        std::swap(velocityA, velocityB);
        sample.normalOnB = -sample.normalOnB;
    }
    const uint64_t key = KeyOf(first->Id(), second->Id());
    Pair* pair = nullptr;
    if (auto it = index_.find(key); it != index_.end()) {
        pair = &pairs_[it->second];
        if (pair->a.Id() != first->Id() || pair->b.Id() != second->Id()) {
            *pair = Pair{}; // a slot left behind by colliders that are gone; start afresh
            pair->a = first;
            pair->b = second;
        }
    } else {
        // The size before the append is the position the new pair will take.
        index_.emplace(key, uint32_t(pairs_.size()));
        pairs_.emplace_back();
        pair = &pairs_.back();
        pair->a = first;
        pair->b = second;
    }
    // The first point of a step resets the pair and sets its flags, bodies and velocities. Later
    // points only add samples, and those beyond MaxSamples are dropped.
    if (pair->seen != stamp_) {
        pair->seen = stamp_;
        pair->trigger = trigger;
        pair->asleep = asleep;
        pair->bodyA = bodyA;
        pair->bodyB = bodyB;
        pair->data.count = 0;
        pair->data.velocityA = velocityA;
        pair->data.velocityB = velocityB;
    }
    if (pair->data.count < ContactData::MaxSamples) pair->data.samples[pair->data.count++] = sample;
}

void ContactTracker::EndStep() {
    bool gone = false;
    for (Pair& p : pairs_) {
        ContactEvent e;
        e.a = p.a;
        e.b = p.b;
        e.bodyA = p.bodyA;
        e.bodyB = p.bodyB;
        e.data = p.data;
        if (p.seen == stamp_) {
            // A fresh pair gets past this even when asleep, so its enter is still reported. A
            // trigger touched for three steps yields one enter and nothing for the next two.
            if (!p.fresh && (p.trigger || p.asleep)) continue; // no stay for triggers or sleeping pairs
            e.kind = p.trigger ? ContactEventKind::TriggerEnter
                               : (p.fresh ? ContactEventKind::CollisionEnter : ContactEventKind::CollisionStay);
            p.fresh = false;
        } else {
            e.kind = p.trigger ? ContactEventKind::TriggerExit : ContactEventKind::CollisionExit;
            // An exit keeps the velocities of the last touched step but no points, so its impulse
            // adds up to zero.
            e.data.count = 0;
            p.dead = true;
            gone = true;
        }
        events_.push_back(e);
    }
    if (gone) RebuildIndex();
}

// Queues the exits instead of calling out, and drops the pairs at once, so a collider that returns
// starts with a new enter.
void ContactTracker::Forget(Collider& collider) {
    bool gone = false;
    for (Pair& p : pairs_) {
        if (p.a.Id() != collider.Id() && p.b.Id() != collider.Id()) continue;
        ContactEvent e;
        e.kind = p.trigger ? ContactEventKind::TriggerExit : ContactEventKind::CollisionExit;
        e.a = p.a;
        e.b = p.b;
        e.bodyA = p.bodyA;
        e.bodyB = p.bodyB;
        e.data = p.data;
        e.data.count = 0;
        pending_.push_back(e);
        p.dead = true;
        gone = true;
    }
    if (gone) RebuildIndex();
}

// Erasing shifts the later pairs down, which makes stored positions stale: with pair 0 of three
// gone, 1 and 2 become 0 and 1. Callers only mark pairs dead inside their loops and call this
// afterwards.
void ContactTracker::RebuildIndex() {
    std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
    index_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i) index_.emplace(KeyOf(pairs_[i].a.Id(), pairs_[i].b.Id()), uint32_t(i));
}

void ContactTracker::DeliverExitsOf(Collider& collider) {
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].a.Id() != collider.Id() && pending_[i].b.Id() != collider.Id()) {
            ++i;
            continue;
        }
        const ContactEvent e = pending_[i];
        // Removed before delivery so that DeliverPending does not report it again; i stays put
        // because the next entry has moved into its place.
        pending_.erase(pending_.begin() + std::ptrdiff_t(i));
        Deliver(e);
    }
}

void ContactTracker::DeliverPending() {
    // Index loop: callbacks may disable colliders and so add exits.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, since a callback that adds exits can reallocate pending_ and leave a reference
        // dangling.
        const ContactEvent e = pending_[i];
        Deliver(e);
    }
    pending_.clear();
}

void ContactTracker::Dispatch() {
    DeliverPending();
    for (size_t i = 0; i < events_.size(); ++i) {
        const ContactEvent e = events_[i];
        Deliver(e);
    }
    events_.clear();
    DeliverPending();
}

void ContactTracker::Clear() {
    pairs_.clear();
    index_.clear();
    events_.clear();
    pending_.clear();
}

void ContactTracker::Deliver(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    // Exits are owed even to a collider that has just been disabled; anything else needs both live.
    if (!IsExit(e.kind) && (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())) return;
    DeliverSide(e, true);
    DeliverSide(e, false);
}

void ContactTracker::DeliverSide(const ContactEvent& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    const Ref<RigidBody>& selfBody = sideA ? e.bodyA : e.bodyB;
    const Ref<RigidBody>& otherBody = sideA ? e.bodyB : e.bodyA;
    Collider* self = selfRef.Get();
    Collider* other = otherRef.Get();
    if (!self || !other) return;

    Collision collision;
    if (!IsTrigger(e.kind)) {
        // Event data is stored from A's side and mirrored for B. If A moves at (10, 0, 0) into a
        // static B, A is told (10, 0, 0) and B (-10, 0, 0).
        const float sign = sideA ? 1.0f : -1.0f;
        collision.collider = other;
        collision.thisCollider = self;
        collision.rigidBody = otherBody.Get();
        collision.gameObject = &other->GetGameObject();
        collision.relativeVelocity = (e.data.velocityA - e.data.velocityB) * sign;
        collision.contactCount = e.data.count;
        for (int i = 0; i < e.data.count; ++i) {
            const ContactSample& s = e.data.samples[i];
            collision.contacts[i] = {s.point, s.normalOnB * sign, s.distance};
            // Sums along the contact normals: impulses 3 and 2 on normal (1, 0, 0) give A +5 and B
            // -5 in x.
            collision.impulse += s.normalOnB * (s.impulse * sign);
        }
    }

    // The body's object is added only when it differs from the collider's own, otherwise its
    // components would hear the event twice.
    GameObject* targets[2] = {&self->GetGameObject(), nullptr};
    if (RigidBody* body = selfBody.Get(); body && &body->GetGameObject() != targets[0])
        targets[1] = &body->GetGameObject();
    for (int t = 0; t < 2; ++t) {
        GameObject* go = targets[t];
        if (!go) continue;
        // The count is read on every pass because a callback may add or remove components.
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            // Both sides are looked up again before every call: a callback may have removed either.
            if (!selfRef.Get() || !otherRef.Get() || (t == 1 && !selfBody.Get())) return;
            Component& c = go->ComponentAt(i);
            if (!c.IsActiveAndEnabled()) continue;
            switch (e.kind) {
            case ContactEventKind::CollisionEnter: c.OnCollisionEnter(collision); break;
            case ContactEventKind::CollisionStay: c.OnCollisionStay(collision); break;
            case ContactEventKind::CollisionExit: c.OnCollisionExit(collision); break;
            case ContactEventKind::TriggerEnter: c.OnTriggerEnter(*other); break;
            case ContactEventKind::TriggerExit: c.OnTriggerExit(*other); break;
            }
        }
    }
}

} // namespace Platform::PhysicsDetail
