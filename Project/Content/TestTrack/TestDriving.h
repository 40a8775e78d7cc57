#pragma once
// Test-track helpers: a driver that feeds the keyboard axes or a gamepad to the car (with reverse on
// Down, unlike the city's driving input), and a plain follow camera.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class VehicleController2017;

namespace Vordane::TestTrack {

class KeyboardDriver : public Platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    Platform::Ref<VehicleController2017> car_;
};

class FollowCamera : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> target;
    float distance = 6.0f; // metres behind
    float height = 2.0f;   // metres above
    float damping = 4.0f;  // 1/s

    void LateUpdate() override;
};

} // namespace Vordane::TestTrack
