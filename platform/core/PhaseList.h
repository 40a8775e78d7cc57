#pragma once
// The components visited in one per-frame phase: by their type's execution order, then in creation
// order. Each execution order has its own bucket, so the common case (a new component) is an append.
// Removal leaves a hole that is compacted after the pass, and components that come alive during a pass
// wait beside it and are first visited in the next pass, so a component may enable, disable or
// destroy anything mid-pass.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {

class PhaseList {
public:
    explicit PhaseList(int slot) : slot_(slot) {}

    void Add(Component& c) {
        if (depth_ > 0) {
            c.phaseSlot_[slot_] = Waiting;
            waiting_.push_back(&c);
            return;
        }
        Insert(c);
    }

    void Remove(Component& c) {
        const int32_t index = c.phaseSlot_[slot_];
        if (index == Absent) return;
        c.phaseSlot_[slot_] = Absent;
        if (index == Waiting) {
            std::erase(waiting_, &c);
            return;
        }
        Bucket& bucket = BucketOf(c.executionOrder_);
        bucket.items[size_t(index)] = nullptr;
        ++bucket.holes;
        ++holes_;
        if (depth_ == 0 && bucket.holes * 2 > bucket.items.size()) Compact(bucket);
    }

    template <class F>
    void Run(F&& visit) {
        ++depth_;
        // Buckets are never added or reordered during a pass (new ones wait), so indices stay valid.
        for (size_t b = 0; b < buckets_.size(); ++b) {
            const size_t count = buckets_[b].items.size();
            for (size_t i = 0; i < count; ++i)
                if (Component* c = buckets_[b].items[i]) visit(*c);
        }
        if (--depth_ > 0) return;
        if (holes_ > 0)
            for (Bucket& bucket : buckets_)
                if (bucket.holes > 0) Compact(bucket);
        if (!waiting_.empty()) {
            waitingScratch_.swap(waiting_);
            for (Component* c : waitingScratch_) Insert(*c);
            waitingScratch_.clear();
        }
    }

    size_t Size() const {
        size_t n = waiting_.size();
        for (const Bucket& bucket : buckets_) n += bucket.items.size() - bucket.holes;
        return n;
    }

private:
    static constexpr int32_t Absent = -1;
    static constexpr int32_t Waiting = -2;

    struct Bucket {
        int order;
        std::vector<Component*> items;
        size_t holes = 0;
    };

    Bucket& BucketOf(int order) {
        auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                                   [](const Bucket& b, int o) { return b.order < o; });
        if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}});
        return *it;
    }

    void Insert(Component& c) {
        Bucket& bucket = BucketOf(c.executionOrder_);
        auto& items = bucket.items;
        // Newest last: a component created earlier (re-enabled, or activated late) goes back to its place.
        if (!items.empty() && (!items.back() || items.back()->sequence_ > c.sequence_)) {
            if (bucket.holes > 0) Compact(bucket);
            auto at = std::upper_bound(items.begin(), items.end(), c.sequence_,
                                       [](uint64_t s, const Component* other) { return s < other->sequence_; });
            at = items.insert(at, &c);
            for (auto it = at; it != items.end(); ++it) (*it)->phaseSlot_[slot_] = int32_t(it - items.begin());
            return;
        }
        c.phaseSlot_[slot_] = int32_t(items.size());
        items.push_back(&c);
    }

    void Compact(Bucket& bucket) {
        size_t out = 0;
        for (Component* c : bucket.items) {
            if (!c) continue;
            c->phaseSlot_[slot_] = int32_t(out);
            bucket.items[out++] = c;
        }
        holes_ -= bucket.holes;
        bucket.items.resize(out);
        bucket.holes = 0;
    }

    std::vector<Bucket> buckets_;
    std::vector<Component*> waiting_, waitingScratch_;
    size_t holes_ = 0;
    int depth_ = 0;
    int slot_;
};

} // namespace Platform
