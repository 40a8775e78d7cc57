/*
 * Builds procedural meshes as vertex and index lists, and merges placed, tinted copies of existing
 * meshes into one. Shape sizes pass through NonNegative and counts through ClampCount before any
 * geometry is made, so out-of-range numbers still give a mesh. The solids go through Writer, which
 * gives every face its own vertices and picks the winding from an outward direction; the plane and
 * the annulus write shared vertices straight into the mesh with hand-ordered indices. Either way,
 * Apply() runs after the last vertex and index are in, just before the mesh is returned.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform::MeshBuilder {
namespace {

// Appends faces to a mesh it doesn't own. It keeps references to the mesh's own vectors, so the
// mesh must outlive it. No vertex is shared between calls, which lets neighbouring faces meet at a
// hard edge with different normals and uvs.
class Writer {
public:
    explicit Writer(Mesh& mesh) : v_(mesh.Vertices()), i_(mesh.Indices()) {}

    // Triangle facing along `outward`; the winding is fixed up so the front is the outward side.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector2 ua, Vector2 ub, Vector2 uc,
                  Vector3 na, Vector3 nb, Vector3 nc) {
        const auto base = uint32_t(v_.size());
        v_.push_back({a, na, ua});
        v_.push_back({b, nb, ub});
        v_.push_back({c, nc, uc});
        // The cross product points to the side the given order already faces. If that is away from
        // `outward`, only two indices swap; the vertices stay put, so each corner keeps its uv and
        // normal. A zero-area triangle gives 0 and keeps its order.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) >= 0.0f)
            i_.insert(i_.end(), {base, base + 1, base + 2});
        else
            i_.insert(i_.end(), {base, base + 2, base + 1});
    }
    void FlatTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Vector2 ua = {0, 0}, Vector2 ub = {1, 0},
                      Vector2 uc = {0, 1}) {
        const Vector3 n = outward.Normalized();
        Triangle(a, b, c, n, ua, ub, uc, n, n, n);
    }
    // Corners in order around the quad; uvs (0,0) (1,0) (1,1) (0,1).
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Vector3 na, Vector3 nb, Vector3 nc,
              Vector3 nd, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1}) {
        // Four vertices serve both triangles, which share the diagonal a-c.
        const auto base = uint32_t(v_.size());
        v_.push_back({a, na, uvMin});
        v_.push_back({b, nb, {uvMax.x, uvMin.y}});
        v_.push_back({c, nc, uvMax});
        v_.push_back({d, nd, {uvMin.x, uvMax.y}});
        // Only a, b and c decide the winding for both halves, so the corners must go round a
        // convex, practically flat outline.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) >= 0.0f)
            i_.insert(i_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            i_.insert(i_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
        const Vector3 n = outward.Normalized();
        Quad(a, b, c, d, n, n, n, n, n);
    }

private:
    std::vector<Vertex>& v_;
    std::vector<uint32_t>& i_;
};

// Last step of the shape builders: the vectors must not be changed after this without another
// Apply().
MeshPtr Finish(MeshPtr mesh) {
    mesh->Apply();
    return mesh;
}

// Warns and carries on with the nearest allowed count: 2 cylinder segments become 3, and 1000
// become 256. The lower bounds also keep the later divisions by the count away from zero.
int ClampCount(int value, int lo, int hi, const char* what) {
    if (value < lo || value > hi) {
        Log::Warning(std::string("mesh builder: ") + what + " " + std::to_string(value) + " is out of range " +
                     std::to_string(lo) + ".." + std::to_string(hi) + "; clamped");
        return std::clamp(value, lo, hi);
    }
    return value;
}

// NaN, infinities and negatives all become 0, so a bad size flattens the shape instead of turning
// it inside out or spreading NaN through the vertices.
float NonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

Vector3 NonNegative(Vector3 v) { return {NonNegative(v.x), NonNegative(v.y), NonNegative(v.z)}; }

} // namespace

MeshPtr Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>("Box");
    Writer w(*mesh);
    const Vector3 h = NonNegative(size) * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order, so du x dv points along +axis. The +1 face therefore
        // keeps its corner order and the -1 face is flipped by Quad.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {1.0f, -1.0f}) {
            // Just one component of each is set below, so this relies on Vector3 starting at zero.
            Vector3 n, du, dv, c;
            n[axis] = s;
            c[axis] = s * h[axis];
            du[u] = h[u];
            dv[v] = h[v];
            w.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    return Finish(mesh);
}

MeshPtr BevelledBox(Vector3 size, float bevel) {
    const Vector3 h = NonNegative(size) * 0.5f;
    // The 0.95 keeps a sliver of every flat face. For size (2, 2, 1) the smallest half side is
    // 0.5, so a bevel of 0.6 becomes 0.475 and leaves 0.025 on each side of the centre. A side of
    // zero gives b = 0 and falls back to the plain box.
    const float b = std::clamp(NonNegative(bevel), 0.0f, 0.95f * std::min({h.x, h.y, h.z}));
    if (b <= 0.0f) return Box(size);
    auto mesh = std::make_shared<Mesh>("BevelledBox");
    Writer w(*mesh);
    // The three points where a corner's chamfer meets the faces across X, Y and Z.
    auto onX = [&](float sx, float sy, float sz) { return Vector3(sx * h.x, sy * (h.y - b), sz * (h.z - b)); };
    auto onY = [&](float sx, float sy, float sz) { return Vector3(sx * (h.x - b), sy * h.y, sz * (h.z - b)); };
    auto onZ = [&](float sx, float sy, float sz) { return Vector3(sx * (h.x - b), sy * (h.y - b), sz * h.z); };
    for (float s : {1.0f, -1.0f}) {
        w.FlatQuad(onX(s, -1, -1), onX(s, 1, -1), onX(s, 1, 1), onX(s, -1, 1), {s, 0, 0});
        w.FlatQuad(onY(-1, s, -1), onY(1, s, -1), onY(1, s, 1), onY(-1, s, 1), {0, s, 0});
        w.FlatQuad(onZ(-1, -1, s), onZ(1, -1, s), onZ(1, 1, s), onZ(-1, 1, s), {0, 0, s});
    }
    for (float s1 : {1.0f, -1.0f}) {
        for (float s2 : {1.0f, -1.0f}) {
            // One chamfer strip per edge, four along each axis. The cut takes b off both faces, so
            // the strip lies at exactly 45 degrees and the unnormalised diagonal is its true
            // direction.
            w.FlatQuad(onX(s1, s2, -1), onX(s1, s2, 1), onY(s1, s2, 1), onY(s1, s2, -1), {s1, s2, 0});
            w.FlatQuad(onY(-1, s1, s2), onY(1, s1, s2), onZ(1, s1, s2), onZ(-1, s1, s2), {0, s1, s2});
            w.FlatQuad(onX(s1, -1, s2), onX(s1, 1, s2), onZ(s1, 1, s2), onZ(s1, -1, s2), {s1, 0, s2});
        }
    }
    // The strips leave a triangular hole at each of the eight corners. Its points differ by (-b,
    // b, 0) and the like, all at right angles to (sx, sy, sz).
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            for (float sz : {1.0f, -1.0f})
                w.FlatTriangle(onX(sx, sy, sz), onY(sx, sy, sz), onZ(sx, sy, sz), {sx, sy, sz});
    return Finish(mesh);
}

MeshPtr Cylinder(float bottomRadius, float topRadius, float height, int segments, bool smooth) {
    segments = ClampCount(segments, 3, 256, "cylinder segments");
    auto mesh = std::make_shared<Mesh>("Cylinder");
    Writer w(*mesh);
    const float r0 = NonNegative(bottomRadius), r1 = NonNegative(topRadius), hh = NonNegative(height) * 0.5f;
    // The side's normal leans up by the slope of the wall.
    const float slope = height > 0.0f ? (r0 - r1) / (2.0f * hh) : 0.0f;
    // Angle 0 is at +Z and grows towards +X. i may equal `segments`, which comes back round to the
    // start.
    auto ring = [&](int i, float r, float y) {
        const float a = 2.0f * Math::Pi * float(i) / float(segments);
        return Vector3(std::sin(a) * r, y, std::cos(a) * r);
    };
    // With radii 2 and 1 and height 2, slope is 0.5: the wall runs 1 inwards for 2 up, and (1,
    // 0.5) . (-1, 2) = 0, so the normal is square to it.
    auto radial = [&](float a) { return Vector3(std::sin(a), slope, std::cos(a)).Normalized(); };
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Math::Pi * float(i) / float(segments);
        const float a1 = 2.0f * Math::Pi * float(i + 1) / float(segments);
        const Vector3 outward = radial((a0 + a1) * 0.5f);
        const Vector3 n0 = smooth ? radial(a0) : outward, n1 = smooth ? radial(a1) : outward;
        const Vector2 uvMin(float(i) / float(segments), 0.0f), uvMax(float(i + 1) / float(segments), 1.0f);
        // A zero radius leaves one triangle per segment. A tip has no single normal or u, so each
        // segment has its own tip vertex with the mid-segment normal and the middle u: segment 1
        // of 4 spans 0.25 to 0.5 and its tip takes 0.375.
        if (r1 <= 0.0f) {
            w.Triangle(ring(i, r0, -hh), ring(i + 1, r0, -hh), Vector3(0, hh, 0), outward, uvMin, {uvMax.x, 0},
                       {(uvMin.x + uvMax.x) * 0.5f, 1}, n0, n1, outward);
        } else if (r0 <= 0.0f) {
            w.Triangle(Vector3(0, -hh, 0), ring(i + 1, r1, hh), ring(i, r1, hh), outward,
                       {(uvMin.x + uvMax.x) * 0.5f, 0}, uvMax, {uvMin.x, 1}, outward, n1, n0);
        } else {
            w.Quad(ring(i, r0, -hh), ring(i + 1, r0, -hh), ring(i + 1, r1, hh), ring(i, r1, hh), outward, n0, n1, n1,
                   n0, uvMin, uvMax);
        }
        auto capUv = [](Vector3 p, float r) { return Vector2(0.5f + 0.5f * p.x / r, 0.5f + 0.5f * p.z / r); };
        // Caps are fans around the axis. Skipping a zero radius drops an empty cap and keeps capUv
        // from dividing by zero.
        if (r1 > 0.0f) {
            const Vector3 p0 = ring(i, r1, hh), p1 = ring(i + 1, r1, hh);
            w.FlatTriangle(Vector3(0, hh, 0), p0, p1, Vector3::Up(), {0.5f, 0.5f}, capUv(p0, r1), capUv(p1, r1));
        }
        if (r0 > 0.0f) {
            const Vector3 p0 = ring(i, r0, -hh), p1 = ring(i + 1, r0, -hh);
            w.FlatTriangle(Vector3(0, -hh, 0), p1, p0, Vector3::Down(), {0.5f, 0.5f}, capUv(p1, r0), capUv(p0, r0));
        }
    }
    return Finish(mesh);
}

MeshPtr Plane(float width, float depth, int subdivisions, Vector2 uvScale) {
    subdivisions = ClampCount(subdivisions, 1, 256, "plane subdivisions");
    auto mesh = std::make_shared<Mesh>("Plane");
    auto& v = mesh->Vertices();
    auto& idx = mesh->Indices();
    const float wx = NonNegative(width), wz = NonNegative(depth);
    // Neighbouring cells share vertices, since every normal is up. At 256 cells a side that is 257
    // * 257 = 66049 vertices, more than 16-bit indices could address.
    const int n = subdivisions;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float fx = float(x) / float(n), fz = float(z) / float(n);
            v.push_back({{(fx - 0.5f) * wx, 0.0f, (fz - 0.5f) * wz}, Vector3::Up(), {fx * uvScale.x, fz * uvScale.y}});
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Each row holds n + 1 vertices. For n = 2, the cell at x = 1, z = 1 gets a = 4, b =
            // 5, c = 7, d = 8.
            const auto a = uint32_t(z * (n + 1) + x), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            // Clockwise seen from above: a (-x,-z) → c (-x,+z) → d (+x,+z).
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    }
    return Finish(mesh);
}

MeshPtr Ring(float innerRadius, float outerRadius, int segments, float uvMetres) {
    segments = ClampCount(segments, 3, 256, "ring segments");
    auto mesh = std::make_shared<Mesh>("Ring");
    // The radii may come in either order; the index order below needs the inner one first. An
    // inner radius of 0 gives a full disc, with one empty triangle per segment.
    const float r0 = NonNegative(std::min(innerRadius, outerRadius)), r1 = NonNegative(std::max(innerRadius, outerRadius));
    const float uvScale = uvMetres > 0.0f && std::isfinite(uvMetres) ? 1.0f / uvMetres : 1.0f;
    auto& v = mesh->Vertices();
    auto& idx = mesh->Indices();
    // The closing pair repeats the first one's place, so the index loop needs no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Math::Pi * float(i) / float(segments);
        for (float r : {r0, r1}) {
            const Vector3 p(std::sin(a) * r, 0.0f, std::cos(a) * r);
            v.push_back({p, Vector3::Up(), {p.x * uvScale, p.z * uvScale}});
        }
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = uint32_t(2 * i), b = a + 1, c = a + 2, d = a + 3; // a, c inner; b, d outer
        // Angle grows clockwise seen from above, so inner → outer → next outer winds clockwise.
        idx.insert(idx.end(), {a, b, d, a, d, c});
    }
    return Finish(mesh);
}

MeshPtr Sphere(float radius, int segments, int rings, bool smooth) {
    segments = ClampCount(segments, 3, 256, "sphere segments");
    rings = ClampCount(rings, 2, 128, "sphere rings");
    auto mesh = std::make_shared<Mesh>("Sphere");
    Writer w(*mesh);
    const float r = NonNegative(radius);
    // Unit direction, used as the smooth normal and, times r, as the position; normals stay valid
    // even at radius 0.
    auto dir = [&](int i, int j) {
        const float lon = 2.0f * Math::Pi * float(i) / float(segments);
        const float lat = Math::Pi * float(j) / float(rings); // 0 at the top pole
        return Vector3(std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon));
    };
    auto uv = [&](int i, int j) { return Vector2(float(i) / float(segments), 1.0f - float(j) / float(rings)); };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = dir(i, j), b = dir(i + 1, j), c = dir(i + 1, j + 1), d = dir(i, j + 1);
            const Vector3 outward = (a + b + c + d).Normalized();
            // At the top a and b are the same point, and at the bottom c and d are, so the polar
            // bands take one triangle per segment. At least 2 rings are needed so that no band
            // touches both poles.
            if (j == 0) {
                const Vector3 na = smooth ? a : outward, nc = smooth ? c : outward, nd = smooth ? d : outward;
                w.Triangle(a * r, c * r, d * r, outward, uv(i, j), uv(i + 1, j + 1), uv(i, j + 1), na, nc, nd);
            } else if (j == rings - 1) {
                const Vector3 na = smooth ? a : outward, nb = smooth ? b : outward, nd = smooth ? d : outward;
                w.Triangle(a * r, b * r, d * r, outward, uv(i, j), uv(i + 1, j), uv(i, j + 1), na, nb, nd);
            } else if (smooth) {
                // v falls from 1 at the top, so uvMin.y is the larger here; Quad assigns uvs by
                // corner and doesn't need them ordered.
                w.Quad(a * r, b * r, c * r, d * r, outward, a, b, c, d, uv(i, j), uv(i + 1, j + 1));
            } else {
                w.Quad(a * r, b * r, c * r, d * r, outward, outward, outward, outward, outward, uv(i, j),
                       uv(i + 1, j + 1));
            }
        }
    }
    return Finish(mesh);
}

MeshPtr Merge(std::span<const MeshPart> parts) {
    auto merged = std::make_shared<Mesh>("Merged");
    auto& v = merged->Vertices();
    auto& idx = merged->Indices();
    // Sized once: a city block or a traffic car merges dozens of parts, and regrowing was most of it.
    size_t vertices = 0, indices = 0;
    for (const MeshPart& part : parts)
        if (part.mesh) {
            vertices += part.mesh->Vertices().size();
            // Rounds down to whole triangles, as the copy loop does: 8 indices count as 6.
            indices += part.mesh->Indices().size() / 3 * 3;
        }
    v.reserve(vertices);
    idx.reserve(indices);
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Matrix4x4& m = part.transform;
        const Vector3 c0(m(0, 0), m(1, 0), m(2, 0)), c1(m(0, 1), m(1, 1), m(2, 1)), c2(m(0, 2), m(1, 2), m(2, 2));
        // Cofactor columns: the inverse-transpose up to the determinant, whose sign keeps normals outward.
        const float det = Vector3::Dot(c0, Vector3::Cross(c1, c2));
        const float sign = det < 0.0f ? -1.0f : 1.0f;
        // For a scale of (2, 1, 1) these are (1, 0, 0), (0, 2, 0) and (0, 0, 2). Normal (1, 1, 0)
        // becomes (1, 2, 0), still square to the tangent (1, -1, 0), which becomes (2, -1, 0).
        const Vector3 k0 = Vector3::Cross(c1, c2) * sign, k1 = Vector3::Cross(c2, c0) * sign,
                      k2 = Vector3::Cross(c0, c1) * sign;
        // Must be read before this part's vertices go in: its indices count from its own first
        // vertex.
        const auto base = uint32_t(v.size());
        for (const Vertex& src : part.mesh->Vertices()) {
            Vertex out = src;
            out.position = m.MultiplyPoint3x4(src.position);
            const Vector3 n = k0 * src.normal.x + k1 * src.normal.y + k2 * src.normal.z;
            // A transform that flattens an axis can reduce a normal to zero; the untransformed one
            // is kept, as zero can't be normalised.
            out.normal = n.SqrMagnitude() > 0.0f ? n.Normalized() : src.normal;
            // 255 leaves a channel as it is; other products round down, so 200 * 128 / 255 gives
            // 100.
            out.color = Color32(uint8_t(src.color.r * part.color.r / 255), uint8_t(src.color.g * part.color.g / 255),
                                uint8_t(src.color.b * part.color.b / 255), uint8_t(src.color.a * part.color.a / 255));
            v.push_back(out);
        }
        const auto& in = part.mesh->Indices();
        // A mirroring transform reverses the winding, so the last two indices swap to keep the
        // front outside.
        const size_t second = det < 0.0f ? 2 : 1, third = det < 0.0f ? 1 : 2;
        for (size_t i = 0; i + 2 < in.size(); i += 3) {
            idx.push_back(base + in[i]);
            idx.push_back(base + in[i + second]);
            idx.push_back(base + in[i + third]);
        }
    }
    merged->Apply();
    return merged;
}

} // namespace Platform::MeshBuilder
