#pragma once
// One full-screen format of the simulated SDK (interstitial or rewarded video): load, readiness,
// show, and its callbacks. Every callback is raised on the main thread, from the SDK's frame step or,
// for requests that fail at once, inside the request itself. Load and Show may be called from any
// thread: off the main thread they are handed to it (Runtime::Post).
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

namespace Platform::Ads {

class Ads;

class FullScreenAd {
public:
    Event<> Loaded;
    Event<AdError> LoadFailed;
    Event<const AdInfo&> Opening; // just before Shown
    Event<> Shown;
    Event<const std::string&> FailedToShow; // the reason as text
    Event<> Clicked;
    Event<> Completed; // rewarded videos only: watched to the end, raised before Closed
    Event<> Closed;

    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat Format() const { return format_; }
    // Starts loading unless one is loading, loaded or showing.
    void Load();
    // Loaded and showable now; an interstitial also waits for the SDK's interval.
    bool IsReady() const;
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsLoading() const { return state_ == State::Loading; }
    bool IsShowing() const { return state_ == State::Showing; }
    // Shows the loaded ad; FailedToShow (at once) when it is not ready or another ad is on screen.
    void Show();
    // Real seconds the card has left (0 when not showing).
    double SecondsLeft() const;

private:
    friend class Ads;
    enum class State { Idle, Loading, Loaded, Showing };
    FullScreenAd(Ads& owner, AdFormat format) : owner_(owner), format_(format) {}

    Ads& owner_;
    AdFormat format_;
    State state_ = State::Idle;
    AdOutcome outcome_ = AdOutcome::Ready;
    double readyAt_ = 0.0; // loading: when it answers
    double endsAt_ = 0.0;  // showing: when the card ends by itself
    bool announced_ = false; // Opening and Shown raised
};

} // namespace Platform::Ads
