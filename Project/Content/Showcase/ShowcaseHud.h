#pragma once
// The showcase's HUD, made of the UI toolkit's controls: a top bar with the title and two currency
// pills, browse arrows either side of the car, a spin-speed slider, a confetti toggle, a status label
// and a big play button. The controls drive the turntable so every one of them can be tried.
namespace Platform {
class GameObject;
class Scene;
} // namespace Platform

namespace Vordane::Showcase {

class Turntable;

// Reference pixels of a 1920×1080 canvas; at 1280×720 the play button is 260×84 at 40 px from the
// bottom-right corner.
inline constexpr float PlayButtonWidth = 390.0f, PlayButtonHeight = 126.0f, PlayButtonMargin = 60.0f;
inline constexpr float TopBarHeight = 96.0f;

void BuildShowcaseHud(Platform::Scene& scene, Turntable& turntable, Platform::GameObject& confetti);

} // namespace Vordane::Showcase
