/*
 * Turns the stored career count into a "done/total" text and a percentage, and keeps the window's
 * closing in step with the menu's cancel event. Opening and closing requests arrive as menu events
 * connected in OnCreate, while a close by any other route is reported back by OnDisable.
 * LevelsCount is separate and only puts announced progress texts into its own label.
 */
#include "Scripts/Menu/TypeOfRace/TypeOfRaceWindow.h"

#include <algorithm>
#include <string>

#include "Saves/SaveKeys.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Career/CareerRecord.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "Scripts/Services.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane::Menu {

using namespace Platform;

void TypeOfRaceWindow::OnCreate() {
    _connections.Add(MenuUIEvents::OnTypeOfRaceButtonClicked.Connect([this] { EnablePopUp(); }));
    // OnDisable raises this same event, so the active test is what stops a close from setting off
    // another one.
    _connections.Add(MenuUIEvents::OnCancelTypeOfRaceButtonClicked.Connect([this] {
        if (GetGameObject().ActiveSelf()) DisablePopUp();
    }));
}

void TypeOfRaceWindow::Start() {
    GetCareerProgress();
    SetCareerProgress();
    GetGameObject().SetActive(false); // quietly: the garage is already on its main view
    // Set last, so that the SetActive above passes through OnDisable without raising the cancel
    // event. An OnEnable that comes before Start also does nothing, because Start reads the
    // progress itself.
    _started = true;
}

void TypeOfRaceWindow::OnEnable() {
    if (_started) GetCareerProgress();
}

void TypeOfRaceWindow::OnDisable() {
    if (_started) MenuUIEvents::SendCancelTypeOfRaceButtonClicked();
}

void TypeOfRaceWindow::SetCareerProgress() {
    Game::CareerRecord(GetRuntime()).LevelsInProgress();
}

std::string TypeOfRaceWindow::GetCareerProgress() {
    // The saved count is one more than the levels done; a damaged one is shown within the career.
    const int saved = Prefs(GetRuntime()).GetInt(LevelsInProgressKey, 1);
    // Clamping before the subtraction keeps done within 0 to 20: a saved 4 gives 3, a saved 0
    // gives 0 and a saved 50 gives 20. The last two no longer equal done + 1, which is how damage
    // is noticed; it is logged once per window.
    const int done = std::clamp(saved, 1, MaxLevels + 1) - 1;
    if (saved != done + 1 && !_warnedProgress) {
        Log::Warning("TypeOfRaceWindow: the saved \"" + std::string(LevelsInProgressKey) + "\" is " + std::to_string(saved) +
                     "; showing " + std::to_string(done) + " levels done");
        _warnedProgress = true;
    }
    if (Ui::Label* label = _levelsProgress.Get()) label->SetText(std::to_string(done) + Delimiter + std::to_string(MaxLevels));
    // Whole per cents, worked out in integers: 3 of 20 is "15", never "15.000001".
    const std::string percent = std::to_string((done * PercentMultiplier + MaxLevels / 2) / MaxLevels);
    MenuUIEvents::SendCareerProgress(percent);
    return percent;
}

void TypeOfRaceWindow::ShowLevelsWindow() {
    MenuUIEvents::SendLevelsWindowButtonClicked();
    // Closes this window through the handler connected in OnCreate.
    MenuUIEvents::SendCancelTypeOfRaceButtonClicked();
}

void TypeOfRaceWindow::SendLevelsButtonClicked() {
    Analytics::AnalyticsEvents::SendSingleEventButtonClicked(Analytics::SingleEventButtons::Levels);
}

void TypeOfRaceWindow::SendFreeModeButtonClicked() {
    Analytics::AnalyticsEvents::SendSingleEventButtonClicked(Analytics::SingleEventButtons::FreeMode);
}

void LevelsCount::OnCreate() {
    _progress = MenuUIEvents::OnGetLevelsInProgress.Connect([this](const std::string& text) {
        if (Ui::Label* l = label.Get()) l->SetText(_template.empty() ? text : Platform::Format(_template, text));
    });
}

} // namespace Vordane::Menu
