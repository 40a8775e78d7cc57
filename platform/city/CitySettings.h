#pragma once
// What the city generator is asked for. Plain values with defaults; GenerateCityLayout clamps every
// field into its range (with a warning) before use, so any value here still gives a valid city.
// Metres, seconds and m/s throughout; the road surface is at y = 0.
#include <cstdint>
#include <string>

namespace Platform {

struct CitySettings {
    std::uint64_t seed = 1;

    // Grid of blocks between streets. A street runs along every block edge, the outer ones forming
    // a ring road, so there are (blocksX + 1) streets along Z and (blocksZ + 1) along X. 2..16.
    int blocksX = 6;
    int blocksZ = 6;
    float blockSize = 56.0f;      // kerb to kerb, pavements included; 24..160
    float roadWidth = 9.0f;       // kerb to kerb: one lane each way, traffic on the right; 7..16
    float pavementWidth = 3.0f;   // ring of pavement inside each block's kerb; 1.5..8
    float kerbHeight = 0.15f;     // pavement top above the road; low enough to mount at an angle; 0.05..0.3
    float crossingLength = 3.0f;  // zebra crossing along the road at each junction arm; 0..6

    float minBuildingHeight = 9.0f;   // 4..200
    float maxBuildingHeight = 42.0f;  // min..200
    float floorHeight = 3.2f;         // one row of windows; 2.5..6
    float windowSpacing = 3.0f;       // width of one window column; 1.5..8

    float lampSpacing = 24.0f;    // along each pavement; 8..100
    float treeDensity = 0.6f;     // 0 none .. 1 every free pavement spot and a dense park
    float furnitureDensity = 0.35f; // share of the gaps between lamps with a bin or a hydrant; 0..1
    // Lamps, bins, hydrants and trees up to smallTreeHeight stand as bodies held by breakable joints,
    // so a car driven into one knocks it over (false: every prop is a static collider).
    bool knockableProps = true;
    float smallTreeHeight = 6.0f; // m; taller trees never fall; 0..20
    // Lamps and trees are drawn (in one mesh per block) up to this far from the camera; past it they
    // are lost in the fog anyway, and their many small triangles are what a software rasteriser
    // spends most on. 0 draws them at any distance; otherwise 40..2000.
    float propDrawDistance = 170.0f;

    // Which block (0-based grid position) is the park and which the open stunt plaza. Out-of-range
    // values are clamped; the plaza moves to a neighbour when both name the same block.
    int parkBlockX = 4;
    int parkBlockZ = 1;
    int plazaBlockX = 2;
    int plazaBlockZ = 3;

    int spawnPointCount = 8;      // 1..64, spread over the streets

    // The edge: a promenade past the ring road, a low sea wall, then water below road level.
    float promenadeWidth = 4.0f;  // 1..20
    float seaWallHeight = 0.8f;   // above the promenade; 0.2..3
    float waterLevel = -1.6f;     // below the road; -10..-0.3
    float waterExtent = 500.0f;   // how far the water reaches past the wall; 20..2000
    float deathZoneWidth = 60.0f; // trigger band along each side, starting at the wall; 5..500

    // The sea-front boulevard round an island south of the city (see Boulevard): its long straight
    // (0: no boulevard; otherwise 300..1800), the radius of its two end bends (40..300) and its width.
    float boulevardStraight = 1100.0f;
    float boulevardRadius = 90.0f;
    float boulevardWidth = 12.0f;   // 8..20

    float streetSpeedLimit = 11.0f;  // m/s on street lanes; 2..40
    float turnSpeedLimit = 6.0f;     // m/s on turning connectors; 1..street limit

    std::string roadTag = "Road";            // every drivable ground surface (roads, plaza, ramps)
    std::string deathZoneTag = "DeathZone";  // the triggers over the water
};

// The settings with every field in range; each change is logged as a warning.
CitySettings ClampCitySettings(const CitySettings& settings);

} // namespace Platform
