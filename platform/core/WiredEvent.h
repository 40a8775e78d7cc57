#pragma once
// A list of calls that a scene builder fills (what a designer would wire in an editor: a button's
// click, a timer running out). Invoking an empty list does nothing. Calls on objects are held by
// handle and skipped once their target is destroyed.
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {

template <class... Args>
class WiredEvent {
public:
    using Call = std::function<void(Args...)>;

    void AddCall(Call call) { calls_.push_back(std::move(call)); }

    template <class T>
    void AddCall(T* target, void (T::*method)(Args...)) {
        calls_.push_back([ref = Ref<T>(target), method](Args... args) {
            if (T* t = ref.Get()) (t->*method)(args...);
        });
    }

    template <class... A>
    void Invoke(A&&... args) const {
        // Index loop: a call may wire further calls while the list runs.
        for (size_t i = 0; i < calls_.size(); ++i) calls_[i](args...);
    }

    size_t Count() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

} // namespace Platform
