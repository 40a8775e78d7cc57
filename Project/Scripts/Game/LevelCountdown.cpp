/*
 * Runs a level's opening count as a routine that advances frame by frame. StartCountdown shows the
 * object and starts Count, which drives the label's text and scale and the group's opacity until
 * it hides the object again. The _running flag spans the whole routine, so a second start during a
 * count is ignored.
 */
#include "Scripts/Game/LevelCountdown.h"

#include "Scripts/Audio/GameClips.h"
#include "Vehicle/SoundFactory.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace Vordane::Game {

using namespace Platform;

void LevelCountdown::OnCreate() { DisplayText(""); }

void LevelCountdown::DisplayText(const std::string& text) {
    if (Ui::Label* label = _countdown.Get()) label->SetText(text);
}

std::string LevelCountdown::Text() const {
    const Ui::Label* label = _countdown.Get();
    return label ? std::string(label->Text()) : std::string();
}

void LevelCountdown::Scale(Vector2 size) {
    if (Ui::Label* label = _countdown.Get()) label->GetTransform().SetLocalScale({size.x, size.y, 0.0f});
}

void LevelCountdown::StartCountdown() {
    if (_running) return;
    _running = true;
    GetGameObject().SetActive(true);
    StartRoutine(Count());
}

Routine LevelCountdown::Count() {
    // A negative setting counts as 0, which leaves just the ready text. With 3 the loop makes four
    // passes: "3", "2", "1", ready text.
    const int from = _countdownFrom < 0 ? 0 : _countdownFrom;
    for (int k = 0; k <= from; ++k) {
        const bool last = k == from;
        if (last) CountdownFinished.Raise();
        Scale(_minimumSize);
        if (Ui::OpacityGroup* group = _group.Get()) group->alpha = 1.0f;
        DisplayText(last ? _readyText : std::to_string(from - k));
        SoundFactory::Play(GetRuntime(), last ? GameClips::CountdownGo : GameClips::CountdownBeep);
        for (float t = 0.0f; t < _oneCountDuration; t += GetTime().DeltaTime()) {
            const float f = _oneCountDuration > 0.0f ? t / _oneCountDuration : 1.0f;
            // With the default sizes and 0.8 s, t = 0.4 gives f = 0.5 and a scale of 1.0.
            Scale(_minimumSize + (_maxTextSize - _minimumSize) * f);
            co_await NextFrame();
        }
        // The loop ends without drawing f = 1, so the full size is set here.
        Scale(_maxTextSize);
        // A number holds, opaque, for the time the ready text takes to fade: a see-through digit
        // over the moving view read as a smudge.
        const float fade = _oneCountDuration * 0.25f;
        for (float t = 0.0f; t < fade; t += GetTime().DeltaTime()) {
            if (Ui::OpacityGroup* group = _group.Get(); group && last) group->alpha = 1.0f + (_endFadeValue - 1.0f) * (t / fade);
            co_await NextFrame();
        }
        if (Ui::OpacityGroup* group = _group.Get(); group && last) group->alpha = _endFadeValue;
    }
    // Cleared at the end so that a later StartCountdown passes its guard and counts again.
    _running = false;
    GetGameObject().SetActive(false);
}

} // namespace Vordane::Game
