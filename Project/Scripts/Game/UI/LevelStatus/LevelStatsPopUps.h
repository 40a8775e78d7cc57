#pragma once
// The statistics after the reward, from the level's result. Finished: the time left and the
// collisions avoided turned into dollars (the result's time and clean-driving parts, paid when the
// level was won); an untimed level has no time-left row, and the rows shown stay evenly spaced. Failed: the reason the level was lost, tinted red. The result sequence hands each its
// result before it shows.
#include <vector>

#include "Career/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace Platform::Ui {
class Image;
class Label;
} // namespace Platform::Ui

namespace Vordane::Game {

class FinishedLevelStatsPopUp : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _timeMoneyText, _touchMoneyText, _totalMoneyText;
    // The rows in order, the time-left row first: each a box placed from the panel's top.
    std::vector<Platform::Ref<Platform::GameObject>> _rows;
    float _firstRowY = -150.0f, _rowStep = 75.0f;

    void Init(const LevelResult& result, bool timed) {
        _result = result;
        _timed = timed;
    }
    int TotalMoney() const { return _totalMoney; }
    void Start() override;

private:
    LevelResult _result;
    bool _timed = true;
    int _totalMoney = 0;
};

class FailedLevelStatsPopUp : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _timeText;
    std::vector<Platform::Ref<Platform::Ui::Label>> _timeRelatedText, _touchRelatedText;
    Platform::Ref<Platform::Ui::Image> _timeFrame, _touchFrame;
    Platform::Ref<Platform::Ui::Label> _touchText; // the hits counted

    void Init(const LevelResult& result) { _result = result; }
    void Start() override;

private:
    LevelResult _result;
};

} // namespace Vordane::Game
