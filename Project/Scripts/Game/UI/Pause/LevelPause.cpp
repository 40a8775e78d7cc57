/*
 * Pauses a level by setting the runtime's time scale to zero and showing a pop-up, and undoes both
 * on Resume. Update toggles it from the keyboard or gamepad, while the application's pause event
 * can only open it. Restart and Garage resume before they ask for a scene.
 */
#include "Scripts/Game/UI/Pause/LevelPause.h"

#include "Career/ParkingManager.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "Scripts/UI/PopUpQueue.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Vordane::Game {

using namespace Platform;

// A missing setup, level or judge counts as not in play, so Pause does nothing then.
bool LevelPause::InPlay() const {
    const LevelsSetup* s = setup.Get();
    const Level* level = s ? s->ActiveLevel() : nullptr;
    const ParkingManager* judge = level ? level->Judge() : nullptr;
    return judge && !judge->Finished() && !judge->Failed();
}

bool LevelPause::OtherPopUpOpen() const {
    const GameObject* open = QueuedPopUp::Queue(GetRuntime()).open.Get();
    return open && open != popUp.Get();
}

void LevelPause::Start() {
    _appPaused = GetRuntime().ApplicationPaused.Connect([this](bool paused) {
        if (paused) Pause();
    });
}

void LevelPause::OnDestroy() {
    _appPaused.Disconnect();
    // The time scale belongs to the runtime, not to this component, so being destroyed while
    // paused would otherwise leave time stopped.
    if (_paused) GetRuntime().GetTime().SetTimeScale(_timeScale);
    _paused = false;
}

void LevelPause::Pause() {
    if (_paused || !InPlay()) return;
    _paused = true;
    // Saved before it is zeroed; the _paused check above keeps a second call from saving 0 as the
    // scale to restore.
    _timeScale = GetRuntime().GetTime().TimeScale();
    GetRuntime().GetTime().SetTimeScale(0.0f);
    if (GameObject* p = popUp.Get()) p->SetActive(true);
}

void LevelPause::Resume() {
    if (!_paused) return;
    _paused = false;
    GetRuntime().GetTime().SetTimeScale(_timeScale);
    if (GameObject* p = popUp.Get()) p->SetActive(false);
}

void LevelPause::Restart() {
    Resume();
    if (Scenes::SceneLoader* loader = Scenes::SceneLoader::Of(GetRuntime())) loader->LoadLevels();
}

void LevelPause::Garage() {
    Resume();
    SceneEvents::SendLoadGarage();
}

void LevelPause::Update() {
    const Input* in = GetRuntime().GetService<Input>();
    if (!in) return;
    // A pop-up closed by this same Escape (the leave pop-up's back button) is not a pause request.
    const bool otherOpen = OtherPopUpOpen();
    const bool clear = !otherOpen && !_otherOpenBefore;
    // Updated before the early return so it follows every polled frame: in the frame a pop-up
    // closes, otherOpen is false but the old value is true, so the key is ignored until the next
    // frame.
    _otherOpenBefore = otherOpen;
    // Nor is one that belongs to a window opened over the pause (its back button has it).
    if (!clear || !(in->GetKeyDown(Key::Escape) || in->GetGamepad().GetButtonDown(GamepadButton::Start))) return;
    if (_paused)
        Resume();
    else
        Pause();
}

} // namespace Vordane::Game
