#pragma once
// A light. Directional lights shine along their transform's forward (the first enabled one is the
// sun); point and spot lights sit at their transform, spots aim along forward. The game sets
// `intensity` (brake lights 0 or 1); 0 switches a light off without disabling it.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Registered.h"

namespace Platform {

enum class LightType : uint8_t { Directional, Point, Spot };

class Light : public Component, public Registered<Light> {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;     // metres; point and spot light fades to nothing there
    float spotAngle = 60.0f; // full cone angle in degrees

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
};

} // namespace Platform
