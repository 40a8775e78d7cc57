/*
 * Runs a knockable prop from standing to fallen. FixedUpdate arms and disarms props around the
 * focus, and Arm switches body and joint together. A break of the joint arrives in OnJointBreak,
 * which moves the prop's triangles from the shared merged mesh into meshes of its own. From then
 * on the knocked flag bars any further arming, and FixedUpdate only watches whether the fallen
 * object should be switched off.
 */
#include "platform/city/KnockableProp.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RigidBody.h"

namespace Platform {

namespace {
constexpr int CheckSteps = 10;      // fixed steps between looks at which props to arm
// The gap stops a prop near the edge from flipping at each look: with armRadius 60, one at 65 m
// keeps whatever state it has, until it is inside 60 or at 70 and beyond.
constexpr float DisarmMargin = 10.0f; // m past armRadius before a prop is disarmed again
} // namespace

void KnockableProp::Arm(bool armed) {
    // A fallen prop must keep its body, so it can no longer be disarmed.
    if (knocked_ || armed == armed_) return;
    armed_ = armed;
    if (auto* body = GetComponent<RigidBody>()) body->SetEnabled(armed);
    if (auto* joint = GetComponent<FixedJoint>()) joint->SetEnabled(armed);
}

void KnockableProp::OnCollisionEnter(const Collision& collision) {
    KnockableProps* props = owner.Get();
    if (!props || !collision.rigidBody) return;
    const GameObject* focus = props->Focus();
    // With no focus set, a hit by any rigid body counts.
    if (focus && &collision.rigidBody->GetGameObject() != focus) return;
    const float speed = collision.relativeVelocity.Magnitude();
    if (speed < props->minHitSpeed) return;
    hit_ = true;
    // The prop's own position stands in when the collision carries no contact points.
    Vector3 point = GetTransform().Position();
    if (collision.contactCount > 0) point = collision.contacts[0].point;
    props->Hit.Raise(*this, point, speed);
}

void KnockableProp::OnJointBreak(float /*breakForce*/) {
    if (knocked_) return;
    knocked_ = true;
    // Undoes the built pose, taking world-space vertices into the prop's local space.
    const Quaternion back = builtRotation.Inverse();
    for (int i = 0; i < partCount; ++i) {
        const Part& part = parts[size_t(i)];
        MeshRenderer* merged = part.merged.Get();
        if (!merged || !merged->GetMesh()) continue;
        Mesh& source = *merged->GetMesh();
        // Widened to size_t so that the sums can't wrap in 32 bits. A bad part is skipped alone;
        // the other one is still split off.
        if (size_t(part.firstVertex) + part.vertexCount > source.Vertices().size() ||
            size_t(part.firstIndex) + part.indexCount > source.Indices().size() || part.indexCount == 0) {
            Log::Warning("city: prop \"" + Name() + "\" points past its merged mesh; it falls unseen");
            continue;
        }
        // Its own copy, in its own space...
        auto own = std::make_shared<Mesh>(Name());
        own->Vertices().reserve(part.vertexCount);
        for (uint32_t k = 0; k < part.vertexCount; ++k) {
            Vertex v = source.Vertices()[part.firstVertex + k];
            v.position = back * (v.position - builtPosition);
            v.normal = back * v.normal;
            own->Vertices().push_back(v);
        }
        own->Indices().reserve(part.indexCount);
        // Indices count from the start of the merged mesh, so they are rebased: with firstVertex
        // 400, index 403 becomes 3.
        for (uint32_t k = 0; k < part.indexCount; ++k) own->Indices().push_back(source.Indices()[part.firstIndex + k] - part.firstVertex);
        own->Apply();
        // ...and out of the merged mesh: its triangles collapse to a point, which draws nothing.
        auto& indices = source.Indices();
        // Overwriting instead of erasing keeps the array's length, so the firstIndex of every
        // other prop in this mesh stays right.
        const uint32_t point = indices[part.firstIndex];
        std::fill(indices.begin() + part.firstIndex, indices.begin() + part.firstIndex + part.indexCount, point);
        source.Apply();

        GameObject& shown = GetGameObject().GetScene().CreateObject(i == 0 ? "Fallen" : "FallenHead", GetGameObject());
        // A zero local pose puts the copied vertices exactly on the body, wherever it has moved by
        // now.
        shown.GetTransform().SetLocalPosition(Vector3::Zero());
        shown.GetTransform().SetLocalRotation(Quaternion::Identity());
        auto& renderer = shown.AddComponent<MeshRenderer>(std::move(own), merged->SharedMaterial());
        renderer.cullDistance = cullDistance;
    }
}

// A fallen prop keeps its armed flag, so it has to be left out here.
int KnockableProps::ArmedCount() const {
    int n = 0;
    for (const Ref<KnockableProp>& ref : props)
        if (const KnockableProp* p = ref.Get()) n += p->Armed() && !p->Knocked();
    return n;
}

void KnockableProps::FixedUpdate() {
    // Bodies armed at the last look have had a step to enter the world: to sleep with them.
    if (!settling_.empty()) {
        for (const Ref<RigidBody>& ref : settling_)
            if (RigidBody* body = ref.Get()) body->Sleep();
        settling_.clear();
    }
    // Looks on the first step, then on every tenth. The sleeping above comes before this return,
    // so it waits one step and not ten.
    if (step_++ % CheckSteps != 0) return;
    const GameObject* focus = focus_.Get();
    const Vector3 at = focus ? focus->GetTransform().Position() : Vector3::Zero();
    const float arm = std::max(0.0f, armRadius), disarm = arm + DisarmMargin;
    for (const Ref<KnockableProp>& ref : props) {
        KnockableProp* prop = ref.Get();
        if (prop && prop->Knocked() && prop->GetGameObject().ActiveSelf()) {
            const Vector3 d = prop->GetTransform().Position() - at;
            // Only props the focus itself hit are forgotten, by distance over the ground; sinking
            // below lostBelow removes any fallen prop.
            const bool forgotten = focus && prop->WasHit() && d.x * d.x + d.z * d.z > forgetDistance * forgetDistance;
            if (prop->GetTransform().Position().y < lostBelow || forgotten) prop->GetGameObject().SetActive(false);
        }
        if (!prop || prop->Knocked()) continue;
        bool wanted = true; // with no focus, every prop
        if (focus) {
            // Measured from where it was built, so a nudge to an armed body doesn't change the
            // result.
            const Vector3 d = prop->builtPosition - at;
            const float d2 = d.x * d.x + d.z * d.z;
            wanted = prop->Armed() ? d2 < disarm * disarm : d2 < arm * arm;
        }
        if (wanted == prop->Armed()) continue;
        prop->Arm(wanted);
        if (wanted)
            if (RigidBody* body = prop->GetComponent<RigidBody>()) settling_.emplace_back(body);
    }
}

} // namespace Platform
