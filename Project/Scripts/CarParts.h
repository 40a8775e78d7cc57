#pragma once
// The parts of a built car that code beyond its builder works on, held by handle. The car's builder
// (Content/Cars/CarModel) fills them and leaves them on the car's root in a CarPartHandles, so nothing
// has to find a part by its place among its siblings.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Vordane {

struct CarWheelParts {
    Platform::Ref<Platform::GameObject> parent;              // turns and steers; carries the parts below
    Platform::Ref<Platform::GameObject> hub, tyre;           // always shown
    std::vector<Platform::Ref<Platform::GameObject>> variants; // the rims, one shown at a time
};

struct CarParts {
    Platform::Ref<Platform::GameObject> root, body;
    Platform::Ref<Platform::GameObject> shell, cabin, windows, neon;
    Platform::Ref<Platform::GameObject> paintwork, trim; // the shape's extras; null when it has none
    Platform::Ref<Platform::GameObject> wheelGroup;
    std::array<CarWheelParts, 4> wheels;                  // front left, front right, rear left, rear right
    float restHeight = 0.0f; // the root (at axle height) above the ground with the car at rest (m)
};

class CarPartHandles : public Platform::Component {
public:
    CarParts parts;
};

} // namespace Vordane
