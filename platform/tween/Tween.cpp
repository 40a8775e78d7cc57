/*
 * Forwards handle calls to the slot they name. Queries and controls first resolve index and
 * generation in the system, and give a neutral result or do nothing when the handle is empty or
 * its tween is gone. The sequence builders pass their own index and generation along, leave checks
 * and placement to the system, and return themselves so that calls chain.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"

namespace Platform {

bool TweenHandle::IsActive() const { return system_ && system_->Resolve(index_, generation_); }

bool TweenHandle::IsPlaying() const {
    const auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr;
    return n && !n->paused;
}

float TweenHandle::Duration() const {
    const auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr;
    return n ? float(TweenSystem::LoopLength(*n)) : 0.0f;
}

float TweenHandle::Elapsed() const {
    const auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr;
    return n ? float(n->elapsed) : 0.0f;
}

// Update skips a paused root, so its elapsed time stands still and Play carries on from the same
// point.
void TweenHandle::Pause() {
    if (auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr) n->paused = true;
}

void TweenHandle::Play() {
    if (auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr) n->paused = false;
}

void TweenHandle::Kill(bool complete) {
    auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr;
    if (!n) return;
    // The parent's item list names the child by bare slot index; freeing the slot here would let
    // another tween take it and be run by that sequence.
    if (n->parent >= 0) {
        Log::Warning("tweens: a tween inside a sequence goes with its sequence; kill the sequence");
        return;
    }
    system_->KillNode(index_, complete);
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (system_) system_->PlaceChild(index_, generation_, tween, TweenSystem::Where::Append, 0.0);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (system_) system_->PlaceChild(index_, generation_, tween, TweenSystem::Where::Join, 0.0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (system_) system_->PlaceChild(index_, generation_, tween, TweenSystem::Where::Insert, atSeconds);
    return *this;
}

// Lengthens the timeline but leaves the last start alone, so a Join after it still lines up with
// the element before the gap.
Sequence& Sequence::AppendInterval(float seconds) {
    if (system_) system_->Extend(index_, generation_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (system_) system_->Extend(index_, generation_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    if (system_) system_->AddCallback(index_, generation_, std::move(call), TweenSystem::Where::Append, 0.0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> call) {
    if (system_) system_->AddCallback(index_, generation_, std::move(call), TweenSystem::Where::Insert, atSeconds);
    return *this;
}

} // namespace Platform
