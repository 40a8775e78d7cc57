/*
 * Moves a UI box towards the screen's top-right corner while fading it out. Remember stores the
 * resting place, Aim works out the target from it and the current layout, Step is called each
 * frame until it returns true, and Reset puts the box back. The boxes are passed in on each call,
 * so the flight holds only positions and rates.
 */
#include "Scripts/FreeRide/CornerFlight.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"

namespace Vordane {

using namespace Platform;
using namespace Platform::Ui;

namespace {
// The outermost box the flight's box sits in: the canvas's.
const RectTransform* CanvasBox(const RectTransform& box) {
    // Climbs to the root without stopping at the first match, so the last box found is the
    // outermost; a box with no boxes above it is its own answer.
    const RectTransform* top = &box;
    for (const Transform* t = box.GetTransform().Parent(); t; t = t->Parent())
        if (const RectTransform* r = RectTransform::Of(t->GetGameObject())) top = r;
    return top;
}
} // namespace

void CornerFlight::Remember(const RectTransform& box) { start_ = box.anchoredPosition; }

void CornerFlight::Reset(RectTransform* box, OpacityGroup* group) const {
    if (box) box->anchoredPosition = start_;
    if (group) group->alpha = 1.0f;
}

void CornerFlight::Aim(const RectTransform& box) {
    // If the corner can't be worked out, the target stays the resting place and the box fades
    // there.
    target_ = start_;
    const Transform* parent = box.GetTransform().Parent();
    const RectTransform* parentBox = parent ? RectTransform::Of(parent->GetGameObject()) : nullptr;
    if (!parentBox) return;
    Vector2 corners[4];
    CanvasBox(box)->GetScreenCorners(corners);
    Vector2 local;
    if (!parentBox->ScreenPointToLocal(corners[2], local)) return;
    // The anchored position is the pivot's offset from the anchor's point in the parent's box.
    const Rect& area = parentBox->LocalRect();
    // With a parent from x = -400, 800 wide, and an anchor at 0.5, the anchor lies at 0, so a
    // corner at local x 400 gives a target of 400.
    const Vector2 anchor(area.x + box.anchorMin.x * area.width, area.y + box.anchorMin.y * area.height);
    target_ = local - anchor;
}

bool CornerFlight::Step(RectTransform* box, OpacityGroup* group, float dt) const {
    if (box) {
        const Vector2 to = target_ - box->anchoredPosition;
        const float scale = box->CanvasScale() > 0.0f ? box->CanvasScale() : 1.0f;
        const float step = speed / scale * dt; // pixels to canvas units
        const float left = to.Magnitude();
        // Landing exactly on the target avoids overshooting, and also avoids dividing by zero when
        // the box is already there.
        box->anchoredPosition = left <= step ? target_ : box->anchoredPosition + to * (step / left);
    }
    // With no group there is nothing to fade, so the flight counts as finished on its first step.
    if (!group) return true;
    // The exponential makes the fade independent of frame rate: two 0.02 s steps dim as much as
    // one of 0.04 s. The end depends on opacity alone, not on reaching the corner.
    group->alpha *= std::exp(-fadeRate * dt);
    return group->alpha <= goneAlpha;
}

} // namespace Vordane
