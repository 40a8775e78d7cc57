// Camera projection, screen and world round trips, rays, and which camera is the main one.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Sets up one tagged camera that is moved, pitched by 10 degrees and turned by 20, so mixed-up
// axes or signs cannot cancel out as they might for a camera at the origin. The screen size is
// shared static state, which is why TearDown puts the default back.
class CameraTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime t;
    Camera* camera = nullptr;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        t.Load([this](Scene& scene) {
            GameObject& go = scene.CreateObject("Main Camera");
            go.SetTag("MainCamera");
            go.GetTransform().SetPosition({2, 3, -10});
            go.GetTransform().SetEulerAngles({10, 20, 0});
            camera = &go.AddComponent<Camera>();
        });
    }
    void TearDown() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(5, 1, 3), Vector3(-4, 6, 20), Vector3(2.5f, 3, 40)}) {
            // The z of a screen point is the depth in front of the camera. ScreenToWorldPoint
            // needs it to pick one point along the line of sight.
            const Vector3 s = camera->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0.0f);
            const Vector3 back = camera->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << (ortho ? "ortho " : "persp ") << p.x;
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            EXPECT_NEAR(back.z, p.z, 1e-3f);
            // A ray through the screen point passes through the world point.
            const Ray ray = camera->ScreenPointToRay({s.x, s.y});
            // Measured from the ray's own origin, because an orthographic view has no single point
            // from which all its rays start.
            const Vector3 towards = p - ray.origin;
            EXPECT_NEAR(Vector3::Angle(ray.direction, towards), 0.0f, 0.05f);
        }
    }
}

TEST_F(CameraTest, ScreenSpaceIsPixelsFromTheBottomLeft) {
    Transform& tr = camera->GetTransform();
    // Seven units along the view axis must land in the middle of 1280 x 720, at (640, 360), with a
    // depth of 7.
    const Vector3 ahead = tr.Position() + tr.Forward() * 7.0f;
    const Vector3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
    // Up in the world is up on screen, right is right.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + tr.Up()).y, 360.0f);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + tr.Right()).x, 640.0f);
    // Behind the camera: negative depth.
    EXPECT_LT(camera->WorldToScreenPoint(tr.Position() - tr.Forward()).z, 0.0f);
    // The top edge of the view is half the field of view above the axis.
    const Vector3 top = camera->ScreenToWorldPoint({640, 720, 1});
    // Pixel 720 is the top edge and x = 640 stays on the middle line, so the angle is purely
    // vertical. This makes fieldOfView the full vertical angle.
    EXPECT_NEAR(Vector3::Angle(top - tr.Position(), tr.Forward()), camera->fieldOfView * 0.5f, 1e-2f);
}

TEST_F(CameraTest, RectsAndAspectFollowTheScreen) {
    EXPECT_NEAR(camera->Aspect(), 1280.0f / 720.0f, 1e-5f);
    // The right half of the screen: 640 pixels wide from x = 640, so a point straight ahead falls
    // at 640 + 320 = 960.
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(camera->Aspect(), 640.0f / 720.0f, 1e-5f);
    Transform& tr = camera->GetTransform();
    const Vector3 s = camera->WorldToScreenPoint(tr.Position() + tr.Forward() * 3.0f);
    EXPECT_NEAR(s.x, 960.0f, 1e-2f); // the middle of the right half
    Screen::SetSize(800, 800);
    // Back to the default rect, which on a square screen gives an aspect of 1.
    camera->rect = {};
    EXPECT_NEAR(camera->Aspect(), 1.0f, 1e-5f);
    // Nonsense settings fall back to something drawable instead of NaNs.
    camera->fieldOfView = -5.0f;
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = -1.0f;
    const Matrix4x4 p = camera->ProjectionMatrix();
    for (float e : p.m) EXPECT_TRUE(std::isfinite(e));
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledTaggedOneWithTheLowestDepth) {
    EXPECT_EQ(Camera::Main(), camera);
    Camera* second = nullptr;
    Camera* untagged = nullptr;
    // The depths are chosen to tell the rules apart: the untagged camera has the lowest, -10, and
    // would win if tags were ignored. Among the tagged ones -1 beats 5.
    t.runtime.RegisterScene("Two", [&](Scene& scene) {
        GameObject& a = scene.CreateObject("Back");
        a.SetTag("MainCamera");
        second = &a.AddComponent<Camera>();
        second->depth = 5;
        GameObject& b = scene.CreateObject("Front");
        b.SetTag("MainCamera");
        b.AddComponent<Camera>().depth = -1;
        untagged = &scene.CreateObject("Other").AddComponent<Camera>();
        untagged->depth = -10;
    });
    t.runtime.LoadScene("Two");
    // second stays null until the scene function has run, so it is compared only after the load
    // and a frame.
    t.Frame();
    Camera* main = Camera::Main(t.runtime);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Front");
    // Switching off the component takes Front out and leaves Back. Deactivating Back's whole
    // object counts as well, and the untagged camera, though still enabled, does not step in, so
    // the result is null.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(t.runtime), second);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(t.runtime), nullptr);
}

} // namespace
