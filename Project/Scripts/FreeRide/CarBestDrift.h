#pragma once
// The car's drifts: a drift runs while the car's watched wheel skids (its first SkidMarks) and the car
// is not in the air, goes on through 0.5 s of grip, and is scored 10 points a second. A crash during a
// drift, or in its grace time, drops it: a slide that ends in a wall earns nothing.
#include "Scripts/FreeRide/StuntDetector.h"
#include "Saves/SaveKeys.h"

namespace Vordane {

class CarBestJump;
class SkidMarks;

class CarBestDrift : public StuntDetector {
public:
    static constexpr std::string_view BestDriftKey = Vordane::BestDriftKey;

    CarBestDrift() : StuntDetector(BestDriftKey, 0.5f) {}

    Platform::Event<float>& OnDriftChanged = Changed;
    Platform::Event<bool>& BeatedBestDrift = BeatedBest;
    Platform::Event<>& OnDriftStopped = Stopped;
    void SendDriftChanged(float amount) { OnDriftChanged.Raise(amount); }
    void SendDriftStopped() { OnDriftStopped.Raise(); }

    bool IsDrifting() const { return InProgress(); }

    Platform::Ref<SkidMarks> _skid; // the watched wheel; when unset, the first among the car's children

    void Start() override;
    void OnDestroy() override;

protected:
    bool Qualifies() const override;

private:
    Platform::Ref<CarBestJump> _jump;
    Platform::Connection _crash;
};

} // namespace Vordane
