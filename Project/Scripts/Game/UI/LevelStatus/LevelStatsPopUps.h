#pragma once
// The statistics after the reward. Finished: the time left and the collisions avoided turned into
// dollars (minutes × 100 + seconds × 10, and (3 − collisions) × 100 × MoneyMultiplier), shown and paid
// at once. Failed: the reason the level was lost, tinted red. A label that does not hold a number reads
// as 0 (a broken text pays nothing extra; it never stops the pop-up).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace Platform::Ui {
class Image;
class Label;
} // namespace Platform::Ui

namespace Vordane::Game {

// The leading whole number of `text` (after spaces and an optional sign), else 0.
int ReadWholeNumber(std::string_view text);

class FinishedLevelStatsPopUp : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _timeText; // "mm:ss:fff"
    Platform::Ref<Platform::Ui::Label> _timeMoneyText, _touchMoneyText, _totalMoneyText;
    Platform::Ref<Platform::Ui::Label> _touchText; // collisions counted
    int MoneyMultiplier = 1;

    int TotalMoney() const { return _totalMoney; }
    void Start() override;

private:
    int _totalMoney = 0;
    bool _paid = false;
};

class FailedLevelStatsPopUp : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _timeText;
    std::vector<Platform::Ref<Platform::Ui::Label>> _timeRelatedText, _touchRelatedText;
    Platform::Ref<Platform::Ui::Image> _timeFrame, _touchFrame;
    Platform::Ref<Platform::Ui::Label> _touchText;

    void Start() override;

private:
    int _collisions = 0;
};

} // namespace Vordane::Game
