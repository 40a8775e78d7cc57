#include "Content/City/StuntCar.h"

#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Scripts/FreeRide/CarMetrics.h"
#include "Scripts/FreeRide/SkidMarks.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StripRenderer.h"

namespace Vordane {

using namespace Platform;

namespace {

// Enough for about 70 m of marks per wheel at the marks' spacing; older ones give way.
constexpr int TrailPoints = 1024;
// The rear left wheel is the one watched for drifts: the rear steps out first in a slide.
constexpr size_t WatchedWheel = 2;

// A few small, thin puffs per wheel: on a software rasteriser every blended pixel counts, and a
// thick cloud of four wheels would cost as much as the whole city.
ParticleSystem& AddSmoke(Scene& scene, GameObject& root, size_t wheel) {
    GameObject& go = scene.CreateObject("SkidSmoke", root);
    auto& smoke = go.AddComponent<ParticleSystem>();
    ParticleSettings& s = smoke.settings;
    s.looping = true;
    s.playOnAwake = false;
    s.maxParticles = 8;
    s.worldSpace = true;
    s.rateOverTime = 0.0f;
    s.startLifetime = {0.5f, 0.8f};
    s.startSpeed = {0.3f, 0.7f};
    s.startSize = {0.3f, 0.45f};
    s.endSizeScale = 2.2f;
    s.rotationSpeed = {-40.0f, 40.0f};
    s.startRotation = {0.0f, 360.0f};
    s.startColorA = Color(0.8f, 0.8f, 0.82f, 0.4f);
    s.startColorB = Color(0.9f, 0.9f, 0.92f, 0.3f);
    s.colorOverLifetime = Gradient({{0.0f, Color(1, 1, 1, 1)}, {0.6f, Color(1, 1, 1, 0.5f)}, {1.0f, Color(1, 1, 1, 0)}});
    s.gravity = -0.03f; // drifts up
    s.drag = 1.2f;
    s.shape = ParticleShape::Sphere;
    s.radius = 0.2f;
    s.seed = 0x5111d + wheel;
    return smoke;
}

} // namespace

void AddStuntParts(Scene& scene, GameObject& root) {
    auto* controller = root.GetComponent<VehicleController2017>();
    if (!controller) return;
    GameObject& trailObject = scene.CreateObject("SkidTrails", root);
    auto& trail = trailObject.AddComponent<StripRenderer>(TrailPoints);
    trail.fadeDelay = 8.0f;
    trail.fadeDuration = 6.0f;
    trail.color = Color(0.06f, 0.06f, 0.07f, 0.7f); // rubber on asphalt

    auto& drift = root.AddComponent<CarBestDrift>();
    for (size_t i = 0; i < controller->Wheel_Colliders.size(); ++i) {
        WheelCollider* wheel = controller->Wheel_Colliders[i].Get();
        if (!wheel) continue;
        auto& skid = wheel->GetGameObject().AddComponent<SkidMarks>();
        skid.CorrespondingCollider = wheel;
        skid.trail = &trail;
        skid.smoke = &AddSmoke(scene, root, i);
        if (i == WatchedWheel) drift._skid = &skid;
    }
    root.AddComponent<CarBestJump>();
    root.AddComponent<CarMetrics>();
}

} // namespace Vordane
