/*
 * Turns the connection check's two events into what the player sees: the retry pop-up, the offline
 * badge or neither. The player's choices and the last answer live in the runtime's
 * ConnectionPrompt, so they outlast this object, and Start restores the badge from them. Retry
 * marks the check as asked for, and Offline uses up that mark to choose between pop-up and badge.
 */
#include "Scripts/GameInitializer/RetryConnectionPopup.h"

#include "Scripts/GameInitializer/GameInitializerUIEvents.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

namespace Vordane {
namespace {

ConnectionPrompt& Prompt(const Platform::Runtime& runtime) { return InternetConnection::Prompt(runtime); }

// Shows the pop-up once the pointer has been free for a moment, if the game is still offline.
Platform::Routine ShowWhenQuiet(Platform::Runtime& runtime, Platform::Ref<RetryConnectionPopup> popup) {
    co_await Platform::WaitUntil([&runtime] { return InternetConnection::PointerQuiet(runtime); });
    RetryConnectionPopup* p = popup.Get();
    // Things may have changed during the wait: the pop-up can be gone, or a later check may have
    // found the game online.
    if (p && Prompt(runtime).offline) p->EnablePopUp();
}

} // namespace

void RetryConnectionPopup::Start() {
    _subscriptions.Add(GameInitializerUIEvents::OnNoConnection.Connect([this] { Offline(); }));
    _subscriptions.Add(GameInitializerUIEvents::OnHasConnection.Connect([this] { Online(); }));
    DisablePopUp();
    const ConnectionPrompt& prompt = Prompt(GetRuntime());
    ShowBadge(prompt.playingOffline && prompt.offline);
}

void RetryConnectionPopup::OnDestroy() { _subscriptions.Clear(); }

void RetryConnectionPopup::Offline() {
    ShowChecking(false);
    ConnectionPrompt& prompt = Prompt(GetRuntime());
    prompt.offline = true;
    // Read before it is cleared, so the mark counts for one answer only. While playing offline, an
    // unasked check stops at the badge and an asked one goes on to the pop-up.
    const bool asked = prompt.asked;
    prompt.asked = false;
    if (prompt.playingOffline && !asked) {
        ShowBadge(true);
        return;
    }
    ShowWhenPointerFree();
}

void RetryConnectionPopup::Online() {
    ShowChecking(false);
    ConnectionPrompt& prompt = Prompt(GetRuntime());
    prompt.offline = false;
    prompt.asked = false;
    // playingOffline is left as it is, so if the connection drops again an unasked check brings
    // back only the badge.
    ShowBadge(false);
    DisablePopUp();
}

void RetryConnectionPopup::PlayOffline() {
    // The player's last word: a retry still waiting for its answer is no longer theirs.
    Prompt(GetRuntime()).asked = false;
    Prompt(GetRuntime()).playingOffline = true;
    DisablePopUp();
    ShowBadge(Prompt(GetRuntime()).offline);
}

void RetryConnectionPopup::ShowBadge(bool shown) {
    if (Platform::GameObject* badge = offlineBadge.Get()) badge->SetActive(shown);
}

void RetryConnectionPopup::ShowChecking(bool checking) {
    // Saved words mean the checking text is already showing. Repeating the switch would save
    // checkingText as the idle words, and switching back with nothing saved has nothing to
    // restore.
    if (checking == !_idleTexts.empty()) return;
    if (checking) {
        for (const auto& ref : retryTexts) {
            Platform::Ui::Label* label = ref.Get();
            // A missing label still gets an empty entry, which keeps both lists aligned by index
            // for the restore below.
            _idleTexts.emplace_back(label ? std::string(label->Text()) : std::string());
            if (label) label->SetText(checkingText);
        }
        return;
    }
    for (size_t i = 0; i < retryTexts.size() && i < _idleTexts.size(); ++i)
        if (Platform::Ui::Label* label = retryTexts[i].Get()) label->SetText(_idleTexts[i]);
    _idleTexts.clear();
}

void RetryConnectionPopup::ShowWhenPointerFree() {
    Platform::Component* host = runner.Get();
    // Without an active host no routine could wait for the pointer, so the pop-up appears at once.
    if (InternetConnection::PointerQuiet(GetRuntime()) || !host || !host->GetGameObject().ActiveInHierarchy()) {
        EnablePopUp();
        return;
    }
    // The routine gets a Ref instead of this, because the host can outlive the pop-up.
    host->StartRoutine(ShowWhenQuiet(GetRuntime(), Platform::Ref<RetryConnectionPopup>(this)));
}

void RetryConnectionPopup::Retry() {
    // Leaving before asked is set keeps a check already under way from counting as the player's
    // request.
    if (InternetConnection::IsChecking(GetRuntime())) return;
    Prompt(GetRuntime()).asked = true;
    Platform::Component* host = runner.Get();
    if (!host || !host->GetGameObject().ActiveInHierarchy()) {
        Platform::Log::Warning("RetryConnectionPopup: no active runner; the connection check runs on the pop-up");
        host = this;
    }
    host->StartRoutine(InternetConnection::CheckInternet(GetRuntime()));
    ShowChecking(true);
}

} // namespace Vordane
