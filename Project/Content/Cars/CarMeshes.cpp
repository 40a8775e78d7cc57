#include "Content/Cars/CarMeshes.h"

#include <span>
#include <vector>

#include "Content/Cars/RimDesigns.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;

// A cylinder lying along X (the axle), so a wheel spins about its own X axis.
MeshPtr AxleCylinder(float radius, float length, int segments, Color32 color) {
    const MeshPtr upright = MeshBuilder::Cylinder(radius, radius, length, segments);
    const MeshPart part{upright.get(), Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)), color};
    return MeshBuilder::Merge(std::span<const MeshPart>(&part, 1));
}

std::array<MeshPtr, WheelVariantCount> RimVariants(bool left) {
    std::array<MeshPtr, WheelVariantCount> out;
    for (int v = 0; v < WheelVariantCount; ++v) {
        MeshPtr rim = BuildRim(RimDesigns()[size_t(v)]);
        if (left) {
            // Mirrored, so the face looks out of the car's left side too.
            const MeshPart part{rim.get(), Matrix4x4::Scale({-1, 1, 1}), Color32(255, 255, 255)};
            rim = MeshBuilder::Merge(std::span<const MeshPart>(&part, 1));
        }
        out[size_t(v)] = std::move(rim);
    }
    return out;
}

} // namespace

CarMeshes::CarMeshes()
    : cube(MeshBuilder::Box(Vector3::One())), disc(MeshBuilder::Cylinder(1.0f, 1.0f, 1.0f, 16)),
      tyre(BuildTyre()), hub(AxleCylinder(0.5f, 0.3f, 12, Color32(46, 47, 52))), rims(RimVariants(false)), leftRims(RimVariants(true)) {}

const CarMeshes& CarMeshes::Of(const Runtime& runtime) { return runtime.State<CarMeshes>(); }

} // namespace Vordane
