#pragma once
// Resumes the routines of every component: once after the update pass, and once at the end of the
// frame for routines waiting on EndOfFrame. Routines are kept in start order and owned here.
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace Platform {

class Component;
class Time;

using RoutineId = uint64_t;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine until its first wait; returns 0 if it already finished.
    RoutineId Start(const Component* owner, Routine routine, const Time& time);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void StopEverything();

    void ResumeAfterUpdate(const Time& time) { Pass(time, false); }
    void ResumeEndOfFrame(const Time& time) { Pass(time, true); }

    size_t Count() const;
    bool IsRunning(RoutineId id) const;

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        RoutineId id = 0;
        bool stopped = false;
    };

    void Pass(const Time& time, bool endOfFrame);
    void Settle(Entry& entry, const Time& time);
    static Routine::promise_type& Deepest(Routine::Handle handle);
    static bool Ready(const Routine::promise_type& wait, const Time& time, bool endOfFrame);
    void Kill(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    RoutineId running_ = 0;
    bool dirty_ = false;
};

} // namespace Platform
