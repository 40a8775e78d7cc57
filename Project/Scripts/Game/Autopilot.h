#pragma once
// Drives the player's car through a career level by the same operations the player's controls use:
// the pedal operations of the input component (gas; brake, which reverses from rest) and the virtual
// "Horizontal" axis and "HandBrake" button of the on-screen controls. Nothing is moved by hand and no
// physics is bypassed, so what it finishes a player can finish.
//
// Each checkpoint becomes legs of a path: a gate is followed through; a bay is approached and the car
// stopped inside it, backed in (a second, reversing leg) where the level's route hint says so. The
// level's "via" points come first. The steering follows the path by pure pursuit from the car's
// leading end (the back when reversing); the speed comes down with the distance to a stop.
#include <vector>

#include "Scripts/Data/LevelsData.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/math/Vector3.h"

class InputSystem;

namespace Vordane::Game {

class LevelsSetup;

// Whether the autopilot drives: set by the command line (--autopilot) or a test, before or during a run.
struct AutopilotSwitch {
    bool on = false;
    static AutopilotSwitch& Of(const Platform::Runtime& runtime) { return runtime.State<AutopilotSwitch>(); }
};

class Autopilot : public Platform::Component {
public:
    // Before the pedal keys and the input component, so its operations go into this frame's move.
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input - 20;

    Platform::Ref<LevelsSetup> setup;
    Platform::Ref<InputSystem> input;
    std::vector<LevelSpec> levels; // as built in the scene
    Platform::Vector3 origin;      // the levels' frame in the world
    bool engaged = false; // or AutopilotSwitch on

    float cruise = 6.0f;        // m/s through gates
    float parkingSpeed = 3.5f;  // m/s approaching a bay
    float reverseSpeed = 2.0f;  // m/s backing in
    float braking = 1.6f;       // m/s² planned deceleration into a stop

    void Update() override;
    void OnDisable() override { Release(); }

    int LegIndex() const { return _leg; }
    size_t LegCount() const { return _legs.size(); }

private:
    struct Leg {
        std::vector<Platform::Vector3> points;
        bool reverse = false;
        bool stop = false;
    };

    void Plan(const LevelSpec& level, int checkpoint);
    void Drive(Leg& leg, const Platform::Vector3& position, const Platform::Vector3& forward, float speed);
    void Pedal(int direction); // 1 gas, -1 brake/reverse, 0 none
    void Release();

    std::vector<Leg> _legs;
    size_t _leg = 0;
    size_t _segment = 0;
    int _planned = -1; // checkpoint the legs lead to
    int _pedal = 0;
    float _stoppedFor = 0.0f;
    float _blocked = 0.0f; // s pressing on without moving
    float _unstick = 0.0f; // s left backing off
};

} // namespace Vordane::Game
