#pragma once
// Walks the controls of one screen as laid out at the runtime's screen size and lists what a player
// would find wrong with them: a label wider than its button, a control smaller than 7 mm (110 px on
// a 400 ppi 2400 × 1080 phone, scaled with the canvas at other sizes), a control under the ad
// banner's band or within 4 % of the left or right edge, and two controls over each other.
#include <algorithm>
#include <string>
#include <vector>

#include "Content/Style/Layout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VirtualAxisButton.h"
#include "platform/ui/VirtualSteeringWheel.h"

namespace TestSupport {

struct ScreenControl {
    Platform::GameObject* object;
    Platform::Ui::Rect px; // screen pixels
    float scale;           // pixels per canvas unit
};

inline bool IsControl(const Platform::GameObject& go) {
    using namespace Platform::Ui;
    return go.GetComponent<Selectable>() || go.GetComponent<PointerTrigger>() || go.GetComponent<VirtualAxisButton>() ||
           go.GetComponent<VirtualSteeringWheel>();
}

// The active controls under `root` that are at least partly on the screen (a strip's other pages
// wait off it).
inline void CollectControls(Platform::GameObject& root, int width, int height, std::vector<ScreenControl>& out) {
    if (!root.ActiveInHierarchy()) return;
    const auto* selectable = root.GetComponent<Platform::Ui::Selectable>();
    if (IsControl(root) && (!selectable || selectable->interactable)) { // a read-out is no control
        if (auto* box = Platform::Ui::RectTransform::Of(root)) {
            const Platform::Ui::Rect r = box->ScreenRect();
            if (r.XMax() > 0 && r.x < float(width) && r.YMax() > 0 && r.y < float(height))
                out.push_back({&root, r, box->CanvasScale()});
        }
    }
    Platform::Transform& t = root.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectControls(t.GetChild(i)->GetGameObject(), width, height, out);
}

// Every fault of the controls under the roots (one screen), one line each; empty when all is well.
inline std::vector<std::string> LayoutFaults(Platform::Runtime& runtime, const std::vector<Platform::GameObject*>& roots) {
    using namespace Platform;
    using namespace Platform::Ui;
    const int w = runtime.ScreenWidth(), h = runtime.ScreenHeight();
    const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h);
    std::vector<ScreenControl> controls;
    for (GameObject* root : roots)
        if (root) CollectControls(*root, w, h, controls);
    std::vector<std::string> faults;
    constexpr float Slack = 0.5f; // pixels of rounding
    const Canvas reference;
    const float phoneScale = reference.ScaleFor(2400, 1080);
    for (const ScreenControl& c : controls) {
        const std::string name = c.object->Name();
        const float minimum = 110.0f * c.scale / phoneScale;
        if (c.px.width + Slack < minimum || c.px.height + Slack < minimum)
            faults.push_back(name + " is " + std::to_string(int(c.px.width)) + "x" + std::to_string(int(c.px.height)) +
                             " px, under the touch minimum of " + std::to_string(int(minimum)) + at);
        if (c.px.YMax() > float(h) - Vordane::Kit::BannerBand() * c.scale + Slack)
            faults.push_back(name + " lies in the banner's band" + at);
        if (c.px.x + Slack < Vordane::Style::SafeSide * float(w) || c.px.XMax() > (1.0f - Vordane::Style::SafeSide) * float(w) + Slack)
            faults.push_back(name + " lies outside the safe area" + at);
        std::vector<Label*> labels;
        c.object->GetComponentsInChildren<Label>(labels);
        for (Label* label : labels) {
            if (label->Text().empty()) continue;
            label->ForceLayout();
            const float textWidth = label->PreferredSize().x * c.scale;
            if (textWidth > c.px.width + Slack)
                faults.push_back(name + "'s label \"" + std::string(label->Text()) + "\" is " + std::to_string(int(textWidth)) +
                                 " px wide on a " + std::to_string(int(c.px.width)) + " px button" + at);
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& a = controls[i].px;
            const Rect& b = controls[j].px;
            const float dx = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
            const float dy = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
            if (dx > Slack && dy > Slack)
                faults.push_back(controls[i].object->Name() + " overlaps " + controls[j].object->Name() + at);
        }
    return faults;
}

} // namespace TestSupport
