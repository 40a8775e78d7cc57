// How finely texture coordinates run over a mesh, per vertex: what the worked-out mip levels start from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/UvDensity.h"

namespace {

using namespace Platform;

TEST(UvDensity, IsLog2OfTextureUnitsPerMetreWhateverTheMeshSize) {
    struct Case {
        float width, depth;
        Vector2 uvScale;
        float expected; // log2 of texture units per metre, geometric mean of the two directions
    } cases[] = {
        {1, 1, {1, 1}, 0.0f},
        {8, 8, {1, 1}, -3.0f},     // one repeat over 8 m
        {8, 8, {4, 4}, -1.0f},     // four repeats over 8 m
        {4, 16, {1, 1}, -3.0f},    // 1/4 and 1/16 per metre: their mean is 1/8
        {100, 100, {50, 50}, -1.0f},
    };
    std::vector<float> density;
    for (const Case& c : cases) {
        const MeshPtr plane = MeshBuilder::Plane(c.width, c.depth, 3, c.uvScale);
        UvDensityLog2(plane->Vertices(), plane->Indices(), density);
        ASSERT_EQ(density.size(), plane->Vertices().size());
        for (float d : density) EXPECT_NEAR(d, c.expected, 1e-4f) << c.width << " x " << c.depth;
    }
}

TEST(UvDensity, DegenerateTrianglesBadIndicesAndUnusedVerticesFallBackToMagnifying) {
    std::vector<Vertex> v(6);
    v[0].position = {0, 0, 0};
    v[1].position = {1, 0, 0};
    v[2].position = {0, 0, 1};
    v[1].uv = {2, 0};
    v[2].uv = {0, 2};
    v[3].position = {5, 0, 0}; // shares its uv with its neighbours: no texture area
    v[4].position = {6, 0, 0};
    v[5].position = {5, 0, 1};
    const std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5, 0, 1, 99, 0, 1};
    std::vector<float> density;
    UvDensityLog2(v, indices, density);
    EXPECT_NEAR(density[0], 1.0f, 1e-5f);
    EXPECT_NEAR(density[2], 1.0f, 1e-5f);
    for (int i : {3, 4, 5}) EXPECT_EQ(density[size_t(i)], NoUvDensity);
    for (float d : density) EXPECT_TRUE(std::isfinite(d));
}

} // namespace
