#include "platform/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

constexpr uint64_t Full = ~uint64_t(0);
constexpr float NotCovered = 2.0f;   // beyond every NDC depth
constexpr float EmptyLayer = -2.0f;  // nearer than every NDC depth
// NDC depth: how much nearer than a box an occluder must be to hide it.
constexpr float DepthBias = 2e-7f;

// One polygon clipped against the plane where dot(plane, v) >= 0 (Sutherland-Hodgman).
int ClipPolygon(const Vector4* in, int count, Vector4* out, float nearSign) {
    // nearSign +1: z >= -w (near plane); -1: z <= w (far plane).
    auto distance = [nearSign](const Vector4& v) { return v.w + nearSign * v.z; };
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Vector4& a = in[i];
        const Vector4& b = in[(i + 1) % count];
        const float da = distance(a), db = distance(b);
        if (da >= 0.0f) out[n++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float t = da / (da - db);
            out[n++] = Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
        }
    }
    return n;
}

} // namespace

void OcclusionBuffer::Begin(const Matrix4x4& viewProjection, int width, int height) {
    viewProjection_ = viewProjection;
    triangles_ = 0;
    active_ = width > 0 && height > 0;
    if (!active_) return;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        columns_ = (width_ + CellSize - 1) / CellSize;
        rows_ = (height_ + CellSize - 1) / CellSize;
        offViewport_.resize(size_t(columns_) * size_t(rows_));
        for (int cy = 0; cy < rows_; ++cy) {
            for (int cx = 0; cx < columns_; ++cx) {
                const int columnsIn = std::min(width_ - cx * CellSize, CellSize), rowsIn = std::min(height_ - cy * CellSize, CellSize);
                const uint64_t rowBits = columnsIn >= CellSize ? 0 : (0xFFull << columnsIn) & 0xFFull;
                uint64_t mask = 0;
                for (int r = 0; r < CellSize; ++r) mask |= (r < rowsIn ? rowBits : 0xFFull) << (8 * r);
                offViewport_[size_t(cy * columns_ + cx)] = mask;
            }
        }
    }
    cells_.resize(offViewport_.size());
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i] = {offViewport_[i], EmptyLayer, NotCovered};
}

void OcclusionBuffer::AddOccluder(const Matrix4x4& model, std::span<const Vertex> vertices,
                                  std::span<const uint32_t> indices, bool cullBackFaces) {
    if (!Active()) return;
    const Matrix4x4 mvp = viewProjection_ * model;
    clip_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) clip_[i] = mvp * Vector4(vertices[i].position, 1.0f);
    const size_t count = clip_.size();
    auto valid = [count](const uint32_t* t) { return t[0] < count && t[1] < count && t[2] < count; };
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t* t = &indices[i];
        if (!valid(t)) continue;
        // Meshes are mostly quads, two triangles sharing an edge: drawn as one, the cells along the
        // diagonal cost nothing.
        if (i + 5 < indices.size() && valid(t + 3)) {
            const uint32_t* u = t + 3;
            for (int e = 0; e < 3; ++e) {
                const uint32_t p = t[e], q = t[(e + 1) % 3];
                for (int f = 0; f < 3; ++f) {
                    if (u[f] != q || u[(f + 1) % 3] != p) continue;
                    const uint32_t x = u[(f + 2) % 3], r = t[(e + 2) % 3];
                    if (AddQuad(clip_[p], clip_[x], clip_[q], clip_[r], cullBackFaces)) {
                        i += 3;
                        goto next;
                    }
                }
            }
        }
        AddTriangle(clip_[t[0]], clip_[t[1]], clip_[t[2]], cullBackFaces);
    next:;
    }
}

OcclusionBuffer::ScreenVertex OcclusionBuffer::ToScreen(const Vector4& v) const {
    const float inv = 1.0f / v.w;
    return {(v.x * inv * 0.5f + 0.5f) * float(width_), (v.y * inv * 0.5f + 0.5f) * float(height_), v.z * inv};
}

bool OcclusionBuffer::AddQuad(Vector4 a, Vector4 b, Vector4 c, Vector4 d, bool cullBackFaces) {
    // Only wholly within the near and far planes; clipped quads go as their triangles.
    for (const Vector4* v : {&a, &b, &c, &d})
        if (!(v->z >= -v->w && v->z <= v->w && v->w > 0.0f)) return false;
    ScreenVertex s[4] = {ToScreen(a), ToScreen(b), ToScreen(c), ToScreen(d)};
    // Both halves (a b c and a c d) must face the same way and the outline be convex.
    auto cross = [](const ScreenVertex& o, const ScreenVertex& p, const ScreenVertex& q) {
        return (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
    };
    const float first = cross(s[0], s[1], s[2]), second = cross(s[0], s[2], s[3]);
    if (!((first < 0.0f && second < 0.0f) || (first > 0.0f && second > 0.0f))) return false;
    if (cullBackFaces && first > 0.0f) return true; // a back face: nothing to draw
    for (int i = 0; i < 4; ++i) {
        const float turn = cross(s[i], s[(i + 1) % 4], s[(i + 2) % 4]);
        if (!(first < 0.0f ? turn < 0.0f : turn > 0.0f)) return false;
    }
    if (first < 0.0f) std::swap(s[1], s[3]); // counter-clockwise
    const DepthPlane planes[2] = {Plane(s[0], s[1], s[2]), Plane(s[0], s[2], s[3])};
    Rasterize(s, 4, planes, 2);
    return true;
}

void OcclusionBuffer::AddTriangle(Vector4 a, Vector4 b, Vector4 c, bool cullBackFaces) {
    if (!Active()) return;
    Vector4 polygon[5] = {a, b, c}, clipped[5];
    int n = 3;
    const bool inside = a.z >= -a.w && b.z >= -b.w && c.z >= -c.w && a.z <= a.w && b.z <= b.w && c.z <= c.w;
    if (!inside) {
        n = ClipPolygon(polygon, n, clipped, 1.0f);
        n = ClipPolygon(clipped, n, polygon, -1.0f);
        if (n < 3) return;
    }
    ScreenVertex s[5];
    for (int i = 0; i < n; ++i) {
        if (!(polygon[i].w > 0.0f)) return;
        s[i] = ToScreen(polygon[i]);
    }
    for (int i = 1; i + 1 < n; ++i) {
        // Front faces wind clockwise in window coordinates (y up), that is negative area here.
        const float area = (s[i].x - s[0].x) * (s[i + 1].y - s[0].y) - (s[i + 1].x - s[0].x) * (s[i].y - s[0].y);
        if ((cullBackFaces && area >= 0.0f) || std::fabs(area) < 1e-4f) continue;
        ScreenVertex t[3] = {s[0], area < 0.0f ? s[i + 1] : s[i], area < 0.0f ? s[i] : s[i + 1]};
        const DepthPlane plane = Plane(t[0], t[1], t[2]);
        Rasterize(t, 3, &plane, 1);
    }
}

OcclusionBuffer::DepthPlane OcclusionBuffer::Plane(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    // Depth is affine across the screen; a cell takes a plane's greatest over its pixel centres.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    DepthPlane p;
    if (std::fabs(area) < 1e-4f) {
        p.dzdx = p.dzdy = 0.0f;
        p.z0 = std::max({a.z, b.z, c.z});
    } else {
        p.dzdx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / area;
        p.dzdy = ((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / area;
        p.z0 = a.z - p.dzdx * a.x - p.dzdy * a.y;
    }
    p.z0 += p.dzdx * (p.dzdx > 0.0f ? CellSize - 0.5f : 0.5f) + p.dzdy * (p.dzdy > 0.0f ? CellSize - 0.5f : 0.5f);
    return p;
}

void OcclusionBuffer::Rasterize(const ScreenVertex* v, int n, const DepthPlane* planes, int planeCount) {
    ++triangles_;
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y, nearest = v[0].z, farthest = v[0].z;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
        nearest = std::min(nearest, v[i].z);
        farthest = std::max(farthest, v[i].z);
    }
    minX = std::max(minX, 0.0f);
    maxX = std::min(maxX, float(width_));
    minY = std::max(minY, 0.0f);
    maxY = std::min(maxY, float(height_));
    if (minX >= maxX || minY >= maxY) return;
    const int cx0 = int(minX) / CellSize, cx1 = std::min(int(maxX) / CellSize, columns_ - 1);
    const int cy0 = int(minY) / CellSize, cy1 = std::min(int(maxY) / CellSize, rows_ - 1);

    // Edge functions e(x, y) = A x + B y + C, positive inside (the outline is counter-clockwise).
    // Each edge is worked out from its two ends in one fixed order and then turned, so the two
    // polygons along a shared edge get exactly opposite functions and share out the pixels on it.
    Edge edges[4];
    for (int i = 0; i < n; ++i) {
        const ScreenVertex* p = &v[i];
        const ScreenVertex* q = &v[(i + 1) % n];
        const bool turned = q->x < p->x || (q->x == p->x && q->y < p->y);
        if (turned) std::swap(p, q);
        Edge& e = edges[i];
        e.A = -(q->y - p->y);
        e.B = q->x - p->x;
        e.C = -(e.A * p->x + e.B * p->y);
        if (turned) {
            e.A = -e.A;
            e.B = -e.B;
            e.C = -e.C;
        }
        e.invA = e.A != 0.0f ? 1.0f / e.A : 0.0f;
        e.takesTies = e.A > 0.0f || (e.A == 0.0f && e.B > 0.0f);
        // Cells this close to the edge are decided pixel by pixel.
        e.slack = 1e-3f * (std::fabs(e.A) + std::fabs(e.B));
        auto least = [&e](float span) {
            return e.A * (e.A > 0.0f ? 0.5f : span - 0.5f) + e.B * (e.B > 0.0f ? 0.5f : span - 0.5f);
        };
        auto greatest = [&e](float span) {
            return e.A * (e.A > 0.0f ? span - 0.5f : 0.5f) + e.B * (e.B > 0.0f ? span - 0.5f : 0.5f);
        };
        e.cellLo = least(float(CellSize));
        e.cellHi = greatest(float(CellSize));
        e.tileLo = least(float(CellSize * TileCells));
        e.tileHi = greatest(float(CellSize * TileCells));
    }
    const std::span<const Edge> outline(edges, size_t(n));
    auto cellDepth = [&](float px, float py) {
        float z = planes[0].z0 + planes[0].dzdx * px + planes[0].dzdy * py;
        for (int i = 1; i < planeCount; ++i) z = std::max(z, planes[i].z0 + planes[i].dzdx * px + planes[i].dzdy * py);
        return std::min(z, farthest);
    };

    // Tiles of TileCells x TileCells cells wholly inside or outside are settled in one test.
    for (int ty = cy0 / TileCells; ty <= cy1 / TileCells; ++ty) {
        for (int tx = cx0 / TileCells; tx <= cx1 / TileCells; ++tx) {
            const float tileX = float(tx * TileCells * CellSize), tileY = float(ty * TileCells * CellSize);
            bool outside = false, inside = true;
            for (const Edge& e : outline) {
                const float value = e.A * tileX + e.B * tileY + e.C;
                outside = outside || value + e.tileHi < -e.slack;
                inside = inside && value + e.tileLo > e.slack;
            }
            if (outside) continue;
            const int x0 = std::max(tx * TileCells, cx0), x1 = std::min(tx * TileCells + TileCells - 1, cx1);
            const int y0 = std::max(ty * TileCells, cy0), y1 = std::min(ty * TileCells + TileCells - 1, cy1);
            for (int cy = y0; cy <= y1; ++cy) {
                const float py = float(cy * CellSize);
                for (int cx = x0; cx <= x1; ++cx) {
                    const size_t index = size_t(cy * columns_ + cx);
                    if (cells_[index].depth <= nearest) continue; // hidden nearer than all of it already
                    const float px = float(cx * CellSize);
                    const uint64_t mask = inside ? Full : CellMask(outline, px, py);
                    if (mask) Cover(index, mask, cellDepth(px, py));
                }
            }
        }
    }
}

uint64_t OcclusionBuffer::CellMask(std::span<const Edge> edges, float px, float py) {
    uint64_t mask = Full;
    for (const auto& e : edges) {
        const float value = e.A * px + e.B * py + e.C;
        if (value + e.cellHi < -e.slack) return 0;
        if (value + e.cellLo > e.slack) continue; // this edge leaves the whole cell inside
        uint64_t edgeMask = 0;
        if (e.A == 0.0f) {
            for (int r = 0; r < CellSize; ++r) {
                const float base = e.B * (py + float(r) + 0.5f) + e.C;
                if (base > 0.0f || (base == 0.0f && e.takesTies)) edgeMask |= 0xFFull << (8 * r);
            }
        } else {
            // Row by row, the edge crosses at u columns from the cell's first pixel centre: pixels
            // at or right of it are inside when A > 0. The same sums for both triangles along an
            // edge, so they agree on every pixel.
            const float u0 = -(e.B * (py + 0.5f) + e.C) * e.invA - px - 0.5f, du = -e.B * e.invA;
            const uint32_t flip = e.A > 0.0f ? 0u : 0xFFu;
            for (int r = 0; r < CellSize; ++r) {
                // Rounded up by hand: without SSE 4.1, std::ceil is a library call.
                const float u = std::clamp(u0 + float(r) * du, 0.0f, float(CellSize));
                int first = int(u);
                first += float(first) < u;
                edgeMask |= uint64_t(((0xFFu << first) & 0xFFu) ^ flip) << (8 * r);
            }
        }
        mask &= edgeMask;
        if (!mask) return 0;
    }
    return mask;
}

void OcclusionBuffer::Cover(size_t index, uint64_t mask, float depth) {
    Cell& cell = cells_[index];
    if (depth >= cell.depth) return; // already hidden nearer: nothing to gain
    const uint64_t off = offViewport_[index];
    if ((mask | off) == Full) {
        cell.depth = depth; // this triangle alone covers the cell
    } else {
        cell.mask |= mask;
        cell.layerDepth = std::max(cell.layerDepth, depth);
        if (cell.mask != Full) return;
        cell.depth = std::min(cell.depth, cell.layerDepth);
    }
    // A layer as far as what now covers the cell cannot bring it nearer: start a new one.
    if (cell.mask == Full || cell.layerDepth >= cell.depth) {
        cell.mask = off;
        cell.layerDepth = EmptyLayer;
    }
}

bool OcclusionBuffer::IsVisible(const Bounds& box) const {
    if (!Active()) return true;
    const Vector3 lo = box.Min(), hi = box.Max();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, nearest = 1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vector4 p = viewProjection_ * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
        if (!(p.w > 1e-6f) || p.z < -p.w) return true; // reaches the eye or past the near plane
        const float inv = 1.0f / p.w;
        const float x = (p.x * inv * 0.5f + 0.5f) * float(width_), y = (p.y * inv * 0.5f + 0.5f) * float(height_);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        nearest = std::min(nearest, p.z * inv);
    }
    if (nearest > 1.0f || maxX < 0.0f || maxY < 0.0f || minX > float(width_) || minY > float(height_)) return false;
    const float w = float(width_), h = float(height_);
    const int cx0 = int(std::clamp(minX, 0.0f, w)) / CellSize, cx1 = std::min(int(std::clamp(maxX, 0.0f, w)) / CellSize, columns_ - 1);
    const int cy0 = int(std::clamp(minY, 0.0f, h)) / CellSize, cy1 = std::min(int(std::clamp(maxY, 0.0f, h)) / CellSize, rows_ - 1);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            if (!(cells_[size_t(cy * columns_ + cx)].depth < nearest - DepthBias)) return true;
    return false;
}

bool OcclusionBuffer::RectHidden(int x0, int y0, int x1, int y1, float depth) const {
    if (!Active()) return false;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return true;
    for (int cy = y0 / CellSize; cy <= (y1 - 1) / CellSize; ++cy)
        for (int cx = x0 / CellSize; cx <= (x1 - 1) / CellSize; ++cx)
            if (!(cells_[size_t(cy * columns_ + cx)].depth < depth)) return false;
    return true;
}

} // namespace Platform
