// One fixed step of every traffic car: look along the planned route for the car ahead, bends, stop
// lines and dead ends, ask the junction for a way through, look along the path for the focus and
// loose cars and probe for other bodies ahead, then pick a speed and move. Nothing here allocates.
#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficDetail.h"
#include "platform/traffic/TrafficSystem.h"

namespace Platform {

using TrafficDetail::SafeSpeed;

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
constexpr float PathMargin = 0.3f;      // m kept clear of an obstacle on either side of a car's path
constexpr float PassSpeed = 3.0f;       // m/s while off its lane going round a body
constexpr float PassRetrySeconds = 1.0f; // s between looks for a way round
constexpr float RejoinSeconds = 1.5f;   // s over which a car that rejoined a lane eases onto it
constexpr float RejoinSpeed = 3.0f;     // m/s while it does
constexpr float ImpulseMemory = 0.5f;   // s over which contact impulses add up

float Braking(const TrafficSettings& st) { return std::max(0.5f, st.braking); }
float LookAhead(const TrafficSettings& st) { return std::max(5.0f, st.lookAheadDistance); }

// Where a segment from `a` to `b` (in a rectangle's frame: x across, z along) first enters the
// rectangle |x| <= ex, |z| <= ez, as a fraction of the way; -1 when it misses it.
float EnterFraction(float ax, float az, float bx, float bz, float ex, float ez) {
    float t0 = 0.0f, t1 = 1.0f;
    const float d[2] = {bx - ax, bz - az}, p[2] = {ax, az}, e[2] = {ex, ez};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(p[i]) > e[i]) return -1.0f;
            continue;
        }
        float lo = (-e[i] - p[i]) / d[i], hi = (e[i] - p[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1) return -1.0f;
    }
    return t0;
}

} // namespace

void TrafficSystem::FixedUpdate() {
    const float dt = GetTime().DeltaTime();
    if (dt <= 0.0f) return;
    signals_.SetDurations(settings.greenSeconds, settings.clearanceSeconds);
    signals_.Advance(dt);
    PhysicsSystem* physics = GetRuntime().GetService<PhysicsSystem>();
    GatherObstacles();
    if (physics) KnockCarsAboutToBeHit(dt);
    for (int i = 0; i < CarCount(); ++i) {
        TrafficCarState& car = cars_[size_t(i)];
        if (!car.active) continue;
        car.impulse *= std::max(0.0f, 1.0f - dt / ImpulseMemory);
        if (car.loose)
            UpdateLoose(i, dt);
        else
            Drive(i, dt, physics);
    }
    Populate();
}

void TrafficSystem::Update() {
    // Built-in cars show their model between the last two steps, as interpolated bodies do.
    const float t = GetTime().FixedStepFraction();
    for (const TrafficCarState& car : cars_) {
        GameObject* model = car.gone || !car.active || car.loose ? nullptr : car.model.Get();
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
    DriveLimits limits = LookAlongRoute(index);
    CountWaitAtLine(car, limits.waiting, dt);
    LookForBodies(index, dt, physics, limits);
    car.blocked = limits.blocked;
    const float travel = ChangeSpeed(car, dt, limits);
    CountStanding(car, dt, limits.atDeadEnd);
    MoveAlong(index, travel);
}

// Down the planned route: speed limits, bends, the car ahead, stop lines and dead ends, until a stop
// or the look-ahead distance.
TrafficSystem::DriveLimits TrafficSystem::LookAlongRoute(int index) {
    TrafficCarState& car = cars_[size_t(index)];
    const float braking = Braking(settings);
    const float lookAhead = LookAhead(settings);
    DriveLimits limits;
    limits.target = graph_.SpeedLimit(car.route[0]) * car.cruiseFactor;
    float laneStart = -car.distance; // from the car's centre to the start of route[k]
    bool leaderFound = false, leaderBeforeLine = false;
    car.leader = -1;
    for (int k = 0; k < car.routeSize; ++k) {
        const int lane = car.route[size_t(k)];
        const float laneEnd = laneStart + graph_.Length(lane);
        if (k > 0) {
            const float limit = graph_.SpeedLimit(lane) * car.cruiseFactor;
            limits.target = std::min(limits.target,
                                     std::sqrt(limit * limit + 2.0f * braking * std::max(0.0f, laneStart - car.halfLength)));
        }
        SlowForBends(lane, laneStart, limits);
        if (!leaderFound) leaderFound = FollowCarAhead(index, k, lane, laneStart, limits, leaderBeforeLine);
        const float front = laneEnd - car.halfLength; // front bumper to this lane's end
        if (StopAtLaneEnd(index, k, lane, front, leaderBeforeLine, limits)) break;
        if (front > lookAhead) break;
        laneStart = laneEnd;
    }
    return limits;
}

void TrafficSystem::SlowForBends(int lane, float laneStart, DriveLimits& limits) const {
    const float braking = Braking(settings);
    const float lookAhead = LookAhead(settings);
    for (const LaneGraph::Bend& bend : graph_.Bends(lane)) {
        const float d = laneStart + bend.distance;
        if (d + bend.length < 0.0f) continue; // behind the car's centre
        if (d > lookAhead) break;
        limits.target = std::min(limits.target, std::sqrt(bend.speed * bend.speed + 2.0f * braking * std::max(0.0f, d)));
    }
}

// The nearest car ahead on route[k] (on route[0], only those in front); false when there is none.
bool TrafficSystem::FollowCarAhead(int index, int k, int lane, float laneStart, DriveLimits& limits, bool& beforeLine) {
    TrafficCarState& car = cars_[size_t(index)];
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
    if (leader < 0) return false;
    car.leader = leader;
    const TrafficCarState& other = cars_[size_t(leader)];
    limits.target = std::min(limits.target, SafeSpeed(gap - settings.safeGap, other.speed, settings.timeHeadway, Braking(settings)));
    limits.hard = std::min(limits.hard, gap - MinGap);
    beforeLine = k == 0 && other.clearedLane != lane;
    return true;
}

// A dead end, or a stop line the car may not cross yet (near enough, it asks the junction): brakes
// for it and returns true, as nothing beyond it matters this step.
bool TrafficSystem::StopAtLaneEnd(int index, int k, int lane, float front, bool leaderBeforeLine, DriveLimits& limits) {
    TrafficCarState& car = cars_[size_t(index)];
    const float braking = Braking(settings);
    const bool deadEnd = k == car.routeSize - 1 && graph_.Next(lane).empty();
    bool stop = deadEnd;
    if (!stop && graph_.StopJunction(lane) >= 0 && !(k == 0 && car.clearedLane == lane)) {
        stop = true;
        const float decision = car.speed * car.speed / (2.0f * braking) + car.speed * StopReaction + DecisionMargin;
        if (k == 0 && !leaderBeforeLine && front <= decision) {
            const Entry entry = TryEnterJunction(index);
            stop = entry != Entry::Go;
            limits.waiting = entry == Entry::Blocked && front < WaitZone;
        }
    }
    if (!stop) return false;
    limits.target = std::min(limits.target, SafeSpeed(front - settings.stopLineGap, 0.0f, StopReaction, braking));
    limits.hard = std::min(limits.hard, std::max(0.0f, front));
    limits.atDeadEnd = deadEnd && front < WaitZone;
    return true;
}

void TrafficSystem::CountWaitAtLine(TrafficCarState& car, bool waiting, float dt) {
    if (waiting && car.speed < StandingSpeed)
        car.waitSeconds += dt;
    else if (!waiting)
        car.waitSeconds = 0.0f;
}

// Bodies the forward rays find, going round one, and the focus and loose cars along the path.
void TrafficSystem::LookForBodies(int index, float dt, PhysicsSystem* physics, DriveLimits& limits) {
    const float braking = Braking(settings);
    if (physics) {
        const float obstacle = Probe(cars_[size_t(index)], *physics);
        if (obstacle < Math::Infinity) {
            const float safe = SafeSpeed(obstacle - settings.safeGap, 0.0f, StopReaction, braking);
            limits.target = std::min(limits.target, safe);
            limits.hard = std::min(limits.hard, obstacle - MinGap);
            limits.blocked = safe < StopSpeed;
        }
    }
    if (UpdatePass(index, dt)) limits.target = std::min(limits.target, PassSpeed);
    if (!obstacles_.empty()) AvoidObstaclesOnPath(index, dt, limits);
}

void TrafficSystem::AvoidObstaclesOnPath(int index, float dt, DriveLimits& limits) {
    TrafficCarState& car = cars_[size_t(index)];
    const TrafficSettings& st = settings;
    const float lookAhead = LookAhead(st);
    float aheadSpeed = 0.0f;
    int onRoute = -1, which = -1;
    float free = PathToObstacles(index, lookAhead, aheadSpeed, onRoute, which);
    // In the way past the stop line: another way through the junction, if one is clear.
    if (free < Math::Infinity && onRoute > 0 && TryReroute(index, lookAhead))
        free = PathToObstacles(index, lookAhead, aheadSpeed, onRoute, which);
    if (!(free < Math::Infinity)) return;
    const float safe = SafeSpeed(free - st.safeGap, aheadSpeed, StopReaction, Braking(st));
    limits.target = std::min(limits.target, safe);
    limits.hard = std::min(limits.hard, free - MinGap);
    limits.blocked = limits.blocked || safe < StopSpeed;
    // Standing behind a body that stays put: round it, when the other lane is clear.
    car.passRetry -= dt;
    if (safe < StopSpeed && onRoute == 0 && !car.passing && car.speed < StandingSpeed && car.passRetry <= 0.0f &&
        car.stillSeconds >= std::max(0.0f, st.passAfterSeconds)) {
        car.passRetry = PassRetrySeconds;
        if (TryStartPass(index, obstacles_[size_t(which)], free)) limits.blocked = false;
    }
}

// Towards the target speed within the car's acceleration and braking; returns the metres it
// travels this step, never past `limits.hard`.
float TrafficSystem::ChangeSpeed(TrafficCarState& car, float dt, const DriveLimits& limits) {
    const TrafficSettings& st = settings;
    float target = limits.target;
    if (car.held || target < StopSpeed) target = 0.0f;
    if (car.creeping) target = std::min(target, std::max(0.1f, st.creepSpeed));
    if (car.blend > 0.0f) {
        car.blend = std::max(0.0f, car.blend - dt / RejoinSeconds);
        target = std::min(target, RejoinSpeed);
    }
    target = std::max(0.0f, target);
    if (target > car.speed)
        car.speed = std::min(target, car.speed + std::max(0.0f, st.acceleration) * dt);
    else
        car.speed = std::max(target, car.speed - std::max(Braking(st), st.emergencyBraking) * dt);
    float travel = car.speed * dt;
    if (travel > limits.hard) {
        travel = std::max(0.0f, limits.hard);
        car.speed = std::min(car.speed, travel / dt);
    }
    return travel;
}

// Standing: for how long, and whether for a body in the way (directly, or down a queue).
void TrafficSystem::CountStanding(TrafficCarState& car, float dt, bool atDeadEnd) {
    const bool standing = car.speed < StandingSpeed;
    if (standing && !car.held && !atDeadEnd)
        car.stillSeconds += dt;
    else if (!standing)
        car.stillSeconds = 0.0f;
    car.jammed = standing && !car.held && (car.blocked || (car.leader >= 0 && cars_[size_t(car.leader)].jammed));
}

void TrafficSystem::MoveAlong(int index, float travel) {
    TrafficCarState& car = cars_[size_t(index)];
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
    if (const RigidBody* focus = focus_.Get()) {
        const Vector3 d = car.position - focus->Position();
        if (d.x * d.x + d.z * d.z > settings.probeRadius * settings.probeRadius && car.probeWait-- > 0)
            return *std::min_element(car.probe.begin(), car.probe.end());
        car.probeWait = TrafficCarState::FarProbeSteps - 1;
    }
    const int slot = car.probeSlot;
    car.probeSlot = (slot + 1) % TrafficCarState::ProbeSlots;
    const float braking = Braking(settings);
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
        if (physics.Raycast(origin, direction / length, hit, length, mask)) {
            // The focus is watched along the path instead (the ray cuts corners); light loose things
            // are pushed aside.
            const RigidBody* body = hit.rigidBody;
            const bool ignored = body && (body == focus_.Get() || (!body->IsKinematic() && body->Mass() < settings.probeMinMass));
            if (!ignored) free = hit.distance;
        }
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
            if (o == index || other.gone || !other.active || other.loose) continue;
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
            if (o == index || other.gone || !other.active || other.loose) continue;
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
    if (car.passOffset != 0.0f) {
        // Beside its lane, turned a little the way it is moving across.
        car.position += car.rotation * Vector3(car.passOffset, 0.0f, 0.0f);
        const float yaw = std::atan2(car.passRate, std::max(car.speed, 1.5f)) * Math::Rad2Deg;
        car.rotation = car.rotation * Quaternion::Euler(0.0f, yaw, 0.0f);
    }
    if (car.blend > 0.0f) {
        car.position += car.rotation * (car.blendOffset * car.blend);
        car.rotation = Quaternion::Slerp(car.rotation, car.rotation * car.blendTurn, car.blend);
    }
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

float TrafficSystem::PathToObstacles(int index, float reach, float& aheadSpeed, int& onRoute, int& which) const {
    const TrafficCarState& car = cars_[size_t(index)];
    float best = Math::Infinity;
    for (size_t n = 0; n < obstacles_.size(); ++n) {
        const Obstacle& o = obstacles_[n];
        if (o.car == index) continue;
        const Vector3 d = o.centre - car.position;
        const float near = reach + car.halfLength + o.halfLength + o.halfWidth + 1.0f;
        if (d.x * d.x + d.z * d.z > near * near) continue;
        if (o.bottom > car.position.y + car.height || o.top < car.position.y - 0.5f) continue; // above or below
        int route = -1;
        Vector3 direction;
        const float free = PathDistance(car, o, reach, route, direction);
        if (free < best) {
            best = free;
            which = int(n);
            onRoute = route;
            aheadSpeed = std::max(0.0f, Vector3::Dot(o.velocity, direction));
        }
    }
    return best;
}

float TrafficSystem::PathDistance(const TrafficCarState& car, const Obstacle& o, float reach, int& onRoute, Vector3& direction) const {
    // The path swept by the car's front: its route from the front bumper on, widened by its half
    // width, against the obstacle's rectangle.
    const Vector3 right(o.forward.z, 0.0f, -o.forward.x);
    const float ex = o.halfWidth + car.halfWidth + PathMargin, ez = o.halfLength + PathMargin;
    const float from = car.distance + car.halfLength, to = from + reach; // along route[0]
    float laneStart = 0.0f;
    for (int k = 0; k < car.routeSize && laneStart < to; ++k) {
        const int lane = car.route[size_t(k)];
        const float length = graph_.Length(lane);
        if (laneStart + length > from) {
            const auto points = graph_.Points(lane);
            const auto at = graph_.PointDistances(lane);
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const float u0 = laneStart + at[i], u1 = laneStart + at[i + 1];
                if (u1 <= from) continue;
                if (u0 >= to) break;
                // The part of the segment within [from, to].
                const float s0 = std::max(u0, from), s1 = std::min(u1, to);
                // Off its lane while going round something: the path runs beside it.
                const Vector3 along = points[i + 1] - points[i];
                const Vector3 side = car.passOffset != 0.0f ? Vector3(along.z, 0.0f, -along.x).Normalized() * car.passOffset : Vector3::Zero();
                const Vector3 a = Vector3::LerpUnclamped(points[i], points[i + 1], (s0 - u0) / (u1 - u0)) + side - o.centre;
                const Vector3 b = Vector3::LerpUnclamped(points[i], points[i + 1], (s1 - u0) / (u1 - u0)) + side - o.centre;
                const float t = EnterFraction(Vector3::Dot(a, right), Vector3::Dot(a, o.forward), Vector3::Dot(b, right),
                                              Vector3::Dot(b, o.forward), ex, ez);
                if (t < 0.0f) continue;
                onRoute = k;
                direction = (points[i + 1] - points[i]).Normalized();
                return s0 + t * (s1 - s0) - from;
            }
        }
        laneStart += length;
    }
    return Math::Infinity;
}

bool TrafficSystem::TryReroute(int index, float reach) {
    TrafficCarState& car = cars_[size_t(index)];
    if (car.routeSize < 2) return false;
    const int lane = car.route[0];
    const auto next = graph_.Next(lane);
    if (next.size() < 2 || car.distance + car.halfLength >= graph_.Length(lane)) return false; // over the line already
    const auto planned = car.route;
    const int plannedSize = car.routeSize;
    for (int n : next) {
        if (n == planned[1]) continue;
        car.route[1] = n;
        car.routeSize = 2;
        ExtendRoute(car);
        float speed = 0.0f;
        int onRoute = -1, which = -1;
        if (PathToObstacles(index, reach, speed, onRoute, which) == Math::Infinity) {
            if (car.clearedLane == lane) car.clearedLane = -1; // the way it was given was for the other path
            return true;
        }
    }
    car.route = planned;
    car.routeSize = plannedSize;
    return false;
}

} // namespace Platform
