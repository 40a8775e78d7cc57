/*
 * Turns a label to the drawing camera and scales it with distance, once a frame. Start caches the
 * label's transform, and LateUpdate does nothing until then or while Viewer finds no camera.
 */
#include "Scripts/Online/Nickname.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Online/NameBoard.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace Vordane::Online {

using namespace Platform;

void Nickname::SetNickname(std::string nickname) {
    if (NameBoard* board = _nickname.Get()) board->SetText(std::move(nickname));
}

void Nickname::Start() {
    _transform = &GetTransform();
    _camera = Camera::Main(GetRuntime());
}

// The last camera is reused while it stays active and enabled; only then does a new search begin,
// with the main camera first.
Camera* Nickname::Viewer() {
    Camera* camera = _camera.Get();
    if (camera && camera->IsActiveAndEnabled()) return camera;
    camera = Camera::Main(GetRuntime());
    if (!camera) {
        const auto& enabled = Camera::Enabled(GetRuntime());
        camera = enabled.empty() ? nullptr : enabled.front();
    }
    _camera = camera;
    return camera;
}

void Nickname::LateUpdate() {
    const Camera* camera = Viewer();
    if (!camera || !_transform) return;
    const Vector3 angles = camera->GetTransform().Rotation().EulerAngles();
    float yaw = std::fmod(angles.y, 360.0f);
    // fmod keeps the sign, so -30 becomes 330 here.
    if (yaw < 0.0f) yaw += 360.0f;
    // Pitch comes in 0..90 looking down, 270..360 looking up.
    const float down = angles.x <= 90.0f ? angles.x : 0.0f;
    // With tiltFrom at 60, a camera 75 degrees down tilts the label by 75, while 45 leaves it
    // upright.
    _transform->SetRotation(Quaternion::Euler(down >= tiltFrom ? down : 0.0f, yaw, 0.0f));
    if (steadyFrom > 0.0f) {
        const float distance = Vector3::Distance(camera->GetTransform().Position(), _transform->Position());
        // With 12 m and 3.5: 24 m gives 2, 60 m is capped at 3.5, and nearer than 12 m stays 1.
        // The inner max keeps the clamp's bounds in order.
        const float scale = std::clamp(distance / steadyFrom, 1.0f, std::max(1.0f, maxScale));
        _transform->SetLocalScale(Vector3(scale, scale, scale));
    }
}

} // namespace Vordane::Online
