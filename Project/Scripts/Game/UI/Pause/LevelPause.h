#pragma once
// The level's real pause: game time stopped under a RESUME / RESTART / GARAGE pop-up. Escape or the
// pad's Start opens and closes it while a level is in play with no other pop-up open; the app being
// paused (the window losing focus, the phone sending it to the background) opens it too, so the
// player comes back to a level that waited. The HUD's LEAVE pop-up is a different thing: the level
// runs on under it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Vordane::Game {

class LevelsSetup;

class LevelPause : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> popUp; // the pause pop-up's canvas
    Platform::Ref<LevelsSetup> setup;

    bool IsPaused() const { return _paused; }
    // Stops game time and opens the pop-up; only while the level is in play.
    void Pause();
    // Gives back the time scale the pause found and closes the pop-up.
    void Resume();
    // Resumes, then plays the level again or goes to the garage (a switch needs game time running).
    void Restart();
    void Garage();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool InPlay() const;
    bool OtherPopUpOpen() const;

    bool _paused = false;
    bool _otherOpenBefore = false;
    float _timeScale = 1.0f;
    Platform::Connection _appPaused;
};

} // namespace Vordane::Game
