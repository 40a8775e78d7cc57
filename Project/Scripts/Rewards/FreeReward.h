#pragma once
// The garage's free-reward dialogue: the pop-up (which announces its amount to the scene at start),
// its finished pop-up, the open and cancel buttons, and the show-ad buttons that credit the
// announced amount (500 until one is announced). The two pop-ups show and hide the dialog they are
// given (a queued dialog built hidden), or their own object when none is.
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/UI/PopUp.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Menu {

class ShowAdButton : public Platform::Component {
public:
    void OnCreate() override;
    void OnDestroy() override { _connection.Disconnect(); }

    virtual void GainMoney();
    int AdCost() const { return _adCost; }

protected:
    int _adCost = 500;

private:
    Platform::Connection _connection;
};

// Credits, then closes the free-reward pop-up.
class FreeRewardShowAdButton : public ShowAdButton {
public:
    void GainMoney() override;
};

// A pop-up that shows a dialog of its own rather than its object.
class DialogPopUp : public PopUp {
public:
    Platform::Ref<Platform::GameObject> _dialog;
    void EnablePopUp() override;
    void DisablePopUp() override;
    bool IsShown() const;
};

class FreeRewardPopup : public DialogPopUp {
public:
    int _adCost = 500;

    void OnCreate() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    Platform::ConnectionSet _connections;
};

class FreeRewardFinishedPopup : public DialogPopUp {
public:
    Platform::Ref<Platform::Ui::Label> _rewardText;

    void OnCreate() override;
    void OnDestroy() override { _connections.Clear(); }
    void SetTextCost(int cost);

private:
    Platform::ConnectionSet _connections;
};

struct FreeRewardShowPopupButton : IShowPopUpButton {
    void ShowPopUp() override { MenuUIEvents::SendOnFreeRewardButtonClicked(); }
};
struct FreeRewardCancelButton : IHidePopUpButton {
    void HidePopUp() override { MenuUIEvents::SendCancelFreeRewardButtonClicked(); }
};

} // namespace Vordane::Menu
