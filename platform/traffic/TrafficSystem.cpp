// Lifecycle, spawning and the read-only views of the traffic system; the driving is in TrafficDriving.cpp.
#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficCarContact.h"
#include "platform/traffic/TrafficDetail.h"

namespace Platform {

using namespace TrafficDetail;

namespace {

constexpr float EndMargin = 0.5f;     // m a spawned car keeps from either end of its lane
constexpr float SideMargin = 0.2f;    // m added to each side when testing spawn overlaps
// Applies where the built or template object has no RigidBody of its own; a template that brings
// one keeps its own mass.
constexpr float TrafficCarMass = 1200.0f;
constexpr float Clearance = 0.15f;    // m between the road and a driven car's box

// Recurses through the children because the layer belongs to each object, so colliders deeper in a
// template would otherwise stay on their old layer.
void SetLayerInTree(GameObject& go, int layer) {
    go.SetLayer(layer);
    Transform& t = go.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) SetLayerInTree(t.GetChild(i)->GetGameObject(), layer);
}

// Walks the tree depth first, parents before children, and keeps objects whose name starts with
// "Wheel" (case-sensitive). The root itself is not tested. A match is searched too, so a
// "WheelHub" below a "WheelFL" takes a slot of its own. Once the array is full, further matches
// are ignored.
void FindWheels(GameObject& go, TrafficCarState& car) {
    Transform& t = go.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->GetGameObject();
        if (std::string_view(child.Name()).starts_with("Wheel") && car.wheelCount < int(car.wheels.size()))
            car.wheels[size_t(car.wheelCount++)] = &child;
        FindWheels(child, car);
    }
}

} // namespace

// Before Start this just stores the network, so the first spawn runs with checked settings;
// afterwards it spawns at once. The old cars go first because their lane indices mean nothing in
// the new network. The lane graph itself is rebuilt later, by Prepare.
void TrafficSystem::SetNetwork(std::shared_ptr<const RoadNetwork> network) {
    Clear();
    network_ = std::move(network);
    prepared_ = false;
    if (started_) SpawnCars();
}

// The order of the checks matters: focusRadius is settled before it bounds spawnMinDistance, and
// blockedSeconds before it bounds stuckSeconds.
void TrafficSystem::CheckSettings() {
    TrafficSettings& s = settings;
    const TrafficSettings defaults;
    // Both bounds are allowed values. A finite value outside them is clamped, so a knockSpeed of
    // 80 becomes 50, while NaN or an infinity takes the fallback, since clamping NaN would leave
    // it NaN.
    auto range = [](float& value, float lo, float hi, float fallback, const char* name) {
        if (std::isfinite(value) && value >= lo && value <= hi) return;
        const float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
        Log::Warning(Format("traffic: {0} = {1} is outside {2}..{3}; using {4}", name, value, lo, hi, fixed));
        value = fixed;
    };
    range(s.focusRadius, 60.0f, 1000.0f, defaults.focusRadius, "focusRadius");
    range(s.focusDensity, 0.0f, 150.0f, defaults.focusDensity, "focusDensity");
    // The default is capped at the focus radius too, so even the fallback for a non-number cannot
    // exceed a small radius.
    range(s.spawnMinDistance, 0.0f, s.focusRadius, std::min(defaults.spawnMinDistance, s.focusRadius), "spawnMinDistance");
    range(s.sightDistance, 10.0f, 2000.0f, defaults.sightDistance, "sightDistance");
    range(s.sightHalfAngle, 0.0f, 180.0f, defaults.sightHalfAngle, "sightHalfAngle");
    range(s.knockSpeed, 0.1f, 50.0f, defaults.knockSpeed, "knockSpeed");
    range(s.knockImpulse, 1.0f, 1e6f, defaults.knockImpulse, "knockImpulse");
    range(s.recoverSeconds, 0.0f, 60.0f, defaults.recoverSeconds, "recoverSeconds");
    range(s.rejoinDistance, 0.0f, 10.0f, defaults.rejoinDistance, "rejoinDistance");
    range(s.rejoinAngle, 0.0f, 180.0f, defaults.rejoinAngle, "rejoinAngle");
    range(s.blockedSeconds, 1.0f, 600.0f, defaults.blockedSeconds, "blockedSeconds");
    // The lower bound is blockedSeconds as just corrected: with blockedSeconds at 20, a
    // stuckSeconds of 5 is raised to 20.
    range(s.stuckSeconds, s.blockedSeconds, 3600.0f, std::max(defaults.stuckSeconds, s.blockedSeconds), "stuckSeconds");
    range(s.passAfterSeconds, 0.0f, 600.0f, defaults.passAfterSeconds, "passAfterSeconds");
    range(s.maxPassOffset, 0.0f, 10.0f, defaults.maxPassOffset, "maxPassOffset");
    range(s.probeMinMass, 0.0f, 1e5f, defaults.probeMinMass, "probeMinMass");
    range(s.probeRadius, 0.0f, 2000.0f, defaults.probeRadius, "probeRadius");
    // Checked apart from the others because it is an integer: the helper takes a float reference,
    // and there is no non-number case to handle.
    if (s.spawnsPerStep < 1 || s.spawnsPerStep > 50) {
        const int fixed = std::clamp(s.spawnsPerStep, 1, 50);
        Log::Warning(Format("traffic: spawnsPerStep = {0} is outside 1..50; using {1}", s.spawnsPerStep, fixed));
        s.spawnsPerStep = fixed;
    }
}

void TrafficSystem::Start() {
    // Set before the network test, so that when none is there yet, a later SetNetwork knows it
    // must spawn the cars itself.
    started_ = true;
    CheckSettings();
    if (network_)
        SpawnCars();
    else
        Log::Info("traffic: no road network yet; cars spawn when one is set");
}

void TrafficSystem::OnDestroy() { Clear(); }

// Builds what depends on the network: lane graph, lane lists, spawn spots and signals. It does its
// work once until Clear or SetNetwork resets the flag, so repeated AddCar calls neither reseed the
// generator nor restart the signals.
void TrafficSystem::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (network_)
        graph_.Build(*network_, settings.maxLateralAcceleration);
    else
        graph_.Reset();
    // Sized to the new graph, with every list empty. Link and Unlink index this array by lane
    // without a range check, so it has to match the graph before a car is created.
    laneFirst_.assign(size_t(graph_.LaneCount()), -1);
    spots_.clear();
    for (int lane = 0; lane < graph_.LaneCount(); ++lane) {
        if (!graph_.Usable(lane) || graph_.IsConnector(lane)) continue;
        const float length = graph_.Length(lane);
        // Spots start half a spacing in and stop 1 m short of the end: a 30 m lane gets 4, 12, 20
        // and 28 m. A lane shorter than 5 m gets none.
        for (float s = SpotSpacing * 0.5f; s <= length - 1.0f; s += SpotSpacing) spots_.push_back({lane, s, graph_.PointAt(lane, s)});
    }
    // No real position is near this one, so the place of the last count cannot be mistaken for the
    // focus's present place on the new network.
    desiredAt_ = Vector3(Math::Infinity, 0.0f, 0.0f);
    std::vector<int> groups;
    for (int j = 0; j < graph_.JunctionCount(); ++j) groups.push_back(graph_.SignalGroups(j));
    // Seeding comes before the signals draw their offsets, and the looks, routes and shuffles
    // follow from the same generator. The same seed, settings and order of calls therefore repeat
    // the same draws; an extra draw anywhere shifts those after it.
    random_.Seed(settings.seed);
    signals_.Reset(groups, random_);
}

void TrafficSystem::Respawn() {
    Clear();
    SpawnCars();
}

// The network, the focus and the built graph are kept, so cars can be spawned again straight away.
// Slots whose object has already been destroyed read as null and are skipped.
void TrafficSystem::Clear() {
    for (TrafficCarState& car : cars_)
        if (GameObject* go = car.object.Get()) GetRuntime().Destroy(*go);
    cars_.clear();
    obstacles_.clear();
    desired_ = 0;
    // The lists hold indices into the car array just emptied; a leftover head would point past its
    // end.
    std::fill(laneFirst_.begin(), laneFirst_.end(), -1);
    prepared_ = false; // the next spawn starts again from the seed, with fresh signal offsets
}

// Advances the shared generator, so each call affects later draws. With templates set, one is
// picked evenly and takes the size from the settings, made positive, as its box; the built-in
// model is used when the list is empty.
TrafficSystem::Look TrafficSystem::DrawLook() {
    Look look;
    if (!settings.carTemplates.empty()) {
        look.templateIndex = random_.Range(0, int(settings.carTemplates.size()) - 1);
        look.size = Vector3(std::fabs(settings.templateSize.x), std::fabs(settings.templateSize.y),
                            std::fabs(settings.templateSize.z));
        look.wheelRadius = 0.33f;
    } else {
        look.builtIn = TrafficCarModel::RandomLook(random_);
        const TrafficCarDimensions d = TrafficCarModel::Dimensions(look.builtIn.kind);
        look.size = Vector3(d.width, d.height, d.length);
        look.wheelRadius = d.wheelRadius;
    }
    return look;
}

// With a focus, SpawnAt fills the spots near it; without one, the cars are spread at rest over the
// whole network. Cars already present are kept, so callers wanting a fresh start call Clear first.
void TrafficSystem::SpawnCars() {
    Prepare();
    if (!network_ || graph_.LaneCount() == 0) {
        Log::Warning("traffic: the road network has no lanes; no cars spawned");
        return;
    }
    if (focus_.Get()) {
        // Round the focus: as many as its part of the network holds at the density, moving already.
        const int wanted = DesiredCars();
        std::vector<SpawnSpot> spots = spots_;
        // A Fisher-Yates shuffle: the last open place swaps with a random one at or before it,
        // then the range shrinks by one. It works on a copy, leaving the spot list in lane order
        // for later use.
        for (size_t i = spots.size(); i > 1; --i) std::swap(spots[i - 1], spots[size_t(random_.Range(0, int(i) - 1))]);
        for (size_t i = 0; i < spots.size() && ActiveCarCount() < wanted; ++i) SpawnAt(spots[i], true);
        if (ActiveCarCount() < wanted)
            Log::Warning(Format("traffic: the lanes round the focus hold only {0} of the {1} cars asked for", ActiveCarCount(), wanted));
        return;
    }
    const int wanted = std::max(0, settings.carsAmount);
    if (wanted == 0) return;

    std::vector<SpawnSpot> slots = spots_;
    for (size_t i = slots.size(); i > 1; --i) std::swap(slots[i - 1], slots[size_t(random_.Range(0, int(i) - 1))]);

    std::vector<Footprint> placed;
    // Cars placed by AddCar before Start are still here and must not be spawned into.
    for (const TrafficCarState& car : cars_)
        placed.push_back(FootprintOf(car.position, car.rotation, car.halfLength + settings.safeGap * 0.5f, car.halfWidth + SideMargin));
    // Counts new cars alone, whereas the desired number set at the end also includes cars that
    // were there before.
    int spawned = 0;
    for (int n = 0; n < wanted; ++n) {
        const Look look = DrawLook();
        const float halfLength = look.size.z * 0.5f;
        bool found = false;
        // Takes the first shuffled slot that suits this look. Rejected slots stay in the list,
        // since a shorter car may fit where a longer one did not.
        for (size_t i = 0; i < slots.size() && !found; ++i) {
            // A copy, because the slot is erased from the vector before its lane and distance are
            // passed to CreateCar.
            const SpawnSpot slot = slots[i];
            const float length = graph_.Length(slot.lane);
            // Keeps the whole car on its lane. A 4.5 m car needs its centre at least 2.75 m from
            // both ends, so the spot at 4 m passes; a 12 m one needs 6.5 m and is refused there.
            if (slot.distance < halfLength + EndMargin || slot.distance > length - halfLength - EndMargin) continue;
            const Vector3 at = graph_.PointAt(slot.lane, slot.distance);
            if (settings.keepClearPoint && Vector3::Distance(at, *settings.keepClearPoint) < settings.keepClearRadius) continue;
            const Quaternion facing = Quaternion::LookRotation(graph_.DirectionAt(slot.lane, slot.distance));
            const Footprint mine =
                FootprintOf(at, facing, halfLength + settings.safeGap * 0.5f, look.size.x * 0.5f + SideMargin);
            bool clear = true;
            for (const Footprint& other : placed)
                if (Overlap(mine, other)) {
                    clear = false;
                    break;
                }
            if (!clear) continue;
            slots.erase(slots.begin() + std::ptrdiff_t(i));
            const int index = CreateCar(slot.lane, slot.distance, 0.0f, look);
            if (index < 0) break;
            const TrafficCarState& car = cars_[size_t(index)];
            placed.push_back(FootprintOf(car.position, car.rotation, car.halfLength + settings.safeGap * 0.5f, car.halfWidth + SideMargin));
            found = true;
            ++spawned;
        }
        // The first look that fits no remaining slot ends the filling, and the shortfall is
        // reported below.
        if (!found) break;
    }
    desired_ = ActiveCarCount();
    if (spawned < wanted)
        Log::Warning(Format("traffic: the road network holds only {0} of the {1} cars asked for", spawned, wanted));
}

int TrafficSystem::AddCar(int lane, float distance, float speed) {
    Prepare();
    if (!network_ || lane < 0 || lane >= graph_.LaneCount() || !graph_.Usable(lane)) {
        Log::Warning(Format("traffic: cannot place a car on lane {0}", lane));
        return -1;
    }
    const Look look = DrawLook();
    const int index = CreateCar(lane, std::clamp(distance, 0.0f, graph_.Length(lane)), std::max(0.0f, speed), look);
    // Without a focus the desired number is simply what has been placed, so it grows with the new
    // car. With one, it stays as the density count left it.
    if (!focus_.Get()) desired_ = ActiveCarCount();
    return index;
}

// Fills a local state first and appends it last, when the object, body and box are known. The lane
// must be valid and the distance within it, as nothing here checks them. Appending may move the
// car array, so references to cars taken before this call must not be used after it.
int TrafficSystem::CreateCar(int lane, float distance, float speed, const Look& look) {
    TrafficCarState car;
    car.route[0] = lane;
    car.routeSize = 1;
    ExtendRoute(car);
    car.distance = distance;
    car.speed = speed;
    car.halfLength = look.size.z * 0.5f;
    car.halfWidth = look.size.x * 0.5f;
    car.height = look.size.y;
    // The half distance between axles follows the length up to a cap: a half length of 2.25 m
    // gives 1.35 m, while 3 m would give 1.8 m and is held at 1.5 m.
    car.axleHalf = std::min(car.halfLength * 0.6f, 1.5f);
    car.wheelRadius = look.wheelRadius > 0.05f ? look.wheelRadius : 0.32f;
    // The floor keeps a wide spread from giving a car a zero or negative cruising factor.
    car.cruiseFactor = std::max(0.1f, settings.cruiseFactor + random_.Range(-settings.cruiseSpread, settings.cruiseSpread));
    car.probe.fill(Math::Infinity);
    car.probeSlot = int(cars_.size()) % TrafficCarState::ProbeSlots; // spread the rays over the steps
    car.probeWait = int(cars_.size()) % TrafficCarState::FarProbeSteps;
    // Works out the pose from the route and distance; it has to run before Instantiate, which
    // builds the object at that pose.
    Place(car, true);

    Runtime& runtime = GetRuntime();
    // Captured by value, so the builder does not depend on the caller's look staying alive.
    const TrafficCarLook builtIn = look.builtIn;
    const Template build = look.templateIndex >= 0 ? settings.carTemplates[size_t(look.templateIndex)]
                                                   : Template([builtIn](Scene& scene) -> GameObject& {
                                                         return TrafficCarModel::Build(scene, builtIn);
                                                     });
    GameObject& root = runtime.Instantiate(build, car.position, car.rotation, &GetTransform());
    SetLayerInTree(root, settings.carLayer);

    RigidBody* body = root.GetComponent<RigidBody>();
    if (!body) {
        body = &root.AddComponent<RigidBody>();
        body->SetMass(TrafficCarMass);
    }
    RigidBodySettings bodySettings = body->Settings();
    bodySettings.isKinematic = true;
    bodySettings.useGravity = false;
    bodySettings.interpolate = false; // the "Model" child is shown interpolated instead
    body->ApplySettings(bodySettings);
    // A template with a collider keeps it and the box reference stays null, which makes ShapeBox
    // do nothing for that car.
    if (!root.GetComponentInChildren<Collider>(true)) {
        car.box = &root.AddComponent<BoxCollider>();
        ShapeBox(car, false);
    }

    car.object = &root;
    car.body = body;
    if (Transform* model = root.GetTransform().Find("Model")) car.model = &model->GetGameObject();
    FindWheels(root, car);
    car.serial = 1;

    const int index = int(cars_.size());
    auto& contact = root.AddComponent<TrafficCarContact>();
    contact.system = this;
    // The contact holds an index rather than a pointer, because the array's elements move when it
    // grows.
    contact.car = index;
    cars_.push_back(car);
    // Must follow the append, since Link writes into the car's entry in the array.
    Link(index, lane);
    // Comes last, so an override can already query the car by its index.
    OnCarSpawned(root, index);
    return index;
}

void TrafficSystem::ShapeBox(TrafficCarState& car, bool loose) {
    BoxCollider* box = car.box.Get();
    if (!box) return;
    // Driven, it clears kerbs and ramps' lips; loose, it rests on the road like the car it shows.
    const float clearance = loose ? 0.0f : Clearance;
    // For a car 1.5 m high the driven box spans 0.15 to 1.5 m above the origin (size 1.35, centre
    // 0.825); loose, it spans 0 to 1.5 m. The top stays put and the bottom moves. The minimum of
    // 0.2 m keeps a very low car from getting a flat or negative box.
    box->SetSize(Vector3(car.halfWidth * 2.0f, std::max(0.2f, car.height - clearance), car.halfLength * 2.0f));
    box->SetCenter({0.0f, clearance + (car.height - clearance) * 0.5f, 0.0f});
}

// Tops the route up with random successors until it is full. A lane without successors ends it
// early, so a shorter route means a dead end lies ahead. Each added lane costs one draw from the
// shared generator.
void TrafficSystem::ExtendRoute(TrafficCarState& car) {
    while (car.routeSize > 0 && car.routeSize < TrafficCarState::RouteCapacity) {
        const auto next = graph_.Next(car.route[size_t(car.routeSize - 1)]);
        if (next.empty()) return;
        car.route[size_t(car.routeSize++)] = next[size_t(random_.Range(0, int(next.size()) - 1))];
    }
}

// Adds at the head, so a lane's list is not sorted by distance. A car has a single next link and
// can be in one lane's list at a time: unlink it before linking it elsewhere.
void TrafficSystem::Link(int car, int lane) {
    cars_[size_t(car)].nextInLane = laneFirst_[size_t(lane)];
    laneFirst_[size_t(lane)] = car;
}

void TrafficSystem::Unlink(int car, int lane) {
    // Points at the link that leads to the current car, either the lane's head or the previous
    // car's next, so removing the first car needs no special case. If the car is not in this list,
    // nothing changes.
    int* at = &laneFirst_[size_t(lane)];
    while (*at >= 0) {
        if (*at == car) {
            *at = cars_[size_t(car)].nextInLane;
            cars_[size_t(car)].nextInLane = -1;
            return;
        }
        at = &cars_[size_t(*at)].nextInLane;
    }
}

void TrafficSystem::HoldCar(int car, bool held) {
    if (car >= 0 && car < CarCount()) cars_[size_t(car)].held = held;
}

GameObject* TrafficSystem::CarObject(int car) const {
    return CarActive(car) ? cars_[size_t(car)].object.Get() : nullptr;
}
GameObject* TrafficSystem::CarShown(int car) const {
    GameObject* root = CarObject(car);
    if (!root) return nullptr;
    GameObject* model = cars_[size_t(car)].model.Get();
    return model ? model : root;
}
// A slot that is inactive or gone still has a valid index, so the getters for pose, speed and lane
// go on answering with its stored values; check this first where that matters.
bool TrafficSystem::CarActive(int car) const {
    return car >= 0 && car < CarCount() && cars_[size_t(car)].active && !cars_[size_t(car)].gone;
}
// Counted afresh by walking all slots, so the cost grows with the number of cars.
int TrafficSystem::ActiveCarCount() const {
    int n = 0;
    for (const TrafficCarState& car : cars_) n += car.active && !car.gone;
    return n;
}
bool TrafficSystem::CarLoose(int car) const { return CarActive(car) && cars_[size_t(car)].loose; }
// Cars start at serial 1, which keeps 0 for a bad index apart from a newly created car.
unsigned TrafficSystem::CarSerial(int car) const { return car >= 0 && car < CarCount() ? cars_[size_t(car)].serial : 0; }
Vector3 TrafficSystem::CarPosition(int car) const {
    return car >= 0 && car < CarCount() ? cars_[size_t(car)].position : Vector3::Zero();
}
Quaternion TrafficSystem::CarRotation(int car) const {
    return car >= 0 && car < CarCount() ? cars_[size_t(car)].rotation : Quaternion::Identity();
}
float TrafficSystem::CarSpeed(int car) const { return car >= 0 && car < CarCount() ? cars_[size_t(car)].speed : 0.0f; }
int TrafficSystem::CarLane(int car) const { return car >= 0 && car < CarCount() ? cars_[size_t(car)].route[0] : -1; }
// The span looks straight into the car's entry, so it must not be kept across calls that add or
// clear cars.
std::span<const int> TrafficSystem::CarRoute(int car) const {
    if (car < 0 || car >= CarCount()) return {};
    const TrafficCarState& c = cars_[size_t(car)];
    return {c.route.data(), size_t(c.routeSize)};
}
float TrafficSystem::CarDistance(int car) const {
    return car >= 0 && car < CarCount() ? cars_[size_t(car)].distance : 0.0f;
}
Vector3 TrafficSystem::CarSize(int car) const {
    if (car < 0 || car >= CarCount()) return Vector3::Zero();
    const TrafficCarState& c = cars_[size_t(car)];
    return {c.halfWidth * 2.0f, c.height, c.halfLength * 2.0f};
}

} // namespace Platform
