#pragma once
// Base of every pop-up and window: shown by activating its own object, hidden by deactivating it.
// Subclasses add effects by overriding, and most subscribe EnablePopUp / DisablePopUp to hub events
// that the show and hide buttons raise.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Vordane {

class PopUp : public Platform::Component {
public:
    virtual void EnablePopUp() { GetGameObject().SetActive(true); }
    virtual void DisablePopUp() { GetGameObject().SetActive(false); }

protected:
    PopUp() = default; // only its kinds of pop-up are placed in scenes
};

// Open buttons (pause, restart): wired in the scene to ShowPopUp, which raises the hub event the
// pop-up hears.
class IShowPopUpButton {
public:
    virtual ~IShowPopUpButton() = default;
    virtual void ShowPopUp() = 0;
};

// Cancel buttons: wired in the scene to HidePopUp, which raises the hub event the pop-up hears.
class IHidePopUpButton {
public:
    virtual ~IHidePopUpButton() = default;
    virtual void HidePopUp() = 0;
};

} // namespace Vordane
