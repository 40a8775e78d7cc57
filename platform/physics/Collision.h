#pragma once
// What a contact callback (OnCollisionEnter/Stay/Exit) is told. Everything is seen from the receiving
// side: `collider` is the other collider, normals point from the other collider towards this one.
// Pointers are valid for the duration of the callback only; keep a Ref<> to hold on to anything.
#include "platform/math/Vector3.h"

namespace Platform {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vector3 point;           // world, metres
    Vector3 normal;          // unit, from the other collider towards this one
    float separation = 0.0f; // metres, negative while the shapes overlap
};

struct Collision {
    static constexpr int MaxContacts = 4;

    Collider* collider = nullptr;     // the other collider
    Collider* thisCollider = nullptr; // the collider of the receiving side
    RigidBody* rigidBody = nullptr;   // the other collider's body; null when it is static
    GameObject* gameObject = nullptr; // the other collider's object
    // This side's body velocity minus the other side's (m/s), as they met in the step: the velocity
    // going into the contact solver, so an impact reads at full speed on enter. Static sides count zero.
    Vector3 relativeVelocity;
    Vector3 impulse;                  // total contact impulse on this side during the step (N·s)
    int contactCount = 0;             // 0 on exit
    ContactPoint contacts[MaxContacts];
};

} // namespace Platform
