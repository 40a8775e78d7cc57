#pragma once
// The look of the world around the scene: sky gradient, ambient light, fog and (when the scene has no
// directional light) the sun. One RenderEnvironment per scene; without one the defaults below hold,
// which give a bright midday sky.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Registered.h"

namespace Platform {

class Runtime;

struct EnvironmentSettings {
    // Sky, from straight up to the horizon, and the haze below the horizon.
    Color skyZenith{0.30f, 0.56f, 0.92f};
    Color skyHorizon{0.78f, 0.89f, 0.98f};
    Color skyGround{0.72f, 0.80f, 0.86f};
    float sunDiscSize = 0.02f;  // 0 hides the sun's disc and glow

    // Hemisphere ambient: surfaces facing up, sideways and down.
    Color ambientSky{0.48f, 0.54f, 0.64f};
    Color ambientEquator{0.42f, 0.44f, 0.48f};
    Color ambientGround{0.30f, 0.29f, 0.28f};

    // Linear fog by distance from the camera, metres; the colour should match the horizon.
    bool fog = true;
    Color fogColor{0.78f, 0.87f, 0.95f};
    float fogStart = 40.0f;
    float fogEnd = 260.0f;

    // Sun used when no directional Light is enabled. Direction points from the sun into the scene.
    Vector3 sunDirection{-0.35f, -0.8f, 0.5f};
    Color sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 0.8f;
};

class RenderEnvironment : public Component, public Registered<RenderEnvironment> {
public:
    EnvironmentSettings settings;

    // The settings of the first enabled environment of that runtime, else the defaults.
    static const EnvironmentSettings& Current(const Runtime& runtime);

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
};

} // namespace Platform
