#pragma once
// Count-downs for rewards and ad timers.
//
// RewardCountdown counts a fixed period across runs: it keeps the remaining seconds and the wall-clock
// moment they were saved, and takes off the time that passed while the game was closed. The wall
// clock is the runtime's (settable in tests). The remaining time always stays within 0 and the full
// period: a device clock set back never lengthens it, and a saved moment that cannot be read counts
// as absent (a fresh period from now), with a warning. One tick routine per count-down: evaluating,
// starting or resetting replaces the running one.
//
// Countdown is a plain helper a component owns: whole seconds down with a per-second callback, or an
// action after a delay, both as routines of the owner on real (unscaled) time, so they stop with it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Saves/SaveKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Menu::DailyReward {

class RewardCountdown : public Platform::Component {
public:
    static constexpr std::string_view LastSavedTime = LastSavedTimeKey;
    static constexpr std::string_view LastSavedCountdown = LastSavedCountdownKey;

    // Raised each time the count-down is found over.
    Platform::Event<> RewardReady;

    bool _automaticStart = false;
    int _countdownHours = 24;  // 0..48
    int _countdownMinutes = 0; // 0..60
    int _countdownSeconds = 0; // 0..60
    // Each shows the remaining time or the ready text (the garage's button and the track's window).
    std::vector<Platform::Ref<Platform::Ui::Label>> _countdownText;
    std::string _countdownTimeFormat = "hh\\:mm\\:ss";
    std::string _readyText = "READY";

    void Start() override;
    void OnDestroy() override;

    void UpdateCurrentTime();
    void ForceInit() { UpdateCurrentTime(); }
    void StartCountdown();
    // A fresh full period from now (the keys are deleted; they are written again when this goes).
    void ResetCountdown();
    void ResetTime();
    void SaveTime();
    void SetReady();

    bool IsRewardReady() const { return _ready; }
    // Seconds from the saved moment to now (0 when none is saved, never negative).
    double GetTimeDelta() const;
    // Saved remaining seconds, clamped to the full period; the full period when none is saved.
    int GetSavedTimeSpan() const;
    int FullPeriod() const;
    int RemainingSeconds() const { return _span; }
    bool IsTicking() const { return _ticking; }

private:
    Platform::Routine Tick();
    void Show(const std::string& text);

    int _span = 0;
    bool _ready = false;
    bool _ticking = false;
    Platform::RoutineId _tick{};
};

class Countdown {
public:
    // Calls callback(seconds - 1) ... callback(0), one a second, then finished(); with seconds <= 0
    // finished() at once. A routine of `owner`, stopped by it.
    Platform::RoutineId StartCountdown(Platform::Component& owner, int seconds, std::function<void(int)> callback,
                                       std::function<void()> finished);
    // Runs `action` after `seconds` of real time, on the main thread; dropped if the owner goes first.
    Platform::RoutineId DoAfterDelay(Platform::Component& owner, double seconds, std::function<void()> action);
};

} // namespace Vordane::Menu::DailyReward
