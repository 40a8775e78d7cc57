/*
 * Compares the voices wanted this frame with what each slot last sent, and pushes only the
 * differences. A slot turns Busy when its Start is accepted, Stopping when its voice is absent
 * from a frame, and Free once the consumer has got past the stop. Submit recycles first, then
 * matches and marks slots, then stops the unmarked ones. A slot's record changes only after a
 * successful push, so a refused command arises again from the same comparison next frame.
 */
#include "platform/audio/VoiceSlots.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
// Gain and pitch changes smaller than this are not worth a command, except reaching silence itself,
// which lets the mixer stop mixing the voice.
constexpr float ParameterTolerance = 1e-4f;

// 0.5 against 0.50005 is no difference, but 0 against 0.00005 is. Callers compare with the last
// value sent, so a slow drift is sent once it adds up.
bool Differs(float a, float b) { return std::fabs(a - b) > ParameterTolerance || ((a == 0.0f) != (b == 0.0f)); }
} // namespace

bool VoiceSlots::Push(MixCommandSink& sink, const MixCommand& command) {
    if (!sink.Push(command)) return false;
    // Refused commands are not counted, so this total stays comparable with the consumer's count
    // of commands taken.
    ++pushed_;
    return true;
}

void VoiceSlots::Recycle(uint64_t consumed) {
    for (Slot& slot : slots_)
        if (slot.state == SlotState::Stopping && consumed >= slot.stopSequence) {
            slot.clip.reset();
            slot.filter.reset();
            slot.state = SlotState::Free;
        }
}

int VoiceSlots::BusyVoices() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == SlotState::Busy; }));
}

void VoiceSlots::Submit(std::span<const VoiceState> voices, uint64_t consumed, MixCommandSink& sink) {
    Recycle(consumed);
    for (Slot& slot : slots_) slot.seen = false;
    for (const VoiceState& v : voices) {
        // Stopping slots do not match, so an id that returns during its fade-out starts afresh in
        // another slot.
        auto it = std::find_if(slots_.begin(), slots_.end(),
                               [&](const Slot& s) { return s.state == SlotState::Busy && s.voiceId == v.id; });
        if (it == slots_.end()) {
            if (!v.clip || !*v.clip) continue;
            it = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == SlotState::Free; });
            if (it == slots_.end()) continue; // every voice busy: this one stays unheard until one frees
            const AudioFilterPtr* filter = v.filter && *v.filter ? v.filter : nullptr;
            MixCommand start;
            start.type = MixCommand::Type::Start;
            start.voice = uint16_t(it - slots_.begin());
            start.clip = v.clip->get();
            start.filter = filter ? filter->get() : nullptr;
            start.seconds = v.seconds;
            start.pitch = v.pitch;
            start.gainLeft = v.gainLeft;
            start.gainRight = v.gainRight;
            start.loop = v.loop;
            start.paused = v.paused;
            // The slot is still Free here, so the next Submit tries again with the position given
            // then.
            if (!Push(sink, start)) continue;
            Slot& slot = *it;
            slot.state = SlotState::Busy;
            slot.voiceId = v.id;
            // The command carries a bare pointer; this reference keeps the clip alive behind it.
            slot.clip = *v.clip;
            slot.filter = filter ? *filter : nullptr;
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
        // Positions are not compared, since the mixer advances them itself; only a new serial asks
        // for a jump.
        if (slot.seekSerial != v.seekSerial) {
            MixCommand seek;
            seek.type = MixCommand::Type::Seek;
            seek.voice = index;
            seek.seconds = v.seconds;
            if (Push(sink, seek)) slot.seekSerial = v.seekSerial;
        }
        if (Differs(slot.pitch, v.pitch) || Differs(slot.gainLeft, v.gainLeft) || Differs(slot.gainRight, v.gainRight) ||
            slot.loop != v.loop || slot.paused != v.paused) {
            MixCommand update;
            update.type = MixCommand::Type::Update;
            update.voice = index;
            // Update overwrites all five values in the mixer, so each is filled in even if just
            // one changed.
            update.pitch = v.pitch;
            update.gainLeft = v.gainLeft;
            update.gainRight = v.gainRight;
            update.loop = v.loop;
            update.paused = v.paused;
            if (Push(sink, update)) {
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
        if (!Push(sink, stop)) continue; // tried again next frame
        slot.state = SlotState::Stopping;
        // Push has already counted the stop, so this is the stop's own number.
        slot.stopSequence = pushed_;
    }
}

} // namespace Platform
