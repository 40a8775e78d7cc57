/*
 * Decides at each garage entry whether to show the rate prompt, and handles the stars and the rate
 * button. The entry count lives in the prefs store between entries: creation reads it and adds
 * one, closing or destroying the prompt writes it back, and quitting resets it. A star press
 * travels as OnStarChanged to both RatePopUp, which lights the stars, and RateButton, which keeps
 * the number for OpenRatePage.
 */
#include "Scripts/Rewards/RatePopUp.h"

#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Rewards/RewardEvents.h"
#include "Scripts/Services.h"
#include "Scripts/UI/LinkOpener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"

namespace Vordane::Menu {
namespace {

struct RatePageState {
    std::string address{RatePage::DefaultAddress};
};

} // namespace

void RatePage::Set(Platform::Runtime& runtime, std::string address) {
    runtime.State<RatePageState>().address = address.empty() ? std::string(DefaultAddress) : std::move(address);
}

// The reference points into the runtime's own state, so a later Set changes the text seen through
// it.
const std::string& RatePage::Of(const Platform::Runtime& runtime) { return runtime.State<RatePageState>().address; }

void Star::SetActive(bool active) {
    _lit = active;
    if (auto* image = GetGameObject().GetComponent<Platform::Ui::Image>()) image->color = active ? _activeStar : _defaultStar;
}

// At creation, before anything is drawn: the panel never flashes on an entry that does not show it.
void RatePopUp::OnCreate() {
    const Platform::PrefsStore& store = Prefs(GetRuntime());
    _isRated = GetBool(store, Rated, false);
    if (_isRated) {
        HidePanel();
        return;
    }
    // A missing or reset count reads as -1, so the entries of a run number 0, 1, 2; with
    // _garageReturns at 2 the third one opens the panel.
    _returnToMainScreenCount = store.GetInt(GarageReturns, -1) + 1;
    _starChanged = MenuUIEvents::OnStarChanged.Connect([this](int n) { SetStars(n); });
    if (_returnToMainScreenCount == _garageReturns) {
        if (Platform::GameObject* panel = _ratePanel.Get()) panel->SetActive(true);
        Analytics::ReportRewardEvent(GetRuntime(), "RatePromptShown", {{"entry", std::to_string(_returnToMainScreenCount)}});
    } else {
        HidePanel();
    }
}

void RatePopUp::HidePanel() {
    if (Platform::GameObject* panel = _ratePanel.Get()) panel->SetActive(false);
}

void RatePopUp::CloseRatePage() {
    StoreCount();
    HidePanel();
}

void RatePopUp::StoreCount() { Prefs(GetRuntime()).SetInt(GarageReturns, _returnToMainScreenCount); }

void RatePopUp::SetStars(int count) {
    // The lit stars are a run from the left: a count of 3 lights indexes 0 to 2 and dims the rest.
    for (size_t i = 0; i < _stars.size(); ++i)
        if (Star* star = _stars[i].Get()) star->SetActive(int(i) < count);
}

void RatePopUp::OnApplicationQuit() {
    // The flag stops a following OnDestroy from writing the current count over the -1 that starts
    // the next run afresh.
    _quitting = true;
    Prefs(GetRuntime()).SetInt(GarageReturns, -1);
}

void RatePopUp::OnDestroy() {
    _starChanged.Disconnect();
    if (!_quitting) StoreCount();
}

void RateButton::OnCreate() {
    _starChanged = MenuUIEvents::OnStarChanged.Connect([this](int n) { SetStars(n); });
}

// The comparison is strict: with a minimum of 3, four stars try the page, while three stop at the
// && and never call OpenLink. The event is reported in both cases.
void RateButton::OpenRatePage() {
    Prefs(GetRuntime()).AddSaturating(FirstLaunchPref, 1);
    // Once the page has opened the game counts as rated, and the prompt stops coming back.
    const bool opened = _stars > _minimumStarsAmount && OpenLink(RatePage::Of(GetRuntime()));
    if (opened) SetBool(Prefs(GetRuntime()), IsRatedKey, true);
    Analytics::ReportRewardEvent(GetRuntime(), "Rated", {{"stars", std::to_string(_stars)}, {"opened", Analytics::YesNo(opened)}});
}

} // namespace Vordane::Menu
