#pragma once
// Synthesising the game's clips is most of the time it takes to assemble the game under the
// sanitizers, and tests assemble it hundreds of times (a kill-point sweep twice a point). A clip
// depends only on its recipe and the sample rate, and an assembly's recipes are the game's, so a
// test process makes each clip once: the assembly is built with preloading off, then adopts the
// clips made before and preloads the rest, as the game does before its first scene.
#include <map>
#include <string>
#include <utility>

#include "platform/audio/AudioClips.h"
#include "platform/core/Runtime.h"

namespace TestSupport {

inline void PreloadGameClips(const Platform::Runtime& runtime) {
    static std::map<std::pair<std::string, int>, Platform::AudioClipPtr> made;
    Platform::AudioClips& clips = *Platform::AudioClips::Of(runtime);
    const int rate = clips.SampleRate();
    for (const std::string& name : clips.Names()) {
        const auto it = made.find({name, rate});
        if (it != made.end()) clips.Register(it->second);
    }
    clips.Preload();
    for (const std::string& name : clips.Names()) {
        Platform::AudioClipPtr clip = clips.Get(name);
        if (clip && clip->Name() == name && clip->SampleRate() == rate) made.emplace(std::pair{name, rate}, std::move(clip));
    }
}

} // namespace TestSupport
