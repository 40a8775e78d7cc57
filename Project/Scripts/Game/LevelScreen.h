#pragma once
// Keeps the level's screen in step with the active level: the clock (the time left on timed levels,
// the time driven on the others), the stars a finish would give now, each counted hit flashed at once
// with the star it cost, and the guide: an arrow over the car pointing at the current checkpoint and
// the distance to it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
class NavigationMark;
}

namespace Vordane::Game {

class LevelsSetup;

class LevelScreen : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Presentation;
    static constexpr float HitShowSeconds = 1.6f;

    Platform::Ref<LevelsSetup> setup;
    Platform::Ref<Platform::Ui::Label> timeText, starsText, hitText, distanceText;
    Platform::Ref<Platform::Ui::Label> resultStarsText; // the result pop-up's stars
    Platform::Ref<Platform::GameObject> arrow;        // in the world, over the car
    Platform::Ref<Platform::GameObject> levelButtons; // pause and restart, shown with the screen
    // The driving screen's garage button: in a level Escape pauses instead of leaving at once.
    Platform::Ref<Platform::Ui::NavigationMark> garageBack;
    // The keyboard's hint, and what it says in a level (Escape pauses here, not the garage).
    Platform::Ref<Platform::Ui::Label> keysHint;
    std::string levelKeysHint;
    float arrowHeight = 1.65f;                 // m above the car's root: just over the roof, below the read-outs

    static std::string Stars(int stars);       // "★★☆" style, 3 places
    float GuideDistance() const { return _distance; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override { _hit.Disconnect(); }

private:
    void OnCollision(int count, int stars);

    Platform::Connection _hit;
    float _hitTimer = 0.0f;
    float _distance = -1.0f;
    bool _connected = false;
};

} // namespace Vordane::Game
