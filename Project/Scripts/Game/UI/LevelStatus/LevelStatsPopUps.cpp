/*
 * Fills the two end-of-level statistics panels from the result stored by Init, so Init has to run
 * before Start. The finished panel writes the reward parts and their sum as dollar texts, then
 * restacks its visible rows. The failed panel infers from the hit count whether the clock or the
 * hits lost the level and reddens that side. Unset references are skipped.
 */
#include "Scripts/Game/UI/LevelStatus/LevelStatsPopUps.h"

#include <cmath>
#include <string>

#include "Scripts/Career/CareerRecord.h"
#include "Scripts/UI/ShownValues.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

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
    Show(_timeMoneyText, DollarsText(parts.time));
    Show(_touchMoneyText, DollarsText(parts.clean));
    // Paid with the level's record when it was won.
    _totalMoney = parts.time + parts.clean;
    Show(_totalMoneyText, DollarsText(_totalMoney));

    if (!_rows.empty())
        if (GameObject* timeRow = _rows.front().Get()) timeRow->SetActive(_timed);
    int shown = 0;
    for (const Ref<GameObject>& r : _rows) {
        GameObject* row = r.Get();
        if (!row || !row->ActiveSelf()) continue;
        // Counting only active rows closes the gap: with the defaults and the first row hidden,
        // the second goes to -150 and the third to -225.
        if (Ui::RectTransform* box = Ui::RectTransform::Of(*row))
            box->anchoredPosition.y = _firstRowY - _rowStep * float(shown);
        ++shown;
    }
}

void FailedLevelStatsPopUp::Start() {
    Show(_touchText, std::to_string(_result.hits));
    // With two hits or fewer the loss is put down to the clock.
    if (_result.hits <= 2) {
        for (auto& l : _timeRelatedText)
            if (Ui::Label* label = l.Get()) label->color = Red;
        if (Ui::Image* frame = _timeFrame.Get()) frame->color = Red;
        Show(_timeText, MinutesSecondsText(0)); // the clock ran out
        return;
    }
    // Lost to the hits: the level's best time, or this run's when it has none.
    const std::optional<BestTime> best = CareerRecord(GetRuntime()).Best(_result.index);
    // A best of 1 minute 23.9 seconds gives 60 + 23 = 83; the fraction is dropped, not rounded.
    const int seconds = best ? int(best->minutes) * 60 + int(std::trunc(best->seconds)) : int(_result.seconds);
    Show(_timeText, MinutesSecondsText(seconds));
    for (auto& l : _touchRelatedText)
        if (Ui::Label* label = l.Get()) label->color = Red;
    if (Ui::Image* frame = _touchFrame.Get()) frame->color = Red;
}

} // namespace Vordane::Game
