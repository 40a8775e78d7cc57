/*
 * Runs a level from set-up to its end, and holds the obstacles that report to it and a separate
 * count-up clock. Initialize finds the car and sets the time, so it has to come before StartLevel,
 * whose routine releases the car and sets _levelStarted. From then on Update keeps the time and
 * watches the finish flags, while obstacles call CountCollision. The level ends through EndOfLevel
 * or through the collision limit, and both freeze the car.
 */
#include "ParkManager/ParkingManager.h"

#include <cmath>
#include <cstdio>

#include "Gameplay/SaveKeys.h"
#include "ParkManager/CheckpointManager.h"
#include "ParkManager/DefaultCheckpoint.h"
#include "ParkManager/LevelResultPopup.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/SoundFactory.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"

using namespace Platform;

namespace {

PrefsStore* Store(const Runtime& runtime) { return runtime.GetService<PrefsStore>(); }

void Add(PrefsStore& store, std::string_view key, int amount) { store.SetInt(key, store.GetInt(key) + amount); }

std::string Key(std::string_view prefix, int index) { return Vordane::ComposeKey(prefix, index).value_or(std::string(prefix)); }

} // namespace

std::string ParkingManager::FormatSpan(int64_t ms) {
    if (ms < 0) ms = 0;
    char text[32];
    // 83456 ms gives "01:23:456". Minutes are not carried into hours, so 3600000 ms gives
    // "60:00:000".
    std::snprintf(text, sizeof text, "%02d:%02d:%03d", int(ms / 60000), int(ms / 1000 % 60), int(ms % 1000));
    return text;
}

void ParkingManager::OnEnable() {
    // Initialize calls this again after swapping the chain; dropping the old connection first
    // leaves the judge listening to one chain.
    _finish.Disconnect();
    if (CheckpointManager* chain = _checkpointManager.Get())
        _finish = chain->FinishPassed.Connect(this, &ParkingManager::CrossedFinish);
}

void ParkingManager::Initialize(const LevelParkingData& levelData) {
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
    _vehicle = PlayerCar::Of(GetRuntime()).Handle();
    VehicleController2017* car = _vehicle.Get();
    _carBody = car ? car->GetComponent<RigidBody>() : nullptr;
    // One minute 30 seconds becomes 90000 ms. Without a time limit the minutes and seconds fields
    // keep their own values, which the label shows but Update does not count down.
    _spanMs = (int64_t(minutes) * 60 + seconds) * 1000;
    ShowTime();
    if (car) car->canControll = false;
    // Taken before Update can recolour the label, so this is the colour it returns to while more
    // than ten seconds remain.
    if (Ui::Label* label = _text.Get()) _defaultCountdownColor = label->color;
}

void ParkingManager::StartLevel() { StartRoutine(Begin()); }

Routine ParkingManager::Begin() {
    const PrefsStore* store = Store(GetRuntime());
    _levelId = store ? store->GetInt(Vordane::LevelIdKey, 0) : 0;
    co_await WaitSeconds(0.03f);
    // Opens the gate for both Update and the obstacles: before this no time passes and no
    // collision counts.
    _levelStarted = true;
    if (VehicleController2017* car = _vehicle.Get()) car->canControll = true;
}

void ParkingManager::ShowTime() {
    _timeText = FormatSpan(_spanMs);
    if (Ui::Label* label = _text.Get()) label->SetText(_timeText);
}

void ParkingManager::TimeFailed() {
    // Marks the run as late without stopping it. Update skips the countdown from here on, so the
    // label stays as set below, while _elapsed goes on growing.
    _timeFailed = true;
    _spanMs = 0;
    _timeText = "00:00:00";
    if (Ui::Label* label = _text.Get()) label->SetText(_timeText);
}

// The level does not end inside this call: the flags are picked up by the next Update that runs
// once the level has started.
void ParkingManager::CrossedFinish() { t0 = t1 = t2 = t3 = tFront = tBack = true; }

void ParkingManager::Update() {
    if (!_levelStarted || FinisheD) return;
    const float dt = GetTime().DeltaTime();
    _elapsed += dt;
    if (timeLimit && !_timeFailed) {
        // Tested before the subtraction, so time that runs out in this frame is declared failed in
        // the next one. A finish picked up in the same frame that reaches zero still counts as in
        // time.
        if (_spanMs <= 0) {
            TimeFailed();
        } else {
            _spanMs -= int64_t(double(dt) * 1000.0 + 1e-3); // whole ms; the epsilon keeps 0.02 s from reading as 19 ms
            if (Ui::Label* label = _text.Get()) label->color = _spanMs <= 10000 ? _closeToEndColor : _defaultCountdownColor;
            ShowTime();
        }
    }
    if (t0 && t1 && t2 && t3 && tFront && tBack) {
        isFinish = true;
        EndOfLevel();
        // The bay stays green, because later updates return at the FinisheD test before they can
        // tint it white.
        Tint(Color(0, 1, 0, 1));
    } else {
        Tint(Color(1, 1, 1, 1));
    }
}

void ParkingManager::Tint(Color color) {
    if (MeshRenderer* place = ParkRenderer.Get()) {
        MaterialPropertyBlock block;
        // Fetching the current block first keeps the renderer's other overrides when the colour is
        // written back. An alpha of 1 becomes 0.35 with the default parkingPlaceAlpha.
        place->GetPropertyBlock(block);
        color.a *= parkingPlaceAlpha;
        block.SetColor("_Color", color);
        place->SetPropertyBlock(block);
    }
}

void ParkingManager::EndOfLevel() {
    if (FinisheD) return;
    PrefsStore* store = Store(GetRuntime());
    // Set before anything is saved or raised, so a repeated call returns early and obstacles stop
    // counting.
    FinisheD = true;
    Score = true;
    if (store) {
        store->SetInt(Key(Vordane::CompletedKey, _levelId), 1);
        // 0, 1 or 2 collisions store 3, 2 or 1 stars, replacing an earlier result even if it was
        // better. A finish with three collisions leaves the old stars in place and plays clipLost.
        if (CollisionCount <= 2) store->SetInt(Key(Vordane::StarKey, _levelId), 3 - CollisionCount);
    }
    if (CollisionCount > 2 && clipLost)
        if (SoundFactory* sounds = SoundFactory::Instance.Get()) sounds->PlayAudio(clipLost, false);
    StoreBestTime();
    Freeze();
    if (store) Add(*store, Vordane::TotalPassedKey, 1);
    if (LevelResultPopup* popup = ResultPopup.Get()) {
        // The pop-up gets its result before it is activated, so it is already filled in when it
        // appears.
        popup->Init(!_timeFailed);
        popup->GetGameObject().SetActive(true);
    }
    if (GameObject* controls = Controller.Get()) controls->SetActive(false);
    LevelEnded.Raise(true);
}

// The stored pair is always one run's: the fastest finish in time. A finish out of time, or one
// slower than the stored run, leaves both keys as they are.
void ParkingManager::StoreBestTime() {
    PrefsStore* store = Store(GetRuntime());
    if (!store || _timeFailed) return;
    // Whole seconds are compared and stored: 83.7 s becomes 83, saved as 1 minute and 23 seconds.
    // A stored 83 is therefore not replaced by this run.
    const int total = int(std::floor(_elapsed));
    const std::string minutesKey = Key(Vordane::MinutesKey, _levelId), secondsKey = Key(Vordane::SecondsKey, _levelId);
    // If either key is absent there is no complete pair to compare with, and the run is stored as
    // it is.
    if (store->HasKey(minutesKey) && store->HasKey(secondsKey)) {
        const float stored = std::floor(store->GetFloat(minutesKey)) * 60.0f + std::floor(store->GetFloat(secondsKey));
        if (stored <= float(total)) return;
    }
    store->SetFloat(minutesKey, float(total / 60));
    store->SetFloat(secondsKey, float(total % 60));
}

void ParkingManager::Freeze() {
    if (RigidBody* body = _carBody.Get()) {
        // Speeds are cleared before the body turns kinematic, so none is left over for
        // LockCarControls(false) to release.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
        body->SetIsKinematic(true);
    }
}

void ParkingManager::CountCollision() {
    if (FinisheD || _failed) return;
    ++CollisionCount;
    if (PrefsStore* store = Store(GetRuntime())) Add(*store, Vordane::TotalCollisionsKey, 1);
    if (AudioSource* alarm = AlarmSound.Get()) alarm->Play();
    for (auto& l : CollistionCountText)
        if (Ui::Label* label = l.Get()) label->SetText(std::to_string(CollisionCount));
    // Listeners hear of the collision before the limit is tested, so the fatal fourth one is also
    // reported, with 0 stars.
    CollisionCounted.Raise(CollisionCount, StarsFor(CollisionCount));
    if (CollisionCount > MaxCollisions) {
        _failed = true;
        if (GameObject* menu = FailedMenu.Get()) menu->SetActive(true);
        if (GameObject* controls = Controller.Get()) controls->SetActive(false);
        Freeze();
        if (PrefsStore* store = Store(GetRuntime())) Add(*store, Vordane::TotalFailedKey, 1);
        LevelEnded.Raise(false);
        // Comes last because the steps above still use this object. Update does not test _failed,
        // so removing the judge is what keeps a failed level from finishing.
        GetRuntime().Destroy(*this);
    }
}

void ParkingManager::SuccessfullyFinish(int starsCount) {
    SaveStarsCount(starsCount);
    StoreBestTime();
    Freeze();
}

void ParkingManager::LevelFailed() {
    if (clipLost)
        if (SoundFactory* sounds = SoundFactory::Instance.Get()) sounds->PlayAudio(clipLost, false);
    StoreBestTime();
    Freeze();
}

void ParkingManager::SaveStarsCount(int starsCount) {
    if (PrefsStore* store = Store(GetRuntime())) store->SetInt(Key(Vordane::StarKey, _levelId), starsCount);
}

void ParkingManager::LockCarControls(bool isActive) {
    // Works through physics alone: true makes the body kinematic, and canControll is left as it
    // was.
    if (RigidBody* body = _carBody.Get()) body->SetIsKinematic(isActive);
}

// --- obstacles ------------------------------------------------------------------------------

void CollisionItem::Start() {
    // A judge wired in beforehand is kept; the search by tag fills an empty reference only.
    if (triggerManager.IsNull())
        if (GameObject* manager = GetRuntime().FindWithTag("Manager")) triggerManager = manager->GetComponent<ParkingManager>();
}

void CollisionItem::OnCollisionEnter(const Collision& collision) {
    if (CanCollid || !collision.collider || !IsPlayerCollider(*collision.collider)) return;
    ParkingManager* judge = triggerManager.Get();
    // Checked before the block is set, so a touch before the start does not use up the cooldown.
    // The block belongs to this obstacle: hitting two different ones within three seconds counts
    // twice.
    if (!judge || !judge->LevelStarted() || judge->Finished()) return;
    CanCollid = true;
    StartRoutine(Unblock());
    Counted();
    // Called last, since the fourth collision destroys the judge; the obstacle's own alarm has
    // sounded by then.
    judge->CountCollision();
}

Routine CollisionItem::Unblock() {
    co_await WaitSeconds(Cooldown);
    CanCollid = false;
}

void CollisionItemCar::Counted() {
    if (AudioSource* source = alarm.Get()) source->Play();
}

// --- count-up clock -------------------------------------------------------------------------

std::string Timer::Format(double s) {
    if (s < 0) s = 0;
    // Each part is cut off, not rounded: 75.25 s gives "01 : 15 : 25".
    const int minutes = int(s / 60.0), secs = int(std::fmod(s, 60.0)), hundredths = int(std::fmod(s * 100.0, 100.0));
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", minutes, secs, hundredths);
    return text;
}

// The runtime's clock is already running, so its reading here is subtracted in Update to count
// from zero.
void Timer::Start() { _start = GetTime().TimeSinceStart(); }

void Timer::Update() {
    if (Ui::Label* label = timerLabel.Get()) label->SetText(Format(GetTime().TimeSinceStart() - _start));
}
