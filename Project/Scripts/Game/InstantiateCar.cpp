/*
 * Spawns the player's car from the saved roster index, adds crash effects and lamps where the
 * model has none, and publishes the controller through PlayerCar, where CarFlip looks it up.
 * OnCreate spawns unless SpawnCar has already run. A death-zone event leads to RespawnCar, which
 * moves the same body back instead of creating another. The lamp helpers work in the body's local
 * frame, measuring from half the size of its box collider.
 */
#include "Scripts/Game/InstantiateCar.h"

#include "Saves/SaveKeys.h"
#include "Scripts/CarParts.h"
#include "Scripts/Game/GameplayEvents.h"
#include "Scripts/Services.h"
#include "Career/FlashLight.h"
#include "Vehicle/CrashEffects.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane {

using namespace Platform;

namespace {

// The indicators' lamp and its amber, shared by every car of the runtime.
struct IndicatorLook {
    MeshPtr lamp = MeshBuilder::Box({0.16f, 0.1f, 0.1f});
    MaterialPtr amber = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.62f, 0.05f));
    // Head and tail lamps on the body's top edge, so the nose reads from the top camera too.
    MeshPtr strip = MeshBuilder::Box({0.5f, 0.08f, 0.24f});
    MaterialPtr head = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.97f, 0.82f));
    MaterialPtr tail = Material::Create(ShaderKind::Unlit, Color(0.85f, 0.06f, 0.05f));
};

// `half` is half the collider's size; `ends` is the distance from the centre to the nose or tail,
// which lie at +z and -z.
void AddLampsSeenFromAbove(GameObject& body, const IndicatorLook& look, Vector3 half, float ends) {
    for (float end : {-1.0f, 1.0f})
        for (float side : {-1.0f, 1.0f}) {
            GameObject& go = body.GetScene().CreateObject(end > 0 ? "HeadLamp" : "TailLamp", body);
            // The strip is 0.5 wide, so a centre 0.38 in from the side leaves its outer edge 0.13
            // inside the collider.
            go.GetTransform().SetLocalPosition({side * (half.x - 0.38f), half.y * 0.3f + 0.04f, end * (ends - 0.02f)});
            auto& r = go.AddComponent<MeshRenderer>();
            r.SetMesh(look.strip);
            r.SetSharedMaterial(end > 0 ? look.head : look.tail);
            r.castShadows = false;
        }
}

// Amber lamps at the four corners of the car's body collider, blinking towards the next checkpoint in
// a career level.
void AddTurnIndicators(GameObject& car) {
    const auto* handles = car.GetComponent<CarPartHandles>();
    GameObject* body = handles ? handles->parts.body.Get() : nullptr;
    const BoxCollider* box = body ? body->GetComponent<BoxCollider>() : nullptr;
    // Without a body and its box collider there is nothing to measure from, so the car gets
    // neither lamps nor a FlashLight.
    if (!body || !box) return;
    const IndicatorLook& look = car.GetRuntime().State<IndicatorLook>();
    auto& lights = car.AddComponent<FlashLight>();
    lights.intensity = 1.0f;
    const Vector3 half = box->Size() * 0.5f;
    // For example, a collider 4 long has half.z 2, which gives ends 2.5, half of a car 5 long.
    const float ends = half.z / 0.8f; // the collider covers 80 % of the length
    AddLampsSeenFromAbove(*body, look, half, ends);
    for (float side : {-1.0f, 1.0f}) {
        // Left is -x. Each reference marks the middle of its side, apart from the lamps at the
        // corners.
        GameObject& reference = body->GetScene().CreateObject(side < 0 ? "IndicatorsLeft" : "IndicatorsRight", *body);
        reference.GetTransform().SetLocalPosition({side * half.x, 0, 0});
        (side < 0 ? lights.leftReference : lights.rightReference) = &reference;
        for (float end : {-1.0f, 1.0f}) {
            GameObject& go = body->GetScene().CreateObject("Indicator", *body);
            go.GetTransform().SetLocalPosition({side * (half.x - 0.1f), half.y * 0.3f, end * (ends + 0.02f)});
            auto& r = go.AddComponent<MeshRenderer>();
            r.SetMesh(look.lamp);
            r.SetSharedMaterial(look.amber);
            r.castShadows = false;
            auto& light = go.AddComponent<Light>();
            light.color = Color(1.0f, 0.6f, 0.1f);
            // A small dim pool: the lamp itself says which way; a bright 1.5 m disc under the car
            // read as a headlight on the pavement.
            light.range = 1.05f;
            // The lamp starts dark, its light at zero and its object inactive; FlashLight is
            // handed both.
            light.intensity = 0.0f;
            go.SetActive(false);
            (side < 0 ? lights.leftLamps : lights.rightLamps).emplace_back(&go);
            (side < 0 ? lights.leftLights : lights.rightLights).emplace_back(&light);
        }
    }
}

} // namespace

void InstantiateCar::OnCreate() {
    _deathZone = GameplayEvents::OnDeathZoneEnter.Connect(this, &InstantiateCar::RespawnCar);
    // SpawnCar is public and may have been called before this; the flag prevents a second car.
    if (!_carSpawned) SpawnCar();
}

RigidBody* InstantiateCar::SpawnedCar() const { return _spawnedCar.Get(); }

VehicleController2017* InstantiateCar::SpawnCar() {
    const PrefsStore& prefs = Prefs(GetRuntime());
    int index = prefs.HasKey(CarIndexKey) ? prefs.GetInt(CarIndexKey) : 0;
    // A saved index outside the roster, such as 7 with 5 cars, falls back to car 0. An empty
    // roster also passes through here and is caught by the next check, which must test empty()
    // before it indexes.
    if (index < 0 || size_t(index) >= _cars.size()) {
        Log::Error("InstantiateCar: no car " + std::to_string(index) + " in a roster of " + std::to_string(_cars.size()) +
                   "; spawning car 0");
        index = 0;
    }
    if (_cars.empty() || !_cars[size_t(index)].CarModel) {
        Log::Error("InstantiateCar: the roster has no car model to spawn");
        return nullptr;
    }
    const GameObject* spawn = _spawnTransform.Get();
    // Without a spawn transform the car starts where this component's own object stands.
    const Vector3 position = spawn ? spawn->GetTransform().Position() : GetTransform().Position();
    const Quaternion rotation = spawn ? spawn->GetTransform().Rotation() : GetTransform().Rotation();
    GameObject& car = GetRuntime().Instantiate(_cars[size_t(index)].CarModel, position, rotation);
    _spawnedCar = car.GetComponent<RigidBody>();
    _carSpawned = true;
    if (!car.GetComponent<CrashEffects>()) car.AddComponent<CrashEffects>(); // the player's crashes show
    if (!car.GetComponent<FlashLight>()) AddTurnIndicators(car);
    VehicleController2017* controller = car.GetComponent<VehicleController2017>();
    // Published last, so whoever takes the car from PlayerCar finds its effects and indicators in
    // place. The controller is null if the model carries none.
    PlayerCar::Of(GetRuntime()).Set(controller);
    return controller;
}

void InstantiateCar::ResetVelocity() {
    if (RigidBody* body = _spawnedCar.Get()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
}

void InstantiateCar::RespawnCar() {
    RigidBody* body = _spawnedCar.Get();
    const GameObject* spawn = _spawnTransform.Get();
    if (!body || !spawn) return;
    // A moved body would otherwise keep its falling speed and spin at the spawn point.
    ResetVelocity();
    body->SetPositionAndRotation(spawn->GetTransform().Position(), spawn->GetTransform().Rotation());
    // Raised after the move, so listeners read the new pose.
    PlayerCar::Of(GetRuntime()).Placed.Raise();
}

void CarFlip::Flip() {
    VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    if (!car) return;
    Transform& t = car->GetTransform();
    // A hair of tolerance: a car exactly on its side reads ±1e-8, and on its side it stays.
    constexpr float RoundingSlack = 1e-5f;
    // The dot product is -1 upright, 0 on the side and 1 on the roof. With _flipMagnitude 0, a
    // tilt of 60° gives -0.5 and returns, while 120° gives 0.5 and flips.
    if (Vector3::Dot(t.Up(), Vector3::Down()) <= _flipMagnitude + RoundingSlack) return;
    // Identity clears the heading as well as pitch and roll; the position is kept.
    if (RigidBody* body = car->GetComponent<RigidBody>())
        body->SetPositionAndRotation(body->Position(), Quaternion::Identity());
    else
        t.SetRotation(Quaternion::Identity());
}

} // namespace Vordane
