/*
 * Keeps the lock overlay and the coin label in step with broadcast events. Lock switches between
 * its two states through the opacity group's alpha and input flag, so its object stays active and
 * goes on listening. CoinsText rewrites its label on each balance event.
 */
#include "Scripts/Menu/CarSelection/Lock.h"

#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Format.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

using namespace Platform;

void Lock::OnCreate() {
    _canvasGroup = GetComponent<Ui::OpacityGroup>();
    _subscriptions.Add(Vordane::Menu::MenuUIEvents::ChoseLockedCar.Connect(this, &Lock::Activate));
    _subscriptions.Add(Vordane::Menu::MenuUIEvents::ChoseUnlockedCar.Connect(this, &Lock::Disable));
}

void Lock::OnDestroy() { _subscriptions.Clear(); }

void Lock::Activate(const Vordane::CarEntity& carEntity) {
    if (Ui::OpacityGroup* group = _canvasGroup.Get()) group->Set(Visible, true);
    if (Ui::Label* cost = _cost.Get())
        cost->SetText(Format(carEntity.Data().Vip ? _vipCostTemplate : _costTemplate, FormatNumber(carEntity.Data().Cost, "N0")));
}

// Looks the group up again when none is held, so the overlay can be hidden even if this runs
// before OnCreate.
void Lock::Disable(const Vordane::CarEntity&) {
    if (!_canvasGroup.Get()) _canvasGroup = GetComponent<Ui::OpacityGroup>();
    if (Ui::OpacityGroup* group = _canvasGroup.Get()) group->Set(Invisible, false);
}

// The alpha itself is the record of the state; without a group the overlay counts as hidden.
bool Lock::IsShown() const {
    const Ui::OpacityGroup* group = _canvasGroup.Get();
    return group && group->alpha > 0.0f;
}

namespace Vordane::Menu {

void CoinsText::OnCreate() {
    _coinsChanged = CurrencyEvents::CoinsChanged.Connect(this, &CoinsText::OnCoinsChanged);
    _text = GetComponent<Ui::Label>();
}

void CoinsText::OnCoinsChanged(int coins) {
    if (Ui::Label* label = _text.Get()) label->SetText(Format(_currencyTemplate, FormatNumber(coins, "N0")));
}

} // namespace Vordane::Menu
