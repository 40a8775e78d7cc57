#pragma once
// One runtime's clips by name: ready-made clips, and recipes that make theirs on first use (or all at
// once with Preload). Recipes are handed the rate to make their clip at: the runtime's audio device's,
// so nothing is resampled on the way out. A name can also have a layered form (LoopLayers: loops of the
// sound at several speeds and loads), made from the registry's clips. The app installs it as a service;
// the game registers its sounds when it installs itself. Main thread only.
//
//   auto clips = AudioClips::Install(runtime);
//   clips->Register("Beep", [](int rate) { return MakeBeep(rate); });
//   source.clip = AudioClips::Get(runtime, "Beep");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/LoopLayers.h"
#include "platform/core/Event.h"

namespace Platform {

class Runtime;

class AudioClips {
public:
    using Recipe = std::function<AudioClip()>;
    using RateRecipe = std::function<AudioClip(int sampleRate)>;
    using LayersRecipe = std::function<LoopLayers(AudioClips&)>;

    // Sets the registry as the runtime's service. The caller owns it; destroy it before the runtime or
    // let the runtime's shutdown detach it.
    static std::unique_ptr<AudioClips> Install(Runtime& runtime);
    static AudioClips* Of(const Runtime& runtime);
    // The runtime's clip of that name. Null when the runtime has no registry (a run without sound),
    // and null with a warning when the registry has no such clip.
    static AudioClipPtr Get(const Runtime& runtime, std::string_view name);
    // The layered form of that name; null when there is none or no registry (quietly: a plain clip is
    // a sound too).
    static LoopLayersPtr Layers(const Runtime& runtime, std::string_view name);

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
    void Register(std::string name, RateRecipe make);
    // In registration order.
    std::vector<std::string> Names() const;
    // Makes every recipe's clip and every layered form now, so that none is made in the middle of play.
    void Preload();

    // Replaces the layered form of the name (made on first use, like a clip).
    void RegisterLayers(std::string name, LayersRecipe make);
    LoopLayersPtr Layers(std::string_view name);

    // The rate recipes make their clips at: the one set, else the runtime's audio system's, else 48 kHz.
    // Clips already made keep theirs.
    int SampleRate() const;
    void SetSampleRate(int rate) { sampleRate_ = rate; }

private:
    struct Entry {
        std::string name;
        AudioClipPtr clip;
        RateRecipe make;
    };
    struct LayersEntry {
        std::string name;
        LoopLayersPtr layers;
        LayersRecipe make;
    };
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    Entry& Slot(std::string_view name);
    const AudioClipPtr& Made(Entry& entry);
    const LoopLayersPtr& Made(LayersEntry& entry);
    void Detach();

    std::vector<Entry> entries_;
    std::vector<LayersEntry> layers_;
    int sampleRate_ = 0;
    Runtime* runtime_ = nullptr;
    Connection quitting_;
};

} // namespace Platform
