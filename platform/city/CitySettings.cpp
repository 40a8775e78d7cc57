/*
 * Brings a set of city settings into usable ranges. ClampCitySettings works on a copy, leaving the
 * input alone, and returns it after the helpers have corrected values in place and logged a
 * warning for what they changed. Some limits are taken from other settings, which have to be
 * clamped first, so the order of the calls matters.
 */
#include "platform/city/CitySettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

void ClampInt(int& value, int lo, int hi, const char* name) {
    if (value >= lo && value <= hi) return;
    const int clamped = std::clamp(value, lo, hi);
    Log::Warning(std::string("city: ") + name + " " + std::to_string(value) + " is out of range " +
                 std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(clamped));
    value = clamped;
}

// A value that is not a number falls back to the default rather than to an end of the range.
void ClampFloat(float& value, float lo, float hi, float fallback, const char* name) {
    // Infinity takes the fallback too, not just NaN. The fallback is clamped as well, since a
    // limit drawn from another setting can be tighter than the default.
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    const float clamped = std::isfinite(value) ? std::clamp(value, lo, hi) : std::clamp(fallback, lo, hi);
    Log::Warning(std::string("city: ") + name + " " + ToText(value) + " is out of range " + ToText(lo) + ".." +
                 ToText(hi) + "; using " + ToText(clamped));
    value = clamped;
}

void DefaultTag(std::string& tag, const char* fallback, const char* name) {
    // Only an empty tag is replaced; one made of spaces is kept.
    if (!tag.empty()) return;
    Log::Warning(std::string("city: empty ") + name + "; using \"" + fallback + "\"");
    tag = fallback;
}

} // namespace

CitySettings ClampCitySettings(const CitySettings& in) {
    const CitySettings d;
    CitySettings s = in;
    ClampInt(s.blocksX, 2, 16, "blocksX");
    ClampInt(s.blocksZ, 2, 16, "blocksZ");
    // Has to come before pavement and crossing, whose upper limits depend on it: a block of 24
    // allows at most 6 of pavement and 2.4 of crossing.
    ClampFloat(s.blockSize, 24.0f, 160.0f, d.blockSize, "blockSize");
    ClampFloat(s.roadWidth, 7.0f, 16.0f, d.roadWidth, "roadWidth");
    ClampFloat(s.pavementWidth, 1.5f, 8.0f, d.pavementWidth, "pavementWidth");
    // The block's inside must keep room for a building or a park lawn.
    ClampFloat(s.pavementWidth, 1.5f, s.blockSize * 0.25f, d.pavementWidth, "pavementWidth");
    ClampFloat(s.kerbHeight, 0.05f, 0.3f, d.kerbHeight, "kerbHeight");
    ClampFloat(s.crossingLength, 0.0f, 6.0f, d.crossingLength, "crossingLength");
    ClampFloat(s.crossingLength, 0.0f, s.blockSize * 0.1f, d.crossingLength, "crossingLength");
    ClampFloat(s.minBuildingHeight, 4.0f, 200.0f, d.minBuildingHeight, "minBuildingHeight");
    // The lower limit is the minimum height just clamped, so a maximum of 20 with a minimum of 30
    // becomes 30.
    ClampFloat(s.maxBuildingHeight, s.minBuildingHeight, 200.0f, d.maxBuildingHeight, "maxBuildingHeight");
    ClampFloat(s.floorHeight, 2.5f, 6.0f, d.floorHeight, "floorHeight");
    ClampFloat(s.windowSpacing, 1.5f, 8.0f, d.windowSpacing, "windowSpacing");
    ClampFloat(s.lampSpacing, 8.0f, 100.0f, d.lampSpacing, "lampSpacing");
    ClampFloat(s.treeDensity, 0.0f, 1.0f, d.treeDensity, "treeDensity");
    ClampFloat(s.furnitureDensity, 0.0f, 1.0f, d.furnitureDensity, "furnitureDensity");
    ClampFloat(s.smallTreeHeight, 0.0f, 20.0f, d.smallTreeHeight, "smallTreeHeight");
    // Indices count from 0, so with 4 blocks an index of 7 becomes 3. The block counts must
    // already be clamped here.
    ClampInt(s.parkBlockX, 0, s.blocksX - 1, "parkBlockX");
    ClampInt(s.parkBlockZ, 0, s.blocksZ - 1, "parkBlockZ");
    ClampInt(s.plazaBlockX, 0, s.blocksX - 1, "plazaBlockX");
    ClampInt(s.plazaBlockZ, 0, s.blocksZ - 1, "plazaBlockZ");
    if (s.parkBlockX == s.plazaBlockX && s.parkBlockZ == s.plazaBlockZ) {
        // Wraps round at the edge: with 4 blocks, 3 moves to 0. As blocksX is at least 2, the new
        // index is sure to differ from the park's.
        s.plazaBlockX = (s.plazaBlockX + 1) % s.blocksX;
        Log::Warning("city: park and plaza name the same block; plaza moved to " +
                     Format("({0}, {1})", s.plazaBlockX, s.plazaBlockZ));
    }
    // Zero is kept although it lies outside the range. NaN compares unequal to zero, so it still
    // gets corrected.
    if (s.propDrawDistance != 0.0f) ClampFloat(s.propDrawDistance, 40.0f, 2000.0f, d.propDrawDistance, "propDrawDistance");
    ClampInt(s.spawnPointCount, 1, 64, "spawnPointCount");
    ClampFloat(s.promenadeWidth, 1.0f, 20.0f, d.promenadeWidth, "promenadeWidth");
    ClampFloat(s.seaWallHeight, 0.2f, 3.0f, d.seaWallHeight, "seaWallHeight");
    ClampFloat(s.waterLevel, -10.0f, -0.3f, d.waterLevel, "waterLevel");
    ClampFloat(s.waterExtent, 20.0f, 2000.0f, d.waterExtent, "waterExtent");
    ClampFloat(s.deathZoneWidth, 5.0f, 500.0f, d.deathZoneWidth, "deathZoneWidth");
    if (s.boulevardStraight != 0.0f) ClampFloat(s.boulevardStraight, 300.0f, 1800.0f, d.boulevardStraight, "boulevardStraight");
    ClampFloat(s.boulevardRadius, 40.0f, 300.0f, d.boulevardRadius, "boulevardRadius");
    ClampFloat(s.boulevardWidth, 8.0f, 20.0f, d.boulevardWidth, "boulevardWidth");
    ClampFloat(s.streetSpeedLimit, 2.0f, 40.0f, d.streetSpeedLimit, "streetSpeedLimit");
    // Turning may not be faster than the street limit. That limit is at least 2 by now, so this
    // range cannot be inverted.
    ClampFloat(s.turnSpeedLimit, 1.0f, s.streetSpeedLimit, d.turnSpeedLimit, "turnSpeedLimit");
    DefaultTag(s.roadTag, "Road", "road tag");
    DefaultTag(s.deathZoneTag, "DeathZone", "death zone tag");
    return s;
}

} // namespace Platform
