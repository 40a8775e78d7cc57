#include "Scripts/Game/UI/LevelStatus/LevelStatsPopUps.h"

#include <cmath>
#include <string>

#include "Scripts/Career/CareerRecord.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;

namespace {

const Color Red(1, 0, 0, 1);

void Show(const Ref<Ui::Label>& label, const std::string& text) {
    if (Ui::Label* l = label.Get()) l->SetText(text);
}

} // namespace

void FinishedLevelStatsPopUp::Start() {
    const LevelRewardParts& parts = _result.reward;
    Show(_timeMoneyText, std::to_string(parts.time) + "$");
    Show(_touchMoneyText, std::to_string(parts.clean) + "$");
    // Paid with the level's record when it was won.
    _totalMoney = parts.time + parts.clean;
    Show(_totalMoneyText, std::to_string(_totalMoney) + "$");
}

void FailedLevelStatsPopUp::Start() {
    if (_result.hits <= 2) {
        for (auto& l : _timeRelatedText)
            if (Ui::Label* label = l.Get()) label->color = Red;
        if (Ui::Image* frame = _timeFrame.Get()) frame->color = Red;
        Show(_timeText, "00:00");
        return;
    }
    const BestTime best = CareerRecord(GetRuntime()).Best(_result.index).value_or(BestTime{});
    Show(_timeText, std::to_string(int(best.minutes)) + ":" + std::to_string(int(std::trunc(best.seconds))));
    for (auto& l : _touchRelatedText)
        if (Ui::Label* label = l.Get()) label->color = Red;
    if (Ui::Image* frame = _touchFrame.Get()) frame->color = Red;
}

} // namespace Vordane::Game
