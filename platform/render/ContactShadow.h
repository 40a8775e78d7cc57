#pragma once
// A soft dark patch on the ground under its object, so cars and props sit on the road instead of
// floating over it. There are no shadow maps: it is a blurred rounded rectangle of the object's
// footprint, turned with the object's yaw, that fades and spreads as the object rises off the
// ground. All of them go out in one instanced draw after the opaque geometry (and before the sky
// and blended things), darkening what is under them, so hundreds cost little.
//
//   car.AddComponent<Platform::ContactShadow>(Platform::Vector2(1.9f, 4.3f)); // width x length, m
//
// The ground is the plane y = groundHeight unless the runtime has a ground probe (SetGroundProbe),
// such as a ray cast down through the physics world, which then finds the height under each one.
// Works without a GL context: the renderer, when there is one, draws the enabled ones each frame.
#include <functional>
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Registered.h"

namespace Platform {

class Runtime;

class ContactShadow : public Component, public Registered<ContactShadow> {
public:
    ContactShadow() = default;
    explicit ContactShadow(Vector2 footprintMetres) : footprint(footprintMetres) {}

    Vector2 footprint{1.0f, 1.0f}; // metres across the object's X (width) and Z (length)
    Vector2 offset{0.0f, 0.0f};    // of the footprint's centre from the origin, along local X and Z (m)
    float opacity = 0.6f;          // darkening in the middle when resting: 0 none .. 1 black
    float softness = 0.3f;         // metres of blur across the edge when resting
    float roundness = 0.5f;        // corner radius as a share of the shorter half side (1: stadium)
    float restHeight = 0.0f;       // height of the origin above the ground when the object stands on it (m)
    float fadeHeight = 1.5f;       // metres above resting where it has faded out
    float groundHeight = 0.0f;     // world y of the ground when the runtime has no ground probe

    // Where and how it is drawn.
    struct Quad {
        Vector3 center;     // on the ground, lifted a little
        Vector3 right;      // unit, level: the footprint's width runs along it
        Vector3 forward;    // unit, level: its length
        Vector2 halfSize;   // of the footprint (m), where darkness has fallen to half
        Vector2 halfExtent; // of the quad: the footprint and its blurred edge (m)
        float cornerRadius = 0.0f;
        float blur = 0.0f;  // metres across which the edge fades
        float alpha = 0.0f; // darkening in the middle; 0: nothing to draw
    };
    // Over ground at world height `ground` (below the object: a ground above it hides it).
    Quad Place(float ground) const;

    // Finds the ground height under a point (nothing within maxDistance below: no shadow). It is
    // handed the object so that it can leave the object's own colliders out.
    using GroundProbe = std::function<std::optional<float>(const GameObject& object, Vector3 from, float maxDistance)>;
    static void SetGroundProbe(Runtime& runtime, GroundProbe probe);
    // Null when none was set.
    static const GroundProbe& Probe(const Runtime& runtime);
    // The quad for this frame: the probe's ground when the runtime has one, else groundHeight.
    Quad PlaceOnGround() const;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
};

} // namespace Platform
