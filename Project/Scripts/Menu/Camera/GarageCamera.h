#pragma once
// The garage camera in two parts. CameraCinematicMovement glides the camera mount to the viewpoint a
// screen asks for on the garage hub (one animation state per viewpoint, named as in CamerasEnum).
// OrbitCamera turns the orbit pivot round the car by drag: mouse (left button), the first touch, or
// the pad's right stick; a drag that starts on a control never orbits, and the hub can lock it.
//
// The pivot (OrbitRig) carries the mount, which carries the camera: the viewpoint frames the car, the
// orbit turns that framing round it.
#include <string_view>

#include "Scripts/Menu/CamerasEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"

namespace Platform {
class Animator;
}

namespace Vordane::Menu {

std::string_view CamerasEnumName(CamerasEnum camera);

// A viewpoint relative to the orbit pivot: yaw and pitch of the view (degrees), distance (m), a
// sideways shift (m, + moves the camera right so the car sits left of centre for a side window) and a
// lift (m, + moves the camera up so the car sits lower, under the panels at the top).
struct GarageViewpoint {
    CamerasEnum camera = CamerasEnum::Main;
    float yaw = -40.0f, pitch = 12.0f, distance = 6.6f, shift = 0.0f, lift = 0.0f;
};

class CameraCinematicMovement : public Platform::Component {
public:
    float _glideSeconds = 0.9f;

    // Adds one animation state per viewpoint (called by the scene builder before creation).
    static void AddViewpoints(Platform::Animator& animator);
    void MoveToCamera(CamerasEnum camera);

    void OnCreate() override;
    void OnDestroy() override { _cameraMove.Disconnect(); }

private:
    Platform::Ref<Platform::Animator> _animator;
    Platform::Connection _cameraMove;
};

// The platform-side orbit of the pivot: two axes whose input values turn it (degrees per second
// per unit) within pitch limits.
class OrbitRig : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Camera;
    float xInput = 0.0f, yInput = 0.0f;
    float xDegreesPerSecond = 300.0f, yDegreesPerSecond = 120.0f;
    float minPitch = -8.0f, maxPitch = 30.0f;
    float yaw = 0.0f, pitch = 0.0f;

    void LateUpdate() override;
};

class OrbitCamera : public Platform::Component {
public:
    static constexpr std::string_view XAxisName = "Mouse X";
    static constexpr std::string_view YAxisName = "Mouse Y";
    static constexpr int MouseLeftButton = 0;
    static constexpr float StickPixelsPerSecond = 900.0f; // a full stick turns like this drag speed

    float _xMobileSpeedDivider = 50.0f;
    float _yMobileSpeedDivider = 35.0f;

    void SetCameraLocked(bool isLocked) { _isLocked = isLocked; }
    bool IsLocked() const { return _isLocked; }
    void ResetCamera();
    bool CanCameraMove() const { return !_isLocked && _dragging && !_overControl; }

    void OnCreate() override;
    void OnDestroy() override { _locked.Disconnect(); }
    void Update() override;

private:
    Platform::Ref<OrbitRig> _freeLookCamera;
    bool _isLocked = false;
    bool _dragging = false;    // a pointer is held down
    bool _overControl = false; // and it went down on a control
    bool _touch = false;       // the held pointer is the first touch (else the mouse)
    Platform::Vector2 _last;
    Platform::Connection _locked;
};

} // namespace Vordane::Menu
