#pragma once
// What a drift and a jump have in common: a stunt scored by its length (points a second), a grace
// time after it stops before it ends (a stunt that resumes within it goes on), and the car's record
// under a per-car key, saved when a stunt that beat it ends. Each detector on the player's car says
// only what qualifies a frame (CarBestDrift: a skidding wheel; CarBestJump: no ground below).
//
// A stunt the player did not drive never counts: the car must have stood on the ground for armTime
// after it was created or put somewhere (a respawn, a recover, a flip, anything that moves it farther
// than its speed can in a frame), and such a move drops the stunt in progress. Cancel() drops one too.
// A dropped stunt saves nothing and raises Cancelled before Stopped, so a bonus can leave it out.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace Platform {
class RigidBody;
}

namespace Vordane {

class StuntDetector : public Platform::Component {
public:
    // After the wheels' skid flags (Early), before the metrics that read the result (LateUpdate).
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Default;

    float _bestGainSpeed = 10.0f; // points a second
    float _distToGround = 1.0f;   // m, the ground probe straight down from the car's origin
    float _armTime = 0.5f;        // s on the ground before a stunt may start

    Platform::Event<float> Changed;    // the score, every scoring frame
    Platform::Event<bool> BeatedBest;  // true once a stunt passes the record; false when it ends
    Platform::Event<> Stopped;         // a stunt ended (scored or dropped)
    Platform::Event<> Cancelled;       // the stunt that is ending was dropped
    Platform::Event<float> NewRecord;  // a record was saved, with its score

    bool InProgress() const { return _inProgress; }
    float Score() const { return _score; }
    float AllTimeBest() const { return _allTimeBest; }
    int CarIndex() const { return _carIndex; }
    // A stunt may start (the car has settled since it was last put down).
    bool Armed() const { return _armed; }
    // The ground probe: anything but the car itself within _distToGround below its origin.
    bool IsGrounded() const;

    // Drops the stunt in progress (no record, no bonus) and waits for the car to settle again.
    void Cancel();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    StuntDetector(std::string_view keyPrefix, float grace) : _keyPrefix(keyPrefix), _grace(grace) {}
    virtual bool Qualifies() const = 0;

private:
    void WatchPlacement();
    void End();
    void Reset();

    std::string_view _keyPrefix;
    float _grace; // s
    int _carIndex = 0;
    float _allTimeBest = 0.0f;
    float _score = 0.0f;
    float _delay = 0.0f;
    bool _inProgress = false;
    bool _beated = false;
    bool _armed = false;
    float _settled = 0.0f;
    bool _hasLast = false;
    Platform::Vector3 _lastPosition, _lastUp;
    Platform::Ref<Platform::RigidBody> _body;
    Platform::ConnectionSet _connections;
};

} // namespace Vordane
