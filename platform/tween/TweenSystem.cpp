/*
 * Keeps tweens, sequences and callbacks as nodes in a slot pool and moves the outermost ones
 * forward once per frame. Update steps each root's elapsed time and calls Advance, which splits
 * the step into loops; AdvanceLoop then writes a value or advances the children, recursing through
 * nested sequences. User callbacks run in the middle of this and may create or kill tweens, so
 * nodes sit in a deque, root entries carry a generation, and slots killed during a pass are freed
 * only after it. root_ names the tree being run, so that nested code can kill it or notice its
 * death.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace Platform {
namespace {
// Frame deltas are floats; sums of them miss round numbers by a few ulps. Anything this close to a
// boundary counts as on it, so a 0.7 s tween run by 0.1 s frames ends in the seventh frame.
constexpr double Eps = 1e-5;
// Bounds the loop passes of one Advance call when a very short loop meets a long step.
constexpr int MaxLoopsPerFrame = 10000;
constexpr size_t ReservedSlots = 64;

// Also clamps, since anything past the end becomes the end: Snap(0.55, 0.5) is 0.5. With an
// infinite end x comes back unchanged, which lets endless tweens use the same path.
double Snap(double x, double end) { return x >= end - Eps ? end : x; }
} // namespace

std::unique_ptr<TweenSystem> TweenSystem::Install(Runtime& runtime) { return std::make_unique<TweenSystem>(runtime); }

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(&runtime) {
    free_.reserve(ReservedSlots);
    roots_.reserve(ReservedSlots);
    releases_.reserve(ReservedSlots);
    if (runtime.GetService<TweenSystem>()) Log::Warning("tweens: a second TweenSystem replaces the first");
    runtime.SetService<TweenSystem>(this);
    hook_ = runtime.AddHook(FramePhase::Animation, HookPriority::Default, [this] {
        const Time& time = runtime_->GetTime();
        Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
    quitting_ = runtime.ApplicationQuitting.Connect([this] { Detach(); });
}

TweenSystem::~TweenSystem() { Detach(); }

// Runs on quitting and again from the destructor; the null runtime_ makes the second call a no-op.
// The service is cleared only if it is still this object, so a system that replaced it stays
// registered. The hook captures this and must be gone before the object is.
void TweenSystem::Detach() {
    if (!runtime_) return;
    if (runtime_->GetService<TweenSystem>() == this) runtime_->SetService<TweenSystem>(nullptr);
    runtime_->RemoveHook(hook_);
    quitting_.Disconnect();
    runtime_ = nullptr;
}

// --- slots ------------------------------------------------------------------------------------

TweenSystem::Node* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= nodes_.size()) return nullptr;
    Node& n = nodes_[index];
    // Release raises the generation, so after slot 3 is freed and reused, a handle holding (3, 1)
    // no longer matches generation 2. The killed test hides a node that is dead but still waits
    // for the end of the pass to be freed.
    return n.used && n.generation == generation && !n.killed ? &n : nullptr;
}

const TweenSystem::Node* TweenSystem::Resolve(uint32_t index, uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->Resolve(index, generation);
}

TweenSystem::Node* TweenSystem::Configurable(uint32_t index, uint32_t generation, const char* what) {
    Node* n = Resolve(index, generation);
    // Placement adds the child's span to its parent's length, so a later change of delay or loops
    // would leave that length stale. A dead handle gets null without a warning.
    if (n && (n->started || n->parent >= 0)) {
        Log::Warning(std::string("tweens: ") + what + " must be set before the tween runs or joins a sequence");
        return nullptr;
    }
    return n;
}

uint32_t TweenSystem::Allocate(Kind kind) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[index];
    n.used = true;
    n.kind = kind;
    // Update compares this with its own pass number: a node made between frames carries the
    // previous number and runs in the next pass, one made during a pass carries the current number
    // and waits.
    n.createdPass = pass_;
    return index;
}

// The generation lets later walks over the list recognise an entry whose slot has been freed or
// reused.
void TweenSystem::AddRoot(uint32_t index) { roots_.push_back({index, nodes_[index].generation}); }

Tween TweenSystem::CreateValue(int dims, Getter get, Setter set, const float* to, float duration, const Object* target) {
    if (dims < 1 || dims > 4 || !set || !to) {
        Log::Error("tweens: a value tween needs 1 to 4 values and a setter");
        return {};
    }
    const uint32_t i = Allocate(Kind::Value);
    Node& n = nodes_[i];
    n.dims = uint8_t(dims);
    // The end values are copied, so the caller's array need not outlive this call.
    std::copy(to, to + dims, n.to);
    n.get = std::move(get);
    n.set = std::move(set);
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Warning("tweens: duration " + std::to_string(duration) + " taken as 0");
        duration = 0.0f;
    }
    n.duration = duration;
    n.target = Ref<Object>(const_cast<Object*>(target));
    // Tells a tween that never had a target from one whose target has been destroyed; the
    // reference alone reads null in both cases.
    n.hasTarget = target != nullptr;
    AddRoot(i);
    return Tween(this, i, n.generation);
}

Tween TweenSystem::CreateValueFromTo(int dims, const float* from, const float* to, Setter set, float duration,
                                     const Object* target) {
    Tween t = CreateValue(dims, nullptr, std::move(set), to, duration, target);
    // A refused tween comes back as a handle with generation 0, which no slot uses, so `from` is
    // not read when dims was out of range.
    if (Node* n = Resolve(t.index_, t.generation_)) {
        std::copy(from, from + dims, n->from);
        n->hasFrom = true;
    }
    return t;
}

Sequence TweenSystem::CreateSequence() {
    const uint32_t i = Allocate(Kind::Sequence);
    AddRoot(i);
    return Sequence(this, i, nodes_[i].generation);
}

// The callback's position stretches the empty sequence to the delay, so a delay of 2 fires at 2 s.
// The returned Tween names a sequence node. A negative or NaN delay becomes 0 and fires on the
// first advance.
Tween TweenSystem::DelayedCall(float delaySeconds, std::function<void()> call, TweenClock clock) {
    Sequence s = CreateSequence();
    s.SetClock(clock).InsertCallback(delaySeconds > 0.0f ? delaySeconds : 0.0f, std::move(call));
    return Tween(this, s.index_, s.generation_);
}

// --- building sequences -------------------------------------------------------------------------

void TweenSystem::PlaceChild(uint32_t si, uint32_t sg, const TweenHandle& child, Where where, double at) {
    Node* s = Resolve(si, sg);
    if (!s || s->kind != Kind::Sequence) return;
    if (s->started || s->parent >= 0) {
        Log::Warning("tweens: a sequence is built before it runs or is nested");
        return;
    }
    Node* c = child.system_ == this ? Resolve(child.index_, child.generation_) : nullptr;
    if (!c || child.index_ == si || c->parent >= 0 || c->started) {
        Log::Warning("tweens: only a new tween that is in no sequence can be added to one");
        return;
    }
    // An infinite span would make the parent's length infinite and nothing could be appended after
    // it.
    if (c->loops < 0) {
        Log::Warning("tweens: endless loops inside a sequence play once");
        c->loops = 1;
    }
    // Append a 1 s and a 0.5 s tween, then join a 2 s one: the starts are 0, 1 and 1, and the
    // length grows from 1.5 to 3.
    const double start = where == Where::Append ? s->length : (where == Where::Join ? s->lastStart : std::max(0.0, at));
    // From here on the child's own root entry is ignored by Update; the next flush removes it.
    c->parent = int32_t(si);
    // Finds the place after items with the same start, so elements at one time run in the order
    // they were added.
    auto pos = std::upper_bound(s->items.begin(), s->items.end(), start,
                                [](double value, const Item& item) { return value < item.start; });
    s->items.insert(pos, Item{child.index_, start});
    s->lastStart = start;
    s->length = std::max(s->length, start + Span(*c));
}

void TweenSystem::AddCallback(uint32_t si, uint32_t sg, std::function<void()> call, Where where, double at) {
    if (!Resolve(si, sg)) return;
    const uint32_t i = Allocate(Kind::Callback);
    nodes_[i].call = std::move(call);
    PlaceChild(si, sg, TweenHandle(this, i, nodes_[i].generation), where, at);
    // A callback node has no root entry and is reached only through its sequence, so a refused one
    // must be freed here.
    if (nodes_[i].parent < 0) Release(i); // refused (already logged)
}

void TweenSystem::Extend(uint32_t si, uint32_t sg, double seconds, bool atFront) {
    Node* s = Resolve(si, sg);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!s || s->kind != Kind::Sequence || !(seconds > 0.0)) return;
    if (s->started || s->parent >= 0) {
        Log::Warning("tweens: a sequence is built before it runs or is nested");
        return;
    }
    if (atFront) {
        for (Item& item : s->items) item.start += seconds;
        // Shifted along with the items, so a following Join still meets the same element.
        s->lastStart += seconds;
    }
    s->length += seconds;
}

// --- timing -------------------------------------------------------------------------------------

double TweenSystem::LoopLength(const Node& n) {
    switch (n.kind) {
    case Kind::Value: return n.duration;
    case Kind::Sequence: return n.length;
    case Kind::Callback: return 0.0;
    }
    return 0.0;
}

// The delay counts once, before the first loop: delay 0.5, length 2 and 3 loops give 6.5.
double TweenSystem::Span(const Node& n) {
    if (n.loops < 0) return std::numeric_limits<double>::infinity();
    return double(n.delay) + LoopLength(n) * n.loops;
}

// Reads the start value once in the node's life. ResetDescendants leaves the flag set, so a
// looping sequence replays its children from the first start value instead of from where the last
// loop ended.
void TweenSystem::Capture(Node& n) {
    if (n.captured) return;
    n.captured = true;
    if (!n.hasFrom && n.get) n.get(n.from);
}

void TweenSystem::Apply(Node& n, double t) {
    float value[4];
    // Both ends are copied rather than interpolated, because from + (to - from) * e can miss the
    // end by rounding.
    if (t >= 1.0) {
        std::copy(n.to, n.to + n.dims, value);
    } else if (t <= 0.0) {
        std::copy(n.from, n.from + n.dims, value);
    } else {
        const float e = EaseValue(n.ease, float(t));
        for (int k = 0; k < n.dims; ++k) value[k] = n.from[k] + (n.to[k] - n.from[k]) * e;
    }
    n.set(value);
}

// Makes every nested node ready to run again in a new loop of its ancestor. Children's own loop
// counters go back to -1, so entering their first loop does not trigger another reset.
void TweenSystem::ResetDescendants(uint32_t index) {
    for (const Item& item : nodes_[index].items) {
        Node& c = nodes_[item.node];
        c.done = c.fired = false;
        c.loop = -1;
        ResetDescendants(item.node);
    }
}

// Called for every step; it acts only when the loop number changes, and the first entry from -1
// has nothing to reset.
void TweenSystem::EnterLoop(uint32_t index, int64_t loop) {
    Node& n = nodes_[index];
    if (n.loop == loop) return;
    if (n.loop >= 0 && n.kind == Kind::Sequence) ResetDescendants(index);
    n.loop = loop;
}

// Moves a node forward along its own timeline (delay included) from `a` to `b`.
void TweenSystem::Advance(uint32_t index, double a, double b) {
    Node& n = nodes_[index];
    if (n.killed) return;
    // A nested tween that loses its target ends the whole tree, not just itself.
    if (n.hasTarget && !n.target) {
        KillNode(root_, false);
        return;
    }
    if (n.kind == Kind::Callback) {
        if (!n.fired && b + Eps >= n.delay) {
            n.fired = true;
            if (n.call) n.call();
        }
        return;
    }
    // Still within the delay: nothing is written and the start value is not read yet.
    if (b + Eps < n.delay) return;
    const double length = LoopLength(n);
    const double pa = std::max(0.0, a - n.delay);
    double pb = std::max(0.0, b - n.delay);
    // There is no length to divide by, so the node jumps to its end once per call, whatever its
    // loop count.
    if (length <= 0.0) {
        EnterLoop(index, 0);
        AdvanceLoop(index, 0.0, 0.0, false);
        return;
    }
    const int64_t lastLoop = n.loops < 0 ? std::numeric_limits<int64_t>::max() : int64_t(n.loops) - 1;
    if (n.loops > 0) pb = std::min(pb, length * n.loops);
    // At the exact end the division gives one loop too many: length 1, 3 loops and pa = 3 give 3,
    // clipped to loop 2.
    int64_t loop = std::min(int64_t(pa / length), lastLoop);
    double local = pa - double(loop) * length;
    // With length 1, 3 loops and a step from 0.8 to 2.3, this runs loop 0 from 0.8 to 1, loop 1
    // from 0 to 1, and loop 2 from 0 to 0.3.
    for (int guard = 0; guard < MaxLoopsPerFrame; ++guard) {
        const double loopStart = double(loop) * length;
        const double localEnd = Snap(std::min(pb - loopStart, length), length);
        EnterLoop(index, loop);
        AdvanceLoop(index, std::min(local, localEnd), localEnd, n.loopType == LoopType::Yoyo && (loop % 2) == 1);
        // A step that ends on a loop boundary stops there, so the end value stands for that frame
        // and the next loop begins with the next step.
        if (RootKilled() || localEnd < length || loop >= lastLoop || pb <= loopStart + length + Eps * 0.5) return;
        ++loop;
        local = 0.0;
    }
}

// One loop of a node, from local time `la` to `lb` (0..loop length).
void TweenSystem::AdvanceLoop(uint32_t index, double la, double lb, bool reversed) {
    Node& n = nodes_[index];
    const double length = LoopLength(n);
    if (n.kind == Kind::Value) {
        Capture(n);
        const double t = length > 0.0 ? lb / length : 1.0;
        // A way back walks the same eased curve in reverse rather than easing afresh.
        Apply(n, reversed ? 1.0 - t : t);
        return;
    }
    if (reversed) {
        // Local time mirrored onto the forward timeline: with length 3, lb = 1 means the children
        // are placed as they stood at 2. Seeking fires none of their callbacks.
        const double r = length - lb;
        for (size_t k = n.items.size(); k-- > 0;) {
            const Item item = nodes_[index].items[k];
            Seek(item.node, std::clamp(r - item.start, 0.0, Span(nodes_[item.node])));
        }
        return;
    }
    // Index loop over a copy of each item: callbacks may create tweens (the deque keeps nodes in place).
    for (size_t k = 0; k < nodes_[index].items.size(); ++k) {
        const Item item = nodes_[index].items[k];
        if (lb + Eps < item.start) break; // items are sorted by start
        Node& c = nodes_[item.node];
        if (c.done) continue;
        const double span = Span(c);
        // Parent time becomes child time: for an item at 1 with span 0.5, a step from 0.9 to 1.2
        // gives 0 to 0.2.
        const double ca = std::clamp(la - item.start, 0.0, span);
        const double cb = Snap(std::clamp(lb - item.start, 0.0, span), span);
        Advance(item.node, ca, cb);
        // The child may have run user code that killed the tree; its remaining items must not run
        // then.
        if (RootKilled()) return;
        if (cb >= span) {
            // Keeps a finished child from running, or completing, again until its parent enters
            // another loop.
            c.done = true;
            if (c.onComplete) c.onComplete();
            if (RootKilled()) return;
        }
    }
}

// Sets values at a point of the node's timeline without running callbacks (a yoyo's way back).
void TweenSystem::Seek(uint32_t index, double at) {
    Node& n = nodes_[index];
    if (n.kind == Kind::Callback) return;
    const double length = LoopLength(n);
    const double p = std::max(0.0, at - n.delay);
    if (length <= 0.0) {
        if (n.kind == Kind::Value && n.captured) Apply(n, 1.0);
        return;
    }
    const int64_t lastLoop = n.loops < 0 ? std::numeric_limits<int64_t>::max() : int64_t(n.loops) - 1;
    const int64_t loop = std::min(int64_t(p / length), lastLoop);
    const double local = Snap(std::min(p - double(loop) * length, length), length);
    const bool reversed = n.loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (n.kind == Kind::Value) {
        if (n.captured) Apply(n, reversed ? 1.0 - local / length : local / length);
        return;
    }
    const double t = reversed ? length - local : local;
    for (const Item& item : n.items) Seek(item.node, std::clamp(t - item.start, 0.0, Span(nodes_[item.node])));
}

// --- frame --------------------------------------------------------------------------------------

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    ++pass_;
    inPass_ = true;
    const size_t count = roots_.size(); // tweens made during the pass start next frame
    for (size_t k = 0; k < count; ++k) {
        // Copied, because a callback that creates a tween can make roots_ reallocate.
        const RootEntry entry = roots_[k];
        Node& n = nodes_[entry.node];
        if (!n.used || n.generation != entry.generation || n.killed || n.parent >= 0 || n.paused) continue;
        if (n.createdPass == pass_) continue;
        root_ = entry.node;
        if (n.hasTarget && !n.target) {
            KillNode(entry.node, false);
            continue;
        }
        // A negative delta counts as 0: time does not run backwards.
        const double step = std::max(0.0f, n.clock == TweenClock::Real ? unscaledDeltaTime : deltaTime);
        const double span = Span(n);
        const double before = n.elapsed;
        const double after = Snap(before + step, span);
        // Set before advancing, so the tween's own callbacks can no longer change its timing, and
        // a Complete from one of them continues from the new elapsed time.
        n.started = true;
        n.elapsed = after;
        Advance(entry.node, before, after);
        // A root killed by its own callbacks has already been queued for release.
        if (!n.killed && after >= span) Finish(entry.node);
    }
    inPass_ = false;
    FlushReleases();
}

void TweenSystem::Finish(uint32_t index) {
    Node& n = nodes_[index];
    // Marked first, so the handle already reads inactive inside OnComplete and a Kill from there
    // does nothing.
    n.killed = true;
    if (n.onComplete) n.onComplete();
    if (n.onKill) n.onKill();
    releases_.push_back(index);
}

void TweenSystem::KillNode(uint32_t index, bool complete) {
    Node& n = nodes_[index];
    if (!n.used || n.killed) return;
    // An endless tween has no end to jump to and is simply killed, without OnComplete.
    if (complete && n.loops >= 0) {
        // This may run inside another root's callback; without restoring root_, that outer run
        // would test the wrong tree for having been killed.
        const uint32_t savedRoot = root_;
        root_ = index;
        n.started = true;
        const double span = Span(n);
        Advance(index, n.elapsed, span);
        n.elapsed = span;
        root_ = savedRoot;
        if (n.killed) return; // a callback on the way killed it
        if (n.onComplete) n.onComplete();
    }
    n.killed = true;
    if (n.onKill) n.onKill();
    // During a pass, Advance calls further up may still hold references into this node, so the
    // slot is freed after the pass.
    if (inPass_)
        releases_.push_back(index);
    else
        Release(index);
}

void TweenSystem::Release(uint32_t index) {
    Node& n = nodes_[index];
    if (!n.used) return;
    for (const Item& item : n.items) Release(item.node);
    // Skips 0 on wrap-around, as that is the generation of an empty handle.
    const uint32_t generation = n.generation + 1 == 0 ? 1 : n.generation + 1;
    std::vector<Item> items = std::move(n.items);
    items.clear();
    // Resets all settings and state and drops the stored functions with whatever they captured.
    n = Node{};
    n.items = std::move(items); // keeps its capacity for the next sequence in this slot
    n.generation = generation;
    free_.push_back(index);
}

void TweenSystem::FlushReleases() {
    for (size_t i = 0; i < releases_.size(); ++i) Release(releases_[i]);
    releases_.clear();
    // Drops entries that are freed, reused by a newer tween, or now nested in a sequence.
    std::erase_if(roots_, [this](const RootEntry& e) {
        const Node& n = nodes_[e.node];
        return !n.used || n.generation != e.generation || n.parent >= 0;
    });
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    int killed = 0;
    // The size is read again on every turn, so tweens created by callbacks during the loop are
    // visited too.
    for (size_t k = 0; k < roots_.size(); ++k) {
        const RootEntry entry = roots_[k];
        Node* n = Resolve(entry.node, entry.generation);
        if (!n || n->parent >= 0 || !n->hasTarget || n->target.Id() != target.Id()) continue;
        KillNode(entry.node, complete);
        ++killed;
    }
    // During a pass Update is walking roots_ by index, and erasing here would shift entries under
    // it; Update flushes at its end.
    if (!inPass_) FlushReleases();
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    for (size_t k = 0; k < roots_.size(); ++k) {
        const RootEntry entry = roots_[k];
        Node* n = Resolve(entry.node, entry.generation);
        if (!n || n->parent >= 0) continue;
        KillNode(entry.node, complete);
        ++killed;
    }
    if (!inPass_) FlushReleases();
    return killed;
}

// Paused roots count as active; entries whose slot is dead or nested add 0.
int TweenSystem::ActiveCount() const {
    int active = 0;
    for (const RootEntry& e : roots_) {
        const Node* n = Resolve(e.node, e.generation);
        active += n && n->parent < 0;
    }
    return active;
}

} // namespace Platform
