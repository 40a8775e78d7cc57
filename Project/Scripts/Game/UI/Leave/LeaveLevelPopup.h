#pragma once
// The leave pop-up (the HUD's LEAVE button, PauseButton) and its buttons. The pop-up listens to
// GameUIEvents for the whole scene, hidden or not; while it is open the ad banner is the big one (when
// the ad service is initialised). It does not stop the game: the clock and the car keep running (the
// real pause is LevelPause).
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Vordane::Ads {
class AdInitializator;
}

namespace Vordane::Game {

class PauseButton : public IShowPopUpButton {
public:
    void ShowPopUp() override;
};

class LeaveCancelButton : public IHidePopUpButton {
public:
    void HidePopUp() override;
};

class LeaveLevelPopup : public PopUp {
public:
    Platform::Ref<Ads::AdInitializator> _adInitializator; // unset: the runtime's ad service at each use

    void EnablePopUp() override;
    void DisablePopUp() override;

    void Start() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    Ads::AdInitializator* AdService() const;

    Platform::ConnectionSet _connections;
};

} // namespace Vordane::Game
