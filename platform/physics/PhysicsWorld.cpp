/*
 * Forwards the public world interface to WorldImpl, which does the Bullet work, and so keeps
 * Bullet types out of the public header. Raycast is the one method with logic of its own: it
 * checks the ray, converts it to Bullet's types and turns the result back into component pointers.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {
// Bullet works in single precision; an "infinite" ray is cut to this length.
constexpr float LongestRay = 1.0e5f;
} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, Vector3 gravity) : impl_(std::make_unique<WorldImpl>(scene, gravity)) {}
// Defined here because destroying the unique_ptr needs the full WorldImpl type, which the header
// only declares.
PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::GetScene() const { return impl_->GetScene(); }
Vector3 PhysicsWorld::Gravity() const { return impl_->Gravity(); }
void PhysicsWorld::SetGravity(Vector3 gravity) { impl_->SetGravity(gravity); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
    const Vector3 dir = direction.Normalized();
    // A zero direction has no heading to cast along. The negated comparison also turns away a NaN
    // distance, which a plain <= 0 test would let through.
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z))
        return false;
    const float length = maxDistance < LongestRay ? maxDistance : LongestRay;
    impl_->SyncStructure();
    RayResult result;
    if (!impl_->CastRay(ToBt(origin), ToBt(origin + dir * length), layerMask, triggers == QueryTriggers::Collide,
                        nullptr, result))
        return false;
    hit.point = ToVector3(result.point);
    hit.normal = ToVector3(result.normal);
    // The fraction runs over the cut length, not the requested distance: an infinite ray that hits
    // at fraction 0.0002 gives 0.0002 × 100000 = 20 m.
    hit.distance = result.fraction * length;
    hit.collider = result.collider->component;
    // The body is taken from the collider's record, so it may sit on a parent object.
    hit.rigidBody = result.collider->body ? result.collider->body->component : nullptr;
    return true;
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::ShowInterpolated(float alpha) { impl_->ShowInterpolated(alpha); }
size_t PhysicsWorld::BodyCount() const { return impl_->BodyCount(); }
size_t PhysicsWorld::ColliderCount() const { return impl_->ColliderCount(); }
size_t PhysicsWorld::ContactPairCount() const { return impl_->ContactPairCount(); }

} // namespace Platform
