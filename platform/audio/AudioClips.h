#pragma once
// Process-wide clips by name: the game's synthesised sounds (see GameClips.h) plus any the game
// registers itself. Main thread use is the norm; access is serialised all the same.
//
//   source.clip = AudioClips::Get("Crash");
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioClips {
public:
    // Null, with a warning, for an unknown name. Builds the game's clips on first use.
    static AudioClipPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    // Under the clip's own name, replacing one of that name.
    static void Register(AudioClipPtr clip);
    static std::vector<std::string> Names();
    // Makes the game's clips now (the audio system does this at install) rather than on first Get.
    static void Preload();
};

} // namespace Platform
