#pragma once
// A coarse picture, drawn on the CPU before the GPU draws anything, of what the nearest opaque
// geometry hides. Whatever lies wholly behind it is never sent: a software rasteriser still walks
// and depth-tests every pixel of a hidden draw, at a good part of the price of shading it. The sky
// is drawn only where it may show (RenderQueue, Renderer).
//
// It only leaves things in: a pixel counts as covered when an occluder triangle covers its centre,
// as the GPU decides it (a centre on an edge two triangles share goes to one of them, so a mesh
// has no cracks), and a cell of 8 x 8 pixels gets a depth only once all its pixels are covered:
// the farthest of the triangles that covered it. A box is hidden when every cell it may touch is
// covered nearer than its nearest corner. Triangles are clipped at the near and far planes as the
// GPU clips them. The one difference left is the GPU's sub-pixel snapping of vertices, which can
// move a centre that lies within 1/500 of a pixel of an outline to the other side.
//
// Pixels are the viewport's, origin bottom-left (GL window coordinates); depth is NDC z (-1 near,
// +1 far). Plain C++, no GL.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector4.h"
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"

namespace Platform {

class OcclusionBuffer {
public:
    static constexpr int CellSize = 8; // pixels per side: one 64-bit coverage mask per cell

    // Starts an empty picture of a width x height pixel viewport seen through viewProjection; with
    // no pixels it is inactive: nothing drawn, everything visible.
    void Begin(const Matrix4x4& viewProjection, int width, int height);
    bool Active() const { return active_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws the triangles of indices[first, first + count) (model space, placed by `model`). Only
    // faces the GPU draws count: with cullBackFaces, those wound clockwise on screen (front faces).
    // Indices past the vertices are skipped.
    void AddOccluder(const Matrix4x4& model, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                     bool cullBackFaces);
    // One triangle in clip space.
    void AddTriangle(Vector4 a, Vector4 b, Vector4 c, bool cullBackFaces);

    // False only when no pixel of the box can show (every cell it may touch is covered nearer than
    // the box). Always true before Begin and for a box reaching in front of the near plane.
    bool IsVisible(const Bounds& worldBox) const;
    // Every pixel of the rectangle [x0, x1) x [y0, y1) (clamped to the viewport) is covered nearer
    // than `depth`.
    bool RectHidden(int x0, int y0, int x1, int y1, float depth) const;

    // Triangles and quads drawn since Begin (after clipping and face culling).
    int TriangleCount() const { return triangles_; }

private:
    struct Cell {
        uint64_t mask;    // pixels covered by the layer being gathered (pixels off the viewport set)
        float layerDepth; // the farthest triangle of that layer
        float depth;      // every pixel is covered no farther than this; > 1 when not yet
    };
    struct ScreenVertex {
        float x, y, z;
    };
    // z = z0 + dzdx x + dzdy y at a cell's corner gives the plane's greatest over that cell.
    struct DepthPlane {
        float dzdx, dzdy, z0;
    };
    struct Edge {
        float A, B, C, invA, slack;
        float cellLo, cellHi, tileLo, tileHi; // least and greatest over the pixel centres of a cell or tile
        bool takesTies;
    };
    static constexpr int TileCells = 4; // cells per side of the blocks settled in one test
    ScreenVertex ToScreen(const Vector4& clip) const;
    static DepthPlane Plane(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // A quad a b c d made of the triangles a b c and a c d; false when it is not one convex
    // outline wholly between the near and far planes (then it goes as two triangles).
    bool AddQuad(Vector4 a, Vector4 b, Vector4 c, Vector4 d, bool cullBackFaces);
    // A convex outline of n (3 or 4) corners, counter-clockwise on screen, over the depth planes
    // of its triangles.
    void Rasterize(const ScreenVertex* v, int n, const DepthPlane* planes, int planeCount);
    // The cell's pixels (bit 8 row + column) whose centres are inside every edge.
    static uint64_t CellMask(std::span<const Edge> edges, float px, float py);
    void Cover(size_t index, uint64_t mask, float depth);

    Matrix4x4 viewProjection_;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<uint64_t> offViewport_; // per cell: its pixels past the viewport's right or top edge
    std::vector<Vector4> clip_; // scratch: an occluder's vertices in clip space
    int triangles_ = 0;
    bool active_ = false;
};

} // namespace Platform
