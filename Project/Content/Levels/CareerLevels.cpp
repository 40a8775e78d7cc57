/*
 * Turns the career's level specs into scene objects standing in an already built city.
 * BuildCareerLevels makes the shared level screen first, then BuildLevel assembles one tree per
 * spec: a spawn point, a judge (ParkingManager), a chain of gates and bays in driving order, and
 * the obstacles that report to that judge. LevelSite turns each spec's pose into a place in the
 * city, so the helpers below Place work in local metres with z forward. All levels share one set
 * of materials and one set of screen labels, so only one level should be active at a time.
 */
#include "Content/Levels/CareerLevels.h"

#include <string>

#include "Content/Levels/LevelHud.h"
#include "Content/Levels/LevelSite.h"
#include "Career/CheckpointManager.h"
#include "Career/DefaultCheckpoint.h"
#include "Career/ParkingCheckpoint.h"
#include "Career/ParkingManager.h"
#include "Career/ParkingTrigger.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Data/LevelsData.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Game/BayGlow.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Game/UI/LevelStatus/LevelStatusPopUp.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"

namespace Vordane {
namespace {

using namespace Platform;

// The car's root sits at axle height: it starts a little above the ground and settles.
constexpr float SpawnLift = 0.6f;
// The flat layers are stacked from this height so that their tops never share a plane and flicker.
// The bay fill sits at half of it (top at 0.0085 m), lines and arrow at it (top at 0.017 m) and
// the rim at one and a half times it (top at 0.023 m).
constexpr float PaintHeight = 0.012f; // markings just above the ground, below any wheel
// A cone this far under where it was placed has gone through the ground; this far from it, out of play.
constexpr float ConeLostDepth = 1.0f;   // m
// Measured along the ground only and compared squared: a cone 90 m off in x and 120 m off in z
// gives 8100 + 14400 = 22500, which is 150 squared, and goes back.
constexpr float ConeLostRange = 150.0f; // m

// Puts a cone that left play (under the ground, or far off) back where the level placed it, standing
// and still.
class ConeKeeper final : public Component {
public:
    // World pose to return to. BuildObstacle fills both fields once the cone has been placed.
    Vector3 home;
    Quaternion homeRotation;

    void FixedUpdate() override {
        auto* body = GetComponent<RigidBody>();
        // A kinematic body is not moved by the physics, so it is left where it is.
        if (!body || body->IsKinematic()) return;
        const Vector3 d = body->Position() - home;
        // Both tests must pass for the cone to be left alone; a drop of exactly 1 m already counts
        // as lost.
        if (d.y > -ConeLostDepth && d.x * d.x + d.z * d.z < ConeLostRange * ConeLostRange) return;
        body->SetPositionAndRotation(home, homeRotation);
        // Without clearing both speeds the cone would arrive home still falling or spinning and
        // leave again.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
};

// Materials and meshes for every part of every level. The member initialisers run before the
// constructor body, so the two blended materials exist by the time their blend mode is set.
struct Looks {
    MaterialPtr gate = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.55f, 0.1f));
    MaterialPtr gateBanner = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.85f, 0.2f));
    MaterialPtr paint = Material::Create(ShaderKind::Unlit, Color(0.95f, 0.95f, 0.95f));
    MaterialPtr bayFill = Material::Create(ShaderKind::Unlit, Color(1, 1, 1, 1));
    MaterialPtr rim = Material::Create(ShaderKind::Unlit, Color(1, 1, 1, 1));
    MaterialPtr cone = Material::Create(ShaderKind::Lit, Color(1.0f, 0.42f, 0.08f));
    MaterialPtr coneBand = Material::Create(ShaderKind::Lit, Color(0.95f, 0.95f, 0.95f));
    MaterialPtr barrier = Material::Create(ShaderKind::Lit, Color(0.9f, 0.15f, 0.12f));
    MaterialPtr carBody[3] = {Material::Create(ShaderKind::Lit, Color(0.25f, 0.35f, 0.6f)),
                              Material::Create(ShaderKind::Lit, Color(0.6f, 0.6f, 0.62f)),
                              Material::Create(ShaderKind::Lit, Color(0.55f, 0.2f, 0.18f))};
    MaterialPtr carGlass = Material::Create(ShaderKind::Lit, Color(0.15f, 0.18f, 0.22f));
    // One unit cube serves every box: BoxPart gives it its size through the transform's scale.
    MeshPtr cube = MeshBuilder::Box(Vector3::One());
    MeshPtr coneMesh = MeshBuilder::Cylinder(0.22f, 0.04f, 0.72f, 12);
    Looks() {
        bayFill->SetBlend(BlendMode::Alpha);
        rim->SetBlend(BlendMode::Alpha);
    }
};

// The material is set as shared, so changing it through one renderer would change every object
// drawn with it. Anything that must differ per object, such as a bay's tint, has to go elsewhere.
MeshRenderer& Draw(GameObject& go, const MeshPtr& mesh, const MaterialPtr& material) {
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.SetSharedMaterial(material);
    return r;
}

// The scale applies to the new object and whatever is put under it, so only objects that carry
// just a mesh are given one.
GameObject& Child(Scene& scene, GameObject& parent, std::string name, Vector3 local, Vector3 scale = Vector3::One()) {
    GameObject& go = scene.CreateObject(std::move(name), parent);
    go.GetTransform().SetLocalPosition(local);
    go.GetTransform().SetLocalScale(scale);
    return go;
}

// A box part: drawn, and (when `solid`) colliding exactly where it is drawn.
GameObject& BoxPart(Scene& scene, GameObject& parent, std::string name, Vector3 centre, Vector3 size, const Looks& looks,
                    const MaterialPtr& material, bool solid) {
    // Two objects on purpose: the outer one stays unscaled and holds the collider in real metres,
    // while the inner "Shape" carries the scale. With both on one object the size would count
    // twice. The outer one is returned, so turning it turns the drawing and the collider together.
    GameObject& go = Child(scene, parent, std::move(name), centre);
    GameObject& shape = Child(scene, go, "Shape", Vector3::Zero(), size);
    Draw(shape, looks.cube, material);
    if (solid) go.AddComponent<BoxCollider>(size);
    return go;
}

// Sets the world pose, with `lift` added straight up after the site has worked out the position.
void Place(GameObject& go, const LevelSite& site, const LevelPose& pose, float lift = 0.0f) {
    go.GetTransform().SetPositionAndRotation(site.Position(pose) + Vector3(0, lift, 0), LevelSite::Rotation(pose));
}

// Builds one gate: a trigger volume on the gate's own object, next to its checkpoint component,
// with the visible parts as children.
CheckpointChecker& BuildGate(Scene& scene, GameObject& parent, const CheckpointSpec& spec, const LevelSite& site,
                             const Looks& looks, const std::string& name) {
    GameObject& gate = scene.CreateObject(name, parent);
    Place(gate, site, spec.pose);
    auto& checkpoint = gate.AddComponent<DefaultCheckpoint>();
    // The trigger is narrower than the opening, so brushing past outside a post does not count.
    // For a 4 m gate the posts' inner faces are 1.875 m from the middle and the volume ends at 1.7
    // m. The width must be above 0.6 m.
    auto& volume = gate.AddComponent<BoxCollider>(Vector3(spec.width - 0.6f, 3.0f, 1.2f));
    volume.SetCenter({0, 1.5f, 0});
    volume.SetIsTrigger(true);
    // Posts and banner only show the gate: a car meets nothing solid in it.
    for (float side : {-0.5f, 0.5f})
        BoxPart(scene, gate, "Post", {side * spec.width, 1.6f, 0}, {0.25f, 3.2f, 0.25f}, looks, looks.gate, false);
    BoxPart(scene, gate, "Banner", {0, 3.1f, 0}, {spec.width, 0.45f, 0.12f}, looks, looks.gateBanner, false);
    return checkpoint;
}

// A bay: painted outline, a fill the judge tints, and four volumes: the two sides (the car's body
// must reach into both), the front half (the car's "Front" end) and the back half (its "Back" end).
CheckpointChecker& BuildBay(Scene& scene, GameObject& parent, const CheckpointSpec& spec, const LevelSite& site,
                            const Looks& looks, const std::string& name, MeshRenderer** fill) {
    GameObject& bay = scene.CreateObject(name, parent);
    Place(bay, site, spec.pose);
    const float w = spec.width, l = spec.length, line = 0.12f;
    for (float side : {-0.5f, 0.5f})
        BoxPart(scene, bay, "Line", {side * w, PaintHeight, 0}, {line, 0.01f, l}, looks, looks.paint, false);
    // Longer than the bay is wide by one line width, so the corners close: for w = 3 it reaches
    // 1.56 m each side, level with the outer edges of the side lines.
    BoxPart(scene, bay, "Line", {0, PaintHeight, 0.5f * l}, {w + line, 0.01f, line}, looks, looks.paint, false);
    BoxPart(scene, bay, "Line", {0, PaintHeight, -0.5f * l}, {w + line, 0.01f, line}, looks, looks.paint, false);
    // Shrunk by one line width so that the fill ends at the inner edges of the lines.
    GameObject& place = Child(scene, bay, "ParkingPlace", {0, PaintHeight * 0.5f, 0}, {w - line, 0.005f, l - line});
    MeshRenderer& renderer = Draw(place, looks.cube, looks.bayFill);
    // The colour sits in this renderer's own block because all bays share the bayFill material;
    // tinting the material would colour every bay at once.
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 1, 1, 1));
    renderer.SetPropertyBlock(block);
    *fill = &renderer;
    // An arrow painted at the front, so the way to face reads from the car.
    BoxPart(scene, bay, "Arrow", {0, PaintHeight, 0.28f * l}, {0.35f, 0.01f, 1.0f}, looks, looks.gateBanner, false);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& head = BoxPart(scene, bay, "ArrowHead", {side * 0.22f, PaintHeight, 0.28f * l + 0.38f}, {0.25f, 0.01f, 0.7f},
                                   looks, looks.gateBanner, false);
        // Each strip is turned inwards by 35 degrees. Its front end, 0.35 m from its centre, moves
        // 0.20 m sideways, from 0.22 m to about 0.02 m off the middle, so the two meet in a point.
        head.GetTransform().SetLocalRotation(Quaternion::Euler(0, side * -35.0f, 0));
    }

    // A glowing rim just outside the lines, breathing while this is the bay to drive to.
    auto& glow = bay.AddComponent<Game::BayGlow>();
    // `out` is the distance from a line's centre to the rim's centre, 0.19 m, so the rim begins
    // exactly where the line ends. For w = 3 the line ends at 1.56 m and the rim covers 1.56 to
    // 1.82 m. The end pieces are two rim widths longer, to fill the corners.
    const float rim = 0.26f, out = 0.5f * (line + rim);
    for (float side : {-0.5f, 0.5f}) {
        const float edge = side < 0 ? -out : out;
        glow.rims.emplace_back(&Draw(Child(scene, bay, "Rim", {side * w + edge, PaintHeight * 1.5f, 0}, {rim, 0.01f, l + line}),
                                     looks.cube, looks.rim));
        glow.rims.emplace_back(&Draw(Child(scene, bay, "Rim", {0, PaintHeight * 1.5f, side * l + edge}, {w + line + 2.0f * rim, 0.01f, rim}),
                                     looks.cube, looks.rim));
    }
    for (const auto& r : glow.rims) r.Get()->castShadows = false;

    auto& checkpoint = bay.AddComponent<ParkingCheckpoint>();
    const auto volume = [&](const char* volumeName, Vector3 centre, Vector3 size) -> GameObject& {
        GameObject& go = Child(scene, bay, volumeName, centre);
        auto& box = go.AddComponent<BoxCollider>(size);
        box.SetIsTrigger(true);
        return go;
    };
    // For w = 3 each strip runs from 0.4 m to 1.15 m off the middle: centre 0.775 m, width 0.75 m.
    // The bay must be wider than 1.5 m, or the strips have no width left.
    const float side = w * 0.5f - 0.35f;   // side strips from 0.35 m inside the lines...
    const float inner = 0.4f;              // ...to 0.4 m from the middle
    for (float s : {-1.0f, 1.0f}) {
        GameObject& go = volume(s < 0 ? "LeftVolume" : "RightVolume", {s * (inner + side) * 0.5f, 1.0f, 0},
                                {side - inner, 2.0f, 2.0f});
        auto& trigger = go.AddComponent<ParkingTrigger>();
        // Left is 0 and right is 1, the same as their places in _triggers; keep the loop's order
        // and these numbers in step.
        trigger.tNum = s < 0 ? 0 : 1;
        checkpoint._triggers.emplace_back(&trigger);
    }
    // Each half runs from 0.25 m off the middle to 0.2 m short of the end line's centre. For l = 6
    // that is 0.25 to 2.8 m: centre 1.525 m, length 2.55 m. The 0.5 m gap between them belongs to
    // neither half, which keeps front and back apart.
    const float half = l * 0.5f - 0.2f;
    for (TriggerType type : {TriggerType::Front, TriggerType::Back}) {
        const float s = type == TriggerType::Front ? 1.0f : -1.0f;
        GameObject& go = volume(type == TriggerType::Front ? "FrontVolume" : "BackVolume",
                                {0, 1.0f, s * (0.25f + half) * 0.5f}, {w - 1.0f, 2.0f, half - 0.25f});
        auto& trigger = go.AddComponent<TriggerFrontBack>();
        trigger.triggerType = type;
        checkpoint._frontBackTriggers.emplace_back(&trigger);
    }
    return checkpoint;
}

// Each kind ends up with a collision item on the same object as its collider, pointing at the
// level's judge, so the judge must exist before any obstacle is built. `index` is the place in the
// whole obstacle list, not among obstacles of one kind.
void BuildObstacle(Scene& scene, GameObject& parent, const ObstacleSpec& spec, const LevelSite& site, const Looks& looks,
                   ParkingManager& judge, int index) {
    switch (spec.kind) {
    case ObstacleKind::Cone: {
        GameObject& cone = scene.CreateObject("Cone" + std::to_string(index), parent);
        Place(cone, site, spec.pose);
        // Raised by half of its 0.72 m height so that the cone stands on the ground.
        GameObject& shape = Child(scene, cone, "Shape", {0, 0.36f, 0});
        Draw(shape, looks.coneMesh, looks.cone);
        BoxPart(scene, cone, "Base", {0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, looks, looks.cone, false);
        BoxPart(scene, cone, "Band", {0, 0.42f, 0}, {0.25f, 0.1f, 0.25f}, looks, looks.coneBand, false);
        // The cone's body: as wide as the cone at a third of its height, so a touch that shows is a touch.
        auto& box = cone.AddComponent<BoxCollider>(Vector3(0.34f, 0.72f, 0.34f));
        box.SetCenter({0, 0.36f, 0});
        // A cone is light: a car knocks it aside rather than stopping dead on it.
        auto& body = cone.AddComponent<RigidBody>();
        body.SetMass(4.0f);
        // Lower than the middle of the collider, which is at 0.36 m, so the cone is harder to tip
        // over.
        body.SetCenterOfMass({0, 0.2f, 0});
        auto& keeper = cone.AddComponent<ConeKeeper>();
        // Must come after Place, since it records the pose the cone is to return to.
        keeper.home = cone.GetTransform().Position();
        keeper.homeRotation = cone.GetTransform().Rotation();
        cone.AddComponent<CollisionItem>().triggerManager = &judge;
        break;
    }
    case ObstacleKind::Barrier: {
        GameObject& barrier = scene.CreateObject("Barrier" + std::to_string(index), parent);
        Place(barrier, site, spec.pose);
        GameObject& body = BoxPart(scene, barrier, "Board", {0, 0.5f, 0}, {2.4f, 1.0f, 0.3f}, looks, looks.barrier, true);
        // BoxPart returns the object that holds the collider, so the item goes there and not on
        // the "Barrier" parent.
        body.AddComponent<CollisionItem>().triggerManager = &judge;
        break;
    }
    case ObstacleKind::Car: {
        GameObject& car = scene.CreateObject("ParkedCar" + std::to_string(index), parent);
        Place(car, site, spec.pose);
        // Colours repeat every three obstacles of any kind: indices 0, 3 and 6 share a paint, and
        // index 4 takes the second one.
        const MaterialPtr& paint = looks.carBody[size_t(index % 3)];
        // Drawn and colliding as the same two boxes; the colliders sit on the car's own object, where
        // its collision counter hears them.
        BoxPart(scene, car, "Body", {0, 0.65f, 0}, {1.8f, 0.8f, 4.3f}, looks, paint, false);
        BoxPart(scene, car, "Cabin", {0, 1.35f, -0.2f}, {1.6f, 0.6f, 2.2f}, looks, looks.carGlass, false);
        car.AddComponent<BoxCollider>(Vector3(1.8f, 0.8f, 4.3f)).SetCenter({0, 0.65f, 0});
        car.AddComponent<BoxCollider>(Vector3(1.6f, 0.6f, 2.2f)).SetCenter({0, 1.35f, -0.2f});
        for (float sx : {-0.8f, 0.8f})
            for (float sz : {-1.35f, 1.35f})
                BoxPart(scene, car, "Wheel", {sx, 0.33f, sz}, {0.3f, 0.66f, 0.66f}, looks, looks.carGlass, false);
        auto& item = car.AddComponent<CollisionItemCar>();
        item.triggerManager = &judge;
        auto& alarm = car.AddComponent<AudioSource>();
        alarm.clip = AudioClips::Get(scene.GetRuntime(), GameClips::Alarm);
        // Silent at creation; the source is handed to the car's collision item below.
        alarm.playOnCreate = false;
        alarm.volume = 0.6f;
        item.alarm = &alarm;
        break;
    }
    }
}

// Builds one level under its own object, so that the whole level can be switched on and off
// together. The judge and the chain come first because checkpoints and obstacles are hooked up to
// them.
Game::Level& BuildLevel(Scene& scene, GameObject& root, const LevelSpec& spec, int index, const LevelSite& site,
                        const Looks& looks, const LevelHudParts& hud, GameObject* controls) {
    GameObject& levelObject = scene.CreateObject("Level" + std::to_string(index), root);
    auto& level = levelObject.AddComponent<Game::Level>();

    GameObject& spawn = scene.CreateObject("LevelSpawn", levelObject);
    Place(spawn, site, spec.spawn, SpawnLift);
    level._carSpawnPoint = &spawn;

    GameObject& chainObject = scene.CreateObject("Checkpoints", levelObject);
    auto& chain = chainObject.AddComponent<CheckpointManager>();
    GameObject& managerObject = scene.CreateObject("Manager", levelObject);
    managerObject.SetTag("Manager");
    auto& judge = managerObject.AddComponent<ParkingManager>();
    judge._checkpointManager = &chain;
    // These screen parts are the same for every level: each judge points at the one HUD that
    // BuildLevelHud made.
    judge.ResultPopup = hud.status;
    judge.FailedMenu = hud.failedMenu;
    judge.Controller = controls;
    judge._text = hud.timeText;
    if (hud.collisionsText) judge.CollistionCountText.emplace_back(hud.collisionsText);
    judge.clipLost = AudioClips::Get(scene.GetRuntime(), GameClips::LevelLost);
    auto& alarm = managerObject.AddComponent<AudioSource>();
    alarm.clip = AudioClips::Get(scene.GetRuntime(), GameClips::Sting); // a counted hit
    alarm.playOnCreate = false;
    // Not placed in the world, so a counted hit sounds the same wherever the car is.
    alarm.spatialBlend = 0.0f;
    judge.AlarmSound = &alarm;

    // Each bay overwrites this and gates leave it alone, so after the loop it is the last bay in
    // the list, even if gates follow it. It stays null for a level made of gates only.
    MeshRenderer* lastBay = nullptr;
    for (size_t i = 0; i < spec.checkpoints.size(); ++i) {
        const CheckpointSpec& c = spec.checkpoints[i];
        const std::string name = "Checkpoint" + std::to_string(i);
        CheckpointChecker& checker = c.kind == CheckpointKind::Gate ? BuildGate(scene, chainObject, c, site, looks, name)
                                                                    : BuildBay(scene, chainObject, c, site, looks, name, &lastBay);
        // Added in the order of the spec, which is the order of the chain.
        chain._checkpoints.emplace_back(&checker);
    }
    judge.ParkRenderer = lastBay;
    GameObject& obstacles = scene.CreateObject("Obstacles", levelObject);
    for (size_t i = 0; i < spec.obstacles.size(); ++i)
        BuildObstacle(scene, obstacles, spec.obstacles[i], site, looks, judge, int(i));

    level._parkingManager = &judge;
    level._checkpointManager = &chain;
    level._levelData.LevelIndex = index;
    level._levelData.Reward = spec.reward;
    level._levelData.TimeLimited = spec.timed;
    level._levelData.Minutes = spec.minutes;
    level._levelData.Seconds = spec.seconds;
    level._levelData.CheckpointsHandler = &chain;
    level._levelData.ParkingPlace = lastBay;
    // The levels stand in the same streets; left active, their gates and obstacles would all be
    // drawn and hit at once.
    levelObject.SetActive(false);
    return level;
}

} // namespace

void BuildCareerLevels(Game::LevelsSetup& setup, const CityLayout& city, GameObject& levelsGroup, GameObject* drivingScreen,
                       GameObject* drivingControls,
                       const std::vector<GameObject*>& hidden, const std::vector<LevelSpec>& levels, Game::Autopilot* autopilot,
                       Ui::NavigationMark* garageBack) {
    Scene& scene = setup.GetGameObject().GetScene();
    const LevelSite site(city);
    // Needed before the loop below, since every level's judge is given labels and pop-ups from it.
    // `hud` and `site` last only for this call; the levels keep the pointers and finished poses
    // taken from them.
    const LevelHudParts hud = BuildLevelHud(scene, levelsGroup, drivingScreen, setup, garageBack);

    setup._startingCountdown = hud.countdown;
    setup._checkpointsPresenter = hud.counter;
    setup._levelScreen = hud.root;
    for (GameObject* go : hidden)
        if (go) setup._hiddenDuringLevels.emplace_back(go);

    // The autopilot is optional. It gets the same level list and the site's origin, so that it
    // works from the same specs as the levels built here.
    if (autopilot) {
        autopilot->setup = &setup;
        autopilot->levels = levels;
        autopilot->origin = site.origin;
    }
    // Made once per runtime and shared by every level of every city it builds.
    const Looks& looks = scene.GetRuntime().State<Looks>();
    GameObject& root = scene.CreateObject("CareerLevels");
    for (size_t i = 0; i < levels.size(); ++i) {
        // Problems are only logged and the level is still built below. Skipping it would shift
        // every later one: with level 2 left out, level 3 would sit at place 2 in _levels while
        // its own LevelIndex said 3.
        for (const std::string& problem : CheckLevel(levels[i], city, site))
            Log::Error("Level " + std::to_string(i) + " (\"" + levels[i].name + "\") does not fit the city: " + problem);
        setup._levels.emplace_back(&BuildLevel(scene, root, levels[i], int(i), site, looks, hud, drivingControls));
    }
}

} // namespace Vordane
