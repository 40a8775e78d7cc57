/*
 * Links the restart buttons to their pop-up through GameUIEvents, so neither side needs a
 * reference to the other.
 */
#include "Scripts/Game/UI/Restart/RestartLevelPopup.h"

#include "Scripts/Game/GameUIEvents.h"

namespace Vordane::Game {

void RestartButton::ShowPopUp() { GameUIEvents::SendRestartButtonClicked(); }
void RestartCancelButton::HidePopUp() { GameUIEvents::SendCancelRestartButtonClicked(); }

void RestartLevelPopup::OnCreate() {
    _connections.Add(GameUIEvents::OnRestartButtonClicked.Connect([this] { EnablePopUp(); }));
    _connections.Add(GameUIEvents::OnCancelRestartButtonClicked.Connect([this] { DisablePopUp(); }));
    // Hidden only after both listeners are connected; they stay connected until OnDestroy.
    GetGameObject().SetActive(false);
}

} // namespace Vordane::Game
