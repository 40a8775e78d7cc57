#pragma once
// The garage's free-ride corner: the shown car's best drift and best jump at the top right, and a
// STATS button opening the lifetime totals (kilometres driven, drifting and in the air).
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane {

// On the main screen's safe area, so it takes the keys with the rest of that screen.
void BuildStuntRecordsPanel(Platform::Scene& scene, Platform::GameObject& mainArea, Platform::GameObject& tuningBar);

} // namespace Vordane
