#pragma once
// How finely a mesh's texture coordinates run over its surface, per vertex: log2 of the texture
// units per metre of model space (the geometric mean of the two directions). With it the vertex
// shader works out a texture's mip level from the distance and the angle of view, which a software
// rasteriser does far more cheaply than from the per-pixel derivatives. Plain C++, no GL.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace Platform {

// What a vertex no textured triangle touches gets: fine enough that it always magnifies.
inline constexpr float NoUvDensity = -16.0f;

// One value per vertex: the greatest over the triangles that use it (where two mappings meet, the
// coarser mip rather than shimmer). Triangles with no area in space or in texture coordinates, and
// indices past the vertices, are skipped. `out` is reused.
void UvDensityLog2(std::span<const Vertex> vertices, std::span<const uint32_t> indices, std::vector<float>& out);

} // namespace Platform
