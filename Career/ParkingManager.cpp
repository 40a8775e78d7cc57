/*
 * Runs a level from set-up to result, with the obstacles that report hits to it and a separate
 * count-up clock. Initialize comes first, as it finds the car and holds it; StartLevel then frees
 * it and lets Update run the time. The finish event merely sets flags, which the next Update turns
 * into EndOfLevel, while CountCollision can end the level on the spot. Both endings build their
 * result through MakeResult and freeze the car before raising LevelEnded.
 */
#include "Career/ParkingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Career/CheckpointManager.h"
#include "Career/DefaultCheckpoint.h"
#include "Career/LevelResultPopup.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"

using namespace Platform;


std::string ParkingManager::FormatSpan(int64_t ms) {
    if (ms < 0) ms = 0;
    char text[32];
    // 83456 ms gives 01:23:456; minutes are not wrapped at 60, so an hour reads 60:00:000.
    std::snprintf(text, sizeof text, "%02d:%02d:%03d", int(ms / 60000), int(ms / 1000 % 60), int(ms % 1000));
    return text;
}

void ParkingManager::OnEnable() {
    // Initialize calls this again after changing the chain, so the old connection has to go first.
    _finish.Disconnect();
    if (CheckpointManager* chain = _checkpointManager.Get())
        _finish = chain->FinishPassed.Connect(this, &ParkingManager::CrossedFinish);
}

LevelRewardParts ParkingManager::RewardFor(const LevelResult& result, bool timed, int reward, int cleanMultiplier) {
    LevelRewardParts parts;
    // Whole dollars: a half of an odd reward rounds down. Only a finish in time earns the bonuses.
    parts.level = result.inTime ? reward : int(double(reward) * 0.5);
    if (!result.inTime) return parts;
    const int64_t left = timed ? std::max<int64_t>(result.remainingMs, 0) : 0;
    // With 83456 ms left this pays 1 × 100 + 23 × 10 = 330; the odd milliseconds earn nothing.
    parts.time = int(left / 60000) * 100 + int(left / 1000 % 60) * 10;
    // Two hits with multiplier 2 give (3 − 2) × 2 × 100 = 200; the clamp keeps a higher count from
    // making the bonus negative.
    parts.clean = (3 - std::clamp(result.hits, 0, 3)) * cleanMultiplier * 100;
    return parts;
}

void ParkingManager::Initialize(const LevelParkingData& levelData) {
    _levelId = levelData.LevelIndex;
    _reward = levelData.Reward;
    _cleanMultiplier = levelData.CleanDrivingMultiplier;
    timeLimit = levelData.TimeLimited;
    if (timeLimit) {
        seconds = levelData.Seconds;
        minutes = levelData.Minutes;
        if (levelData.CheckpointsHandler.Get() && levelData.CheckpointsHandler.Get() != _checkpointManager.Get()) {
            // The judge ends the level on the chain it listens to; one chain per level.
            _checkpointManager = levelData.CheckpointsHandler;
            OnEnable();
        }
        if (levelData.ParkingPlace.Get()) ParkRenderer = levelData.ParkingPlace;
    }
    if (AudioClipPtr hit = SoundFactory::Named(GetRuntime(), hitSound))
        if (AudioSource* alarm = AlarmSound.Get()) alarm->clip = hit;
    if (AudioClipPtr lost = SoundFactory::Named(GetRuntime(), lostSound)) clipLost = lost;
    _vehicle = PlayerCar::Of(GetRuntime()).Handle();
    VehicleController2017* car = _vehicle.Get();
    _carBody = car ? car->GetComponent<RigidBody>() : nullptr;
    // Needs the minutes and seconds copied above; Update later subtracts the elapsed time from
    // this same limit.
    _spanMs = LimitMilliseconds();
    ShowTime();
    if (car) car->canControll = false;
    // Kept so Update can put the label's own colour back whenever more than ten seconds remain.
    if (Ui::Label* label = _text.Get()) _defaultCountdownColor = label->color;
}

void ParkingManager::StartLevel() { StartRoutine(Begin()); }

Routine ParkingManager::Begin() {
    co_await WaitSeconds(0.03f);
    // Opens the gate in Update, so the elapsed time starts from here and not from StartLevel.
    _levelStarted = true;
    if (VehicleController2017* car = _vehicle.Get()) car->canControll = true;
}

void ParkingManager::ShowTime() {
    _timeText = FormatSpan(_spanMs);
    if (Ui::Label* label = _text.Get()) label->SetText(_timeText);
}

void ParkingManager::TimeFailed() {
    _timeFailed = true;
    _spanMs = 0;
    _timeText = "00:00:00";
    if (Ui::Label* label = _text.Get()) label->SetText(_timeText);
}

// Update wants all six flags before it ends the level, so the finish takes effect on its next run.
void ParkingManager::CrossedFinish() { t0 = t1 = t2 = t3 = tFront = tBack = true; }

void ParkingManager::Update() {
    if (!_levelStarted || FinisheD) return;
    const float dt = GetTime().DeltaTime();
    _elapsed += dt;
    if (timeLimit && !_timeFailed) {
        // Tests the value left by the previous frame, so the frame that brings the clock to zero
        // still counts as in time and the failure comes one Update later.
        if (_spanMs <= 0) {
            TimeFailed();
        } else {
            // Derived from the game time run, not reduced frame by frame: whole milliseconds dropped
            // every frame would slow the clock by up to a millisecond a frame. The epsilon keeps
            // 0.02 s from reading as 19 ms.
            _spanMs = LimitMilliseconds() - int64_t(_elapsed * 1000.0 + 1e-3);
            if (Ui::Label* label = _text.Get()) label->color = _spanMs <= 10000 ? _closeToEndColor : _defaultCountdownColor;
            ShowTime();
        }
    }
    if (t0 && t1 && t2 && t3 && tFront && tBack) {
        isFinish = true;
        // Sets FinisheD, so Update returns early from now on and the green tint below is the last
        // one it applies.
        EndOfLevel();
        Tint(Color(0, 1, 0, 1));
    } else {
        Tint(Color(1, 1, 1, 1));
    }
}

void ParkingManager::Tint(Color color) {
    if (MeshRenderer* place = ParkRenderer.Get()) {
        MaterialPropertyBlock block;
        place->GetPropertyBlock(block);
        // Scales the alpha passed in, so 1 becomes 0.35 by default.
        color.a *= parkingPlaceAlpha;
        block.SetColor("_Color", color);
        place->SetPropertyBlock(block);
    }
}

LevelResult ParkingManager::MakeResult(bool finished) const {
    LevelResult result;
    result.index = _levelId;
    result.finished = finished;
    result.inTime = !_timeFailed;
    // One or two hits leave 2 stars or 1; three still finish, with none.
    result.stars = finished ? StarsFor(CollisionCount) : 0;
    // A finish in time took at most the limit; the frame it came on may end a little past it.
    result.seconds = timeLimit && result.inTime ? std::min(_elapsed, double(LimitMilliseconds()) / 1000.0) : _elapsed;
    result.remainingMs = timeLimit ? std::max<int64_t>(_spanMs, 0) : 0;
    result.hits = CollisionCount;
    result.reward = RewardFor(result, timeLimit, _reward, _cleanMultiplier);
    return result;
}

void ParkingManager::EndOfLevel() {
    if (FinisheD) return;
    // Set first, so a hit reported while the ending runs is ignored by CountCollision.
    FinisheD = true;
    Score = true;
    _result = MakeResult(true);
    // A finish that earned no star sounds like a loss.
    const AudioClipPtr ending = CollisionCount > 2 ? clipLost : SoundFactory::Named(GetRuntime(), finishSound);
    if (SoundFactory* sounds = SoundFactory::Of(GetRuntime()); sounds && ending) sounds->PlayAudio(ending, true);
    Freeze();
    LevelEnded.Raise(_result);
    if (LevelResultPopup* popup = ResultPopup.Get()) {
        // Filled in before it is shown, so the pop-up has its result when it appears.
        popup->Init(_result);
        popup->GetGameObject().SetActive(true);
    }
    if (GameObject* controls = Controller.Get()) controls->SetActive(false);
}

void ParkingManager::Freeze() {
    if (RigidBody* body = _carBody.Get()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
        body->SetIsKinematic(true);
    }
}

void ParkingManager::CountCollision() {
    if (FinisheD || _failed) return;
    ++CollisionCount;
    if (AudioSource* alarm = AlarmSound.Get()) alarm->Play();
    for (auto& l : CollistionCountText)
        if (Ui::Label* label = l.Get()) label->SetText(std::to_string(CollisionCount));
    // Goes out before the limit is tested, so listeners hear of the fourth hit, as (4, 0), before
    // LevelEnded.
    CollisionCounted.Raise(CollisionCount, StarsFor(CollisionCount));
    if (CollisionCount > MaxCollisions) {
        _failed = true;
        if (SoundFactory* sounds = SoundFactory::Of(GetRuntime()); sounds && clipLost) sounds->PlayAudio(clipLost, true);
        if (GameObject* menu = FailedMenu.Get()) menu->SetActive(true);
        if (GameObject* controls = Controller.Get()) controls->SetActive(false);
        Freeze();
        _result = MakeResult(false);
        LevelEnded.Raise(_result);
        // Stays last: listeners were handed a reference to _result, which lives in this object.
        GetRuntime().Destroy(*this);
    }
}

void ParkingManager::LockCarControls(bool isActive) {
    if (RigidBody* body = _carBody.Get()) body->SetIsKinematic(isActive);
}

// --- obstacles ------------------------------------------------------------------------------

void CollisionItem::Start() {
    if (triggerManager.IsNull())
        if (GameObject* manager = GetRuntime().FindWithTag("Manager")) triggerManager = manager->GetComponent<ParkingManager>();
}

void CollisionItem::OnCollisionEnter(const Collision& collision) {
    if (CanCollid || !collision.collider || !IsPlayerCollider(*collision.collider)) return;
    ParkingManager* judge = triggerManager.Get();
    // A contact before the start or after the finish is dropped here without using up the
    // cooldown.
    if (!judge || !judge->LevelStarted() || judge->Finished()) return;
    // Contacts at 0, 2 and 3.5 s count twice: the one at 2 falls in the 3 s block begun at 0.
    CanCollid = true;
    StartRoutine(Unblock());
    // Runs before the judge is told, since that call may end the level and destroy the judge.
    Counted();
    judge->CountCollision();
}

Routine CollisionItem::Unblock() {
    co_await WaitSeconds(Cooldown);
    CanCollid = false;
}

void CollisionItemCar::Counted() {
    if (AudioSource* source = alarm.Get()) {
        // Without a registry clip the source keeps the one it has.
        if (AudioClipPtr clip = SoundFactory::Named(GetRuntime(), alarmSound)) source->clip = clip;
        source->Play();
    }
}

// --- count-up clock -------------------------------------------------------------------------

std::string Timer::Format(double s) {
    if (s < 0) s = 0;
    // 83.25 s splits into 1, 23 and 25, shown as 01 : 23 : 25.
    const int minutes = int(s / 60.0), secs = int(std::fmod(s, 60.0)), hundredths = int(std::fmod(s * 100.0, 100.0));
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", minutes, secs, hundredths);
    return text;
}

void Timer::Start() { _start = GetTime().TimeSinceStart(); }

void Timer::Update() {
    if (Ui::Label* label = timerLabel.Get()) label->SetText(Format(GetTime().TimeSinceStart() - _start));
}
