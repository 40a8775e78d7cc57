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

    // Puts the camera straight behind the car.
    void SetInitialRotation();

    bool InitialRotationSet() const { return _initialRotationSet; }
    float SpeedMph() const { return _speed; }

    void Start() override;
    void LateUpdate() override;

private:
    void Follow(Platform::Ref<VehicleController2017> car);
    Platform::Connection _carChanged;
    Platform::Vector3 LookAtPoint(float yaw) const;

    bool _initialRotationSet = false;
    float _speed = 0.0f; // mph
    Platform::Ref<VehicleController2017> _vehicleController;
    Platform::Ref<Platform::RigidBody> _carPhysics;
    Platform::Ref<Platform::Camera> _currentCamera;
    Platform::Ref<Platform::GameObject> _target;
};
