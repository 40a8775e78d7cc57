#pragma once
// The built-in low-poly traffic car: a bevelled body, a roof over a glass block, bumpers and lamps,
// all merged into one vertex-coloured mesh, plus the glass and four spinning wheels: six draw calls
// within DetailDistance of the camera. Farther off a stand-in of plain boxes takes their place, the
// wheels and glass folded in, in one opaque draw (most cars in view are that far).
// The root stands on the road at its origin, facing +Z; the meshes hang under a child "Model" (the
// stand-in as "Distant") and the wheels under that as "WheelFL", "WheelFR", "WheelRL", "WheelRR".
// No physics is added here.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Platform {

class Random;

enum class TrafficCarKind { Small, Sedan, Taxi, Van };

struct TrafficCarLook {
    TrafficCarKind kind = TrafficCarKind::Sedan;
    Color paint{0.8f, 0.1f, 0.1f};
};

struct TrafficCarDimensions {
    float width = 1.8f;       // m
    float height = 1.5f;      // m, road to roof
    float length = 4.4f;      // m
    float wheelRadius = 0.32f; // m
};

namespace TrafficCarModel {

// m from the camera to the car's "Model" where the detailed parts give way to the stand-in.
inline constexpr float DetailDistance = 35.0f;

TrafficCarDimensions Dimensions(TrafficCarKind kind);
// Mostly small cars and sedans in a palette of ordinary car colours, some taxis (always yellow) and vans.
TrafficCarLook RandomLook(Random& random);
GameObject& Build(Scene& scene, const TrafficCarLook& look);

} // namespace TrafficCarModel
} // namespace Platform
