#pragma once
// One quality of the upgrade window ("Engine", "Speed", "Brake"): shows the shown car's level (0 to
// 9) and the price of the next step; a tap asks for confirmation with that price, and a confirmed,
// paid step raises the level by one and stores it for that car. Only the buttons of the open window
// take part (they listen while enabled), and only the one named in "CurrentUpgrade" pays and rises.
// Beside the price, what that step adds. At level 9 no step is offered. A shortfall changes nothing and opens the unable-to-upgrade prompt.
#include <string>

#include "Scripts/Data/UpgradeTables.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Menu {

class CarSelection;

class UpgradeButton : public Platform::Component {
public:
    static constexpr std::string_view UpgradeKey = "CurrentUpgrade";

    Platform::Ref<Platform::Ui::Label> _levelText;
    Platform::Ref<Platform::Ui::Label> _priceText;
    Platform::Ref<Platform::Ui::Label> _gainText; // what the next step adds to the shown car
    std::string _saveKey;
    Platform::Ref<CarSelection> _carSelection;
    std::string _maxLevelText = "MAX";

    void Click();
    void TryBuy();
    void Buy();
    void UpdateLevelText();
    void UpdatePriceText();
    void PricesSetup();

    int Level() const { return _level; }
    int Price() const { return _price; }
    bool IsMaxed() const { return _level >= _maxLevel; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsPending() const;
    void OnDeficient();
    std::string LevelKey() const;

    int _price = 100;
    UpgradeTables _prices;
    int _level = 0;
    int _maxLevel = UpgradeMaxLevel;
    bool _asking = false; // this button has just asked the wallet to debit
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
