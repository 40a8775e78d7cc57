#pragma once
// A view of the scene. Looks along its transform's forward (+Z) with +Y up; several cameras draw in
// increasing `depth` order, each into its `rect` of the screen. Screen points are pixels with the
// origin at the bottom-left, as pointer and touch positions are. Works without a GL context.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Ray.h"
#include "platform/render/Registered.h"

namespace Platform {

class Runtime;

enum class CameraClear : uint8_t {
    Sky,        // the environment's sky gradient (RenderSettings)
    SolidColor, // backgroundColor
    DepthOnly,  // keep what earlier cameras drew (an overlay camera)
    Nothing,
};

struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f; // fractions of the screen, bottom-left origin
};

class Camera : public Component, public Registered<Camera> {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;       // vertical, degrees (1..179)
    float nearClipPlane = 0.3f;      // metres
    float farClipPlane = 1000.0f;    // metres
    bool orthographic = false;
    float orthographicSize = 5.0f;   // half the view height in metres
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    ViewportRect rect;
    // Off: no occlusion buffer for this view, where nothing can hide behind anything (a closed room
    // seen from inside): it would cost its rasterising for no draw saved.
    bool useOcclusionCulling = true;

    // The enabled camera on an active object tagged "MainCamera" (lowest depth first), or null.
    static Camera* Main();
    static Camera* Main(const Runtime& runtime);

    // Width / height of the camera's part of the screen.
    float Aspect() const;
    // Pixels of the camera's part of the screen: x, y, width, height.
    void PixelRect(float& x, float& y, float& width, float& height) const;

    // View space is left-handed like the world; the projection maps it to GL clip space (depth -1 at
    // the near plane, +1 at the far plane).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // x, y in pixels; z is the distance in front of the camera along its forward (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x, y in 0..1 across the camera's rect; z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Inverse of the above: z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }

private:
    float SafeFov() const;
    float SafeNear() const;
    float SafeFar() const;
    Vector3 ViewToWorld(Vector3 view) const;
};

} // namespace Platform
