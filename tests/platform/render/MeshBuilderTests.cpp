// Procedural meshes: sizes, counts, and that every triangle's winding agrees with its normals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/MeshBuilder.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Front faces wind clockwise seen from the front: Cross(b - a, c - a) points out along the normal.
void ExpectConsistent(const Mesh& mesh, const std::string& what) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    // ASSERT leaves only this helper, not the calling test. It has to come before the triangle
    // loop, which would otherwise read past the indices or vertices.
    ASSERT_EQ(idx.size() % 3, 0u) << what;
    for (uint32_t i : idx) ASSERT_LT(i, v.size()) << what;
    for (const Vertex& vertex : v) EXPECT_NEAR(vertex.normal.Magnitude(), 1.0f, 1e-4f) << what;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        // A triangle with no area has no direction to compare. The limit is on the squared length,
        // so it skips cross products shorter than 1e-6, an area of 5e-7.
        if (face.SqrMagnitude() < 1e-12f) continue;
        // The sum is not normalised because only the sign of the dot product matters; it also
        // suits smooth shapes, whose three corner normals differ.
        const Vector3 n = a.normal + b.normal + c.normal;
        EXPECT_GT(Vector3::Dot(face, n), 0.0f) << what << " triangle " << t / 3;
    }
}

TEST(MeshBuilder, ShapesHaveTheirSizeCountsAndOutwardWinding) {
    // A zero x or z in size means that extent is not checked. Height is checked in every case, so
    // the 0 of the plane and the ring is a real expectation.
    struct Case {
        std::string name;
        std::function<MeshPtr()> build;
        size_t vertices, triangles;
        Vector3 size;
    };
    // Flat faces do not share vertices, which is what the sums count. The bevelled box has 6 faces
    // and 12 edge strips of 4 vertices and 8 corners of 3, so 96, with 12 + 24 + 8 = 44 triangles.
    // A cylinder segment has 4 side vertices and 3 for each cap; at a zero top radius the side
    // shrinks to a triangle and one cap goes, leaving 3 + 3. The plane does share: 2 divisions
    // give 3 x 3 vertices. The ring repeats its first pair at the seam, so 17 x 2 = 34.
    const std::vector<Case> cases = {
        {"box", [] { return MeshBuilder::Box({2, 1, 4}); }, 24, 12, {2, 1, 4}},
        {"bevelled box", [] { return MeshBuilder::BevelledBox({2, 1, 4}, 0.2f); }, 6 * 4 + 12 * 4 + 8 * 3, 6 * 2 + 12 * 2 + 8, {2, 1, 4}},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 0.5f, 2, 8); }, 8 * (4 + 3 + 3), 8 * 4, {1, 2, 1}},
        {"cone", [] { return MeshBuilder::Cylinder(1, 0, 2, 6); }, 6 * (3 + 3), 6 * 2, {0, 2, 0}},
        {"plane", [] { return MeshBuilder::Plane(10, 4, 2); }, 9, 8, {10, 0, 4}},
        {"sphere", [] { return MeshBuilder::Sphere(1, 8, 4); }, 8 * (3 + 3) + 8 * 2 * 4, 8 * 2 + 8 * 2 * 2, {2, 2, 2}},
        {"ring", [] { return MeshBuilder::Ring(2, 3, 16); }, 34, 32, {6, 0, 6}},
    };
    for (const Case& c : cases) {
        const MeshPtr mesh = c.build();
        EXPECT_EQ(mesh->Vertices().size(), c.vertices) << c.name;
        EXPECT_EQ(mesh->TriangleCount(), c.triangles) << c.name;
        const Vector3 size = mesh->GetBounds().Size();
        // The cone's x/z extent depends on the segment count; check only what is exact.
        if (c.size.x > 0) {
            EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        }
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        if (c.size.z > 0) {
            EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        }
        EXPECT_TRUE(mesh->GetBounds().center == Vector3::Zero()) << c.name;
        ExpectConsistent(*mesh, c.name);
    }
}

TEST(MeshBuilder, FlatFacesFaceAwayFromTheCentreAndPlanesFaceUp) {
    // These shapes are convex and centred on the origin, so an outward normal has a positive dot
    // product with the position. ExpectConsistent alone would accept a mesh with both normals and
    // winding turned inward.
    for (const MeshPtr& mesh : {MeshBuilder::Box({1, 1, 1}), MeshBuilder::BevelledBox({1, 2, 3}, 0.3f),
                                MeshBuilder::Sphere(2, 6, 4)}) {
        for (const Vertex& v : mesh->Vertices()) EXPECT_GT(Vector3::Dot(v.position, v.normal), 0.0f);
    }
    const MeshPtr plane = MeshBuilder::Plane(3, 3, 4);
    for (const Vertex& v : plane->Vertices()) EXPECT_TRUE(v.normal == Vector3::Up());
    const MeshPtr smooth = MeshBuilder::Cylinder(1, 1, 1, 12, true);
    ExpectConsistent(*smooth, "smooth cylinder");
}

TEST(MeshBuilder, BadArgumentsAreClampedWithAWarning) {
    TestSupport::LogCapture log;
    // One segment is raised to 3, each with two side triangles and one per cap, which makes 12.
    EXPECT_EQ(MeshBuilder::Cylinder(1, 1, 1, 1)->TriangleCount(), size_t(3 * 4)); // 3 segments
    // Counted before the other bad arguments below, which may log warnings of their own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // A bevel larger than the box is clamped below half the smallest side.
    const MeshPtr b = MeshBuilder::BevelledBox({1, 1, 1}, 5.0f);
    // The bevel cuts into the box and does not grow it: the outer size stays 1 even when 5 was
    // asked for.
    EXPECT_NEAR(b->GetBounds().Size().x, 1.0f, 1e-4f);
    ExpectConsistent(*b, "over-bevelled box");
    // Negative or non-finite sizes make an empty-sized mesh, not NaNs.
    const MeshPtr n = MeshBuilder::Box({-1, std::nanf(""), 2});
    // Each side is treated alone: -1 and NaN become 0, and the valid 2 is kept.
    EXPECT_TRUE(n->GetBounds().Size() == Vector3(0, 0, 2));
}

TEST(MeshBuilder, MergeTransformsTintsAndKeepsMirroredPartsOutward) {
    const MeshPtr box = MeshBuilder::Box({1, 1, 1});
    // Parts hold plain pointers, so the box must stay alive until Merge has returned.
    const MeshPart parts[] = {
        {box.get(), Matrix4x4::Translate({5, 0, 0}), Color32(255, 0, 0)},
        {box.get(), Matrix4x4::TRS({-5, 0, 0}, Quaternion::Euler(0, 45, 0), {2, 1, 1}), Color32(0, 255, 0)},
        {box.get(), Matrix4x4::Scale({-1, 1, 1}), Color32(255, 255, 255)}, // mirrored
    };
    const MeshPtr merged = MeshBuilder::Merge(parts);
    // Three boxes of 24 vertices. The indexing below relies on this count.
    ASSERT_EQ(merged->Vertices().size(), 72u);
    EXPECT_EQ(merged->TriangleCount(), 36u);
    EXPECT_EQ(merged->SubMeshCount(), 1u);
    // Parts are appended in order: the red box starts at vertex 0, the green one at 24 and the
    // mirrored one at 48.
    EXPECT_TRUE(merged->Vertices()[0].color == Color32(255, 0, 0));
    EXPECT_TRUE(merged->Vertices()[24].color == Color32(0, 255, 0));
    // The red box is centred at x = 5 with a half width of 0.5.
    EXPECT_NEAR(merged->GetBounds().Max().x, 5.5f, 1e-4f);
    // A scale of -1 on one axis reverses the winding, so the third part passes only if its
    // triangles are turned back.
    ExpectConsistent(*merged, "merged");
    // Normals follow the non-uniform scale's inverse-transpose and stay unit length.
    for (size_t i = 24; i < 48; ++i) {
        // The part's own centre is subtracted first, because outward is measured from there and
        // not from the merged mesh's origin.
        const Vertex& v = merged->Vertices()[i];
        EXPECT_GT(Vector3::Dot(v.position - Vector3(-5, 0, 0), v.normal), 0.0f);
    }
}

} // namespace
