#pragma once
// The car's jumps: a jump runs while the ground probe finds nothing below the car and no drift is in
// progress, goes on through 0.5 s after landing, and is scored 10 points a second in the air.
#include "Scripts/FreeRide/StuntDetector.h"
#include "Saves/SaveKeys.h"

namespace Vordane {

class CarBestDrift;

class CarBestJump : public StuntDetector {
public:
    static constexpr std::string_view BestJumpKey = Vordane::BestJumpKey;

    CarBestJump() : StuntDetector(BestJumpKey, 0.5f) {}

    Platform::Event<float>& OnJumpChanged = Changed;
    Platform::Event<bool>& BeatedBestJump = BeatedBest;
    Platform::Event<>& OnJumpStopped = Stopped;
    void SendJumpChanged(float amount) { OnJumpChanged.Raise(amount); }
    void SendJumpStopped() { OnJumpStopped.Raise(); }

    bool IsInAir() const { return InProgress(); }

    void Start() override;

protected:
    bool Qualifies() const override;

private:
    Platform::Ref<CarBestDrift> _drift;
};

} // namespace Vordane
