#pragma once
// A label showing the dollar balance through a template ("{0}" receives the amount as "N0": 4,500).
// It listens from its creation, before any wallet announces at start, so it is right from the first
// frame.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Menu {

class CurrencyText : public Platform::Component {
public:
    std::string _currencyTemplate = "{0}";

    void OnCurrencyChanged(int dollarsAmount);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::Ui::Label> _text;
    Platform::Connection _dollarsChanged;
};

} // namespace Vordane::Menu
