/*
 * Refreshes the driving read-outs once a frame from the active level, its judge and its checkpoint
 * chain. Start sets the first state, and LateUpdate then polls the clock, result stars and guide,
 * while hits arrive through the judge's event. OnCollision and LateUpdate share _hitTimer: the
 * first fills it and shows the hit text, the second runs it down and hides the text.
 */
#include "Scripts/Game/LevelScreen.h"

#include <cmath>

#include "Career/CheckpointManager.h"
#include "Career/ParkingManager.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"

namespace Vordane::Game {

using namespace Platform;

std::string LevelScreen::Stars(int stars) {
    std::string out;
    // Counts outside 0 to 3 need no clamp: above 3 gives three filled stars, below 0 three hollow
    // ones.
    for (int i = 0; i < 3; ++i) out += i < stars ? "\u2605" : "\u2606";
    return out;
}

void LevelScreen::Start() {
    if (Ui::Label* label = starsText.Get()) label->SetText(Stars(3));
    if (Ui::Label* label = hitText.Get()) label->GetGameObject().SetActive(false);
    if (GameObject* buttons = levelButtons.Get()) buttons->SetActive(true);
    // In a level Escape pauses (the leave pop-up asks before the garage) instead of leaving at once.
    if (Ui::NavigationMark* mark = garageBack.Get()) mark->back = false;
    if (Ui::Label* hint = keysHint.Get(); hint && !levelKeysHint.empty()) hint->SetText(levelKeysHint);
}

void LevelScreen::OnCollision(int count, int stars) {
    if (Ui::Label* label = starsText.Get()) label->SetText(Stars(stars));
    if (Ui::Label* label = hitText.Get()) {
        // The hit that goes over MaxCollisions announces the failure; hits up to that number
        // announce a lost star.
        label->SetText(count > ParkingManager::MaxCollisions ? "HIT " + std::to_string(count) + "  LEVEL FAILED"
                                                              : "HIT " + std::to_string(count) + "  -1 \u2605");
        label->GetGameObject().SetActive(true);
    }
    // Each hit restarts the full 1.6 s, so a second hit one second after the first keeps the text
    // up for 2.6 s in all.
    _hitTimer = HitShowSeconds;
}

void LevelScreen::LateUpdate() {
    const LevelsSetup* levels = setup.Get();
    Level* level = levels ? levels->ActiveLevel() : nullptr;
    ParkingManager* judge = level ? level->Judge() : nullptr;
    // The judge is looked up every frame, but connected just once; without the flag each frame
    // would add another connection.
    if (judge && !_connected) {
        _hit = judge->CollisionCounted.Connect(this, &LevelScreen::OnCollision);
        _connected = true;
    }
    // The timer is reduced inside the condition, so the text is hidden on the one frame where it
    // crosses zero and left alone afterwards.
    if (_hitTimer > 0.0f && (_hitTimer -= GetTime().DeltaTime()) <= 0.0f)
        if (Ui::Label* label = hitText.Get()) label->GetGameObject().SetActive(false);
    if (judge) {
        // Untimed levels show the time driven; timed ones the judge's own countdown label.
        if (!judge->timeLimit)
            if (Ui::Label* label = timeText.Get()) label->SetText(ParkingManager::FormatSpan(int64_t(judge->ElapsedSeconds() * 1000.0)));
        if (Ui::Label* label = resultStarsText.Get()) label->SetText(Stars(ParkingManager::StarsFor(judge->CollisionCount)));
    }

    CheckpointManager* chain = level ? level->Chain() : nullptr;
    CheckpointChecker* target = chain ? chain->Current() : nullptr;
    const VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    GameObject* pointer = arrow.Get();
    // A missing judge does not stop the guide; a missing target or car does, and so does a
    // finished level.
    const bool guiding = target && car && (!judge || !judge->Finished());
    if (pointer) pointer->SetActive(guiding);
    if (!guiding) {
        // GuideDistance gives -1 while there is nothing to guide to, which a real distance cannot
        // be.
        _distance = -1.0f;
        if (Ui::Label* label = distanceText.Get()) {
            label->SetText("");
            if (GameObject* plate = label->GetTransform().Parent() ? &label->GetTransform().Parent()->GetGameObject() : nullptr)
                plate->SetActive(false);
        }
        // The rest of the method relies on target and car being set, so work needed on every frame
        // belongs above this return.
        return;
    }
    const Vector3 from = car->GetTransform().Position();
    Vector3 to = target->GetTransform().Position();
    // Height is left out, so a checkpoint 30 m along x and 40 m along z reads 50 m whatever the
    // slope.
    Vector3 flat(to.x - from.x, 0.0f, to.z - from.z);
    _distance = flat.Magnitude();
    if (Ui::Label* label = distanceText.Get()) {
        label->SetText(std::to_string(int(std::lround(_distance))) + " m");
        if (Transform* plate = label->GetTransform().Parent()) plate->GetGameObject().SetActive(true);
    }
    if (pointer) {
        // Yaw is measured from +z towards +x, hence x as the first argument; a target straight
        // along +x gives 90 degrees. The factor turns radians into degrees.
        const float yaw = std::atan2(flat.x, flat.z) * 57.29578f;
        pointer->GetTransform().SetPositionAndRotation(from + Vector3(0, arrowHeight, 0), Quaternion::Euler(0, yaw, 0));
    }
}

} // namespace Vordane::Game
