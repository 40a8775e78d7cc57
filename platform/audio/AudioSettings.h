#pragma once
// How the audio system opens its output. Runtime state lives in AudioSystem.
#include "platform/audio/Limiter.h"

namespace Platform {

enum class AudioBackendKind {
    Auto,   // the SDL device when there is one, else silent (one info line)
    Sdl,    // the SDL device; falls back to silent with a warning
    Silent, // no device: playback time advances, nothing is heard
};

struct AudioSettings {
    AudioBackendKind backend = AudioBackendKind::Auto;
    int sampleRate = 48000;  // asked of the device; it may choose another. The silent backend's rate.
    int bufferFrames = 512;  // per callback, about 10.7 ms at 48 kHz
    // The SDL "dummy" driver plays nothing; by default it counts as no device.
    bool acceptDummyDriver = false;
    LimiterSettings limiter; // the mix's headroom and ceiling
};

} // namespace Platform
