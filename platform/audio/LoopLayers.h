#pragma once
// One sound as several loops made at different speeds and loads: an engine at idle, low, mid and high
// revs, on and off the throttle. A player keeps them all running and crossfades the two speeds around
// the one it is at (and, at each, the two loads around its load), each pitched to that speed, so the
// timbre changes with the speed as the real thing's does instead of one loop being sped up. The
// layers share one filter of fixed resonances, heard after the pitch.
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFilter.h"

namespace Platform {

struct LoopLayer {
    AudioClipPtr clip;
    float speed = 1.0f; // the speed the loop was made at: at speed s it plays at pitch s / speed
    float load = 1.0f;  // 0..1, the load it was made at; a speed with one layer serves every load
};

struct LoopLayers {
    std::vector<LoopLayer> layers;
    AudioFilterPtr filter;

    // For a speed (> 0) and a load (0..1): each layer's gain and pitch, into spans as long as the
    // layers. The gains are equal-power crossfades: between the two nearest speeds on a logarithmic
    // scale (only the lowest below it, the highest above), then between the two nearest loads there.
    void Mix(float speed, float load, std::span<float> gains, std::span<float> pitches) const;
};

using LoopLayersPtr = std::shared_ptr<const LoopLayers>;

} // namespace Platform
