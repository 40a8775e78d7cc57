#include "Content/City/CityScene.h"

#include <cmath>
#include <memory>

#include "Content/City/CityAdScreens.h"
#include "Content/City/CityShell.h"
#include "Content/City/FreeRideHud.h"
#include "Scripts/Data/PickupsData.h"
#include "Content/Levels/CareerLevels.h"
#include "Scripts/Career/LevelCatalogue.h"
#include "Scripts/Data/LevelsData.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Game/ColliderView.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Content/City/DrivingHud.h"
#include "Content/City/OnlineMode.h"
#include "Scripts/Online/OnlineSystem.h"
#include "Scripts/Audio/GameClips.h"
#include "Content/Cars/RosterCar.h"
#include "Scripts/Game/DrivingShortcuts.h"
#include "Scripts/Game/FollowThePlayer.h"
#include "Scripts/Game/GameplayEvents.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Scripts/Game/PropHits.h"
#include "Scripts/Services.h"
#include "Vehicle/CameraManager.h"
#include "Vehicle/InputSystem.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/SmoothFollow.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/DesktopPedals.h"
#include "Vehicle/VehicleController2017.h"
#include "Vehicle/VehicleHorn.h"
#include "Scripts/Game/CarRecover.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/city/CityBuilder.h"
#include "platform/city/CityLayout.h"
#include "platform/city/KnockableProp.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/traffic/TrafficSystem.h"

namespace Vordane {
namespace {

using namespace Platform;

constexpr uint64_t CitySeed = 20261223;
// Traffic lives round the player's car: this many cars per km of lane within the radius, never more
// than TrafficCars in all. Cars come and go out of sight: behind the cameras, or past most of the fog.
constexpr int TrafficCars = 160;
constexpr float TrafficDensity = 30.0f; // cars per km of lane
constexpr float TrafficRadius = 210.0f; // m
constexpr float TrafficSightDistance = 160.0f; // m; the fog (60..230 m) hides most of what is farther
// The car's root sits at axle height: spawn it a little above the road so it settles on its springs.
constexpr float SpawnLift = 0.6f;

// Chase, close chase and top-down, in the order the camera button cycles them.
constexpr const char* CameraNames[] = {"ChaseCamera", "CloseCamera", "TopCamera"};

void BuildLighting(Scene& scene) {
    auto& environment = scene.CreateObject("Environment").AddComponent<RenderEnvironment>();
    environment.settings.fogStart = 60.0f;
    environment.settings.fogEnd = 230.0f;
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quaternion::Euler(48, -35, 0));
    sun.AddComponent<Light>().type = LightType::Directional;
}

GameObject& BuildCamera(Scene& scene, const char* name, float distance, float height, float lookUp, float fov) {
    GameObject& go = scene.CreateObject(name);
    auto& camera = go.AddComponent<Camera>();
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 240.0f;
    camera.fieldOfView = fov;
    auto& follow = go.AddComponent<SmoothFollow>();
    follow._distance = distance;
    follow._height = height;
    follow._offset = {0.0f, lookUp, 0.0f};
    follow._minFov = fov;
    follow._maxFov = fov + 14.0f;
    return go;
}

// Returns the horn's source.
AudioSource& BuildSounds(Scene& scene) {
    GameObject& factory = scene.CreateObject("SoundFactory");
    auto& sounds = factory.AddComponent<SoundFactory>();
    if (AudioSystem* audio = AudioSystem::Of(scene.GetRuntime())) {
        sounds._defaultMixer = &audio->Group("Effects");
        sounds._finishMixer = &audio->Group("Finish");
    }
    GameObject& horn = scene.CreateObject("HornSource");
    auto& source = horn.AddComponent<AudioSource>();
    source.clip = AudioClips::Get(scene.GetRuntime(), GameClips::Horn);
    source.loop = true;
    source.playOnCreate = false;
    source.spatialBlend = 0.0f;
    source.volume = 0.8f;
    return source;
}

} // namespace

void BuildCityScene(Scene& scene) {
    BuildLighting(scene);

    CitySettings settings;
    settings.seed = CitySeed;
    auto layout = std::make_shared<CityLayout>(GenerateCityLayout(settings));
    GameObject& city = BuildCity(scene, *layout);

    // The player's spawn: the city's first spawn point, lifted to axle height.
    GameObject& spawn = scene.CreateObject("CarSpawn");
    if (!layout->spawnPoints.empty()) {
        const SpawnPoint& p = layout->spawnPoints.front();
        spawn.GetTransform().SetPositionAndRotation(p.position + Vector3(0, SpawnLift, 0), Quaternion::Euler(0, p.yaw, 0));
    } else {
        Log::Error("the city has no spawn point; the car starts at the centre");
        spawn.GetTransform().SetPosition({0, SpawnLift, 0});
    }

    GameObject& traffic = scene.CreateObject("Traffic");
    auto& system = traffic.AddComponent<Online::OnlineSystem>();
    const float level = TrafficLevel(scene.GetRuntime());
    system.settings.carsAmount = int(std::lround(float(TrafficCars) * level));
    system.settings.focusDensity = TrafficDensity * level;
    system.settings.focusRadius = TrafficRadius;
    system.settings.sightDistance = TrafficSightDistance;
    system.settings.seed = CitySeed;
    system.settings.keepClearPoint = spawn.GetTransform().Position();
    system.SetNetwork(std::shared_ptr<const RoadNetwork>(layout, &layout->traffic));
    // Before the spawner: it makes the player's car as it is created.
    auto& follow = traffic.AddComponent<FollowThePlayer>();
    follow.traffic = &system;
    follow.props = city.GetComponent<KnockableProps>();
    auto& propHits = scene.CreateObject("PropHits").AddComponent<Game::PropHits>();
    propHits.props = city.GetComponent<KnockableProps>();
    if (AudioSystem* audio = AudioSystem::Of(scene.GetRuntime())) propHits.output = &audio->Group("Effects");

    AudioSource& hornSource = BuildSounds(scene);
    scene.CreateObject("GameplayEvents").AddComponent<GameplayEvents>();

    // Before the spawner: in the levels mode it spawns the car at the level's start itself.
    auto& levels = scene.CreateObject("LevelsSetup").AddComponent<Game::LevelsSetup>();
    auto& spawner = scene.CreateObject("CarSpawner").AddComponent<InstantiateCar>();
    levels._carSpawner = &spawner;
    spawner._cars = MakeCarData(CarRoster(), CarUse::Drive);
    spawner.SetSpawnTransform(spawn);

    GameObject& chase = BuildCamera(scene, CameraNames[0], 6.5f, 2.3f, 0.9f, 60.0f);
    chase.SetTag(std::string(Camera::MainCameraTag));
    chase.AddComponent<AudioListener>();
    BuildCamera(scene, CameraNames[1], 4.3f, 1.5f, 0.8f, 62.0f);
    BuildCamera(scene, CameraNames[2], 1.0f, 30.0f, 0.0f, 55.0f);

    const CustomMobileInputType layoutKind = ControlLayout(scene.GetRuntime());
    const bool pedalKeys = layoutKind == CustomMobileInputType::Keyboard && !ClassicKeyboard(scene.GetRuntime());
    GameObject& driving = scene.CreateObject("DrivingInput");
    auto& cameras = driving.AddComponent<CameraManager>();
    cameras.camerasName.assign(std::begin(CameraNames), std::end(CameraNames));
    auto& input = driving.AddComponent<CustomInputSystem>();
    input._controllType = layoutKind;
    // The classic keyboard reads the named axes itself; every other layout steers through the virtual
    // axis and throttles through the pedal operations, which the desktop keys work too.
    input.controllType =
        layoutKind == CustomMobileInputType::Keyboard && !pedalKeys ? InputType::Keyboard : InputType::Mobile;
    if (pedalKeys) driving.AddComponent<DesktopPedals>().input = &input;
    auto& flip = driving.AddComponent<CarFlip>();
    auto& recover = driving.AddComponent<CarRecover>();
    recover.lanes = std::shared_ptr<const RoadNetwork>(layout, &layout->traffic);
    recover.lift = SpawnLift;
    auto& horn = driving.AddComponent<VehicleHorn>();
    horn.hornSource = &hornSource;
    auto& shortcuts = driving.AddComponent<DrivingShortcuts>();
    shortcuts.flip = &flip;
    shortcuts.horn = &horn;
    shortcuts.recover = &recover;
    driving.AddComponent<Game::ColliderView>().setup = &levels;
    auto& autopilot = driving.AddComponent<Game::Autopilot>();
    autopilot.input = &input;

    const DrivingHudParts drivingHud = BuildDrivingHud(scene, {&input, &cameras, &flip, &horn, layoutKind, &recover, !pedalKeys});
    GameObject& hud = *drivingHud.canvas;
    const CityModeGroups groups = BuildCityShell(scene, hud);
    BuildOnlineMode(*groups.online, system);
    BuildFreeRide(scene, groups, Pickups(), &cameras);
    BuildCityAds(scene, groups);

    // The plaza is the career's car park: its ramps stand aside while a level plays.
    std::vector<GameObject*> ramps;
    if (Transform* plaza = city.GetTransform().Find("Plaza"))
        for (size_t i = 0; i < plaza->ChildCount(); ++i)
            if (plaza->GetChild(i)->GetGameObject().Name().rfind("Ramp", 0) == 0) ramps.push_back(&plaza->GetChild(i)->GetGameObject());
    BuildCareerLevels(levels, *layout, *groups.levels, &hud, drivingHud.touchControls, ramps,
                      Game::LevelCatalogue::Of(scene.GetRuntime()).Levels(), &autopilot, groups.garageBack);
}

} // namespace Vordane
