/*
 * Turns saved career progress into level buttons and moves the strip that holds them page by page.
 * A LevelGUI works out its state once, in Start, and Press relies on that state before it records
 * the level and asks for the scene. LevelsWindow subscribes in Start and then hides itself, unless
 * the career was just completed; each enabling returns it to the first page, and the arrows change
 * the index that ShowPage turns into a strip position.
 */
#include "Scripts/Menu/LevelsWindow/LevelsWindow.h"

#include <cmath>

#include "Saves/SaveKeys.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Career/CareerProgress.h"
#include "Scripts/Career/CareerRecord.h"
#include "Scripts/Game/LevelScreen.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Services.h"
#include "Scripts/UI/ShownValues.h"
#include "platform/core/Format.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vordane::Menu::LevelsWindow {

using namespace Platform;

namespace {

// The key's presence is what counts, whatever value it holds. A negative index is never completed.
bool Completed(const PrefsStore& prefs, int index) {
    return index >= 0 && prefs.HasKey(ComposeKey(CompletedKey, index).value_or(""));
}

} // namespace

void LevelGUI::Start() { Initialize(); }

void LevelGUI::Initialize() {
    // Levels open one after another: a level is open once every level before it is completed, so a
    // completed level after a gap shows locked, and so does every level after it.
    const PrefsStore& prefs = Prefs(GetRuntime());
    // Counts completed levels in a row from index 0, up to this one. For level 3, indices 0 to 2
    // done give 3, Completed; 0 and 1 give 2, InProgress; only 0 and 2 give 1, Locked.
    int run = 0;
    while (run < level && Completed(prefs, run)) ++run;
    state = run >= level ? LevelGUIState::Completed : run == level - 1 ? LevelGUIState::InProgress : LevelGUIState::Locked;
    if (Ui::Label* label = _levelText.Get()) {
        label->SetText(std::to_string(level));
        label->color = _levelGUIData.textColor;
    }
    if (Ui::Label* stars = _starsText.Get()) {
        stars->SetText(Game::LevelScreen::Stars(Game::CareerRecord(GetRuntime()).Stars(level - 1)));
        stars->color = _levelGUIData.levelRarityColor;
        stars->GetGameObject().SetActive(state == LevelGUIState::Completed);
    }
    if (GameObject* lock = _lockMark.Get()) lock->SetActive(state == LevelGUIState::Locked);
    if (Ui::Image* type = _levelType.Get()) type->color = _levelGUIData.levelRarityColor;
    Ui::Image* foreground = _foreground.Get();
    Ui::Label* time = _timeText.Get();
    if (time) time->color = _levelGUIData.textColor;
    switch (state) {
    case LevelGUIState::Completed:
        if (foreground) foreground->color = _levelGUIData.finishedForeground;
        if (time) time->SetText(StoredTime());
        break;
    case LevelGUIState::InProgress:
        if (foreground) foreground->color = _levelGUIData.defaultForeground;
        if (time) time->SetText(_levelGUIData.textInProgress);
        break;
    case LevelGUIState::Locked:
        if (foreground) foreground->color = _levelGUIData.lockedForeground;
        if (time) time->SetText(""); // nothing played, nothing to time: the padlock says it
        break;
    }
}

std::string LevelGUI::StoredTime() const {
    const std::optional<Game::BestTime> best = Game::CareerRecord(GetRuntime()).Best(level - 1);
    if (!best) return _levelGUIData.textInProgress;
    // Fractions of a second are cut, not rounded: 1 minute and 23.9 seconds becomes 83 seconds.
    return MinutesSecondsText(int(best->minutes) * 60 + int(std::trunc(best->seconds)));
}

void LevelGUI::Press() {
    if (state == LevelGUIState::Locked) return;
    // The index is stored before the load is requested, so it is already in place when the scene
    // change begins.
    Game::CareerRecord(GetRuntime()).SetLevelToPlay(level - 1);
    SceneEvents::SendLoadLevels();
}

void LevelsWindow::Start() {
    // Held until OnDestroy and not dropped on disable, because the hidden window must still hear
    // the click that opens it.
    _connections.Add(MenuUIEvents::OnLevelsWindowButtonClicked.Connect([this] { EnablePopUp(); }));
    _connections.Add(MenuUIEvents::OnCancelLevelsWindowButtonClicked.Connect([this] {
        if (GetGameObject().ActiveSelf()) DisablePopUp();
    }));
    _started = true;
    Game::CareerReturn& career = Game::CareerReturn::Of(GetRuntime());
    if (Ui::Label* label = _careerComplete.Get()) label->GetGameObject().SetActive(career.careerComplete);
    if (career.careerComplete) {
        // Lowered once it has been used, so the next visit to the garage starts with the window
        // hidden again.
        career.careerComplete = false;
        ShowPage();
        return; // stays open
    }
    GetGameObject().SetActive(false);
}

void LevelsWindow::OnEnable() {
    _levelIndex = 0;
    ShowPage();
}

void LevelsWindow::ShowPage() {
    Ui::RectTransform* strip = _levelsWindow.Get();
    if (!strip || _levelsPositionsX.empty()) return;
    // Clamps to the last position: index 5 with three positions gives page 2, shown as "3 / 3".
    // The empty check above keeps size() - 1 from wrapping around.
    const size_t page = std::min(size_t(std::max(0, _levelIndex)), _levelsPositionsX.size() - 1);
    strip->anchoredPosition.x = _levelsPositionsX[page];
    if (Ui::Label* text = _pageText.Get())
        text->SetText(std::to_string(page + 1) + " / " + std::to_string(_levelsPositionsX.size()));
}

void LevelsWindow::MoveLeft() {
    // Wraps by _maxLevelIndex, not by the number of positions, so the two must be changed
    // together: 2 goes with three positions, and a step left from 0 lands on 2.
    _levelIndex = _levelIndex <= 0 ? _maxLevelIndex : _levelIndex - 1;
    ShowPage();
}

void LevelsWindow::MoveRight() {
    _levelIndex = _levelIndex >= _maxLevelIndex ? 0 : _levelIndex + 1;
    ShowPage();
}

// Reports the click to analytics only; loading a level goes through LevelGUI::Press.
void LevelsWindow::SendFirstLevelButtonClicked() {
    Analytics::AnalyticsEvents::SendSingleEventButtonClicked(Analytics::SingleEventButtons::FirstLevel);
}

} // namespace Vordane::Menu::LevelsWindow
