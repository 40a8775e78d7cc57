#pragma once
// Keeps frames inside their time budget by moving the 3D render scale: the measured frame interval
// is averaged, and every `settleSeconds` of real time the scale steps down when frames run long
// and back up when they are comfortably short. Steps are coarse so the scene target is rebuilt
// rarely; within the band between the two thresholds nothing changes, so it does not hunt.
// With vertical sync frames never come faster than the display, so it only ever steps down.
namespace Platform {

struct DynamicResolutionSettings {
    float minScale = 0.5f;
    float maxScale = 1.0f;
    float startScale = 0.7f;
    float targetSeconds = 1.0f / 60.0f; // the frame budget
    float slowerThan = 1.06f;           // of the budget: step down above it
    float fasterThan = 0.82f;           // of the budget: step up below it
    float step = 0.05f;
    float settleSeconds = 0.5f;         // real time between decisions
};

class DynamicResolution {
public:
    explicit DynamicResolution(const DynamicResolutionSettings& settings = {});

    // One frame took `seconds` (real time, from the previous frame's start). Returns the scale to
    // draw the next frame at. Intervals over a second (a stall, a breakpoint) are ignored.
    float Update(float seconds);
    float Scale() const { return scale_; }
    const DynamicResolutionSettings& Settings() const { return settings_; }

private:
    DynamicResolutionSettings settings_;
    float scale_;
    float elapsed_ = 0.0f;
    float sum_ = 0.0f;
    int frames_ = 0;
};

} // namespace Platform
