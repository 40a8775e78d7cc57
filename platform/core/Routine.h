#pragma once
// Per-frame routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink() {
//       for (;;) { light.SetEnabled(!light.IsEnabled()); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once until its first co_await, then resumes after the frame's update (or at the end
// of the frame for EndOfFrame). Waits: NextFrame, WaitSeconds (game time, frozen at time scale 0),
// WaitRealSeconds, EndOfFrame, WaitUntil / WaitWhile (checked once a frame), or another Routine (runs
// it as a child and continues when it ends). Every wait lasts at least until the next frame, except
// EndOfFrame. Routines are move-only; destroying one destroys its child.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Platform {

enum class RoutineWait : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, While, Child };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        bool fresh = false;         // wait set since the scheduler last looked at it
        float seconds = 0.0f;       // requested duration of a timed wait
        double deadline = 0.0;      // set by the scheduler from the clock of the wait
        uint64_t suspendFrame = 0;  // frame in which the wait began
        std::function<bool()> condition;
        promise_type* child = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            wait = RoutineWait::None;
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    auto operator co_await() && {
        struct ChildAwaiter {
            Routine child;
            Handle parent;
            bool await_ready() noexcept { return child.Done(); }
            std::coroutine_handle<> await_suspend(Handle p) noexcept {
                parent = p;
                p.promise().wait = RoutineWait::Child;
                p.promise().child = &child.handle_.promise();
                child.handle_.promise().continuation = p;
                return child.handle_;
            }
            void await_resume() noexcept {
                if (parent) {
                    parent.promise().child = nullptr;
                    parent.promise().wait = RoutineWait::None;
                }
            }
        };
        return ChildAwaiter{std::move(*this), {}};
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace RoutineDetail {
struct SimpleWait {
    RoutineWait kind;
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = kind;
        p.seconds = seconds;
        p.fresh = true;
        p.child = nullptr;
    }
    void await_resume() const noexcept {}
};

struct ConditionWait {
    RoutineWait kind;
    std::function<bool()> condition;
    bool await_ready() const { return kind == RoutineWait::Until ? condition() : !condition(); }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.condition = std::move(condition);
        p.fresh = true;
        p.child = nullptr;
    }
    void await_resume() const noexcept {}
};
} // namespace RoutineDetail

struct NextFrame : RoutineDetail::SimpleWait {
    NextFrame() : SimpleWait{RoutineWait::NextFrame} {}
};
struct WaitSeconds : RoutineDetail::SimpleWait {
    explicit WaitSeconds(float s) : SimpleWait{RoutineWait::GameSeconds, s} {}
};
struct WaitRealSeconds : RoutineDetail::SimpleWait {
    explicit WaitRealSeconds(float s) : SimpleWait{RoutineWait::RealSeconds, s} {}
};
struct EndOfFrame : RoutineDetail::SimpleWait {
    EndOfFrame() : SimpleWait{RoutineWait::EndOfFrame} {}
};
struct WaitUntil : RoutineDetail::ConditionWait {
    explicit WaitUntil(std::function<bool()> c) : ConditionWait{RoutineWait::Until, std::move(c)} {}
};
struct WaitWhile : RoutineDetail::ConditionWait {
    explicit WaitWhile(std::function<bool()> c) : ConditionWait{RoutineWait::While, std::move(c)} {}
};

} // namespace Platform
