#pragma once
// The one component of a kind that a runtime knows, for services that live on a scene object (the
// ad service, the scene loader, the sound pool): the component registers itself, the last to do so
// is the one found, and a component that goes clears only its own entry. Runtime state, so nothing
// of it outlives the runtime.
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Platform {

template <class T>
class InstanceSlot {
public:
    static T* Get(const Runtime& runtime) { return runtime.State<InstanceSlot>().instance_.Get(); }
    static void Register(const Runtime& runtime, T& component) { runtime.State<InstanceSlot>().instance_ = &component; }
    static void Unregister(const Runtime& runtime, const T& component) {
        Ref<T>& slot = runtime.State<InstanceSlot>().instance_;
        if (slot.Get() == &component) slot.Reset();
    }

private:
    Ref<T> instance_;
};

} // namespace Platform
