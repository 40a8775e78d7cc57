#pragma once
// A single-producer single-consumer ring of float samples, written and read in runs: the device
// callback writes what it played, the main thread reads it for a recording. Neither side blocks;
// what does not fit is dropped (and counted) rather than waited for. Allocates only when made.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class SampleRing {
public:
    // Capacity is rounded up to a power of two.
    explicit SampleRing(size_t capacity) {
        size_t n = 2;
        while (n < capacity) n *= 2;
        items_.assign(n, 0.0f);
    }

    // Producer: writes all of the run or, if it does not fit, none of it.
    bool Write(const float* data, size_t count) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t tail = tail_.load(std::memory_order_acquire);
        if (items_.size() - (head - tail) < count) {
            dropped_.fetch_add(count, std::memory_order_relaxed);
            return false;
        }
        const size_t mask = items_.size() - 1;
        for (size_t i = 0; i < count; ++i) items_[(head + i) & mask] = data[i];
        head_.store(head + count, std::memory_order_release);
        return true;
    }

    // Consumer: appends everything written so far.
    void ReadAll(std::vector<float>& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t head = head_.load(std::memory_order_acquire);
        const size_t mask = items_.size() - 1;
        out.reserve(out.size() + (head - tail));
        for (size_t i = tail; i != head; ++i) out.push_back(items_[i & mask]);
        tail_.store(head, std::memory_order_release);
    }

    // Samples refused because the reader fell behind.
    uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::vector<float> items_;
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
    std::atomic<uint64_t> dropped_{0};
};

} // namespace Platform
