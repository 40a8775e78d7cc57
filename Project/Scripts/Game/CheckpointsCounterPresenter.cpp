/*
 * Listens to a chain of checkpoints and, at each pass, sends an analytics report and rewrites the
 * label. Init comes first, since it supplies the level index and the total. It then calls the
 * handler itself with 0, so the counter is filled before the first checkpoint is taken.
 */
#include "Scripts/Game/CheckpointsCounterPresenter.h"

#include "Scripts/Career/ActiveLevel.h"
#include "Career/CheckpointManager.h"
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "Scripts/Services.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"

namespace Vordane::Game {

using namespace Platform;

namespace {

std::string Fill(std::string format, int a, int b) {
    for (auto [tag, value] : {std::pair<const char*, int>{"{0}", a}, {"{1}", b}}) {
        // Replaces repeated tags too; the 3 below is the length of a tag. "{0}/{1}" with 2 and 5
        // becomes "2/5".
        for (size_t at = format.find(tag); at != std::string::npos; at = format.find(tag, at))
            format.replace(at, 3, std::to_string(value));
    }
    return format;
}

} // namespace

void CheckpointsCounterPresenter::Init(CheckpointManager& checkpointManager) {
    _levelId = ActiveLevel::Of(GetRuntime()).index;
    _checkpointManager = &checkpointManager;
    _maxCheckpoints = checkpointManager.CheckpointsAmount();
    _passed = checkpointManager.CheckpointPassed.Connect(this, &CheckpointsCounterPresenter::OnCheckpointPassed);
    OnCheckpointPassed(0);
}

void CheckpointsCounterPresenter::OnCheckpointPassed(int passed) {
    Analytics::AnalyticsEvents::SendCheckpointPassed(_levelId, passed, Analytics::MultipleGameplayEvents::CheckpointPassed);
    _shown = Fill(_checkpointsFormat, passed, _maxCheckpoints);
    if (Ui::Label* label = _checkpointsText.Get()) label->SetText(_shown);
}

} // namespace Vordane::Game
