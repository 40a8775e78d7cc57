#include "Content/Cars/CarBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/LoftMesh.h"

namespace Vordane {
namespace {

using namespace Platform;

// Points of half an outline, from the bottom's centre up the right side to the roof's centre.
constexpr int HalfPoints = 8;
constexpr int OutlinePoints = 2 * HalfPoints - 2;
// Segments of the half outline by what they are.
constexpr int Underside = 0, GlassSide = 4, RoofEdge = 5, RoofTop = 6;
constexpr float ArchGap = 0.05f;      // tyre top to the arch (m)
constexpr float BPillarWidth = 0.09f; // m

enum class Band { Body, Screen, Roof, Pillar, RearGlass };

const Color32 Paint(255, 255, 255), Opening(16, 18, 22);

float AxleY(const CarShape& s) { return -(s.rideHeight + s.bodyHeight * 0.5f - s.wheelRadius); }
float Belt(const CarShape& s) { return s.bodyHeight * 0.5f; }
float RoofY(const CarShape& s) { return s.bodyHeight * 0.5f + s.cabinHeight * 0.98f; }

// Piecewise-linear through (z, y) keys sorted by z.
float Through(std::span<const Vector2> keys, float z) {
    if (z <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (z <= keys[i].x) return Math::Lerp(keys[i - 1].y, keys[i].y, Math::InverseLerp(keys[i - 1].x, keys[i].x, z));
    return keys.back().y;
}

struct Profile {
    const CarShape& s;
    Glasshouse g;
    float half;
    std::vector<Vector2> top; // the top line's (z, height) keys, tail to nose

    explicit Profile(const CarShape& shape) : s(shape), g(GlasshouseOf(shape)), half(shape.length * 0.5f) {
        const float belt = Belt(s), roof = RoofY(s), deck = belt + s.deckRise;
        // A boot's deck ends in a short drop to the tail; a hatch's glass comes down to the tail itself.
        if (g.rearBase > -half + 0.2f) top = {{-half, belt - s.tailDrop}, {-half + 0.12f, deck}};
        else top = {{-half, deck - s.tailDrop}};
        top.insert(top.end(), {{std::max(g.rearBase, -half + 0.01f), deck},
                               {g.roofRear, roof},
                               {g.roofFront, roof},
                               {g.screenBase, belt + 0.03f},
                               {half - 0.14f, belt - s.noseDrop * 0.45f},
                               {half, belt - s.noseDrop}});
    }

    float Top(float z) const { return Through(top, z); }

    // The body's underside, up over each wheel with a little room.
    float Bottom(float z) const {
        float y = -s.bodyHeight * 0.5f + 0.06f * Math::InverseLerp(half - 0.3f, half, std::fabs(z));
        const float r = s.wheelRadius + ArchGap, axle = AxleY(s);
        for (const float wheel : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f}) {
            const float d = z - wheel;
            if (std::fabs(d) < r) y = std::max(y, axle + std::sqrt(r * r - d * d));
        }
        return y;
    }

    // Half the width at z: the corners rounded in plan.
    float HalfWidth(float z) const {
        const float t = Math::InverseLerp(half - 0.45f, half, std::fabs(z));
        return s.width * 0.5f * (1.0f - 0.1f * t * t) - (std::fabs(z) >= half - 1e-4f ? 0.04f : 0.0f);
    }

    bool InGlasshouse(float z) const { return z > g.rearBase + 1e-4f && z < g.screenBase - 1e-4f; }

    // The glass's width where it meets the roof at z: the glasshouse leans in towards the roof.
    float TopHalfWidth(float z, float hw) const {
        const float roofHalf = s.width * 0.5f * s.cabinTaper * 0.96f;
        if (z >= g.rearBase && z <= g.screenBase) {
            const float along = z > g.roofFront ? Math::InverseLerp(g.screenBase, g.roofFront, z)
                              : z < g.roofRear  ? Math::InverseLerp(g.rearBase, g.roofRear, z)
                                                : 1.0f;
            return Math::Lerp(hw - 0.12f, roofHalf, along);
        }
        return hw - 0.12f;
    }

    LoftMesh::Outline Outline(float z) const {
        const float hw = HalfWidth(z), middle = Top(z);
        const float bottom = Bottom(z);
        // A wheel taller than the body raises the wings over it (the centre stays low between them).
        const float belt = std::max(std::min(Belt(s), middle - 0.03f), bottom + 0.12f);
        const float topY = std::max(middle, belt + 0.03f);
        const float tw = TopHalfWidth(z, hw);
        const float rise = topY - belt, round = std::min(0.07f, rise * 0.4f);
        const std::array<Vector2, HalfPoints> right = {{
            {0.0f, bottom},
            {hw - 0.06f, bottom},
            {hw, Math::Lerp(bottom, belt, 0.5f)},
            {hw - 0.025f, belt - 0.015f},
            {Math::Lerp(hw - 0.045f, tw, 0.1f), belt + std::min(0.025f, rise * 0.3f)},
            {tw, topY - round},
            {tw - round * 1.3f, std::max(middle, topY - 0.08f)},
            {0.0f, middle + std::min(0.025f, rise * 0.2f)},
        }};
        LoftMesh::Outline out;
        out.reserve(OutlinePoints);
        for (const Vector2& p : right) out.emplace_back(p.x, p.y, z);
        for (int i = HalfPoints - 2; i >= 1; --i) out.emplace_back(-right[size_t(i)].x, right[size_t(i)].y, z);
        return out;
    }

    // Stations along the body: its rounded ends, each wheel's arch and the glasshouse's edges.
    std::vector<float> Stations() const {
        std::vector<float> z = {-half, -half + 0.05f, -half + 0.16f, -half + 0.34f, half - 0.34f, half - 0.16f, half - 0.05f, half,
                                g.screenBase, g.roofFront, g.roofRear, g.rearBase};
        if (s.bPillar) {
            const float mid = (g.roofFront + g.roofRear) * 0.5f + s.bPillarOffset;
            z.insert(z.end(), {mid - BPillarWidth * 0.5f, mid + BPillarWidth * 0.5f});
        }
        const float r = s.wheelRadius + ArchGap;
        for (const float wheel : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f})
            for (int k = 0; k <= 6; ++k) z.push_back(wheel + r * std::cos(Math::Pi * float(k) / 6.0f));
        for (float& v : z) v = std::clamp(v, -half, half);
        std::sort(z.begin(), z.end());
        z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return b - a < 0.015f; }), z.end());
        return z;
    }

    Band BandAt(float z) const {
        if (z > g.roofFront && z < g.screenBase) return Band::Screen;
        if (z > g.rearBase && z < g.roofRear) return Band::RearGlass;
        if (z >= g.roofRear && z <= g.roofFront) {
            if (s.bPillar) {
                const float mid = (g.roofFront + g.roofRear) * 0.5f + s.bPillarOffset;
                if (std::fabs(z - mid) < BPillarWidth * 0.5f) return Band::Pillar;
            }
            return Band::Roof;
        }
        return Band::Body;
    }
};

enum class Skin { Shell, Roof, Glass, Hidden };

// Which of the three meshes a quad of the loft goes to, and in what colour.
Skin SkinOf(Band band, int segment, Color32& color) {
    const int s = segment < HalfPoints - 1 ? segment : OutlinePoints - 1 - segment; // mirrored
    const bool glassTop = (band == Band::Screen || band == Band::RearGlass) && (s == RoofEdge || s == RoofTop);
    const bool glassSide = band == Band::Roof && s == GlassSide;
    // The underside is never seen from above the road: left out, it costs no triangles.
    if (s == Underside) return Skin::Hidden;
    color = Paint;
    if (glassTop || glassSide) {
        color = Opening;
        return Skin::Glass;
    }
    if ((band == Band::Roof || band == Band::Pillar) && (s == RoofEdge || s == RoofTop)) return Skin::Roof;
    return Skin::Shell;
}

} // namespace

Glasshouse GlasshouseOf(const CarShape& s) {
    const float half = s.length * 0.5f;
    const float screenBase = std::min(s.cabinOffset + s.cabinLength * 0.5f, half - 0.4f);
    const float rearBase = std::max(s.cabinOffset - s.cabinLength * 0.5f - s.hatchReach, -half + 0.02f);
    float front = std::max(0.05f, s.windscreenRake), rear = std::max(0.03f, s.rearWindowRake + s.hatchReach);
    const float room = std::max(0.1f, screenBase - rearBase - 0.3f);
    if (front + rear > room) {
        const float k = room / (front + rear);
        front *= k;
        rear *= k;
    }
    return {screenBase, screenBase - front, rearBase + rear, rearBase};
}

float BodyTopAt(const CarShape& shape, float z) { return Profile(shape).Top(z); }

CarBodyMeshes BuildCarBody(const CarShape& shape) {
    const Profile profile(shape);
    const std::vector<float> stations = profile.Stations();
    std::vector<LoftMesh::Outline> outlines;
    outlines.reserve(stations.size());
    for (const float z : stations) outlines.push_back(profile.Outline(z));
    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < stations.size(); ++i) bands.push_back(profile.BandAt((stations[i] + stations[i + 1]) * 0.5f));

    LoftMesh::Options ends;
    ends.capFirst = ends.capLast = true;
    CarBodyMeshes out;
    // The shell keeps the openings behind the glass, dark: the glass is see-through.
    out.shell = LoftMesh::Build(outlines, [&bands](int band, int segment, Color32& color) {
        const Skin skin = SkinOf(bands[size_t(band)], segment, color);
        return skin == Skin::Shell || skin == Skin::Glass;
    }, ends);
    out.roof = LoftMesh::Build(outlines, [&bands](int band, int segment, Color32& color) {
        return SkinOf(bands[size_t(band)], segment, color) == Skin::Roof;
    });
    LoftMesh::Options skin;
    skin.offset = 0.008f;
    out.windows = LoftMesh::Build(outlines, [&](int band, int segment, Color32& color) {
        const bool glass = SkinOf(bands[size_t(band)], segment, color) == Skin::Glass;
        color = Color32(255, 255, 255);
        return glass;
    }, skin);
    return out;
}

} // namespace Vordane
