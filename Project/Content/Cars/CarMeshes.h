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
    Platform::MeshPtr tyre;  // lying along X (the axle), radius and width 1
    Platform::MeshPtr hub;   // along X, a quarter of the tyre's radius
    // Rims with 3 to 7 spokes in three finishes; a unit wheel in the YZ plane.
    std::array<Platform::MeshPtr, WheelVariantCount> rims;
};

} // namespace Vordane
