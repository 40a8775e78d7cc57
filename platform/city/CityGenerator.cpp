/*
 * Works out a whole city as plain data from one settings struct and a seed. Streets are placed
 * first and give the junctions, segments and block rectangles; buildings, lamps, trees, bins,
 * ramps and the sea edge are then measured from those. Every step reads and appends to the one
 * CityLayout passed along, so a step may only run once the lists it indexes are filled. The random
 * steps build their own generators from the seed, so they share no random state with each other.
 * Traffic lanes come from the finished grid, and spawn points from the lanes.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/city/CityBoulevard.h"
#include "platform/city/CityLanes.h"
#include "platform/city/CityLayout.h"
#include "platform/math/Random.h"

namespace Platform {
namespace {

// Soft, bright wall colours; windows and roofs are drawn over them.
constexpr std::array<Color32, 10> Pastels{
    Color32(246, 199, 183), Color32(250, 226, 168), Color32(191, 224, 204), Color32(182, 208, 234),
    Color32(214, 196, 234), Color32(244, 240, 228), Color32(240, 204, 218), Color32(212, 230, 178),
    Color32(252, 214, 160), Color32(200, 226, 232)};

// Each part of the city draws from its own stream, so changing how many trees a block gets does not
// reshuffle the buildings.
enum Stream : std::uint64_t { BuildingStream = 1, ParkStream = 2, PlazaStream = 3, StreetTreeStream = 4, FurnitureStream = 5 };
// Unsigned multiplication wraps, so any seed is valid, and adding the stream number keeps the
// streams of one seed apart even for seed 0. Renumbering the Stream values would change the city
// that each seed gives.
Random StreamFor(std::uint64_t seed, Stream stream) { return Random(seed * 0x9E3779B97F4A7C15ull + stream); }

// Sorts x and z, so callers may give those in either order, but y is passed through as it is: y0
// must be the lower one.
Bounds Box2D(float x0, float x1, float z0, float z1, float y0, float y1) {
    return Bounds::FromMinMax({std::min(x0, x1), y0, std::min(z0, z1)}, {std::max(x0, x1), y1, std::max(z0, z1)});
}

// Fills both street lists before anything else, because JunctionIndex multiplies by streetX.size()
// and would give wrong indices while that list is still growing.
void LayStreets(CityLayout& city) {
    const CitySettings& s = city.settings;
    const float pitch = s.blockSize + s.roadWidth;
    const float hw = s.roadWidth * 0.5f;
    const float widthX = float(s.blocksX) * pitch + s.roadWidth;
    const float widthZ = float(s.blocksZ) * pitch + s.roadWidth;
    // There is one more street than blocks, so the grid ends in a ring road. With 2 blocks of 56 m
    // and 12 m roads the pitch is 68, widthX is 148, and the centre lines fall at -68, 0 and 68.
    for (int i = 0; i <= s.blocksX; ++i) city.streetX.push_back(-widthX * 0.5f + hw + float(i) * pitch);
    for (int j = 0; j <= s.blocksZ; ++j) city.streetZ.push_back(-widthZ * 0.5f + hw + float(j) * pitch);
    const int nx = int(city.streetX.size()), nz = int(city.streetZ.size());
    // Rows of z outside and x inside give the row-major order that JunctionIndex assumes.
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            RoadJunction junction;
            junction.centre = {city.streetX[size_t(i)], 0.0f, city.streetZ[size_t(j)]};
            junction.halfSize = hw;
            // A street leaves towards each neighbour that exists: the corner at i = 0, j = 0 gets
            // ArmPlusX and ArmPlusZ, which is 1 | 4 = 5, and an inner junction gets 15.
            junction.arms = std::uint8_t((i + 1 < nx ? ArmPlusX : 0) | (i > 0 ? ArmMinusX : 0) |
                                         (j + 1 < nz ? ArmPlusZ : 0) | (j > 0 ? ArmMinusZ : 0));
            city.junctions.push_back(junction);
        }
    }
    // Both ends are pulled in by half a road so a segment stops at the junction squares. Between
    // streets at -68 and 0 with 12 m roads it runs from -62 to -6, exactly one block long.
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i)
            city.segments.push_back({{city.streetX[size_t(i)] + hw, 0.0f, city.streetZ[size_t(j)]},
                                     {city.streetX[size_t(i + 1)] - hw, 0.0f, city.streetZ[size_t(j)]},
                                     city.JunctionIndex(i, j), city.JunctionIndex(i + 1, j), true, s.roadWidth});
    // The same along Z. The false marks the direction, which BuildStreetLanes uses to put these
    // lanes in the other signal group, and the order of segments sets the lane numbers.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j + 1 < nz; ++j)
            city.segments.push_back({{city.streetX[size_t(i)], 0.0f, city.streetZ[size_t(j)] + hw},
                                     {city.streetX[size_t(i)], 0.0f, city.streetZ[size_t(j + 1)] - hw},
                                     city.JunctionIndex(i, j), city.JunctionIndex(i, j + 1), false, s.roadWidth});
}

void LayBlocks(CityLayout& city) {
    const CitySettings& s = city.settings;
    const float hw = s.roadWidth * 0.5f;
    city.parkBlock = city.BlockIndex(s.parkBlockX, s.parkBlockZ);
    city.plazaBlock = city.BlockIndex(s.plazaBlockX, s.plazaBlockZ);
    for (int gz = 0; gz < s.blocksZ; ++gz) {
        for (int gx = 0; gx < s.blocksX; ++gx) {
            CityBlock block;
            block.gridX = gx;
            block.gridZ = gz;
            // Blocks are pushed in the order BlockIndex counts them, so this index is also the
            // block's position in the list. The park is tested first and would win if both special
            // blocks were the same.
            const int index = city.BlockIndex(gx, gz);
            block.kind = index == city.parkBlock ? BlockKind::Park
                         : index == city.plazaBlock ? BlockKind::Plaza
                                                    : BlockKind::Buildings;
            // A plaza's box has no height, which keeps it level with the road; whatever stands on
            // a block takes its y from this top.
            const float top = block.kind == BlockKind::Plaza ? 0.0f : s.kerbHeight;
            block.area = Box2D(city.streetX[size_t(gx)] + hw, city.streetX[size_t(gx + 1)] - hw,
                               city.streetZ[size_t(gz)] + hw, city.streetZ[size_t(gz + 1)] - hw, 0.0f, top);
            city.blocks.push_back(block);
        }
    }
}

// Cuts [lo, hi] into `count` pieces of roughly equal length with seeded jitter on the cuts.
std::vector<float> Cuts(float lo, float hi, int count, Random& rng) {
    std::vector<float> cuts{lo};
    const float step = (hi - lo) / float(count);
    // Each inner cut moves by at most 0.18 of a step, so two neighbours can close in by 0.36 at
    // most and never cross. Cutting 51 m in 3 gives a step of 17 and cuts within 3.06 m of 17 and
    // 34. A count of 1 draws nothing.
    for (int i = 1; i < count; ++i) cuts.push_back(lo + step * (float(i) + rng.Range(-0.18f, 0.18f)));
    cuts.push_back(hi);
    return cuts;
}

void LayBuildings(CityLayout& city) {
    const CitySettings& s = city.settings;
    Random rng = StreamFor(s.seed, BuildingStream);
    for (size_t b = 0; b < city.blocks.size(); ++b) {
        const CityBlock& block = city.blocks[b];
        if (block.kind != BlockKind::Buildings) continue;
        // The pavement is taken off all four sides, so lots begin behind it.
        const Vector3 lo = block.area.Min() + Vector3(s.pavementWidth, 0, s.pavementWidth);
        const Vector3 hi = block.area.Max() - Vector3(s.pavementWidth, 0, s.pavementWidth);
        // Lots of 14..22 m along X; two rows when deep enough, so every building fronts a street.
        const int columns = std::clamp(int(std::lround((hi.x - lo.x) / 17.0f)), 1, 6);
        const int rows = hi.z - lo.z >= 28.0f ? 2 : 1;
        const std::vector<float> cx = Cuts(lo.x, hi.x, columns, rng);
        const std::vector<float> cz = Cuts(lo.z, hi.z, rows, rng);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Gaps between neighbours, a small setback from the pavement.
                const float x0 = cx[size_t(c)] + (c == 0 ? rng.Range(0.0f, 1.2f) : rng.Range(0.6f, 1.6f));
                // Sides facing another lot give up 0.6 to 1.6 m each, which leaves 1.2 to 3.2 m
                // between two neighbours; outer sides may touch the pavement line.
                const float x1 = cx[size_t(c + 1)] - (c == columns - 1 ? rng.Range(0.0f, 1.2f) : rng.Range(0.6f, 1.6f));
                const float z0 = cz[size_t(r)] + (r == 0 ? rng.Range(0.0f, 1.2f) : rng.Range(0.6f, 1.6f));
                const float z1 = cz[size_t(r + 1)] - (r == rows - 1 ? rng.Range(0.0f, 1.2f) : rng.Range(0.6f, 1.6f));
                // Lots under 4 m either way stay empty. The skip comes before the height and
                // colour draws, so a skipped lot uses fewer random numbers than a built one.
                if (x1 - x0 < 4.0f || z1 - z0 < 4.0f) continue;
                // Mostly low and mid-rise, now and then a tower.
                const float t = rng.Value();
                const float tall = rng.Value() < 0.12f ? 1.0f : 0.7f;
                // The power of 1.5 pushes heights towards the low end, and the last factor caps
                // all but about 12% of buildings at 70% of the range. From 6 to 40 m with t = 0.25
                // and 0.7, that is 6 + 34 * 0.125 * 0.7, about 9 m.
                const float wanted = s.minBuildingHeight + (s.maxBuildingHeight - s.minBuildingHeight) * std::pow(t, 1.5f) * tall;
                Building building;
                building.block = int(b);
                building.floors = std::max(1, int(std::lround(wanted / s.floorHeight)));
                const float height = std::clamp(float(building.floors) * s.floorHeight, s.minBuildingHeight, s.maxBuildingHeight);
                // The clamp can leave a height that is no whole number of floors, so floors are
                // counted again to fit inside it. With 3 m floors and a 41 m limit, 14 floors make
                // 42 m, cut to 41, which holds 13. The 0.01 stops rounding error from losing a
                // floor.
                building.floors = std::max(1, int(std::floor(height / s.floorHeight + 0.01f)));
                building.size = {x1 - x0, height, z1 - z0};
                building.base = {(x0 + x1) * 0.5f, block.area.Max().y, (z0 + z1) * 0.5f};
                building.colour = Pastels[size_t(rng.Range(0, int(Pastels.size()) - 1))];
                // Rounded to the nearest whole column, with at least one on even the narrowest
                // face.
                building.columnsX = std::max(1, int(std::lround(building.size.x / s.windowSpacing)));
                building.columnsZ = std::max(1, int(std::lround(building.size.z / s.windowSpacing)));
                city.buildings.push_back(building);
            }
        }
    }
}

// One tree with its size drawn from the given ranges (metres) and one of the three greens; the draws
// stay in this order so a seed keeps its trees.
Tree DrawTree(Random& rng, int block, Vector3 base, float minHeight, float maxHeight, float minCrown, float maxCrown) {
    Tree tree;
    tree.block = block;
    tree.base = base;
    // Each tree takes exactly three draws; adding or moving one shifts every later tree of the
    // same stream.
    tree.height = rng.Range(minHeight, maxHeight);
    tree.crownRadius = rng.Range(minCrown, maxCrown);
    tree.shade = rng.Range(0, 2);
    return tree;
}

// Lamps along every kerb, heads over the road; street trees halfway between them on building and
// park blocks; now and then a bin a quarter of the way to the next lamp or a hydrant three quarters.
void LayStreetFurniture(CityLayout& city) {
    const CitySettings& s = city.settings;
    Random rng = StreamFor(s.seed, StreetTreeStream);
    // Bins and hydrants have their own generator, so changing furnitureDensity leaves the street
    // trees where they were.
    Random furniture = StreamFor(s.seed, FurnitureStream);
    const float lampInset = 0.6f, treeInset = std::min(1.4f, s.pavementWidth * 0.5f);
    for (size_t b = 0; b < city.blocks.size(); ++b) {
        const CityBlock& block = city.blocks[b];
        const Vector3 lo = block.area.Min(), hi = block.area.Max();
        const float top = hi.y;
        // Sides: outward normal, start corner, direction along the side, length.
        struct Side {
            Vector3 normal, start, along;
            float length;
        };
        // The four walks go the same way round the block, each starting at a different corner.
        // Subtracting the normal from a point on a side moves it inwards, onto the block.
        const Side sides[4] = {{{0, 0, -1}, {lo.x, top, lo.z}, {1, 0, 0}, hi.x - lo.x},
                               {{0, 0, 1}, {hi.x, top, hi.z}, {-1, 0, 0}, hi.x - lo.x},
                               {{-1, 0, 0}, {lo.x, top, hi.z}, {0, 0, -1}, hi.z - lo.z},
                               {{1, 0, 0}, {hi.x, top, lo.z}, {0, 0, 1}, hi.z - lo.z}};
        for (const Side& side : sides) {
            const float margin = 4.0f;
            // Keeps 4 m free at each end and centres the row. A 56 m side with lamps 16 m apart
            // gives 48 / 16 + 1 = 4 lamps, at 4, 20, 36 and 52. A side shorter than 8 m still gets
            // one lamp, in its middle.
            const int count = std::max(1, int(std::floor((side.length - 2.0f * margin) / s.lampSpacing)) + 1);
            const float first = (side.length - float(count - 1) * s.lampSpacing) * 0.5f;
            for (int k = 0; k < count; ++k) {
                const float t = first + float(k) * s.lampSpacing;
                city.lamps.push_back({int(b), side.start + side.along * t - side.normal * lampInset, side.normal});
                // The last lamp has no gap after it, and the test for that comes first so no
                // number is drawn there.
                if (k + 1 < count && furniture.Value() < s.furnitureDensity) {
                    const bool hydrant = furniture.Value() < 0.3f;
                    // With lamps 16 m apart a bin stands 4 m and a hydrant 12 m past the lamp,
                    // which leaves the 8 m point for a tree.
                    const float at = t + s.lampSpacing * (hydrant ? 0.75f : 0.25f);
                    city.furniture.push_back({int(b), side.start + side.along * at - side.normal * (hydrant ? 0.5f : 0.7f),
                                              side.normal, hydrant ? StreetPropKind::Hydrant : StreetPropKind::Bin});
                }
                const float tt = t + s.lampSpacing * 0.5f;
                // Checked after the lamps and furniture, so a plaza gets both of those but no
                // trees.
                if (block.kind == BlockKind::Plaza || k + 1 >= count || tt > side.length - margin) continue;
                if (rng.Value() >= s.treeDensity) continue;
                city.trees.push_back(DrawTree(rng, int(b), side.start + side.along * tt - side.normal * treeInset, 4.5f, 6.5f,
                                              1.3f, 1.8f));
            }
        }
    }
}

void LayPark(CityLayout& city) {
    const CitySettings& s = city.settings;
    Random rng = StreamFor(s.seed, ParkStream);
    const CityBlock& park = city.blocks[size_t(city.parkBlock)];
    const Vector3 lo = park.area.Min() + Vector3(s.pavementWidth, 0, s.pavementWidth);
    const Vector3 hi = park.area.Max() - Vector3(s.pavementWidth, 0, s.pavementWidth);
    const Vector3 c = park.area.center;
    // The 2 cm lift keeps the top of a path out of the plane of the block's top.
    const float top = park.area.Max().y + 0.02f, pathHalf = 1.5f;
    city.parkPaths.push_back(Box2D(lo.x, hi.x, c.z - pathHalf, c.z + pathHalf, park.area.Max().y, top));
    city.parkPaths.push_back(Box2D(c.x - pathHalf, c.x + pathHalf, lo.z, hi.z, park.area.Max().y, top));
    const float area = (hi.x - lo.x) * (hi.z - lo.z);
    // One tree per 40 square metres at full density: 50 by 50 m at a density of 0.8 asks for 50
    // trees.
    const int wanted = int(std::lround(s.treeDensity * area / 40.0f));
    // The list already holds the street trees, so both the count and the spacing test start from
    // here.
    const size_t firstTree = city.trees.size();
    // Eight tries per wanted tree bound the loop; a crowded park simply ends up with fewer trees.
    for (int attempt = 0; attempt < wanted * 8 && int(city.trees.size() - firstTree) < wanted; ++attempt) {
        const Vector3 p(rng.Range(lo.x + 1.5f, hi.x - 1.5f), park.area.Max().y, rng.Range(lo.z + 1.5f, hi.z - 1.5f));
        // Trunks stay 1.8 m clear of the path edges, which is 3.3 m from either centre line.
        if (std::fabs(p.x - c.x) < pathHalf + 1.8f || std::fabs(p.z - c.z) < pathHalf + 1.8f) continue;
        bool crowded = false;
        for (size_t i = firstTree; i < city.trees.size() && !crowded; ++i)
            crowded = (city.trees[i].base - p).SqrMagnitude() < 4.2f * 4.2f;
        if (crowded) continue;
        city.trees.push_back(DrawTree(rng, city.parkBlock, p, 5.0f, 8.0f, 1.6f, 2.3f)); // park trees grow larger
    }
}

// Four ramps of different sizes in a pinwheel round the plaza's centre, so a car circling the
// plaza meets each one head on.
void LayPlaza(CityLayout& city) {
    const CitySettings& s = city.settings;
    Random rng = StreamFor(s.seed, PlazaStream);
    const CityBlock& plaza = city.blocks[size_t(city.plazaBlock)];
    const Vector3 c = plaza.area.center;
    // Blocks are square, blockSize each way, so the X extent serves for Z as well.
    const float half = plaza.area.extents.x;
    // Ramps shrink on blocks under 56 m but never grow on larger ones.
    const float scale = std::min(1.0f, s.blockSize / 56.0f);
    struct Shape {
        float length, width, height;
    };
    const Shape shapes[4] = {{7.0f, 4.0f, 1.0f}, {10.0f, 5.0f, 1.8f}, {14.0f, 6.0f, 3.0f}, {5.0f, 3.5f, 1.2f}};
    const Vector3 quadrants[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Each yaw points from its own quadrant to the next in the list: the first, at -X -Z, faces +X
    // towards the second, and the fourth faces -Z back to the first. The two arrays must be
    // reordered together.
    const float yaws[4] = {90.0f, 0.0f, 270.0f, 180.0f};
    for (int i = 0; i < 4; ++i) {
        Ramp ramp;
        ramp.length = shapes[i].length * scale;
        ramp.width = shapes[i].width * scale;
        // Height shrinks more slowly than length, so small plazas get steeper ramps. On a 36 m
        // block the scale is 0.64, and the 14 m by 3 m ramp becomes 9 m long and 2.4 m high
        // instead of 1.9.
        ramp.height = shapes[i].height * std::sqrt(scale);
        // The result is not wrapped, so the ramp with yaw 0 can end up a few degrees negative.
        ramp.yaw = yaws[i] + rng.Range(-8.0f, 8.0f);
        const Vector3 jitter(rng.Range(-1.0f, 1.0f), 0.0f, rng.Range(-1.0f, 1.0f));
        ramp.position = Vector3(c.x, 0.0f, c.z) + quadrants[i] * (half * 0.45f) + jitter * scale;
        city.ramps.push_back(ramp);
    }
}

void LayEdge(CityLayout& city) {
    const CitySettings& s = city.settings;
    // The grid is centred on the origin, so the last street gives the half-size for both signs.
    // From a street at 68 with a 12 m road, hx is 74; a 6 m promenade makes px 80 and the wall
    // makes ox 80.6.
    const float hx = city.streetX.back() + s.roadWidth * 0.5f, hz = city.streetZ.back() + s.roadWidth * 0.5f;
    const float px = hx + s.promenadeWidth, pz = hz + s.promenadeWidth;
    const float wall = 0.6f, top = s.kerbHeight + s.seaWallHeight, bottom = s.waterLevel - 1.0f;
    city.promenade = Box2D(-px, px, -pz, pz, 0.0f, s.kerbHeight);
    const float ox = px + wall, oz = pz + wall;
    // The two walls across Z run the full width and own the corners; the other two fit between
    // them, so no boxes overlap. They reach 1 m below the water, which leaves no gap at its
    // surface.
    city.seaWalls = {Box2D(-ox, ox, -oz, -pz, bottom, top), Box2D(-ox, ox, pz, oz, bottom, top),
                     Box2D(-ox, -px, -pz, pz, bottom, top), Box2D(px, ox, -pz, pz, bottom, top)};
    city.bounds = Box2D(-ox, ox, -oz, oz, s.waterLevel, top);
    // From deep under the water to just above it: whatever goes over the wall falls through one.
    const float w = s.deathZoneWidth, y0 = s.waterLevel - 40.0f, y1 = s.waterLevel + 1.0f;
    // Laid out like the walls, starting at their outer face, so nothing on the promenade touches a
    // trigger.
    city.deathZones = {Box2D(-ox - w, ox + w, -oz - w, -oz, y0, y1), Box2D(-ox - w, ox + w, oz, oz + w, y0, y1),
                       Box2D(-ox - w, -ox, -oz, oz, y0, y1), Box2D(ox, ox + w, -oz, oz, y0, y1)};
    // Lamps along the promenade, over the ring road.
    struct Side {
        Vector3 normal, start, along;
        float length;
    };
    const float inset = 0.8f;
    // These lamps stand 0.8 m outside the ring road and face inwards, the opposite of the block
    // lamps.
    const Side sides[4] = {{{0, 0, 1}, {-hx, s.kerbHeight, -hz - inset}, {1, 0, 0}, 2 * hx},
                           {{0, 0, -1}, {-hx, s.kerbHeight, hz + inset}, {1, 0, 0}, 2 * hx},
                           {{1, 0, 0}, {-hx - inset, s.kerbHeight, -hz}, {0, 0, 1}, 2 * hz},
                           {{-1, 0, 0}, {hx + inset, s.kerbHeight, -hz}, {0, 0, 1}, 2 * hz}};
    for (const Side& side : sides) {
        // One lamp per full spacing keeps the end lamps at least half a spacing from the corners:
        // 148 m at 16 m gives 9 lamps, the first at 10.
        const int count = std::max(1, int(std::floor(side.length / s.lampSpacing)));
        const float first = (side.length - float(count - 1) * s.lampSpacing) * 0.5f;
        for (int k = 0; k < count; ++k) city.lamps.push_back({-1, side.start + side.along * (first + float(k) * s.lampSpacing), side.normal});
    }
}

// The first spawn point is on the street lane nearest the centre; the others are spread out by
// always taking the lane farthest from those already chosen.
void LaySpawnPoints(CityLayout& city) {
    const auto& lanes = city.traffic.lanes;
    std::vector<int> candidates;
    for (size_t i = 0; i < lanes.size(); ++i)
        if (!lanes[i].connector) candidates.push_back(int(i));
    if (candidates.empty()) return;
    auto spawnOn = [&](int lane) {
        // Needs at least two points per lane, which BuildStreetLanes gives every street lane.
        const Vector3 a = lanes[size_t(lane)].points.front(), b = lanes[size_t(lane)].points[1];
        const Vector3 forward = (b - a).Normalized();
        SpawnPoint sp;
        sp.lane = lane;
        sp.forward = forward;
        // At most 8 m in, or 30% of a short first stretch: a 20 m lane starts the car at 6 m.
        sp.position = a + forward * std::min(8.0f, Vector3::Distance(a, b) * 0.3f);
        // The x component comes first because yaw 0 faces +Z and 90 faces +X. Heading -X gives
        // -90, which the next line lifts to 270.
        sp.yaw = std::atan2(forward.x, forward.z) * Math::Rad2Deg;
        if (sp.yaw < 0.0f) sp.yaw += 360.0f;
        return sp;
    };
    auto middle = [&](int lane) { return (lanes[size_t(lane)].points.front() + lanes[size_t(lane)].points.back()) * 0.5f; };
    int best = candidates.front();
    // Many lanes tie in a symmetric grid, so a lane must be nearer by a clear margin to replace
    // the best; ties stay with the lowest index and not with rounding error.
    for (int lane : candidates)
        if (middle(lane).SqrMagnitude() < middle(best).SqrMagnitude() - 1e-3f) best = lane;
    city.spawnPoints.push_back(spawnOn(best));
    // Capped at the number of lanes. The first point is already in the list, so the result holds
    // at least one even if fewer are asked for.
    const int wanted = std::min(city.settings.spawnPointCount, int(candidates.size()));
    while (int(city.spawnPoints.size()) < wanted) {
        int pick = -1;
        float pickDistance = -1.0f;
        for (int lane : candidates) {
            const Vector3 p = spawnOn(lane).position;
            float nearest = Math::Infinity;
            for (const SpawnPoint& sp : city.spawnPoints) nearest = std::min(nearest, (sp.position - p).SqrMagnitude());
            // The distance starts at -1, so the first candidate is always accepted and pick is a
            // valid lane when the loop ends. Lanes already chosen score 0 and lose to any lane
            // clearly away from them.
            if (nearest > pickDistance + 1e-3f) {
                pick = lane;
                pickDistance = nearest;
            }
        }
        city.spawnPoints.push_back(spawnOn(pick));
    }
}

} // namespace

CityLayout GenerateCityLayout(const CitySettings& settings) {
    CityLayout city;
    // The clamped copy is stored first, and the steps below read it instead of the argument, so
    // they can rely on values in range.
    city.settings = ClampCitySettings(settings);
    LayStreets(city);
    LayBlocks(city);
    LayBuildings(city);
    LayStreetFurniture(city);
    LayPark(city);
    LayPlaza(city);
    LayEdge(city);
    CityDetail::LayBoulevard(city);
    // Lane junction numbers are positions in city.junctions, so that list must not be reordered
    // after this call.
    city.traffic = CityDetail::BuildStreetLanes(city);
    LaySpawnPoints(city);
    return city;
}

} // namespace Platform
