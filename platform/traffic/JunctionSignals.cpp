/*
 * Works out each junction's green group from one shared clock instead of stepping junctions
 * separately. Advance only adds time; Phase turns clock, offset and durations into a group, unless
 * Hold has fixed one. Until Reset has filled the list, every junction reads AllRed.
 */
#include "platform/traffic/JunctionSignals.h"

#include <cmath>

#include "platform/math/Random.h"

namespace Platform {

void JunctionSignals::Reset(const std::vector<int>& groupsPerJunction, Random& random) {
    junctions_.clear();
    time_ = 0.0;
    for (int groups : groupsPerJunction) {
        Entry e;
        e.groups = groups < 1 ? 1 : groups;
        e.offset = random.Value(); // a fraction of the cycle, scaled when read
        junctions_.push_back(e);
    }
}

void JunctionSignals::SetDurations(float green, float clearance) {
    // The floor keeps the cycle above zero, which Phase divides by.
    green_ = green > 0.1f ? green : 0.1f;
    clearance_ = clearance > 0.0f ? clearance : 0.0f;
}

void JunctionSignals::Advance(float dt) {
    if (dt > 0.0f) time_ += dt;
}

int JunctionSignals::Phase(int junction) const {
    if (junction < 0 || junction >= int(junctions_.size())) return AllRed;
    const Entry& e = junctions_[size_t(junction)];
    if (e.held) return e.held - 2;
    const double slot = double(green_) + double(clearance_);
    const double cycle = slot * e.groups;
    // With 7 s green, 1.5 s clearance and two groups the cycle is 17 s: t = 10 is 1.5 s into group
    // 1, so green; t = 8 is past group 0's green, so AllRed.
    const double t = std::fmod(time_ + e.offset * cycle, cycle);
    const int group = int(t / slot);
    if (group >= e.groups) return AllRed; // rounding at the very end of the cycle
    return t - group * slot < green_ ? group : AllRed;
}

void JunctionSignals::Hold(int junction, int phase) {
    if (junction < 0 || junction >= int(junctions_.size())) return;
    Entry& e = junctions_[size_t(junction)];
    // AllRed is stored as 1 and group 0 as 2, which leaves 0 for not held.
    e.held = (phase < 0 || phase >= e.groups) ? AllRed + 2 : phase + 2;
}

void JunctionSignals::Release(int junction) {
    if (junction >= 0 && junction < int(junctions_.size())) junctions_[size_t(junction)].held = 0;
}

} // namespace Platform
