/*
 * Sells one upgrade step at a time through a chain of events. Click asks for confirmation and
 * stores this button's key as the pending one; the confirm event reaches TryBuy, which debits the
 * wallet, and the wallet's success notice reaches Buy, which raises and stores the level. Since
 * every enabled button hears the same events, the stored key and the _asking flag decide which one
 * acts.
 */
#include "Scripts/Menu/Upgrade/UpgradeButton.h"

#include "Saves/SaveKeys.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Menu/Upgrade/UpgradeGain.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Log.h"
#include "platform/core/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu {

using namespace Platform;

void UpgradeButton::PricesSetup() { _prices = GameUpgradeTables(); }

void UpgradeButton::OnCreate() {
    // OnEnable takes its price from these tables, so they are filled here first.
    PricesSetup();
    if (auto* button = GetComponent<Ui::Button>()) button->onClick.AddCall(this, &UpgradeButton::Click);
}

std::string UpgradeButton::LevelKey() const {
    // Without a car selection the key falls back to the car at index 0.
    const CarSelection* cars = _carSelection.Get();
    return ComposeKey(_saveKey, cars ? cars->GetCarIndex() : 0).value_or(std::string());
}

void UpgradeButton::OnEnable() {
    _subscriptions.Add(MenuUIEvents::OnConfirmButtonClicked.Connect(this, &UpgradeButton::TryBuy));
    _subscriptions.Add(CurrencyEvents::OnDollarsSuccesfull.Connect(this, &UpgradeButton::Buy));
    _subscriptions.Add(CurrencyEvents::OnDollarsDeficient.Connect(this, &UpgradeButton::OnDeficient));
    const std::string key = LevelKey();
    // Read again at each enabling, because another car may have been chosen while the window was
    // closed.
    _level = ClampUpgradeLevel(Prefs(GetRuntime()).GetInt(key, 0), key);
    _price = _prices.StepPrice(_level);
    UpdateLevelText();
    UpdatePriceText();
}

void UpgradeButton::OnDisable() { _subscriptions.Clear(); }

// The pending key is one shared entry, so tapping a second button replaces the first one's claim.
bool UpgradeButton::IsPending() const { return Prefs(GetRuntime()).GetString(UpgradeKey) == _saveKey; }

void UpgradeButton::Click() {
    if (IsMaxed()) return; // nothing more to buy: no payment for a step that changes nothing
    MenuUIEvents::SendPurchaseConfirmation(_price, false, nullptr);
    Prefs(GetRuntime()).SetString(UpgradeKey, _saveKey);
}

void UpgradeButton::TryBuy() {
    if (!IsPending() || IsMaxed()) return;
    // Raised only around the debit. Buy and OnDeficient rely on it to tell this button's payment
    // from other purchases, so the wallet's notice has to arrive before RemoveDollars returns.
    _asking = true;
    if (Wallet* wallet = Wallet::Of(GetRuntime())) {
        // The debit and the level it buys (set by the wallet's success notice, at once) in one write.
        Platform::PrefsStore::Transaction upgrade(Prefs(GetRuntime()));
        wallet->RemoveDollars(_price);
        upgrade.Commit();
    } else {
        Platform::Log::Error("UpgradeButton: no wallet; the upgrade is not paid");
    }
    _asking = false;
}

void UpgradeButton::Buy() {
    if (!_asking || !IsPending()) return; // another purchase's success
    // From level 3 a paid step stores 4, and the price then moves on to the step from 4 to 5.
    _level = std::min(_level + 1, _maxLevel);
    Prefs(GetRuntime()).SetInt(LevelKey(), _level);
    _price = _prices.StepPrice(_level);
    UpdateLevelText();
    UpdatePriceText();
}

void UpgradeButton::OnDeficient() {
    if (_asking) CurrencyEvents::SendUnableToUpgrade();
}

void UpgradeButton::UpdateLevelText() {
    if (Ui::Label* text = _levelText.Get()) text->SetText(ToText(_level));
}

void UpgradeButton::UpdatePriceText() {
    if (Ui::Label* text = _priceText.Get()) text->SetText(IsMaxed() ? _maxLevelText : "$" + FormatNumber(_prices.StepPrice(_level), "N0"));
    Ui::Label* gain = _gainText.Get();
    if (!gain) return;
    const CarSelection* cars = _carSelection.Get();
    const auto& roster = CarRoster();
    // A negative index turns into a huge size_t here, so the single test against the roster's size
    // rejects it as well.
    const size_t car = size_t(cars ? cars->GetCarIndex() : 0);
    // The button knows its quality only by its save key, so the key is matched against the quality
    // names. At the top level the gain is an empty text, which clears the label.
    for (int q = 0; q < UpgradeQualityCount; ++q)
        if (UpgradeQualityName(UpgradeQuality(q)) == _saveKey && car < roster.size())
            gain->SetText(NextLevelGain(UpgradeQuality(q), roster[car].tuning, _level, _prices));
}

} // namespace Vordane::Menu
