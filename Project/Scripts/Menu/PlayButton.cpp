/*
 * Keeps one click listener on the button and lets a flag choose between playing and unlocking. The
 * flag follows the hub's locked and unlocked car events, the last one heard deciding, while the
 * race-type events hide and show the button and the bar.
 */
#include "Scripts/Menu/PlayButton.h"

#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Menu/Currency/BuyButton.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "platform/ui/Button.h"

namespace Vordane::Menu {

using namespace Platform;

// Until the first car event arrives the flag is false, so a click plays.
void PlayButton::OnCreate() {
    _buyCarButton = GetComponent<BuyCarButton>();
    _button = GetComponent<Ui::Button>();
    // The one action the code sets: a single listener that looks at the current behaviour, so
    // switching back and forth never stacks actions.
    if (Ui::Button* button = _button.Get()) _subscriptions.Add(button->Clicked.Connect(this, &PlayButton::OnClicked));
    _subscriptions.Add(MenuUIEvents::ChoseLockedCar.Connect(this, &PlayButton::SetLockedBehaviour));
    _subscriptions.Add(MenuUIEvents::ChoseUnlockedCar.Connect(this, &PlayButton::SetUnlockedBehaviour));
    _subscriptions.Add(MenuUIEvents::OnCancelTypeOfRaceButtonClicked.Connect([this] { EnablePopUp(); }));
    _subscriptions.Add(MenuUIEvents::OnTypeOfRaceButtonClicked.Connect([this] { DisablePopUp(); }));
}

void PlayButton::OnClicked() {
    if (_locked)
        UnlockCar();
    else
        Play();
}

// Flag, purchase component and lock mark change together here and in SetUnlockedBehaviour;
// changing one alone would let the mark disagree with what a click does.
void PlayButton::SetLockedBehaviour(const CarEntity&) {
    _locked = true;
    if (BuyCarButton* buy = _buyCarButton.Get()) buy->SetEnabled(true);
    if (GameObject* mark = _lockedButton.Get()) mark->SetActive(true);
}

void PlayButton::SetUnlockedBehaviour(const CarEntity&) {
    _locked = false;
    if (BuyCarButton* buy = _buyCarButton.Get()) buy->SetEnabled(false);
    if (GameObject* mark = _lockedButton.Get()) mark->SetActive(false);
}

// The raise comes back to this object through the connection made in OnCreate, so the button is
// told to hide before the analytics event is sent.
void PlayButton::ShowTypeOfRace() {
    MenuUIEvents::SendTypeOfRaceButtonClicked();
    Analytics::AnalyticsEvents::SendSingleEventButtonClicked(Analytics::SingleEventButtons::Drive);
}

// Listens to the same two events as PlayButton, which keeps both in step without a reference
// between them.
void Downbar::OnCreate() {
    _subscriptions.Add(MenuUIEvents::OnCancelTypeOfRaceButtonClicked.Connect([this] { EnablePopUp(); }));
    _subscriptions.Add(MenuUIEvents::OnTypeOfRaceButtonClicked.Connect([this] { DisablePopUp(); }));
}

} // namespace Vordane::Menu
