#include "Vehicle/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

using namespace Platform;

namespace {
constexpr float MetresPerSecondToMph = 2.2369363f;

Quaternion Yaw(float degrees) { return Quaternion::Euler(0.0f, degrees, 0.0f); }
} // namespace

void SmoothFollow::Start() {
    _currentCamera = GetComponent<Camera>();
    PlayerCar& player = PlayerCar::Of(GetRuntime());
    _carChanged = player.Changed.Connect(this, &SmoothFollow::Follow);
    Follow(player.Handle());
}

void SmoothFollow::Follow(Ref<VehicleController2017> next) {
    _vehicleController = next;
    VehicleController2017* car = _vehicleController.Get();
    if (!car) return;
    _target = &car->GetGameObject();
    _carPhysics = car->GetComponent<RigidBody>();
    SetInitialRotation();
}

Vector3 SmoothFollow::LookAtPoint(float yaw) const {
    const GameObject* target = _target.Get();
    return target ? target->GetTransform().Position() + Yaw(yaw) * _offset : Vector3::Zero();
}

void SmoothFollow::SetInitialRotation() {
    const GameObject* target = _target.Get();
    if (!target) return;
    const float yaw = target->GetTransform().EulerAngles().y;
    const Vector3 lookAt = LookAtPoint(yaw);
    const Vector3 back = Yaw(yaw) * Vector3::Forward() * _distance;
    Transform& t = GetTransform();
    t.SetPosition({lookAt.x - back.x, lookAt.y + _height, lookAt.z - back.z});
    t.LookAt(lookAt);
    _initialRotationSet = true;
}

void SmoothFollow::LateUpdate() {
    const GameObject* target = _target.Get();
    const RigidBody* body = _carPhysics.Get();
    if (!_initialRotationSet || !target || !body) return;
    const float dt = GetTime().DeltaTime();
    const float metresPerSecond = body->Velocity().Magnitude();
    _speed = metresPerSecond * MetresPerSecondToMph;

    if (Camera* camera = _currentCamera.Get()) {
        const float wanted = _minFov + std::fabs(_speed / 5.0f);
        float fov = camera->fieldOfView;
        fov += (wanted - fov) * Math::Clamp01(dt * _speedDamp);
        camera->fieldOfView = std::clamp(fov, _minFov, _maxFov);
    }

    const float wantedYaw = target->GetTransform().EulerAngles().y;
    const Vector3 lookAt = LookAtPoint(wantedYaw);
    const float wantedHeight = lookAt.y + _height;
    // No swinging round at standstill; full damping from 48 km/h up.
    _rotationDamping = 3.0f * std::min(metresPerSecond * 3.0f / 40.0f, 1.0f);

    Transform& t = GetTransform();
    const float yaw = t.EulerAngles().y;
    const float newYaw = yaw + Math::DeltaAngle(yaw, wantedYaw) * Math::Clamp01(_rotationDamping * dt);
    const float height = t.Position().y;
    const float newHeight = height + (wantedHeight - height) * Math::Clamp01(_heightDamping * dt);
    const Vector3 dir = Yaw(newYaw) * Vector3::Forward();
    t.SetPosition({lookAt.x - dir.x * _distance, newHeight, lookAt.z - dir.z * _distance});
    t.LookAt(lookAt);
}
