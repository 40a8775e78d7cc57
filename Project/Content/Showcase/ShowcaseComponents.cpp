/*
 * Spins the object about the world's vertical axis, scaled by frame time for a steady speed.
 */
#include "ShowcaseComponents.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Vordane::Showcase {

void Turntable::Update() {
    GetTransform().Rotate(Platform::Vector3::Up(), degreesPerSecond * GetTime().DeltaTime(), Platform::Space::World);
}

} // namespace Vordane::Showcase
