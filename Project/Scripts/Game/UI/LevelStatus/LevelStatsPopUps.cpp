/*
 * Turns the texts already on a level's result labels back into numbers. After a finish, Start
 * derives dollars from the time and collision labels, shows them and raises one currency event for
 * the sum. After a failure, the collision count decides which labels and frame turn red. The
 * source labels must be filled before Start runs.
 */
#include "Scripts/Game/UI/LevelStatus/LevelStatsPopUps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Gameplay/SaveKeys.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/CurrencyEvents.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;

namespace {

const Color Red(1, 0, 0, 1);

std::string TextOf(const Ref<Ui::Label>& label) {
    const Ui::Label* l = label.Get();
    return l ? std::string(l->Text()) : std::string();
}

void Show(const Ref<Ui::Label>& label, const std::string& text) {
    if (Ui::Label* l = label.Get()) l->SetText(text);
}

} // namespace

// Reading stops at the first character that is not a digit, so "23:456" gives 23. Empty text gives
// 0 without a warning.
int ReadWholeNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    size_t digits = 0;
    // Nine digits reach at most 999,999,999, which fits an int; further digits are ignored.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 9; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    if (digits == 0) {
        if (!text.empty()) Log::Warning("LevelStats: \"" + std::string(text) + "\" is not a number; reading 0");
        return 0;
    }
    return int(negative ? -value : value);
}

void FinishedLevelStatsPopUp::Start() {
    const std::string time = TextOf(_timeText);
    const size_t colon = time.find(':');
    const int minutes = std::max(0, ReadWholeNumber(time.substr(0, colon)));
    // For "01:23:456" the minutes are 1 and the seconds 23, so the time pays 1 * 100 + 23 * 10 =
    // 330.
    const int seconds = colon == std::string::npos ? 0 : std::max(0, ReadWholeNumber(time.substr(colon + 1)));
    const int timeMoney = minutes * 100 + seconds * 10;
    Show(_timeMoneyText, std::to_string(timeMoney) + "$");
    // The clamp keeps the payout from going negative: at multiplier 1, one collision pays 200 and
    // five pay 0.
    const int collisions = std::clamp(ReadWholeNumber(TextOf(_touchText)), 0, 3);
    const int touchMoney = (3 - collisions) * MoneyMultiplier * 100;
    Show(_touchMoneyText, std::to_string(touchMoney) + "$");
    _totalMoney = timeMoney + touchMoney;
    Show(_totalMoneyText, std::to_string(_totalMoney) + "$");
    if (!_paid && _totalMoney > 0) Menu::CurrencyEvents::SendDollarsAdded(_totalMoney);
    _paid = true;
}

void FailedLevelStatsPopUp::Start() {
    _collisions = ReadWholeNumber(TextOf(_touchText));
    // Up to two collisions, the loss is put down to the clock; from three on, to the collisions,
    // and the level's saved time is shown.
    if (_collisions <= 2) {
        for (auto& l : _timeRelatedText)
            if (Ui::Label* label = l.Get()) label->color = Red;
        if (Ui::Image* frame = _timeFrame.Get()) frame->color = Red;
        Show(_timeText, "00:00");
        return;
    }
    const PrefsStore& prefs = Prefs();
    const int id = prefs.GetInt(LevelIdKey, 0);
    const float minutes = prefs.GetFloat(ComposeKey(MinutesKey, id).value_or(""));
    const float seconds = prefs.GetFloat(ComposeKey(SecondsKey, id).value_or(""));
    Show(_timeText, std::to_string(int(minutes)) + ":" + std::to_string(int(std::trunc(seconds))));
    for (auto& l : _touchRelatedText)
        if (Ui::Label* label = l.Get()) label->color = Red;
    if (Ui::Image* frame = _touchFrame.Get()) frame->color = Red;
}

} // namespace Vordane::Game
