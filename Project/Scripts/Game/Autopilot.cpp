#include "Scripts/Game/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "Career/CheckpointManager.h"
#include "Career/ParkingManager.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Vehicle/InputSystem.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

namespace Vordane::Game {

using namespace Platform;

namespace {

constexpr float Reach = 1.3f;        // m from the car's centre to the end it steers by
constexpr float StopWithin = 0.25f;  // m from a stop point
constexpr float FullLock = 0.55f;    // rad of heading error that asks for full lock

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

Vector3 Forward(float yaw) {
    const float r = yaw * 0.017453293f;
    return {std::sin(r), 0.0f, std::cos(r)};
}

} // namespace

void Autopilot::Plan(const LevelSpec& level, int checkpoint) {
    _legs.clear();
    _leg = 0;
    _segment = 0;
    _planned = checkpoint;
    if (checkpoint < 0 || size_t(checkpoint) >= level.checkpoints.size()) return;
    const CheckpointSpec& c = level.checkpoints[size_t(checkpoint)];
    const Vector3 centre = origin + Vector3(c.pose.x, 0, c.pose.z);
    const Vector3 f = Forward(c.pose.yaw);
    Leg approach;
    if (const VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get()) approach.points.push_back(Flat(car->GetTransform().Position()));
    for (const LevelPose& p : c.via) approach.points.push_back(origin + Vector3(p.x, 0, p.z));
    if (c.kind == CheckpointKind::Gate) {
        approach.points.push_back(centre - f * 4.0f);
        approach.points.push_back(centre + f * 6.0f);
        _legs.push_back(std::move(approach));
        return;
    }
    if (!c.reverse) {
        approach.points.push_back(centre - f * 7.0f);
        approach.points.push_back(centre - f * 2.5f);
        approach.points.push_back(centre);
        approach.stop = true;
        _legs.push_back(std::move(approach));
        return;
    }
    // Backing in: the route hint ends in front of the bay with the car facing away from it (the bay
    // may be taken on the way, driven through facing the right way); from there it backs in.
    approach.stop = true;
    _legs.push_back(std::move(approach));
    Leg back;
    back.points = {centre + f * 7.0f, centre + f * 4.0f, centre};
    back.reverse = true;
    back.stop = true;
    _legs.push_back(std::move(back));
}

void Autopilot::Pedal(int direction) {
    InputSystem* system = input.Get();
    if (!system || direction == _pedal) return;
    _pedal = direction;
    if (direction > 0)
        system->ThrottleForward();
    else if (direction < 0)
        system->ThrottleBackwards();
    else
        system->ThrottleRelease();
}

void Autopilot::Release() {
    Pedal(0);
    if (Input* in = GetRuntime().GetService<Input>()) {
        in->SetVirtualAxis("Horizontal", 0.0f);
        in->SetVirtualButton(InputSystem::HandBrakeButton, false);
    }
}

void Autopilot::Update() {
    const LevelsSetup* levelsSetup = setup.Get();
    Level* level = levelsSetup ? levelsSetup->ActiveLevel() : nullptr;
    ParkingManager* judge = level ? level->Judge() : nullptr;
    CheckpointManager* chain = level ? level->Chain() : nullptr;
    VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    const int index = levelsSetup ? levelsSetup->ActiveIndex() : -1;
    const bool on = engaged || AutopilotSwitch::Of(GetRuntime()).on;
    if (!on || !judge || !chain || !car || index < 0 || size_t(index) >= levels.size() || !judge->LevelStarted() ||
        judge->Finished() || !chain->CheckpointsRemains()) {
        if (_pedal != 0 || on) Release();
        return;
    }
    if (chain->CurrentIndex() != _planned) Plan(levels[size_t(index)], chain->CurrentIndex());
    if (_leg >= _legs.size()) {
        Release();
        return;
    }
    const Transform& t = car->GetTransform();
    const RigidBody* body = car->GetComponent<RigidBody>();
    const Vector3 forward = Flat(t.Forward()).Normalized();
    const float speed = body ? Vector3::Dot(body->Velocity(), forward) : 0.0f;
    Drive(_legs[_leg], Flat(t.Position()), forward, speed);
}

void Autopilot::Drive(Leg& leg, const Vector3& position, const Vector3& forward, float speed) {
    Input* in = GetRuntime().GetService<Input>();
    if (!in || leg.points.size() < 2) {
        ++_leg;
        return;
    }
    const Vector3 heading = leg.reverse ? forward * -1.0f : forward;
    const Vector3 lead = position + heading * Reach;
    // Where the leading end is along the path: the segment it is on and how far along.
    float along = 0.0f;
    for (;;) {
        const Vector3 a = leg.points[_segment], b = leg.points[_segment + 1];
        const Vector3 ab = b - a;
        const float len2 = std::max(1e-4f, ab.SqrMagnitude());
        along = std::clamp(Vector3::Dot(lead - a, ab) / len2, 0.0f, 1.0f) * std::sqrt(len2);
        if (along >= std::sqrt(len2) - 0.05f && _segment + 2 < leg.points.size())
            ++_segment;
        else
            break;
    }
    // Distance left to the end of the leg, and the pursuit point a little ahead.
    float left = (leg.points[_segment + 1] - leg.points[_segment]).Magnitude() - along;
    for (size_t i = _segment + 1; i + 1 < leg.points.size(); ++i) left += (leg.points[i + 1] - leg.points[i]).Magnitude();
    const float lookahead = leg.stop ? std::clamp(left, 1.5f, 3.0f) : 4.0f;
    Vector3 target = leg.points.back();
    {
        float need = along + lookahead;
        for (size_t i = _segment; i + 1 < leg.points.size(); ++i) {
            const float len = (leg.points[i + 1] - leg.points[i]).Magnitude();
            if (need <= len) {
                target = leg.points[i] + (leg.points[i + 1] - leg.points[i]) * (need / std::max(len, 1e-4f));
                break;
            }
            need -= len;
        }
    }
    // The end is reached when the car's centre is at the stop point (the bay's volumes are centred).
    const Vector3 end = leg.points.back();
    const bool lastSegment = _segment + 2 >= leg.points.size();
    const float endDistance = leg.stop && lastSegment ? Vector3::Dot(end - position, leg.points.back() - leg.points[leg.points.size() - 2]) /
                                             std::max(0.01f, (leg.points.back() - leg.points[leg.points.size() - 2]).Magnitude())
                                       : left;
    if (leg.stop) left = std::max(0.0f, endDistance);

    const Vector3 to = target - lead;
    const Vector3 right(heading.z, 0.0f, -heading.x);
    const float x = Vector3::Dot(to, right), z = Vector3::Dot(to, heading);
    const float alpha = std::atan2(x, std::max(z, 0.05f));
    // Backing, the way of travel turns against the wheels.
    const float steer = std::clamp((leg.reverse ? -alpha : alpha) / FullLock, -1.0f, 1.0f);
    in->SetVirtualAxis("Horizontal", steer);

    const float dt = GetTime().DeltaTime();
    const float direction = leg.reverse ? -1.0f : 1.0f;
    const float moving = speed * direction; // m/s along the leg's way
    if (leg.stop && endDistance <= StopWithin) {
        Pedal(moving > 0.4f ? -int(direction) : 0);
        in->SetVirtualButton(InputSystem::HandBrakeButton, true);
        if (std::fabs(speed) < 0.15f) {
            _stoppedFor += dt;
            if (_stoppedFor > 0.4f && _leg + 1 < _legs.size()) {
                ++_leg;
                // The next leg starts where the car stopped.
                _legs[_leg].points.front() = position;
                _segment = 0;
                _stoppedFor = 0.0f;
                in->SetVirtualButton(InputSystem::HandBrakeButton, false);
            }
        }
        return;
    }
    _stoppedFor = 0.0f;
    in->SetVirtualButton(InputSystem::HandBrakeButton, false);
    // Held against something (a wall, a car): back off the other way for a moment, wheels straight.
    if (_unstick > 0.0f) {
        _unstick -= dt;
        in->SetVirtualAxis("Horizontal", -steer);
        Pedal(-int(direction));
        return;
    }
    if (_pedal == int(direction) && std::fabs(speed) < 0.3f) {
        if ((_blocked += dt) > 1.5f) {
            _blocked = 0.0f;
            _unstick = 1.2f;
        }
    } else {
        _blocked = 0.0f;
    }
    const float top = leg.reverse ? reverseSpeed : leg.stop ? parkingSpeed : cruise;
    // Slower into a turn: full lock wants little more than walking pace.
    const float turning = top * (1.0f - 0.5f * std::fabs(steer));
    const float wanted = leg.stop ? std::min(turning, 0.4f + std::sqrt(2.0f * braking * std::max(0.0f, left))) : turning;
    if (moving < wanted - 0.4f)
        Pedal(int(direction));
    else if (moving > wanted + 0.8f)
        Pedal(-int(direction));
    else
        Pedal(0);
}

} // namespace Vordane::Game
