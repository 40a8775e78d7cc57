#pragma once
// What the cars' clear coat reflects in the garage: its grey walls, the ring of light bars overhead
// and the cool strips in the back wall.
namespace Platform {
class Scene;
}

namespace Vordane {

void AddGarageReflections(Platform::Scene& scene);

} // namespace Vordane
