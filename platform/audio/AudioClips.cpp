#include "platform/audio/AudioClips.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Platform {

std::unique_ptr<AudioClips> AudioClips::Install(Runtime& runtime) {
    auto clips = std::make_unique<AudioClips>();
    if (Of(runtime)) Log::Warning("audio: a second clip registry replaces the first");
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

AudioClips::~AudioClips() { Detach(); }

void AudioClips::Detach() {
    if (!runtime_) return;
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
    if (!e.clip && e.make) e.clip = std::make_shared<const AudioClip>(e.make());
    return e.clip;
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
    e.make = nullptr;
    e.clip = std::move(clip);
}

void AudioClips::Register(std::string name, Recipe make) {
    if (!make) {
        Log::Warning("audio: clip \"" + name + "\" has no recipe");
        return;
    }
    Entry& e = Slot(name);
    e.make = std::move(make);
    e.clip.reset();
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

void AudioClips::Preload() {
    for (Entry& e : entries_) Made(e);
}

} // namespace Platform
