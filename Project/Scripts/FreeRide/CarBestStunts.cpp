/*
 * Decides when the car is drifting and when it is jumping. Each detector finds the other on the
 * same object in Start and doesn't qualify while the other is in progress, so whichever begins
 * first holds the other off until its grace time has run out.
 */
#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Scripts/FreeRide/SkidMarks.h"
#include "Vehicle/CrashEffects.h"
#include "platform/core/GameObject.h"

namespace Vordane {

void CarBestDrift::Start() {
    StuntDetector::Start();
    if (!_skid.Get()) _skid = GetComponentInChildren<SkidMarks>(true);
    _jump = GetComponent<CarBestJump>();
    if (CrashEffects* crash = GetComponent<CrashEffects>())
        _crash = crash->Impact.Connect([this](float) {
            // Impacts outside a drift are ignored, so an ordinary crash cancels nothing.
            if (IsDrifting()) Cancel();
        });
}

void CarBestDrift::OnDestroy() {
    _crash.Disconnect();
    StuntDetector::OnDestroy();
}

bool CarBestDrift::Qualifies() const {
    const SkidMarks* skid = _skid.Get();
    const CarBestJump* jump = _jump.Get();
    return skid && skid->skiding && !(jump && jump->IsInAir());
}

void CarBestJump::Start() {
    StuntDetector::Start();
    _drift = GetComponent<CarBestDrift>();
}

bool CarBestJump::Qualifies() const {
    const CarBestDrift* drift = _drift.Get();
    // A car without a drift detector can still jump.
    return !(drift && drift->IsDrifting()) && !IsGrounded();
}

} // namespace Vordane
