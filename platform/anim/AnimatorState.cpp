/*
 * Stores and samples the keyframed tracks of one state. The key adders insert in time order and
 * SortKeys restores that order after hand edits; Length and the samplers rely on it. Each sampler
 * asks Locate for the segment and eased fraction, then interpolates between that key and the next.
 */
#include "platform/anim/AnimatorState.h"

#include <algorithm>

namespace Platform {
namespace {

template <class T>
void InsertKey(std::vector<AnimKey<T>>& track, float time, const T& value, Ease ease) {
    // A key at an already used time goes after the existing one, which makes a jump at that time.
    auto at = std::upper_bound(track.begin(), track.end(), time,
                               [](float t, const AnimKey<T>& key) { return t < key.time; });
    track.insert(at, AnimKey<T>{time, value, ease});
}

template <class T>
void SortTrack(std::vector<AnimKey<T>>& track) {
    // Stable, so keys sharing a time keep their order and a jump keeps its direction.
    std::stable_sort(track.begin(), track.end(), [](const AnimKey<T>& a, const AnimKey<T>& b) { return a.time < b.time; });
}

// Index of the key that starts the segment holding `time` and the eased fraction through it;
// false when an end key holds (index is then that key).
template <class T>
bool Locate(const std::vector<AnimKey<T>>& track, float time, size_t& index, float& eased) {
    // The track must not be empty, since front and back are read unchecked.
    if (time <= track.front().time) {
        index = 0;
        return false;
    }
    if (time >= track.back().time) {
        index = track.size() - 1;
        return false;
    }
    auto next = std::upper_bound(track.begin(), track.end(), time,
                                 [](float t, const AnimKey<T>& key) { return t < key.time; });
    // With keys at 0, 1 and 3, time 1.5 finds the key at 3, so the index is 1 and the fraction
    // 0.25 before easing. The end checks above guarantee that a next key exists.
    index = size_t(next - track.begin()) - 1;
    const AnimKey<T>& a = track[index];
    const float span = next->time - a.time;
    eased = EaseValue(a.ease, span > 0.0f ? (time - a.time) / span : 1.0f);
    return true;
}

} // namespace

AnimatorState& AnimatorState::PositionKey(float time, const Vector3& value, Ease ease) {
    InsertKey(position, time, value, ease);
    return *this;
}
AnimatorState& AnimatorState::RotationKey(float time, const Vector3& eulerDegrees, Ease ease) {
    InsertKey(rotation, time, eulerDegrees, ease);
    return *this;
}
AnimatorState& AnimatorState::ScaleKey(float time, const Vector3& value, Ease ease) {
    InsertKey(scale, time, value, ease);
    return *this;
}
AnimatorState& AnimatorState::OpacityKey(float time, float value, Ease ease) {
    InsertKey(opacity, time, value, ease);
    return *this;
}

float AnimatorState::Length() const {
    // A set duration wins over the keys: those beyond it are not reached, and a shorter track
    // holds its last key.
    if (duration > 0.0f) return duration;
    float last = 0.0f;
    for (const auto* track : {&position, &rotation, &scale})
        if (!track->empty()) last = std::max(last, track->back().time);
    if (!opacity.empty()) last = std::max(last, opacity.back().time);
    return last;
}

void AnimatorState::SortKeys() {
    SortTrack(position);
    SortTrack(rotation);
    SortTrack(scale);
    SortTrack(opacity);
}

Vector3 AnimatorState::Sample(const std::vector<AnimKey<Vector3>>& track, float time) {
    size_t i = 0;
    float e = 0.0f;
    if (!Locate(track, time, i, e)) return track[i].value;
    // Unclamped, so an eased value outside 0..1 carries past the keys instead of being cut off.
    return Vector3::LerpUnclamped(track[i].value, track[i + 1].value, e);
}

float AnimatorState::Sample(const std::vector<AnimKey<float>>& track, float time) {
    size_t i = 0;
    float e = 0.0f;
    if (!Locate(track, time, i, e)) return track[i].value;
    return track[i].value + (track[i + 1].value - track[i].value) * e;
}

Quaternion AnimatorState::SampleRotation(const std::vector<AnimKey<Vector3>>& track, float time) {
    size_t i = 0;
    float e = 0.0f;
    if (!Locate(track, time, i, e)) return Quaternion::Euler(track[i].value);
    // The short arc means keys at 0 and 270 degrees on one axis turn 90 degrees backwards; a
    // longer turn needs keys in between.
    return Quaternion::SlerpUnclamped(Quaternion::Euler(track[i].value), Quaternion::Euler(track[i + 1].value), e);
}

} // namespace Platform
