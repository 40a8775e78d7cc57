// The traffic system and bodies that are not on its lanes: the focus (watched along every car's path,
// and what sight is judged from when there is no camera), loose cars, knocks and rejoining a lane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficDetail.h"
#include "platform/traffic/TrafficSystem.h"

namespace Platform {

using namespace TrafficDetail;

namespace {

constexpr float RestSpeed = 0.3f;        // m/s and rad/s below which a loose car counts as at rest
constexpr float RetrySeconds = 1.0f;     // s between tries to rejoin while none is possible
constexpr float UprightCos = 0.9f;       // up · world up a car must keep to rejoin a lane
constexpr float LooseAngularDrag = 0.5f; // 1/s; tyres scrub a spin off quickly
constexpr Vector3 DefaultFocusSize{1.8f, 1.5f, 4.4f}; // m, width, height, length

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }

// The box round the colliders of a body's tree, in the body's frame: half sizes and centre.
bool LocalBounds(const RigidBody& body, Vector3& centre, Vector3& half) {
    std::vector<Collider*> colliders;
    body.GetGameObject().GetComponentsInChildren<Collider>(colliders);
    const Transform& root = body.GetTransform();
    // Only the position and rotation of the body are undone, not its scale, so the box comes out
    // in world metres along the body's axes.
    const Quaternion toLocal = root.Rotation().Inverse();
    // An empty box turned inside out, so the first corner sets both ends; if no collider adds a
    // corner, the test after the loop still sees lo above hi and returns false.
    Vector3 lo(Math::Infinity, Math::Infinity, Math::Infinity), hi = -lo;
    for (const Collider* c : colliders) {
        if (c->IsTrigger()) continue;
        const ColliderShape shape = c->Shape();
        Vector3 size;
        switch (shape.type) {
        case ColliderShapeType::Box: size = Vector3(std::fabs(shape.size.x), std::fabs(shape.size.y), std::fabs(shape.size.z)); break;
        case ColliderShapeType::Sphere: size = Vector3::One() * (2.0f * shape.radius); break;
        case ColliderShapeType::Capsule: {
            size = Vector3::One() * (2.0f * shape.radius);
            // A capsule is never shorter than its diameter: radius 0.5 and height 2 along axis 1
            // give 1 x 2 x 1, height 0.6 gives a 1 m cube.
            size[shape.direction] = std::max(size[shape.direction], shape.height);
            break;
        }
        case ColliderShapeType::Mesh: continue; // static only; never part of a body
        }
        const Transform& t = c->GetTransform();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick the sign on each axis; corner 5 is (0.5, -0.5, 0.5).
            const Vector3 local(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
            const Vector3 world = t.TransformPoint(c->Center() + Vector3::Scale(local, size));
            const Vector3 p = toLocal * (world - root.Position());
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    }
    if (!(lo.x <= hi.x)) return false;
    centre = (lo + hi) * 0.5f;
    half = (hi - lo) * 0.5f;
    return true;
}

} // namespace

void TrafficSystem::SetFocus(RigidBody* body) {
    focus_ = body;
    desiredAt_ = Vector3(Math::Infinity, 0.0f, 0.0f);
    if (!body) return;
    // Measured once, when the focus is set; colliders added or resized later count only after
    // another call.
    if (!LocalBounds(*body, focusCentre_, focusHalfSize_)) {
        Log::Warning(Format("traffic: the focus \"{0}\" has no colliders; taking it for a {1} x {2} x {3} m box", body->Name(),
                            DefaultFocusSize.x, DefaultFocusSize.y, DefaultFocusSize.z));
        focusCentre_ = Vector3(0.0f, DefaultFocusSize.y * 0.5f, 0.0f);
        focusHalfSize_ = DefaultFocusSize * 0.5f;
    }
}

RigidBody* TrafficSystem::Focus() const { return focus_.Get(); }

// Cameras decide alone if at least one is active: a point outside their views is out of sight even
// if the focus faces it. Without a camera the focus acts as the eye, and with neither nothing is
// in sight.
bool TrafficSystem::InSight(Vector3 point, float radius) const {
    const float range = std::clamp(settings.sightDistance, 10.0f, 2000.0f) + radius;
    auto within = [&](Vector3 eye, Vector3 forward, float halfAngle) {
        const Vector3 d = point - eye;
        const float distance = d.Magnitude();
        if (distance > range) return false;
        // When the sphere reaches the eye or almost does, the direction says little (and is
        // undefined at distance 0), so it counts as seen.
        if (distance <= radius + 0.5f || halfAngle >= 180.0f) return true;
        // The angle the sphere's own radius covers: 3 m at 30 m widens the cone by 5.7 degrees. An
        // edge in view is enough.
        const float margin = std::asin(std::min(1.0f, radius / distance)) * Math::Rad2Deg;
        return Vector3::Angle(forward, d) <= halfAngle + margin;
    };
    bool camera = false;
    for (const Camera* c : Camera::Enabled(GetRuntime())) {
        if (!c->GetGameObject().ActiveInHierarchy()) continue;
        camera = true;
        const Transform& t = c->GetTransform();
        // Half the view's diagonal, so corners count.
        const float tanHalf = std::tan(std::clamp(c->fieldOfView, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad);
        const float aspect = std::max(0.1f, c->Aspect());
        // A 60 degree field at 16:9 gives 0.577 x 2.04 = 1.18, so 49.7 degrees. An orthographic
        // view has no cone; 180 leaves range as its only limit.
        const float halfAngle = c->orthographic ? 180.0f : std::atan(tanHalf * std::sqrt(1.0f + aspect * aspect)) * Math::Rad2Deg;
        if (within(t.Position(), t.Forward(), halfAngle)) return true;
    }
    if (camera) return false;
    if (const RigidBody* f = focus_.Get()) {
        Vector3 forward = Flat(f->Rotation() * Vector3::Forward());
        if (forward.SqrMagnitude() < 1e-6f) forward = Vector3::Forward();
        return within(f->Position(), forward, std::clamp(settings.sightHalfAngle, 0.0f, 180.0f));
    }
    return false;
}

// Rebuilds the list that KnockCarsAboutToBeHit and SpotIsFree read, so it must run first for them
// to see current positions. The focus, cars going round something and loose cars get an entry; a
// car that just drives its lane gets none.
void TrafficSystem::GatherObstacles() {
    obstacles_.clear();
    if (const RigidBody* f = focus_.Get(); f && f->IsActiveAndEnabled()) {
        const Quaternion q = f->Rotation();
        Obstacle o;
        o.centre = f->Position() + q * focusCentre_;
        o.forward = Flat(q * Vector3::Forward());
        o.forward = o.forward.SqrMagnitude() > 1e-6f ? o.forward.Normalized() : Vector3::Forward();
        // A tilted or rolled focus: its longest reach either way, roughly.
        o.halfLength = focusHalfSize_.z;
        o.halfWidth = std::max(focusHalfSize_.x, std::fabs((q * Vector3::Up()).y) < 0.7f ? focusHalfSize_.y : 0.0f);
        o.bottom = o.centre.y - std::max(focusHalfSize_.y, focusHalfSize_.x);
        o.top = o.centre.y + std::max(focusHalfSize_.y, focusHalfSize_.x);
        o.velocity = f->Velocity();
        // -1 equals no car index, so KnockCarsAboutToBeHit never takes the focus for the car it is
        // testing.
        o.car = -1;
        obstacles_.push_back(o);
    }
    for (int i = 0; i < CarCount(); ++i) {
        const TrafficCarState& car = cars_[size_t(i)];
        if (!car.active || car.gone) continue;
        if (!car.loose && (car.passing || std::fabs(car.passOffset) > 0.3f)) {
            // Going round something: the strip it will drive through while out, or where it is on
            // the way back.
            Obstacle o;
            o.car = i;
            // Marks space being used rather than a body that hits: KnockCarsAboutToBeHit skips it,
            // SpotIsFree still respects it.
            o.solid = false;
            o.halfWidth = car.halfWidth;
            o.bottom = car.position.y;
            o.top = car.position.y + car.height;
            o.velocity = car.rotation * Vector3::Forward() * car.speed;
            if (car.passing) {
                const int lane = car.route[0];
                // The strip runs from the car's rear to half a length past passEnd. At distance 20
                // with half length 2 and passEnd 50 it spans 18 to 52: its centre is 15 m ahead of
                // the car and its half length 17.
                const float from = car.distance - car.halfLength, to = car.passEnd + car.halfLength;
                const Vector3 d = graph_.DirectionAt(lane, car.distance);
                o.forward = Flat(d).Normalized();
                // The strip is straight, along the lane's direction at the car. (d.z, 0, -d.x)
                // points right of d, so a positive passTarget shifts it right.
                o.centre = graph_.PointAt(lane, car.distance) + d * ((from + to) * 0.5f - car.distance) +
                           Vector3(d.z, 0.0f, -d.x).Normalized() * car.passTarget;
                o.halfLength = (to - from) * 0.5f;
            } else {
                o.centre = car.position;
                o.forward = Flat(car.rotation * Vector3::Forward()).Normalized();
                o.halfLength = car.halfLength;
            }
            obstacles_.push_back(o);
            continue;
        }
        if (!car.loose) continue;
        const RigidBody* body = car.body.Get();
        if (!body) continue;
        Obstacle o;
        o.centre = car.position + car.rotation * Vector3(0.0f, car.height * 0.5f, 0.0f);
        o.forward = Flat(car.rotation * Vector3::Forward());
        o.forward = o.forward.SqrMagnitude() > 1e-6f ? o.forward.Normalized() : Vector3::Forward();
        o.halfLength = car.halfLength;
        o.halfWidth = car.halfWidth;
        o.bottom = o.centre.y - car.height * 0.5f - car.halfWidth;
        o.top = o.centre.y + car.height * 0.5f + car.halfWidth;
        o.velocity = body->Velocity();
        o.car = i;
        obstacles_.push_back(o);
    }
}

void TrafficSystem::KnockCarsAboutToBeHit(float dt) {
    const float knockSpeed = std::max(0.1f, settings.knockSpeed);
    for (size_t k = 0; k < obstacles_.size(); ++k) {
        const Obstacle& o = obstacles_[k];
        if (!o.solid) continue;
        const Footprint theirs = FootprintOf(o.centre, o.forward, o.halfLength, o.halfWidth);
        for (int i = 0; i < CarCount(); ++i) {
            TrafficCarState& car = cars_[size_t(i)];
            if (!car.active || car.loose || car.gone || i == o.car) continue;
            const Vector3 d = Flat(car.position - o.centre);
            const float reach = car.halfLength + o.halfLength + o.halfWidth + 3.0f;
            // The reach is a cheap first cut before the footprints are compared; coinciding
            // centres give no direction to measure closing speed along.
            if (d.SqrMagnitude() > reach * reach || d.SqrMagnitude() < 1e-6f) continue;
            // Height ranges must overlap, so something on a bridge above the car doesn't knock it.
            if (o.bottom > car.position.y + car.height || o.top < car.position.y) continue;
            const Vector3 mine = car.rotation * Vector3::Forward() * car.speed;
            // d points from the obstacle to the car, so positive means approaching. A body at 15
            // m/s meeting a car that comes at 5 closes at 20; at dt 0.02 it knocks the car from a
            // gap of 0.85 m on.
            const float closing = Vector3::Dot(Flat(o.velocity - mine), d.Normalized());
            if (closing < knockSpeed) continue;
            const float gap = Gap(FootprintOf(car.position, car.rotation, car.halfLength, car.halfWidth), theirs);
            // Touching within the next step or so: loose before the contact, so the hit is shared by mass.
            if (gap <= closing * dt * 2.0f + 0.05f) Knock(i);
        }
    }
}

// Hands a driving car over to physics; Rejoin is the way back. push is a velocity change in m/s,
// not an impulse. A car that is already loose is left alone, so a second knock in the same step
// adds nothing.
void TrafficSystem::Knock(int index, Vector3 push) {
    TrafficCarState& car = cars_[size_t(index)];
    RigidBody* body = car.body.Get();
    if (car.loose || !car.active || car.gone || !body) return;
    Unlink(index, car.route[0]);
    car.loose = true;
    car.looseSeconds = car.restSeconds = 0.0f;
    car.clearedLane = car.prevLane = -1;
    car.creeping = car.blocked = car.jammed = false;
    car.waitSeconds = car.stillSeconds = car.blend = 0.0f;
    car.impulse = 0.0f;
    car.passing = false;
    car.passOffset = car.passRate = 0.0f;
    // Goes on as it drove, turning as it turned.
    const Vector3 velocity = car.rotation * Vector3::Forward() * car.speed;
    const float dt = std::max(1e-4f, GetTime().DeltaTime());
    // DeltaAngle takes the short way, so 359 to 1 is 2 degrees; over 0.02 s that becomes 100
    // degrees, or 1.75 rad, per second.
    const float yaw = Math::DeltaAngle(car.previousRotation.EulerAngles().y, car.rotation.EulerAngles().y);
    RigidBodySettings s = body->Settings();
    s.isKinematic = false;
    s.useGravity = true;
    s.interpolate = true;
    s.angularDrag = std::max(s.angularDrag, LooseAngularDrag);
    body->ApplySettings(s);
    body->SetVelocity(velocity + push);
    ShapeBox(car, true);
    body->SetAngularVelocity(Vector3(0.0f, yaw * Math::Deg2Rad / dt, 0.0f));
    // Cleared only now, because the velocity above was taken from it.
    car.speed = 0.0f;
    if (GameObject* model = car.model.Get()) {
        model->GetTransform().SetLocalPosition(Vector3::Zero());
        model->GetTransform().SetLocalRotation(Quaternion::Identity());
    }
}

void TrafficSystem::OnCarContact(int index, Vector3 impulse, RigidBody& other) {
    if (index < 0 || index >= CarCount()) return;
    TrafficCarState& car = cars_[size_t(index)];
    const RigidBody* body = car.body.Get();
    if (car.loose || !car.active || !body) return;
    // Contacts add up, so several light ones can pass the limit together; Knock sets the sum back
    // to 0.
    car.impulse += impulse.Magnitude();
    if (car.impulse < std::max(1.0f, settings.knockImpulse)) return;
    // The step that knocked it met the car as a wall: the other body lost all its closing speed.
    // Shared by mass, it loses only its part and the car takes the rest.
    const float mine = body->Mass(), theirs = other.Mass();
    // Say the car weighs 1200 kg, the other 1800 and the impulse is 6000: the other gets 3600 back
    // and the car gains 2 m/s. The car then takes up 2400, just what the other has lost.
    other.AddForce(impulse * (theirs / (mine + theirs)), ForceMode::Impulse);
    Knock(index, impulse / (mine + theirs));
}

void TrafficSystem::UpdateLoose(int index, float dt) {
    TrafficCarState& car = cars_[size_t(index)];
    RigidBody* body = car.body.Get();
    if (!car.object.Get() || !body) {
        car.gone = true;
        return;
    }
    car.previousPosition = car.position;
    car.previousRotation = car.rotation;
    car.position = body->Position();
    car.rotation = body->Rotation();
    car.looseSeconds += dt;
    const bool resting = body->Velocity().Magnitude() < RestSpeed && body->AngularVelocity().Magnitude() < RestSpeed;
    car.restSeconds = resting ? car.restSeconds + dt : 0.0f;
    const float recover = std::max(0.0f, settings.recoverSeconds);
    if (car.restSeconds >= recover) {
        if (Rejoin(index)) return;
        if (!InSight(car.position, car.halfLength + 1.0f)) {
            Retire(index);
            return;
        }
        // Set back by one second, not to zero: with recoverSeconds 3 the count drops to 2 and the
        // next try comes after 1 s of rest. Below 1 it goes negative, which still waits the
        // second.
        car.restSeconds = recover - RetrySeconds;
    }
    // Pinned, or rocking for ever: gone once nobody sees it.
    if (car.looseSeconds > std::max(recover, settings.stuckSeconds) && !InSight(car.position, car.halfLength + 1.0f)) Retire(index);
}

// The checks all come before the first change, so a failed try leaves the car loose and as it was.
bool TrafficSystem::Rejoin(int index) {
    TrafficCarState& car = cars_[size_t(index)];
    RigidBody* body = car.body.Get();
    // 0.9 allows a tilt of about 25.8 degrees; a car on its side or roof stays loose.
    if (!body || Vector3::Dot(car.rotation * Vector3::Up(), Vector3::Up()) < UprightCos) return false;
    float along = 0.0f;
    const int lane = graph_.Nearest(car.position, car.rotation * Vector3::Forward(), std::max(0.0f, settings.rejoinDistance),
                                    settings.rejoinAngle, along);
    if (lane < 0) return false;
    const Vector3 onLane = graph_.PointAt(lane, along);
    const Quaternion facing = Quaternion::LookRotation(graph_.DirectionAt(lane, along));
    // Passing index keeps the car's own footprint, and its obstacle entry from when it was loose,
    // from blocking the spot.
    if (!SpotIsFree(onLane, facing, car.halfLength + 0.2f, car.halfWidth + 0.2f, index)) return false;

    RigidBodySettings s = body->Settings();
    s.isKinematic = true;
    s.useGravity = false;
    s.interpolate = false;
    body->ApplySettings(s);
    ShapeBox(car, false);
    car.loose = false;
    car.route[0] = lane;
    car.routeSize = 1;
    ExtendRoute(car);
    car.distance = along;
    car.speed = 0.0f;
    car.prevLane = car.clearedLane = -1;
    car.stillSeconds = car.waitSeconds = 0.0f;
    car.probe.fill(Math::Infinity);
    Link(index, lane);
    // Eases from where it stopped onto the lane rather than jumping there.
    const Quaternion back = facing.Inverse();
    car.blend = 1.0f;
    // Offset and turn are kept in the lane's frame, so onLane + facing * blendOffset and facing *
    // blendTurn give back the pose it stopped in.
    car.blendOffset = back * (car.position - onLane);
    car.blendTurn = back * car.rotation;
    Place(car, true);
    return true;
}

bool TrafficSystem::SpotIsFree(Vector3 position, Quaternion rotation, float halfLength, float halfWidth, int except) const {
    const Footprint spot = FootprintOf(position, rotation, halfLength, halfWidth);
    for (int i = 0; i < CarCount(); ++i) {
        const TrafficCarState& other = cars_[size_t(i)];
        if (i == except || !other.active || other.gone) continue;
        // Half length plus half width is more than half a box's diagonal, so beyond this reach the
        // two can't overlap whatever their headings.
        const float reach = halfLength + halfWidth + other.halfLength + other.halfWidth;
        if ((Flat(other.position - position)).SqrMagnitude() > reach * reach) continue;
        if (Overlap(spot, FootprintOf(other.position, other.rotation, other.halfLength, other.halfWidth))) return false;
    }
    // Obstacles are as GatherObstacles last left them; these bring in the focus and the strips of
    // passing cars.
    for (const Obstacle& o : obstacles_)
        if (o.car != except && Overlap(spot, FootprintOf(o.centre, o.forward, o.halfLength, o.halfWidth))) return false;
    return true;
}

} // namespace Platform
