// The loft kit the cars, tyres and rims are built with, and the clear coat's map of the surroundings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/LoftMesh.h"
#include "platform/render/ReflectionMap.h"
#include "platform/render/Texture.h"

namespace {

using namespace Platform;

// Every triangle winds as a front face towards where its corners' normals point, and those point
// away from `inside(p)`.
template <class Inside>
void ExpectFacingOut(const Mesh& mesh, Inside inside) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    ASSERT_GT(idx.size(), 0u);
    int wrongWinding = 0, inward = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (face.SqrMagnitude() < 1e-12f) continue; // a crease's zero-sized quad
        wrongWinding += Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0.0f;
        const Vector3 centre = (a.position + b.position + c.position) / 3.0f;
        inward += Vector3::Dot(face, centre - inside(centre)) <= 0.0f;
    }
    EXPECT_EQ(wrongWinding, 0);
    EXPECT_EQ(inward, 0);
}

TEST(LoftMesh, LoftsAndLathesFaceOutwardsWithTheirEndsClosed) {
    // A box lofted through squares counter-clockwise in XY towards +Z, both ends capped.
    std::vector<LoftMesh::Outline> squares;
    for (float z : {-1.0f, 0.0f, 1.0f}) squares.push_back({{1, -1, z}, {1, 1, z}, {-1, 1, z}, {-1, -1, z}});
    LoftMesh::Options capped;
    capped.capFirst = capped.capLast = true;
    int quads = 0;
    const MeshPtr box = LoftMesh::Build(squares, [&](int, int, Color32&) { return ++quads > 0; }, capped);
    EXPECT_EQ(box->TriangleCount(), size_t(2 * 8 + 2 * 4));
    ExpectFacingOut(*box, [](Vector3) { return Vector3::Zero(); });

    // A tyre-like section walked over its top outwards: faces away from the ring's core.
    const Vector2 section[] = {{-0.5f, 0.6f}, {-0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.6f}};
    const MeshPtr ring = LoftMesh::Build(LoftMesh::Lathe(section, 16), [](int, int, Color32&) { return true; });
    EXPECT_EQ(ring->TriangleCount(), size_t(3 * 16 * 2));
    ExpectFacingOut(*ring, [](Vector3 p) {
        const float r = std::sqrt(p.y * p.y + p.z * p.z);
        return Vector3(0.0f, p.y / r * 0.8f, p.z / r * 0.8f);
    });

    // The colour callback picks quads and their colours; outlines that do not match give nothing.
    const MeshPtr some = LoftMesh::Build(squares, [](int band, int segment, Color32& c) {
        c = Color32(10, 20, 30);
        return band == 1 && segment == 0;
    });
    ASSERT_EQ(some->TriangleCount(), 2u);
    EXPECT_EQ(some->Vertices()[0].color.g, 20);
    EXPECT_GT(some->Vertices()[0].position.x, 0.99f);
    std::vector<LoftMesh::Outline> uneven = squares;
    uneven[1].pop_back();
    EXPECT_EQ(LoftMesh::Build(uneven, [](int, int, Color32&) { return true; })->TriangleCount(), 0u);
}

TEST(ReflectionMap, ShowsTheSkyOutdoorsAndARoomsLampsWhereTheyAre) {
    for (const Vector3 d : {Vector3(0.3f, 0.8f, -0.5f), Vector3(-1, 0, 0), Vector3(0.2f, -0.9f, 0.4f)}) {
        const Vector3 back = ReflectionMap::FromUv(ReflectionMap::ToUv(d));
        EXPECT_NEAR(Vector3::Dot(back, d.Normalized()), 1.0f, 1e-4f);
    }
    EnvironmentSettings sky;
    sky.sunDiscSize = 0.0f;
    const Color up = ReflectionMap::Sample(Vector3::Up(), sky, nullptr);
    EXPECT_NEAR(up.b, sky.skyZenith.b, 0.02f);
    EXPECT_LT(ReflectionMap::Sample(Vector3::Down(), sky, nullptr).b, up.b) << "the ground under the car is darker";

    ReflectionRoom room;
    room.panels.push_back({Vector3(0, 1, 1), 0.2f, Color(1, 1, 1)});
    Texture map(1, 1);
    ReflectionMap::Bake(map, sky, &room);
    ASSERT_EQ(map.Width(), ReflectionMap::Width);
    ASSERT_EQ(map.Height(), ReflectionMap::Height);
    // The brightest texel, blurred or not, is where the lamp is.
    int best = -1, bx = 0, by = 0;
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (const Color32 c = map.GetPixel(x, y); c.r + c.g + c.b > best) best = c.r + c.g + c.b, bx = x, by = y;
    const Vector3 brightest =
        ReflectionMap::FromUv({(float(bx) + 0.5f) / float(map.Width()), (float(by) + 0.5f) / float(map.Height())});
    EXPECT_GT(Vector3::Dot(brightest, Vector3(0, 1, 1).Normalized()), 0.95f);
}

} // namespace
