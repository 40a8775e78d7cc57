#include "platform/math/Vector3.h"

namespace Platform {

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // Same spring as the scalar version, with the change clamped by length rather than per axis.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 goal = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;

    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 result = clampedTarget + (change + temp) * decay;

    // Past the goal: stop on it rather than swing back.
    if (Dot(goal - current, result - goal) > 0.0f) {
        result = goal;
        velocity = Zero();
    }
    return result;
}

} // namespace Platform
