#pragma once
// Components of the showcase scene: a turntable that spins its object, and a stand-in for the garage
// HUD (top bar, currency pills, browse arrows, a big play button) drawn straight into a 2D draw list
// until the UI toolkit's controls replace it.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"

namespace Vordane::Showcase {

class Turntable : public Platform::Component {
public:
    float degreesPerSecond = 14.0f; // positive turns clockwise seen from above

    void Update() override;
};

class ShowcaseHud : public Platform::Component {
public:
    // Layout at 1280x720; the HUD scales with the screen height.
    static constexpr float ReferenceHeight = 720.0f;
    static constexpr float ButtonWidth = 260.0f, ButtonHeight = 84.0f, ButtonMargin = 40.0f;
    static constexpr float BarHeight = 64.0f;

    // The play button's rectangle in pixels (bottom-left origin) on the current screen.
    static void ButtonRect(float& x, float& y, float& width, float& height);

    void OnCreate() override;
    void LateUpdate() override;

    const Platform::DrawList2D& DrawList() const { return list_; }

private:
    void Build();

    Platform::DrawList2D list_;
    std::shared_ptr<Platform::Texture> rounded_;
};

} // namespace Vordane::Showcase
