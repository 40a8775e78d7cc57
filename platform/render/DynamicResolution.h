#pragma once
// Keeps frames inside their time budget by moving the 3D render scale, but only where that pays:
// the measured frame interval is averaged, and every `settleSeconds` of real time the scale steps
// down when frames run long and back up when they are comfortably short. Within the band between
// the two thresholds nothing changes, so it does not hunt.
//
// A lower scale is not always faster. Any scale below 1 pays for the scaled target and its upscale
// (on a software rasteriser a full-screen pass), and a frame bound by the CPU gains nothing from
// fewer pixels. So every step down is a trial: if the next period's frames are not at least
// `minGain` shorter, the scale goes back and stays at or above it for `retrySeconds`. Leaving full
// resolution goes straight to `firstScaleBelowFull`, where fewer pixels can outweigh the upscale.
// With vertical sync frames never come faster than the display, so it only ever steps down.
namespace Platform {

struct DynamicResolutionSettings {
    float minScale = 0.5f;
    float maxScale = 1.0f;
    float startScale = 1.0f;
    float targetSeconds = 1.0f / 60.0f; // the frame budget
    float slowerThan = 1.06f;           // of the budget: step down above it
    float fasterThan = 0.82f;           // of the budget: step up below it
    float step = 0.05f;
    float settleSeconds = 0.5f;         // real time between decisions
    float firstScaleBelowFull = 0.75f;
    float minGain = 0.04f;              // share of the frame time a step down must save
    float retrySeconds = 15.0f;         // after a step down that did not pay
};

class DynamicResolution {
public:
    explicit DynamicResolution(const DynamicResolutionSettings& settings = {});

    // One frame took `seconds` (real time, from the previous frame's start). Returns the scale to
    // draw the next frame at. Intervals over a second (a stall, a breakpoint) are ignored.
    float Update(float seconds);
    float Scale() const { return scale_; }
    const DynamicResolutionSettings& Settings() const { return settings_; }
    // The scale below which it will not go until the hold after a failed trial ends (0: none).
    float Floor() const { return holdLeft_ > 0.0f ? floor_ : 0.0f; }

private:
    float Snap(float scale) const;

    DynamicResolutionSettings settings_;
    float scale_;
    float elapsed_ = 0.0f;
    float sum_ = 0.0f;
    int frames_ = 0;
    // The step down being tried: the scale and mean frame time before it.
    bool trying_ = false;
    float trialScale_ = 0.0f, trialMean_ = 0.0f;
    float floor_ = 0.0f, holdLeft_ = 0.0f;
};

} // namespace Platform
