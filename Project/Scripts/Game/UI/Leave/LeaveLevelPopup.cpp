/*
 * Opens and closes the leave pop-up on events raised by the pause and cancel buttons, and changes
 * the ad banner along with it. The buttons know nothing of the pop-up; GameUIEvents is their only
 * link.
 */
#include "Scripts/Game/UI/Leave/LeaveLevelPopup.h"

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Game/GameUIEvents.h"
#include "platform/core/Runtime.h"

namespace Vordane::Game {

void PauseButton::ShowPopUp() { GameUIEvents::SendLeaveButtonClicked(); }
void LeaveCancelButton::HidePopUp() { GameUIEvents::SendCancelLeaveButtonClicked(); }

void LeaveLevelPopup::Start() {
    // The scene's ad service lives on its transition object.
    if (_adInitializator.IsNull())
        if (Platform::GameObject* transition = GetRuntime().Find("SceneTransition"))
            _adInitializator = transition->GetComponent<Ads::AdInitializator>();
    _connections.Add(GameUIEvents::OnLeaveButtonClicked.Connect(this, &LeaveLevelPopup::EnablePopUp));
    _connections.Add(GameUIEvents::OnCancelLeaveButtonClicked.Connect(this, &LeaveLevelPopup::DisablePopUp));
    // Hidden only after connecting, since those connections are how EnablePopUp is reached.
    GetGameObject().SetActive(false);
}

void LeaveLevelPopup::EnablePopUp() {
    PopUp::EnablePopUp();
    // With the ad service missing or not yet initialized the banner is left alone, and the pop-up
    // opens all the same.
    if (Ads::AdInitializator* ads = _adInitializator.Get(); ads && ads->IsInitialized()) ads->ShowBigBanner();
}

void LeaveLevelPopup::DisablePopUp() {
    PopUp::DisablePopUp();
    if (Ads::AdInitializator* ads = _adInitializator.Get(); ads && ads->IsInitialized()) ads->SetDefaultBanner();
}

} // namespace Vordane::Game
