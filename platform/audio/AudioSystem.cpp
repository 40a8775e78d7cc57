/*
 * Turns the registered sources into a list of voices once a frame and submits it to the audio
 * backend. Update, run from the runtime's audio hook, first records what was heard since the last
 * frame, then advances each active source's clock, works out its left and right gains, and submits
 * the result. Sources and listeners are held as plain pointers, so they must be removed before
 * they die; their OnDisable does that. Detach ends all this once, either when the application
 * quits or in the destructor, whichever comes first.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/MathUtil.h"

namespace Platform {
namespace {
// How far a fully 3D source may pan: never quite one-sided, which sounds harsh on headphones.
constexpr float MaxPan = 0.8f;
constexpr size_t ExpectedVoices = 64;

// Always returns a backend: if the SDL device cannot be opened, the silent one takes over, and the
// setting only decides how loudly that is logged.
std::unique_ptr<AudioBackend> OpenBackend(const AudioSettings& settings) {
    if (settings.backend != AudioBackendKind::Silent) {
        std::string why;
        if (auto sdl = SdlAudioBackend::Open(settings, why)) {
            Log::Info("audio: SDL driver \"" + sdl->DriverName() + "\" at " + std::to_string(sdl->DeviceRate()) +
                      " Hz");
            return sdl;
        }
        const std::string line = "audio: " + why + "; playing silently";
        if (settings.backend == AudioBackendKind::Sdl)
            Log::Warning(line);
        else
            Log::Info(line);
    }
    return std::make_unique<SilentAudioBackend>(settings.sampleRate, settings.limiter);
}
} // namespace

std::unique_ptr<AudioSystem> AudioSystem::Install(Runtime& runtime, const AudioSettings& settings) {
    return std::make_unique<AudioSystem>(runtime, OpenBackend(settings));
}

std::unique_ptr<AudioSystem> AudioSystem::Install(Runtime& runtime, AudioBackendKind kind) {
    AudioSettings settings;
    settings.backend = kind;
    return Install(runtime, settings);
}

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(&runtime), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    // Master must be the first group, since Gains falls back to the front one for sources without
    // an output.
    groups_.emplace_back("Master", nullptr);
    voices_.reserve(ExpectedVoices);
    sources_.reserve(ExpectedVoices);
    if (runtime.GetService<AudioSystem>()) Log::Warning("audio: a second AudioSystem replaces the first");
    runtime.SetService<AudioSystem>(this);
    hook_ = runtime.AddHook(FramePhase::Audio, HookPriority::Default, [this] { Update(); });
    // The runtime unloads its scenes after this, so sources find no system and leave us alone.
    quitting_ = runtime.ApplicationQuitting.Connect([this] { Detach(); });
}

AudioSystem::~AudioSystem() { Detach(); }

// A cleared runtime_ marks the system as detached, so a second call returns at once. The recording
// is finished first, because its last stretch needs both the runtime's clock and the voices still
// sounding.
void AudioSystem::Detach() {
    if (!runtime_) return;
    if (recording_) {
        Record(runtime_->GetTime().RealtimeSinceStartup());
        StopRecording();
    }
    // Another system may have taken the service over; its registration must stay.
    if (runtime_->GetService<AudioSystem>() == this) runtime_->SetService<AudioSystem>(nullptr);
    runtime_->RemoveHook(hook_);
    quitting_.Disconnect();
    // Lets the sources register again with another system; Register would otherwise take them for
    // registered.
    for (AudioSource* s : sources_) s->registryIndex_ = -1;
    sources_.clear();
    listeners_.clear();
    voices_.clear();
    backend_->Submit(voices_); // silences everything still sounding
    runtime_ = nullptr;
}

bool AudioSystem::StartRecording(const std::filesystem::path& path) {
    // A new recording closes the one in progress.
    if (recording_) StopRecording();
    if (!runtime_) {
        Log::Error("audio: cannot record to \"" + path.string() + "\" after the audio system has shut down");
        return false;
    }
    recording_ = WavWriter::Create(path, 2, SampleRate());
    if (!recording_) {
        Log::Error("audio: cannot write the recording \"" + path.string() + "\"");
        return false;
    }
    recordingPath_ = path;
    recordedFrames_ = 0;
    captured_.clear();
    backend_->SetCapturing(true, runtime_->GetTime().RealtimeSinceStartup());
    return true;
}

bool AudioSystem::StopRecording() {
    // Nothing to stop counts as success.
    if (!recording_) return true;
    backend_->SetCapturing(false, 0.0);
    const bool ok = recording_->Close();
    recordedFrames_ = recording_->Frames();
    recording_.reset();
    if (!ok) Log::Error("audio: writing the recording \"" + recordingPath_.string() + "\" failed");
    return ok;
}

// Needs an open recording. Takes the backend's output up to now and appends it to the file,
// reusing one buffer from frame to frame.
void AudioSystem::Record(double now) {
    captured_.clear();
    backend_->Capture(now, captured_);
    if (!captured_.empty()) recording_->Write(captured_.data(), captured_.size());
    recordedFrames_ = recording_->Frames();
}

AudioMixerGroup* AudioSystem::FindGroup(std::string_view name) {
    for (AudioMixerGroup& g : groups_)
        if (g.Name() == name) return &g;
    return nullptr;
}

AudioMixerGroup& AudioSystem::Group(std::string_view name) { return Group(name, Master()); }

AudioMixerGroup& AudioSystem::Group(std::string_view name, AudioMixerGroup& parent) {
    // An existing group is returned as it is, and the parent asked for is then ignored.
    if (AudioMixerGroup* g = FindGroup(name)) return *g;
    return groups_.emplace_back(std::string(name), &parent);
}

void AudioSystem::Register(AudioSource& s) {
    if (s.registryIndex_ >= 0) return;
    s.registryIndex_ = int32_t(sources_.size());
    sources_.push_back(&s);
}

// Removes in constant time by moving the last source into the gap: of three sources, removing
// index 0 puts the one from index 2 there. Order in the list is therefore not kept.
void AudioSystem::Unregister(AudioSource& s) {
    const int32_t i = s.registryIndex_;
    // The pointer check makes sure the slot really holds this source.
    if (i < 0 || size_t(i) >= sources_.size() || sources_[size_t(i)] != &s) return;
    sources_[size_t(i)] = sources_.back();
    sources_[size_t(i)]->registryIndex_ = i;
    sources_.pop_back();
    // Must come last: when the source is itself the final entry, the move above has just written
    // its old index back.
    s.registryIndex_ = -1;
}

void AudioSystem::AddListener(AudioListener& l) {
    // Appending keeps the order of enabling, and a listener enters only once.
    if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::RemoveListener(AudioListener& l) { std::erase(listeners_, &l); }

int AudioSystem::PlayingCount() const {
    return int(std::count_if(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->IsPlaying(); }));
}

// False when the source has stopped.
bool AudioSystem::Advance(AudioSource& s, double now) {
    if (!s.playingClip_ || s.playingClip_->Empty() || s.clip != s.playingClip_) {
        // A clip swapped (or cleared) under a playing source stops it, as a new clip must be played.
        s.state_ = AudioSource::State::Stopped;
        s.time_ = 0.0;
        s.playingClip_.reset();
        s.playingFilter_.reset();
        return false;
    }
    // Real time from the later of the last update and the Play call; a Play inside a frame reads that
    // frame's start time, so it begins counting from the next frame.
    const double dt = std::max(0.0, now - s.lastRealtime_);
    // Brought up to date while paused too, so that resuming does not jump ahead by the length of
    // the pause.
    s.lastRealtime_ = now;
    if (s.state_ != AudioSource::State::Playing) return true;
    const double pitch = std::isfinite(s.pitch) ? std::clamp(double(s.pitch), 0.0, 4.0) : 1.0;
    s.time_ += dt * pitch;
    const double length = s.playingClip_->Length();
    if (s.time_ < length) return true;
    if (s.loop && length > 0.0) {
        // Keeps the overshoot so that a loop stays in time: 2.2 s in a 2 s clip goes on at 0.2 s.
        s.time_ = std::fmod(s.time_, length);
        return true;
    }
    s.state_ = AudioSource::State::Stopped;
    s.time_ = 0.0;
    s.playingClip_.reset();
    s.playingFilter_.reset();
    return false;
}

// Multiplies the source's volume, its group chain and, for the 3D share, the distance attenuation.
// Without an active listener the source is treated as 2D. A volume that is not finite gives
// silence.
void AudioSystem::Gains(const AudioSource& s, float& left, float& right) const {
    float gain = std::isfinite(s.volume) ? Math::Clamp01(s.volume) : 0.0f;
    gain *= (s.output ? *s.output : groups_.front()).EffectiveVolume();
    float pan = 0.0f;
    const float blend = std::isfinite(s.spatialBlend) ? Math::Clamp01(s.spatialBlend) : 0.0f;
    if (blend > 0.0f) {
        if (const AudioListener* listener = ActiveListener()) {
            const Transform& ear = listener->GetTransform();
            const Vector3 delta = s.GetTransform().Position() - ear.Position();
            const float distance = delta.Magnitude();
            // The floor avoids dividing by a zero distance, and the next line keeps the range from
            // turning inside out.
            const float minD = std::max(s.minDistance, 0.01f);
            const float maxD = std::max(s.maxDistance, minD);
            float attenuation;
            if (s.rolloff == AudioRolloff::Linear)
                attenuation = 1.0f - Math::InverseLerp(minD, maxD, distance);
            else
                attenuation = minD / std::clamp(distance, minD, maxD);
            // The sideways part of the unit direction: 1 directly to the right, 0 straight ahead.
            // At the listener itself there is no direction, so pan stays 0.
            if (distance > 1e-4f) pan = ear.InverseTransformDirection(delta).x / distance * MaxPan;
            // With a minimum of 1 and a distance of 4, logarithmic attenuation is 0.25; a blend of
            // 0.5 turns that into 0.625.
            gain *= Math::LerpUnclamped(1.0f, attenuation, blend);
            pan *= blend;
        }
    }
    // Only the far side is turned down. A pan of 0.8 leaves the right at full gain and the left at
    // a fifth of it.
    left = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    right = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
}

void AudioSystem::Update() {
    const double now = runtime_->GetTime().RealtimeSinceStartup();
    // Up to now with the voices as they were: what played since the last frame.
    if (recording_) Record(now);
    voices_.clear();
    for (AudioSource* s : sources_) {
        // Advance may stop the source, which then drops out of this frame's list but stays
        // registered for a later Play.
        if (s->state_ == AudioSource::State::Stopped || !Advance(*s, now)) continue;
        VoiceState v;
        v.id = s->voiceId_;
        // Points at the source's own pointer, not a copy, so the entry is good only while the
        // source lives and keeps playing.
        v.clip = &s->playingClip_;
        v.filter = &s->playingFilter_;
        v.seconds = s->time_;
        v.pitch = std::isfinite(s->pitch) ? std::clamp(s->pitch, 0.0f, 4.0f) : 1.0f;
        Gains(*s, v.gainLeft, v.gainRight);
        v.seekSerial = s->seekSerial_;
        v.loop = s->loop;
        // Paused voices are still submitted, unlike stopped ones.
        v.paused = s->state_ == AudioSource::State::Paused;
        voices_.push_back(v);
    }
    // Submitted even when empty, so that the last voice to stop falls silent.
    backend_->Submit(voices_);
}

} // namespace Platform
