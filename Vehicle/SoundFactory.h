#pragma once
// The pool of audio sources that plays one-shot clips (checkpoints, level ends) through one of two
// mixer groups. One instance per runtime lives from the first scene that has it to the end of the game;
// the runtime holds it (Instance) and forgets it when it is destroyed.
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Platform {
class Runtime;
class AudioMixerGroup;
class AudioSource;
} // namespace Platform

class SoundFactory : public Platform::Component {
public:
    // Null until a scene has created one.
    static SoundFactory* Instance(const Platform::Runtime& runtime);
    static SoundFactory* Of(const Platform::Runtime& runtime) { return Instance(runtime); }
    // The registry's clip of that name, or null (quietly) when there is no registry or no such clip:
    // a level built without the game's sounds plays nothing rather than warning at each event.
    static Platform::AudioClipPtr Named(const Platform::Runtime& runtime, std::string_view clip);
    // Plays the named clip once on the runtime's pool; nothing when there is no pool or no such clip.
    static void Play(const Platform::Runtime& runtime, std::string_view clip, bool isFinish = false);

    Platform::AudioMixerGroup* _defaultMixer = nullptr;
    Platform::AudioMixerGroup* _finishMixer = nullptr;

    // Plays the clip once on an idle source (a new one when all are busy) and takes the source back
    // after the clip's length in real time.
    void PlayAudio(const Platform::AudioClipPtr& clip, bool isFinish);
    void ActivateSource(Platform::AudioSource& source);
    void DeactivateSource(Platform::AudioSource& source);
    void DeactivateSourceAfterSeconds(float seconds, Platform::AudioSource& source);

    size_t ActiveCount() const { return _activeAudioSources.size(); }
    size_t AvailableCount() const { return _availableAudioSources.size(); }
    size_t PoolSize() const { return ActiveCount() + AvailableCount(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Routine ReturnAfter(float seconds, Platform::Ref<Platform::AudioSource> source);

    std::vector<Platform::Ref<Platform::AudioSource>> _activeAudioSources;
    std::vector<Platform::Ref<Platform::AudioSource>> _availableAudioSources;
};
