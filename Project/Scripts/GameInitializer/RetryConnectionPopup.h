#pragma once
// The "no connection" pop-up: shown when a connection check says offline, hidden when one says
// online. It hides itself at Start and keeps listening while hidden, so it subscribes at Start and
// lets go only when destroyed.
//
// Its buttons call Retry, which starts one more check, and PlayOffline. Once the player has chosen to
// play offline the pop-up stays away for the rest of the run: a check that finds the game still
// offline only shows the offline badge, whose press is a retry the player asked for (and so may show
// the pop-up again). A connection that returns hides both without a word.
//
// While a retry waits for its answer, the retry controls say so (their words come back with it).
//
// A pop-up never lands under a press: it waits until the pointer has been free for a moment.
//
// The check runs on `runner`, a component the scene sets whose object stays active (the garage's
// InternetConnection): a routine stops when its object is deactivated, and this pop-up's object is
// deactivated whenever it is hidden.
#include <string>
#include <vector>

#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane {

class RetryConnectionPopup : public PopUp {
public:
    Platform::Ref<Platform::Component> runner;
    // Shown while the player plays offline: pressing it retries.
    Platform::Ref<Platform::GameObject> offlineBadge;
    // The labels of the controls that retry, and what they say while a retry is under way.
    std::vector<Platform::Ref<Platform::Ui::Label>> retryTexts;
    std::string checkingText = "CHECKING...";

    void Start() override;
    void OnDestroy() override;

    // Does nothing while a check is already under way. Without an active runner the check runs on
    // the pop-up itself (shown while the button can be pressed), with a warning.
    void Retry();
    // Hides the pop-up for the rest of the run; the badge keeps the way back.
    void PlayOffline();

private:
    void Offline();
    void Online();
    void ShowBadge(bool shown);
    void ShowWhenPointerFree();
    void ShowChecking(bool checking);

    Platform::ConnectionSet _subscriptions;
    std::vector<std::string> _idleTexts; // the retry labels' own words, kept while they say checkingText
};

} // namespace Vordane
