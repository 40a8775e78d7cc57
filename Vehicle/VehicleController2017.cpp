#include "Vehicle/VehicleController2017.h"

#include <algorithm>
#include <cmath>

#include "Vehicle/VehicleAudio2017.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

using namespace Platform;

namespace {
// Tail-light material "_Intensity" while braking; 0 is dark.
constexpr float LitTailLights = 0.1f;
// Throttle within ±this counts as coasting (idle braking, lights off): pedals and sticks rarely rest
// exactly on 0.
constexpr float CoastingBand = 0.07f;
// While coasting, all four wheels brake with the brake torque over this, so a car left alone rolls to
// a stop and then stands.
constexpr float IdleBrakeDivisor = 5.0f;
// Braking against the direction of travel: the rear wheels get this share of the throttle's brake
// torque (the front ones all of it), which keeps the rear from locking and the car straight.
constexpr float RearBrakeShare = 0.5f;
// Backwards the motor gives at most this share of the engine's torque.
constexpr float ReverseTorqueShare = 0.5f;
// Body drag (1/s, applied as v·(1 − drag·dt)) below and above maxSpeed: tripled past it, which is
// what sets the top speed.
constexpr float CruiseDrag = 0.1f;
constexpr float TopSpeedDrag = 0.3f;
// Torque multiplier of a gear missing from gearsPower (reported once).
constexpr float MissingGearPower = 1.0f;
// 1/s: how fast GearFactor follows the speed within the gear's band (the revs the sound plays).
constexpr float GearFactorRate = 5.0f;
// Degrees the visible wheel turns per rpm each second: 6 is the true rate (360° per 60 s); the visible
// wheels run a tenth faster.
constexpr float WheelSpinDegreesPerRpmSecond = 6.6f;
// Degrees the steering column leans back from upright.
constexpr float SteeringColumnTilt = 34.0f;
// Seconds between the gearbox's checks of the speed against the gear bands.
constexpr float GearboxPollSeconds = 0.01f;
// Engine volume through a shift (1 is full): a frame's dip down a gear, and at the start of an
// upshift's GearShiftDelay a short shallow one (-3 dB), under the gear-shift click; a long deep cut
// read as the engine dying.
constexpr float DownshiftVolume = 0.7f;
constexpr float UpshiftVolume = 0.7f;
constexpr float UpshiftDipSeconds = 0.08f;
constexpr float FullVolume = 1.0f;
} // namespace

WheelCollider* VehicleController2017::Wheel(size_t index) const {
    return index < Wheel_Colliders.size() ? Wheel_Colliders[index].Get() : nullptr;
}

void VehicleController2017::Start() {
    StartRoutine(GearChanging());
    if (WheelCollider* front = Wheel(0))
        if (RigidBody* body = front->AttachedRigidBody()) body->SetCenterOfMass(Vector3::Zero());
    rigid = GetComponent<RigidBody>();
    if (RigidBody* body = rigid.Get()) {
        body->SetInterpolate(true);
        body->SetCenterOfMass(COM);
    } else {
        Log::Error("VehicleController2017 on \"" + Name() + "\" has no rigid body");
    }
    audioCar = GetComponent<VehicleAudio2017>();
}

void VehicleController2017::Update() {
    RigidBody* body = rigid.Get();
    if (!body) return;
    VehicleEngine();

    const Vector3 velocity = body->Velocity();
    currentSpeed = velocity.Magnitude() * SpeedMultiplier;
    _engineSpeed = std::sqrt(localVel.x * localVel.x + localVel.z * localVel.z) * SpeedMultiplier;
    localVel = GetTransform().InverseTransformDirection(velocity);
    reversing = localVel.z < 0.0f;
    if (localVel.y > 0.0f && !_firstLand) {
        LandedOnGround.Raise();
        _firstLand = true;
    }
    PoseWheels(GetTime().DeltaTime());
    if (GameObject* wheel = steeringWheel.Get()) {
        const WheelCollider* front = Wheel(0);
        const float steer = front ? front->SteerAngle() : 0.0f;
        // The rim rolls against the steer angle.
        wheel->GetTransform().SetLocalRotation(Quaternion::Euler(SteeringColumnTilt, 0.0f, -steer));
    }
}

void VehicleController2017::PoseWheels(float dt) {
    for (size_t i = 0; i < Wheel_Colliders.size(); ++i) {
        WheelCollider* collider = Wheel_Colliders[i].Get();
        GameObject* visible = i < Wheel_Transforms.size() ? Wheel_Transforms[i].Get() : nullptr;
        if (!collider || !visible) continue;
        Vector3 position;
        Quaternion rotation;
        collider->GetWorldPose(position, rotation);
        Transform& t = visible->GetTransform();
        t.SetPosition(position);
        t.SetLocalRotation(Quaternion::Euler(0.0f, collider->SteerAngle(), 0.0f));
        const float spin = collider->Rpm() * WheelSpinDegreesPerRpmSecond * dt;
        for (size_t c = 0; c < t.ChildCount(); ++c) t.GetChild(c)->Rotate(Vector3::Right(), spin, Space::Self);
    }
}

float VehicleController2017::GearPower() const {
    if (currentGear >= 0 && size_t(currentGear) < gearsPower.size()) return gearsPower[size_t(currentGear)];
    return MissingGearPower;
}

void VehicleController2017::VehicleEngine() {
    CalculateRevs();
    if (!canControll) return;
    RigidBody* body = rigid.Get();
    body->SetDrag(currentSpeed < maxSpeed ? CruiseDrag : TopSpeedDrag);

    if (size_t(currentGear) >= gearsPower.size() && !_gearWarningGiven) {
        Log::Warning("VehicleController2017 on \"" + Name() + "\" has no power for gear " +
                     std::to_string(currentGear) + "; using 1");
        _gearWarningGiven = true;
    }
    const float torque = enginePower * throttleInput * GearPower();
    for (size_t i : {2u, 3u})
        if (WheelCollider* w = Wheel(i)) w->SetMotorTorque(torque);
    for (size_t i : {2u, 3u})
        if (WheelCollider* w = Wheel(i))
            w->SetMotorTorque(std::clamp(w->MotorTorque(), -ReverseTorqueShare * enginePower, enginePower));

    const float t = Math::Clamp01(currentSpeed / maxSpeed);
    const float angle = maxSteer + (minSteer - maxSteer) * t;
    for (size_t i : {0u, 1u})
        if (WheelCollider* w = Wheel(i)) w->SetSteerAngle(angle * steerInput);

    ApplyBrakes();
    LightIntensity(1, 0.0f);
    if (reversing && throttleInput < 0.0f) {
        LightIntensity(0, 0.0f);
        if (lightMaterial) lightMaterial->SetFloat("_Intensity", 0.0f);
        LightIntensity(1, 1.0f);
    }
}

void VehicleController2017::ApplyBrakes() {
    auto brake = [this](std::initializer_list<size_t> wheels, float torque) {
        for (size_t i : wheels)
            if (WheelCollider* w = Wheel(i)) w->SetBrakeTorque(torque);
    };
    auto tailLights = [this](bool lit) {
        LightIntensity(0, lit ? 1.0f : 0.0f);
        if (lightMaterial) lightMaterial->SetFloat("_Intensity", lit ? LitTailLights : 0.0f);
    };
    if (handBrake) {
        brake({2, 3}, brakePower); // the front brakes keep what they had
        tailLights(true);
    } else if (throttleInput >= -CoastingBand && throttleInput <= CoastingBand) {
        brake({2, 3, 0, 1}, brakePower / IdleBrakeDivisor);
        tailLights(false);
    } else if ((throttleInput < 0.0f && !reversing) || (throttleInput > 0.0f && reversing)) {
        brake({0, 1}, std::fabs(throttleInput) * brakePower);
        brake({2, 3}, brakePower * std::fabs(throttleInput * RearBrakeShare));
        tailLights(true);
    } else {
        brake({2, 3, 0, 1}, 0.0f);
        tailLights(false);
    }
}

void VehicleController2017::CalculateRevs() {
    CalculateGearFactor();
    const float g = float(currentGear) / float(numberOfGears);
    Revs = ULerp(CurveFactor(g), 1.0f, GearFactor);
}

void VehicleController2017::CalculateGearFactor() {
    const float band = 1.0f / float(numberOfGears);
    const float low = band * float(currentGear);
    const float high = band * float(currentGear + 1);
    const float target =
        high == low ? 0.0f : Math::Clamp01((std::fabs(currentSpeed / nextGearSpeed) - low) / (high - low));
    GearFactor += (target - GearFactor) * Math::Clamp01(GetTime().DeltaTime() * GearFactorRate);
}

void VehicleController2017::LightIntensity(int type, float value) {
    for (const auto& ref : type == 0 ? brakeLights : reverseLights)
        if (Light* light = ref.Get()) light->intensity = value;
}

void VehicleController2017::SetEngineVolume(float volume) {
    if (VehicleAudio2017* audio = audioCar.Get()) audio->SetEngineVolume(volume);
}

Routine VehicleController2017::GearChanging() {
    co_await WaitSeconds(GearboxPollSeconds);
    for (;;) {
        if (reversing) {
            currentGear = 0;
            co_await WaitSeconds(GearboxPollSeconds);
            continue;
        }
        const float f = std::fabs(currentSpeed / nextGearSpeed);
        const float band = 1.0f / float(numberOfGears);
        const float up = band * float(currentGear + 1);
        if (currentGear > 0 && f < band * float(currentGear)) {
            SetEngineVolume(DownshiftVolume);
            co_await NextFrame();
            SetEngineVolume(FullVolume);
            --currentGear;
        } else if (f > up && currentGear < numberOfGears - 1) {
            const float dip = std::min(UpshiftDipSeconds, GearShiftDelay);
            SetEngineVolume(UpshiftVolume);
            co_await WaitSeconds(dip);
            SetEngineVolume(FullVolume);
            co_await WaitSeconds(GearShiftDelay - dip);
            ++currentGear;
        }
        co_await WaitSeconds(GearboxPollSeconds);
    }
}
