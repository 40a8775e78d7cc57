#pragma once
// The signal cycle of every junction: each signal group in turn is green for `green` seconds, then
// every approach is red for `clearance` seconds. Each junction starts at its own offset in the cycle
// so a city's junctions do not switch in lock-step. A phase can be held by hand (scripts, tests).
#include <cstdint>
#include <vector>

namespace Platform {

class Random;

class JunctionSignals {
public:
    static constexpr int AllRed = -1;

    // One entry per junction: its number of signal groups (>= 1). Offsets are drawn from `random`.
    void Reset(const std::vector<int>& groupsPerJunction, Random& random);
    void SetDurations(float green, float clearance);
    void Advance(float dt);

    int JunctionCount() const { return int(junctions_.size()); }
    // The group that has green now, or AllRed (also for an unknown junction).
    int Phase(int junction) const;
    // Holds the junction at this phase (a group or AllRed) until Release.
    void Hold(int junction, int phase);
    void Release(int junction);

private:
    struct Entry {
        int groups = 1;
        float offset = 0.0f; // s into the cycle at time 0
        int held = 0;        // 0: cycling; otherwise phase + 2
    };
    std::vector<Entry> junctions_;
    double time_ = 0.0;
    float green_ = 7.0f;
    float clearance_ = 1.5f;
};

} // namespace Platform
