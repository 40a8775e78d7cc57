/*
 * Adds points for frames that qualify, ends the stunt once the grace time runs out and keeps the
 * car's record in the prefs. Update looks for a placement first, so a moved car is disarmed before
 * the frame can score. End and Cancel reset the state before raising events, so listeners find the
 * stunt already over.
 */
#include "Scripts/FreeRide/StuntDetector.h"

#include <cmath>
#include <string>

#include "Saves/SaveKeys.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "Scripts/Services.h"
#include "Vehicle/PlayerCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane {

using namespace Platform;

namespace {
// A frame's move longer than the body's speed allows by this much is a placement, not driving.
constexpr float PlacementSlack = 1.5f; // m
// An up vector turned by more than this in one frame (cosine) was set, not driven.
constexpr float PlacementTurnCos = 0.7f;
// Extreme values in a damaged save read as no record.
constexpr float MaxRecord = 1.0e7f;
} // namespace

void StuntDetector::Start() {
    if (const CarLoad* car = GetComponent<CarLoad>()) _carIndex = car->GetIndex();
    _body = GetComponent<RigidBody>();
    if (const auto key = ComposeKey(_keyPrefix, _carIndex))
        _allTimeBest = Prefs(GetRuntime()).GetFloatChecked(*key, 0.0f, MaxRecord).value_or(0.0f);
    _connections.Add(PlayerCar::Of(GetRuntime()).Placed.Connect([this] { Cancel(); }));
}

void StuntDetector::OnDestroy() { _connections.Clear(); }

bool StuntDetector::IsGrounded() const {
    PhysicsSystem* physics = GetRuntime().GetService<PhysicsSystem>();
    // Without physics the car counts as grounded, so it can still settle and arm.
    if (!physics) return true;
    const RigidBody* own = _body.Get();
    Vector3 from = GetTransform().Position();
    float left = _distToGround;
    RaycastHit hit;
    // The car's own colliders may sit below its origin: look on past them.
    for (int i = 0; i < 4 && left > 0.0f && physics->Raycast(from, Vector3::Down(), hit, left); ++i) {
        if (!own || hit.rigidBody != own) return true;
        // The extra centimetre starts the next ray past the surface just hit. With a 1 m reach and
        // an own collider at 0.3 m, the next ray starts 0.31 m down with 0.69 m left.
        const float step = hit.distance + 0.01f;
        from = from + Vector3::Down() * step;
        left -= step;
    }
    return false;
}

void StuntDetector::WatchPlacement() {
    const Transform& t = GetTransform();
    const Vector3 position = t.Position(), up = t.Up();
    const float dt = GetTime().DeltaTime();
    if (_hasLast) {
        const float speed = _body.Get() ? _body.Get()->Velocity().Magnitude() : 0.0f;
        // At 20 m/s and a 0.02 s frame the limit is 0.8 + 1.5 = 2.3 m.
        const bool moved = Vector3::Distance(position, _lastPosition) > speed * dt * 2.0f + PlacementSlack;
        // A cosine of 0.7 is about 46 degrees of tilt; turning about the up axis does not count.
        const bool turned = Vector3::Dot(up, _lastUp) < PlacementTurnCos;
        if (moved || turned) Cancel();
    }
    _hasLast = true;
    _lastPosition = position;
    _lastUp = up;
    if (!_armed) {
        // The time on the ground must be unbroken. Once armed, the car may leave the ground and
        // stays armed until Cancel.
        _settled = IsGrounded() ? _settled + dt : 0.0f;
        _armed = _settled >= _armTime;
    }
}

void StuntDetector::Update() {
    WatchPlacement();
    const float dt = GetTime().DeltaTime();
    if (_armed && Qualifies()) {
        _delay = 0.0f;
        _score += dt * _bestGainSpeed;
        _inProgress = true;
        if (!_beated && _score > _allTimeBest) {
            _beated = true;
            BeatedBest.Raise(true);
        }
        Changed.Raise(_score);
    } else if (_inProgress) {
        // The grace time adds no points, and a qualifying frame sets it back to zero.
        _delay += dt;
        if (_delay >= _grace) End();
    }
}

void StuntDetector::End() {
    // Copied before Reset clears it, for the save and for NewRecord.
    const float score = _score;
    const bool record = score > _allTimeBest;
    if (record) {
        if (const auto key = ComposeKey(_keyPrefix, _carIndex)) Prefs(GetRuntime()).SetFloat(*key, score);
        _allTimeBest = score;
    }
    Reset();
    BeatedBest.Raise(false);
    if (record) NewRecord.Raise(score);
    Stopped.Raise();
}

void StuntDetector::Cancel() {
    // Disarms even with no stunt running, so a car that was just placed has to settle again.
    _armed = false;
    _settled = 0.0f;
    if (!_inProgress) return;
    Reset();
    BeatedBest.Raise(false);
    Cancelled.Raise();
    Stopped.Raise();
}

void StuntDetector::Reset() {
    _score = 0.0f;
    _delay = 0.0f;
    _inProgress = false;
    _beated = false;
}

} // namespace Vordane
