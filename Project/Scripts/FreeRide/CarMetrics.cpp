/*
 * Adds up how far the car drives, flies and drifts, by comparing its position from frame to frame.
 * LateUpdate first ends the running spells if the car was moved abruptly, then lets Measure extend
 * each total whose condition holds. The totals overlap: drifted metres also count as driven, and
 * so do airborne ones while the engine speed is above the threshold. Changes stay in memory behind
 * _dirty until SaveMetrics writes them.
 */
#include "Scripts/FreeRide/CarMetrics.h"

#include "Saves/SaveKeys.h"
#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Scripts/Services.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane {

using namespace Platform;

namespace {
constexpr float MinDrivingSpeed = 0.1f; // km/h
constexpr float MaxTotal = 1.0e12f;     // m; a damaged save beyond it reads as 0
constexpr float PlacementSlack = 1.5f;  // m a frame beyond what the car's speed covers

// The spell's movement since its last frame; its first frame adds nothing.
void Measure(bool active, bool& spell, Vector3& last, Vector3 p, float& total) {
    // The last position goes stale while the spell is off, so the flag must be cleared for the
    // next active frame to start from a fresh one.
    if (!active) {
        spell = false;
        return;
    }
    if (!spell) {
        last = p;
        spell = true;
    }
    total += Vector3::Distance(last, p);
    last = p;
}
} // namespace

CarMetrics* CarMetrics::Instance(const Runtime& runtime) { return InstanceSlot<CarMetrics>::Get(runtime); }

// Only a component in a game scene takes the instance slot. If another one already holds it, the
// newcomer destroys itself and the first stays.
void CarMetrics::OnCreate() {
    Runtime& runtime = GetRuntime();
    _isInGame = GetGameObject().GetScene().Name().find(_gameScene) != std::string::npos;
    if (!_isInGame) return;
    if (CarMetrics* other = Instance(runtime); other && other != this) {
        runtime.Destroy(*this);
        return;
    }
    InstanceSlot<CarMetrics>::Register(runtime, *this);
}

// Outside the game scene LateUpdate never marks the totals dirty, so the save here writes nothing.
void CarMetrics::OnDestroy() {
    SaveMetrics();
    InstanceSlot<CarMetrics>::Unregister(GetRuntime(), *this);
}

void CarMetrics::Start() {
    if (_isInGame) {
        _vehicle = GetComponent<VehicleController2017>();
        _body = GetComponent<RigidBody>();
        _drift = GetComponent<CarBestDrift>();
        _jump = GetComponent<CarBestJump>();
    }
    LoadMetrics();
}

// Overwrites the running totals, so distance not yet saved would be lost. Disabling saves before
// enabling loads again, which keeps the two in step.
void CarMetrics::LoadMetrics() {
    const PrefsStore& store = Prefs(GetRuntime());
    _traveledDistance = store.GetFloatChecked(TravelDistanceKey, 0.0f, MaxTotal).value_or(0.0f);
    _jumpedDistance = store.GetFloatChecked(JumpDistanceKey, 0.0f, MaxTotal).value_or(0.0f);
    _driftedDistance = store.GetFloatChecked(DriftDistanceKey, 0.0f, MaxTotal).value_or(0.0f);
    _dirty = false;
}

void CarMetrics::SaveMetrics() {
    // Writing back what was read would change nothing but cost a commit.
    if (!_dirty) return;
    // The three totals go in through one Apply, so they are written together.
    Prefs(GetRuntime()).Apply([&](PrefsStore& store) {
        store.SetFloat(TravelDistanceKey, _traveledDistance);
        store.SetFloat(JumpDistanceKey, _jumpedDistance);
        store.SetFloat(DriftDistanceKey, _driftedDistance);
    });
    _dirty = false;
}

void CarMetrics::LateUpdate() {
    if (!_isInGame) return;
    const Vector3 p = GetTransform().Position();
    if (_hasLast) {
        const RigidBody* body = _body.Get();
        // At 30 m/s and a 0.02 s frame the car may move 30 * 0.02 * 2 + 1.5 = 2.7 m before the
        // move counts as a placement. Without a body only the 1.5 m slack is left.
        const float reach = (body ? body->Velocity().Magnitude() : 0.0f) * GetTime().DeltaTime() * 2.0f + PlacementSlack;
        // Must come before the Measure calls: with the flags cleared they take the new position as
        // a start and add nothing for the jump.
        if (Vector3::Distance(p, _lastPosition) > reach) _jumping = _driving = _drifting = false;
    }
    _hasLast = true;
    _lastPosition = p;
    const float before = _traveledDistance + _jumpedDistance + _driftedDistance;
    const CarBestJump* jump = _jump.Get();
    Measure(jump && jump->IsInAir(), _jumping, _lastJumpPosition, p, _jumpedDistance);
    const VehicleController2017* vehicle = _vehicle.Get();
    const bool driving = vehicle && vehicle->EngineSpeed() > MinDrivingSpeed;
    Measure(driving, _driving, _lastDistancePosition, p, _traveledDistance);
    const CarBestDrift* drift = _drift.Get();
    // Drifting also needs driving, so wheels that still count as skidding on a standing car add
    // nothing.
    Measure(driving && drift && drift->IsDrifting(), _drifting, _lastDriftPosition, p, _driftedDistance);
    if (_traveledDistance + _jumpedDistance + _driftedDistance != before) _dirty = true;
}

} // namespace Vordane
