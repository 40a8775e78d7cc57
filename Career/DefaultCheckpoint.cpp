/*
 * Turns a player collider's entry into one checkpoint event and then plays the gate's closing
 * animation as a routine spread over frames.
 */
#include "Career/DefaultCheckpoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

using namespace Platform;

bool IsPlayerCollider(const Collider& collider) {
    if (collider.GetGameObject().Tag() == "Player") return true;
    const RigidBody* body = collider.AttachedRigidBody();
    return body && body->GetGameObject().Tag() == "Player";
}

void DefaultCheckpoint::OnCreate() { _transform = &GetTransform(); }

void DefaultCheckpoint::OnTriggerEnter(Collider& other) {
    if (_taken || !IsPlayerCollider(other)) return;
    // Set before the event goes out, so a second collider of the car finds the gate already taken.
    _taken = true;
    FireCheckpointPassed();
    StartRoutine(Collapse());
}

Routine DefaultCheckpoint::Collapse() {
    const Vector3 start = _transform->LocalScale();
    // With width 4 and extent 10 the gate swells to 14, then shrinks from 14.
    const float wide = start.x + _resizeExtent;
    const auto scaleX = [this, start](float x) { _transform->SetLocalScale({x, start.y, start.z}); };
    for (float t = 0.0f; t < 0.1f; t += GetTime().DeltaTime()) {
        scaleX(start.x + (wide - start.x) * (t / 0.1f));
        co_await NextFrame();
    }
    for (float t = 0.0f; t < 0.2f; t += GetTime().DeltaTime()) {
        scaleX(wide * (1.0f - t / 0.2f));
        co_await NextFrame();
    }
    // Restores the width, so a later activation starts from the full size.
    scaleX(start.x);
    GetGameObject().SetActive(false);
}
