#pragma once
// The components visited in one per-frame phase, in the order they became active. Removal leaves a
// hole that is compacted after the pass, so a component may disable or destroy anything mid-pass.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {

class PhaseList {
public:
    explicit PhaseList(int slot) : slot_(slot) {}

    void Add(Component& c) {
        c.phaseSlot_[slot_] = int32_t(items_.size());
        items_.push_back(&c);
    }
    void Remove(Component& c) {
        const int32_t index = c.phaseSlot_[slot_];
        if (index < 0) return;
        items_[size_t(index)] = nullptr;
        c.phaseSlot_[slot_] = -1;
        ++holes_;
        if (depth_ == 0 && holes_ * 2 > items_.size()) Compact();
    }

    // Components added during the pass are first visited in the next one.
    template <class F>
    void Run(F&& visit) {
        ++depth_;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* c = items_[i]) visit(*c);
        if (--depth_ == 0 && holes_ > 0) Compact();
    }

    size_t Size() const { return items_.size() - holes_; }

private:
    void Compact() {
        size_t out = 0;
        for (Component* c : items_) {
            if (!c) continue;
            c->phaseSlot_[slot_] = int32_t(out);
            items_[out++] = c;
        }
        items_.resize(out);
        holes_ = 0;
    }

    std::vector<Component*> items_;
    size_t holes_ = 0;
    int depth_ = 0;
    int slot_;
};

} // namespace Platform
