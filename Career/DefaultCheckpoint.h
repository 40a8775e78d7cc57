#pragma once
// Gates: taken when the player's car enters the trigger volume; the gate then widens by
// _resizeExtent in 0.1 s, shrinks to nothing in 0.2 s and switches itself off. The car has several
// colliders tagged "Player" (body, roof), so a gate counts once per activation, not once per collider.
#include "Career/CheckpointChecker.h"
#include "platform/core/Routine.h"

namespace Platform {
class Transform;
}

class DefaultCheckpoint : public CheckpointChecker {
public:
    float _resizeExtent = 10.0f;

    bool Taken() const { return _taken; }

    void OnCreate() override;
    void OnEnable() override { _taken = false; }
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Routine Collapse();

    Platform::Transform* _transform = nullptr;
    bool _taken = false;
};

// A stand-alone gate with the same collapse; nothing in the game listens to its event.
class Checkpoint : public DefaultCheckpoint {};

// True for colliders of the player's car: tagged "Player" themselves or part of a body whose object is.
bool IsPlayerCollider(const Platform::Collider& collider);
