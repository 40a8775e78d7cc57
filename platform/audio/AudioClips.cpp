/*
 * Keeps named sounds and loop layers, most usefully as recipes that run on first request and whose
 * results are then cached and shared. Install publishes the registry as a runtime service, and the
 * static lookups go through that service, giving null when there is none. Get, Layers and Preload
 * all build through Made, which fixes the sample rate of a clip at the moment it is made.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Platform {

std::unique_ptr<AudioClips> AudioClips::Install(Runtime& runtime) {
    auto clips = std::make_unique<AudioClips>();
    if (Of(runtime)) Log::Warning("audio: a second clip registry replaces the first");
    // The runtime is given a raw pointer while the caller owns the registry, so Detach must
    // withdraw it before it is freed.
    runtime.SetService<AudioClips>(clips.get());
    clips->runtime_ = &runtime;
    // Scenes unload after this; whatever still asks for a clip then gets none rather than a freed registry.
    clips->quitting_ = runtime.ApplicationQuitting.Connect([raw = clips.get()] { raw->Detach(); });
    return clips;
}

AudioClips* AudioClips::Of(const Runtime& runtime) { return runtime.GetService<AudioClips>(); }

AudioClipPtr AudioClips::Get(const Runtime& runtime, std::string_view name) {
    AudioClips* clips = Of(runtime);
    return clips ? clips->Get(name) : nullptr;
}

LoopLayersPtr AudioClips::Layers(const Runtime& runtime, std::string_view name) {
    AudioClips* clips = Of(runtime);
    return clips ? clips->Layers(name) : nullptr;
}

AudioClips::~AudioClips() { Detach(); }

int AudioClips::SampleRate() const {
    // A rate set on the registry wins, then the audio system's, then the synth default.
    if (sampleRate_ > 0) return sampleRate_;
    if (runtime_)
        if (const AudioSystem* audio = AudioSystem::Of(*runtime_)) return audio->SampleRate();
    return Synth::DefaultRate;
}

void AudioClips::Detach() {
    // Runs on quitting and again from the destructor; the second call stops here.
    if (!runtime_) return;
    // A registry that has been replaced must not remove its successor.
    if (Of(*runtime_) == this) runtime_->SetService<AudioClips>(nullptr);
    quitting_.Disconnect();
    runtime_ = nullptr;
}

AudioClips::Entry* AudioClips::Find(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

const AudioClips::Entry* AudioClips::Find(std::string_view name) const {
    return const_cast<AudioClips*>(this)->Find(name);
}

AudioClips::Entry& AudioClips::Slot(std::string_view name) {
    if (Entry* e = Find(name)) return *e;
    return entries_.emplace_back(Entry{std::string(name), nullptr, {}});
}

const AudioClipPtr& AudioClips::Made(Entry& e) {
    // Runs the recipe once; a later change of sample rate does not remake the clip.
    if (!e.clip && e.make) e.clip = std::make_shared<const AudioClip>(e.make(SampleRate()));
    return e.clip;
}

const LoopLayersPtr& AudioClips::Made(LayersEntry& e) {
    // The recipe receives this registry, so it can request clips, which are made in turn.
    if (!e.layers && e.make) e.layers = std::make_shared<const LoopLayers>(e.make(*this));
    return e.layers;
}

AudioClipPtr AudioClips::Get(std::string_view name) {
    if (Entry* e = Find(name)) return Made(*e);
    Log::Warning("audio: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

bool AudioClips::Has(std::string_view name) const { return Find(name) != nullptr; }

void AudioClips::Register(AudioClipPtr clip) {
    if (!clip) {
        Log::Warning("audio: a null clip cannot be registered");
        return;
    }
    Entry& e = Slot(clip->Name());
    // Dropping the recipe leaves the given clip as the only source. Holders of a replaced clip
    // keep it alive through their own pointers.
    e.make = nullptr;
    e.clip = std::move(clip);
}

void AudioClips::Register(std::string name, Recipe make) {
    // Checked before wrapping, because the wrapper below would count as a recipe even around an
    // empty one.
    if (!make) {
        Log::Warning("audio: clip \"" + name + "\" has no recipe");
        return;
    }
    Register(std::move(name), RateRecipe([make = std::move(make)](int) { return make(); }));
}

void AudioClips::Register(std::string name, RateRecipe make) {
    if (!make) {
        Log::Warning("audio: clip \"" + name + "\" has no recipe");
        return;
    }
    Entry& e = Slot(name);
    e.make = std::move(make);
    // The next request makes the clip anew, but layers already made are not rebuilt.
    e.clip.reset();
}

void AudioClips::RegisterLayers(std::string name, LayersRecipe make) {
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const LayersEntry& e) { return e.name == name; });
    if (it == layers_.end()) it = layers_.insert(layers_.end(), LayersEntry{std::move(name), nullptr, {}});
    it->make = std::move(make);
    it->layers.reset();
}

// Unlike Get, an unknown name gives null without a warning.
LoopLayersPtr AudioClips::Layers(std::string_view name) {
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const LayersEntry& e) { return e.name == name; });
    return it == layers_.end() ? nullptr : Made(*it);
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

// Moves the cost of making sounds here from their first use. Call it once the intended sample rate
// is available, as the clips made here keep theirs.
void AudioClips::Preload() {
    for (Entry& e : entries_) Made(e);
    for (LayersEntry& e : layers_) Made(e);
}

} // namespace Platform
