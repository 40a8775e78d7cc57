/*
 * Keeps a label in step with the dollar balance by rewriting its text on each announcement from
 * the hub, so nothing is polled per frame.
 */
#include "Scripts/Wallet/CurrencyText.h"

#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu {

void CurrencyText::OnCreate() {
    _dollarsChanged = CurrencyEvents::OnDollarsChanged.Connect(this, &CurrencyText::OnCurrencyChanged);
    _text = GetComponent<Platform::Ui::Label>();
}

void CurrencyText::OnDestroy() { _dollarsChanged.Disconnect(); }

void CurrencyText::OnCurrencyChanged(int dollarsAmount) {
    // An object without a label ignores the announcement.
    if (Platform::Ui::Label* label = _text.Get())
        label->SetText(Platform::Format(_currencyTemplate, Platform::FormatNumber(dollarsAmount, "N0")));
}

} // namespace Vordane::Menu
