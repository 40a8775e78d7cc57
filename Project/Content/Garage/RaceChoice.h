#pragma once
// The race-type panel the play button opens for a bought car: career, free ride and online, and a way
// back. It stands in until the career's own race-type and levels windows take over; it listens to the
// same garage events they will.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane::Scenes {
class SceneLoader;
}

namespace Vordane {

void BuildRaceChoice(Platform::Scene& scene, Platform::GameObject& canvas, Scenes::SceneLoader& loader);

} // namespace Vordane
