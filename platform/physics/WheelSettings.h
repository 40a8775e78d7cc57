#pragma once
// Tuning of a wheel collider: plain values with defaults, apart from the wheel's runtime state.
// Units: metres, kilograms, newtons, seconds.
#include <string>

#include "platform/math/Vector3.h"

namespace Platform {

// Tyre grip against slip. The curve rises in a straight line from (0, 0) to the extremum, eases
// from there to the asymptote along a smoothstep (a cubic with zero slope at both ends) and stays
// flat beyond it. The friction force is Evaluate(slip) × stiffness × the wheel's suspension load.
// Forward slip is the slip ratio (wheel surface speed − ground speed) / ground speed; sideways slip is
// the slip angle in radians; both use a floor on the ground speed (WheelCollider::SlipSpeedFloor).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Grip coefficient (before stiffness) for a slip of either sign.
    float Evaluate(float slip) const;
    // Highest grip coefficient of the curve, times stiffness.
    float PeakGrip() const;
};

struct SuspensionSpring {
    float spring = 35000.0f;     // N/m
    float damper = 4500.0f;      // N·s/m
    // Rest position along the travel, 0 fully extended to 1 fully compressed. The spring is preloaded
    // with the wheel's share of the body's weight so the body rests there on flat ground.
    float targetPosition = 0.5f;
};

struct WheelSettings {
    Vector3 center;                      // mount point in the wheel object's local space
    float radius = 0.5f;                 // m
    float mass = 20.0f;                  // kg, gives the spin inertia mass·radius²/2
    float suspensionDistance = 0.3f;     // m of travel along the body's down axis
    // Height of the point where tyre forces act, from the base of the wheel at its rest position
    // towards the mount point (m). Raising it towards the centre of mass reduces roll and pitch.
    float forceAppPointDistance = 0.0f;
    SuspensionSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float wheelDampingRate = 0.25f;      // N·m·s/rad, resists spin

    // Clamps impossible values (negative or non-finite) to safe ones. Returns an explanation of the
    // first fix, or empty when nothing needed fixing.
    std::string Sanitize();
};

} // namespace Platform
