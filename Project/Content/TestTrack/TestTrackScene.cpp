/*
 * Builds the whole track from code in one call: light, ground, obstacles, car, driver and camera.
 * Small helpers supply the asphalt texture, the ground's collision quad and the solid boxes. The
 * car is registered as the player car while the scene is being built, because KeyboardDriver reads
 * that registration once, in its Start, and steers the car it found from then on.
 */
#include "Content/TestTrack/TestTrackScene.h"

#include <cmath>

#include "Content/Cars/CarModel.h"
#include "Content/Cars/Hatchback.h"
#include "Content/TestTrack/TestDriving.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/SmoothFollow.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/Texture.h"

namespace Vordane {
namespace {

using namespace Platform;

constexpr float GroundSize = 400.0f;

// Squares are 32 pixels wide and the grain adds -3 to 3, so the base value stays between 109 and
// 131 and even blue's extra 6 fits a byte. Pixel (0, 0) is light with grain -3, giving 125, 127,
// 131.
std::shared_ptr<Texture> AsphaltTexture() {
    auto texture = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Two-tone checker with a little grain, so speed reads on the ground.
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            const int grain = int((x * 73 + y * 151) % 7) - 3;
            const uint8_t v = uint8_t((light ? 128 : 112) + grain);
            texture->SetPixel(x, y, Color32(v, uint8_t(v + 2), uint8_t(v + 6)));
        }
    texture->wrap = TextureWrap::Repeat;
    texture->Apply();
    return texture;
}

// Collision needs only the four corners, at 200 either way for a size of 400. Both triangles are
// wound alike, with their edge cross products pointing up, so keep the index order when changing
// the corners.
std::shared_ptr<const TriangleMesh> FlatGround(float size) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float h = size * 0.5f;
    mesh->vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

// A static box: shown and solid.
GameObject& Block(Scene& scene, const char* name, Vector3 position, Vector3 size, Vector3 euler, Color color) {
    // One size feeds both the mesh and the collider, so what is seen matches what is hit but for
    // the small bevel. The position is the box's centre: the wall, 3 high, is placed at y 1.5 to
    // stand on the ground.
    GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(euler));
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(MeshBuilder::BevelledBox(size, 0.05f));
    r.SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    go.AddComponent<BoxCollider>(size);
    return go;
}

} // namespace

void BuildTestTrackScene(Scene& scene) {
    scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun.AddComponent<Light>().type = LightType::Directional;

    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Road");
    auto& groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer.SetMesh(MeshBuilder::Plane(GroundSize, GroundSize, 8, Vector2(GroundSize / 8.0f, GroundSize / 8.0f)));
    auto groundMaterial = Material::Create(ShaderKind::Lit, Color(0.85f, 0.87f, 0.9f));
    groundMaterial->SetMainTexture(AsphaltTexture());
    groundRenderer.SetSharedMaterial(groundMaterial);
    ground.AddComponent<MeshCollider>(FlatGround(GroundSize));

    // A ramp ahead of the spawn, a 12 % slope to the right, a wall to the left.
    Block(scene, "Ramp", {0, 0.6f, 40}, {6, 0.4f, 10}, {-12, 0, 0}, {0.95f, 0.75f, 0.2f});
    const float slope = std::atan(0.12f) * Math::Rad2Deg;
    const float slopeLength = 60.0f;
    // The middle of the top face is meant to be 30 * 0.12 = 3.6 high, so the centre goes half the
    // 0.6 thickness lower. The extra unit of length sinks the near edge about 0.04 below the
    // ground; without it a lip of about 0.02 would stick out.
    Block(scene, "Slope", {30, slopeLength * 0.5f * 0.12f - 0.3f, 20}, {12, 0.6f, slopeLength + 1.0f}, {-slope, 0, 0},
          {0.55f, 0.75f, 0.45f});
    Block(scene, "Wall", {-25, 1.5f, 30}, {1, 3, 40}, {0, 0, 0}, {0.85f, 0.85f, 0.88f});

    GameObject& spawn = scene.CreateObject("SpawnPoint");
    spawn.GetTransform().SetPosition({0, 0.6f, 0});
    GameObject& car = *BuildCar(scene, HatchbackSpec(), CarUse::Drive).root.Get();
    car.GetTransform().SetPositionAndRotation(spawn.GetTransform().Position(), Quaternion::Identity());
    PlayerCar::Of(scene.GetRuntime()).Set(car.GetComponent<VehicleController2017>());

    GameObject& driver = scene.CreateObject("Driver");
    driver.AddComponent<TestTrack::KeyboardDriver>();

    GameObject& camera = scene.CreateObject("MainCamera");
    camera.SetTag(std::string(Camera::MainCameraTag));
    camera.GetTransform().SetPosition({0, 3.5f, -8});
    camera.AddComponent<Camera>();
    camera.AddComponent<AudioListener>();
    auto& follow = camera.AddComponent<SmoothFollow>();
    follow._distance = 6.5f;
    follow._height = 2.2f;
    follow._offset = {0.0f, 0.8f, 0.0f};
}

} // namespace Vordane
