// Pair filtering for the narrow phase, and ray casts.
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

namespace {

// Kinematic bodies count as awake even when Bullet has deactivated them; a null body, meaning
// something static, never does.
bool Awake(const BodyRecord* b) { return b && (b->body->isKinematicObject() || b->body->isActive()); }
bool Dynamic(const BodyRecord* b) { return b && !b->body->isKinematicObject(); }

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers, const BodyRecord* skip)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers), ignore(skip) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectOwner* o = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!o || (o->trigger && !hitTriggers)) return false;
        // Static objects have a null body, so without the !ignore test a ray that ignores nothing
        // would miss all of them.
        return !ignore || o->body != ignore;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ObjectOwner* o = OwnerOf(result.m_collisionObject);
        ColliderRecord* c = o->collider;
        // An owner without a collider stands for a whole body, whose shape is a compound; Bullet
        // passes the index of the child that was hit in m_triangleIndex when the child supplies no
        // shape info of its own.
        if (!c && o->body) c = o->body->ChildAt(result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0);
        // Layers are checked per collider because the children of one body can differ. Returning
        // the unchanged fraction drops this hit, so a collider further along the ray can still be
        // found.
        if (!c || !(layerMask & LayerBit(c->component->GetGameObject().Layer()))) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint32_t layerMask;
    bool hitTriggers;
    const BodyRecord* ignore;
    ColliderRecord* collider = nullptr;
};

} // namespace

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectOwner* oa = OwnerOf(a);
    const ObjectOwner* ob = OwnerOf(b);
    if (!oa || !ob) return btCollisionDispatcher::needsCollision(a, b);
    if (oa->body == ob->body) return false; // two static things, or two parts of one body
    if (!Awake(oa->body) && !Awake(ob->body)) return false;
    // Comes before the next test so that triggers also pair with static and kinematic things, as
    // long as one side is awake.
    if (oa->trigger || ob->trigger) return true;
    if (!Dynamic(oa->body) && !Dynamic(ob->body)) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
}

bool WorldImpl::CastRay(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers,
                        const BodyRecord* ignore, RayResult& result) {
    ClosestRay ray(from, to, layerMask, hitTriggers, ignore);
    dynamics_.rayTest(from, to, ray);
    // On a miss the result is left untouched, so callers must check the return value before
    // reading it.
    if (!ray.hasHit() || !ray.collider) return false;
    result.point = ray.m_hitPointWorld;
    result.normal = ray.m_hitNormalWorld.normalized();
    result.fraction = ray.m_closestHitFraction;
    result.collider = ray.collider;
    return true;
}

} // namespace Platform::PhysicsDetail
