/*
 * Picks the main camera and converts points between world, viewport and screen pixels. World
 * points go through the view and projection matrices, while the way back is computed directly from
 * the field of view or orthographic size. Both directions share the Safe* getters, PixelRect and
 * Aspect, so they must keep the same fallbacks to stay inverses of each other.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/render/ViewMatrix.h"

namespace Platform {

Camera* Camera::Main() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? Main(*runtime) : nullptr;
}

Camera* Camera::Main(const Runtime& runtime) {
    Camera* best = nullptr;
    for (Camera* c : Enabled(runtime)) {
        if (!c->CompareTag(MainCameraTag)) continue;
        // Strict comparison: among equal depths the first one in Enabled order wins.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

// Short of 180 degrees, where the tangent of the half angle has no finite value.
float Camera::SafeFov() const { return std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f; }
float Camera::SafeNear() const { return std::isfinite(nearClipPlane) && nearClipPlane > 1e-4f ? nearClipPlane : 0.01f; }
float Camera::SafeFar() const {
    const float n = SafeNear();
    return std::isfinite(farClipPlane) && farClipPlane > n * 1.001f ? farClipPlane : n * 1000.0f;
}

void Camera::PixelRect(float& x, float& y, float& width, float& height) const {
    const float sw = float(Screen::Width()), sh = float(Screen::Height());
    const float rx = std::clamp(rect.x, 0.0f, 1.0f), ry = std::clamp(rect.y, 0.0f, 1.0f);
    x = rx * sw;
    y = ry * sh;
    // Limited to what is left of the screen after the clamped origin: x 0.75 with width 0.5 on
    // 1920 pixels starts at 1440 and is 480 wide.
    width = std::clamp(rect.width, 0.0f, 1.0f - rx) * sw;
    height = std::clamp(rect.height, 0.0f, 1.0f - ry) * sh;
}

float Camera::Aspect() const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    // An empty rect gives 1, so the projection stays finite.
    return w > 0.0f && h > 0.0f ? w / h : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return WorldToViewMatrix(GetTransform());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        // The same fallback as in ViewportToWorldPoint; change both together.
        const float h = orthographicSize > 0.0f ? orthographicSize : 1.0f;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, SafeNear(), SafeFar());
    }
    return Matrix4x4::Perspective(SafeFov(), aspect, SafeNear(), SafeFar());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // z is the view distance, not the projected depth, so the result can be fed back to
    // ViewportToWorldPoint. In perspective, points behind the camera come out mirrored; test z
    // first.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return {x + v.x * w, y + v.y * h, v.z};
}

// Applies rotation and position but no scale, so view distances stay in world units.
Vector3 Camera::ViewToWorld(Vector3 view) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    if (orthographic) {
        const float h = orthographicSize > 0.0f ? orthographicSize : 1.0f;
        return ViewToWorld({nx * h * Aspect(), ny * h, viewport.z});
    }
    // Half the view height at distance 1; times z it gives the height there. At 60 degrees and z
    // 10, viewport y 1 lies about 5.77 above the axis.
    const float tanHalf = std::tan(SafeFov() * 0.5f * Math::Deg2Rad);
    return ViewToWorld({nx * tanHalf * Aspect() * viewport.z, ny * tanHalf * viewport.z, viewport.z});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    // An empty rect would divide by zero; use the point straight ahead instead.
    if (w <= 0.0f || h <= 0.0f) return ViewToWorld({0, 0, screen.z});
    return ViewportToWorldPoint({(screen.x - x) / w, (screen.y - y) / h, screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const float n = SafeNear();
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, n});
    // Orthographic rays are parallel; perspective ones fan out from the camera position, and
    // SafeNear above zero keeps that difference from vanishing.
    if (orthographic) return Ray(origin, GetTransform().Forward());
    return Ray(origin, origin - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    if (w <= 0.0f || h <= 0.0f) return Ray(GetTransform().Position(), GetTransform().Forward());
    return ViewportPointToRay({(screen.x - x) / w, (screen.y - y) / h});
}

} // namespace Platform
