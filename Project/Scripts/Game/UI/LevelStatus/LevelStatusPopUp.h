#pragma once
// The first pop-up at a level's end: the headline in the success or the time-out colour, the reward
// prepared, the completed level reported; _timeToWait seconds after it shows, _timeDown tells the
// result sequence it is done.
#include <string>

#include "Career/LevelResultPopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/WiredEvent.h"
#include "platform/math/Color.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Game {

class RewardPopUp;

class LevelStatusPopUp : public LevelResultPopup {
public:
    int _timeToWait = 2;
    Platform::Ref<Platform::Ui::Label> _resultText;
    Platform::Color _successfulColor{0.35f, 0.9f, 0.45f};
    Platform::Color _timeRanOutColor{1.0f, 0.35f, 0.3f};
    std::string _successText = "LEVEL COMPLETE";
    std::string _timeRanOutText = "TIME IS UP";
    Platform::Ref<RewardPopUp> _rewardPopup;
    Platform::WiredEvent<> _timeDown;

    void Init(const LevelResult& result) override;
    void SetResultColor(bool isSuccess);
    void SendLevelCompletedEvent();
    bool Success() const { return _success; }
    const LevelResult& Result() const { return _result; }

    void OnEnable() override { StartRoutine(Wait()); }

private:
    Platform::Routine Wait();
    bool _success = false;
    LevelResult _result;
};

} // namespace Vordane::Game
