#pragma once
// A low-poly car built from boxes and cylinders, laid out as the garage expects a car model:
//   child 0 "Body": painted shell; its child 2 "Windows" holds the glass, child 3 "Neon" the under-glow
//   child 1 "Wheels": four wheel parents (front left, front right, rear left, rear right)
// The tail-light material reads "_Intensity" 0.1 as lit and 0 as dark; brake lights are point lights.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane::Showcase {

// Builds the car with its root at the origin of its parent, front along +Z, wheels on y = 0.
Platform::GameObject& BuildShowcaseCar(Platform::Scene& scene);

} // namespace Vordane::Showcase
