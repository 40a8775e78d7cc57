// The built-in traffic car: its detailed parts near the camera, one opaque stand-in farther off.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StripRenderer.h"
#include "platform/traffic/TrafficCarModel.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

class TrafficCarModelTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime t;
    Camera* camera = nullptr;
    GameObject* car = nullptr;
    RenderQueue queue;
    const Color paint{0.12f, 0.2f, 0.42f};

    void SetUp() override {
        Screen::SetSize(1280, 720);
        t.Load([this](Scene& scene) {
            camera = &scene.CreateObject("Camera").AddComponent<Camera>();
            camera->GetTransform().SetPosition({0, 2, 0});
            // Under a parent, as the traffic system places them.
            GameObject& traffic = scene.CreateObject("Traffic");
            car = &TrafficCarModel::Build(scene, {TrafficCarKind::Sedan, paint});
            car->GetTransform().SetParent(&traffic.GetTransform(), false);
        });
    }
    struct Drawn {
        int opaque = 0;  // instances
        int blended = 0; // draws
        bool standIn = false;
        bool operator==(const Drawn&) const = default;
    };
    Drawn DrawnAt(float distance) {
        car->GetTransform().SetPosition({0, 0, distance});
        const Matrix4x4 vp = camera->ViewProjectionMatrix();
        queue.Build({vp, camera->GetTransform().Position(), Frustum(vp)}, MeshRenderer::Enabled(t.runtime),
                    ParticleSystem::Enabled(t.runtime), StripRenderer::Enabled(t.runtime), &t.runtime);
        Drawn d;
        const Mesh* standIn = Part("Model/Distant").GetMesh().get();
        for (const DrawItem& item : queue.Opaque()) {
            d.opaque += int(item.instanceCount);
            d.standIn = d.standIn || item.mesh == standIn;
        }
        d.blended = int(queue.Blended().size());
        return d;
    }
    const MeshRenderer& Part(const char* path) {
        Transform* found = car->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found->GetGameObject().GetComponent<MeshRenderer>();
    }
};

TEST_F(TrafficCarModelTest, DetailedPartsUpCloseOneOpaqueStandInFartherOff) {
    // Body, four wheels and the glass, then the stand-in alone. Every part measures from the car's
    // "Model", so at d - 1 the front wheels, though past d themselves, are still drawn.
    const float d = TrafficCarModel::DetailDistance;
    EXPECT_EQ(DrawnAt(8.0f), (Drawn{5, 1, false}));
    EXPECT_EQ(DrawnAt(d - 1.0f), (Drawn{5, 1, false}));
    EXPECT_EQ(DrawnAt(d + 0.5f), (Drawn{1, 0, true}));
    EXPECT_EQ(DrawnAt(150.0f), (Drawn{1, 0, true}));
}

TEST_F(TrafficCarModelTest, StandInKeepsTheBodysPaintLampsAndBounds) {
    const Mesh& body = *Part("Model").GetMesh();
    const Mesh& standIn = *Part("Model/Distant").GetMesh();
    // The same box round it as round the detailed parts, wheels and glass included.
    Bounds near = Part("Model").WorldBounds();
    for (const char* part : {"Model/Glass", "Model/WheelFL", "Model/WheelFR", "Model/WheelRL", "Model/WheelRR"})
        near.Encapsulate(Part(part).WorldBounds());
    const Bounds far = Part("Model/Distant").WorldBounds();
    EXPECT_LT(Vector3::Distance(near.center, far.center), 0.02f);
    EXPECT_LT(Vector3::Distance(near.extents, far.extents), 0.02f);
    // Everything the body shows in colour: paint, trim, head and tail lamps.
    auto colours = [](const Mesh& mesh) {
        std::vector<Color32> seen;
        for (const Vertex& v : mesh.Vertices())
            if (std::find(seen.begin(), seen.end(), v.color) == seen.end()) seen.push_back(v.color);
        return seen;
    };
    const std::vector<Color32> farColours = colours(standIn);
    for (const Color32 c : colours(body))
        EXPECT_NE(std::find(farColours.begin(), farColours.end(), c), farColours.end())
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_NE(std::find(farColours.begin(), farColours.end(), Color32::FromColor(paint)), farColours.end());
    // Under a third of the triangles of the detailed set (body, glass, four wheels).
    const size_t nearIndices = body.Indices().size() + Part("Model/Glass").GetMesh()->Indices().size() +
                           4 * Part("Model/WheelFL").GetMesh()->Indices().size();
    EXPECT_LT(standIn.Indices().size() * 3, nearIndices);
}

// A kind's shape is made once; every car still gets meshes of its own with its own paint, and a
// later car leaves an earlier one's colours alone.
TEST_F(TrafficCarModelTest, CarsOfAKindShareTheirShapeNotTheirPaint) {
    const Color red{0.72f, 0.12f, 0.12f};
    GameObject& other = TrafficCarModel::Build(*t.runtime.ActiveScene(), {TrafficCarKind::Sedan, red});
    auto has = [](const Mesh& mesh, Color c) {
        const Color32 want = Color32::FromColor(c);
        return std::any_of(mesh.Vertices().begin(), mesh.Vertices().end(), [&](const Vertex& v) { return v.color == want; });
    };
    for (const char* path : {"Model", "Model/Distant"}) {
        const Mesh& first = *Part(path).GetMesh();
        const Mesh& second = *other.GetTransform().Find(path)->GetGameObject().GetComponent<MeshRenderer>()->GetMesh();
        ASSERT_NE(&first, &second) << path;
        ASSERT_EQ(first.Vertices().size(), second.Vertices().size()) << path;
        for (size_t i = 0; i < first.Vertices().size(); ++i)
            ASSERT_EQ(first.Vertices()[i].position, second.Vertices()[i].position) << path << " vertex " << i;
        EXPECT_TRUE(has(first, paint) && !has(first, red)) << path;
        EXPECT_TRUE(has(second, red) && !has(second, paint)) << path;
    }
}

} // namespace
