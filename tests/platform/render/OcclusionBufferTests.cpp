// The CPU occlusion picture: what it may call hidden must be hidden, whatever the triangles' split.
#include <gtest/gtest.h>

#include "platform/render/MeshBuilder.h"
#include "platform/render/OcclusionBuffer.h"

namespace {

using namespace Platform;

constexpr int Width = 320, Height = 240;

// The eye at the origin looking along +Z, 60 degrees high.
class OcclusionBufferTest : public ::testing::Test {
protected:
    Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, float(Width) / float(Height), 0.3f, 500.0f) *
                               Matrix4x4::LookAtView(Vector3::Zero(), Vector3::Forward());
    OcclusionBuffer buffer;

    void SetUp() override { buffer.Begin(viewProjection, Width, Height); }

    // A quad of 2 x halfSize at depth z facing the eye (clockwise on screen), two triangles.
    void AddWall(float z, float halfSize, bool facingEye = true, bool cullBackFaces = true) {
        std::vector<Vertex> vertices(4);
        vertices[0].position = {-halfSize, -halfSize, z};
        vertices[1].position = {-halfSize, halfSize, z};
        vertices[2].position = {halfSize, halfSize, z};
        vertices[3].position = {halfSize, -halfSize, z};
        const std::vector<uint32_t> front = {0, 1, 2, 0, 2, 3}, back = {0, 2, 1, 0, 3, 2};
        buffer.AddOccluder(Matrix4x4::Identity(), vertices, facingEye ? front : back, cullBackFaces);
    }
};

TEST_F(OcclusionBufferTest, AWallHidesOnlyWhatIsWhollyBehindIt) {
    const struct {
        const char* what;
        Bounds box;
        bool visible;
    } cases[] = {
        {"behind, in its shadow", Bounds({0, 0, 20}, {2, 2, 2}), false},
        {"behind, small, on the split diagonal", Bounds({1, 1, 30}, {0.5f, 0.5f, 0.5f}), false},
        {"in front of it", Bounds({0, 0, 6}, {1, 1, 1}), true},
        {"touching its face", Bounds({0, 0, 9.5f}, {1, 1, 1}), true},
        {"behind, past its edge", Bounds({12, 0, 20}, {2, 2, 2}), true},
        {"behind, past its top", Bounds({0, 12, 20}, {1, 1, 1}), true},
        {"reaching past the near plane", Bounds({0, 0, 0}, {1, 1, 1}), true},
    };
    // As a mesh its two triangles go as one quad; given one by one they must still leave no crack
    // along the diagonal they share.
    for (const bool asMesh : {true, false}) {
        buffer.Begin(viewProjection, Width, Height);
        if (asMesh) {
            AddWall(10.0f, 5.0f);
        } else {
            auto at = [&](float x, float y) { return viewProjection * Vector4(x, y, 10.0f, 1.0f); };
            buffer.AddTriangle(at(-5, -5), at(-5, 5), at(5, 5), true);
            buffer.AddTriangle(at(-5, -5), at(5, 5), at(5, -5), true);
        }
        EXPECT_EQ(buffer.TriangleCount(), asMesh ? 1 : 2);
        for (const auto& c : cases) EXPECT_EQ(buffer.IsVisible(c.box), c.visible) << c.what << (asMesh ? "" : ", as triangles");
        // The pixels around the centre are covered nearer than the far plane, the top corner is not.
        EXPECT_TRUE(buffer.RectHidden(Width / 2 - 32, Height / 2 - 32, Width / 2 + 32, Height / 2 + 32, 0.999f));
        EXPECT_FALSE(buffer.RectHidden(Width - 32, Height - 32, Width, Height, 0.999f));
    }
}

TEST_F(OcclusionBufferTest, OnlyFacesTheGpuDrawsHide) {
    const Bounds behind({0, 0, 20}, {2, 2, 2});
    AddWall(10.0f, 5.0f, /*facingEye*/ false);
    EXPECT_TRUE(buffer.IsVisible(behind)) << "a back face, culled on the GPU";
    AddWall(10.0f, 5.0f, /*facingEye*/ false, /*cullBackFaces*/ false);
    EXPECT_FALSE(buffer.IsVisible(behind)) << "a two-sided back face";
}

TEST_F(OcclusionBufferTest, TrianglesThroughTheNearPlaneAreClippedNotDropped) {
    // Ground two metres below the eye, from behind it to far ahead: only its clipped part shows.
    viewProjection = Matrix4x4::Perspective(60.0f, float(Width) / float(Height), 0.3f, 500.0f) *
                     Matrix4x4::LookAtView({0, 2, 0}, {0, 1, 10});
    buffer.Begin(viewProjection, Width, Height);
    buffer.AddOccluder(Matrix4x4::Translate({0, 0, 50}), MeshBuilder::Plane(200, 120)->Vertices(),
                       MeshBuilder::Plane(200, 120)->Indices(), true);
    EXPECT_GT(buffer.TriangleCount(), 0);
    EXPECT_TRUE(buffer.RectHidden(0, 0, Width, 40, 0.999f)) << "the bottom of the view, right under the eye";
    EXPECT_FALSE(buffer.RectHidden(0, Height - 40, Width, Height, 0.999f)) << "the sky";
    EXPECT_FALSE(buffer.IsVisible(Bounds({0, -3, 15}, {2, 1, 2}))) << "deep under the ground";
    EXPECT_TRUE(buffer.IsVisible(Bounds({0, 1, 15}, {2, 1, 2}))) << "standing on it";
}

TEST_F(OcclusionBufferTest, OddViewportSizesAndBadIndicesAreSafe) {
    buffer.Begin(viewProjection, 101, 37); // partial cells on the right and top edges
    std::vector<Vertex> vertices(4);
    vertices[0].position = {-50, -50, 10};
    vertices[1].position = {-50, 50, 10};
    vertices[2].position = {50, 50, 10};
    vertices[3].position = {50, -50, 10};
    buffer.AddOccluder(Matrix4x4::Identity(), vertices, std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 2, 9}, true);
    EXPECT_EQ(buffer.TriangleCount(), 1);
    EXPECT_TRUE(buffer.RectHidden(0, 0, 101, 37, 0.999f));
    EXPECT_FALSE(buffer.IsVisible(Bounds({0, 0, 20}, {4, 4, 4})));

    OcclusionBuffer unused; // never begun: everything visible, nothing hidden
    EXPECT_TRUE(unused.IsVisible(Bounds({0, 0, 20}, {1, 1, 1})));
    EXPECT_FALSE(unused.RectHidden(0, 0, 8, 8, 1.0f));
}

} // namespace
