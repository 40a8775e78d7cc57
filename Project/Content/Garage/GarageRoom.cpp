#include "Content/Garage/GarageRoom.h"

#include "Content/Showcase/ShowcaseComponents.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/TextureFactory.h"

namespace Vordane {
namespace {

using namespace Platform;

// The base, the deck marks and the floor ring are all measured from this radius, so they move
// together when it changes.
constexpr float TurntableRadius = 3.2f;
constexpr float TurntableHeight = 0.2f;
// The room is centred on the turntable at the origin. The side walls stand at x -14 and 14 and the
// back wall at z 8, half of RoomDepth. The side walls and ceiling are 1.6 times RoomDepth long, so
// they run from z -12.8 to 12.8, past the back wall.
constexpr float RoomHalfWidth = 14.0f, RoomDepth = 16.0f, RoomHeight = 7.0f;

MaterialPtr Lit(Color color, float smoothness = 0.0f) {
    auto material = Material::Create(ShaderKind::Lit, color);
    // A smoothness of 0 is not written, which leaves the material's own default in force.
    if (smoothness > 0.0f) material->SetFloat(ShaderProperty::Smoothness, smoothness);
    return material;
}

MeshRenderer& Place(Scene& scene, const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vector3 position,
                    Vector3 euler = {}, GameObject* parent = nullptr) {
    GameObject& go = parent ? scene.CreateObject(name, *parent) : scene.CreateObject(name);
    go.GetTransform().SetLocalPosition(position);
    go.GetTransform().SetLocalEulerAngles(euler);
    return go.AddComponent<MeshRenderer>(mesh, material);
}

void BuildShell(Scene& scene) {
    GameObject& room = scene.CreateObject("Showroom");
    // A dark polished floor in large tiles, a lighter ring of floor round the turntable.
    auto tiles = TextureFactory::Checker(128, 2, Color32(58, 62, 72), Color32(50, 54, 64));
    auto floor = Lit(Color::White(), 0.55f);
    floor->SetMainTexture(tiles);
    // Everything stands on the floor, so it goes last of the opaque pass: what the deck, the ring and
    // the car hide of it fails the depth test before it is shaded.
    floor->renderQueue = Material::OpaqueQueue + 1;
    // The neon's box reaches down through the deck to the floor, but only the deck shows its glow:
    // the floor fills half the screen and would pay for the projector on every pixel.
    Place(scene, "Floor", MeshBuilder::Plane(2 * RoomHalfWidth, 2 * RoomDepth, 1, {7, 8}), floor, {0, 0, 0}, {}, &room)
        .receiveProjectors = false;
    Place(scene, "FloorRing", MeshBuilder::Ring(TurntableRadius + 0.5f, TurntableRadius + 1.4f, 64), Lit(Color(0.2f, 0.23f, 0.3f), 0.4f),
          {0, 0.01f, 0}, {}, &room);

    // Walls: a back wall in panels with depth, two side walls; cool strips of light between the panels.
    auto wall = Lit(Color(0.36f, 0.39f, 0.45f));
    auto panel = Lit(Color(0.5f, 0.53f, 0.6f), 0.3f);
    auto strip = Material::Create(ShaderKind::Unlit, Color(0.55f, 0.85f, 1.0f));
    Place(scene, "BackWall", MeshBuilder::Box({2 * RoomHalfWidth, RoomHeight, 0.4f}), wall, {0, RoomHeight * 0.5f, RoomDepth * 0.5f},
          {}, &room);
    for (int i = -3; i <= 3; ++i) {
        const float x = float(i) * 3.6f;
        Place(scene, "WallPanel", MeshBuilder::Box({3.2f, 4.6f, 0.3f}), panel, {x, 2.9f, RoomDepth * 0.5f - 0.3f}, {}, &room);
        Place(scene, "WallStrip", MeshBuilder::Box({0.12f, 4.6f, 0.1f}), strip, {x + 1.8f, 2.9f, RoomDepth * 0.5f - 0.25f}, {}, &room);
    }
    for (float side : {-1.0f, 1.0f}) {
        Place(scene, "SideWall", MeshBuilder::Box({0.4f, RoomHeight, RoomDepth * 1.6f}), wall,
              {side * RoomHalfWidth, RoomHeight * 0.5f, 0.0f}, {}, &room);
        Place(scene, "SideStrip", MeshBuilder::Box({0.1f, 0.12f, RoomDepth * 1.5f}), strip,
              {side * (RoomHalfWidth - 0.25f), 0.4f, 0.0f}, {}, &room);
    }
    Place(scene, "Ceiling", MeshBuilder::Box({2 * RoomHalfWidth, 0.3f, RoomDepth * 1.6f}), Lit(Color(0.3f, 0.32f, 0.36f)),
          {0, RoomHeight, 0}, {}, &room);
    // Light bars above the turntable, in a ring.
    auto bar = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.97f, 0.9f));
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 60.0f;
        Place(scene, "CeilingBar", MeshBuilder::Box({3.0f, 0.08f, 0.3f}), bar,
              Quaternion::Euler(0, a, 0) * Vector3(0, RoomHeight - 0.2f, 3.0f), {0, a + 90.0f, 0}, &room);
    }
}

void BuildLights(Scene& scene) {
    auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
    // The fog begins beyond the room: the floor's corners are about 21 from the turntable.
    environment.settings.fogStart = 30.0f;
    environment.settings.fogEnd = 80.0f;
    GameObject& key = scene.CreateObject("KeyLight");
    key.GetTransform().SetLocalEulerAngles({55.0f, -35.0f, 0.0f});
    auto& sun = key.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.color = Color(1.0f, 0.97f, 0.92f);
    sun.intensity = 1.0f; // with two fills: a third over the car cost a light per pixel on a phone's GPU
    // Warm and cool fill lights either side of the car, high and short: their reach ends above the deck,
    // so only the car pays for light per pixel, not the floor, walls and turntable that fill the screen.
    const struct {
        Vector3 at;
        Color color;
    } fills[] = {{{-2.2f, 3.9f, -1.6f}, Color(1.0f, 0.85f, 0.7f)}, {{2.2f, 3.9f, 1.4f}, Color(0.6f, 0.8f, 1.0f)}};
    for (const auto& f : fills) {
        GameObject& go = scene.CreateObject("FillLight");
        go.GetTransform().SetLocalPosition(f.at);
        auto& light = go.AddComponent<Light>();
        light.type = LightType::Point;
        light.color = f.color;
        light.intensity = 2.2f;
        // From a height of 3.9 a range of 3.5 ends at y 0.4, and the deck's top is at 0.3.
        // Lowering the light or lengthening its range by more than 0.1 would bring the deck into
        // reach.
        light.range = 3.5f;
    }
}

Transform& BuildTurntable(Scene& scene) {
    GameObject& base = scene.CreateObject("TurntableBase");
    base.GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    base.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(TurntableRadius + 0.3f, TurntableRadius + 0.4f, 0.1f, 48),
                                    Lit(Color(0.62f, 0.65f, 0.7f), 0.5f));
    GameObject& table = scene.CreateObject("Turntable");
    // The base fills y 0 to 0.1 and the deck, placed by its middle, rests on it from 0.1 to 0.3.
    table.GetTransform().SetLocalPosition({0.0f, 0.1f + TurntableHeight * 0.5f, 0.0f});
    table.AddComponent<Showcase::Turntable>().degreesPerSecond = 10.0f;
    table.AddComponent<MeshRenderer>(MeshBuilder::Cylinder(TurntableRadius, TurntableRadius, TurntableHeight, 48),
                                     Lit(Color(0.16f, 0.18f, 0.23f), 0.6f));
    auto glow = Material::Create(ShaderKind::Unlit, Color(0.3f, 0.75f, 1.0f));
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) / 16.0f * 360.0f;
        GameObject& s = scene.CreateObject("DeckLight", table);
        s.GetTransform().SetLocalEulerAngles({0.0f, a, 0.0f});
        // Sixteen marks stand 22.5 degrees apart at radius 3.0. Position and rotation use the same
        // angle, so each mark's long side follows the rim. Being centred on the deck's surface,
        // half of its 0.04 thickness shows.
        s.GetTransform().SetLocalPosition(Quaternion::Euler(0.0f, a, 0.0f) * Vector3(0, TurntableHeight * 0.5f, TurntableRadius - 0.2f));
        s.AddComponent<MeshRenderer>(MeshBuilder::Box({0.45f, 0.04f, 0.1f}), glow);
    }
    GameObject& anchor = scene.CreateObject("CarAnchor", table);
    // The anchor lies on the deck's top, so a model whose origin is at its wheels' contact level
    // stands on it without an offset.
    anchor.GetTransform().SetLocalPosition({0.0f, TurntableHeight * 0.5f, 0.0f});
    return anchor.GetTransform();
}

} // namespace

GarageRoom BuildGarageRoom(Scene& scene) {
    BuildLights(scene);
    BuildShell(scene);
    GarageRoom room;
    room.carAnchor = &BuildTurntable(scene);
    return room;
}

} // namespace Vordane
