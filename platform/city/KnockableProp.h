#pragma once
// Lamp posts, small trees, bins and hydrants that can be knocked over, and say when the focus hits one. Standing, a prop is drawn as
// part of its block's merged prop meshes. Armed, its body is held to the world by a breakable joint;
// when the joint breaks the prop takes its triangles out of those meshes and draws them itself,
// falling with its body, while the props still standing stay one draw per block. Unarmed, it is a
// static collider like a wall, which costs the physics step nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {

class KnockableProps;
class RigidBody;

class KnockableProp final : public Component {
public:
    // Where its triangles are in a merged mesh (world space, drawn by `merged`).
    struct Part {
        Ref<MeshRenderer> merged;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    std::array<Part, 2> parts; // a lamp's pole and its head; anything else in one
    int partCount = 0;
    Vector3 builtPosition;       // its pose when the merged meshes were made
    Quaternion builtRotation;
    float cullDistance = 0.0f;   // of its own renderers once it has fallen (m; 0: always drawn)

    // Armed: a body held by its joint, ready to fall. A fallen prop stays a body.
    void Arm(bool armed);
    bool Armed() const { return armed_; }
    bool Knocked() const { return knocked_; }
    // Hit by the focus: told to the owning KnockableProps (its Hit event).
    bool WasHit() const { return hit_; }
    void OnCollisionEnter(const Collision& collision) override;
    void OnJointBreak(float breakForce) override;

    Ref<KnockableProps> owner; // set when the city is built

private:
    bool armed_ = false;
    bool knocked_ = false;
    bool hit_ = false;
};

// Arms a city's knockable props and puts them to sleep once they are in the physics world, so they
// cost nothing until something touches one. With a focus (the player's car) only the props within
// armRadius of it are armed, and farther ones stand as static colliders: hundreds of sleeping bodies
// and joints still cost the physics step a little each.
class KnockableProps final : public Component {
public:
    std::vector<Ref<KnockableProp>> props;
    float armRadius = 60.0f; // m; props are disarmed again past armRadius + 10
    // A fallen prop that sinks below this height (over the wall, into the water) leaves the world: its
    // object is switched off, so nothing falls for ever.
    float lostBelow = -1e30f;
    // A prop the focus has hit is switched off once the focus is this far from it (m, across the
    // ground): the street forgets what was knocked about once the player has driven on.
    float forgetDistance = 100.0f;
    float minHitSpeed = 1.0f; // m/s of closing speed for a touch to count as a hit

    // A prop hit by the focus at a point (world) with a closing speed (m/s), knocked over or not.
    Event<KnockableProp&, Vector3, float> Hit;
    const GameObject* Focus() const { return focus_.Get(); }

    void SetFocus(GameObject* focus) { focus_ = focus; }
    int ArmedCount() const;

    void FixedUpdate() override;

private:
    Ref<GameObject> focus_;
    std::vector<Ref<RigidBody>> settling_; // armed at the last check: put to sleep at the next
    int step_ = 0;
};

} // namespace Platform
