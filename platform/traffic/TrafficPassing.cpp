// Going round a body that stands in a car's lane (a parked player, a wreck): the car swings out into
// the other lane, creeps past and swings back, all on its own lane's coordinates plus a sideways
// offset. It starts only with the strip clear of oncoming cars well beyond the body, and while it is
// out the whole strip it will drive through is an obstacle to everyone else, so oncoming cars wait
// outside it rather than meet it head on. Before it is beside the body it turns back for a car in
// the strip; once beside, it carries on.
#include <algorithm>
#include <cmath>

#include "platform/traffic/TrafficDetail.h"
#include "platform/traffic/TrafficSystem.h"

namespace Platform {

using namespace TrafficDetail;

namespace {

constexpr float PassMargin = 0.5f;       // m between a passing car and the body it goes round
constexpr float LateralSpeed = 1.5f;     // m/s sideways, out and back
// To start, the strip must be empty up to ClearAhead past where the car will be back, and free of
// moving cars up to WatchAhead: an oncoming car there stops for the strip in time.
constexpr float ClearAhead = 8.0f;       // m
constexpr float WatchAhead = 35.0f;      // m
constexpr float MovingSpeed = 2.0f;      // m/s
constexpr float ReturnRoom = 3.0f;       // m left on the lane after the car is back in it
constexpr float StraightCos = 0.996f;    // the lane may bend this little (about 5°) along the pass
constexpr float CorridorStep = 3.0f;     // m between the spots checked along the strip
constexpr float CorridorMargin = 0.3f;   // m kept clear on either side of the strip
constexpr float OtherLaneReach = 3.5f;   // m from the strip to the centre of the lane the other way

} // namespace

bool TrafficSystem::TryStartPass(int index, const Obstacle& o, float free) {
    TrafficCarState& car = cars_[size_t(index)];
    const float most = std::clamp(settings.maxPassOffset, 0.0f, 10.0f);
    const int lane = car.route[0];
    if (most <= 0.0f || o.car == index || graph_.IsConnector(lane) || Vector3(o.velocity.x, 0, o.velocity.z).Magnitude() > 0.3f)
        return false;
    const float at = car.distance + car.halfLength + free; // where the path meets the body, along the lane
    const float length = graph_.Length(lane);
    if (at > length) return false; // past the lane's end: the junction's business (another way through)
    const Vector3 d = graph_.DirectionAt(lane, at), right(d.z, 0.0f, -d.x), p = graph_.PointAt(lane, at);
    // The body's corners across and along the lane.
    float leftmost = Math::Infinity, farthest = -Math::Infinity;
    const Vector3 oRight(o.forward.z, 0.0f, -o.forward.x);
    for (int corner = 0; corner < 4; ++corner) {
        const Vector3 c = o.centre + o.forward * (corner & 1 ? o.halfLength : -o.halfLength) +
                          oRight * (corner & 2 ? o.halfWidth : -o.halfWidth) - p;
        leftmost = std::min(leftmost, Vector3::Dot(c, right));
        farthest = std::max(farthest, Vector3::Dot(c, d));
    }
    const float target = std::min(0.0f, leftmost - car.halfWidth - PassMargin);
    const float end = at + farthest + car.halfLength + 1.0f; // its centre there: the rear is past the body
    if (target < -most || end + car.halfLength + ReturnRoom > length) return false;
    if (Vector3::Dot(graph_.DirectionAt(lane, car.distance), graph_.DirectionAt(lane, end)) < StraightCos) return false;
    // Road over there: a lane the other way beside the strip.
    float along = 0.0f;
    if (graph_.Nearest(p + right * target, -d, OtherLaneReach, 30.0f, along) < 0) return false;
    if (!PassCorridorClear(index, target, car.distance + car.halfLength, end + car.halfLength + ClearAhead, 0.0f) ||
        !PassCorridorClear(index, target, end + car.halfLength + ClearAhead, end + car.halfLength + WatchAhead, MovingSpeed))
        return false;
    car.passing = true;
    car.passTarget = target;
    car.passFrom = at;
    car.passEnd = end;
    car.passLane = lane;
    return true;
}

bool TrafficSystem::UpdatePass(int index, float dt) {
    TrafficCarState& car = cars_[size_t(index)];
    if (!car.passing && car.passOffset == 0.0f) return false;
    if (car.route[0] != car.passLane) { // never expected: the pass is planned within the lane
        car.passing = false;
        car.passOffset = car.passRate = 0.0f;
        return false;
    }
    if (car.passing) {
        const bool beside = car.distance + car.halfLength > car.passFrom - 0.5f;
        if (car.distance >= car.passEnd)
            car.passing = false; // clear of it: back into the lane
        else if (!beside && !PassCorridorClear(index, car.passTarget, car.distance + car.halfLength, car.passEnd + car.halfLength, 0.0f))
            car.passing = false; // someone in the strip: back, and wait for another chance
    }
    const float goal = car.passing ? car.passTarget : 0.0f, before = car.passOffset;
    const float move = LateralSpeed * dt;
    car.passOffset = std::fabs(goal - before) <= move ? goal : before + (goal > before ? move : -move);
    car.passRate = (car.passOffset - before) / dt;
    return true;
}

bool TrafficSystem::PassCorridorClear(int index, float offset, float from, float to, float slowest) const {
    const TrafficCarState& car = cars_[size_t(index)];
    const int lane = car.route[0];
    const float length = graph_.Length(lane);
    for (float s = from; s <= to; s += CorridorStep) {
        // Past the lane's end the strip runs on straight.
        const float on = std::min(s, length);
        const Vector3 d = graph_.DirectionAt(lane, on), right(d.z, 0.0f, -d.x);
        const Vector3 spot = graph_.PointAt(lane, on) + d * (s - on) + right * offset;
        const Footprint strip = FootprintOf(spot, d, CorridorStep, car.halfWidth + CorridorMargin);
        for (int i = 0; i < CarCount(); ++i) {
            const TrafficCarState& other = cars_[size_t(i)];
            if (i == index || !other.active || other.gone || (other.speed < slowest && !other.loose)) continue;
            if (!other.loose && other.route[0] == lane && other.distance < car.distance) continue; // behind it
            const Vector3 gap = other.position - spot;
            const float reach = CorridorStep + car.halfWidth + other.halfLength + other.halfWidth + 1.0f;
            if (gap.x * gap.x + gap.z * gap.z > reach * reach) continue;
            if (Overlap(strip, FootprintOf(other.position, other.rotation, other.halfLength, other.halfWidth))) return false;
        }
    }
    return true;
}

} // namespace Platform
