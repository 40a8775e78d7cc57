/*
 * Assembles a car as a tree of scene objects under one root, whose origin is at axle height.
 * BuildCar first makes the body with its skin, lamps and bumpers, then the wheels, and for a
 * driven car adds colliders, a rigid body and, through AddDrive, tuning and sound. The controller
 * is created before the lamps and wheels, because they are entered in its lists as they are built.
 * Handles to the pieces gather in one CarParts, which is both stored on the root and returned.
 * Child positions are part of the contract, so the order of the Part calls matters.
 */
#include "Content/Cars/CarModel.h"

#include <algorithm>

#include "Content/Cars/CarBody.h"
#include "Content/Cars/CarBodyParts.h"
#include "Content/Cars/LampGlow.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Game/DeathZoneCollision.h"
#include "Vehicle/VehicleAudio2017.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

namespace Vordane {
namespace {

using namespace Platform;

// Makes a child of the parent at a local position, with rotation and scale left as created.
// Siblings are found by index, so a new call between existing ones shifts those after it.
GameObject& Part(Scene& scene, const char* name, GameObject& parent, Vector3 localPosition) {
    GameObject& go = scene.CreateObject(name, parent);
    go.GetTransform().SetLocalPosition(localPosition);
    return go;
}

// Gives the object a renderer for the mesh. The material is set as shared, so parts shown with the
// same pointer change together when a value is set on it.
MeshRenderer& Show(GameObject& go, MeshPtr mesh, MaterialPtr material) {
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(std::move(mesh));
    r.SetSharedMaterial(std::move(material));
    return r;
}

MaterialPtr Lit(Color color) { return Material::Create(ShaderKind::Lit, color); }

// Fills one wheel parent, whose origin is the wheel's centre and whose X axis is the axle. Hub and
// tyre are scaled by width along X and by radius along Y and Z, so one set of meshes serves cars
// of different wheel sizes.
CarWheelParts BuildWheel(Scene& scene, GameObject& parent, const CarSpec& spec, const CarMeshes& meshes,
                         const MaterialPtr& tyre, const MaterialPtr& rim, bool left) {
    // The brake disc behind the rim carries its dark steel in its vertices, as the tyre its rubber.
    const float r = spec.wheelRadius, w = spec.wheelWidth;
    CarWheelParts wheel;
    wheel.parent = &parent;
    GameObject& hub = Part(scene, "Hub", parent, Vector3::Zero());
    hub.GetTransform().SetLocalScale({w, r, r});
    Show(hub, meshes.hub, tyre);
    wheel.hub = &hub;
    for (int v = 0; v < WheelVariantCount; ++v) {
        // The rim sits out towards the car's outer side, at 0.45 of the wheel's width: a left
        // wheel 0.26 m wide and 0.31 m in radius puts it at x = -0.117 with a scale of 0.2232.
        GameObject& variant = Part(scene, "Rim", parent, {left ? -w * 0.45f : w * 0.45f, 0, 0});
        variant.GetTransform().SetLocalScale({r * 0.72f, r * 0.72f, r * 0.72f});
        Show(variant, (left ? meshes.leftRims : meshes.rims)[size_t(v)], rim);
        // All variants are built now and just the first is shown, so choosing another rim is a
        // matter of switching objects on and off.
        variant.SetActive(v == 0);
        wheel.variants.emplace_back(&variant);
    }
    // Created after the loop, so that variant v stays at child v + 1.
    GameObject& tread = Part(scene, "Tyre", parent, Vector3::Zero());
    tread.GetTransform().SetLocalScale({w, r, r});
    Show(tread, meshes.tyre, tyre);
    wheel.tyre = &tread;
    return wheel;
}

// The controller's figures from the spec, the engine and crash sounds, and the death zones' reset.
void AddDrive(Scene& scene, GameObject& root, VehicleController2017& controller, const CarSpec& spec,
              const MaterialPtr& tail) {
    controller.COM = spec.centreOfMass;
    controller.enginePower = spec.enginePower;
    controller.brakePower = spec.brakePower;
    controller.maxSpeed = spec.maxSpeed;
    controller.maxSteer = spec.maxSteer;
    controller.minSteer = spec.minSteer;
    controller.gearsPower = spec.gearsPower;
    // Taken from the list itself, so the count cannot disagree with the gears.
    controller.numberOfGears = int(spec.gearsPower.size());
    // This is the same material the two tail lamps render with, so one write to it shows on both.
    controller.lightMaterial = tail;
    controller.canControll = true;

    auto& engine = root.AddComponent<AudioSource>();
    engine.playOnCreate = false;
    engine.spatialBlend = 0.6f;
    auto& audio = root.AddComponent<VehicleAudio2017>();
    const Runtime& runtime = scene.GetRuntime();
    // The settings' ENGINE volume; the tyres' and engine layers' sources follow the engine's group.
    AudioSystem* mixer = AudioSystem::Of(runtime);
    // Without an audio system there is no mixer, and both this source and the crash source keep
    // their default output.
    if (mixer) engine.output = &mixer->Group("Engine");
    audio.EngineSound = AudioClips::Get(runtime, GameClips::Engine);
    audio.gearShiftClip = AudioClips::Get(runtime, GameClips::GearShift);
    audio.audioSource = &engine;
    GameObject& sounds = Part(scene, "Sounds", root, Vector3::Zero());
    // The crash has a source of its own on a child object, apart from the engine's source on the
    // root, so each has its own clip and mixer group.
    auto& crash = sounds.AddComponent<AudioSource>();
    crash.clip = AudioClips::Get(runtime, GameClips::Crash);
    crash.playOnCreate = false;
    crash.spatialBlend = 0.6f;
    if (mixer) crash.output = &mixer->Group("Effects");
    audio.crashSound = &crash;
    root.AddComponent<DeathZoneCollision>();
}

} // namespace

// Both uses share the whole visible model; the drive flag decides on the controller, colliders,
// rigid body and sounds. Lengths are in metres, with +Z towards the nose and -X to the left.
CarParts BuildCar(Scene& scene, const CarSpec& spec, CarUse use) {
    const bool drive = use == CarUse::Drive;
    const CarMeshes& meshes = CarMeshes::Of(scene.GetRuntime());
    CarParts parts;
    GameObject& root = scene.CreateObject(spec.name);
    root.SetTag("Player");
    parts.root = &root;
    parts.restHeight = spec.wheelRadius;

    const float halfLength = spec.length * 0.5f;
    // The body's origin is its middle, so half its height is added to the ride height and the
    // axle's height is taken off: with the default shape 0.36 + 0.28 - 0.31 = 0.33.
    const float bodyY = spec.rideHeight + spec.bodyHeight * 0.5f - spec.wheelRadius; // relative to axles

    // --- body -------------------------------------------------------------------------------
    // Clear-coated: CarLoad sets its colour, the coat reflects the garage or the sky.
    const MaterialPtr paint = Material::Create(ShaderKind::Paint, spec.paint);
    // Shell, roof panel and painted extras all use this one material, so a colour set on it
    // reaches them together.
    paint->SetFloat(ShaderProperty::Smoothness, 0.7f);
    const MaterialPtr trim = Lit(spec.trimColor);
    auto glass = Material::Create(ShaderKind::Glass, spec.glass);
    auto tail = Lit({0.55f, 0.05f, 0.05f});
    tail->SetColor("_EmissionColor", {1.0f, 0.1f, 0.05f});
    // The emission colour is set but its strength starts at zero, so the tail lamps are dark at
    // first, unlike the headlights, which glow at 0.7 from the start.
    tail->SetFloat("_Intensity", 0.0f);
    const MaterialPtr headlight = Lit({0.9f, 0.9f, 0.88f});
    headlight->SetColor("_EmissionColor", {1.0f, 0.97f, 0.85f});
    headlight->SetFloat("_Intensity", 0.7f);

    GameObject& body = Part(scene, "Body", root, {0, bodyY, 0});
    parts.body = &body;
    // One lofted skin: the shell, its roof panel and the glass over its openings.
    const CarBodyMeshes skin = BuildCarBody(spec);
    GameObject& shell = Part(scene, "Shell", body, Vector3::Zero());
    Show(shell, skin.shell, paint);
    parts.shell = &shell;
    // Height of the cabin's centre above the body's origin. The lofted skin already has its
    // heights built in and stays at zero; the steering wheel and roof collider need this figure.
    const float cabinY = BodyParts::CabinCentreY(spec);
    GameObject& cabin = Part(scene, "Cabin", body, Vector3::Zero());
    Show(cabin, skin.roof, paint);
    parts.cabin = &cabin;
    GameObject& windows = Part(scene, "Windows", body, Vector3::Zero());
    Show(windows, skin.windows, glass);
    parts.windows = &windows;
    // Neon: a projector under the car looking down.
    GameObject& neon = Part(scene, "Neon", body, {0, -spec.bodyHeight * 0.5f, 0});
    neon.GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto& projector = neon.AddComponent<Projector>();
    projector.material = Material::Create(ShaderKind::Unlit, spec.neon);
    projector.orthographicSize = spec.length * 0.55f;
    // The length cancels out: size times aspect is 0.55 * 1.3 = 0.715 of the car's width, so the
    // glow's breadth follows the width alone.
    projector.aspectRatio = spec.width / spec.length * 1.3f;
    // The projector hangs at the body's underside, one ride height above the road at rest. The
    // extra 0.6 m keeps the road in range when the body lifts.
    projector.farClipPlane = spec.rideHeight + 0.6f;
    projector.SetEnabled(spec.neonOn);
    parts.neon = &neon;

    // Lights and bumpers; driving, the controller works the brake and reverse lights.
    VehicleController2017* controller = drive ? &root.AddComponent<VehicleController2017>() : nullptr;
    const Glasshouse glasshouse = GlasshouseOf(spec);
    // Lamp heights come from the skin's top at the nose and tail, less 7 cm, so they follow a
    // shape's noseDrop and tailDrop.
    const float noseY = BodyTopAt(spec, halfLength) - 0.07f, tailY = BodyTopAt(spec, -halfLength) - 0.07f;
    const MeshPtr lamp = MeshBuilder::BevelledBox({spec.width * 0.22f, 0.085f, 0.12f}, 0.025f);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& rear = Part(scene, "TailLight", body, {side * spec.width * 0.33f, tailY, -halfLength + 0.035f});
        Show(rear, lamp, tail);
        auto& brake = rear.AddComponent<Light>();
        brake.color = {1.0f, 0.1f, 0.05f};
        brake.range = 1.6f; // a glow at the bumper, not a red pool across the lane behind
        brake.intensity = 0.0f;
        // The showroom has no controller, so there the brake lights simply stay at zero intensity.
        if (controller) controller->brakeLights.emplace_back(&brake);
        GameObject& front = Part(scene, "HeadLight", body, {side * spec.width * 0.31f, noseY, halfLength - 0.04f});
        Show(front, lamp, headlight);
    }
    // The reverse lamp glows with the reverse light the controller switches.
    GameObject& reverse = Part(scene, "ReverseLight", body, {0, tailY, -halfLength + 0.02f});
    auto& reverseLight = reverse.AddComponent<Light>();
    reverseLight.color = {1.0f, 1.0f, 0.95f};
    reverseLight.range = 2.5f;
    reverseLight.intensity = 0.0f;
    if (controller) controller->reverseLights.emplace_back(&reverseLight);
    const MaterialPtr reverseLamp = Lit({0.75f, 0.75f, 0.72f});
    reverseLamp->SetColor("_EmissionColor", {1.0f, 1.0f, 0.92f});
    Show(reverse, MeshBuilder::BevelledBox({spec.width * 0.16f, 0.06f, 0.08f}, 0.02f), reverseLamp);
    // Follow copies the light's intensity to the material at once, so binding it after the light
    // is set to zero makes the lamp start dark.
    reverse.AddComponent<LampGlow>().Follow(reverseLight, reverseLamp);
    const MeshPtr bumperMesh = MeshBuilder::BevelledBox({spec.width * 0.94f, 0.17f, 0.16f}, 0.06f);
    for (float end : {-1.0f, 1.0f}) {
        GameObject& bumper = Part(scene, "Bumper", body, {0, -spec.bodyHeight * 0.3f, end * (halfLength - 0.04f)});
        Show(bumper, bumperMesh, trim);
    }
    body.SetTag("Player");
    if (drive) {
        // The ends the level judge tells apart, and the body collider.
        body.AddComponent<BoxCollider>(Vector3(spec.width, spec.bodyHeight, spec.length * 0.8f));
        // The three boxes meet without overlapping: the middle one covers 0.8 of the length, the
        // ends 0.1 each, centred at 0.45. For a 3.95 m car the front box runs from 1.58 to 1.975
        // m.
        GameObject& frontEnd = Part(scene, "Front", body, {0, 0, halfLength * 0.9f});
        frontEnd.SetTag("Front");
        frontEnd.AddComponent<BoxCollider>(Vector3(spec.width, spec.bodyHeight, spec.length * 0.1f));
        GameObject& backEnd = Part(scene, "Back", body, {0, 0, -halfLength * 0.9f});
        backEnd.SetTag("Back");
        backEnd.AddComponent<BoxCollider>(Vector3(spec.width, spec.bodyHeight, spec.length * 0.1f));
        // Narrowed by the taper to the roof's width rather than the body's. It carries the same
        // tag as the body, so a hit here is not told apart from one on the body.
        GameObject& roof = Part(scene, "Roof", body, {0, cabinY, spec.cabinOffset});
        roof.SetTag("Player");
        roof.AddComponent<BoxCollider>(Vector3(spec.width * spec.cabinTaper, spec.cabinHeight, spec.cabinLength));
    }
    // On the left, below the cabin's centre. The minimum stops it from standing ahead of the
    // roof's front edge when the windscreen is strongly raked; the default shape asks for 2.1 *
    // 0.22 - 0.25 = 0.212.
    GameObject& steering = Part(scene, "SteeringWheel", cabin,
                                {-spec.width * 0.22f, cabinY - spec.cabinHeight * 0.27f,
                                 std::min(spec.cabinLength * 0.22f + spec.cabinOffset, glasshouse.roofFront)});
    Show(steering, MeshBuilder::Cylinder(0.18f, 0.18f, 0.03f, 12), trim);
    if (controller) controller->steeringWheel = &steering;
    // The spec's extras, after everything the layout fixes: one painted and one trim mesh at most.
    if (MeshPtr extras = BodyParts::PaintedExtras(spec, meshes)) {
        // Reached only when the spec has painted extras; otherwise no child is made and this
        // handle stays unset, so users must check it.
        parts.paintwork = &Part(scene, "Paintwork", body, Vector3::Zero());
        Show(*parts.paintwork.Get(), extras, paint);
    }
    if (MeshPtr extras = BodyParts::TrimExtras(spec, meshes)) {
        parts.trim = &Part(scene, "Trim", body, Vector3::Zero());
        Show(*parts.trim.Get(), extras, Lit(Color::White()));
    }

    // --- wheels -----------------------------------------------------------------------------
    GameObject& wheels = Part(scene, "Wheels", root, Vector3::Zero());
    parts.wheelGroup = &wheels;
    // Null in the showroom. The loop below dereferences it only past its controller check, and
    // both pointers depend on the same flag.
    GameObject* colliders = drive ? &Part(scene, "WheelColliders", root, Vector3::Zero()) : nullptr;
    // The tyres and rims carry their colours in their vertices.
    const MaterialPtr tyre = Lit(Color::White());
    const MaterialPtr rim = Lit(Color::White());
    rim->SetFloat(ShaderProperty::Smoothness, 0.6f);
    const float halfTrack = spec.track * 0.5f, halfBase = spec.wheelbase * 0.5f;
    // Front left, front right, rear left, rear right, in step with the names below and the handles
    // in parts.wheels. The default track and wheelbase put the first at (-0.82, 0, 1.25).
    const Vector3 corners[4] = {{-halfTrack, 0, halfBase}, {halfTrack, 0, halfBase}, {-halfTrack, 0, -halfBase}, {halfTrack, 0, -halfBase}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& visible = Part(scene, names[i], wheels, corners[i]);
        parts.wheels[size_t(i)] = BuildWheel(scene, visible, spec, meshes, tyre, rim, corners[i].x < 0);
        if (!controller) continue;
        // The visible wheel and its collider are appended in the same pass, so index i means the
        // same corner in both of the controller's lists.
        controller->Wheel_Transforms.emplace_back(&visible);
        // The mount sits a suspension travel above the wheel's rest centre.
        GameObject& mount = Part(scene, names[i], *colliders, corners[i] + Vector3(0, spec.suspensionDistance * 0.5f, 0));
        auto& wc = mount.AddComponent<WheelCollider>();
        wc.settings.radius = spec.wheelRadius;
        wc.settings.suspensionDistance = spec.suspensionDistance;
        wc.settings.suspensionSpring.spring = spec.spring;
        wc.settings.suspensionSpring.damper = spec.damper;
        wc.settings.forceAppPointDistance = 0.1f;
        wc.settings.mass = 20.0f;
        wc.settings.forwardFriction.stiffness = spec.tyreGrip;
        wc.settings.sidewaysFriction.stiffness = spec.tyreGrip;
        controller->Wheel_Colliders.emplace_back(&wc);
    }

    // --- physics, drive and sound ----------------------------------------------------------
    if (drive) {
        RigidBodySettings bodySettings;
        bodySettings.mass = spec.mass;
        bodySettings.angularDrag = 0.05f;
        root.AddComponent<RigidBody>(bodySettings);
    }
    // Sits the car on the road: the root rides at axle height, one wheel radius up when resting.
    auto& shadow = root.AddComponent<ContactShadow>(Vector2(spec.width * 1.08f, spec.length * 1.04f));
    shadow.restHeight = parts.restHeight;
    // Comes after the wheel colliders' group, because the "Sounds" object made inside must be the
    // root's child 3.
    if (controller) AddDrive(scene, root, *controller, spec, tail);
    // The component gets a copy, so this must follow the last write to parts; a handle set later
    // would be missing from it.
    root.AddComponent<CarPartHandles>().parts = parts;
    return parts;
}

} // namespace Vordane
