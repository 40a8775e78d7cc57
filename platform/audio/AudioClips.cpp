#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <mutex>

#include "platform/audio/GameClips.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<AudioClipPtr> clips;
    bool built = false;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

void Put(Registry& r, AudioClipPtr clip) {
    auto it = std::find_if(r.clips.begin(), r.clips.end(), [&](const AudioClipPtr& c) { return c->Name() == clip->Name(); });
    if (it != r.clips.end())
        *it = std::move(clip);
    else
        r.clips.push_back(std::move(clip));
}

// Caller holds the lock.
void BuildOnce(Registry& r) {
    if (r.built) return;
    r.built = true;
    for (const GameClips::Recipe& recipe : GameClips::Recipes()) {
        // A clip the game registered first keeps its place.
        const bool taken = std::any_of(r.clips.begin(), r.clips.end(),
                                       [&](const AudioClipPtr& c) { return c->Name() == recipe.name; });
        if (!taken) r.clips.push_back(std::make_shared<const AudioClip>(recipe.make()));
    }
}

} // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    BuildOnce(r);
    for (const AudioClipPtr& c : r.clips)
        if (c->Name() == name) return c;
    Log::Warning("audio: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

bool AudioClips::Has(std::string_view name) {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    BuildOnce(r);
    return std::any_of(r.clips.begin(), r.clips.end(), [&](const AudioClipPtr& c) { return c->Name() == name; });
}

void AudioClips::Register(AudioClipPtr clip) {
    if (!clip) {
        Log::Warning("audio: a null clip cannot be registered");
        return;
    }
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    Put(r, std::move(clip));
}

std::vector<std::string> AudioClips::Names() {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    BuildOnce(r);
    std::vector<std::string> names;
    for (const AudioClipPtr& c : r.clips) names.push_back(c->Name());
    return names;
}

void AudioClips::Preload() {
    Registry& r = Instance();
    std::lock_guard lock(r.mutex);
    BuildOnce(r);
}

} // namespace Platform
