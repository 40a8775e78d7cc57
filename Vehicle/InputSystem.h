#pragma once
// The player's driving input: keyboard axes on a desktop, on-screen controls on a phone. Hands
// throttle, steering and hand brake to the car once per frame, cycles the driving cameras on C and
// shows the on-screen arrows for the arrows layout.
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform {
class RigidBody;
}

class CameraManager;
class VehicleController2017;

enum class InputType { Keyboard = 0, Mobile = 1 };
enum class CustomMobileInputType { MobileSteer = 0, MobileArrows = 1, Keyboard = 3 };

class InputSystem : public Platform::Component {
public:
    // Before the car, so this frame's keys are in the torque of the next fixed step.
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input;
    // The virtual button the on-screen hand brake holds, and how far the pad's left trigger must go.
    static constexpr const char* HandBrakeButton = "HandBrake";
    static constexpr float HandBrakeTrigger = 0.3f;

    InputType controllType = InputType::Keyboard;
    Platform::Ref<VehicleController2017> controller;
    bool autoSwitch = false;
    float motorInput = 0.0f;
    float steerInput = 0.0f;
    bool handBrake = false;
    // The pad's left trigger holds the hand brake (unless it is the brake pedal, see DesktopPedals).
    bool padTriggerIsHandBrake = true;
    Platform::Ref<Platform::GameObject> arrowKeys;
    Platform::Ref<CameraManager> camManager;
    Platform::Event<> OnSkidEnable;

    // Meant for on-screen controls.
    void ThrottleForward() { motorInput = 1.0f; }
    void ThrottleBackwards() { motorInput = -1.0f; }
    void ThrottleRelease() { motorInput = 0.0f; }
    // Reverses from rest (a sleeping body), otherwise lifts off.
    void HandBrake();
    void Steer(bool right) { steerInput = right ? 1.0f : -1.0f; }
    void SteerRelease();
    void Brake(bool state) { handBrake = state; }
    void SendSkidEnable() { OnSkidEnable.Raise(); }

    void Start() override;
    void Update() override;

private:
    void Drive(Platform::Ref<VehicleController2017> car);
    Platform::Connection _carChanged;
    Platform::Ref<Platform::RigidBody> _controllerRB;
};

// The scene's input component: records its control layout under "ControlType" at creation.
class CustomInputSystem : public InputSystem {
public:
    CustomMobileInputType _controllType = CustomMobileInputType::MobileSteer;

    void OnCreate() override;
};
