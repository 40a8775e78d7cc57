#pragma once
// One wheel's skid: from the wheel's sideways slip it decides whether the tyre is skidding (with a
// gap between the on and off thresholds so the flag does not flicker), lays the wheel's mark on the
// car's shared trail and puffs tyre smoke while it skids on a road. The skid's sound is the car's
// own loop (VehicleAudio2017 follows the worst wheel's slip), so nothing here plays one.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace Platform {
class ParticleSystem;
class StripRenderer;
class WheelCollider;
} // namespace Platform

namespace Vordane {

class SkidMarks : public Platform::Component {
public:
    // After the car's controller, reading the contact of the last physics step.
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Early;

    Platform::Ref<Platform::WheelCollider> CorrespondingCollider;
    float onSlip = 0.07f;  // |sideways slip| above this starts a skid
    float offSlip = 0.01f; // at or below this ends it
    bool skiding = false;

    Platform::Ref<Platform::StripRenderer> trail; // the car's marks, shared by its wheels
    Platform::Ref<Platform::ParticleSystem> smoke; // this wheel's, moved to the contact
    std::string roadTag = "Road";                 // smoke only on the road
    float markWidth = 0.22f;                       // m
    float markSpacing = 0.3f;                      // m between points of one mark
    float smokeRate = 12.0f;                       // puffs per second while skidding on the road

    // The slip read this frame (0 in the air).
    float Slip() const { return slip_; }

    void Update() override;
    void OnDisable() override;

private:
    void StopEffects();

    float slip_ = 0.0f;
    int lastMark_ = -1;
    Platform::Vector3 lastPoint_;
};

} // namespace Vordane
