#pragma once
// The enabled components of one kind, kept in a flat list so the renderer walks them each frame
// without searching the scene. A component joins in OnEnable and leaves in OnDisable (and at the
// latest when it is freed). The list spans every runtime; the renderer keeps those of its own.
// Order is not creation order (removal swaps the last one in). Main thread only.
#include <vector>

namespace Platform {

template <class T>
class Registered {
public:
    static const std::vector<T*>& Enabled() { return List(); }

protected:
    Registered() = default;
    ~Registered() { Unregister(); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

    void Register() {
        if (slot_ >= 0) return;
        slot_ = int(List().size());
        List().push_back(static_cast<T*>(this));
    }
    void Unregister() {
        if (slot_ < 0) return;
        auto& list = List();
        T* last = list.back();
        list[size_t(slot_)] = last;
        static_cast<Registered*>(last)->slot_ = slot_;
        list.pop_back();
        slot_ = -1;
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    int slot_ = -1;
};

} // namespace Platform
