/*
 * Runs a reward timer that continues across runs, plus two small timing routines for other
 * components. UpdateCurrentTime subtracts the time since the last save from the saved seconds,
 * then either announces the reward or starts Tick on what is left. Tick lowers _span once a second
 * and ends in SetReady; OnDestroy saves _span with the current moment for the next evaluation.
 * _ticking tells whether _tick names a running routine, so it must be kept in step with it.
 */
#include "Scripts/Rewards/RewardCountdown.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Services.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu::DailyReward {

using Platform::DateTime;

void RewardCountdown::Start() {
    if (_automaticStart) UpdateCurrentTime();
}

void RewardCountdown::OnDestroy() { SaveTime(); }

// Each part is clamped before it is added, so odd scene values cannot give a negative period: 24
// h, 0 min, 0 s gives 86400, and the largest result is 176460.
int RewardCountdown::FullPeriod() const {
    return std::clamp(_countdownHours, 0, 48) * 3600 + std::clamp(_countdownMinutes, 0, 60) * 60 +
           std::clamp(_countdownSeconds, 0, 60);
}

double RewardCountdown::GetTimeDelta() const {
    const Platform::PrefsStore& store = Prefs(GetRuntime());
    if (!store.HasKey(LastSavedTime)) return 0.0;
    const std::string text = store.GetString(LastSavedTime);
    const std::optional<DateTime> saved = DateTime::ParseInvariant(text);
    if (!saved) {
        Platform::Log::Warning("reward countdown: saved time \"" + text + "\" cannot be read; a fresh period starts");
        return 0.0;
    }
    const double delta = GetRuntime().GetWallClock().Now().SecondsSince(*saved);
    if (delta < 0.0) {
        // The device clock went back: no time passed as far as the reward goes.
        Platform::Log::Warning("reward countdown: the clock is " + Platform::ToText(-delta) +
                               " s behind the last save; the remaining time is kept");
        return 0.0;
    }
    return delta;
}

int RewardCountdown::GetSavedTimeSpan() const {
    const Platform::PrefsStore& store = Prefs(GetRuntime());
    const int full = FullPeriod();
    // A saved moment that cannot be read makes the saved span meaningless too.
    if (!store.HasKey(LastSavedTime) || !DateTime::ParseInvariant(store.GetString(LastSavedTime))) return full;
    // The upper clamp matters when the period was shortened since the save: 7200 saved seconds
    // under a one-hour period become 3600.
    return std::clamp(store.GetInt(LastSavedCountdown, full), 0, full);
}

void RewardCountdown::UpdateCurrentTime() {
    // With 3600 s saved and 1800.4 s passed, 1799.6 s remain, and the span becomes 1799 because
    // fractions are cut off.
    const double remaining = double(GetSavedTimeSpan()) - GetTimeDelta();
    if (remaining <= 0.0) {
        if (_ticking) StopRoutine(_tick);
        // Cleared before SetReady, so a RewardReady handler may call ResetCountdown and the
        // routine it starts keeps its state.
        _ticking = false;
        SetReady();
        return;
    }
    _span = std::min(int(std::trunc(remaining)), FullPeriod());
    StartCountdown();
}

void RewardCountdown::StartCountdown() {
    // Stopping the old routine first keeps two of them from lowering _span together, which would
    // make the time run at double speed.
    if (_ticking) StopRoutine(_tick);
    _ticking = true;
    _tick = StartRoutine(Tick());
}

void RewardCountdown::ResetCountdown() {
    ResetTime();
    _ready = false;
    _span = FullPeriod();
    StartCountdown();
}

void RewardCountdown::ResetTime() {
    Platform::PrefsStore& store = Prefs(GetRuntime());
    store.DeleteKey(LastSavedCountdown);
    store.DeleteKey(LastSavedTime);
}

void RewardCountdown::SaveTime() {
    // The moment and the seconds only make sense as a pair, so both are written in one
    // transaction.
    Platform::PrefsStore::Transaction save(Prefs(GetRuntime()));
    Prefs(GetRuntime()).SetString(LastSavedTime, GetRuntime().GetWallClock().Now().ToInvariantString());
    Prefs(GetRuntime()).SetInt(LastSavedCountdown, std::max(_span, 0));
    save.Commit();
}

void RewardCountdown::SetReady() {
    _ready = true;
    Show(_readyText);
    RewardReady.Raise();
}

void RewardCountdown::Show(const std::string& text) {
    for (const auto& ref : _countdownText)
        if (Platform::Ui::Label* label = ref.Get()) label->SetText(text);
}

// The step comes before the display: a span of 3 shows 2, 1 and 0, each for a second, and the
// ready text follows after three seconds in all.
Platform::Routine RewardCountdown::Tick() {
    for (;;) {
        if (_span <= 0) {
            // Must precede SetReady: a handler that resets the count-down would otherwise make
            // StartCountdown stop this very routine while it is still running.
            _ticking = false;
            SetReady();
            co_return;
        }
        --_span;
        Show(Platform::FormatTimeSpan(double(_span), _countdownTimeFormat));
        co_await Platform::WaitRealSeconds(1.0f);
    }
}

namespace {

// The callbacks are taken by value because the routine's frame outlives the call that started it;
// references would dangle after the first wait.
Platform::Routine CountSeconds(int seconds, std::function<void(int)> callback, std::function<void()> finished) {
    int counter = seconds;
    while (counter > 0) {
        co_await Platform::WaitRealSeconds(1.0f);
        --counter;
        if (callback) callback(counter);
    }
    if (finished) finished();
}

Platform::Routine AfterDelay(double seconds, std::function<void()> action) {
    // A zero or negative delay skips the wait altogether.
    if (seconds > 0.0) co_await Platform::WaitRealSeconds(float(seconds));
    if (action) action();
}

} // namespace

Platform::RoutineId Countdown::StartCountdown(Platform::Component& owner, int seconds, std::function<void(int)> callback,
                                              std::function<void()> finished) {
    return owner.StartRoutine(CountSeconds(seconds, std::move(callback), std::move(finished)));
}

Platform::RoutineId Countdown::DoAfterDelay(Platform::Component& owner, double seconds, std::function<void()> action) {
    return owner.StartRoutine(AfterDelay(seconds, std::move(action)));
}

} // namespace Vordane::Menu::DailyReward
