#include "Vehicle/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "Vehicle/CrashEffects.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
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
    _carPlaced = player.Placed.Connect([this] { _snapBehind = true; });
    Follow(player.Handle());
}

void SmoothFollow::Follow(Ref<VehicleController2017> next) {
    _vehicleController = next;
    _impact.Disconnect();
    _haveSteady = false;
    _clearDistance = -1.0f;
    VehicleController2017* car = _vehicleController.Get();
    if (!car) return;
    if (CrashEffects* crash = car->GetComponent<CrashEffects>()) _impact = crash->Impact.Connect(this, &SmoothFollow::Shake);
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
    if (_snapBehind) { // the car was put elsewhere: start behind it, not swinging round from afar
        _snapBehind = false;
        _haveSteady = false;
        _clearDistance = -1.0f;
        SetInitialRotation();
    }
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
    const float yaw = t.EulerAngles().y; // the shake moves the eye and the target alike: yaw is steady
    const float newYaw = yaw + Math::DeltaAngle(yaw, wantedYaw) * Math::Clamp01(_rotationDamping * dt);
    const float height = _haveSteady ? _steadyPosition.y : t.Position().y;
    const float newHeight = height + (wantedHeight - height) * Math::Clamp01(_heightDamping * dt);
    const Vector3 dir = Yaw(newYaw) * Vector3::Forward();
    Vector3 position{lookAt.x - dir.x * _distance, newHeight, lookAt.z - dir.z * _distance};
    const float clear = ClearDistance(lookAt, position, dt);
    if (clear >= 0.0f) position = lookAt + (position - lookAt).Normalized() * clear;
    _steadyPosition = position;
    _haveSteady = true;
    const Vector3 shake = ShakeOffset(dt);
    t.SetPosition(position + shake);
    t.LookAt(lookAt + shake);
}

namespace {

// A pole, a bin or a hydrant: too slender to hide the car, so the camera looks past it rather than
// jumping onto the car's roof whenever the car stops in front of a lamp post.
bool IsSlender(const Collider* collider) {
    constexpr float MaxWidth = 0.6f; // m across, on both horizontal axes
    if (!collider) return false;
    const Vector3 scale = collider->GetTransform().LossyScale();
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        const Vector3 size = box->Size();
        return std::fabs(size.x * scale.x) <= MaxWidth && std::fabs(size.z * scale.z) <= MaxWidth;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider))
        return 2.0f * capsule->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.z)) <= MaxWidth;
    return false;
}

} // namespace

float SmoothFollow::ClearDistance(const Vector3& lookAt, const Vector3& wanted, float dt) {
    const Vector3 towards = wanted - lookAt;
    const float full = towards.Magnitude();
    PhysicsSystem* physics = GetRuntime().GetService<PhysicsSystem>();
    if (!physics || full < 1e-3f) return -1.0f;
    const Vector3 dir = towards / full;
    float allowed = full;
    RaycastHit hit;
    // Anything but the car itself and slender props: buildings, trees, and the vans of the traffic.
    const RigidBody* own = _carPhysics.Get();
    Vector3 from = lookAt;
    float travelled = 0.0f;
    for (int i = 0; i < 3 && physics->Raycast(from, dir, hit, full - travelled); ++i) {
        if (hit.rigidBody != own && !IsSlender(hit.collider)) {
            allowed = std::max(_minDistance, travelled + hit.distance - _clearMargin);
            break;
        }
        // Hit the car itself, or a pole: look on from just past it.
        travelled += hit.distance + 0.05f;
        from = lookAt + dir * travelled;
    }
    // Pull in at once (never look through a wall); ease back out.
    if (_clearDistance < 0.0f || allowed < _clearDistance)
        _clearDistance = allowed;
    else
        _clearDistance = std::min(allowed, _clearDistance + _clearReturn * dt);
    return _clearDistance >= full - 1e-3f ? -1.0f : _clearDistance;
}

void SmoothFollow::Shake(float strength) { _shake = std::max(_shake, Math::Clamp01(strength)); }

Vector3 SmoothFollow::ShakeOffset(float dt) {
    if (_shake <= 0.0f) return Vector3::Zero();
    _shakeClock += dt;
    _shake = std::max(0.0f, _shake - dt / _shakeTime);
    // Incommensurate frequencies: a rattle that never settles into a visible pattern.
    const float a = _shakeAmplitude * _shake * _shake;
    const float c = _shakeClock;
    return {a * std::sin(c * 61.0f) * 0.8f, a * std::sin(c * 47.0f + 1.3f), a * std::sin(c * 53.0f + 2.1f) * 0.5f};
}
