/*
 * Owns the coroutine frames of started routines and resumes each one when the wait of its
 * innermost child is over. Start runs a routine to its first wait and files what is left; Settle
 * turns that wait into a frame number and a deadline, which Ready checks on later passes. A
 * resumed routine may start or stop others, so entries are only marked or emptied while a pass
 * runs, and Compact removes them at its end.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace Platform {

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineId RoutineScheduler::Start(const Component* owner, Routine routine, const Time& time) {
    if (!routine.Valid() || routine.Done()) return 0;
    Entry entry{routine.Release(), owner, nextId_++, false};
    // A running routine may start another, so the outer id is put back afterwards; otherwise Stop
    // would not see that the outer one is still on the stack.
    const RoutineId previous = running_;
    running_ = entry.id;
    entry.handle.resume();
    running_ = previous;
    if (entry.handle.done()) {
        entry.handle.destroy();
        return 0;
    }
    Settle(entry, time);
    entries_.push_back(entry);
    return entry.id;
}

// Follows the child links to the innermost routine, whose wait decides when the whole chain goes
// on.
Routine::promise_type& RoutineScheduler::Deepest(Routine::Handle handle) {
    Routine::promise_type* p = &handle.promise();
    while (p->wait == RoutineWait::Child && p->child) p = p->child;
    return *p;
}

void RoutineScheduler::Settle(Entry& entry, const Time& time) {
    Routine::promise_type& p = Deepest(entry.handle);
    // A wait is stamped once: 2 seconds met at game time 10 give a deadline of 12, and later calls
    // leave it alone until fresh is set again.
    if (!p.fresh) return;
    p.fresh = false;
    p.suspendFrame = time.FrameCount();
    if (p.wait == RoutineWait::GameSeconds) p.deadline = time.TimeSinceStart() + p.seconds;
    if (p.wait == RoutineWait::RealSeconds) p.deadline = time.RealtimeSinceStartup() + p.seconds;
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, const Time& time, bool endOfFrame) {
    // This pass skips the frame check below, so a routine that begins such a wait in Update
    // resumes in the same frame.
    if (endOfFrame) return p.wait == RoutineWait::EndOfFrame;
    // Even a wait of zero seconds lasts a frame: suspended in frame 7, it is not considered before
    // frame 8.
    if (time.FrameCount() <= p.suspendFrame) return false;
    switch (p.wait) {
    case RoutineWait::None:
    case RoutineWait::NextFrame: return true;
    case RoutineWait::GameSeconds: return time.TimeSinceStart() >= p.deadline;
    case RoutineWait::RealSeconds: return time.RealtimeSinceStartup() >= p.deadline;
    case RoutineWait::Until: return p.condition();
    case RoutineWait::While: return !p.condition();
    case RoutineWait::EndOfFrame:
    case RoutineWait::Child: return false;
    }
    return false;
}

void RoutineScheduler::Pass(const Time& time, bool endOfFrame) {
    // Routines started during the pass already ran to their first wait; they wait for the next pass.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        Routine::promise_type& p = Deepest(entries_[i].handle);
        if (!Ready(p, time, endOfFrame)) continue;
        const RoutineId id = entries_[i].id;
        running_ = id;
        std::coroutine_handle<Routine::promise_type>::from_promise(p).resume();
        running_ = 0;
        // The vector may have grown during the resume; index again.
        Entry& entry = entries_[i];
        if (entry.stopped || entry.handle.done()) {
            Kill(entry);
            continue;
        }
        Settle(entry, time);
    }
    if (dirty_) Compact();
}

// The slot stays in place with an empty handle, so the indexes of a running Pass remain valid.
void RoutineScheduler::Kill(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
    entry.stopped = true;
    dirty_ = true;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& entry : entries_) {
        if (entry.id != id || entry.stopped) continue;
        if (id == running_) {
            entry.stopped = true; // destroyed once its resume returns
            dirty_ = true;
        } else {
            Kill(entry);
        }
        return;
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& entry : entries_) {
        if (entry.owner != owner || entry.stopped) continue;
        if (entry.id == running_) {
            entry.stopped = true;
            dirty_ = true;
        } else {
            Kill(entry);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (Entry& entry : entries_)
        if (entry.handle && entry.id != running_) entry.handle.destroy();
    entries_.clear();
    dirty_ = false;
}

void RoutineScheduler::Compact() {
    // A stopped entry that is still running keeps its frame until its resume returns.
    std::erase_if(entries_, [this](const Entry& e) { return e.stopped && e.id != running_ && !e.handle; });
    dirty_ = false;
    // An entry kept above leaves the flag set, so the next pass tries again.
    for (const Entry& e : entries_)
        if (e.stopped) dirty_ = true;
}

size_t RoutineScheduler::Count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

} // namespace Platform
