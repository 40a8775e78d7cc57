#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace Platform {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const AudioSettings& settings, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    const char* driverName = SDL_GetCurrentAudioDriver();
    const std::string driver = driverName ? driverName : "";
    if (!settings.acceptDummyDriver && (driver == "dummy" || driver == "disk")) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        why = "the SDL audio driver is \"" + driver + "\"";
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = std::clamp(settings.sampleRate, 8000, 192000);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(std::clamp(settings.bufferFrames, 64, 8192));
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(0, want.freq, driver, settings.limiter));
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        why = std::string("no audio device opened: ") + SDL_GetError();
        return nullptr; // the destructor quits the subsystem
    }
    backend->device_ = device;
    // The rate the device took, which clips are then made at and the mixer runs at.
    backend->deviceRate_ = have.freq;
    backend->mixer_ = Mixer(have.freq, settings.limiter); // devices open paused, so the callback has not run yet
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(uint32_t device, int deviceRate, std::string driver, const LimiterSettings& limiter)
    : device_(device), deviceRate_(deviceRate), driver_(std::move(driver)), mixer_(deviceRate, limiter) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing waits for a running callback, so the clips below outlive every read of them.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    backend->Fill(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void SdlAudioBackend::Fill(float* stereo, int frames) {
    MixCommand command;
    uint64_t taken = 0;
    while (queue_.TryPop(command)) {
        mixer_.Apply(command);
        ++taken;
    }
    mixer_.Render(stereo, frames);
    if (capture_) capture_->Write(stereo, 2 * size_t(frames));
    // Acknowledged only after rendering: a stop's fade-out in this block still read the clip.
    if (taken) consumed_.fetch_add(taken, std::memory_order_release);
}

bool SdlAudioBackend::Push(const MixCommand& command) {
    if (!queue_.TryPush(command)) {
        if (!warnedFull_) Log::Warning("audio: the mixer's command ring is full; changes wait a frame");
        warnedFull_ = true;
        return false;
    }
    return true;
}

void SdlAudioBackend::Submit(std::span<const VoiceState> voices) {
    slots_.Submit(voices, CommandsConsumed(), *this);
    if (queue_.Free() > 512) warnedFull_ = false;
}

void SdlAudioBackend::SetCapturing(bool on, double) {
    // Two seconds of slack: the main thread empties it every frame, so only a long stall loses any.
    std::unique_ptr<SampleRing> ring = on ? std::make_unique<SampleRing>(size_t(4 * deviceRate_)) : nullptr;
    if (device_ != 0) SDL_LockAudioDevice(device_);
    capture_.swap(ring);
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    droppedReported_ = 0;
}

void SdlAudioBackend::Capture(double, std::vector<float>& stereo) {
    if (!capture_) return;
    capture_->ReadAll(stereo);
    if (const uint64_t dropped = capture_->Dropped(); dropped > droppedReported_) {
        Log::Warning("audio: the recording fell behind the device; " + std::to_string((dropped - droppedReported_) / 2) +
                     " frames are missing from it");
        droppedReported_ = dropped;
    }
}

} // namespace Platform
