/*
 * Assembles a low-poly car from simple meshes under one root, with the body and the wheels as its
 * two children. Small helpers create a part with its pose, mesh and material, and several parts
 * share one material, so a change to the paint reaches the shell, the cabin and the spoiler
 * together. The order of creation is part of the result: the garage finds the windows and the neon
 * by child index, so a new object directly under the body must come after them. Part positions are
 * relative to the body's centre, not to the ground.
 */
#include "ShowcaseCar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"

namespace Vordane::Showcase {
namespace {

using namespace Platform;

// Sets both the wheel centres and the body height, so a change keeps the tyres on y = 0 and lifts
// the body with them.
constexpr float WheelRadius = 0.36f;
constexpr float TrackHalf = 0.86f;  // wheel centre from the middle, sideways
constexpr float AxleHalf = 1.32f;   // axle from the middle, lengthways
// The nose and tail lie at half of this, z = 2.05 and -2.05, and the end parts are placed from
// there.
constexpr float BodyLength = 4.1f;

// Returns the new object so that it can serve as a parent itself, as the cabin does for the
// interior.
GameObject& Part(Scene& scene, GameObject& parent, const char* name, MeshPtr mesh, MaterialPtr material,
                 Vector3 position, Vector3 euler = Vector3::Zero()) {
    GameObject& go = scene.CreateObject(name, parent);
    go.GetTransform().SetLocalPosition(position);
    go.GetTransform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

MaterialPtr Lit(Color color, float smoothness = 0.0f) {
    auto m = Material::Create(ShaderKind::Lit, color);
    // A smoothness of zero is not written, so the material keeps its own default.
    if (smoothness > 0.0f) m->SetFloat(ShaderProperty::Smoothness, smoothness);
    return m;
}

// Emission colour and intensity are separate properties, so a light can be dimmed or switched
// through the intensity alone.
MaterialPtr Glowing(Color color, Color emission, float intensity) {
    auto m = Material::Create(ShaderKind::Lit, color);
    m->SetColor(ShaderProperty::EmissionColor, emission);
    m->SetFloat(ShaderProperty::Intensity, intensity);
    return m;
}

} // namespace

GameObject& BuildShowcaseCar(Scene& scene) {
    GameObject& root = scene.CreateObject("ShowcaseCar");
    auto paint = Lit(Color(0.93f, 0.30f, 0.16f), 0.65f);
    paint->name = "Paint";
    auto trim = Lit(Color(0.16f, 0.17f, 0.2f));
    auto chrome = Lit(Color(0.82f, 0.84f, 0.88f), 0.8f);

    GameObject& body = scene.CreateObject("Body", root);
    // The centre is at 0.36 + 0.24 = 0.60. With a height of 0.5 the shell reaches from 0.35 to
    // 0.85 above the ground.
    body.GetTransform().SetLocalPosition({0.0f, WheelRadius + 0.24f, 0.0f});
    body.AddComponent<MeshRenderer>(MeshBuilder::BevelledBox({1.86f, 0.5f, BodyLength}, 0.14f), paint);

    // child 0: cabin roof and pillars (painted), with the dark interior under the glass
    GameObject& cabin = Part(scene, body, "Cabin", MeshBuilder::BevelledBox({1.5f, 0.1f, 1.75f}, 0.04f), paint,
                             {0.0f, 0.72f, -0.3f});
    // As a child of the cabin it ends up at 0.72 - 0.26 = 0.46 above the body's centre, the same
    // height as the windows, and it is slightly smaller than the glass in each direction.
    Part(scene, cabin, "Interior", MeshBuilder::Box({1.42f, 0.44f, 1.7f}), trim, {0.0f, -0.26f, 0.0f});

    // child 1: lights, bumpers, grille
    GameObject& details = scene.CreateObject("Details", body);
    // The emission is far above 1 because the lit intensity is only 0.1: for red, 9.0 times 0.1 is
    // 0.9.
    auto tail = Glowing(Color(0.45f, 0.04f, 0.04f), Color(9.0f, 0.55f, 0.35f), 0.1f);
    tail->name = "TailLights";
    auto head = Glowing(Color(0.9f, 0.9f, 0.85f), Color(0.55f, 0.52f, 0.45f), 1.0f);
    // Each pass builds one side by mirroring x. The front is +Z, so tail and brake lights take the
    // negative half length.
    for (float side : {-1.0f, 1.0f}) {
        Part(scene, details, side < 0 ? "TailLightLeft" : "TailLightRight",
             MeshBuilder::BevelledBox({0.42f, 0.14f, 0.08f}, 0.03f), tail, {side * 0.62f, 0.08f, -BodyLength * 0.5f});
        Part(scene, details, side < 0 ? "HeadLightLeft" : "HeadLightRight",
             MeshBuilder::BevelledBox({0.4f, 0.13f, 0.08f}, 0.03f), head, {side * 0.6f, 0.06f, BodyLength * 0.5f});
        GameObject& brake = scene.CreateObject(side < 0 ? "BrakeLightLeft" : "BrakeLightRight", details);
        // The point light stands 0.35 behind the tail, at z = -2.40, so that it can shine back
        // onto the rear of the car.
        brake.GetTransform().SetLocalPosition({side * 0.62f, 0.05f, -BodyLength * 0.5f - 0.35f});
        auto& light = brake.AddComponent<Light>();
        light.type = LightType::Point;
        light.color = Color(1.0f, 0.12f, 0.08f);
        light.range = 1.6f;
        light.intensity = 1.0f;
    }
    Part(scene, details, "Grille", MeshBuilder::BevelledBox({0.7f, 0.12f, 0.06f}, 0.02f), trim,
         {0.0f, -0.02f, BodyLength * 0.5f});
    // Sunk 0.02 into the nose. With a depth of 0.22 the bumper still stands out 0.09; the rear one
    // mirrors it.
    Part(scene, details, "BumperFront", MeshBuilder::BevelledBox({1.8f, 0.14f, 0.22f}, 0.05f), trim,
         {0.0f, -0.2f, BodyLength * 0.5f - 0.02f});
    Part(scene, details, "BumperRear", MeshBuilder::BevelledBox({1.8f, 0.14f, 0.22f}, 0.05f), trim,
         {0.0f, -0.2f, -BodyLength * 0.5f + 0.02f});
    Part(scene, details, "Spoiler", MeshBuilder::BevelledBox({1.7f, 0.06f, 0.34f}, 0.02f), paint,
         {0.0f, 0.5f, -BodyLength * 0.5f + 0.2f});
    // The stands span 0.25 to 0.47 above the body's centre, exactly the gap between the top of the
    // shell and the underside of the spoiler.
    for (float side : {-1.0f, 1.0f})
        Part(scene, details, "SpoilerStand", MeshBuilder::Box({0.06f, 0.22f, 0.12f}), trim,
             {side * 0.6f, 0.36f, -BodyLength * 0.5f + 0.22f});

    // child 2: the windows
    auto glass = Material::Create(ShaderKind::Glass, Color(0.30f, 0.45f, 0.58f, 0.45f));
    glass->name = "Glass";
    // The glass spans 0.23 to 0.69, so it dips 0.02 into the shell and 0.02 into the roof and
    // leaves no slit at either edge.
    Part(scene, body, "Windows", MeshBuilder::BevelledBox({1.54f, 0.46f, 1.86f}, 0.1f), glass, {0.0f, 0.46f, -0.3f});

    // child 3: the neon under-glow, looking straight down from the floor of the body
    GameObject& neonObject = scene.CreateObject("Neon", body);
    neonObject.GetTransform().SetLocalPosition({0.0f, -0.2f, 0.0f});
    // A quarter turn about x points the projector's forward axis down and its up axis along the
    // car.
    neonObject.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& neon = neonObject.AddComponent<Projector>();
    neon.material = Material::Create(ShaderKind::Unlit, Color(0.15f, 0.85f, 1.0f, 1.0f));
    neon.material->SetBlend(BlendMode::Additive);
    neon.material->SetFloat(ShaderProperty::Intensity, 1.4f);
    neon.material->name = "Neon";
    // The half length is 2.05 + 0.5 = 2.55. The aspect below is 1.55 / 2.55, which gives a half
    // width of 1.55.
    neon.orthographicSize = BodyLength * 0.5f + 0.5f; // the projector's up is the car's length
    neon.aspectRatio = 1.55f / neon.orthographicSize;
    neon.farClipPlane = 1.4f;

    // A soft contact shadow, the same way but darkening.
    GameObject& shadowObject = scene.CreateObject("ContactShadow", body);
    shadowObject.GetTransform().SetLocalPosition({0.0f, -0.1f, 0.0f});
    shadowObject.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& shadow = shadowObject.AddComponent<Projector>();
    shadow.material = Material::Create(ShaderKind::Unlit, Color(0.05f, 0.07f, 0.12f, 0.55f));
    shadow.material->SetBlend(BlendMode::Alpha);
    // Half extents of 2.30 by 1.2 keep the shadow inside the neon's 2.55 by 1.55, so the glow
    // shows as a rim around it. Being created after the neon, it leaves the neon's child index
    // alone.
    shadow.orthographicSize = BodyLength * 0.5f + 0.25f;
    shadow.aspectRatio = 1.2f / shadow.orthographicSize;
    shadow.farClipPlane = 1.2f;

    // Exhaust puffs from the rear, left behind as the car turns.
    GameObject& exhaust = scene.CreateObject("Exhaust", body);
    // At z = -2.15 the emitter sits at the mouth of the pipe, which is 0.2 long and centred on
    // -2.05.
    exhaust.GetTransform().SetLocalPosition({0.55f, -0.2f, -BodyLength * 0.5f - 0.1f});
    exhaust.GetTransform().SetLocalEulerAngles({-10.0f, 180.0f, 0.0f});
    // The pipe hangs under the details, not the body, and is turned from upright to lengthways.
    Part(scene, details, "Pipe", MeshBuilder::Cylinder(0.06f, 0.06f, 0.2f, 10), chrome,
         {0.55f, -0.2f, -BodyLength * 0.5f}, {90.0f, 0.0f, 0.0f});
    auto& puffs = exhaust.AddComponent<ParticleSystem>();
    ParticleSettings& ps = puffs.settings;
    // With lifetimes of 1.0 to 1.6 seconds, this keeps roughly 14 to 22 puffs alive.
    ps.rateOverTime = 14.0f;
    ps.startLifetime = {1.0f, 1.6f};
    ps.startSpeed = {0.5f, 0.9f};
    ps.startSize = {0.14f, 0.22f};
    // A puff grows as it ages: one that starts at 0.14 ends near 0.45.
    ps.endSizeScale = 3.2f;
    ps.coneAngle = 12.0f;
    ps.radius = 0.03f;
    // Negative gravity lets the puffs rise slowly.
    ps.gravity = -0.04f;
    ps.drag = 0.6f;
    ps.startColorA = Color(0.80f, 0.82f, 0.86f, 0.65f);
    ps.startColorB = Color(0.66f, 0.69f, 0.74f, 0.55f);
    ps.colorOverLifetime = Gradient({{0.0f, Color(1, 1, 1, 0.0f)}, {0.12f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}});
    ps.seed = 17;

    // Wheels: tyre, rim and hub on each wheel parent.
    GameObject& wheels = scene.CreateObject("Wheels", root);
    auto tyre = Lit(Color(0.1f, 0.1f, 0.11f));
    // Tyre, rim and hub are 0.30, 0.32 and 0.34 wide, so each stands 0.01 proud of the last and
    // their end faces do not flicker against each other.
    auto tyreMesh = MeshBuilder::Cylinder(WheelRadius, WheelRadius, 0.3f, 20, true);
    auto rimMesh = MeshBuilder::Cylinder(WheelRadius * 0.62f, WheelRadius * 0.62f, 0.32f, 10);
    auto hubMesh = MeshBuilder::Cylinder(0.07f, 0.07f, 0.34f, 8);
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // Even indices are left and the first two are front: 0 gives (-0.86, 1.32) and 3 gives
        // (0.86, -1.32), in step with the names.
        const float x = i % 2 == 0 ? -TrackHalf : TrackHalf, z = i < 2 ? AxleHalf : -AxleHalf;
        GameObject& wheel = scene.CreateObject(names[i], wheels);
        wheel.GetTransform().SetLocalPosition({x, WheelRadius, z});
        // Only the meshes are tipped onto their side. The wheel parent stays unrotated, so its x
        // axis is the axle and it can be turned directly.
        Part(scene, wheel, "Tyre", tyreMesh, tyre, Vector3::Zero(), {0.0f, 0.0f, 90.0f});
        Part(scene, wheel, "Rim", rimMesh, chrome, Vector3::Zero(), {0.0f, 0.0f, 90.0f});
        Part(scene, wheel, "Hub", hubMesh, trim, Vector3::Zero(), {0.0f, 0.0f, 90.0f});
    }
    return root;
}

} // namespace Vordane::Showcase
