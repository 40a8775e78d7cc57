/*
 * Shows or hides the pop-up on the connection check's events and lets its button start another
 * check, whose result comes back through those same events.
 */
#include "Scripts/GameInitializer/RetryConnectionPopup.h"

#include "Scripts/GameInitializer/GameInitializerUIEvents.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "platform/core/Log.h"

namespace Vordane {

void RetryConnectionPopup::Start() {
    _subscriptions.Add(GameInitializerUIEvents::OnNoConnection.Connect([this] { EnablePopUp(); }));
    _subscriptions.Add(GameInitializerUIEvents::OnHasConnection.Connect([this] { DisablePopUp(); }));
    DisablePopUp();
}

void RetryConnectionPopup::OnDestroy() { _subscriptions.Clear(); }

void RetryConnectionPopup::Retry() {
    // Repeated presses start no second check. The count drops before the result is raised, so a
    // listener may call Retry at once.
    if (InternetConnection::IsChecking(GetRuntime())) return;
    Platform::Component* host = runner.Get();
    if (!host || !host->GetGameObject().ActiveInHierarchy()) {
        Platform::Log::Warning("RetryConnectionPopup: no active runner; the connection check runs on the pop-up");
        host = this;
    }
    host->StartRoutine(InternetConnection::CheckInternet(GetRuntime()));
}

} // namespace Vordane
