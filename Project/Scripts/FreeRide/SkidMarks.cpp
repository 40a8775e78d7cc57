/*
 * Turns one wheel's ground contact into a skid flag each frame, then lays marks and sets the smoke
 * rate from it. When the skid or the contact ends, the mark is closed, so the next skid starts a
 * separate one.
 */
#include "Scripts/FreeRide/SkidMarks.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StripRenderer.h"

namespace Vordane {

using namespace Platform;

void SkidMarks::Update() {
    WheelCollider* wheel = CorrespondingCollider.Get();
    WheelHit hit;
    const bool grounded = wheel && wheel->GetGroundHit(hit);
    slip_ = grounded ? std::fabs(hit.sidewaysSlip) : 0.0f;
    // A slip between the thresholds, such as 0.03, keeps the flag as it was.
    if (slip_ > onSlip)
        skiding = true;
    else if (slip_ <= offSlip)
        skiding = false;
    if (!skiding || !grounded) {
        StopEffects();
        return;
    }
    if (StripRenderer* marks = trail.Get()) {
        // A new point only every markSpacing metres keeps a long slide within the trail's pool.
        if (lastMark_ < 0 || Vector3::Distance(lastPoint_, hit.point) >= markSpacing) {
            // The returned index joins the next point to this one. A slip of 0.2 gives a strength
            // of 0.55; from 0.65 it stays at 1.
            lastMark_ = marks->AddPoint(hit.point, hit.normal, markWidth, Math::Clamp01(0.35f + slip_), lastMark_);
            lastPoint_ = hit.point;
        }
    }
    if (ParticleSystem* puffs = smoke.Get()) {
        const bool road = hit.collider && hit.collider->GetGameObject().CompareTag(roadTag);
        puffs->GetTransform().SetPosition(hit.point + hit.normal * 0.15f);
        puffs->settings.rateOverTime = road ? smokeRate : 0.0f;
        if (road && !puffs->IsPlaying()) puffs->Play();
    }
}

void SkidMarks::OnDisable() {
    skiding = false;
    StopEffects();
}

void SkidMarks::StopEffects() {
    lastMark_ = -1;
    if (ParticleSystem* puffs = smoke.Get()) puffs->settings.rateOverTime = 0.0f;
}

} // namespace Vordane
