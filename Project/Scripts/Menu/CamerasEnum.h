#pragma once
// The garage camera's fixed viewpoints, one per screen that frames the car its own way.
namespace Vordane {

enum class CamerasEnum {
    Main = 0,
    Race = 1,
    Upgrade = 2,
    Customize = 3,
    Wheels = 4,
    Rings = 5,
    Suspension = 6,
    Paint = 7,
    Neon = 8,
    Glass = 9,
    Body = 10,
    Window = 11,
    BodyPaint = 12,
    RimsPaint = 13,
    RoofPaint = 14,
    HoodPaint = 15,
    WindowTint = 16,
    VinylsPlain = 17,
    VinylsColorful = 18,
    VinylsCamouflage = 19,
    Ad = 20,
};

inline constexpr int CamerasCount = 21;

} // namespace Vordane
