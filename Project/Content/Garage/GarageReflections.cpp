#include "Content/Garage/GarageReflections.h"

#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ReflectionMap.h"

namespace Vordane {

using namespace Platform;

void AddGarageReflections(Scene& scene) {
    auto& room = scene.CreateObject("GarageReflections").AddComponent<ReflectionRoom>();
    room.ceiling = Color(0.2f, 0.21f, 0.24f);
    room.walls = Color(0.42f, 0.45f, 0.52f);
    room.floor = Color(0.1f, 0.11f, 0.14f);
    // The six bars in a ring 3 m out and 6.8 m up, seen from the car on the turntable.
    for (int i = 0; i < 6; ++i)
        room.panels.push_back({Quaternion::Euler(0, float(i) * 60.0f, 0) * Vector3(0, 6.0f, 3.0f), 0.16f, Color(1.0f, 0.97f, 0.9f)});
    // The strips between the back wall's panels, and the low strips along the side walls.
    for (int i = -3; i <= 3; ++i)
        room.panels.push_back({Vector3(float(i) * 3.6f + 1.8f, 2.4f, 7.5f), 0.1f, Color(0.45f, 0.75f, 0.95f)});
    for (float side : {-1.0f, 1.0f})
        room.panels.push_back({Vector3(side * 13.7f, -0.4f, 0.0f), 0.12f, Color(0.35f, 0.6f, 0.8f)});
    room.Changed();
}

} // namespace Vordane
