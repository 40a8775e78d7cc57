// Who is on the road: cars kept round the focus at the set density (placed and retired out of sight),
// and cars stuck for good replaced somewhere nobody is looking. Slots are reused, never removed, so car
// indices stay valid; a retired car's object waits, inactive, for its next placing.
#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficDetail.h"
#include "platform/traffic/TrafficSystem.h"

namespace Platform {

using namespace TrafficDetail;

namespace {

constexpr float RecountDistance = 10.0f; // m the focus moves before the lanes round it are counted again
// Spots are accepted only within the radius itself, so this slack keeps a car near the rim from
// being retired and replaced over and over: with a radius of 200 m, cars are placed up to 200 m
// out and retired beyond 220 m.
constexpr float RetireMargin = 1.1f;     // of focusRadius: farther cars are retired (once out of sight)
constexpr float SideMargin = 0.2f;       // m added to each side when testing spawn overlaps
// A refused spot still uses up a try, so crowded or visible roads cannot keep the placing loop
// running: a budget of 5 cars ends after 20 tries at the latest.
constexpr int TriesPerSpawn = 4;

} // namespace

// Turns the length of lane near the focus into a car count and caches it in desired_. With no
// focus, or until it has moved far enough, the cached count stands, so a changed density, radius
// or carsAmount shows only at the next recount.
int TrafficSystem::DesiredCars() {
    const RigidBody* focus = focus_.Get();
    if (!focus) return desired_;
    const Vector3 at = focus->Position();
    // Measured from the place of the last recount, not from the last call, so slow movement adds
    // up: 6 m and then 5 m more the same way triggers one.
    const Vector3 moved = at - desiredAt_;
    if (moved.x * moved.x + moved.z * moved.z < RecountDistance * RecountDistance) return desired_;
    desiredAt_ = at;
    const float radius = std::clamp(settings.focusRadius, 60.0f, 1000.0f);
    int spots = 0;
    for (const SpawnSpot& spot : spots_) {
        const float dx = spot.position.x - at.x, dz = spot.position.z - at.z;
        spots += dx * dx + dz * dz < radius * radius;
    }
    // Each spot stands for SpotSpacing metres of lane. With 4 km in range and a density of 20 cars
    // per km the result is 80, cut to carsAmount if that is lower.
    const float km = float(spots) * SpotSpacing / 1000.0f;
    desired_ = std::min(std::max(0, settings.carsAmount), int(std::lround(std::clamp(settings.focusDensity, 0.0f, 150.0f) * km)));
    return desired_;
}

// Retires first, then places, so a slot freed here can be used again in the same step. A surplus
// over the wanted count is not cut down: cars leave only by being stuck or far away.
void TrafficSystem::Populate() {
    if (!prepared_ || spots_.empty()) return;
    const RigidBody* focus = focus_.Get();
    const float radius = std::clamp(settings.focusRadius, 60.0f, 1000.0f);
    // The general limit is never shorter than the one for jammed cars, whatever the settings say.
    const float blockedFor = std::max(1.0f, settings.blockedSeconds), stuckFor = std::max(blockedFor, settings.stuckSeconds);
    for (int i = 0; i < CarCount(); ++i) {
        const TrafficCarState& car = cars_[size_t(i)];
        if (!car.active || car.gone || car.loose || car.held) continue;
        const bool stuck = (car.jammed && car.stillSeconds > blockedFor) || car.stillSeconds > stuckFor;
        bool far = false;
        if (focus) {
            const Vector3 d = car.position - focus->Position();
            far = d.x * d.x + d.z * d.z > radius * radius * RetireMargin * RetireMargin;
        }
        if ((stuck || far) && !InSight(car.position, car.halfLength + 1.0f)) Retire(i);
    }

    const int wanted = DesiredCars();
    const int budget = std::clamp(settings.spawnsPerStep, 1, 50);
    int active = ActiveCarCount();
    for (int placed = 0, tries = 0; active < wanted && placed < budget && tries < budget * TriesPerSpawn; ++tries) {
        const SpawnSpot& spot = spots_[size_t(random_.Range(0, int(spots_.size()) - 1))];
        if (SpawnAt(spot, false)) {
            ++placed;
            ++active;
        }
    }
    // Retired cars not placed again this step leave the road.
    for (TrafficCarState& car : cars_)
        if (!car.active && !car.gone)
            if (GameObject* go = car.object.Get(); go && go->ActiveSelf()) go->SetActive(false);
}

// Frees the slot but leaves its object active: Populate switches that off at the end of the step,
// and only if the slot was not filled again. Since gone is not set, SpawnAt can pick the slot.
void TrafficSystem::Retire(int index) {
    TrafficCarState& car = cars_[size_t(index)];
    if (!car.active) return;
    // Must come before the flags are cleared: a loose car is not unlinked here, and both tests
    // below need the old value of loose.
    if (!car.loose) Unlink(index, car.route[0]);
    if (car.loose)
        if (RigidBody* body = car.body.Get()) {
            RigidBodySettings s = body->Settings();
            s.isKinematic = true;
            s.useGravity = false;
            s.interpolate = false;
            body->ApplySettings(s);
            ShapeBox(car, false);
        }
    car.active = false;
    car.loose = false;
}

// Says whether a car of this size may stand with its centre on the spot. At the start (initial)
// the camera tests are skipped and the distance kept from the focus is keepClearRadius instead of
// spawnMinDistance.
bool TrafficSystem::SpotAllowed(const SpawnSpot& spot, float halfLength, float halfWidth, bool initial) const {
    const float length = graph_.Length(spot.lane);
    // The whole car must fit on the lane with half a metre to spare: 4.5 m long on a 30 m lane,
    // its centre may lie from 2.75 to 27.25 m.
    if (spot.distance < halfLength + 0.5f || spot.distance > length - halfLength - 0.5f) return false;
    if (settings.keepClearPoint && Vector3::Distance(spot.position, *settings.keepClearPoint) < settings.keepClearRadius) return false;
    if (const RigidBody* focus = focus_.Get()) {
        const float radius = std::clamp(settings.focusRadius, 60.0f, 1000.0f);
        const float nearest = initial ? std::max(0.0f, settings.keepClearRadius) : std::clamp(settings.spawnMinDistance, 0.0f, radius);
        const Vector3 d = spot.position - focus->Position();
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 > radius * radius || d2 < nearest * nearest) return false;
    }
    if (!initial) {
        // Applies even behind a camera's back, so that turning round does not reveal a car that
        // has just appeared close by.
        const float nearest = std::max(0.0f, settings.spawnMinDistance);
        for (const Camera* c : Camera::Enabled(GetRuntime()))
            if (Vector3::Distance(c->GetTransform().Position(), spot.position) < nearest) return false;
        if (InSight(spot.position, halfLength + 1.0f)) return false;
    }
    const Quaternion facing = Quaternion::LookRotation(graph_.DirectionAt(spot.lane, spot.distance));
    if (!SpotIsFree(spot.position, facing, halfLength + settings.safeGap * 0.5f, halfWidth + SideMargin, -1)) return false;
    // Room for whoever comes up behind on the lane to stop short of it.
    const float braking = std::max(0.5f, settings.braking);
    // The new car is taken as standing still. At 10 m/s, with a 2 m safe gap, 1.5 s headway and 4
    // m/s² braking, a follower needs 2 + 15 + 12.5 = 29.5 m. Cars ahead are left to SpawnSpeed.
    for (int o = laneFirst_[size_t(spot.lane)]; o >= 0; o = cars_[size_t(o)].nextInLane) {
        const TrafficCarState& other = cars_[size_t(o)];
        if (other.distance > spot.distance) continue;
        const float gap = spot.distance - other.distance - halfLength - other.halfLength;
        if (gap < settings.safeGap + other.speed * settings.timeHeadway + other.speed * other.speed / (2.0f * braking)) return false;
    }
    return true;
}

// Starts from the cruising speed and lowers it to what the lane's end, its bends and the cars
// ahead allow, so a new car need not brake harder than the settings permit.
float TrafficSystem::SpawnSpeed(int lane, float distance, float halfLength) const {
    const float braking = std::max(0.5f, settings.braking);
    float speed = graph_.SpeedLimit(lane) * std::max(0.1f, settings.cruiseFactor);
    const float front = graph_.Length(lane) - distance - halfLength;
    // Where the lane has a stop junction or leads nowhere, its end counts as something standing
    // still. Otherwise the end sets no limit.
    if (graph_.StopJunction(lane) >= 0 || graph_.Next(lane).empty())
        speed = std::min(speed, SafeSpeed(front - settings.stopLineGap - 2.0f, 0.0f, 0.3f, braking));
    for (const LaneGraph::Bend& bend : graph_.Bends(lane))
        if (bend.distance + bend.length > distance)
            speed = std::min(speed, std::sqrt(bend.speed * bend.speed + 2.0f * braking * std::max(0.0f, bend.distance - distance)));
    for (int o = laneFirst_[size_t(lane)]; o >= 0; o = cars_[size_t(o)].nextInLane) {
        const TrafficCarState& other = cars_[size_t(o)];
        if (other.distance <= distance) continue;
        const float gap = other.distance - distance - other.halfLength - halfLength;
        speed = std::min(speed, SafeSpeed(gap - settings.safeGap, other.speed, settings.timeHeadway, braking));
    }
    return speed < 0.3f ? 0.0f : speed;
}

// Tries one spot for one car. False means nothing was placed, and Populate goes on to another
// spot.
bool TrafficSystem::SpawnAt(const SpawnSpot& spot, bool initial) {
    // A spare slot first; a new car only while there are fewer than carsAmount.
    int slot = -1;
    for (int i = 0; i < CarCount() && slot < 0; ++i)
        if (!cars_[size_t(i)].active && !cars_[size_t(i)].gone) slot = i;
    Look look;
    float halfLength, halfWidth;
    // A reused car keeps its body, so the spot is tested with that slot's own size; only a new car
    // needs a look drawn before its size is known.
    if (slot >= 0) {
        halfLength = cars_[size_t(slot)].halfLength;
        halfWidth = cars_[size_t(slot)].halfWidth;
    } else {
        if (CarCount() >= std::max(0, settings.carsAmount)) return false;
        look = DrawLook();
        halfLength = look.size.z * 0.5f;
        halfWidth = look.size.x * 0.5f;
    }
    if (!SpotAllowed(spot, halfLength, halfWidth, initial)) return false;
    const float speed = SpawnSpeed(spot.lane, spot.distance, halfLength);
    if (slot < 0) return CreateCar(spot.lane, spot.distance, speed, look) >= 0;
    PlaceSlot(slot, spot.lane, spot.distance, speed);
    return true;
}

// Gives a slot a fresh start on the lane. The caller must have checked the spot, as nothing is
// tested here.
void TrafficSystem::PlaceSlot(int index, int lane, float distance, float speed) {
    TrafficCarState& car = cars_[size_t(index)];
    car.active = true;
    car.loose = false;
    ++car.serial;
    // The route is cut back to this one lane before ExtendRoute adds to it, so nothing of the old
    // route survives.
    car.route[0] = lane;
    car.routeSize = 1;
    ExtendRoute(car);
    car.distance = distance;
    car.speed = speed;
    car.prevLane = car.clearedLane = car.leader = -1;
    car.waitSeconds = car.stillSeconds = car.looseSeconds = car.restSeconds = car.impulse = car.blend = 0.0f;
    // Leftover passing state would make UpdatePass carry on with an old swing-out, or drop it only
    // on finding another lane.
    car.creeping = car.blocked = car.jammed = car.passing = false;
    car.passOffset = car.passRate = car.passRetry = 0.0f;
    car.probe.fill(Math::Infinity);
    Link(index, lane);
    Place(car, true);
    // Put there at once: a kinematic body moved by its transform would sweep across the city.
    if (RigidBody* body = car.body.Get()) body->SetPositionAndRotation(car.position, car.rotation);
    if (GameObject* go = car.object.Get()) {
        if (!car.body.Get()) go->GetTransform().SetPositionAndRotation(car.position, car.rotation);
        // Switched on only after the pose is set, so the car does not appear for a moment where it
        // was retired.
        if (!go->ActiveSelf()) go->SetActive(true);
    }
    if (GameObject* model = car.model.Get()) model->GetTransform().SetPositionAndRotation(car.position, car.rotation);
}

} // namespace Platform
