#pragma once
// Geometry for each kind of city piece, appended to the writers and part lists that BuildCity merges
// into one mesh per chunk and material. World space, as the layout gives it.
#include <vector>

#include "platform/city/CityLayout.h"
#include "platform/city/CityMeshWriter.h"
#include "platform/math/Random.h"
#include "platform/render/MeshBuilder.h"

namespace Platform::CityDetail {

// Carriageway between the zebra crossings, the crossings at both ends (on the road atlas).
void AppendRoadSegment(MeshWriter& out, const RoadSegment& segment, float crossingLength);
void AppendJunction(MeshWriter& out, const RoadJunction& junction);

// Walls with windows, a roof a shade darker, now and then a stair house on top (from `detail`).
void AppendBuilding(MeshWriter& out, const Building& building, const CitySettings& settings, Random& detail);

// A raised block: paving on top (and the kerb faces), the park's lawn and paths; the plaza is flush.
void AppendBlockGround(MeshWriter& paving, MeshWriter& lawn, const CityBlock& block, const CityLayout& city);
// The promenade ring round the city, between the ring road's outer kerb and the sea wall.
void AppendPromenade(MeshWriter& paving, const CityLayout& city);

// Shared low-poly pieces for lamps, trees, bins and hydrants, made once per build.
struct PropMeshes {
    MeshPtr pole, arm, head, trunk, roundCrown, coneCrown, bin, binLid, hydrant, hydrantCap, nozzles, plate;
    static PropMeshes Make();
};
void AppendLamp(std::vector<MeshPart>& props, std::vector<MeshPart>& heads, const StreetLamp& lamp, const PropMeshes& meshes);
void AppendTree(std::vector<MeshPart>& props, const Tree& tree, const PropMeshes& meshes);
void AppendStreetProp(std::vector<MeshPart>& props, const StreetProp& prop, const PropMeshes& meshes);

// The ramp in its own space: centred on its footprint, rising towards +Z; a kicker's slope follows
// KickerProfile (points from its foot: x along the footprint, y up, ending at length and height).
MeshPtr RampMesh(const Ramp& ramp);
std::vector<Vector2> KickerProfile(const Ramp& ramp);

inline constexpr float LampHeight = 5.6f;     // pole, metres
inline constexpr float LampArm = 1.3f;        // reach of the head towards the road
inline constexpr float PoleThickness = 0.22f; // collider box side
inline constexpr float TrunkThickness = 0.36f;
inline constexpr float BinHeight = 0.9f, BinRadius = 0.3f;
inline constexpr float HydrantHeight = 0.75f, HydrantRadius = 0.14f;
inline constexpr float SignHeight = 2.7f, SignWidth = 0.8f, SignPlate = 0.6f; // post to the plate's top; the plate
// How much of a tree is trunk, and the crown's extent above it (for its collider once it can fall).
inline constexpr float TrunkShare = 0.38f;

} // namespace Platform::CityDetail
