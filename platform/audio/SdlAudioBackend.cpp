#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace Platform {
namespace {
// Gain and pitch changes smaller than this are not worth a command.
constexpr float ParameterTolerance = 1e-4f;

bool Differs(float a, float b) { return std::fabs(a - b) > ParameterTolerance; }
} // namespace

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
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(0, want.freq, driver));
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
    backend->deviceRate_ = have.freq;
    backend->mixer_ = Mixer(have.freq); // devices open paused, so the callback has not run yet
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(uint32_t device, int deviceRate, std::string driver)
    : device_(device), deviceRate_(deviceRate), driver_(std::move(driver)), mixer_(deviceRate) {}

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
    // Acknowledged only after rendering: a stop's fade-out in this block still read the clip.
    if (taken) consumed_.fetch_add(taken, std::memory_order_release);
}

bool SdlAudioBackend::Push(const MixCommand& command) {
    if (!queue_.TryPush(command)) {
        if (!warnedFull_) Log::Warning("audio: the mixer's command ring is full; changes wait a frame");
        warnedFull_ = true;
        return false;
    }
    ++pushed_;
    return true;
}

void SdlAudioBackend::RecycleStoppedSlots() {
    const uint64_t done = consumed_.load(std::memory_order_acquire);
    for (Slot& slot : slots_)
        if (slot.state == SlotState::Stopping && done >= slot.stopSequence) {
            slot.clip.reset();
            slot.state = SlotState::Free;
        }
}

int SdlAudioBackend::BusyVoices() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == SlotState::Busy; }));
}

void SdlAudioBackend::Submit(std::span<const VoiceState> voices) {
    RecycleStoppedSlots();
    for (Slot& slot : slots_) slot.seen = false;
    for (const VoiceState& v : voices) {
        auto it = std::find_if(slots_.begin(), slots_.end(),
                               [&](const Slot& s) { return s.state == SlotState::Busy && s.voiceId == v.id; });
        if (it == slots_.end()) {
            if (!v.clip || !*v.clip) continue;
            it = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == SlotState::Free; });
            if (it == slots_.end()) continue; // every voice busy: this one stays unheard until one frees
            MixCommand start;
            start.type = MixCommand::Type::Start;
            start.voice = uint16_t(it - slots_.begin());
            start.clip = v.clip->get();
            start.seconds = v.seconds;
            start.pitch = v.pitch;
            start.gainLeft = v.gainLeft;
            start.gainRight = v.gainRight;
            start.loop = v.loop;
            start.paused = v.paused;
            if (!Push(start)) continue;
            Slot& slot = *it;
            slot.state = SlotState::Busy;
            slot.voiceId = v.id;
            slot.clip = *v.clip;
            slot.seekSerial = v.seekSerial;
            slot.pitch = v.pitch;
            slot.gainLeft = v.gainLeft;
            slot.gainRight = v.gainRight;
            slot.loop = v.loop;
            slot.paused = v.paused;
            slot.seen = true;
            continue;
        }
        Slot& slot = *it;
        slot.seen = true;
        const uint16_t index = uint16_t(it - slots_.begin());
        if (slot.seekSerial != v.seekSerial) {
            MixCommand seek;
            seek.type = MixCommand::Type::Seek;
            seek.voice = index;
            seek.seconds = v.seconds;
            if (Push(seek)) slot.seekSerial = v.seekSerial;
        }
        if (Differs(slot.pitch, v.pitch) || Differs(slot.gainLeft, v.gainLeft) || Differs(slot.gainRight, v.gainRight) ||
            slot.loop != v.loop || slot.paused != v.paused) {
            MixCommand update;
            update.type = MixCommand::Type::Update;
            update.voice = index;
            update.pitch = v.pitch;
            update.gainLeft = v.gainLeft;
            update.gainRight = v.gainRight;
            update.loop = v.loop;
            update.paused = v.paused;
            if (Push(update)) {
                slot.pitch = v.pitch;
                slot.gainLeft = v.gainLeft;
                slot.gainRight = v.gainRight;
                slot.loop = v.loop;
                slot.paused = v.paused;
            }
        }
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.state != SlotState::Busy || slot.seen) continue;
        MixCommand stop;
        stop.type = MixCommand::Type::Stop;
        stop.voice = uint16_t(i);
        if (!Push(stop)) continue; // tried again next frame
        slot.state = SlotState::Stopping;
        slot.stopSequence = pushed_;
    }
    if (queue_.Free() > 512) warnedFull_ = false;
}

} // namespace Platform
