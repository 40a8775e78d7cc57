#pragma once
// The audio service: mixer groups, the registry of live sources and listeners, and the frame hook that
// advances every playing source and hands the voices to the backend. Installed once by the app:
//
//   auto audio = AudioSystem::Install(runtime);              // SDL device, or silent without one
//   source.output = &audio->Group("Effects");                  // reached later via AudioSystem::Of
//
// The hook runs in the Audio phase: after LateUpdate and the destroy flush, so the listener has its
// final pose for the frame and destroyed sources are already gone, and before Render, whose buffer
// swap may wait for the display and would delay every new sound by that wait. Main thread only.
//
// The final mix can be recorded to a WAV file (StartRecording): what the device plays, or without a
// device the same mix made on the main thread for exactly the time the run covers.
#include <deque>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSettings.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"

namespace Platform {

class AudioSource;
class AudioListener;
class WavWriter;

class AudioSystem {
public:
    // Opens the backend the settings ask for (falling back to silent), sets the service and adds the
    // frame hook. The caller owns the result; destroy it before the runtime or let the runtime's
    // shutdown detach it.
    static std::unique_ptr<AudioSystem> Install(Runtime& runtime, const AudioSettings& settings = {});
    static std::unique_ptr<AudioSystem> Install(Runtime& runtime, AudioBackendKind kind);
    static AudioSystem* Of(const Runtime& runtime) { return runtime.GetService<AudioSystem>(); }

    AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    AudioBackend& Backend() { return *backend_; }
    bool IsSilent() const { return backend_->IsSilent(); }
    // Frames per second of the mix (the device's actual rate): what clips are best made at.
    int SampleRate() const { return backend_->SampleRate(); }

    // Writes the final mix, 16-bit stereo at SampleRate(), to the file from now until StopRecording or
    // the system goes. False, with an error line, when the file cannot be written; a recording already
    // running is finished first.
    bool StartRecording(const std::filesystem::path& path);
    // Finishes the file; false (with an error line) if writing it failed along the way.
    bool StopRecording();
    bool IsRecording() const { return recording_ != nullptr; }
    // Frames written to the current (or last) recording.
    int64_t RecordedFrames() const { return recordedFrames_; }

    AudioMixerGroup& Master() { return groups_.front(); }
    // The named group, made under Master when missing. "Master" is the master group.
    AudioMixerGroup& Group(std::string_view name);
    AudioMixerGroup& Group(std::string_view name, AudioMixerGroup& parent);
    AudioMixerGroup* FindGroup(std::string_view name);

    AudioListener* ActiveListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    int PlayingCount() const;

    // The frame hook: brings every source's clock up to this frame's real time and submits the voices.
    void Update();

private:
    friend class AudioSource;
    friend class AudioListener;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    uint32_t NextVoiceId() { return ++voiceIds_ == 0 ? ++voiceIds_ : voiceIds_; }
    void Detach();
    bool Advance(AudioSource& source, double now);
    void Gains(const AudioSource& source, float& left, float& right) const;
    void Record(double now);

    Runtime* runtime_;
    std::unique_ptr<AudioBackend> backend_;
    std::deque<AudioMixerGroup> groups_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<VoiceState> voices_;
    HookId hook_ = 0;
    Connection quitting_;
    uint32_t voiceIds_ = 0;
    std::unique_ptr<WavWriter> recording_;
    std::filesystem::path recordingPath_;
    std::vector<float> captured_;
    int64_t recordedFrames_ = 0;
};

} // namespace Platform
