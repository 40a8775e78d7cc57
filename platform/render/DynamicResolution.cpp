/*
 * Averages the frame times passed to Update and, once per settle period, makes at most one change
 * of scale. A step down arms a trial, which the next period judges before it considers another
 * step, so Update needs one call per frame, with the scale it last returned in use.
 */
#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace Platform {

DynamicResolution::DynamicResolution(const DynamicResolutionSettings& settings) : settings_(settings) {
    // The order matters: maxScale is bounded by the already clamped minScale, and the later clamps
    // rely on both.
    settings_.minScale = std::clamp(settings_.minScale, 0.25f, 1.0f);
    settings_.maxScale = std::clamp(settings_.maxScale, settings_.minScale, 1.0f);
    if (!(settings_.step > 0.0f)) settings_.step = 0.05f;
    settings_.firstScaleBelowFull = std::clamp(settings_.firstScaleBelowFull, settings_.minScale, settings_.maxScale);
    scale_ = std::clamp(settings_.startScale, settings_.minScale, settings_.maxScale);
}

float DynamicResolution::Snap(float scale) const {
    // Whole steps, so a scale read back is always one of a few exact values.
    return std::clamp(std::round(scale / settings_.step) * settings_.step, settings_.minScale, settings_.maxScale);
}

float DynamicResolution::Update(float seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0.0f) || seconds > 1.0f) return scale_;
    elapsed_ += seconds;
    sum_ += seconds;
    ++frames_;
    if (elapsed_ < settings_.settleSeconds) return scale_;
    const float period = elapsed_, mean = sum_ / float(frames_);
    elapsed_ = sum_ = 0.0f;
    frames_ = 0;
    if (holdLeft_ > 0.0f) holdLeft_ -= period;

    if (trying_) {
        trying_ = false;
        // With a mean of 20 ms before the step and minGain 0.04 the limit is 19.2 ms, so 19.5 ms
        // undoes the step.
        if (mean > trialMean_ * (1.0f - settings_.minGain)) {
            // Fewer pixels did not shorten the frames: back up, and stay there for a while.
            scale_ = trialScale_;
            floor_ = trialScale_;
            holdLeft_ = settings_.retrySeconds;
            return scale_;
        }
    }
    if (mean > settings_.targetSeconds * settings_.slowerThan) {
        if (holdLeft_ > 0.0f && scale_ <= floor_ + 1e-4f) return scale_;
        const bool full = scale_ >= 1.0f - 1e-4f;
        // With the default settings, full scale gives min(0.75, 0.95) = 0.75, and the next step
        // down gives 0.70.
        const float next = Snap(full ? std::min(settings_.firstScaleBelowFull, scale_ - settings_.step) : scale_ - settings_.step);
        if (next < scale_ - 1e-4f) {
            trying_ = true;
            trialScale_ = scale_;
            trialMean_ = mean;
            scale_ = next;
        }
    } else if (mean < settings_.targetSeconds * settings_.fasterThan) {
        scale_ = Snap(scale_ + settings_.step);
    }
    return scale_;
}

} // namespace Platform
