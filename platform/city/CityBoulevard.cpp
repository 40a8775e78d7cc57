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
constexpr float PlazaHalfWidth = 150.0f;  // m along the island
constexpr size_t SignEvery = 6;           // lamps between signs along the straights
constexpr Color32 PlazaTint(255, 240, 222);
constexpr Color32 Paint(250, 204, 48);
constexpr Vector2 PaintUv{0.3f, 0.3f}; // inside a paving slab, clear of its joints
constexpr Color32 PadTint(120, 124, 132);

Bounds Box2D(float x0, float x1, float z0, float z1, float y0, float y1) {
    return Bounds::FromMinMax({std::min(x0, x1), y0, std::min(z0, z1)}, {std::max(x0, x1), y1, std::max(z0, z1)});
}

// A closed loop of two straights along X (half-length `half`) joined by half circles, round
// `centre`: the north straight west to east first, then clockwise seen from above. `cuts` are extra
// points (x values) on both straights.
std::vector<Vector3> Stadium(Vector3 centre, float half, float radius, float step, std::vector<float> cuts = {}) {
    std::vector<Vector3> line;
    auto straight = [&](Vector3 a, Vector3 b, const std::vector<float>& at) {
        const int pieces = std::max(1, int(std::ceil(Vector3::Distance(a, b) / step)));
        std::vector<float> ts;
        for (int i = 0; i < pieces; ++i) ts.push_back(float(i) / float(pieces));
        for (float x : at)
            if (std::fabs(b.x - a.x) > 1e-3f) ts.push_back((x - a.x) / (b.x - a.x));
        std::sort(ts.begin(), ts.end());
        float last = -1.0f;
        for (float t : ts)
            if (t >= 0.0f && t < 1.0f && t - last > 1e-4f) line.push_back(a + (b - a) * (last = t)); // a cut on a piece's end is that end
    };
    auto bend = [&](Vector3 at, float from) {
        for (float a = from; a > from - 180.0f; a -= BendStep)
            line.push_back(at + Vector3(std::cos(a * Math::Deg2Rad), 0.0f, std::sin(a * Math::Deg2Rad)) * radius);
    };
    const Vector3 east = centre + Vector3(half, 0, 0), west = centre - Vector3(half, 0, 0);
    straight(west + Vector3(0, 0, radius), east + Vector3(0, 0, radius), cuts);
    bend(east, 90.0f);
    straight(east - Vector3(0, 0, radius), west - Vector3(0, 0, radius), cuts);
    bend(west, 270.0f);
    return line;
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

// How far along the island the plaza reaches either way from its middle, for a loop of that half-length.
float PlazaHalf(float loopHalf) { return std::min(PlazaHalfWidth, loopHalf - 60.0f); }

// Whether a point lies in the stunt plaza's stretch of the island (across the whole island).
bool InPlaza(const CityLayout& city, Vector3 p) {
    const StuntPlaza& plaza = city.stuntPlaza;
    return plaza.Present() && p.x > plaza.area.Min().x && p.x < plaza.area.Max().x;
}

// The plaza: the middle of the island between the two straights' inner kerbs. The jumps are the
// wedge's angle and its sheer drop: a car leaving the top edge at v m/s flies about
// (v sin a + sqrt((v sin a)^2 + 2 g h)) / g, v being what is left of the launch speed after the
// climb. Each launch speed is one every stock car reaches; the air times are measured with the cars.
void LayStuntPlaza(CityLayout& city) {
    const Boulevard& b = city.boulevard;
    StuntPlaza& plaza = city.stuntPlaza;
    const float half = PlazaHalf(b.straightEnd.x);
    const float hw = b.width * 0.5f, north = b.straightStart.z - hw;
    const float far = b.straightStart.z - 2.0f * city.settings.boulevardRadius + hw;
    if (half < 80.0f || north - far < 120.0f) return;
    plaza.area = Box2D(-half, half, far, north, 0.0f, 0.0f);
    const float mid = (north + far) * 0.5f, depth = north - far;
    const float loopRadius = std::min(70.0f, depth * 0.5f - 12.0f), legs = std::min(70.0f, half - loopRadius - 10.0f);
    plaza.driftPadCentre = {0.0f, 0.0f, mid};
    plaza.driftPadRadius = loopRadius - 30.0f;
    plaza.loopWidth = 10.0f;
    plaza.loop = Stadium({0.0f, 0.0f, mid}, legs, loopRadius, 10.0f);
    struct Jump {
        float x, z, yaw, length, width, height, angle, air, speed;
    };
    // Small and medium on the south leg (driven west), big on the north leg (driven east); each lands
    // well before the next.
    const Jump jumps[3] = {{-legs * 0.45f, mid - loopRadius, 270.0f, 6.5f, 4.0f, 1.5f, 18.0f, 1.0f, 12.0f},
                           {legs * 0.8f, mid - loopRadius, 270.0f, 10.0f, 5.0f, 3.0f, 25.0f, 2.0f, 20.0f},
                           {-legs * 0.8f, mid + loopRadius, 90.0f, 13.5f, 6.0f, 4.7f, 30.0f, 3.0f, 26.5f}};
    for (const Jump& j : jumps) {
        StuntRamp r;
        r.ramp = {{j.x, 0.0f, j.z}, j.yaw, j.length, j.width, j.height, j.angle};
        r.airSeconds = j.air;
        r.launchSpeed = j.speed;
        const Vector3 ahead(std::sin(j.yaw * Math::Deg2Rad), 0.0f, std::cos(j.yaw * Math::Deg2Rad));
        r.top = r.ramp.position + ahead * (j.length * 0.5f) + Vector3(0, j.height, 0);
        // Slowed by the climb, then a throw from the lip down to the ground.
        const float g = 9.81f, lip = std::sqrt(std::max(0.0f, j.speed * j.speed - 2.0f * g * j.height));
        const float up = lip * std::sin(j.angle * Math::Deg2Rad), flight = (up + std::sqrt(up * up + 2.0f * g * j.height)) / g;
        r.landing = r.ramp.position + ahead * (j.length * 0.5f + lip * std::cos(j.angle * Math::Deg2Rad) * flight);
        plaza.ramps.push_back(r);
    }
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
    const float plazaHalf = PlazaHalf(half);
    line = Stadium({0.0f, 0.0f, z - radius}, half, radius, StraightStep, {ax - ahw, ax + ahw, -plazaHalf, plazaHalf});

    // Lamps along the outer pavement, heads over the road; none in the access gap.
    std::vector<StreetLamp> lamps;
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
        lamps.push_back({BoulevardBlock, on + Vector3(0, s.kerbHeight, 0), outward * -1.0f});
    }

    // A sign on the straights now and then, halfway between two lamps.
    for (size_t k = SignEvery / 2; k + 1 < lamps.size(); k += SignEvery) {
        const StreetLamp &l0 = lamps[k], &l1 = lamps[k + 1];
        if (Vector3::Dot(l0.facing, l1.facing) < 0.999f) continue;
        const Vector3 kerbSide = l0.facing * (b.pavement - 1.3f); // near the kerb, as signs stand
        city.furniture.push_back({BoulevardBlock, (l0.base + l1.base) * 0.5f + kerbSide, l0.facing, StreetPropKind::Sign});
    }
    city.lamps.insert(city.lamps.end(), lamps.begin(), lamps.end());

    // The gap in the south sea wall for the access road, with no promenade lamp in it.
    std::erase_if(city.lamps, [&](const StreetLamp& lamp) {
        return lamp.block == -1 && std::fabs(lamp.base.x - ax) < ahw + 1.0f && lamp.base.z < ringEdge;
    });
    const Bounds south = city.seaWalls[0];
    const Vector3 lo = south.Min(), hi = south.Max();
    city.seaWalls[0] = Box2D(lo.x, ax - ahw, lo.z, hi.z, lo.y, hi.y);
    city.seaWalls.push_back(Box2D(ax + ahw, hi.x, lo.z, hi.z, lo.y, hi.y));
    LayStuntPlaza(city);
    // Signs at the plaza's four corners, on the island's pavements, facing the straights.
    if (const StuntPlaza& plaza = city.stuntPlaza; plaza.Present())
        for (const float x : {plaza.area.Min().x - 1.5f, plaza.area.Max().x + 1.5f}) {
            const float y = s.kerbHeight, inset = b.pavement * 0.5f;
            city.furniture.push_back({BoulevardBlock, {x, y, plaza.area.Max().z - inset}, {0, 0, 1}, StreetPropKind::Sign});
            city.furniture.push_back({BoulevardBlock, {x, y, plaza.area.Min().z + inset}, {0, 0, -1}, StreetPropKind::Sign});
        }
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
        // Inner side: kerb, pavement, the island's edge (none along the stunt plaza, flush with the road).
        if (!InPlaza(city, (frames[i].point + frames[j % n].point) * 0.5f)) {
            face(paving, -hw, 0.0f, kerb, 1.0f, KerbStone); // kerbs look at the road
            flat(paving, -hw - b.pavement, -hw, kerb, White);
        }
        if (InGap(b, frames[i].point, frames[j % n].point)) continue;
        // Outer side: kerb, pavement, wall.
        const float wall0 = hw + b.pavement, wall1 = wall0 + b.wall;
        face(paving, hw, 0.0f, kerb, -1.0f, KerbStone);
        flat(paving, hw, wall0, kerb, White);
        face(wall, wall0, kerb, wallTop, -1.0f, WallStone);
        flat(wall, wall0, wall1, wallTop, Color32(246, 244, 238));
        face(wall, wall1, wallFoot, wallTop, 1.0f, WallStone);
    }
    // The island: a lawn inside the inner pavement, either side of the plaza; each part is convex, so a
    // fan round its middle.
    const float g = 1.0f / CityTextures::GrassPeriod;
    const StuntPlaza& plaza = city.stuntPlaza;
    for (const float side : {-1.0f, 1.0f}) {
        std::vector<Vector3> edge;
        for (size_t i = 0; i < n; ++i) {
            const Vector3 p = at(i, -hw - b.pavement, kerb);
            if (!plaza.Present() || p.x * side > plaza.area.Max().x) edge.push_back(p);
        }
        if (plaza.Present())
            for (const float z : {plaza.area.Min().z + b.pavement, plaza.area.Max().z - b.pavement})
                edge.push_back({plaza.area.Max().x * side, kerb, z});
        if (edge.size() < 3) continue;
        Vector3 middle;
        for (const Vector3& p : edge) middle += p;
        middle = middle * (1.0f / float(edge.size()));
        std::sort(edge.begin(), edge.end(), [&](Vector3 a, Vector3 c) {
            return std::atan2(a.z - middle.z, a.x - middle.x) < std::atan2(c.z - middle.z, c.x - middle.x);
        });
        for (size_t i = 0; i < edge.size(); ++i) {
            const Vector3 a = edge[i], c = edge[(i + 1) % edge.size()];
            lawn.Triangle(a, c, middle, Vector3::Up(), White, {a.x * g, a.z * g});
        }
        if (!plaza.Present()) break; // one fan covers the whole island
        // The island's edge facing the plaza, from one straight's kerb to the other's.
        const float x = plaza.area.Max().x * side, z0 = plaza.area.Min().z, z1 = plaza.area.Max().z;
        paving.Quad({x, 0, z0}, {x, 0, z1}, {x, kerb, z1}, {x, kerb, z0}, {-side, 0, 0}, {z0 * k, 0}, {z1 * k, 0}, {z1 * k, kerb * k},
                    {z0 * k, kerb * k}, KerbStone);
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

void AppendStuntPlaza(MeshWriter& ground, MeshWriter& paint, MeshWriter& pad, const CityLayout& city) {
    const StuntPlaza& plaza = city.stuntPlaza;
    if (!plaza.Present()) return;
    const Vector3 lo = plaza.area.Min(), hi = plaza.area.Max();
    auto slabs = [](float x, float z) { return Vector2(x / (2.0f * CityTextures::PavingPeriod), z / (2.0f * CityTextures::PavingPeriod)); };
    ground.Top(lo.x, lo.z, hi.x, hi.z, 0.0f, PlazaTint, slabs);
    constexpr float PaintHeight = 0.05f, PadHeight = 0.03f, Line = 0.3f; // clear of the ground in the depth buffer from high up
    const Vector2 bare{CityTextures::PlainStrip.x + 0.1f, 0.5f};
    // The drift pad: bare asphalt ringed in paint.
    const Vector3 c = plaza.driftPadCentre;
    const float r = plaza.driftPadRadius;
    constexpr int PadSides = 48;
    auto around = [&](int i, float radius, float y) {
        const float a = float(i) * 360.0f / PadSides * Math::Deg2Rad;
        return c + Vector3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    for (int i = 0; i < PadSides; ++i) {
        pad.Triangle(around(i, r, PadHeight), around(i + 1, r, PadHeight), c + Vector3(0, PadHeight, 0), Vector3::Up(), White, bare);
        paint.Quad(around(i, r - Line, PaintHeight), around(i + 1, r - Line, PaintHeight), around(i + 1, r, PaintHeight),
                   around(i, r, PaintHeight), Vector3::Up(), PaintUv, PaintUv, PaintUv, PaintUv, Paint);
    }
    // The loop: an edge line on each side and a chevron pointing the way every few pieces.
    const std::vector<Frame> frames = Frames(plaza.loop);
    const size_t n = frames.size();
    const float hw = plaza.loopWidth * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        const Frame& f = frames[i];
        const Frame& g = frames[(i + 1) % n];
        for (const float edge : {-hw, hw - Line})
            paint.Quad(f.point + f.outward * edge + Vector3(0, PaintHeight, 0), g.point + g.outward * edge + Vector3(0, PaintHeight, 0),
                       g.point + g.outward * (edge + Line) + Vector3(0, PaintHeight, 0),
                       f.point + f.outward * (edge + Line) + Vector3(0, PaintHeight, 0), Vector3::Up(), PaintUv, PaintUv, PaintUv, PaintUv, Paint);
        if (i % 3 != 0) continue;
        const Vector3 ahead = (g.point - f.point).Normalized(), across = f.outward.Normalized();
        const Vector3 tip = (f.point + g.point) * 0.5f + ahead * 1.5f + Vector3(0, PaintHeight, 0);
        for (const float s : {-1.0f, 1.0f}) {
            const Vector3 tail = tip - ahead * 2.5f + across * (2.2f * s);
            const Vector3 thick = ahead * -0.7f;
            paint.Quad(tip, tail, tail + thick, tip + thick, Vector3::Up(), PaintUv, PaintUv, PaintUv, PaintUv, Paint);
        }
    }
}

} // namespace Platform::CityDetail
