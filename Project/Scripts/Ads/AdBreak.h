#pragma once
// The city's two ad timers, both asking the ad service for interstitials, each with its own callback
// (neither listens for the other's ads).
//
// AdBreak: a repeating count-down shown as a gauge (a number scaled from the seconds left, coloured by
// a gradient), a low-fuel warning and then an advertisement warning near the end; at zero it asks for
// an interstitial and starts over when that ends (at once when none is shown).
// CityAds: waits, counts down in a small pop-up, raises _showAdvertisement and asks for an
// interstitial; the next cycle starts when it has ended.
//
// Fair to the player: neither asks while a career level is being played, and at the end of a count
// both wait for the car to be at rest (a stunt or a drive is never cut off). Intervals are at least
// 1 s (a warning says when a setting was lower). With ads off (`--ads none`) both hide and do nothing.
#include <functional>
#include <string>

#include "Scripts/Rewards/RewardCountdown.h"
#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"
#include "platform/render/Gradient.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Menu::DailyReward {

// The car may be interrupted: no career level runs and the player's car (if any) is at rest.
bool AdMayInterrupt(const Platform::Runtime& runtime);

class AdBreak : public Platform::Component {
public:
    static constexpr float RestSpeed = 3.0f; // km/h

    int _secondsToDisplayWarn = 10;
    int _secondsToDisplayAdWarn = 3;
    Platform::Ref<Platform::Ui::Label> _adWarnText;
    std::string _lowFuelWarnTemplate = "Low fuel: {0} s";
    std::string _adWarnTemplate = "Advertisement in {0} s";
    std::string _restTemplate = "Advertisement when you stop";
    Platform::Ref<Platform::GameObject> _adWarnPanel;
    float _initialDelay = 1.0f; // 0.1 .. 1.5 s
    int _secondsInterval = 180;
    int _displayedInterval = 100;
    Platform::Gradient _progressColors;
    std::string _progressTextTemplate = "{0}";
    Platform::Ref<Platform::Ui::Label> _progressText;

    void Start() override;

    // The gauge for s seconds left (also called by the count-down each second).
    void UpdateGauge(int secondsLeft);
    int SecondsLeft() const { return _secondsLeft; }
    bool WaitingForRest() const { return _waitingForRest; }

private:
    Platform::Routine Begin();
    Platform::Routine AskWhenAtRest();
    void StartCountdown();

    Countdown _countdown;
    int _secondsLeft = 0;
    bool _waitingForRest = false;
};

class CityAds : public Platform::Component {
public:
    Platform::WiredEvent<> _showAdvertisement;
    int _secondsInterval = 240;
    int _adWarnInterval = 5;
    Platform::Ref<Platform::Ui::Label> _adCountdownText;
    std::string _adCountdownTemplate = "Advertisement in {0}";
    std::string _restTemplate = "Advertisement when you stop";
    Platform::Ref<Platform::GameObject> _countdownPopup;

    void Start() override;

    int CurrentCountdown() const { return _currentCountdown; }
    // Seconds from the start of a cycle to the warning pop-up.
    double Delay() const { return _delay; }

private:
    void StartCycle();
    Platform::Routine Warning();
    void Show(int seconds);

    Countdown _countdown;
    double _delay = 0.0;
    int _currentCountdown = 0;
};

} // namespace Vordane::Menu::DailyReward
