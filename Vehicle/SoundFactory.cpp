/*
 * Plays short clips through a pool of audio sources kept on one game object. Play finds the
 * runtime's instance and the named clip and hands over to PlayAudio, which takes an idle source or
 * adds one, moves it to the active list and starts a timed routine that moves it back. The two
 * lists are the shared state: activating and deactivating a source go in pairs, so that it sits in
 * one list at a time.
 */
#include "Vehicle/SoundFactory.h"

#include <algorithm>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Runtime.h"

using namespace Platform;

SoundFactory* SoundFactory::Instance(const Runtime& runtime) { return InstanceSlot<SoundFactory>::Get(runtime); }

AudioClipPtr SoundFactory::Named(const Runtime& runtime, std::string_view clip) {
    AudioClips* clips = AudioClips::Of(runtime);
    return clips && clips->Has(clip) ? clips->Get(clip) : nullptr;
}

void SoundFactory::Play(const Runtime& runtime, std::string_view clip, bool isFinish) {
    SoundFactory* sounds = Instance(runtime);
    if (!sounds) return;
    if (AudioClipPtr made = Named(runtime, clip)) sounds->PlayAudio(made, isFinish);
}

void SoundFactory::OnCreate() {
    // A second instance destroys itself before it registers or collects sources, so the first one
    // keeps its place and its pool.
    if (SoundFactory* other = Instance(GetRuntime()); other && other != this) {
        GetRuntime().Destroy(*this);
        return;
    }
    InstanceSlot<SoundFactory>::Register(GetRuntime(), *this);
    GetRuntime().DontDestroyOnLoad(GetGameObject());
    std::vector<AudioSource*> sources;
    GetGameObject().GetComponents<AudioSource>(sources);
    for (AudioSource* s : sources) _availableAudioSources.emplace_back(s);
}

void SoundFactory::OnDestroy() { InstanceSlot<SoundFactory>::Unregister(GetRuntime(), *this); }

void SoundFactory::PlayAudio(const AudioClipPtr& clip, bool isFinish) {
    // Sources destroyed while idle are dropped first, so the front entry is either live or absent.
    std::erase_if(_availableAudioSources, [](const Ref<AudioSource>& s) { return s.IsNull(); });
    AudioSource* source = _availableAudioSources.empty() ? nullptr : _availableAudioSources.front().Get();
    if (!source) {
        source = &GetGameObject().AddComponent<AudioSource>();
        source->playOnCreate = false;
    }
    // Set on every play, because a reused source still has the group of its previous clip.
    source->output = isFinish ? _finishMixer : _defaultMixer;
    source->clip = clip;
    ActivateSource(*source);
    DeactivateSourceAfterSeconds(clip ? clip->Length() : 0.0f, *source);
}

void SoundFactory::ActivateSource(AudioSource& source) {
    const Ref<AudioSource> ref(&source);
    if (auto it = std::find(_availableAudioSources.begin(), _availableAudioSources.end(), ref);
        it != _availableAudioSources.end())
        _availableAudioSources.erase(it);
    _activeAudioSources.push_back(ref);
    source.Play();
}

void SoundFactory::DeactivateSource(AudioSource& source) {
    const Ref<AudioSource> ref(&source);
    _availableAudioSources.push_back(ref);
    if (auto it = std::find(_activeAudioSources.begin(), _activeAudioSources.end(), ref); it != _activeAudioSources.end())
        _activeAudioSources.erase(it);
    source.clip.reset();
    source.Stop();
}

void SoundFactory::DeactivateSourceAfterSeconds(float seconds, AudioSource& source) {
    StartRoutine(ReturnAfter(seconds, &source));
}

// Holds a Ref rather than a bare pointer, since the source may be destroyed during the wait; in
// that case nothing is returned to the pool.
Routine SoundFactory::ReturnAfter(float seconds, Ref<AudioSource> source) {
    co_await WaitRealSeconds(seconds); // a paused game clock does not hold the pool up
    if (AudioSource* s = source.Get()) DeactivateSource(*s);
}
