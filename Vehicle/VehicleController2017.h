#pragma once
// The controller on every drivable car. Each frame it turns throttle, steering and hand brake into
// motor torque on the rear wheels, steer angle on the front wheels and brake torque on all four; it
// runs an automatic gearbox (a torque multiplier per gear and the engine revs for the sound), keeps the
// speed read-outs in km/h, switches brake and reverse lights, places and spins the visible wheels and
// reports the freshly spawned car's first settling on the ground once. All driving physics is the
// wheel colliders' and the rigid body's; this only sets their inputs.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace Platform {
class Light;
class Material;
class RigidBody;
class WheelCollider;
} // namespace Platform

class VehicleAudio2017;

class VehicleController2017 : public Platform::Component {
public:
    // After the driving input and before what follows or shows the car.
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Control;
    static constexpr float SpeedMultiplier = 3.6f; // m/s → km/h

    // Raised once per car, on the first frame its body moves upwards after being dropped.
    Platform::Event<> LandedOnGround;

    bool canControll = false;
    // 0 and 1 are the steered front wheels, 2 and 3 the driven rear wheels.
    std::vector<Platform::Ref<Platform::WheelCollider>> Wheel_Colliders;
    // The visible wheels, same order; their children are the spinning meshes.
    std::vector<Platform::Ref<Platform::GameObject>> Wheel_Transforms;
    Platform::Ref<Platform::GameObject> steeringWheel;
    float currentSpeed = 0.0f; // km/h
    float enginePower = 1400.0f;
    float brakePower = 1400.0f;
    std::vector<float> gearsPower; // torque multiplier per gear
    Platform::Vector3 COM;         // local centre of mass given to the body at start
    float maxSteer = 45.0f;        // degrees at standstill
    float minSteer = 10.0f;        // degrees at and above maxSpeed
    float maxSpeed = 74.0f;        // km/h
    float throttleInput = 0.0f;    // -1..1, negative is backwards
    float steerInput = 0.0f;       // -1..1
    bool handBrake = false;
    Platform::Vector3 localVel;    // m/s in the car's frame, as of the last frame
    bool reversing = false;
    Platform::Ref<Platform::RigidBody> rigid;
    int numberOfGears = 10;
    int currentGear = 0;
    float GearFactor = 0.0f;
    float Revs = 0.0f;             // 0..1, for the engine sound
    float GearShiftDelay = 0.3f;   // seconds from deciding an upshift to the next gear
    Platform::Ref<VehicleAudio2017> audioCar;
    std::vector<Platform::Ref<Platform::Light>> brakeLights;
    std::vector<Platform::Ref<Platform::Light>> reverseLights;
    std::shared_ptr<Platform::Material> lightMaterial; // tail lights; "_Intensity" 0.1 lit, 0 dark
    float nextGearSpeed = 300.0f;  // km/h split into numberOfGears equal bands

    void Move(float motor, float steer, bool hand) {
        throttleInput = motor;
        steerInput = steer;
        handBrake = hand;
    }
    float CurrentSpeed() const { return currentSpeed; }
    float EngineSpeed() const { return _engineSpeed; }
    Platform::Vector3 LocalVelocity() const { return localVel; }

    static float CurveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }
    static float ULerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }
    // type 0: brake lights; anything else: reverse lights.
    void LightIntensity(int type, float value);

    void Start() override;
    void Update() override;

private:
    void VehicleEngine();
    void CalculateRevs();
    void CalculateGearFactor();
    void ApplyBrakes();
    void PoseWheels(float dt);
    void SetEngineVolume(float volume);
    float GearPower() const;
    Platform::WheelCollider* Wheel(size_t index) const;
    Platform::Routine GearChanging();

    float _engineSpeed = 0.0f; // horizontal speed in the car's frame, km/h
    bool _firstLand = false;
    bool _gearWarningGiven = false;
};
