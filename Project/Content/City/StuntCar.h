#pragma once
// The free-ride parts of a driving car: skid marks on each wheel with the car's shared trail and a
// puff of tyre smoke per wheel, the drift and jump detectors, and the lifetime metrics.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane {

// On a car built for driving (its root carries the controller with its wheel colliders).
void AddStuntParts(Platform::Scene& scene, Platform::GameObject& root);

} // namespace Vordane
