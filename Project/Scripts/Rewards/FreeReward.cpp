/*
 * Credits the free-reward dollars to the wallet and shows or hides the pop-ups around it, with the
 * parts joined only through MenuUIEvents. FreeRewardPopup sends its amount once while being
 * created; the buttons and the finished pop-up store or display it. Pressing the free-reward
 * button pays that amount and then sends the cancel event, which hides the pop-up again.
 */
#include "Scripts/Rewards/FreeReward.h"

#include <string>

#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu {

void DialogPopUp::EnablePopUp() {
    if (Platform::GameObject* dialog = _dialog.Get()) dialog->SetActive(true);
    else PopUp::EnablePopUp();
}

void DialogPopUp::DisablePopUp() {
    if (Platform::GameObject* dialog = _dialog.Get()) dialog->SetActive(false);
    else PopUp::DisablePopUp();
}

bool DialogPopUp::IsShown() const {
    const Platform::GameObject* dialog = _dialog.Get();
    return dialog ? dialog->ActiveInHierarchy() : GetGameObject().ActiveInHierarchy();
}

void ShowAdButton::OnCreate() {
    _connection = MenuUIEvents::OnAdCostSend.Connect([this](int cost) { _adCost = cost; });
}

// Without a wallet the amount is logged and not paid, and nothing is kept for a later try.
void ShowAdButton::GainMoney() {
    if (Wallet* wallet = Wallet::Of(GetRuntime()))
        wallet->AddDollars(_adCost);
    else
        Platform::Log::Error("free reward: no wallet; " + std::to_string(_adCost) + " dollars are not paid");
}

// The cancel event follows even when no wallet took the money, so the dialogue closes either way.
void FreeRewardShowAdButton::GainMoney() {
    ShowAdButton::GainMoney();
    MenuUIEvents::SendCancelFreeRewardButtonClicked();
}

// At creation: the show-ad buttons made before it hear the amount, and it is hidden before the first frame.
void FreeRewardPopup::OnCreate() {
    _connections.Add(MenuUIEvents::OnFreeRewardButtonClicked.Connect([this] { EnablePopUp(); }));
    _connections.Add(MenuUIEvents::OnCancelFreeRewardButtonClicked.Connect([this] { DisablePopUp(); }));
    MenuUIEvents::SendAdCost(_adCost);
    DisablePopUp();
}

// Connected at creation so that an amount announced later in scene set-up reaches the label even
// though the pop-up is already hidden.
void FreeRewardFinishedPopup::OnCreate() {
    _connections.Add(MenuUIEvents::OnFreeRewardFinished.Connect([this] { EnablePopUp(); }));
    _connections.Add(MenuUIEvents::OnAdCostSend.Connect([this](int cost) { SetTextCost(cost); }));
    DisablePopUp();
}

void FreeRewardFinishedPopup::SetTextCost(int cost) {
    if (Platform::Ui::Label* text = _rewardText.Get()) text->SetText(std::to_string(cost));
}

} // namespace Vordane::Menu
