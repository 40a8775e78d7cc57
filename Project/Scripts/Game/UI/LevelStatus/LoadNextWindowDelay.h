#pragma once
// Chains pop-ups: _timeTiWait seconds after it starts, switches its own object off and _nextPopUp on.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Vordane::Game {

class LoadNextWindowDelay : public Platform::Component {
public:
    int _timeTiWait = 2;
    Platform::Ref<Platform::GameObject> _nextPopUp;

    void Start() override { StartRoutine(Wait()); }

private:
    Platform::Routine Wait() {
        co_await Platform::WaitSeconds(float(_timeTiWait));
        if (Platform::GameObject* next = _nextPopUp.Get()) next->SetActive(true);
        GetGameObject().SetActive(false);
    }
};

} // namespace Vordane::Game
