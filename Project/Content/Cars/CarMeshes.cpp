#include "Content/Cars/CarMeshes.h"

#include <span>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/MeshBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;

// A cylinder lying along X (the axle), so a wheel spins about its own X axis.
MeshPtr AxleCylinder(float radius, float length, int segments) {
    const MeshPtr upright = MeshBuilder::Cylinder(radius, radius, length, segments);
    const MeshPart part{upright.get(), Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)), Color32(255, 255, 255)};
    return MeshBuilder::Merge(std::span<const MeshPart>(&part, 1));
}

std::array<MeshPtr, WheelVariantCount> RimVariants() {
    std::array<MeshPtr, WheelVariantCount> out;
    const MeshPtr disc = MeshBuilder::Cylinder(0.62f, 0.62f, 0.08f, 18);
    const MeshPtr spoke = MeshBuilder::Box({0.14f, 0.1f, 1.1f});
    const Color32 finishes[3] = {{205, 210, 218}, {40, 42, 48}, {222, 180, 70}};
    for (int v = 0; v < WheelVariantCount; ++v) {
        const int spokes = 3 + v % 5;
        const Color32 finish = finishes[v / 5];
        std::vector<MeshPart> parts;
        parts.push_back({disc.get(), Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)), finish});
        for (int s = 0; s < spokes; ++s) {
            const Quaternion turn = Quaternion::Euler(360.0f * float(s) / float(spokes), 0, 0);
            parts.push_back({spoke.get(), Matrix4x4::TRS({0.05f, 0, 0}, turn, Vector3::One()), finish});
        }
        out[size_t(v)] = MeshBuilder::Merge(parts);
    }
    return out;
}

} // namespace

CarMeshes::CarMeshes()
    : cube(MeshBuilder::Box(Vector3::One())), disc(MeshBuilder::Cylinder(1.0f, 1.0f, 1.0f, 16)),
      tyre(AxleCylinder(1.0f, 1.0f, 20)), hub(AxleCylinder(0.25f, 1.1f, 10)), rims(RimVariants()) {}

const CarMeshes& CarMeshes::Of(const Runtime& runtime) { return runtime.State<CarMeshes>(); }

} // namespace Vordane
