// Name labels in the world: turned with the camera so that they read left to right, front face on,
// from any side of the car; following the camera the player switched to; and the name's pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Online/NameBoard.h"
#include "Scripts/Online/Nickname.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using Vordane::Online::NameBoard;
using Vordane::Online::Nickname;

struct LabelScene {
    TestSupport::TestRuntime t;
    Camera* main = nullptr;
    Camera* other = nullptr;
    GameObject* label = nullptr;

    LabelScene() {
        t.Load([&](Scene& scene) {
            GameObject& a = scene.CreateObject("Chase");
            a.SetTag(std::string(Camera::MainCameraTag));
            main = &a.AddComponent<Camera>();
            other = &scene.CreateObject("Top").AddComponent<Camera>();
            other->SetEnabled(false);
            label = &scene.CreateObject("Label");
            label->GetTransform().SetPosition({0, 2, 0});
            auto& board = label->AddComponent<NameBoard>();
            board.SetText("KESTREL");
            label->AddComponent<Nickname>()._nickname = &board;
        });
    }
    // Puts a camera at `position` looking at the label, then runs a frame.
    void Look(Camera& camera, Vector3 position) {
        camera.GetTransform().SetPosition(position);
        camera.GetTransform().SetRotation(Quaternion::LookRotation(label->GetTransform().Position() - position));
        t.Frame();
    }
    // The board's corners on the screen, through the camera (x right, y up, pixels).
    Vector3 Corner(const Camera& camera, int vertex) const {
        const Mesh& mesh = *label->GetComponent<MeshRenderer>()->GetMesh();
        const Vector3 world = label->GetTransform().TransformPoint(mesh.Vertices()[size_t(vertex)].position);
        return camera.WorldToScreenPoint(world);
    }
};

// From behind the car, in front of it, beside it, from above and from the top view: the board's left
// edge (the text's start) is left on the screen, its top is up, and its triangles wind as front faces
// do (clockwise on the screen), so back-face culling keeps it and it is not mirrored. Upright, except
// that the top view sees it lying towards it, face on.
TEST(NameLabel, ReadsTheRightWayRoundFromEverySide) {
    LabelScene s;
    const Vector3 views[] = {{0, 3, -8}, {0, 3, 8}, {8, 3, 0}, {-6, 4, 6}, {1, 9, -8}, {0.5f, 30, -1}};
    for (Vector3 at : views) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y << "," << at.z);
        s.Look(*s.main, at);
        const Vector3 bottomLeft = s.Corner(*s.main, 0), topLeft = s.Corner(*s.main, 1), topRight = s.Corner(*s.main, 2);
        EXPECT_GT(bottomLeft.z, 0.0f) << "in front of the camera";
        EXPECT_LT(topLeft.x, topRight.x) << "text runs left to right";
        EXPECT_GT(topLeft.y, bottomLeft.y) << "upright";
        const float winding = (topLeft.x - bottomLeft.x) * (topRight.y - bottomLeft.y) -
                              (topLeft.y - bottomLeft.y) * (topRight.x - bottomLeft.x);
        EXPECT_LT(winding, 0.0f) << "a front face";
        const Vector3 toCamera = (at - s.label->GetTransform().Position()).Normalized();
        const Vector3 face = s.label->GetTransform().Rotation() * Vector3(0, 0, -1);
        if (at.y < 20.0f)
            EXPECT_NEAR(s.label->GetTransform().Up().y, 1.0f, 1e-4f) << "upright";
        else
            EXPECT_GT(Vector3::Dot(face, toCamera), 0.95f) << "face on to the top view";
    }
}

// The player switches to another view (the main camera is off): the label turns to that one.
TEST(NameLabel, FollowsTheCameraThatDraws) {
    LabelScene s;
    s.Look(*s.main, {0, 3, -8});
    s.main->SetEnabled(false);
    s.other->SetEnabled(true);
    s.Look(*s.other, {0, 3, 8});
    EXPECT_LT(s.Corner(*s.other, 1).x, s.Corner(*s.other, 2).x);
}

// Down the street a name is as tall on the screen as one at the distance it starts growing from, up
// to its largest size; close up it keeps its own size.
TEST(NameLabel, AFarNameReadsAsLargeAsANearOne) {
    LabelScene s;
    auto screenHeight = [&](float distance) {
        s.Look(*s.main, {0, 2, -distance});
        s.t.Frame(); // the scale set in the last frame is drawn in this one
        return s.Corner(*s.main, 1).y - s.Corner(*s.main, 0).y;
    };
    const float at12 = screenHeight(12.0f);
    EXPECT_NEAR(screenHeight(30.0f), at12, at12 * 0.05f);
    EXPECT_LT(screenHeight(80.0f), at12 * 0.7f) << "no larger than 3.5 times";
    EXPECT_NEAR(screenHeight(6.0f), at12 * 2.0f, at12 * 0.1f) << "its own size close up";
}

// The name is drawn in light pixels on the dark plate, left part first: a short name makes a
// narrower board than a long one, and the plate's ends are clear.
TEST(NameLabel, TheBoardCarriesTheNameOnAPlate) {
    LabelScene s;
    auto& board = *s.label->GetComponent<NameBoard>();
    const std::shared_ptr<Texture> picture = board.Picture();
    ASSERT_TRUE(picture);
    int light = 0;
    for (const Color32& p : picture->Pixels()) light += p.r > 200 && p.a > 200;
    EXPECT_GT(light, 50) << "the letters";
    EXPECT_EQ(picture->GetPixel(0, 0).a, 0) << "a rounded corner";
    EXPECT_GT(picture->GetPixel(picture->Width() / 2, 2).a, 150) << "the plate";
    const float longWidth = board.Width();
    board.SetText("VEX");
    EXPECT_LT(board.Width(), longWidth);
    EXPECT_NEAR(s.label->GetComponent<MeshRenderer>()->GetMesh()->GetBounds().Size().x, board.Width(), 1e-3f);
}

} // namespace
