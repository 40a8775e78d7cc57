#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace Platform {

DynamicResolution::DynamicResolution(const DynamicResolutionSettings& settings) : settings_(settings) {
    settings_.minScale = std::clamp(settings_.minScale, 0.25f, 1.0f);
    settings_.maxScale = std::clamp(settings_.maxScale, settings_.minScale, 1.0f);
    scale_ = std::clamp(settings_.startScale, settings_.minScale, settings_.maxScale);
}

float DynamicResolution::Update(float seconds) {
    if (!(seconds > 0.0f) || seconds > 1.0f) return scale_;
    elapsed_ += seconds;
    sum_ += seconds;
    ++frames_;
    if (elapsed_ < settings_.settleSeconds) return scale_;
    const float mean = sum_ / float(frames_);
    elapsed_ = sum_ = 0.0f;
    frames_ = 0;
    float next = scale_;
    if (mean > settings_.targetSeconds * settings_.slowerThan)
        next -= settings_.step;
    else if (mean < settings_.targetSeconds * settings_.fasterThan)
        next += settings_.step;
    // Whole steps, so a scale read back is always one of a few exact values.
    next = std::round(next / settings_.step) * settings_.step;
    scale_ = std::clamp(next, settings_.minScale, settings_.maxScale);
    return scale_;
}

} // namespace Platform
