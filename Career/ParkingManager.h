#pragma once
// A level's judge. It holds the car until "GO!", counts the time limit down on its label, counts the
// obstacles' collisions, and when the chain's last checkpoint is taken ends the level: the level's
// result made (stars from the collisions, the time, the reward's parts), the car frozen, the result
// pop-up opened with it. Running out of time does not end the level; the fourth counted collision
// fails it at once (the judge is then destroyed, so the level can no longer finish). The judge saves
// nothing: whoever keeps the career listens to LevelEnded and CollisionCounted.
#include <cstdint>
#include <string>
#include <vector>

#include "Career/LevelParkingData.h"
#include "Career/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/audio/AudioClip.h"

namespace Platform {
class AudioSource;
class MeshRenderer;
class RigidBody;
namespace Ui {
class Label;
}
} // namespace Platform

class CheckpointManager;
class LevelResultPopup;
class VehicleController2017;

class ParkingManager : public Platform::Component {
public:
    static constexpr const char* SpanTimeFormat = "mm\\:ss\\:fff";
    static constexpr int MaxCollisions = 3; // one more fails the level

    Platform::Ref<LevelResultPopup> ResultPopup; // initialised and shown at the end
    Platform::Ref<Platform::GameObject> Controller; // the on-screen driving controls
    Platform::Ref<Platform::GameObject> FailedMenu;
    Platform::Ref<CheckpointManager> _checkpointManager;
    std::vector<Platform::Ref<Platform::Ui::Label>> CollistionCountText;
    Platform::Ref<Platform::MeshRenderer> ParkRenderer;
    Platform::Ref<Platform::AudioSource> AlarmSound; // plays each counted hit
    Platform::AudioClipPtr clipLost;
    // The judge's sounds, taken from the clip registry at Initialize when it has them (over what a
    // builder set): a counted hit's short sting (a tapped cone is no crash), the finish, a lost level.
    std::string hitSound = "Sting", finishSound = "Finish", lostSound = "LevelLost";
    Platform::Ref<Platform::Ui::Label> _text; // the time label
    Platform::Color _closeToEndColor{1, 0, 0, 1};
    float parkingPlaceAlpha = 0.35f; // the bay's tint lets its painted lines show through

    bool timeLimit = false;
    int seconds = 59;
    int minutes = 0;
    int CollisionCount = 0;

    // Raised at once for each counted collision: the new count and the stars a finish would now give.
    Platform::Event<int, int> CollisionCounted;
    // Raised once when the level ends by its finish or fails by its collisions, with its result.
    Platform::Event<const LevelResult&> LevelEnded;

    void Initialize(const LevelParkingData& levelData);
    void StartLevel();
    void CrossedFinish();
    void TimeFailed();
    void CountCollision();

    // Editor wiring.
    void LockCarControls(bool isActive);

    bool LevelStarted() const { return _levelStarted; }
    bool Finished() const { return FinisheD; }
    bool TimeRanOut() const { return _timeFailed; }
    bool Failed() const { return _failed; }
    int64_t RemainingMilliseconds() const { return _spanMs; }
    // Seconds since "GO!" (0 before), the time a finish stores.
    double ElapsedSeconds() const { return _elapsed; }
    int LevelId() const { return _levelId; }
    // Valid once the level has ended (Finished() or Failed()).
    const LevelResult& Result() const { return _result; }
    // The time label's text: "mm:ss:fff" of the time left (the limit before the start).
    const std::string& TimeText() const { return _timeText; }

    static int StarsFor(int collisions) { return collisions <= 2 ? 3 - collisions : 0; }
    static LevelRewardParts RewardFor(const LevelResult& result, bool timed, int reward, int cleanMultiplier);
    static std::string FormatSpan(int64_t milliseconds);

    void OnEnable() override;
    void OnDisable() override { _finish.Disconnect(); }
    void Update() override;

private:
    Platform::Routine Begin();
    void EndOfLevel();
    LevelResult MakeResult(bool finished) const;
    void Freeze();
    void ShowTime();
    void Tint(Platform::Color color);
    int64_t LimitMilliseconds() const { return (int64_t(minutes) * 60 + seconds) * 1000; }

    int _levelId = 0;
    int _reward = 0;
    int _cleanMultiplier = 1;
    LevelResult _result;
    bool t0 = false, t1 = false, t2 = false, t3 = false, tFront = false, tBack = false;
    bool _timeFailed = false;
    bool isFinish = false, FinisheD = false, Score = false;
    bool _levelStarted = false;
    bool _failed = false;
    int64_t _spanMs = 0;
    double _elapsed = 0.0;
    std::string _timeText;
    Platform::Color _defaultCountdownColor = Platform::Color::White();
    Platform::Ref<Platform::RigidBody> _carBody;
    Platform::Ref<VehicleController2017> _vehicle;
    Platform::Connection _finish;
};

// An obstacle whose contacts with the player's car count, at most once every 3 seconds.
class CollisionItem : public Platform::Component {
public:
    static constexpr float Cooldown = 3.0f;

    Platform::Ref<ParkingManager> triggerManager;
    bool CanCollid = false; // true blocks counting

    void Start() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

protected:
    virtual void Counted() {}

private:
    Platform::Routine Unblock();
};

// A parked car: a counted collision also sounds its own alarm.
class CollisionItemCar : public CollisionItem {
public:
    Platform::Ref<Platform::AudioSource> alarm;
    std::string alarmSound = "Alarm"; // the registry's clip for it, when there is one

protected:
    void Counted() override;
};

// A count-up clock on a label: "mm : ss : hh" since it started.
class Timer : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> timerLabel;

    void Start() override;
    void Update() override;
    static std::string Format(double seconds);

private:
    double _start = 0.0;
};
