// What a camera draws: culling, instanced batches, and the order of blended things.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StripRenderer.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

class RenderQueueTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime t;
    Camera* camera = nullptr;
    MeshPtr box = MeshBuilder::Box({1, 1, 1});
    MeshPtr ball = MeshBuilder::Sphere(0.5f, 6, 4);
    MaterialPtr red = Material::Create(ShaderKind::Lit, Color(1, 0, 0));
    MaterialPtr blue = Material::Create(ShaderKind::Lit, Color(0, 0, 1));
    MaterialPtr glass = Material::Create(ShaderKind::Glass, Color(1, 1, 1, 0.4f));
    RenderQueue queue;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        t.Load([this](Scene& scene) {
            GameObject& go = scene.CreateObject("Camera");
            camera = &go.AddComponent<Camera>();
        });
    }
    MeshRenderer& Add(const char* name, Vector3 at, MeshPtr mesh, MaterialPtr material) {
        GameObject& go = t.runtime.CreateObject(name);
        go.GetTransform().SetPosition(at);
        return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }
    void Build() {
        const Matrix4x4 vp = camera->ViewProjectionMatrix();
        queue.Build({vp, camera->GetTransform().Position(), Frustum(vp)}, MeshRenderer::Enabled(t.runtime),
                    ParticleSystem::Enabled(t.runtime), StripRenderer::Enabled(t.runtime), &t.runtime);
    }
};

TEST_F(RenderQueueTest, RenderersSharingMeshAndMaterialBecomeOneInstancedBatch) {
    // All within one distance band (under 16 m), so each kind is exactly one batch.
    for (int i = 0; i < 200; ++i) {
        MeshRenderer& r = Add("Box", {float(i % 10) - 5, 0, 9 + 0.3f * float(i / 10)}, box, red);
        MaterialPropertyBlock block; // per-renderer colours do not split the batch
        block.SetColor(ShaderProperty::Color, Color(float(i) / 200.0f, 1, 1));
        r.SetPropertyBlock(block);
    }
    for (int i = 0; i < 30; ++i) Add("BlueBox", {float(i % 10) - 5, 2, 12}, box, blue);
    for (int i = 0; i < 30; ++i) Add("BlueBall", {float(i % 10) - 5, 4, 12}, ball, blue);
    Build();
    ASSERT_EQ(queue.Opaque().size(), 3u);
    size_t total = 0;
    for (const DrawItem& item : queue.Opaque()) total += item.instanceCount;
    EXPECT_EQ(total, 260u);
    const DrawItem* reds = nullptr;
    for (const DrawItem& item : queue.Opaque())
        if (item.material == red.get()) reds = &item;
    ASSERT_NE(reds, nullptr);
    EXPECT_EQ(reds->instanceCount, 200u);
    // Block colours go into the instances; within a batch the nearest comes first.
    float previous = 0.0f;
    for (uint32_t i = reds->firstInstance; i < reds->firstInstance + reds->instanceCount; ++i) {
        const InstanceData& d = queue.Instances()[i];
        EXPECT_FLOAT_EQ(d.color[1], 1.0f);
        // Sorted by the nearest point of each box, which is within half a diagonal of its centre.
        const float distance = Vector3(d.row0[3], d.row1[3], d.row2[3]).Magnitude();
        EXPECT_GE(distance, previous - 0.9f);
        previous = distance;
    }
    EXPECT_TRUE(queue.Blended().empty());
}

TEST_F(RenderQueueTest, DistanceBandsAndInfluenceSplitBatchesNearestFirst) {
    for (int i = 0; i < 6; ++i) Add("Row", {0, 0, 5.0f + 40.0f * float(i)}, box, red); // 5 m .. 205 m
    Add("Near", {0, 0, 12}, box, red);
    const Reach glow = Reach::Sphere({0, 0, 5}, 2.0f);
    const Matrix4x4 vp = camera->ViewProjectionMatrix();
    queue.Build({vp, Vector3::Zero(), Frustum(vp)}, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime, {&glow, 1});
    // Bands below 16, 32, 64, 128, 256 m hold 1 (and the glowing one apart), 0, 1, 2, 2 boxes.
    ASSERT_EQ(queue.Opaque().size(), 5u);
    EXPECT_TRUE(queue.Opaque()[0].influenced != queue.Opaque()[1].influenced);
    for (size_t i = 2; i < queue.Opaque().size(); ++i) {
        EXPECT_FALSE(queue.Opaque()[i].influenced);
        EXPECT_GE(queue.Opaque()[i].distance, queue.Opaque()[i - 1].distance);
    }
}

// A renderer that takes no projectors is influenced by lights alone, and never batches with one
// that takes them.
TEST_F(RenderQueueTest, ARendererTakingNoProjectorsIsLeftOutOfTheirReach) {
    Add("Deck", {0, 0, 8}, box, red);
    Add("Floor", {0.5f, 0, 8}, box, red).receiveProjectors = false;
    Add("LitFloor", {0, 0, 12}, box, red).receiveProjectors = false;
    const Reach reaches[] = {Reach::Projector(Bounds({0, 0, 8}, {3, 3, 3})), Reach::Sphere({0, 0, 12}, 1.0f)};
    const Matrix4x4 vp = camera->ViewProjectionMatrix();
    queue.Build({vp, Vector3::Zero(), Frustum(vp)}, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime, reaches);
    ASSERT_EQ(queue.Opaque().size(), 3u);
    for (const DrawItem& item : queue.Opaque()) {
        ASSERT_EQ(item.instanceCount, 1u);
        const float z = queue.Instances()[item.firstInstance].row2[3];
        const float x = queue.Instances()[item.firstInstance].row0[3];
        const bool deck = z < 10.0f && x < 0.25f, litFloor = z > 10.0f;
        EXPECT_EQ(item.influenced, deck || litFloor) << x << ", " << z;
        EXPECT_EQ(item.projected, deck) << x << ", " << z;
    }
}

TEST_F(RenderQueueTest, WhatIsOutOfViewDisabledOrElsewhereIsNotDrawn) {
    Add("Ahead", {0, 0, 10}, box, red);
    Add("Behind", {0, 0, -10}, box, red);
    Add("FarLeft", {-500, 0, 10}, box, red);
    Add("Beyond", {0, 0, 5000}, box, red);
    Add("Off", {0, 1, 10}, box, red).SetEnabled(false);
    Add("Hidden", {0, 2, 10}, box, red).GetGameObject().SetActive(false);
    Add("NoMesh", {0, 3, 10}, nullptr, red);
    Add("NoMaterial", {0, 4, 10}, box, nullptr);
    TestSupport::TestRuntime other; // another runtime's renderers are not ours
    other.Load([&](Scene& scene) { scene.CreateObject("Elsewhere").AddComponent<MeshRenderer>(box, red); });
    Build();
    ASSERT_EQ(queue.Opaque().size(), 1u);
    EXPECT_EQ(queue.Opaque()[0].instanceCount, 1u);
    EXPECT_EQ(queue.CulledCount(), 3);
}

TEST_F(RenderQueueTest, APropPastItsCullDistanceIsSkippedMeasuredToItsNearestPoint) {
    // Unit boxes ahead: the near face of the one at 40.5 m is 40 m away.
    Add("Near", {0, 0, 30}, box, red).cullDistance = 40.0f;
    Add("Edge", {0, 0, 40.5f}, box, red).cullDistance = 40.0f;
    Add("Far", {0, 0, 41}, box, red).cullDistance = 40.0f;
    Add("Unlimited", {0, 0, 200}, box, red);
    Build();
    uint32_t drawn = 0;
    for (const auto& item : queue.Opaque()) drawn += item.instanceCount;
    EXPECT_EQ(drawn, 3u);
    EXPECT_EQ(queue.CulledCount(), 1);
}

TEST_F(RenderQueueTest, LevelsOfDetailSwapTogetherMeasuredFromTheSameAncestor) {
    // A model at `at` m ahead: a detailed part on it, a wheel-like part 3 m nearer on a child, and a
    // stand-in; all measure from the model, so exactly one set is drawn whatever the part's offset.
    struct Case {
        float at;
        const char* drawn;
    };
    for (const Case c : {Case{10, "near"}, Case{34.9f, "near"}, Case{35, "far"}, Case{80, "far"}}) {
        SCOPED_TRACE(c.at);
        GameObject& model = t.runtime.CreateObject("Model");
        model.GetTransform().SetPosition({0, 0, c.at});
        model.AddComponent<MeshRenderer>(box, red).lodMaxDistance = 35.0f;
        GameObject& part = t.runtime.CreateObject("Part");
        part.GetTransform().SetParent(&model.GetTransform(), false);
        part.GetTransform().SetLocalPosition({0, 0, -3});
        auto& partRenderer = part.AddComponent<MeshRenderer>(ball, red);
        partRenderer.lodMaxDistance = 35.0f;
        partRenderer.lodOriginUp = 1;
        GameObject& standIn = t.runtime.CreateObject("StandIn");
        standIn.GetTransform().SetParent(&model.GetTransform(), false);
        auto& standInRenderer = standIn.AddComponent<MeshRenderer>(box, blue);
        standInRenderer.lodMinDistance = 35.0f;
        standInRenderer.lodOriginUp = 5; // past the top: the topmost, the model
        Build();
        std::vector<const Material*> materials;
        for (const DrawItem& item : queue.Opaque()) materials.push_back(item.material);
        if (std::string(c.drawn) == "near")
            EXPECT_EQ(materials, (std::vector<const Material*>{red.get(), red.get()}));
        else
            EXPECT_EQ(materials, std::vector<const Material*>{blue.get()});
        EXPECT_EQ(queue.CulledCount(), std::string(c.drawn) == "near" ? 1 : 2);
        t.runtime.Destroy(model);
        t.Frame();
    }
}

TEST_F(RenderQueueTest, OpaqueThingsWhollyPastTheFogEndAreLeftOutGlassIsNot) {
    // Camera at the origin looking along +Z, fog full at 100 m of view depth.
    Add("Inside", {0, 0, 90}, box, red);
    Add("Straddling", {0, 0, 100.4f}, box, red); // its near face at 99.9 m
    Add("Beyond", {0, 0, 101}, box, red);
    Add("OffAxis", {60, 0, 95}, box, red);        // 111 m away, yet only 94.5 m deep: not fogged
    Add("GlassBeyond", {0, 3, 120}, box, glass);
    const Matrix4x4 vp = camera->ViewProjectionMatrix();
    ViewInfo view{vp, Vector3::Zero(), Frustum(vp)};
    view.forward = Vector3::Forward();
    view.fogEnd = 100.0f;
    queue.Build(view, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime);
    uint32_t drawn = 0;
    for (const auto& item : queue.Opaque()) drawn += item.instanceCount;
    EXPECT_EQ(drawn, 3u);
    EXPECT_EQ(queue.FoggedCount(), 1);
    EXPECT_EQ(queue.Blended().size(), 1u);
}

TEST_F(RenderQueueTest, BlendedThingsAreSortedBackToFrontAfterGroundMarks) {
    Add("Near", {0, 0, 5}, box, glass);
    Add("Far", {0, 0, 30}, box, glass);
    Add("Middle", {0, 0, 15}, box, glass);
    GameObject& smoke = t.runtime.CreateObject("Smoke");
    smoke.GetTransform().SetPosition({0, 0, 20});
    auto& ps = smoke.AddComponent<ParticleSystem>();
    ps.settings.shape = ParticleShape::Point;
    ps.settings.startSpeed = {0, 0};
    ps.Emit(5);
    auto& skids = t.runtime.CreateObject("Skids").AddComponent<StripRenderer>();
    const int first = skids.AddPoint({0, 0, 40}, Vector3::Up(), 0.3f);
    skids.AddPoint({0, 0, 41}, Vector3::Up(), 0.3f, 1.0f, first);
    t.Frame(); // bring the new objects alive
    Build();
    const auto& blended = queue.Blended();
    ASSERT_EQ(blended.size(), 5u);
    EXPECT_EQ(blended[0].mesh, &skids.GetMesh()); // ground marks first, however far
    std::vector<float> distances;
    for (size_t i = 1; i < blended.size(); ++i) distances.push_back(blended[i].distance);
    EXPECT_TRUE(std::is_sorted(distances.rbegin(), distances.rend()));
    EXPECT_EQ(blended[2].particles, &ps);
    EXPECT_TRUE(queue.Opaque().empty());
}

TEST_F(RenderQueueTest, WhatANearWallWhollyHidesIsLeftOutGivenAViewport) {
    Add("Wall", {0, 0, 10}, box, red).GetTransform().SetLocalScale({12, 12, 0.5f});
    Add("Hidden", {1, 0, 25}, box, blue);
    Add("HiddenGlass", {-1, 0, 25}, box, glass);
    Add("PeeksOut", {16, 0, 25}, ball, blue);    // partly past the wall's edge
    Add("InFront", {0, 0, 5}, ball, red);
    const Matrix4x4 vp = camera->ViewProjectionMatrix();
    ViewInfo view{vp, Vector3::Zero(), Frustum(vp)};
    auto drawn = [&] {
        uint32_t n = 0;
        for (const DrawItem& item : queue.Opaque()) n += item.instanceCount;
        return n + uint32_t(queue.Blended().size());
    };
    queue.Build(view, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime);
    EXPECT_EQ(drawn(), 5u) << "no viewport size: no occlusion culling";
    EXPECT_EQ(queue.OccludedCount(), 0);
    view.viewportWidth = 1280;
    view.viewportHeight = 720;
    queue.Build(view, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime);
    EXPECT_EQ(drawn(), 3u);
    EXPECT_EQ(queue.OccludedCount(), 2);
    EXPECT_TRUE(queue.Blended().empty());
    // The wall covers the middle of the view; the corners still show the sky.
    EXPECT_TRUE(queue.Occlusion().RectHidden(560, 280, 720, 440, 0.999f));
    EXPECT_FALSE(queue.Occlusion().RectHidden(0, 0, 64, 64, 0.999f));
}

TEST_F(RenderQueueTest, SubmeshesDrawWithTheirOwnSlotAndBlocksFeedInstanceValues) {
    auto mesh = std::make_shared<Mesh>("Two parts");
    const MeshPtr b = MeshBuilder::Box({1, 1, 1});
    mesh->Vertices() = b->Vertices();
    mesh->Indices() = b->Indices();
    mesh->SetSubMeshes({{0, 18}, {18, 18}});
    mesh->Apply();
    MeshRenderer& r = Add("Parts", {0, 0, 8}, mesh, red);
    r.SetSharedMaterials({red, glass});
    auto lamp = Material::Create(ShaderKind::Lit, Color(0.3f, 0, 0));
    lamp->SetColor(ShaderProperty::EmissionColor, Color(8, 0.5f, 0.5f));
    lamp->SetFloat(ShaderProperty::Intensity, 0.1f);
    Add("Lamp", {1, 0, 8}, box, lamp);
    Build();
    ASSERT_EQ(queue.Opaque().size(), 2u);
    ASSERT_EQ(queue.Blended().size(), 1u);
    EXPECT_EQ(queue.Blended()[0].subMesh, 1u);
    for (const DrawItem& item : queue.Opaque()) {
        if (item.material != lamp.get()) continue;
        const InstanceData& d = queue.Instances()[item.firstInstance];
        EXPECT_NEAR(d.emission[0], 0.8f, 1e-5f); // "_EmissionColor" x "_Intensity"
    }
}

// A renderer's tint multiplies what its block or material gives, colour and emission alike.
TEST_F(RenderQueueTest, ATintMultipliesTheBlocksColourAndTheEmission) {
    auto lamp = Material::Create(ShaderKind::Lit, Color(0.3f, 0, 0));
    lamp->SetColor(ShaderProperty::EmissionColor, Color(1, 0.5f, 0.5f));
    MeshRenderer& r = Add("Lamp", {0, 0, 8}, box, lamp);
    MaterialPropertyBlock block;
    block.SetColor(ShaderProperty::Color, Color(0.8f, 0.6f, 0.4f));
    r.SetPropertyBlock(block);
    r.tint = Color(0.5f, 0.5f, 0.25f, 1.0f);
    Build();
    ASSERT_EQ(queue.Opaque().size(), 1u);
    const InstanceData& d = queue.Instances()[queue.Opaque()[0].firstInstance];
    EXPECT_NEAR(d.color[0], 0.4f, 1e-5f);
    EXPECT_NEAR(d.color[2], 0.1f, 1e-5f);
    EXPECT_NEAR(d.emission[0], 0.5f, 1e-5f);
    EXPECT_NEAR(d.emission[1], 0.25f, 1e-5f);
}

} // namespace

// One merged mesh of five boxes, the way a city block merges its buildings: each of the first four
// a piece (MeshPiece), the fifth in no piece.
class PiecesTest : public RenderQueueTest {
protected:
    static constexpr uint32_t BoxIndices = 36;
    MeshPtr Block(const std::vector<Matrix4x4>& places, size_t pieceCount) {
        std::vector<MeshPart> parts;
        for (const Matrix4x4& m : places) parts.push_back({box.get(), m});
        MeshPtr mesh = MeshBuilder::Merge(parts);
        std::vector<MeshPiece> pieces;
        for (size_t i = 0; i < pieceCount; ++i)
            pieces.push_back({uint32_t(i) * BoxIndices, BoxIndices, box->GetBounds().Transformed(places[i])});
        mesh->SetPieces(pieces);
        return mesh;
    }
    // Which of the mesh's boxes the opaque draws cover, and in how many draws.
    std::vector<bool> DrawnBoxes(size_t boxes, int& draws) {
        std::vector<bool> drawn(boxes, false);
        draws = 0;
        for (const DrawItem& item : queue.Opaque()) {
            ++draws;
            const uint32_t first = item.indexCount ? item.firstIndex : 0;
            const uint32_t count = item.indexCount ? item.indexCount : uint32_t(item.mesh->Indices().size());
            for (uint32_t i = first; i < first + count; i += BoxIndices) drawn[i / BoxIndices] = true;
        }
        return drawn;
    }
};

TEST_F(PiecesTest, PiecesAreCulledOnTheirOwnAndNeighboursInViewGoAsOneDraw) {
    const std::vector<Matrix4x4> places = {
        Matrix4x4::TRS({0, 0, 10}, Quaternion::Identity(), {12, 12, 0.5f}), // a near wall
        Matrix4x4::Translate({0, 0, 5}),                                   // in front of it
        Matrix4x4::Translate({1, 0, 25}),                                  // behind it
        Matrix4x4::Translate({0, 0, -10}),                                 // behind the camera
        Matrix4x4::Translate({1, 0, 26}),                                  // behind it too, in no piece
    };
    Add("Block", Vector3::Zero(), Block(places, 4), red);
    const Matrix4x4 vp = camera->ViewProjectionMatrix();
    ViewInfo view{vp, Vector3::Zero(), Frustum(vp)};
    view.viewportWidth = 1280;
    view.viewportHeight = 720;
    queue.Build(view, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime);
    int draws = 0;
    EXPECT_EQ(DrawnBoxes(places.size(), draws), (std::vector<bool>{true, true, false, false, true}));
    // The wall and the box before it follow each other in the indices: one draw; the rest of the
    // mesh goes with the renderer, which the wall does not wholly hide.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(queue.OccludedCount(), 1);

    // A light reaching the box before the wall lights that piece, not the wall; what is in no piece
    // goes with the renderer, which the light reaches.
    const Reach lamp = Reach::Sphere({0, 0, 4}, 1.0f);
    queue.Build(view, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime, std::span(&lamp, 1));
    EXPECT_EQ(DrawnBoxes(places.size(), draws), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(draws, 3);
    for (const DrawItem& item : queue.Opaque()) EXPECT_EQ(item.influenced, item.firstIndex != 0) << item.firstIndex;

    // Without occlusion culling only the frustum drops a piece.
    view.viewportWidth = view.viewportHeight = 0;
    queue.Build(view, MeshRenderer::Enabled(t.runtime), {}, {}, &t.runtime);
    EXPECT_EQ(DrawnBoxes(places.size(), draws), (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(PiecesTest, PiecesThatOverlapRunBackwardsOrLeaveSubmeshZeroAreDroppedAndDrawnWithTheRest) {
    TestSupport::LogCapture log;
    const std::vector<Matrix4x4> places = {Matrix4x4::Translate({0, 0, 5}), Matrix4x4::Translate({2, 0, 5}),
                                           Matrix4x4::Translate({-2, 0, 5})};
    MeshPtr mesh = Block(places, 0);
    const Bounds any = box->GetBounds();
    struct Case {
        const char* what;
        std::vector<MeshPiece> pieces;
        size_t kept;
    } cases[] = {
        {"in order", {{0, 36, any}, {36, 36, any}, {72, 36, any}}, 3},
        {"overlapping", {{0, 48, any}, {36, 36, any}}, 1},
        {"backwards", {{72, 36, any}, {0, 36, any}}, 1},
        {"past the indices", {{72, 72, any}}, 0},
        {"not whole triangles", {{0, 35, any}, {1, 36, any}}, 0},
        {"empty", {{0, 0, any}}, 0},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        mesh->SetPieces(c.pieces);
        EXPECT_EQ(mesh->Pieces().size(), c.kept) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.kept == c.pieces.size() ? 0 : 1) << c.what;
    }
    // Whatever the pieces, every triangle is drawn once.
    mesh->SetPieces({{36, 36, box->GetBounds().Transformed(places[1])}});
    Add("Block", Vector3::Zero(), mesh, red);
    Build();
    uint32_t indices = 0;
    for (const DrawItem& item : queue.Opaque()) indices += item.indexCount ? item.indexCount : uint32_t(mesh->Indices().size());
    EXPECT_EQ(indices, 3 * BoxIndices);
}
