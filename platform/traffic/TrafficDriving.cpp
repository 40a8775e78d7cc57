// One fixed step of every traffic car: look along the planned route for the car ahead, bends, stop
// lines and dead ends, ask the junction for a way through, probe for bodies ahead, then pick a speed
// and move. Nothing here allocates.
#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"

namespace Platform {
namespace {

constexpr float MinGap = 0.3f;          // m, bumper to bumper, never closed whatever happens
constexpr float StopReaction = 0.3f;    // s allowed before braking for stop lines and obstacles
constexpr float DecisionMargin = 2.0f;  // m added to the braking distance where a car asks to go
constexpr float WaitZone = 3.0f;        // m before a stop line where a standing car counts as waiting
constexpr float StandingSpeed = 0.3f;   // m/s
constexpr float StopSpeed = 0.3f;       // m/s; slower targets mean stop (within about 0.4 m of the spot)
constexpr float MovingSpeed = 0.5f;     // m/s; slower cars in the way count as stuck for a patient car
constexpr float ExitLookAhead = 1.0f;   // s of an exit queue's motion counted as room in it
constexpr float ProbeSide[TrafficCarState::ProbeSlots] = {0.0f, -0.7f, 0.7f}; // of the half width

// Gipps' safe speed: the fastest speed from which the car still stops `free` metres ahead after a
// reaction of `reaction` seconds, when what is there (moving at `aheadSpeed`) brakes just as hard.
// Behind a car at a steady speed v it settles at a free gap of v × reaction.
float SafeSpeed(float free, float aheadSpeed, float reaction, float braking) {
    const float br = braking * reaction;
    const float root = br * br + aheadSpeed * aheadSpeed + 2.0f * braking * std::max(0.0f, free);
    return std::max(0.0f, -br + std::sqrt(root));
}

} // namespace

void TrafficSystem::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    if (dt <= 0.0f) return;
    signals_.SetDurations(settings.greenSeconds, settings.clearanceSeconds);
    signals_.Advance(dt);
    PhysicsSystem* physics = GetRuntime().GetService<PhysicsSystem>();
    for (int i = 0; i < CarCount(); ++i) Drive(i, dt, physics);
}

void TrafficSystem::Update() {
    // Built-in cars show their model between the last two steps, as interpolated bodies do.
    const float t = GetTime().FixedStepFraction();
    for (const TrafficCarState& car : cars_) {
        GameObject* model = car.gone ? nullptr : car.model.Get();
        if (!model) continue;
        model->GetTransform().SetPositionAndRotation(Vector3::LerpUnclamped(car.previousPosition, car.position, t),
                                                     Quaternion::Slerp(car.previousRotation, car.rotation, t));
    }
}

void TrafficSystem::Drive(int index, float dt, PhysicsSystem* physics) {
    TrafficCarState& car = cars_[size_t(index)];
    if (car.gone) return;
    if (!car.object.Get()) {
        Unlink(index, car.route[0]);
        car.gone = true;
        return;
    }
    const TrafficSettings& st = settings;
    const float braking = std::max(0.5f, st.braking);
    const float lookAhead = std::max(5.0f, st.lookAheadDistance);

    float target = graph_.SpeedLimit(car.route[0]) * car.cruiseFactor;
    float hard = Math::Infinity; // how far the front bumper may move this step
    bool waiting = false;        // first in line at a stop line, kept back by a busy junction

    float laneStart = -car.distance; // from the car's centre to the start of route[k]
    bool leaderFound = false, leaderBeforeLine = false;
    for (int k = 0; k < car.routeSize; ++k) {
        const int lane = car.route[size_t(k)];
        const float laneEnd = laneStart + graph_.Length(lane);
        if (k > 0) {
            const float limit = graph_.SpeedLimit(lane) * car.cruiseFactor;
            target = std::min(target, std::sqrt(limit * limit + 2.0f * braking * std::max(0.0f, laneStart - car.halfLength)));
        }
        for (const LaneGraph::Bend& bend : graph_.Bends(lane)) {
            const float d = laneStart + bend.distance;
            if (d + bend.length < 0.0f) continue; // behind the car's centre
            if (d > lookAhead) break;
            target = std::min(target, std::sqrt(bend.speed * bend.speed + 2.0f * braking * std::max(0.0f, d)));
        }
        if (!leaderFound) {
            int leader = -1;
            float gap = Math::Infinity;
            for (int o = laneFirst_[size_t(lane)]; o >= 0; o = cars_[size_t(o)].nextInLane) {
                if (o == index) continue;
                const TrafficCarState& other = cars_[size_t(o)];
                if (k == 0 && (other.distance < car.distance || (other.distance == car.distance && o < index))) continue;
                const float g = laneStart + other.distance - other.halfLength - car.halfLength;
                if (g < gap) {
                    gap = g;
                    leader = o;
                }
            }
            if (leader >= 0) {
                leaderFound = true;
                const TrafficCarState& other = cars_[size_t(leader)];
                target = std::min(target, SafeSpeed(gap - st.safeGap, other.speed, st.timeHeadway, braking));
                hard = std::min(hard, gap - MinGap);
                leaderBeforeLine = k == 0 && other.clearedLane != lane;
            }
        }

        const float front = laneEnd - car.halfLength; // front bumper to this lane's end
        const bool deadEnd = k == car.routeSize - 1 && graph_.Next(lane).empty();
        bool stop = deadEnd;
        if (!stop && graph_.StopJunction(lane) >= 0 && !(k == 0 && car.clearedLane == lane)) {
            stop = true;
            const float decision = car.speed * car.speed / (2.0f * braking) + car.speed * StopReaction + DecisionMargin;
            if (k == 0 && !leaderBeforeLine && front <= decision) {
                const Entry entry = TryEnterJunction(index);
                stop = entry != Entry::Go;
                waiting = entry == Entry::Blocked && front < WaitZone;
            }
        }
        if (stop) {
            target = std::min(target, SafeSpeed(front - st.stopLineGap, 0.0f, StopReaction, braking));
            hard = std::min(hard, std::max(0.0f, front));
            break;
        }
        if (front > lookAhead) break;
        laneStart = laneEnd;
    }
    if (waiting && car.speed < StandingSpeed)
        car.waitSeconds += dt;
    else if (!waiting)
        car.waitSeconds = 0.0f;

    if (physics) {
        const float obstacle = Probe(car, *physics);
        if (obstacle < Math::Infinity) {
            target = std::min(target, SafeSpeed(obstacle - st.safeGap, 0.0f, StopReaction, braking));
            hard = std::min(hard, obstacle - MinGap);
        }
    }

    if (car.held || target < StopSpeed) target = 0.0f;
    if (car.creeping) target = std::min(target, std::max(0.1f, st.creepSpeed));
    target = std::max(0.0f, target);
    if (target > car.speed)
        car.speed = std::min(target, car.speed + std::max(0.0f, st.acceleration) * dt);
    else
        car.speed = std::max(target, car.speed - std::max(braking, st.emergencyBraking) * dt);
    float travel = car.speed * dt;
    if (travel > hard) {
        travel = std::max(0.0f, hard);
        car.speed = std::min(car.speed, travel / dt);
    }

    Advance(index, travel);
    for (float& free : car.probe) free -= travel;
    if (car.wheelCount > 0 && travel > 0.0f) {
        car.wheelDegrees = Math::Repeat(car.wheelDegrees + travel / car.wheelRadius * Math::Rad2Deg, 360.0f);
        const Quaternion spin = Quaternion::Euler(car.wheelDegrees, 0.0f, 0.0f);
        for (int w = 0; w < car.wheelCount; ++w)
            if (GameObject* wheel = car.wheels[size_t(w)].Get()) wheel->GetTransform().SetLocalRotation(spin);
    }
    Place(car, false);
}

float TrafficSystem::Probe(TrafficCarState& car, PhysicsSystem& physics) {
    const int slot = car.probeSlot;
    car.probeSlot = (slot + 1) % TrafficCarState::ProbeSlots;
    const float braking = std::max(0.5f, settings.braking);
    const float v = car.speed;
    const float reach = std::clamp(v * v / (2.0f * braking) + v * settings.timeHeadway + settings.safeGap + 4.0f, 6.0f,
                                   std::max(6.0f, settings.lookAheadDistance));
    const float side = ProbeSide[slot] * car.halfWidth;
    const Vector3 right = car.rotation * Vector3::Right();
    const Vector3 origin = car.position + car.rotation * Vector3(side, settings.probeHeight, car.halfLength + 0.05f);
    // Aimed at the route ahead, so the ray follows bends and slopes rather than leaving the road.
    const Vector3 aim = RoutePoint(car, car.halfLength + reach) + Vector3(0.0f, settings.probeHeight, 0.0f) + right * side;
    Vector3 direction = aim - origin;
    const float length = direction.Magnitude();
    float& free = car.probe[size_t(slot)];
    free = Math::Infinity;
    if (length > 0.1f) {
        uint32_t mask = settings.probeLayerMask;
        if (settings.carLayer >= 0 && settings.carLayer < 32) mask &= ~(1u << settings.carLayer);
        RaycastHit hit;
        if (physics.Raycast(origin, direction / length, hit, length, mask)) free = hit.distance;
    }
    return *std::min_element(car.probe.begin(), car.probe.end());
}

TrafficSystem::Entry TrafficSystem::TryEnterJunction(int index) {
    TrafficCarState& car = cars_[size_t(index)];
    if (car.routeSize < 2) return Entry::Blocked;
    const int lane = car.route[0], passage = car.route[1];
    if (signals_.Phase(graph_.StopJunction(lane)) != graph_.SignalGroup(lane)) return Entry::Red;
    const bool patient = car.waitSeconds >= settings.creepAfterSeconds;
    if (!patient && !ExitHasRoom(index)) return Entry::Blocked;
    const auto conflicts = graph_.Conflicts(passage);
    if (!conflicts.empty()) {
        for (int o = 0; o < CarCount(); ++o) {
            const TrafficCarState& other = cars_[size_t(o)];
            if (o == index || other.gone) continue;
            const bool holdsWay = other.clearedLane == other.route[0] && other.routeSize > 1;
            bool uses = false;
            for (int c : conflicts)
                if (c == other.route[0] || c == other.prevLane || (holdsWay && c == other.route[1])) {
                    uses = true;
                    break;
                }
            if (!uses) continue;
            if (!patient || other.speed > MovingSpeed) return Entry::Blocked;
            // A patient car passes stuck cars, but never through one.
            if (graph_.DistanceXZ(passage, other.position) < car.halfWidth + other.halfLength + 0.5f) return Entry::Blocked;
        }
    }
    car.clearedLane = lane;
    car.creeping = patient;
    car.waitSeconds = 0.0f;
    return Entry::Go;
}

bool TrafficSystem::ExitHasRoom(int index) const {
    const TrafficCarState& car = cars_[size_t(index)];
    const int passage = car.route[1];
    int exit = passage;
    if (graph_.IsConnector(passage)) {
        if (car.routeSize < 3) return true;
        exit = car.route[2];
    }
    float room = Math::Infinity;
    for (int o = laneFirst_[size_t(exit)]; o >= 0; o = cars_[size_t(o)].nextInLane) {
        const TrafficCarState& other = cars_[size_t(o)];
        room = std::min(room, other.distance - other.halfLength + other.speed * ExitLookAhead);
    }
    if (room == Math::Infinity) return true;
    if (exit != passage) {
        for (int o = 0; o < CarCount(); ++o) {
            const TrafficCarState& other = cars_[size_t(o)];
            if (o == index || other.gone) continue;
            const bool holdsWay = other.clearedLane == other.route[0] && other.routeSize > 1 && other.route[1] == passage;
            if (other.route[0] == passage || holdsWay) room -= 2.0f * other.halfLength + settings.safeGap;
        }
    }
    return room >= 2.0f * car.halfLength + settings.safeGap;
}

void TrafficSystem::Advance(int index, float travel) {
    TrafficCarState& car = cars_[size_t(index)];
    car.distance += travel;
    while (car.distance > graph_.Length(car.route[0])) {
        const int lane = car.route[0];
        if (car.routeSize < 2) {
            car.distance = graph_.Length(lane);
            car.speed = 0.0f;
            break;
        }
        car.distance -= graph_.Length(lane);
        if (car.clearedLane == lane) car.clearedLane = -1;
        car.prevLane = lane;
        Unlink(index, lane);
        std::copy(car.route.begin() + 1, car.route.begin() + car.routeSize, car.route.begin());
        --car.routeSize;
        ExtendRoute(car);
        Link(index, car.route[0]);
        if (!graph_.IsConnector(car.route[0])) car.creeping = false;
        car.waitSeconds = 0.0f;
    }
    if (car.prevLane >= 0 && car.distance > car.halfLength) car.prevLane = -1;
}

void TrafficSystem::Place(TrafficCarState& car, bool teleport) {
    const Vector3 centre = RoutePoint(car, 0.0f);
    Vector3 heading = RoutePoint(car, car.axleHalf) - RoutePoint(car, -car.axleHalf);
    if (heading.SqrMagnitude() < 1e-6f) heading = graph_.DirectionAt(car.route[0], car.distance);
    car.previousPosition = car.position;
    car.previousRotation = car.rotation;
    car.position = centre;
    car.rotation = Quaternion::LookRotation(heading);
    if (teleport) {
        car.previousPosition = car.position;
        car.previousRotation = car.rotation;
    }
    if (RigidBody* body = car.body.Get()) {
        body->MovePosition(car.position);
        body->MoveRotation(car.rotation);
    } else if (GameObject* go = car.object.Get()) {
        go->GetTransform().SetPositionAndRotation(car.position, car.rotation);
    }
}

Vector3 TrafficSystem::RoutePoint(const TrafficCarState& car, float along) const {
    float t = car.distance + along;
    const int first = car.route[0];
    if (t < 0.0f) {
        if (car.prevLane >= 0) {
            const float length = graph_.Length(car.prevLane);
            if (t > -length) return graph_.PointAt(car.prevLane, length + t);
        }
        return graph_.PointAt(first, 0.0f) + graph_.DirectionAt(first, 0.0f) * t;
    }
    for (int k = 0; k < car.routeSize; ++k) {
        const int lane = car.route[size_t(k)];
        const float length = graph_.Length(lane);
        if (t <= length) return graph_.PointAt(lane, t);
        if (k + 1 == car.routeSize) return graph_.PointAt(lane, length) + graph_.DirectionAt(lane, length) * (t - length);
        t -= length;
    }
    return car.position;
}

} // namespace Platform
