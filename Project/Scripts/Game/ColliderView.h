#pragma once
// --show-colliders: draws every collider of the active career level (obstacles red, checkpoint volumes
// green) and of the player's car (blue) as translucent boxes, so what a hit counts on can be seen
// against what the player sees.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Vordane::Game {

class LevelsSetup;

struct ShowColliders {
    bool on = false;
    static ShowColliders& Of(const Platform::Runtime& runtime) { return runtime.State<ShowColliders>(); }
};

class ColliderView : public Platform::Component {
public:
    Platform::Ref<LevelsSetup> setup; // whose active level's colliders are drawn, with the player's car

    void Update() override;

private:
    bool _shown = false;
};

// Adds the boxes under every box collider below `root`; returns how many.
int ShowBoxColliders(Platform::GameObject& root);

} // namespace Vordane::Game
