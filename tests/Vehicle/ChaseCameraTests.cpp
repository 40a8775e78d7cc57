/*
 * Runs the cameras and the scrolling backdrop frame by frame and compares their transforms and
 * fields with worked values. The follow tests place the car and set its velocity by hand, so the
 * camera's yaw, height and field of view depend on known input. The cycling test gives a manager
 * the names of existing cameras and checks which one is enabled after each step. The backdrop test
 * needs no car, only elapsed time.
 */
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "Vehicle/CameraManager.h"
#include "Vehicle/Parallax.h"
#include "Vehicle/SmoothFollow.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using CarTest::FreeCar;

struct Chase {
    FreeCar f;
    Camera* camera = nullptr;
    SmoothFollow* follow = nullptr;

    explicit Chase(float carYaw = 0.0f) {
        // The car is turned before the camera exists, so the camera's first placement already uses
        // this yaw.
        f.body->SetPositionAndRotation(Vector3::Zero(), Quaternion::Euler(0, carYaw, 0));
        GameObject& go = f.t.runtime.CreateObject("ChaseCamera");
        camera = &go.AddComponent<Camera>();
        follow = &go.AddComponent<SmoothFollow>();
        f.t.Frames(2, 0.02); // start, then the end-of-frame placement
    }
    float Yaw() const { return follow->GetTransform().EulerAngles().y; }
};

TEST(SmoothFollow, StartsBehindTheCarAndHoldsItsYawAtStandstill) {
    Chase c;
    ASSERT_TRUE(c.follow->InitialRotationSet());
    const Vector3 p = c.follow->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 5.0f, 1e-3f);
    EXPECT_NEAR(p.z, -10.0f, 1e-3f);
    // The car turns on the spot and climbs: the camera keeps its yaw but follows the height.
    c.f.body->SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 90, 0));
    // 100 frames of 0.02 s give the height damping 2 s to settle at the car's 2 plus the offset of
    // 5, so 7.
    c.f.Drive(Vector3::Zero(), 100);
    EXPECT_NEAR(Math::DeltaAngle(c.Yaw(), 0.0f), 0.0f, 0.01f);
    EXPECT_NEAR(c.follow->GetTransform().Position().y, 7.0f, 0.1f);
}

TEST(SmoothFollow, TurnsTheShortWayAcrossNorth) {
    Chase c(350.0f);
    EXPECT_NEAR(Math::DeltaAngle(c.Yaw(), 350.0f), 0.0f, 0.01f);
    c.f.body->SetPositionAndRotation(Vector3::Zero(), Quaternion::Euler(0, 10, 0));
    // From 350° to 10° is +20° the short way. One frame at 3/s covers about 3 × 0.02 × 20° = 1.2°,
    // inside the limits below; going the long way would give a negative turn.
    c.f.Drive(Quaternion::Euler(0, 10, 0) * Vector3(0, 0, 20), 1); // fast: full damping 3/s
    const float turned = Math::DeltaAngle(350.0f, c.Yaw());
    EXPECT_GT(turned, 0.5f); // towards +20°, not −340°
    EXPECT_LT(turned, 20.0f);
    c.f.Drive(Quaternion::Euler(0, 10, 0) * Vector3(0, 0, 20), 200);
    EXPECT_NEAR(Math::DeltaAngle(c.Yaw(), 10.0f), 0.0f, 0.5f);
}

TEST(SmoothFollow, FieldOfViewStaysWithinItsBounds) {
    Chase c;
    c.f.Drive({0, 0, 45}, 60); // about 100 mph
    // 45 m/s is about 100.7 mph, enough to reach the upper bound, so the value is compared as
    // exactly 74.
    EXPECT_FLOAT_EQ(c.camera->fieldOfView, 74.0f);
    c.f.Drive(Vector3::Zero(), 60);
    EXPECT_NEAR(c.camera->fieldOfView, 60.0f, 0.01f);
    // The tolerance above would also accept a value slightly under 60; this check rules that out.
    EXPECT_GE(c.camera->fieldOfView, 60.0f);
}

TEST(CameraManager, CyclesAndWrapsEvenWithOneCamera) {
    FreeCar f;
    std::vector<Camera*> cams;
    for (const char* name : {"Chase", "Close", "Top"}) cams.push_back(&f.t.runtime.CreateObject(name).AddComponent<Camera>());
    auto& manager = f.t.runtime.CreateObject("Input").AddComponent<CameraManager>();
    manager.camerasName = {"Chase", "Close", "Top"};
    f.t.Frames(2);
    EXPECT_TRUE(cams[0]->IsEnabled());
    EXPECT_FALSE(cams[1]->IsEnabled());
    // One row for the state after each step. The third step wraps from the last camera back to the
    // first.
    const bool expected[][3] = {{false, true, false}, {false, false, true}, {true, false, false}};
    for (const auto& row : expected) {
        manager.NextCam();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cams[size_t(i)]->IsEnabled(), row[i]);
    }

    auto& single = f.t.runtime.CreateObject("Input2").AddComponent<CameraManager>();
    // With one name the index has to wrap to 0 on each step. The loop above left "Top" disabled,
    // so finding it enabled at the end is the work of this second manager.
    single.camerasName = {"Top"};
    f.t.Frames(2);
    single.NextCam();
    single.NextCam();
    EXPECT_EQ(single.CameraID, 0);
    EXPECT_TRUE(cams[2]->IsEnabled());
}


TEST(Parallax, ScrollsTheImageTextureWithTimeSinceStart) {
    TestSupport::TestRuntime t;
    GameObject& go = t.runtime.CreateObject("Backdrop");
    auto& image = go.AddComponent<Platform::Ui::RawImage>();
    image.uvRect = {0.0f, 0.25f, 2.0f, 1.0f};
    auto& parallax = go.AddComponent<Parallax>();
    parallax.start = 0.1f;
    t.Frames(60); // one second
    // The image moves half a unit a second from `start`: after about 1 s, 0.1 + 0.5 = 0.6. The y
    // of 0.25 set above is overwritten by the offset's 0.
    const float expected = 0.1f + float(t.runtime.GetTime().TimeSinceStart()) * 0.5f;
    EXPECT_NEAR(parallax.offset.x, expected, 1e-5f);
    EXPECT_NEAR(image.uvRect.x, expected, 1e-5f);
    EXPECT_FLOAT_EQ(image.uvRect.y, 0.0f);    // the offset's y, (0, 0) at first
    EXPECT_FLOAT_EQ(image.uvRect.width, 2.0f); // the rect keeps its size
}

} // namespace
