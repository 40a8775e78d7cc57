#include "Scripts/Menu/Camera/GarageCamera.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Services.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiSystem.h"

namespace Vordane::Menu {

using namespace Platform;

namespace {

constexpr std::string_view CameraNames[CamerasCount] = {
    "Main",      "Race",     "Upgrade",  "Customize", "Wheels",      "Rings",     "Suspension",
    "Paint",     "Neon",     "Glass",    "Body",      "Window",      "BodyPaint", "RimsPaint",
    "RoofPaint", "HoodPaint", "WindowTint", "VinylsPlain", "VinylsColorful", "VinylsCamouflage", "Ad",
};

// Where each screen wants the car: the main view a front three-quarter; the side windows leave the
// car left of centre; the customisation windows keep the whole car in view beside their panel, the
// wheel windows from low at the side, the neon from low down to see the glow on the floor.
constexpr GarageViewpoint Viewpoints[] = {
    {CamerasEnum::Main, -38.0f, 13.0f, 7.8f, 0.0f, 0.25f},
    {CamerasEnum::Race, -70.0f, 7.0f, 7.4f, 1.6f},
    {CamerasEnum::Upgrade, -115.0f, 10.0f, 9.0f, 2.6f, 0.9f},
    {CamerasEnum::Customize, -20.0f, 18.0f, 8.8f, 1.5f, 0.55f},
    {CamerasEnum::Wheels, -85.0f, 3.0f, 6.2f, 1.1f, -0.3f},
    {CamerasEnum::Rings, -60.0f, 2.0f, 6.5f, 1.15f, -0.35f},
    {CamerasEnum::Suspension, -90.0f, 0.0f, 5.2f, 1.2f},
    {CamerasEnum::Paint, -35.0f, 16.0f, 8.8f, 1.4f, 0.55f},
    {CamerasEnum::Neon, -55.0f, 3.0f, 7.5f, 1.25f, -0.35f},
    {CamerasEnum::Glass, -25.0f, 12.0f, 7.5f, 1.25f, 0.2f},
    {CamerasEnum::Body, -45.0f, 15.0f, 6.6f, 1.6f},
};

GarageViewpoint ViewpointOf(CamerasEnum camera) {
    for (const GarageViewpoint& v : Viewpoints)
        if (v.camera == camera) return v;
    GarageViewpoint main = Viewpoints[0]; // the viewpoints no screen asks for frame as the main one
    main.camera = camera;
    return main;
}

} // namespace

std::string_view CamerasEnumName(CamerasEnum camera) {
    const int i = int(camera);
    return i >= 0 && i < CamerasCount ? CameraNames[i] : std::string_view();
}

void CameraCinematicMovement::AddViewpoints(Animator& animator) {
    for (int i = 0; i < CamerasCount; ++i) {
        const GarageViewpoint v = ViewpointOf(CamerasEnum(i));
        const Quaternion turn = Quaternion::Euler(v.pitch, v.yaw, 0.0f);
        AnimatorState& state = animator.AddState(std::string(CameraNames[i]));
        state.PositionKey(0.0f, turn * Vector3(v.shift, v.lift, -v.distance));
        state.RotationKey(0.0f, {v.pitch, v.yaw, 0.0f});
    }
    animator.defaultState = "Main";
}

void CameraCinematicMovement::OnCreate() {
    _animator = GetComponent<Animator>();
    _cameraMove = MenuUIEvents::OnCameraMove.Connect(this, &CameraCinematicMovement::MoveToCamera);
}

void CameraCinematicMovement::MoveToCamera(CamerasEnum camera) {
    Animator* animator = _animator.Get();
    const std::string_view name = CamerasEnumName(camera);
    if (!animator || name.empty()) return;
    animator->CrossFade(name, _glideSeconds);
}

void OrbitRig::LateUpdate() {
    const float dt = GetTime().DeltaTime();
    yaw += xInput * xDegreesPerSecond * dt;
    pitch = std::clamp(pitch - yInput * yDegreesPerSecond * dt, minPitch, maxPitch);
    if (yaw > 360.0f || yaw < -360.0f) yaw = std::fmod(yaw, 360.0f);
    GetTransform().SetLocalRotation(Quaternion::Euler(pitch, yaw, 0.0f));
}

void OrbitCamera::OnCreate() {
    _freeLookCamera = GetComponent<OrbitRig>();
    _locked = MenuUIEvents::OnCameraLockedToMove.Connect(this, &OrbitCamera::SetCameraLocked);
}

void OrbitCamera::ResetCamera() {
    if (OrbitRig* rig = _freeLookCamera.Get()) rig->xInput = rig->yInput = 0.0f;
}

void OrbitCamera::Update() {
    OrbitRig* rig = _freeLookCamera.Get();
    if (!rig) return;
    const Input& input = GameInput(GetRuntime());
    const Ui::UiSystem* ui = Ui::UiSystem::Of(GetRuntime());
    // A drag begins when the first touch lands or the left button goes down, and is judged once,
    // where it began: starting on a control (a button, a slider) it never turns the camera.
    const bool touchHeld = input.TouchCount() > 0 && input.GetTouch(0).phase != TouchPhase::Ended;
    const bool mouseHeld = input.GetMouseButton(MouseLeftButton);
    if (!_dragging && (touchHeld || mouseHeld)) {
        _dragging = true;
        _touch = touchHeld;
        _last = _touch ? input.GetTouch(0).position : input.MousePosition();
        _overControl = ui && ui->IsPointerOverControl(_touch ? input.GetTouch(0).fingerId : Ui::MousePointerId);
    } else if (_dragging && !(_touch ? touchHeld : mouseHeld)) {
        _dragging = false;
    }
    float dx = 0.0f, dy = 0.0f;
    if (CanCameraMove()) {
        const Vector2 now = _touch ? input.GetTouch(0).position : input.MousePosition();
        dx = now.x - _last.x;
        dy = now.y - _last.y;
        _last = now;
    }
    // The pad's right stick turns like a steady drag of that many pixels a second.
    if (!_isLocked) {
        const Gamepad& pad = input.GetGamepad();
        const float dt = GetTime().UnscaledDeltaTime();
        dx += pad.GetAxis(GamepadAxis::RightX) * StickPixelsPerSecond * dt;
        dy += pad.GetAxis(GamepadAxis::RightY) * StickPixelsPerSecond * dt;
    }
    // This frame's movement only: a finger held still stops the camera.
    rig->xInput = dx / _xMobileSpeedDivider;
    rig->yInput = dy / _yMobileSpeedDivider;
}

} // namespace Vordane::Menu
