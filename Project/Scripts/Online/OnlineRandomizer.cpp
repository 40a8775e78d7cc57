#include "Scripts/Online/OnlineRandomizer.h"

#include <algorithm>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace Vordane::Online {

namespace {

// Clears a flag when the routine ends, also when it is stopped with its object.
struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// Rejected draws before giving up on a step; with repaired ranges at least half of all draws land.
constexpr int MaxDraws = 64;

} // namespace

void OnlineRandomizer::OnCreate() {
    Platform::Random& shared = Platform::Random::Shared();
    _random.Seed(seed != 0 ? seed : (uint64_t(shared.NextUInt()) << 32) | shared.NextUInt());
}

void OnlineRandomizer::OnEnable() {
    _active = true;
    // Back on after a pause: the count moves again (a routine that ended is started anew).
    if (_started) StartRandomizing();
}

void OnlineRandomizer::Start() {
    _started = true;
    RepairRanges();
    _currentOnline = GetRandomValue();
    Platform::Log::Info(Platform::Format("Online: {0}", _currentOnline));
    SetRandomValue(_currentOnline);
    StartRandomizing();
}

void OnlineRandomizer::RepairRanges() {
    if (_minimumOnline > _maximumOnline || _minimumStep > _maximumStep) {
        Platform::Log::Warning("online count: a range has its ends reversed; swapped");
        if (_minimumOnline > _maximumOnline) std::swap(_minimumOnline, _maximumOnline);
        if (_minimumStep > _maximumStep) std::swap(_minimumStep, _maximumStep);
    }
    // From a count in the middle of the range a step larger than half the range leaves it either way.
    const int half = (_maximumOnline - _minimumOnline) / 2;
    if (std::abs(_minimumStep) > half) {
        Platform::Log::Warning(Platform::Format("online count: the smallest step {0} is more than half the range; {1} used",
                                                _minimumStep, half));
        _minimumStep = half;
        _maximumStep = std::max(_maximumStep, _minimumStep);
    }
}

int OnlineRandomizer::GetRandomValue() { return _random.Range(_minimumOnline, _maximumOnline); }

void OnlineRandomizer::SetRandomValue(int value) {
    if (Platform::Ui::Label* label = _onlineText.Get()) label->SetText(Platform::Format(_onlineTemplate, value));
}

int OnlineRandomizer::CalculateNewOnline() {
    for (int draw = 0; draw < MaxDraws; ++draw) {
        const int step = _random.Range(_minimumStep, _maximumStep);
        const int candidate = _random.Value() >= 0.5f ? _currentOnline + step : _currentOnline - step;
        if (candidate >= _minimumOnline && candidate <= _maximumOnline) return candidate;
    }
    // Only values changed after Start get here: stay where we are, inside the range.
    return std::clamp(_currentOnline, std::min(_minimumOnline, _maximumOnline), std::max(_minimumOnline, _maximumOnline));
}

void OnlineRandomizer::StartRandomizing() {
    if (_randomizeSometimes && !_randomizing) StartRoutine(Randomize());
}

Platform::Routine OnlineRandomizer::Randomize() {
    Running running(_randomizing);
    while (_active) {
        co_await Platform::WaitRealSeconds{_randomizationInterval};
        if (!_active) break;
        _currentOnline = CalculateNewOnline();
        SetRandomValue(_currentOnline);
    }
}

} // namespace Vordane::Online
