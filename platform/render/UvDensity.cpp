/*
 * Compares each triangle's area in texture space with its area in model space and hands the result
 * to its three corners, where the greatest value wins.
 */
#include "platform/render/UvDensity.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void UvDensityLog2(std::span<const Vertex> vertices, std::span<const uint32_t> indices, std::vector<float>& out) {
    out.assign(vertices.size(), NoUvDensity);
    const size_t n = vertices.size();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        const Vertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        // Twice the triangle's area, as is uvArea, so the factor cancels in the ratio.
        const float area = Vector3::Cross(b.position - a.position, c.position - a.position).Magnitude();
        const Vector2 du = b.uv - a.uv, dv = c.uv - a.uv;
        const float uvArea = std::fabs(du.x * dv.y - du.y * dv.x);
        // Written as !(x > limit) so that NaN is skipped too.
        if (!(area > 1e-12f) || !(uvArea > 1e-18f) || !std::isfinite(area) || !std::isfinite(uvArea)) continue;
        // Halving the log takes the square root: an area ratio of 16 gives 2, meaning 4 texture
        // units per metre.
        const float density = 0.5f * std::log2(uvArea / area);
        for (uint32_t i : {i0, i1, i2}) out[i] = std::max(out[i], density);
    }
}

} // namespace Platform
