#pragma once
// The chase camera: stays behind and above the car, swings round after it with a damping that grows
// with speed, follows its height smoothly and widens the field of view as the car goes faster.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace Platform {
class Camera;
class RigidBody;
} // namespace Platform

class VehicleController2017;

class SmoothFollow : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Camera;
    float _distance = 10.0f;       // m behind the look-at point
    float _height = 5.0f;          // m above it
    float _heightDamping = 2.0f;   // 1/s
    float _rotationDamping = 3.0f; // 1/s, recomputed from the car's speed every frame
    Platform::Vector3 _offset;     // look-at point from the car's origin, turned with its yaw
    float _minFov = 60.0f;
    float _maxFov = 74.0f;
    float _speedDamp = 30.0f;      // 1/s
    // Obstacles between the car and the camera pull the camera in front of them (never closer than
    // _minDistance); it eases back out at _clearReturn m/s once the view is clear.
    float _clearMargin = 0.45f;    // m in front of the obstacle
    float _minDistance = 2.0f;     // m from the look-at point
    float _clearReturn = 6.0f;     // m/s
    // A crash shakes the camera by up to _shakeAmplitude (m) at full strength, dying out in _shakeTime s.
    float _shakeAmplitude = 0.35f;
    float _shakeTime = 0.55f;

    // Puts the camera straight behind the car.
    void SetInitialRotation();

    bool InitialRotationSet() const { return _initialRotationSet; }
    float ShakeStrength() const { return _shake; }
    void Shake(float strength);
    float SpeedMph() const { return _speed; }

    void Start() override;
    void LateUpdate() override;

private:
    void Follow(Platform::Ref<VehicleController2017> car);
    // Distance from the look-at point the camera may have this frame: what the obstacles leave.
    float ClearDistance(const Platform::Vector3& lookAt, const Platform::Vector3& wanted, float dt);
    Platform::Vector3 ShakeOffset(float dt);
    Platform::Connection _carChanged;
    Platform::Connection _carPlaced;
    Platform::Connection _impact;
    float _clearDistance = -1.0f; // < 0: not limited
    float _shake = 0.0f;          // 0..1, dying out
    float _shakeClock = 0.0f;
    Platform::Vector3 _steadyPosition; // where the camera is without its shake
    bool _haveSteady = false;
    bool _snapBehind = false;
    Platform::Vector3 LookAtPoint(float yaw) const;

    bool _initialRotationSet = false;
    float _speed = 0.0f; // mph
    Platform::Ref<VehicleController2017> _vehicleController;
    Platform::Ref<Platform::RigidBody> _carPhysics;
    Platform::Ref<Platform::Camera> _currentCamera;
    Platform::Ref<Platform::GameObject> _target;
};
