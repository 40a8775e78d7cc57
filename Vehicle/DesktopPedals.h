#pragma once
// The desktop's default driving: keys and the pad work the operations the touch pedals use, so a
// desktop player can brake, reverse from rest and drive out of a wall. Up/W or the right trigger is
// the GAS pedal, Down/S or the left trigger the BRAKE pedal (brakes, then reverses from rest at a
// parking pace), read from the raw "Vertical" axis; steering (Left/Right/A/D, or the raw "Horizontal" axis the left stick
// holds) feeds the virtual "Horizontal" axis that the input component reads in its mobile mode. Keys steer through a ramp and a speed-dependent limit, so a tap changes lane and
// a hold turns a corner. Sits beside the InputSystem it drives and runs just before it.
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"

class InputSystem;

class DesktopPedals : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Input - 10;

    // How far the "Vertical" axis must go to count as a pressed pedal (0..1).
    float pedalThreshold = 0.3f;
    // Key steering ramp, in full locks per second: towards the held side, and back to centre.
    float steerRise = 3.0f;
    float steerReturn = 6.0f;
    // The steering a held key reaches at speed: 1 at rest, falling as 1 / (1 + v / steerHalfSpeed),
    // so at steerHalfSpeed (km/h) a key turns half as far as at rest; never below steerFloor.
    float steerHalfSpeed = 30.0f;
    float steerFloor = 0.25f;
    // Reverse from the BRAKE key is for parking: the pedal lifts as the car backs up, from full below
    // reversePace − reverseEase to none at reversePace (km/h), so the car settles at a walking pace
    // however long it is held.
    float reversePace = 18.0f;
    float reverseEase = 6.0f;

    Platform::Ref<InputSystem> input;

    float KeySteer() const { return keySteer_; }

    void Start() override;
    void Update() override;

private:
    void Settle(InputSystem& system) const;

    float keySteer_ = 0.0f;     // the ramped key value, −1..1, before the speed limit
    float lastWritten_ = 0.0f;  // what this component last put on the virtual axis
    bool gas_ = false;
    bool brake_ = false;
};
