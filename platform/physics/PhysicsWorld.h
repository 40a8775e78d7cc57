#pragma once
// One simulated world per scene (the persistent scene can have its own). Created and stepped by the
// PhysicsSystem; components find theirs through their object's scene.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/math/MathUtil.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Scene;
namespace PhysicsDetail {
class WorldImpl;
}

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene, Vector3 gravity);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Detaches every component still registered (they keep their settings, but simulate no more).
    ~PhysicsWorld();

    Scene& GetScene() const;
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // Closest hit within maxDistance along the (normalised) direction. Colliders whose object's layer
    // bit is not in layerMask are skipped; so are triggers unless asked for. False when nothing is hit.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Math::Infinity,
                 uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    // One fixed step: pending changes, wheels, forces, the simulation, transforms, then the contact,
    // trigger and joint-break callbacks. The system's FixedStep hook calls it; tests may too.
    void Step(float dt);
    // Shows interpolating bodies at `alpha` (0..1) of the way from their previous to their last pose.
    void ShowInterpolated(float alpha);

    size_t BodyCount() const;
    size_t ColliderCount() const;
    size_t ContactPairCount() const;

    PhysicsDetail::WorldImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsDetail::WorldImpl> impl_;
};

} // namespace Platform
