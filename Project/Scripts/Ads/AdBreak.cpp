/*
 * Runs two independent ad timers, each a loop of callbacks and coroutines. A round counts down,
 * holds the ad back until AdMayInterrupt agrees, then asks the ad service for an interstitial and
 * hands it a callback that begins the next round. With no ad service that callback is called on
 * the spot, so the loop keeps going. Start raises the interval to at least 1 s before anything
 * counts with it.
 */
#include "Scripts/Ads/AdBreak.h"

#include <algorithm>

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Career/ActiveLevel.h"
#include "Scripts/Rewards/RewardEvents.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu::DailyReward {
namespace {

int AtLeastOneSecond(int seconds, const char* what) {
    if (seconds >= 1) return seconds;
    Platform::Log::Warning(std::string(what) + " of " + std::to_string(seconds) + " s is below 1 s; 1 s is used");
    return 1;
}

void SetText(const Platform::Ref<Platform::Ui::Label>& label, const std::string& text) {
    if (Platform::Ui::Label* l = label.Get()) l->SetText(text);
}

} // namespace

// A level index of 0 or more blocks the ad whatever the speed. The speed's sign is dropped so that
// reversing counts as driving; exactly 3 km/h is still too fast, and with no car there is nothing
// to wait for.
bool AdMayInterrupt(const Platform::Runtime& runtime) {
    if (Game::ActiveLevel::Of(runtime).index >= 0) return false;
    const VehicleController2017* car = PlayerCar::Of(runtime).Get();
    return !car || std::abs(car->CurrentSpeed()) < AdBreak::RestSpeed;
}

// --- AdBreak ------------------------------------------------------------------------------------

void AdBreak::Start() {
    if (Ads::AdsAreOff(GetRuntime())) {
        GetGameObject().SetActive(false);
        return;
    }
    _secondsInterval = AtLeastOneSecond(_secondsInterval, "ad break: the interval");
    StartRoutine(Begin());
}

// The full gauge is drawn before the delay, so it already shows a value while the count has yet to
// start.
Platform::Routine AdBreak::Begin() {
    UpdateGauge(_secondsInterval);
    co_await Platform::WaitRealSeconds(std::clamp(_initialDelay, 0.1f, 1.5f));
    StartCountdown();
}

void AdBreak::StartCountdown() {
    _waitingForRest = false;
    _countdown.StartCountdown(*this, _secondsInterval, [this](int s) { UpdateGauge(s); },
                              [this] { StartRoutine(AskWhenAtRest()); });
}

Platform::Routine AdBreak::AskWhenAtRest() {
    if (!AdMayInterrupt(GetRuntime())) {
        _waitingForRest = true;
        SetText(_adWarnText, _restTemplate);
        co_await Platform::WaitUntil([this] { return AdMayInterrupt(GetRuntime()); });
    }
    _waitingForRest = false;
    Ads::AdInitializator* service = Ads::AdInitializator::Of(GetRuntime());
    // The callback may run after this object is gone, so it holds a Ref and does nothing when that
    // comes back null.
    Platform::Ref<AdBreak> self(this);
    auto restart = [self] {
        if (AdBreak* b = self.Get()) {
            b->UpdateGauge(b->_secondsInterval);
            b->StartCountdown();
        }
    };
    // When a service exists, this routine leaves the restart to it, whatever the result; calling
    // restart here as well could start the count twice.
    const bool shown = service && service->TryShowInterstitial(restart);
    if (!service) restart();
    Analytics::ReportRewardEvent(GetRuntime(), "AdBreak", {{"timer", "ad_break"}, {"shown", Analytics::YesNo(shown)}});
}

// With the defaults, 90 s left of 180 is a fraction of 0.5 and shows as 50; the product is cut to
// a whole number, so 179 s shows 99. The panel appears at 10 s with the fuel text and switches to
// the advertisement text at 3 s. The restart's full interval hides it again.
void AdBreak::UpdateGauge(int s) {
    _secondsLeft = s;
    const bool warn = s <= _secondsToDisplayWarn;
    if (Platform::GameObject* panel = _adWarnPanel.Get()) panel->SetActive(warn);
    if (warn) {
        if (s > _secondsToDisplayAdWarn) {
            SetText(_adWarnText, Platform::Format(_lowFuelWarnTemplate, s));
        } else if (Platform::Ui::Label* text = _adWarnText.Get()) {
            text->color = Platform::Color::White();
            text->SetText(Platform::Format(_adWarnTemplate, s));
        }
    }
    const float fraction = _secondsInterval > 0 ? std::clamp(float(s) / float(_secondsInterval), 0.0f, 1.0f) : 0.0f;
    if (Platform::Ui::Label* gauge = _progressText.Get()) {
        gauge->SetText(Platform::Format(_progressTextTemplate, int(fraction * float(_displayedInterval))));
        gauge->color = _progressColors.Evaluate(fraction);
    }
}

// --- CityAds ------------------------------------------------------------------------------------

void CityAds::Start() {
    if (Ads::AdsAreOff(GetRuntime())) {
        GetGameObject().SetActive(false);
        return;
    }
    _secondsInterval = AtLeastOneSecond(_secondsInterval, "city ads: the interval");
    _adWarnInterval = std::max(_adWarnInterval, 0);
    // The warning is taken out of the interval: 240 s with a warning of 5 s waits 235 s before the
    // pop-up.
    int delay = _secondsInterval - _adWarnInterval;
    if (delay < 1) {
        Platform::Log::Warning("city ads: the warning of " + std::to_string(_adWarnInterval) + " s leaves no delay in " +
                               std::to_string(_secondsInterval) + " s; 1 s is used");
        delay = 1;
    }
    _delay = delay;
    if (Platform::GameObject* popup = _countdownPopup.Get()) popup->SetActive(false);
    StartCycle();
}

void CityAds::StartCycle() {
    _countdown.DoAfterDelay(*this, _delay, [this] { StartRoutine(Warning()); });
}

void CityAds::Show(int seconds) { SetText(_adCountdownText, Platform::Format(_adCountdownTemplate, seconds)); }

Platform::Routine CityAds::Warning() {
    _currentCountdown = _adWarnInterval;
    Show(_currentCountdown);
    if (Platform::GameObject* popup = _countdownPopup.Get()) popup->SetActive(true);
    // Zero is shown for a second too, so a warning of 5 takes six waits. The loop ends with the
    // counter at -1, which is what CurrentCountdown returns until the reset below.
    while (_currentCountdown >= 0) {
        co_await Platform::WaitRealSeconds(1.0f);
        --_currentCountdown;
        if (_currentCountdown >= 0) Show(_currentCountdown);
    }
    if (!AdMayInterrupt(GetRuntime())) {
        SetText(_adCountdownText, _restTemplate);
        co_await Platform::WaitUntil([this] { return AdMayInterrupt(GetRuntime()); });
    }
    if (Platform::GameObject* popup = _countdownPopup.Get()) popup->SetActive(false);
    _currentCountdown = _adWarnInterval;
    // Raised before the service is asked, so listeners are called even in a round where no ad is
    // shown.
    _showAdvertisement.Invoke();
    Platform::Ref<CityAds> self(this);
    auto next = [self] {
        if (CityAds* c = self.Get()) c->StartCycle();
    };
    Ads::AdInitializator* service = Ads::AdInitializator::Of(GetRuntime());
    const bool shown = service && service->TryShowInterstitial(next);
    if (!service) next();
    Analytics::ReportRewardEvent(GetRuntime(), "AdBreak", {{"timer", "city_ads"}, {"shown", Analytics::YesNo(shown)}});
}

} // namespace Vordane::Menu::DailyReward
