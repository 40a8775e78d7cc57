#pragma once
// A smooth solid lofted through a row of closed outlines (a car body, a tyre, a rim): every outline
// has the same number of points. Outlines counter-clockwise in the XY plane, in a row running towards
// +Z, face outwards. Normals are smoothed across the surface; two equal neighbouring points (or two
// equal outlines) leave a crease there. Quads share corners only with neighbours of their colour, so
// a colour may change sharply from one quad to the next.
#include <functional>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace Platform::LoftMesh {

using Outline = std::vector<Vector3>;

// Which quads to emit and in what colour: band b lies between outlines b and b+1, segment s between
// points s and s+1 (the last segment closes the outline). Return false to leave the quad out.
using QuadColor = std::function<bool(int band, int segment, Color32& color)>;

struct Options {
    bool capFirst = false;  // close the first outline with a flat fan
    bool capLast = false;   // and the last
    Color32 capColor{255, 255, 255, 255};
    float offset = 0.0f;    // pushes every emitted vertex out along its normal (m): a skin over the same loft
};

// Outlines of fewer than 3 points or of unequal counts give an empty mesh.
MeshPtr Build(std::span<const Outline> outlines, const QuadColor& color, const Options& options = {});

// A solid of revolution about the X axis: each profile point (x along the axis, y the radius) becomes
// a circle of `segments` points. Walked with the solid on its left (out along +X at the largest
// radius), its faces look outwards: pass the circles to Build.
std::vector<Outline> Lathe(std::span<const Vector2> profile, int segments);

} // namespace Platform::LoftMesh
