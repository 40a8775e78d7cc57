/*
 * Puts together a complete showroom: ground, distant blocks and trees, a turning deck with the car
 * on it, confetti, lighting, camera and HUD. The turntable hands back an anchor on its deck, the
 * car is parented to that anchor, and the HUD then receives the turntable and the confetti group
 * to control. These three steps depend on each other in that order. Scenery is placed from fixed
 * random seeds, so a run repeats the same view.
 */
#include "ShowcaseScene.h"

#include <cmath>

#include "ShowcaseCar.h"
#include "ShowcaseComponents.h"
#include "ShowcaseHud.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/TextureFactory.h"

namespace Vordane {
namespace {

using namespace Platform;

constexpr float TurntableRadius = 3.3f;
constexpr float TurntableHeight = 0.22f;

// The inner square and the four slabs share one material, and together they cover a square of 600
// by 600 without overlapping.
void BuildGround(Scene& scene) {
    // Pale plaza tiles, 2 m across (the texture repeats every 4 m), fading into the haze. Small pieces
    // near the turntable, where the car's lights and glow reach, so only those pay for per-pixel
    // lighting; four large slabs for the rest.
    constexpr float Period = 4.0f, Inner = 24.0f, Outer = 300.0f;
    auto tiles = TextureFactory::Checker(128, 2, Color32(186, 192, 202), Color32(166, 174, 188));
    auto ground = Material::Create(ShaderKind::Lit, Color::White());
    ground->SetMainTexture(tiles);
    ground->name = "Plaza";
    GameObject& root = scene.CreateObject("Ground");
    // Places a mesh at the centre of the given rectangle. It does not scale, so the mesh must
    // already have the rectangle's size.
    auto piece = [&](float x0, float z0, float x1, float z1, const MeshPtr& mesh) {
        GameObject& go = scene.CreateObject("GroundPiece", root);
        go.GetTransform().SetLocalPosition({(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f});
        go.AddComponent<MeshRenderer>(mesh, ground);
    };
    const MeshPtr tile = MeshBuilder::Plane(Period, Period);
    // From -24 to 24 in steps of 4 gives 12 by 12, or 144 pieces, all drawn from the same mesh.
    for (float x = -Inner; x < Inner; x += Period)
        for (float z = -Inner; z < Inner; z += Period) piece(x, z, x + Period, z + Period, tile);
    // Texture repeats for the large slabs: 276 / 4 = 69, 600 / 4 = 150 and 48 / 4 = 12. They keep
    // the pattern at the same scale as on the small pieces.
    const float r = (Outer - Inner) / Period, w = 2.0f * Outer / Period, h = 2.0f * Inner / Period;
    const MeshPtr wide = MeshBuilder::Plane(2.0f * Outer, Outer - Inner, 1, {w, r});
    const MeshPtr narrow = MeshBuilder::Plane(Outer - Inner, 2.0f * Inner, 1, {r, h});
    // The two wide slabs include the corners; the narrow ones fill only the sides between them.
    piece(-Outer, Inner, Outer, Outer, wide);
    piece(-Outer, -Outer, Outer, -Inner, wide);
    piece(-Outer, -Inner, -Inner, Inner, narrow);
    piece(Inner, -Inner, Outer, Inner, narrow);

    // An asphalt ring road around the plaza.
    auto asphalt = Material::Create(ShaderKind::Lit, Color::White());
    asphalt->SetMainTexture(TextureFactory::Speckle(128, Color32(92, 96, 104), 10, 7));
    GameObject& road = scene.CreateObject("Road");
    // Raised 1 cm so that road and ground do not compete for the same depth; the kerbs lie 2 mm
    // higher again.
    road.GetTransform().SetLocalPosition({0.0f, 0.01f, 0.0f});
    road.AddComponent<MeshRenderer>(MeshBuilder::Ring(22.0f, 30.0f, 64, 4.0f), asphalt);
    auto kerb = Material::Create(ShaderKind::Lit, Color(0.93f, 0.93f, 0.9f));
    for (float radius : {21.7f, 30.3f}) {
        GameObject& line = scene.CreateObject("Kerb");
        line.GetTransform().SetLocalPosition({0.0f, 0.012f, 0.0f});
        line.AddComponent<MeshRenderer>(MeshBuilder::Ring(radius - 0.3f, radius, 64), kerb);
    }
}

// All placement draws from one random sequence, so an added or removed draw changes everything
// that follows it, trees included.
void BuildSurroundings(Scene& scene) {
    // Pastel blocks and round trees around the plaza: one shared mesh and material each, coloured by
    // property blocks, so each kind draws in one instanced call.
    Random random(42);
    auto box = MeshBuilder::Box({1, 1, 1});
    auto wall = Material::Create(ShaderKind::Lit, Color::White());
    const Color palette[] = {{0.98f, 0.82f, 0.62f}, {0.72f, 0.86f, 0.98f}, {0.96f, 0.70f, 0.72f},
                             {0.80f, 0.92f, 0.76f}, {0.94f, 0.94f, 0.90f}, {0.85f, 0.78f, 0.95f}};
    for (int i = 0; i < 56; ++i) {
        // Blocks are spaced about 6.4 degrees apart. The jitter of 0.04 radians is about 2.3
        // degrees either way, so neighbours keep their order around the circle.
        const float angle = float(i) / 56.0f * 2.0f * Math::Pi + random.Range(-0.04f, 0.04f);
        const float distance = random.Range(115.0f, 170.0f);
        const Vector3 size(random.Range(9.0f, 16.0f), random.Range(4.0f, 13.0f), random.Range(9.0f, 16.0f));
        GameObject& b = scene.CreateObject("Building");
        // Sine for x and cosine for z put angle 0 on +Z, the same sense as yaw, so the yaw below
        // turns each block to face along its radius. Half the height lifts the centred unit box
        // onto the ground.
        b.GetTransform().SetLocalPosition({std::sin(angle) * distance, size.y * 0.5f, std::cos(angle) * distance});
        b.GetTransform().SetLocalEulerAngles({0.0f, angle * Math::Rad2Deg, 0.0f});
        b.GetTransform().SetLocalScale(size);
        auto& r = b.AddComponent<MeshRenderer>(box, wall);
        MaterialPropertyBlock block;
        block.SetColor(ShaderProperty::Color, palette[random.Range(0, 5)]);
        r.SetPropertyBlock(block);
    }
    auto trunkMesh = MeshBuilder::Cylinder(0.18f, 0.14f, 1.6f, 6);
    auto crownMesh = MeshBuilder::Sphere(1.25f, 7, 5);
    auto bark = Material::Create(ShaderKind::Lit, Color(0.45f, 0.32f, 0.22f));
    auto leaves = Material::Create(ShaderKind::Lit, Color::White());
    for (int i = 0; i < 36; ++i) {
        const float angle = float(i) / 36.0f * 2.0f * Math::Pi + random.Range(-0.06f, 0.06f);
        // The trees start beyond the outer kerb at 30.3. Even the largest crown, 1.25 times 1.4 =
        // 1.75 in radius, reaches in no further than 32.25.
        const float distance = random.Range(34.0f, 42.0f);
        const float scale = random.Range(0.8f, 1.4f);
        GameObject& tree = scene.CreateObject("Tree");
        tree.GetTransform().SetLocalPosition({std::sin(angle) * distance, 0.0f, std::cos(angle) * distance});
        // Scaling the parent keeps trunk and crown in proportion and the foot of the tree on the
        // ground.
        tree.GetTransform().SetLocalScale({scale, scale, scale});
        GameObject& trunk = scene.CreateObject("Trunk", tree);
        trunk.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        trunk.AddComponent<MeshRenderer>(trunkMesh, bark);
        GameObject& crown = scene.CreateObject("Crown", tree);
        // The crown's underside is at 2.3 - 1.25 = 1.05, below the trunk's top at 1.6, so no gap
        // shows between them.
        crown.GetTransform().SetLocalPosition({0.0f, 2.3f, 0.0f});
        auto& r = crown.AddComponent<MeshRenderer>(crownMesh, leaves);
        MaterialPropertyBlock block;
        block.SetColor(ShaderProperty::Color, Color(random.Range(0.35f, 0.5f), random.Range(0.68f, 0.8f), random.Range(0.3f, 0.4f)));
        r.SetPropertyBlock(block);
    }
}

// Builds a fixed base with a turning deck above it, and sets `top` to an anchor on the deck's
// surface for the caller to parent the car to.
void BuildTurntable(Scene& scene, Transform*& top) {
    GameObject& base = scene.CreateObject("TurntableBase");
    base.GetTransform().SetLocalPosition({0.0f, 0.06f, 0.0f});
    base.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(TurntableRadius + 0.35f, TurntableRadius + 0.45f, 0.12f, 48),
                                    Material::Create(ShaderKind::Lit, Color(0.78f, 0.8f, 0.84f)));
    GameObject& table = scene.CreateObject("Turntable");
    // The base fills 0 to 0.12, so the deck's centre is at 0.12 + 0.11 = 0.23 and its surface at
    // 0.34.
    table.GetTransform().SetLocalPosition({0.0f, 0.12f + TurntableHeight * 0.5f, 0.0f});
    // The component sits on the deck, so the strips, the anchor and the car turn with it while the
    // base stands still.
    table.AddComponent<Showcase::Turntable>();
    auto deck = Material::Create(ShaderKind::Lit, Color(0.27f, 0.31f, 0.38f));
    deck->SetFloat(ShaderProperty::Smoothness, 0.35f);
    table.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(TurntableRadius, TurntableRadius, TurntableHeight, 48), deck);
    // Light strips on the deck edge turn with it.
    auto strip = Material::Create(ShaderKind::Unlit, Color(0.5f, 0.9f, 1.0f));
    auto stripMesh = MeshBuilder::Box({0.5f, 0.05f, 0.12f});
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) / 12.0f * 360.0f;
        GameObject& s = scene.CreateObject("DeckLight", table);
        s.GetTransform().SetLocalEulerAngles({0.0f, a, 0.0f});
        // Rotating the offset by the strip's own yaw sets its long side along the rim. Strip 3 has
        // a yaw of 90 degrees and lies at x = 3.05, z = 0, half sunk into the deck's surface.
        s.GetTransform().SetLocalPosition(Quaternion::Euler(0.0f, a, 0.0f) * Vector3(0, TurntableHeight * 0.5f, TurntableRadius - 0.25f));
        s.AddComponent<MeshRenderer>(stripMesh, strip);
    }
    GameObject& anchor = scene.CreateObject("CarAnchor", table);
    // Relative to the deck's centre, half its height is the surface on which the wheels stand.
    anchor.GetTransform().SetLocalPosition({0.0f, TurntableHeight * 0.5f, 0.0f});
    top = &anchor.GetTransform();
}

// Returns the parent of both emitters, so a caller can switch them together.
GameObject& BuildConfetti(Scene& scene) {
    GameObject& group = scene.CreateObject("Confetti");
    auto flake = Material::Create(ShaderKind::Unlit, Color::White());
    flake->SetBlend(BlendMode::Alpha);
    flake->SetMainTexture(TextureFactory::RoundedRect(16, 3));
    // The flakes tumble, so both of their sides must be drawn.
    flake->cullBackFaces = false;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& go = scene.CreateObject(side < 0 ? "ConfettiLeft" : "ConfettiRight", group);
        // At 4.6 to either side the emitters stand clear of the turntable's base. The pitch below
        // aims them steeply upwards, and the mirrored yaw turns both towards the middle.
        go.GetTransform().SetLocalPosition({side * 4.6f, 0.3f, 0.8f});
        go.GetTransform().SetLocalEulerAngles({-70.0f, side * -20.0f, 0.0f});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.material = flake;
        ParticleSettings& s = ps.settings;
        s.duration = 4.0f;
        // Nothing is emitted steadily; the 70 flakes come in one burst at time 0. The longest life
        // of 3.4 seconds ends within the duration of 4.
        s.rateOverTime = 0.0f;
        s.bursts = {{0.0f, 70}};
        s.startLifetime = {2.6f, 3.4f};
        s.startSpeed = {5.5f, 8.0f};
        s.startSize = {0.09f, 0.14f};
        s.startRotation = {0.0f, 360.0f};
        s.rotationSpeed = {-400.0f, 400.0f};
        s.coneAngle = 22.0f;
        s.gravity = 0.45f;
        s.drag = 1.1f;
        s.startColorA = Color(1.0f, 0.32f, 0.52f);
        s.startColorB = Color(0.25f, 0.78f, 1.0f);
        // Flakes stay opaque for 80 percent of their life: one that lives 3 seconds fades over its
        // last 0.6.
        s.colorOverLifetime = Gradient({{0.0f, Color(1, 1, 1, 1)}, {0.8f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}});
        // Different seeds keep the two sides from throwing the same pattern.
        s.seed = side < 0 ? 3 : 5;
    }
    return group;
}

} // namespace

void BuildShowcaseScene(Scene& scene) {
    auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
    EnvironmentSettings& env = environment.settings;
    env.fogStart = 40.0f;
    // Equal to the ground's outer half size, so its edge is lost in the haze instead of showing as
    // a line.
    env.fogEnd = 300.0f;

    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles({48.0f, -30.0f, 0.0f});
    auto& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.color = Color(1.0f, 0.96f, 0.88f);
    light.intensity = 0.9f;

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 42.0f;
    // The ground's corners are about 424 from the centre, so they stay within the far plane.
    camera.farClipPlane = 500.0f;
    cameraObject.GetTransform().SetLocalPosition({-4.9f, 2.3f, -7.4f});
    // Must follow the position, since the direction is worked out from where the camera stands.
    cameraObject.GetTransform().LookAt({0.0f, 0.95f, 0.0f});

    BuildGround(scene);
    BuildSurroundings(scene);
    Transform* top = nullptr;
    BuildTurntable(scene, top);
    GameObject& car = Showcase::BuildShowcaseCar(scene);
    // Parented by its local pose, so the car moves onto the anchor and does not stay at the
    // world's origin.
    car.GetTransform().SetParent(top, false);
    car.GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    GameObject& confetti = BuildConfetti(scene);

    // The component is on the deck above the anchor, so it is searched for upwards. If none is
    // found, the scene goes without a HUD.
    if (auto* turntable = top->GetGameObject().GetComponentInParent<Showcase::Turntable>())
        Showcase::BuildShowcaseHud(scene, *turntable, confetti);
}

} // namespace Vordane
