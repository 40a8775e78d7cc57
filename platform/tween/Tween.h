#pragma once
// Handles to tweens and sequences in a TweenSystem. A handle is a slot index and a generation: once the
// tween has completed or been killed the handle reads as inactive and every call on it does nothing.
// Settings (ease, delay, loops, clock, callbacks) are set right after creation, before the first frame
// runs the tween and before it is put into a sequence.
//
//   Sequence pop = Tweens::CreateSequence();
//   pop.Append(Tweens::Scale(button, 1.2f, 0.15f))
//      .Append(Tweens::Scale(button, 1.0f, 0.1f).SetEase(Ease::InQuad))
//      .AppendCallback([this] { OnPopped(); });
//
// Handles must not be used after their TweenSystem is destroyed.
#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace Platform {

class TweenSystem;

enum class LoopType : uint8_t {
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // odd loops run back; an even count ends on the start value
};

// Which clock advances a tween (set on the outermost sequence; nested tweens follow it).
enum class TweenClock : uint8_t {
    Game, // scaled delta time: stops at time scale 0
    Real, // unscaled delta time
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Created and not yet completed or killed.
    bool IsActive() const;
    bool IsPlaying() const; // active and not paused
    // One loop, without delay; for a sequence its timeline length.
    float Duration() const;
    // Seconds run so far (outermost tweens only), delay included.
    float Elapsed() const;

    void Pause();
    void Play();
    // Stops the tween. With complete, it first jumps to its end (values and callbacks); otherwise
    // OnComplete is not called. OnKill is called either way. Killing a tween inside a sequence is
    // refused: kill the sequence.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.system_ == b.system_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

protected:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    TweenSystem* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// The chainable settings shared by tweens and sequences.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // count -1 loops for ever (not allowed inside a sequence, where it counts as 1).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    Self& SetClock(TweenClock clock);
    Self& SetRealTime(bool real = true) { return SetClock(real ? TweenClock::Real : TweenClock::Game); }
    // The tween dies, without OnComplete, once the target reads null (destroyed object or component).
    Self& SetTarget(const Object* target);
    Self& OnComplete(std::function<void()> call);
    Self& OnKill(std::function<void()> call);

protected:
    TweenSettings() = default;
    TweenSettings(TweenSystem* system, uint32_t index, uint32_t generation) : TweenHandle(system, index, generation) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenSettings<Tween> {
public:
    Tween() = default;

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation) : TweenSettings(system, index, generation) {}
};

class Sequence final : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the last appended (or joined or inserted) element, running alongside it.
    Sequence& Join(const TweenHandle& tween);
    // At a fixed time on the timeline.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already in the sequence later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float atSeconds, std::function<void()> call);

private:
    friend class TweenSystem;
    Sequence(TweenSystem* system, uint32_t index, uint32_t generation) : TweenSettings(system, index, generation) {}
};

} // namespace Platform

#include "platform/tween/TweenSystem.h"
