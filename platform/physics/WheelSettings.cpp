/*
 * Evaluates tyre grip curves and forces wheel settings into usable ranges. Sanitize passes most
 * fields through a local Fixer, which overwrites bad values in place and keeps the text of the
 * first correction only; later ones are still applied but go unmentioned. PlaceMounts calls it for
 * each wheel of a body in every step, before the tyre code divides by extremumSlip, so the
 * formulas downstream rely on the lower limits set here.
 */
#include "platform/physics/WheelSettings.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    // Written as a negated test so that NaN also ends here with zero grip.
    if (!(s > 0.0f)) return 0.0f;
    if (s <= extremumSlip) return extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
    if (s >= asymptoteSlip) return asymptoteValue;
    // The divisor is positive, since s lies strictly between the two slips. With the default
    // curve, slip 0.6 gives t = 0.5 and a grip of 1 - 0.5 × 0.5 = 0.75.
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * (t * t * (3.0f - 2.0f * t));
}

// Sanitize does not force the asymptote value below the extremum value, so either end can be the
// peak.
float WheelFrictionCurve::PeakGrip() const { return std::max(extremumValue, asymptoteValue) * stiffness; }

namespace {

// Names are only put together when something needs fixing, so a sound wheel costs no allocation.
class Fixer {
public:
    // Non-finite values take the fallback, values below min become min.
    void AtLeast(float& value, float min, float fallback, const char* name, const char* group = nullptr) {
        if (std::isfinite(value) && value >= min) return;
        Note(group, name, value, std::isfinite(value) ? min : fallback);
        value = std::isfinite(value) ? min : fallback;
    }
    void Within(float& value, float min, float max, float fallback, const char* name) {
        AtLeast(value, min, fallback, name);
        // The value is finite by now: positive infinity has already become the fallback, not max.
        if (value <= max) return;
        Note(nullptr, name, value, max);
        value = max;
    }
    void Curve(WheelFrictionCurve& c, const char* group) {
        AtLeast(c.extremumSlip, 1e-4f, 0.4f, "extremum slip", group);
        AtLeast(c.extremumValue, 0.0f, 1.0f, "extremum value", group);
        // Needs the corrected extremum slip from above as both limit and fallback, so the
        // asymptote never comes before the extremum.
        AtLeast(c.asymptoteSlip, c.extremumSlip, c.extremumSlip, "asymptote slip", group);
        AtLeast(c.asymptoteValue, 0.0f, 0.5f, "asymptote value", group);
        AtLeast(c.stiffness, 0.0f, 1.0f, "stiffness", group);
    }
    std::string problem;

private:
    void Note(const char* group, const char* name, float was, float now) {
        if (!problem.empty()) return;
        if (group) problem = std::string(group) + " ";
        problem += std::string(name) + " " + std::to_string(was) + " is out of range; using " + std::to_string(now);
    }
};

} // namespace

std::string WheelSettings::Sanitize() {
    Fixer fix;
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        fix.problem = "centre is not finite; using the object's origin";
        center = Vector3::Zero();
    }
    fix.AtLeast(radius, 0.01f, 0.5f, "radius");
    fix.AtLeast(mass, 0.01f, 20.0f, "mass");
    fix.AtLeast(suspensionDistance, 0.0f, 0.3f, "suspension distance");
    // Negative distances are allowed, so AtLeast does not fit here.
    if (!std::isfinite(forceAppPointDistance)) {
        if (fix.problem.empty()) fix.problem = "force application point distance is not finite; using 0";
        forceAppPointDistance = 0.0f;
    }
    fix.AtLeast(suspensionSpring.spring, 0.0f, 35000.0f, "spring");
    fix.AtLeast(suspensionSpring.damper, 0.0f, 4500.0f, "damper");
    fix.Within(suspensionSpring.targetPosition, 0.0f, 1.0f, 0.5f, "target position");
    fix.Curve(forwardFriction, "forward friction");
    fix.Curve(sidewaysFriction, "sideways friction");
    fix.AtLeast(wheelDampingRate, 0.0f, 0.25f, "wheel damping rate");
    return fix.problem;
}

} // namespace Platform
