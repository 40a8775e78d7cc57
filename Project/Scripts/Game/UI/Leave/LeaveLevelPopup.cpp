/*
 * Links the leave buttons to the pop-up through GameUIEvents, so neither side holds a reference to
 * the other. Opening and closing run the base pop-up's step first and then change the ad banner,
 * which is skipped when there is no initialised ad service.
 */
#include "Scripts/Game/UI/Leave/LeaveLevelPopup.h"

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Game/GameUIEvents.h"
#include "platform/core/Runtime.h"

namespace Vordane::Game {

void PauseButton::ShowPopUp() { GameUIEvents::SendLeaveButtonClicked(); }
void LeaveCancelButton::HidePopUp() { GameUIEvents::SendCancelLeaveButtonClicked(); }

Ads::AdInitializator* LeaveLevelPopup::AdService() const {
    if (Ads::AdInitializator* ads = _adInitializator.Get()) return ads;
    return Ads::AdInitializator::Of(GetRuntime());
}

void LeaveLevelPopup::Start() {
    _connections.Add(GameUIEvents::OnLeaveButtonClicked.Connect(this, &LeaveLevelPopup::EnablePopUp));
    _connections.Add(GameUIEvents::OnCancelLeaveButtonClicked.Connect(this, &LeaveLevelPopup::DisablePopUp));
    // Hidden only after connecting, since the open event is what brings it back.
    GetGameObject().SetActive(false);
}

void LeaveLevelPopup::EnablePopUp() {
    PopUp::EnablePopUp();
    if (Ads::AdInitializator* ads = AdService(); ads && ads->IsInitialized()) ads->ShowBigBanner();
}

void LeaveLevelPopup::DisablePopUp() {
    PopUp::DisablePopUp();
    if (Ads::AdInitializator* ads = AdService(); ads && ads->IsInitialized()) ads->SetDefaultBanner();
}

} // namespace Vordane::Game
