#pragma once
// Runs every tween and sequence in the Tweens phase of the frame (after Update and routines, before
// LateUpdate). Tweens live in a pool of reused slots: creating one may allocate (its functions, a
// sequence's list), running them never does.
//
// Timing: a tween made before or during a frame's Tweens phase is first advanced by that frame's
// delta; one made from inside a tween callback starts in the next frame. Elements of a sequence that
// fall within one frame all run in timeline order, so a callback placed before a tween takes effect
// before the tween reads its start value. A tween reads its start value when it starts (after its
// delay); reaching the end sets exactly the end value.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"

namespace Platform {

class TweenSystem {
public:
    // A value tween reads and writes up to four floats (a float, a Vector3, a Color).
    using Getter = std::function<void(float* out)>;
    using Setter = std::function<void(const float* in)>;

    static std::unique_ptr<TweenSystem> Install(Runtime& runtime);
    static TweenSystem* Of(const Runtime& runtime) { return runtime.GetService<TweenSystem>(); }

    explicit TweenSystem(Runtime& runtime);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    // Drops every tween without calling its callbacks.
    ~TweenSystem();

    // The start value is read from get when the tween starts.
    Tween CreateValue(int dims, Getter get, Setter set, const float* to, float duration, const Object* target);
    Tween CreateValueFromTo(int dims, const float* from, const float* to, Setter set, float duration,
                            const Object* target);
    Sequence CreateSequence();
    // Calls after the delay (an empty sequence with a callback).
    Tween DelayedCall(float delaySeconds, std::function<void()> call, TweenClock clock = TweenClock::Game);

    // Outermost tweens and sequences whose target is this object; returns how many were killed.
    int KillTarget(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    // Outermost tweens and sequences that are active.
    int ActiveCount() const;

    // The frame hook calls this; tests may too.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    template <class>
    friend class TweenSettings;
    friend class TweenHandle;
    friend class Sequence;

    enum class Kind : uint8_t { Value, Sequence, Callback };
    enum class Where : uint8_t { Append, Join, Insert };
    struct Item {
        uint32_t node;
        double start;
    };
    struct Node {
        uint32_t generation = 1;
        bool used = false;
        Kind kind = Kind::Value;
        // settings
        float duration = 0.0f;
        float delay = 0.0f;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = DefaultEase;
        TweenClock clock = TweenClock::Game;
        Ref<Object> target;
        bool hasTarget = false;
        // value
        uint8_t dims = 0;
        float from[4] = {};
        float to[4] = {};
        bool hasFrom = false;
        bool captured = false;
        Getter get;
        Setter set;
        // sequence
        std::vector<Item> items;
        double length = 0.0;
        double lastStart = 0.0;
        // calls
        std::function<void()> call, onComplete, onKill;
        // state
        int32_t parent = -1;
        int64_t loop = -1;      // loop being played, for resetting children on a new one
        double elapsed = 0.0;   // outermost only
        uint64_t createdPass = 0;
        bool started = false;   // has been advanced once: no longer configurable
        bool paused = false;
        bool killed = false;
        bool done = false;      // nested: finished in the current loop of its parent
        bool fired = false;     // callback: ran in the current loop of its parent
    };
    struct RootEntry {
        uint32_t node;
        uint32_t generation;
    };

    Node* Resolve(uint32_t index, uint32_t generation);
    const Node* Resolve(uint32_t index, uint32_t generation) const;
    Node* Configurable(uint32_t index, uint32_t generation, const char* what);
    uint32_t Allocate(Kind kind);
    void AddRoot(uint32_t index);
    void PlaceChild(uint32_t sequence, uint32_t sequenceGeneration, const TweenHandle& child, Where where, double at);
    void AddCallback(uint32_t sequence, uint32_t sequenceGeneration, std::function<void()> call, Where where, double at);
    void Extend(uint32_t sequence, uint32_t sequenceGeneration, double seconds, bool atFront);

    static double LoopLength(const Node& n);
    static double Span(const Node& n);
    void Advance(uint32_t index, double from, double to);
    void AdvanceLoop(uint32_t index, double from, double to, bool reversed);
    void Seek(uint32_t index, double at);
    void EnterLoop(uint32_t index, int64_t loop);
    void ResetDescendants(uint32_t index);
    void Capture(Node& n);
    void Apply(Node& n, double t);
    bool RootKilled() const { return nodes_[root_].killed; }

    void KillNode(uint32_t index, bool complete);
    void Finish(uint32_t index);
    void Release(uint32_t index);
    void FlushReleases();
    void Detach();

    Runtime* runtime_;
    std::deque<Node> nodes_; // deque: references stay valid while callbacks create tweens
    std::vector<uint32_t> free_;
    std::vector<RootEntry> roots_;
    std::vector<uint32_t> releases_;
    HookId hook_ = 0;
    Connection quitting_;
    uint64_t pass_ = 0;
    uint32_t root_ = 0;
    bool inPass_ = false;
};

// --- handle templates ---------------------------------------------------------------------------

template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease) {
    if (auto* n = system_ ? system_->Configurable(index_, generation_, "ease") : nullptr) n->ease = ease;
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
    if (auto* n = system_ ? system_->Configurable(index_, generation_, "delay") : nullptr)
        n->delay = seconds > 0.0f ? seconds : 0.0f;
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int count, LoopType type) {
    if (auto* n = system_ ? system_->Configurable(index_, generation_, "loops") : nullptr) {
        n->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        n->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetClock(TweenClock clock) {
    if (auto* n = system_ ? system_->Configurable(index_, generation_, "clock") : nullptr) n->clock = clock;
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(const Object* target) {
    if (auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr) {
        n->target = Ref<Object>(const_cast<Object*>(target));
        n->hasTarget = target != nullptr;
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnComplete(std::function<void()> call) {
    if (auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr) n->onComplete = std::move(call);
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnKill(std::function<void()> call) {
    if (auto* n = system_ ? system_->Resolve(index_, generation_) : nullptr) n->onKill = std::move(call);
    return self();
}

} // namespace Platform
