#pragma once
// The lock overlay over a car that is not bought: shown (opaque, taking input) with the car's price,
// hidden (clear, letting input through) for a bought car. It follows the roster's announcements from
// its creation on.
#include <string>

#include "Scripts/Menu/CarEntity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
class OpacityGroup;
} // namespace Platform::Ui

class Lock : public Platform::Component {
public:
    static constexpr float Visible = 1.0f;
    static constexpr float Invisible = 0.0f;

    Platform::Ref<Platform::Ui::Label> _cost;
    std::string _costTemplate = "{0}";    // a dollar price
    std::string _vipCostTemplate = "{0}"; // a coin price

    void Activate(const Vordane::CarEntity& carEntity);
    void Disable(const Vordane::CarEntity& carEntity);
    bool IsShown() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::Ui::OpacityGroup> _canvasGroup;
    Platform::ConnectionSet _subscriptions;
};

namespace Vordane::Menu {
// A label showing the coin balance ("{0}" receives it as N0), right from the first frame.
class CoinsText : public Platform::Component {
public:
    std::string _currencyTemplate = "{0}";
    void OnCoinsChanged(int coins);
    void OnCreate() override;
    void OnDestroy() override { _coinsChanged.Disconnect(); }

private:
    Platform::Ref<Platform::Ui::Label> _text;
    Platform::Connection _coinsChanged;
};
} // namespace Vordane::Menu
