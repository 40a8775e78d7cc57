#pragma once
// The restart pop-up and its buttons; it listens to GameUIEvents for the whole scene.
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"

namespace Vordane::Game {

class RestartButton : public IShowPopUpButton {
public:
    void ShowPopUp() override;
};

class RestartCancelButton : public IHidePopUpButton {
public:
    void HidePopUp() override;
};

class RestartLevelPopup : public PopUp {
public:
    void OnCreate() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    Platform::ConnectionSet _connections;
};

} // namespace Vordane::Game
