#pragma once
// The stunt bonus: while a drift or a jump scores past its first second, the bonus counts up at
// pointsPerSecond (60: a dollar for every two points), whatever the frame rate, since it is worked
// out from the stunt's own score rather than counted per frame. When the stunt ends the amount flies
// to the screen's top-right corner and fades; once faded it is paid into the wallet (one write). A
// stunt that starts while the last one's bonus is still flying adds to the same payment; a stunt that
// was dropped (a crash ends the drift, the car was put elsewhere) takes its part back.
#include "Scripts/FreeRide/CornerFlight.h"
#include "Scripts/FreeRide/PlayerStunts.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
namespace Ui {
class Label;
class OpacityGroup;
class RectTransform;
} // namespace Ui
} // namespace Platform

namespace Vordane {

class BonusText : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Presentation;

    Platform::Ref<Platform::GameObject> _panel; // shown while counting and flying
    Platform::Ref<Platform::Ui::Label> _text;
    Platform::Ref<Platform::Ui::RectTransform> _box; // what flies: the label's box
    Platform::Ref<Platform::Ui::OpacityGroup> _group;
    float _freeScore = 10.0f;        // stunt points that earn nothing (the first second)
    float _pointsPerSecond = 60.0f;  // bonus points per second of stunt (10 stunt points)
    CornerFlight _flight;            // paid once it has faded

    // The bonus points counted since the last payment; half of them, in whole dollars, are paid.
    // (A point short by a rounding error of the sums is a whole point.)
    int Bonus() const { return int(_points + 1e-3f); }
    int Dollars() const { return Bonus() / 2; }
    bool Flying() const { return _isPlayingAnim; }

    void SetBonus(float score);
    void PlayAnim();
    void Enable();
    void Disable();

    void Start() override;
    void Update() override;
    void OnDestroy() override { _player.Stop(); }

private:
    void StuntEnded(bool dropped);

    float _points = 0.0f;      // since the last payment
    float _stuntPoints = 0.0f; // of the stunt in progress
    float _lastScore = 0.0f;   // its score at the last notice
    bool _isPlayingAnim = false;
    PlayerStunts _player;
};

} // namespace Vordane
