/*
 * Turns a city layout into geometry. Roads, junctions, buildings, block ground and promenade
 * become coloured quads in the writers passed in, while lamps, trees and street props become list
 * entries pairing a shared mesh with a matrix and a colour. Ground and road textures take their
 * coordinates from world position, so pieces written by separate calls line up where they meet.
 * PropMeshes::Make has to run before the prop functions, and its result must stay alive while the
 * lists are in use. Ramps stand apart: RampMesh builds a whole mesh in local space, with
 * KickerProfile supplying the curve.
 */
#include "platform/city/CityMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/city/CityTextures.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace Platform::CityDetail {
namespace {

constexpr Color32 White(255, 255, 255);
constexpr Color32 KerbStone(232, 230, 224);
constexpr Color32 PlazaTint(255, 240, 222);
constexpr Color32 PathTint(250, 236, 214);
constexpr Color32 PoleGrey(78, 84, 94);
constexpr Color32 Bark(118, 86, 60);
constexpr Color32 BinGreen(46, 96, 68), BinLid(34, 72, 52);
constexpr Color32 HydrantRed(206, 48, 38), HydrantCap(176, 36, 30);
constexpr Color32 SignBlue(40, 96, 190);
constexpr std::array<Color32, 3> Greens{Color32(96, 168, 74), Color32(128, 188, 84), Color32(70, 144, 82)};

float Lerp(Vector2 range, float t) { return range.x + (range.y - range.x) * t; }

// Mixes towards `toward` first and then multiplies by k, so the darkening covers the tint too. A
// channel of 200 with toward 120, mix 0.25 and k 0.78 gives 180, then 140.4, stored as 140. The
// clamp must precede the cast, because converting an out-of-range float to uint8_t is undefined.
Color32 Scale(Color32 c, float k, Color32 toward, float mix) {
    auto ch = [&](std::uint8_t v, std::uint8_t t) {
        return std::uint8_t(std::clamp((float(v) * (1.0f - mix) + float(t) * mix) * k, 0.0f, 255.0f));
    };
    return {ch(c.r, toward.r), ch(c.g, toward.g), ch(c.b, toward.b), 255};
}

Vector2 PavingUv(float x, float z) { return {x / CityTextures::PavingPeriod, z / CityTextures::PavingPeriod}; }

} // namespace

// Works in road coordinates, s along and a across, so the same code serves both directions; `at`
// turns them back into x and z. The segment must run parallel to an axis, since the centre line is
// read from the start point alone.
void AppendRoadSegment(MeshWriter& out, const RoadSegment& seg, float crossing) {
    const float hw = seg.width * 0.5f;
    // Along: the coordinate the road runs in; across: the other one.
    const float s0 = seg.alongX ? seg.start.x : seg.start.z, s1 = seg.alongX ? seg.end.x : seg.end.z;
    const float c = seg.alongX ? seg.start.z : seg.start.x;
    auto at = [&](float s, float a) { return seg.alongX ? Vector3(s, 0.0f, a) : Vector3(a, 0.0f, s); };
    auto strip = [&](float from, float to, Vector2 range) {
        auto uv = [&](float s, float a) {
            return Vector2(Lerp(range, (a - (c - hw)) / seg.width), s / CityTextures::RoadPeriod);
        };
        out.Quad(at(from, c - hw), at(from, c + hw), at(to, c + hw), at(to, c - hw), Vector3::Up(), uv(from, c - hw),
                 uv(from, c + hw), uv(to, c + hw), uv(to, c - hw), White);
    };
    // Start and end may come in either order. Each crossing gets at most a quarter of the length:
    // a 10 m segment with a crossing of 3 gets 2.5 at each end and 5 of road between.
    const float lo = std::min(s0, s1), hi = std::max(s0, s1);
    const float z = std::min(crossing, (hi - lo) * 0.25f);
    if (z > 0.0f) {
        strip(lo, lo + z, CityTextures::ZebraStrip);
        strip(hi - z, hi, CityTextures::ZebraStrip);
    }
    strip(lo + z, hi - z, CityTextures::RoadStrip);
}

void AppendJunction(MeshWriter& out, const RoadJunction& j) {
    const float h = j.halfSize;
    const Vector2 plain = CityTextures::PlainStrip;
    // Bare asphalt: u kept well inside its strip, v along Z so the speckle matches the roads.
    auto uv = [&](float x, float z) {
        return Vector2(Lerp(plain, 0.1f + 0.8f * (x - (j.centre.x - h)) / (2.0f * h)), z / CityTextures::RoadPeriod);
    };
    out.Top(j.centre.x - h, j.centre.z - h, j.centre.x + h, j.centre.z + h, 0.0f, White, uv);
}

// Writes each face as two quads, then the roof and perhaps a box on it. `detail` is called once
// for every building and five more times when the box is built, so changing the number or order of
// those calls alters whatever is drawn later from the same generator.
void AppendBuilding(MeshWriter& out, const Building& b, const CitySettings& s, Random& detail) {
    const Vector3 lo(b.base.x - b.size.x * 0.5f, b.base.y, b.base.z - b.size.z * 0.5f);
    const Vector3 hi(b.base.x + b.size.x * 0.5f, b.base.y + b.size.y, b.base.z + b.size.z * 0.5f);
    // A taller ground floor in a deeper tone with shop windows twice as wide, then the upper floors.
    const float ground = std::min(s.floorHeight * 1.3f, b.size.y * 0.5f);
    const float mid = lo.y + ground;
    // A height of 15 with floors of 3 gives a ground floor of 3.9 and 3.7 rows above, so v ends
    // partway through a row. In low buildings the half-height limit takes over: a height of 6
    // gives 3 and one row.
    const float rows = (b.size.y - ground) / s.floorHeight;
    const float cx = float(b.columnsX), cz = float(b.columnsZ);
    const float shopX = std::max(1.0f, std::round(cx * 0.5f)), shopZ = std::max(1.0f, std::round(cz * 0.5f));
    const Color32 wall = b.colour;
    const Color32 plinth = Scale(wall, 0.78f, Color32(120, 110, 104), 0.25f);
    // Each face: its two bottom corners (left, right as seen from outside), its outward normal and
    // how many window columns it has.
    const struct {
        Vector3 left, right, normal;
        float columns, shops;
    } faces[] = {
        {{lo.x, 0, lo.z}, {hi.x, 0, lo.z}, {0, 0, -1}, cx, shopX},
        {{hi.x, 0, hi.z}, {lo.x, 0, hi.z}, {0, 0, 1}, cx, shopX},
        {{lo.x, 0, hi.z}, {lo.x, 0, lo.z}, {-1, 0, 0}, cz, shopZ},
        {{hi.x, 0, lo.z}, {hi.x, 0, hi.z}, {1, 0, 0}, cz, shopZ},
    };
    for (const auto& f : faces) {
        const auto at = [](Vector3 p, float y) { return Vector3(p.x, y, p.z); };
        // Here v runs from 0 to 1 whatever the ground floor's height, which gives one row of
        // shops. The quad after it counts in columns and rows, so its texture must repeat.
        out.Quad(at(f.left, lo.y), at(f.right, lo.y), at(f.right, mid), at(f.left, mid), f.normal, {0, 0}, {f.shops, 0},
                 {f.shops, 1}, {0, 1}, plinth);
        out.Quad(at(f.left, mid), at(f.right, mid), at(f.right, hi.y), at(f.left, hi.y), f.normal, {0, 0}, {f.columns, 0},
                 {f.columns, rows}, {0, rows}, wall);
    }
    const Color32 roof = Scale(wall, 0.8f, Color32(170, 172, 178), 0.55f);
    // Every corner gets the same uv, so the roof shows a single point of the texture instead of
    // windows and can stay in the building's mesh.
    auto plain = [](float, float) { return CityTextures::WallTexel; };
    out.Top(lo.x, lo.z, hi.x, hi.z, hi.y, roof, plain);
    // A stair house or plant room on some roofs breaks up the skyline.
    if (detail.Value() < 0.5f && b.size.x > 8.0f && b.size.z > 8.0f) {
        const float w = detail.Range(2.5f, 4.5f), d = detail.Range(2.5f, 4.5f), h = detail.Range(2.0f, 3.2f);
        // The 8 m minimum keeps these ranges the right way round. With a side of 8 and a box 4.5
        // wide, the centre can still move 8 - 3 - 4.5 = 0.5 m, leaving 1.5 m of roof free at each
        // edge.
        const float x = detail.Range(lo.x + 1.5f + w * 0.5f, hi.x - 1.5f - w * 0.5f);
        const float z = detail.Range(lo.z + 1.5f + d * 0.5f, hi.z - 1.5f - d * 0.5f);
        const Color32 box = Scale(wall, 0.95f, Color32(220, 220, 222), 0.5f);
        const Vector3 bl(x - w * 0.5f, hi.y, z - d * 0.5f), bh(x + w * 0.5f, hi.y + h, z + d * 0.5f);
        const Vector2 t = CityTextures::WallTexel;
        out.Quad({bl.x, bl.y, bl.z}, {bh.x, bl.y, bl.z}, {bh.x, bh.y, bl.z}, {bl.x, bh.y, bl.z}, {0, 0, -1}, t, t, t, t, box);
        out.Quad({bh.x, bl.y, bh.z}, {bl.x, bl.y, bh.z}, {bl.x, bh.y, bh.z}, {bh.x, bh.y, bh.z}, {0, 0, 1}, t, t, t, t, box);
        out.Quad({bl.x, bl.y, bh.z}, {bl.x, bl.y, bl.z}, {bl.x, bh.y, bl.z}, {bl.x, bh.y, bh.z}, {-1, 0, 0}, t, t, t, t, box);
        out.Quad({bh.x, bl.y, bl.z}, {bh.x, bl.y, bh.z}, {bh.x, bh.y, bh.z}, {bh.x, bh.y, bl.z}, {1, 0, 0}, t, t, t, t, box);
        out.Top(bl.x, bl.z, bh.x, bh.z, bh.y, roof, plain);
    }
}

void AppendBlockGround(MeshWriter& paving, MeshWriter& lawn, const CityBlock& block, const CityLayout& city) {
    const CitySettings& s = city.settings;
    const Vector3 lo = block.area.Min(), hi = block.area.Max();
    const float top = hi.y;
    if (block.kind == BlockKind::Plaza) {
        // Bigger slabs, warmer stone: reads as a square, not a pavement.
        auto uv = [](float x, float z) { return PavingUv(x * 0.5f, z * 0.5f); };
        paving.Top(lo.x, lo.z, hi.x, hi.z, top, PlazaTint, uv);
        return;
    }
    paving.Sides(lo, hi, KerbStone, CityTextures::PavingPeriod);
    if (block.kind == BlockKind::Buildings) {
        paving.Top(lo.x, lo.z, hi.x, hi.z, top, White, PavingUv);
        return;
    }
    // Park: a pavement ring, the lawn inside it and paths across the lawn.
    const float p = s.pavementWidth;
    // The first two strips take the full width and the other two fit between them, so no corner is
    // paved twice. The block must be wider than 2p both ways; ClampCitySettings helps by holding
    // the pavement to a quarter of blockSize.
    paving.Top(lo.x, lo.z, hi.x, lo.z + p, top, White, PavingUv);
    paving.Top(lo.x, hi.z - p, hi.x, hi.z, top, White, PavingUv);
    paving.Top(lo.x, lo.z + p, lo.x + p, hi.z - p, top, White, PavingUv);
    paving.Top(hi.x - p, lo.z + p, hi.x, hi.z - p, top, White, PavingUv);
    auto grassUv = [](float x, float z) { return Vector2(x / CityTextures::GrassPeriod, z / CityTextures::GrassPeriod); };
    lawn.Top(lo.x + p, lo.z + p, hi.x - p, hi.z - p, top, White, grassUv);
    // The paths come from the whole layout, not from this block, so a second park block would
    // append them again. The lawn is not cut out below them, so a path at the lawn's own height
    // would coincide with it.
    for (const Bounds& path : city.parkPaths) {
        const Vector3 a = path.Min(), b = path.Max();
        paving.Top(a.x, a.z, b.x, b.z, b.y, PathTint, PavingUv);
    }
}

// Reads only the positive extents and mirrors them, so it relies on a layout centred on the
// origin.
void AppendPromenade(MeshWriter& paving, const CityLayout& city) {
    const CitySettings& s = city.settings;
    const Vector3 outer = city.promenade.Max();
    const float hx = city.streetX.back() + s.roadWidth * 0.5f, hz = city.streetZ.back() + s.roadWidth * 0.5f;
    const float y = s.kerbHeight;
    // The south side leaves a gap for the boulevard's access road.
    const Bounds& gap = city.boulevard.access;
    const bool cut = city.boulevard.Present();
    // Runs `piece` once over the whole span, or twice around the access road, so paving and kerb
    // break at the same x. The gap has to lie within x0..x1, or a piece would get its ends
    // reversed.
    auto southSide = [&](float x0, float x1, auto&& piece) {
        if (!cut) return piece(x0, x1);
        piece(x0, gap.Min().x);
        piece(gap.Max().x, x1);
    };
    southSide(-outer.x, outer.x, [&](float x0, float x1) { paving.Top(x0, -outer.z, x1, -hz, y, White, PavingUv); });
    paving.Top(-outer.x, hz, outer.x, outer.z, y, White, PavingUv);
    paving.Top(-outer.x, -hz, -hx, hz, y, White, PavingUv);
    paving.Top(hx, -hz, outer.x, hz, y, White, PavingUv);
    // The kerb faces look inwards, at the ring road.
    const float k = 1.0f / CityTextures::PavingPeriod;
    southSide(-hx, hx, [&](float x0, float x1) {
        paving.Quad({x0, 0, -hz}, {x1, 0, -hz}, {x1, y, -hz}, {x0, y, -hz}, {0, 0, 1}, {x0 * k, 0}, {x1 * k, 0}, {x1 * k, y * k},
                    {x0 * k, y * k}, KerbStone);
    });
    paving.Quad({-hx, 0, hz}, {hx, 0, hz}, {hx, y, hz}, {-hx, y, hz}, {0, 0, -1}, {-hx * k, 0}, {hx * k, 0}, {hx * k, y * k},
                {-hx * k, y * k}, KerbStone);
    paving.Quad({-hx, 0, -hz}, {-hx, 0, hz}, {-hx, y, hz}, {-hx, y, -hz}, {1, 0, 0}, {-hz * k, 0}, {hz * k, 0}, {hz * k, y * k},
                {-hz * k, y * k}, KerbStone);
    paving.Quad({hx, 0, -hz}, {hx, 0, hz}, {hx, y, hz}, {hx, y, -hz}, {-1, 0, 0}, {-hz * k, 0}, {hz * k, 0}, {hz * k, y * k},
                {-hz * k, y * k}, KerbStone);
}

// The placing code expects each mesh to be centred on its origin. Trunk and crowns have unit size
// and get their real one from the matrix; the others are made at real size, though signs reuse the
// lamp pole with a smaller y scale.
PropMeshes PropMeshes::Make() {
    PropMeshes m;
    m.pole = MeshBuilder::Cylinder(0.09f, 0.07f, LampHeight, 4); // thin enough that four sides read as round
    m.arm = MeshBuilder::Box({0.07f, 0.07f, LampArm});
    m.head = MeshBuilder::Box({0.34f, 0.14f, 0.75f});
    m.trunk = MeshBuilder::Cylinder(0.17f, 0.12f, 1.0f, 4);
    m.roundCrown = MeshBuilder::Sphere(1.0f, 6, 4);
    m.coneCrown = MeshBuilder::Cylinder(1.0f, 0.0f, 1.0f, 7);
    m.bin = MeshBuilder::Cylinder(BinRadius * 0.85f, BinRadius, BinHeight - 0.06f, 8);
    m.binLid = MeshBuilder::Cylinder(BinRadius + 0.02f, BinRadius * 0.9f, 0.06f, 8);
    m.plate = MeshBuilder::Box({SignWidth, SignPlate, 0.05f});
    m.hydrant = MeshBuilder::Cylinder(HydrantRadius, HydrantRadius * 0.9f, HydrantHeight - 0.12f, 8);
    m.hydrantCap = MeshBuilder::Cylinder(HydrantRadius * 1.05f, HydrantRadius * 0.4f, 0.12f, 8);
    m.nozzles = MeshBuilder::Box({HydrantRadius * 3.0f, 0.08f, 0.08f});
    return m;
}

// The parts hold plain pointers into `m`, so it must outlive their use. Any kind other than Sign
// or Bin is built as a hydrant.
void AppendStreetProp(std::vector<MeshPart>& props, const StreetProp& prop, const PropMeshes& m) {
    const Quaternion facing = Quaternion::LookRotation(prop.facing);
    auto at = [&](float height) { return Matrix4x4::TRS(prop.base + Vector3(0, height, 0), facing, Vector3::One()); };
    if (prop.kind == StreetPropKind::Sign) {
        const float post = SignHeight - SignPlate * 0.5f;
        props.push_back({m.pole.get(), Matrix4x4::TRS(prop.base + Vector3(0, post * 0.5f, 0), facing, {1.0f, post / LampHeight, 1.0f}),
                         PoleGrey});
        // Multiplying the shift on the right applies it in the sign's own axes, so the plate moves
        // towards `facing` whatever the direction. Its front face ends up at 0.085, ahead of the
        // post's top radius of 0.07.
        props.push_back({m.plate.get(), at(SignHeight - SignPlate * 0.5f) * Matrix4x4::Translate({0, 0, 0.06f}), SignBlue});
    } else if (prop.kind == StreetPropKind::Bin) {
        // The body is 0.84 high and centred at 0.42; the lid, centred at 0.87, spans 0.84 to 0.90
        // and so sits exactly on top.
        props.push_back({m.bin.get(), at((BinHeight - 0.06f) * 0.5f), BinGreen});
        props.push_back({m.binLid.get(), at(BinHeight - 0.03f), BinLid});
    } else {
        const float body = HydrantHeight - 0.12f;
        props.push_back({m.hydrant.get(), at(body * 0.5f), HydrantRed});
        props.push_back({m.hydrantCap.get(), at(body + 0.06f), HydrantCap});
        props.push_back({m.nozzles.get(), at(body * 0.7f), HydrantCap});
    }
}

// Heads go into a list of their own, which lets them be merged apart from the grey parts.
// `lamp.facing` must have unit length, since multiplying it by LampArm gives the reach.
void AppendLamp(std::vector<MeshPart>& props, std::vector<MeshPart>& heads, const StreetLamp& lamp, const PropMeshes& m) {
    const Quaternion facing = Quaternion::LookRotation(lamp.facing);
    props.push_back({m.pole.get(), Matrix4x4::Translate(lamp.base + Vector3(0, LampHeight * 0.5f, 0)), PoleGrey});
    props.push_back({m.arm.get(),
                     Matrix4x4::TRS(lamp.base + Vector3(0, LampHeight - 0.05f, 0) + lamp.facing * (LampArm * 0.5f), facing,
                                    Vector3::One()),
                     PoleGrey});
    heads.push_back({m.head.get(),
                     Matrix4x4::TRS(lamp.base + Vector3(0, LampHeight - 0.14f, 0) + lamp.facing * LampArm, facing, Vector3::One()),
                     White});
}

void AppendTree(std::vector<MeshPart>& props, const Tree& tree, const PropMeshes& m) {
    const float trunk = tree.height * TrunkShare, r = tree.crownRadius;
    props.push_back({m.trunk.get(), Matrix4x4::TRS(tree.base + Vector3(0, trunk * 0.5f, 0), Quaternion::Identity(), {1, trunk, 1}),
                     Bark});
    const Color32 green = Greens[size_t(std::clamp(tree.shade, 0, 2))];
    // The shape follows from shade and position without a random draw, so the same tree gets the
    // same crown each time. With shade 0 at x 10, z 5 the sum is floor(6.75) = 6, which divides by
    // 3 and gives a cone; shade 1 makes it 7, a round crown.
    const bool cone = (tree.shade + int(std::floor(tree.base.x * 0.37f + tree.base.z * 0.61f))) % 3 == 0;
    if (cone) {
        // The cone starts 0.6 m below the trunk's top, so no gap shows, and ends at the tree's
        // height. For a height of 5 the trunk is 1.9 and h is 3.7, so the cone runs from 1.3 to 5.
        const float h = tree.height - trunk + 0.6f;
        props.push_back({m.coneCrown.get(),
                         Matrix4x4::TRS(tree.base + Vector3(0, trunk - 0.6f + h * 0.5f, 0), Quaternion::Identity(), {r, h, r}),
                         green});
    } else {
        const float h = (tree.height - trunk) * 0.55f;
        props.push_back({m.roundCrown.get(),
                         Matrix4x4::TRS(tree.base + Vector3(0, trunk + h * 0.9f, 0), Quaternion::Identity(), {r, h, r}),
                         green});
    }
}

// Solves for an arc that starts level and a straight that continues it at the kick angle, then
// returns points from foot to lip. Length 4, height 1.5 and 30 degrees give r of about 5.23 and s
// of about 1.60.
std::vector<Vector2> KickerProfile(const Ramp& ramp) {
    // Run-in radius r and last straight s from r sin a + s cos a = length, r (1 - cos a) + s sin a = height.
    const float a = std::clamp(ramp.kickAngle, 1.0f, 60.0f) * Math::Deg2Rad, sa = std::sin(a), ca = std::cos(a);
    // Determinant of the two equations. The angle's lower limit of 1 degree keeps it above zero
    // for the divisions that follow.
    const float det = 1.0f - ca;
    const float r = std::max(0.0f, (ramp.length * sa - ramp.height * ca) / det);
    // A negative result means the angle does not fit the footprint: that part becomes 0 and the
    // final scaling makes up the difference. Length 4, height 0.5 at 30 degrees leaves only the
    // arc, which ends near (5.85, 1.57) and is squeezed to (4, 0.5), so the lip is flatter than
    // asked.
    const float s = std::max(0.0f, (ramp.height * sa - ramp.length * det) / det);
    std::vector<Vector2> profile;
    constexpr int Steps = 8;
    for (int i = 0; i <= Steps; ++i) {
        const float t = a * float(i) / Steps;
        profile.push_back({r * std::sin(t), r * (1.0f - std::cos(t))});
    }
    if (s > 0.01f) profile.push_back(profile.back() + Vector2(s * ca, s * sa));
    // Scaled onto the footprint, whatever rounding the solve left.
    const Vector2 end = profile.back();
    // RampMesh puts its upright wall at length and height, so the last point has to land there.
    // The tests avoid dividing by a zero extent.
    for (Vector2& p : profile) p = {end.x > 0 ? p.x * ramp.length / end.x : 0.0f, end.y > 0 ? p.y * ramp.height / end.y : 0.0f};
    return profile;
}

// A positive kickAngle gives the curved form, zero or less the plain wedge. Both have their foot
// at z = -l and the upright wall at z = l, with no underside.
MeshPtr RampMesh(const Ramp& ramp) {
    MeshWriter out("Ramp");
    const float w = ramp.width * 0.5f, l = ramp.length * 0.5f, h = ramp.height;
    if (ramp.kickAngle > 0.0f) {
        const Color32 bands[2] = {Color32(248, 140, 48), Color32(246, 242, 236)};
        const Color32 side(206, 210, 218), front(150, 156, 168);
        const std::vector<Vector2> profile = KickerProfile(ramp);
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vector2 p = profile[i], q = profile[i + 1];
            // Profile x becomes z here, so a step of (dz, dy) has the perpendicular (dz, -dy) in y
            // and z, pointing up and back towards the foot.
            const Vector3 normal = Vector3(0, q.x - p.x, -(q.y - p.y)).Normalized();
            out.Quad({-w, p.y, p.x - l}, {w, p.y, p.x - l}, {w, q.y, q.x - l}, {-w, q.y, q.x - l}, normal, {0, 0}, {1, 0}, {1, 1},
                     {0, 1}, bands[i % 2]);
            for (const float x : {-w, w}) // each side: the strip under this piece of slope
                out.Quad({x, 0, p.x - l}, {x, 0, q.x - l}, {x, q.y, q.x - l}, {x, p.y, p.x - l}, {x, 0, 0}, {0, 0}, {1, 0}, {1, 1},
                         {0, 1}, side);
        }
        out.Quad({-w, 0, l}, {w, 0, l}, {w, h, l}, {-w, h, l}, {0, 0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, front);
        return out.Finish();
    }
    // Bands of orange and white up the slope, so its edge reads from afar.
    const Color32 bands[2] = {Color32(248, 140, 48), Color32(246, 242, 236)};
    const Vector3 slopeNormal = Vector3(0, ramp.length, -h).Normalized();
    constexpr int Bands = 5;
    for (int i = 0; i < Bands; ++i) {
        // The same t sets both height and z, so the bands lie in one plane and meet edge to edge.
        // With five of them, the lowest and the highest are both orange.
        const float t0 = float(i) / Bands, t1 = float(i + 1) / Bands;
        const float z0 = -l + ramp.length * t0, z1 = -l + ramp.length * t1;
        out.Quad({-w, h * t0, z0}, {w, h * t0, z0}, {w, h * t1, z1}, {-w, h * t1, z1}, slopeNormal, {0, 0}, {1, 0}, {1, 1},
                 {0, 1}, bands[i % 2]);
    }
    const Color32 side(206, 210, 218), front(150, 156, 168);
    out.Quad({-w, 0, l}, {w, 0, l}, {w, h, l}, {-w, h, l}, {0, 0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, front);
    out.Triangle({-w, 0, -l}, {-w, 0, l}, {-w, h, l}, {-1, 0, 0}, side);
    out.Triangle({w, 0, -l}, {w, 0, l}, {w, h, l}, {1, 0, 0}, side);
    return out.Finish();
}

} // namespace Platform::CityDetail
