/*
 * Builds meshes from rows of points: Lathe turns a profile into circles, and Build skins a row of
 * outlines with quads. Build first sums face normals over a grid of rows by points, then emits two
 * triangles per wanted quad through a cache of corners, and adds end caps with vertices of their
 * own. Apply comes last, once the arrays are complete, so that the bounds and version match them.
 */
#include "platform/render/LoftMesh.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace Platform::LoftMesh {

MeshPtr Build(std::span<const Outline> outlines, const QuadColor& color, const Options& options) {
    auto mesh = std::make_shared<Mesh>("Loft");
    const size_t rows = outlines.size();
    const size_t points = rows ? outlines[0].size() : 0;
    // A single outline has no band to fill, and needing two keeps rows - 1, the divisor of the v
    // coordinate, above zero.
    if (rows < 2 || points < 3) return mesh;
    for (const Outline& o : outlines)
        if (o.size() != points) return mesh;

    auto at = [&](size_t row, size_t point) { return outlines[row][point % points]; };
    // Area-weighted face normals summed at each corner: smooth across the surface, and a zero-sized
    // quad (a repeated point or outline) adds nothing, which leaves a crease.
    std::vector<Vector3> normals(rows * points, Vector3::Zero());
    for (size_t r = 0; r + 1 < rows; ++r)
        for (size_t p = 0; p < points; ++p) {
            const Vector3 a = at(r, p), b = at(r, p + 1), c = at(r + 1, p + 1), d = at(r + 1, p);
            // Each cross product is twice its triangle's area long, so larger faces weigh more.
            // Quads that the colour callback leaves out count too, which keeps the shading at a
            // hole's edge the same as on the full surface.
            const Vector3 n = Vector3::Cross(b - a, c - a) + Vector3::Cross(c - a, d - a);
            for (const size_t index : {r * points + p, r * points + (p + 1) % points, (r + 1) * points + (p + 1) % points,
                                       (r + 1) * points + p})
                normals[index] = normals[index] + n;
        }
    for (Vector3& n : normals) n = n.SqrMagnitude() > 1e-20f ? n.Normalized() : Vector3::Up();

    auto& vertices = mesh->Vertices();
    auto& indices = mesh->Indices();
    // Neighbouring quads of one colour share their corners (a software rasteriser shades each
    // vertex of an indexed draw once); the seam where an outline closes keeps its own uvs.
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> shared(rows * (points + 1));
    // Finds or adds the vertex for a grid corner in one colour. With 8 points, point 8 takes its
    // position and normal from point 0 but has its own slot, so u ends at 1 instead of jumping
    // back to 0.
    auto corner = [&](size_t row, size_t point, Color32 c) {
        const uint32_t key = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
        auto& slot = shared[row * (points + 1) + point];
        for (const auto& [k, index] : slot)
            if (k == key) return index;
        const Vector3 n = normals[row * points + point % points];
        const auto index = uint32_t(vertices.size());
        vertices.push_back({at(row, point) + n * options.offset, n,
                            {float(point) / float(points), float(row) / float(rows - 1)}, c});
        slot.emplace_back(key, index);
        return index;
    };
    for (size_t r = 0; r + 1 < rows; ++r)
        for (size_t p = 0; p < points; ++p) {
            Color32 c(255, 255, 255, 255);
            if (!color(int(r), int(p), c)) continue;
            // Here d lies diagonally opposite a, so both triangles use the diagonal and winding of
            // the normal sum above.
            const uint32_t a = corner(r, p, c), b = corner(r, p + 1, c), d = corner(r + 1, p + 1, c), e = corner(r + 1, p, c);
            indices.insert(indices.end(), {a, b, d, a, d, e});
        }
    // Flat fans from each end outline's centre, facing away from the loft.
    auto cap = [&](size_t row, bool last) {
        Vector3 centre = Vector3::Zero();
        for (const Vector3& p : outlines[row]) centre = centre + p;
        centre = centre / float(points);
        Vector3 normal = Vector3::Zero();
        // Summed round the closed outline, this gives the face normal at twice the area. A
        // counter-clockwise outline in XY gives +Z, which suits the last cap and is flipped for
        // the first.
        for (size_t p = 0; p < points; ++p) normal = normal + Vector3::Cross(at(row, p) - centre, at(row, p + 1) - centre);
        if (!last) normal = -normal;
        normal = normal.SqrMagnitude() > 1e-20f ? normal.Normalized() : Vector3::Forward();
        const auto base = uint32_t(vertices.size());
        vertices.push_back({centre, normal, {0.5f, 0.5f}, options.capColor});
        for (size_t p = 0; p < points; ++p) vertices.push_back({at(row, p), normal, {0, 0}, options.capColor});
        for (uint32_t p = 0; p < points; ++p) {
            const uint32_t i = base + 1 + p, j = base + 1 + (p + 1) % uint32_t(points);
            // The first cap's winding is reversed to agree with its flipped normal; otherwise it
            // would face into the loft.
            if (last)
                indices.insert(indices.end(), {base, i, j});
            else
                indices.insert(indices.end(), {base, j, i});
        }
    };
    if (options.capFirst) cap(0, false);
    if (options.capLast) cap(rows - 1, true);
    mesh->Apply();
    return mesh;
}

std::vector<Outline> Lathe(std::span<const Vector2> profile, int segments) {
    std::vector<Outline> circles;
    // Build rejects outlines of fewer than 3 points.
    segments = std::max(segments, 3);
    circles.reserve(profile.size());
    for (const Vector2& p : profile) {
        Outline circle;
        circle.reserve(size_t(segments));
        for (int k = 0; k < segments; ++k) {
            const float a = 2.0f * Math::Pi * float(k) / float(segments);
            // The angle stops one step short of a full turn, as Build closes the outline itself.
            // Radius 2 with 4 segments gives (y, z) of about (2, 0), (0, 2), (-2, 0), (0, -2).
            circle.emplace_back(p.x, p.y * std::cos(a), p.y * std::sin(a));
        }
        circles.push_back(std::move(circle));
    }
    return circles;
}

} // namespace Platform::LoftMesh
