#pragma once
// The enabled components of one kind in one runtime, kept in a flat list so the renderer walks them
// each frame without searching the scene. A component joins in OnEnable and leaves in OnDisable (and
// at the latest when it is freed). The list is the runtime's own state, so two runtimes never see
// each other's components. Order is not creation order (removal swaps the last one in). Main thread
// only.
#include <vector>

#include "platform/core/Runtime.h"

namespace Platform {

template <class T>
class Registered {
public:
    static const std::vector<T*>& Enabled(const Runtime& runtime) { return runtime.State<List>().items; }

protected:
    Registered() = default;
    ~Registered() { Unregister(); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

    void Register() {
        if (slot_ >= 0) return;
        runtime_ = &static_cast<T*>(this)->GetRuntime();
        auto& list = runtime_->template State<List>().items;
        slot_ = int(list.size());
        list.push_back(static_cast<T*>(this));
    }
    void Unregister() {
        if (slot_ < 0) return;
        auto& list = runtime_->template State<List>().items;
        T* last = list.back();
        list[size_t(slot_)] = last;
        static_cast<Registered*>(last)->slot_ = slot_;
        list.pop_back();
        slot_ = -1;
    }

private:
    struct List {
        std::vector<T*> items;
    };
    Runtime* runtime_ = nullptr;
    int slot_ = -1;
};

} // namespace Platform
