#pragma once
// The city as plain data: what GenerateCityLayout lays out and BuildCity turns into scene objects.
// World space, metres, left-handed (X right, Y up, Z forward); the road surface is at y = 0 and the
// city is centred on the origin. Yaw angles are degrees about +Y, 0 facing +Z, 90 facing +X.
#include <cstdint>
#include <vector>

#include "platform/city/CitySettings.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/traffic/RoadNetwork.h"

namespace Platform {

enum class BlockKind : std::uint8_t { Buildings, Park, Plaza };

// A street between two junctions: its centre line runs from the edge of one junction's square to
// the edge of the other's.
struct RoadSegment {
    Vector3 start;
    Vector3 end;
    int fromJunction = -1;
    int toJunction = -1;
    bool alongX = true;
    float width = 0.0f;
};

// A square where streets meet; `arms` has a bit per street leaving it (JunctionArm).
struct RoadJunction {
    Vector3 centre;
    float halfSize = 0.0f;
    std::uint8_t arms = 0;
};

enum JunctionArm : std::uint8_t { ArmPlusX = 1, ArmMinusX = 2, ArmPlusZ = 4, ArmMinusZ = 8 };

// The ground between four streets, kerb to kerb. Building and park blocks are raised slabs
// (top at the kerb height); the plaza is flush with the road so cars drive straight in.
struct CityBlock {
    int gridX = 0;
    int gridZ = 0;
    BlockKind kind = BlockKind::Buildings;
    Bounds area;  // x and z: kerb to kerb; y: from the road surface to the block's top
};

struct Building {
    int block = -1;
    Vector3 base;        // centre of the footprint, on the block's top
    Vector3 size;        // footprint x and z, height y
    Color32 colour;      // wall colour (pastel); windows are drawn over it
    int floors = 1;      // rows of windows
    int columnsX = 1;    // window columns on the faces looking along -Z and +Z
    int columnsZ = 1;    // window columns on the faces looking along -X and +X
    bool operator==(const Building&) const = default;
};

// The block of the boulevard's lamps and signs, which stand out on the water, in no block of the grid.
inline constexpr int BoulevardBlock = -2;

struct StreetLamp {
    int block = -1;
    Vector3 base;        // foot of the pole, on the pavement
    Vector3 facing;      // unit, horizontal: from the pole towards the road its head hangs over
    bool operator==(const StreetLamp&) const = default;
};

struct Tree {
    int block = -1;
    Vector3 base;              // foot of the trunk
    float height = 5.0f;       // trunk and crown
    float crownRadius = 1.6f;
    int shade = 0;             // 0..2: which of the greens
    bool operator==(const Tree&) const = default;
};

enum class StreetPropKind : std::uint8_t { Bin, Hydrant, Sign };

// A litter bin or a fire hydrant on the pavement, between two lamps; or a sign on its post, its
// face towards the road.
struct StreetProp {
    int block = -1;
    Vector3 base;        // foot, on the pavement
    Vector3 facing;      // unit, horizontal, towards the road
    StreetPropKind kind = StreetPropKind::Bin;
    bool operator==(const StreetProp&) const = default;
};

// A wedge rising from nothing at its back edge to `height` at its front edge, then dropping sheer,
// for jumps. `position` is the footprint's centre on the ground; `yaw` the direction of travel up it.
struct Ramp {
    Vector3 position;
    float yaw = 0.0f;
    float length = 8.0f;  // along the direction of travel
    float width = 4.0f;
    float height = 1.5f;
    // 0: a plain wedge. Otherwise a kicker: the slope rises along a circular run-in to this angle
    // (degrees) and keeps it for the last stretch, so a car meets no kink and leaves without spinning.
    float kickAngle = 0.0f;
    bool operator==(const Ramp&) const = default;
};

// A place to put the player's car: on a lane, facing along it, a few metres past a junction.
struct SpawnPoint {
    Vector3 position;   // on the road surface
    Vector3 forward;    // unit, along the lane
    float yaw = 0.0f;
    int lane = -1;      // index in CityLayout::traffic.lanes
    bool operator==(const SpawnPoint&) const = default;
};

// The sea-front boulevard: a loop of road out on the water south of the city, round an island. Its
// north side is a long straight along the sea wall, long enough for a car to reach its top speed; a
// short road through the promenade and the wall joins it to the middle of the ring road's south side.
struct Boulevard {
    std::vector<Vector3> centreLine;   // closed (the last point joins the first), on the road surface;
                                       // the straight first, west to east, then clockwise seen from above
    float width = 0.0f;                // kerb to kerb
    float pavement = 0.0f;             // on both sides of the road, at kerb height
    float wall = 0.6f;                 // the low wall past the outer pavement
    Vector3 straightStart, straightEnd; // the long straight's centre line, west end then east end
    Bounds access;                     // the road from the ring road, kerb to kerb (y: the road surface)
    // Its lamps (on the outer pavement, heads over the road) and signs (now and then, and by the stunt
    // plaza) are in the city's lamps and furniture, under BoulevardBlock.

    bool Present() const { return centreLine.size() >= 3; }
};

// A jump of the stunt plaza: the wedge, the air it is made for and the speed up it that gives that.
struct StuntRamp {
    Ramp ramp;
    float airSeconds = 0.0f;   // about this long off the ground for a stock car...
    float launchSpeed = 0.0f;  // ...driven straight up it at this many m/s
    Vector3 top;               // the middle of its top edge, where a jump leaves the ramp
    Vector3 landing;           // about where that jump comes down, on the ground
    bool operator==(const StuntRamp&) const = default;
};

// The stunt plaza in the middle of the boulevard's island, paved flush with the boulevard so cars
// drive straight in from either straight: three ramps (about 1, 2 and 3 s of air), a drift pad and
// a marked loop round the pad that runs over the ramps. Empty without a boulevard.
struct StuntPlaza {
    Bounds area;                     // the paved ground (y: the road surface)
    std::vector<StuntRamp> ramps;    // small, medium, big
    Vector3 driftPadCentre;
    float driftPadRadius = 0.0f;
    std::vector<Vector3> loop;       // closed, in its driving direction (clockwise seen from above)
    float loopWidth = 0.0f;          // between its two painted edge lines

    bool Present() const { return !ramps.empty(); }
};

struct CityLayout {
    CitySettings settings;             // as used, every field clamped into range
    Bounds bounds;                     // ground inside the sea wall's outer face, y from water to wall top
    std::vector<float> streetX;        // centre lines of the streets running along Z
    std::vector<float> streetZ;        // centre lines of the streets running along X
    std::vector<RoadJunction> junctions;  // row-major: streetX index + streetZ index * streetX.size()
    std::vector<RoadSegment> segments;
    std::vector<CityBlock> blocks;     // row-major: gridX + gridZ * blocksX
    int parkBlock = -1;
    int plazaBlock = -1;
    std::vector<Building> buildings;
    std::vector<Bounds> parkPaths;     // paved paths across the park (y: their top)
    std::vector<StreetLamp> lamps;
    std::vector<Tree> trees;
    std::vector<StreetProp> furniture; // bins and hydrants
    std::vector<Ramp> ramps;
    std::vector<SpawnPoint> spawnPoints;
    Bounds promenade;                  // the strip past the ring road, as its outer rectangle
    std::vector<Bounds> seaWalls;      // four boxes around the city
    std::vector<Bounds> deathZones;    // trigger boxes over the water, one per side
    Boulevard boulevard;               // empty when the settings ask for none
    StuntPlaza stuntPlaza;             // on the boulevard's island
    RoadNetwork traffic;               // lanes for traffic; junction indices match `junctions`

    int JunctionIndex(int ix, int iz) const { return ix + iz * int(streetX.size()); }
    int BlockIndex(int gx, int gz) const { return gx + gz * settings.blocksX; }
};

// Deterministic for a seed: the same settings always give the same layout. No scene objects.
CityLayout GenerateCityLayout(const CitySettings& settings);

} // namespace Platform
