#pragma once
// One runtime's clips by name: ready-made clips, and recipes that make theirs on first use (or all at
// once with Preload). The app installs it as a service; the game registers its sounds when it installs
// itself. Main thread only.
//
//   auto clips = AudioClips::Install(runtime);
//   clips->Register("Beep", MakeBeep);
//   source.clip = AudioClips::Get(runtime, "Beep");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"

namespace Platform {

class Runtime;

class AudioClips {
public:
    using Recipe = std::function<AudioClip()>;

    // Sets the registry as the runtime's service. The caller owns it; destroy it before the runtime or
    // let the runtime's shutdown detach it.
    static std::unique_ptr<AudioClips> Install(Runtime& runtime);
    static AudioClips* Of(const Runtime& runtime);
    // The runtime's clip of that name. Null when the runtime has no registry (a run without sound),
    // and null with a warning when the registry has no such clip.
    static AudioClipPtr Get(const Runtime& runtime, std::string_view name);

    AudioClips() = default;
    AudioClips(const AudioClips&) = delete;
    AudioClips& operator=(const AudioClips&) = delete;
    ~AudioClips();

    // Null, with a warning, for an unknown name. A recipe's clip is made on the first call.
    AudioClipPtr Get(std::string_view name);
    bool Has(std::string_view name) const;
    // Both replace whatever was registered under the name before. A ready clip is kept under its own name.
    void Register(AudioClipPtr clip);
    void Register(std::string name, Recipe make);
    // In registration order.
    std::vector<std::string> Names() const;
    // Makes every recipe's clip now, so that none is made in the middle of play.
    void Preload();

private:
    struct Entry {
        std::string name;
        AudioClipPtr clip;
        Recipe make;
    };
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    Entry& Slot(std::string_view name);
    static const AudioClipPtr& Made(Entry& entry);
    void Detach();

    std::vector<Entry> entries_;
    Runtime* runtime_ = nullptr;
    Connection quitting_;
};

} // namespace Platform
