#pragma once
// Keeps a name label upright and turned with the camera: every frame the label takes the camera's
// yaw alone, so it faces the way the camera looks and reads left to right from any side of the car,
// behind it too; far off it grows to stay readable. A camera looking down steeper than `tiltFrom`
// (the top view) would see an upright label edge on: then the label takes the camera's pitch too and
// lies facing it. Runs after the cameras have moved. It follows the camera that draws: the main camera,
// or, while the player has switched to another view, the first enabled camera.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Camera;
class Transform;
} // namespace Platform

namespace Vordane::Online {

class NameBoard;

class Nickname : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Presentation;

    Platform::Ref<NameBoard> _nickname;
    // Farther from the camera than this the label grows with the distance (up to maxScale times), so
    // a name down the street reads about as large as one nearby (0: it keeps its size).
    float steadyFrom = 12.0f; // m
    float maxScale = 3.5f;
    float tiltFrom = 60.0f; // degrees below the horizon

    void SetNickname(std::string nickname);

    void Start() override;
    void LateUpdate() override;

private:
    Platform::Camera* Viewer();

    Platform::Ref<Platform::Camera> _camera;
    Platform::Transform* _transform = nullptr; // its own, valid for the component's life
};

} // namespace Vordane::Online
