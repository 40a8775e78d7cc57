#include "platform/city/CityBoulevard.h"

#include <algorithm>
#include <cmath>

#include "platform/city/CityMeshes.h"
#include "platform/city/CityTextures.h"
#include "platform/math/MathUtil.h"

namespace Platform::CityDetail {
namespace {

constexpr Color32 White(255, 255, 255);
constexpr Color32 KerbStone(232, 230, 224);
constexpr Color32 WallStone(236, 232, 222);
constexpr float BendStep = 10.0f;     // degrees of bend per piece
constexpr float StraightStep = 50.0f; // m per piece along the straights
constexpr float LampSpacingFactor = 1.5f; // lamps stand farther apart than in the streets

Bounds Box2D(float x0, float x1, float z0, float z1, float y0, float y1) {
    return Bounds::FromMinMax({std::min(x0, x1), y0, std::min(z0, z1)}, {std::max(x0, x1), y1, std::max(z0, z1)});
}

// Points from a to b (a included, b not), no piece longer than StraightStep; `cuts` (x values on a
// straight along X) become points too.
void AddStraight(std::vector<Vector3>& out, Vector3 a, Vector3 b, std::vector<float> cuts = {}) {
    const float length = Vector3::Distance(a, b);
    const int pieces = std::max(1, int(std::ceil(length / StraightStep)));
    std::vector<float> at;
    for (int i = 0; i < pieces; ++i) at.push_back(float(i) / float(pieces));
    for (float x : cuts)
        if (std::fabs(b.x - a.x) > 1e-3f) at.push_back((x - a.x) / (b.x - a.x));
    std::sort(at.begin(), at.end());
    for (float t : at)
        if (t >= 0.0f && t < 1.0f) out.push_back(a + (b - a) * t);
}

// The loop's centre line at each point, with the mitred outward offset (a unit of offset across the
// road) and the distance along the loop.
struct Frame {
    Vector3 point, outward;
    float along;
};

std::vector<Frame> Frames(const std::vector<Vector3>& line) {
    const size_t n = line.size();
    auto normalOf = [&](size_t i) { // outward normal of the piece from point i to the next
        const Vector3 d = (line[(i + 1) % n] - line[i]).Normalized();
        return Vector3(-d.z, 0.0f, d.x);
    };
    std::vector<Frame> frames(n);
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 before = normalOf((i + n - 1) % n), after = normalOf(i);
        const Vector3 mitre = (before + after).Normalized();
        frames[i] = {line[i], mitre * (1.0f / std::max(0.5f, Vector3::Dot(mitre, after))), along};
        along += Vector3::Distance(line[i], line[(i + 1) % n]);
    }
    return frames;
}

// Whether the piece from frame i to the next crosses the access road's gap.
bool InGap(const Boulevard& b, const Vector3& p, const Vector3& q) {
    const Vector3 mid = (p + q) * 0.5f;
    return mid.x > b.access.Min().x && mid.x < b.access.Max().x && std::fabs(mid.z - b.straightStart.z) < 1.0f;
}

} // namespace

void LayBoulevard(CityLayout& city) {
    const CitySettings& s = city.settings;
    if (s.boulevardStraight <= 0.0f || city.seaWalls.size() < 4) return;
    Boulevard& b = city.boulevard;
    b.width = s.boulevardWidth;
    b.pavement = s.pavementWidth;
    const float oz = -city.bounds.Min().z; // the sea wall's outer face on the south side
    const float hw = b.width * 0.5f;
    const float z = -oz - b.wall - b.pavement - hw; // the straight's centre line
    const float radius = s.boulevardRadius;
    // The loop stays over the water the city draws round itself.
    const float reach = city.bounds.Max().x + s.waterExtent - radius - hw - b.pavement - b.wall - 10.0f;
    const float half = std::min(s.boulevardStraight * 0.5f, std::max(50.0f, reach));
    b.straightStart = {-half, 0.0f, z};
    b.straightEnd = {half, 0.0f, z};

    // The access road: down the middle street to the boulevard's north kerb.
    const float ax = city.streetX[city.streetX.size() / 2], ahw = s.roadWidth * 0.5f;
    const float ringEdge = city.streetZ.front() - ahw;
    b.access = Box2D(ax - ahw, ax + ahw, ringEdge, z + hw, 0.0f, 0.0f);

    std::vector<Vector3>& line = b.centreLine;
    AddStraight(line, b.straightStart, b.straightEnd, {ax - ahw, ax + ahw});
    const Vector3 east(half, 0.0f, z - radius), west(-half, 0.0f, z - radius);
    for (float a = 90.0f; a > -90.0f; a -= BendStep)
        line.push_back(east + Vector3(std::cos(a * Math::Deg2Rad), 0.0f, std::sin(a * Math::Deg2Rad)) * radius);
    AddStraight(line, {half, 0.0f, z - 2.0f * radius}, {-half, 0.0f, z - 2.0f * radius});
    for (float a = 270.0f; a > 90.0f; a -= BendStep)
        line.push_back(west + Vector3(std::cos(a * Math::Deg2Rad), 0.0f, std::sin(a * Math::Deg2Rad)) * radius);

    // Lamps along the outer pavement, heads over the road; none in the access gap.
    const std::vector<Frame> frames = Frames(line);
    const float spacing = s.lampSpacing * LampSpacingFactor, lampOffset = hw + b.pavement - 0.6f;
    const float total = frames.back().along + Vector3::Distance(line.back(), line.front());
    for (float at = spacing * 0.5f; at < total; at += spacing) {
        size_t i = 0;
        while (i + 1 < frames.size() && frames[i + 1].along <= at) ++i;
        const Vector3 p = frames[i].point, q = line[(i + 1) % line.size()];
        const Vector3 dir = (q - p).Normalized(), outward(-dir.z, 0.0f, dir.x);
        const Vector3 on = p + dir * (at - frames[i].along) + outward * lampOffset;
        if (std::fabs(on.x - ax) < ahw + 3.0f && on.z > z) continue;
        b.lamps.push_back({-1, on + Vector3(0, s.kerbHeight, 0), outward * -1.0f});
    }

    // The gap in the south sea wall for the access road, with no promenade lamp in it.
    std::erase_if(city.lamps, [&](const StreetLamp& lamp) {
        return lamp.block < 0 && std::fabs(lamp.base.x - ax) < ahw + 1.0f && lamp.base.z < ringEdge;
    });
    const Bounds south = city.seaWalls[0];
    const Vector3 lo = south.Min(), hi = south.Max();
    city.seaWalls[0] = Box2D(lo.x, ax - ahw, lo.z, hi.z, lo.y, hi.y);
    city.seaWalls.push_back(Box2D(ax + ahw, hi.x, lo.z, hi.z, lo.y, hi.y));
    // Whatever goes over the boulevard's wall falls into one as well.
    const float reachX = half + radius + hw + b.pavement + b.wall, far = z - 2.0f * radius - hw - b.pavement - b.wall;
    const float w = s.deathZoneWidth, y0 = s.waterLevel - 40.0f, y1 = s.waterLevel + 1.0f;
    city.deathZones.push_back(Box2D(-reachX - w, reachX + w, far - w, -oz, y0, y1));
}

void AppendBoulevard(MeshWriter& road, MeshWriter& paving, MeshWriter& lawn, MeshWriter& wall, const CityLayout& city) {
    const Boulevard& b = city.boulevard;
    if (!b.Present()) return;
    const CitySettings& s = city.settings;
    const std::vector<Frame> frames = Frames(b.centreLine);
    const size_t n = frames.size();
    const float hw = b.width * 0.5f, kerb = s.kerbHeight, wallTop = kerb + s.seaWallHeight, wallFoot = s.waterLevel - 1.0f;
    const float total = frames.back().along + Vector3::Distance(frames.back().point, frames.front().point);
    const float k = 1.0f / CityTextures::PavingPeriod;
    auto paveUv = [&](Vector3 p) { return Vector2(p.x * k, p.z * k); };
    auto at = [&](size_t i, float offset, float y) {
        const Frame& f = frames[i % n];
        return f.point + f.outward * offset + Vector3(0, y, 0);
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + 1;
        const float v0 = frames[i].along / CityTextures::RoadPeriod, v1 = (j < n ? frames[j].along : total) / CityTextures::RoadPeriod;
        const Vector2 strip = CityTextures::RoadStrip;
        auto u = [&](float t) { return strip.x + (strip.y - strip.x) * t; };
        road.Quad(at(i, -hw, 0), at(j, -hw, 0), at(j, hw, 0), at(i, hw, 0), Vector3::Up(), {u(0), v0}, {u(0), v1}, {u(1), v1},
                  {u(1), v0}, White);
        // A flat strip at height y between two offsets, and a face standing at one offset.
        auto flat = [&](MeshWriter& out, float from, float to, float y, Color32 colour) {
            const Vector3 a = at(i, from, y), bb = at(j, from, y), c = at(j, to, y), d = at(i, to, y);
            out.Quad(a, bb, c, d, Vector3::Up(), paveUv(a), paveUv(bb), paveUv(c), paveUv(d), colour);
        };
        auto face = [&](MeshWriter& out, float offset, float y0, float y1, float facing, Color32 colour) {
            const Vector3 a = at(i, offset, y0), bb = at(j, offset, y0), c = at(j, offset, y1), d = at(i, offset, y1);
            const float s0 = frames[i].along * k, s1 = (j < n ? frames[j].along : total) * k;
            const Vector3 normal = (frames[i].outward + frames[j % n].outward).Normalized() * facing;
            out.Quad(a, bb, c, d, normal, {s0, y0 * k}, {s1, y0 * k}, {s1, y1 * k}, {s0, y1 * k}, colour);
        };
        // Inner side: kerb, pavement, the island's edge.
        face(paving, -hw, 0.0f, kerb, -1.0f, KerbStone);
        flat(paving, -hw - b.pavement, -hw, kerb, White);
        if (InGap(b, frames[i].point, frames[j % n].point)) continue;
        // Outer side: kerb, pavement, wall.
        const float wall0 = hw + b.pavement, wall1 = wall0 + b.wall;
        face(paving, hw, 0.0f, kerb, 1.0f, KerbStone);
        flat(paving, hw, wall0, kerb, White);
        face(wall, wall0, kerb, wallTop, -1.0f, WallStone);
        flat(wall, wall0, wall1, wallTop, Color32(246, 244, 238));
        face(wall, wall1, wallFoot, wallTop, 1.0f, WallStone);
    }
    // The island: a lawn inside the inner pavement, a fan round its middle (the loop is convex).
    Vector3 middle;
    for (const Frame& f : frames) middle += f.point;
    middle = middle * (1.0f / float(n));
    middle.y = kerb;
    const float g = 1.0f / CityTextures::GrassPeriod;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = at(i, -hw - b.pavement, kerb), c = at(i + 1, -hw - b.pavement, kerb);
        lawn.Triangle(a, c, middle, Vector3::Up(), White, {a.x * g, a.z * g});
    }
    // The access road, zebra crossings at both ends, and the kerb faces where it cuts the edge.
    const Vector3 lo = b.access.Min(), hi = b.access.Max();
    RoadSegment access{{(lo.x + hi.x) * 0.5f, 0.0f, lo.z}, {(lo.x + hi.x) * 0.5f, 0.0f, hi.z}, -1, -1, false, hi.x - lo.x};
    AppendRoadSegment(road, access, s.crossingLength);
    for (const float x : {lo.x, hi.x}) {
        const Vector3 facing(x == lo.x ? 1.0f : -1.0f, 0.0f, 0.0f);
        paving.Quad({x, 0, lo.z}, {x, 0, hi.z}, {x, kerb, hi.z}, {x, kerb, lo.z}, facing, {lo.z * k, 0}, {hi.z * k, 0},
                    {hi.z * k, kerb * k}, {lo.z * k, kerb * k}, KerbStone);
    }
}

} // namespace Platform::CityDetail
