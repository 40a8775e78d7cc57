#pragma once
// The driving screen of the city: the speed read-out, the camera, flip and horn buttons, and the
// on-screen controls of the touch layouts (steering wheel or arrows, throttle and brake pedals, hand
// brake). On-screen steering feeds the virtual "Horizontal" axis the input component reads in its
// mobile mode; the hand-brake button holds the input component's virtual hand-brake button.
#include <string>

#include "Vehicle/InputSystem.h"

namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

class CameraManager;
class VehicleHorn;

namespace Vordane {

class CarFlip;
class CarRecover;

struct DrivingHudTargets {
    InputSystem* input = nullptr;      // receives the pedals; its arrowKeys is set to the arrows group
    CameraManager* cameras = nullptr;
    CarFlip* flip = nullptr;
    VehicleHorn* horn = nullptr;
    CustomMobileInputType layout = CustomMobileInputType::Keyboard;
    CarRecover* recover = nullptr;
    bool classicKeyboard = false; // the keyboard hint says Down lifts off
};

// Returns the canvas ("DrivingHud"). Named objects for scripts: "CameraButton", "FlipButton", "RecoverButton",
// "HornButton", "SpeedText", "TouchControls", "SteeringWheel", "ArrowKeys" ("SteerLeft",
// "SteerRight"), "ThrottlePedal", "BrakePedal", "HandBrakeButton".
struct DrivingHudParts {
    Platform::GameObject* canvas = nullptr;
    Platform::GameObject* touchControls = nullptr; // the on-screen driving controls (hidden at a level's end)
};
DrivingHudParts BuildDrivingHud(Platform::Scene& scene, const DrivingHudTargets& targets);
// The keyboard's hint ("ControlsHint"): what each key does; in a career level Escape pauses.
std::string KeysHint(bool classicKeyboard, bool inLevel);

} // namespace Vordane
