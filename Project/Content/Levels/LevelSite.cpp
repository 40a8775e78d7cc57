/*
 * Tests whether a career level fits into the city and reports misfits as readable text. The site
 * takes its origin from the plaza block, level poses are shifted by that origin, and the spawn and
 * each checkpoint become a footprint of five sample points. A point must pass the ground test
 * first and the obstruction test second. The first point that fails ends its footprint, so one
 * footprint adds at most one problem.
 */
#include "Content/Levels/LevelSite.h"

#include <cmath>
#include <cstdio>

namespace Vordane {

using namespace Platform;

LevelSite::LevelSite(const CityLayout& city) {
    // A negative or out-of-range plaza index leaves the origin as Vector3 default-constructs it.
    if (city.plazaBlock >= 0 && size_t(city.plazaBlock) < city.blocks.size()) {
        const Vector3 c = city.blocks[size_t(city.plazaBlock)].area.center;
        // The block centre's height is dropped, so level positions lie on the plane y = 0.
        origin = Vector3(c.x, 0.0f, c.z);
    }
}

namespace {

bool InRect(Vector3 p, float x0, float x1, float z0, float z1) { return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1; }

// Corners and centre of a footprint `width` across (x) and `length` along (z), turned by the pose.
std::vector<Vector3> Footprint(const LevelSite& site, const LevelPose& pose, float width, float length) {
    const Quaternion r = LevelSite::Rotation(pose);
    const Vector3 c = site.Position(pose);
    std::vector<Vector3> points{c};
    // The corners follow the centre. A spawn of 2.0 by 4.6 with yaw 0 gives offsets of ±1.0 in x
    // and ±2.3 in z.
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) points.push_back(c + r * Vector3(sx * width, 0.0f, sz * length));
    return points;
}

std::string Where(const Vector3& p) {
    char text[48];
    // Two 64-bit values need at most 20 characters each, plus four of punctuation and the
    // terminator: 45 of the 48.
    std::snprintf(text, sizeof text, "(%ld, %ld)", std::lround(p.x), std::lround(p.z));
    return text;
}

// What stands on the point: a building, a lamp or a street prop (with a car's clearance).
std::string Obstruction(const CityLayout& city, Vector3 p) {
    // Added on each side of a building only; the round obstacles below use fixed radii instead.
    constexpr float Clearance = 0.4f;
    for (const Building& b : city.buildings)
        if (InRect(p, b.base.x - b.size.x * 0.5f - Clearance, b.base.x + b.size.x * 0.5f + Clearance,
                   b.base.z - b.size.z * 0.5f - Clearance, b.base.z + b.size.z * 0.5f + Clearance))
            return "a building";
    for (const StreetLamp& l : city.lamps)
        if ((Vector3(l.base.x, 0, l.base.z) - Vector3(p.x, 0, p.z)).Magnitude() < 0.8f) return "a street lamp";
    for (const StreetProp& s : city.furniture)
        if ((Vector3(s.base.x, 0, s.base.z) - Vector3(p.x, 0, p.z)).Magnitude() < 0.8f) return "a street prop";
    for (const Tree& t : city.trees)
        if ((Vector3(t.base.x, 0, t.base.z) - Vector3(p.x, 0, p.z)).Magnitude() < 1.0f) return "a tree";
    // The empty string means the point is free, which CheckLevel tests with empty().
    return {};
}

} // namespace

bool OnDrivableGround(const CityLayout& city, Vector3 p) {
    if (city.plazaBlock >= 0 && size_t(city.plazaBlock) < city.blocks.size()) {
        const Bounds& a = city.blocks[size_t(city.plazaBlock)].area;
        if (InRect(p, a.Min().x, a.Max().x, a.Min().z, a.Max().z)) return true;
    }
    for (const RoadJunction& j : city.junctions)
        if (InRect(p, j.centre.x - j.halfSize, j.centre.x + j.halfSize, j.centre.z - j.halfSize, j.centre.z + j.halfSize))
            return true;
    for (const RoadSegment& s : city.segments) {
        const float hw = s.width * 0.5f;
        // A segment may run in either direction, so its ends are sorted first.
        const float x0 = std::min(s.start.x, s.end.x), x1 = std::max(s.start.x, s.end.x);
        const float z0 = std::min(s.start.z, s.end.z), z1 = std::max(s.start.z, s.end.z);
        // Half the width is added across the road only. A road along x from 0 to 100 at z = 0 and
        // 8 wide covers z from -4 to 4.
        if (s.alongX ? InRect(p, x0, x1, z0 - hw, z1 + hw) : InRect(p, x0 - hw, x1 + hw, z0, z1)) return true;
    }
    return false;
}

std::vector<std::string> CheckLevel(const LevelSpec& level, const CityLayout& city, const LevelSite& site) {
    std::vector<std::string> problems;
    // An unreadable entry is still checked below, so its list can hold further problems.
    if (!level.valid) problems.push_back("its entry could not be read");
    const auto check = [&](const std::string& what, const std::vector<Vector3>& points) {
        for (const Vector3& p : points) {
            if (!OnDrivableGround(city, p)) {
                problems.push_back(what + " leaves the drivable ground at " + Where(p));
                return;
            }
            if (const std::string thing = Obstruction(city, p); !thing.empty()) {
                problems.push_back(what + " meets " + thing + " at " + Where(p));
                return;
            }
        }
    };
    check("the spawn", Footprint(site, level.spawn, 2.0f, 4.6f));
    for (size_t i = 0; i < level.checkpoints.size(); ++i) {
        const CheckpointSpec& c = level.checkpoints[i];
        const std::string what = "checkpoint " + std::to_string(i) + (c.kind == CheckpointKind::Gate ? " (gate)" : " (bay)");
        // A gate is tested as a strip 1.0 deep across its width; a bay uses its own length.
        check(what, c.kind == CheckpointKind::Gate ? Footprint(site, c.pose, c.width, 1.0f) : Footprint(site, c.pose, c.width, c.length));
    }
    return problems;
}

} // namespace Vordane
