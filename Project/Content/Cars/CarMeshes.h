#pragma once
// The meshes every car shares (unit boxes and cylinders, tyres, hubs, the rim variants), made once per
// runtime at the first car built and gone with it.
#include <array>

#include "platform/render/Mesh.h"

namespace Platform {
class Runtime;
}

namespace Vordane {

inline constexpr int WheelVariantCount = 15;

struct CarMeshes {
    CarMeshes();
    static const CarMeshes& Of(const Platform::Runtime& runtime);

    Platform::MeshPtr cube;  // 1 m on each side
    Platform::MeshPtr disc;  // a 16-sided upright cylinder, radius and height 1
    Platform::MeshPtr tyre;  // lying along X (the axle), radius and width 1, with its sidewalls
    Platform::MeshPtr hub;   // along X: the brake disc inside the wheel, half the tyre's radius
    // The fifteen rim designs (RimDesigns.h), unit radius, face towards +X; and mirrored, face
    // towards -X, for the car's left side.
    std::array<Platform::MeshPtr, WheelVariantCount> rims, leftRims;
};

} // namespace Vordane
