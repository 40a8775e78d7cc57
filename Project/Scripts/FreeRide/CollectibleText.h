#pragma once
// The notice of collected money: on the gameplay hub's DollarsCollected it shows the amount for
// _textScreenTime seconds, then flies the amount to the screen's top-right corner while it fades.
// It only shows: whoever raises DollarsCollected pays.
#include <string>

#include "Scripts/FreeRide/CornerFlight.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {
class GameObject;
namespace Ui {
class Label;
class OpacityGroup;
class RectTransform;
} // namespace Ui
} // namespace Platform

namespace Vordane {

class CollectibleText : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Presentation;

    Platform::Ref<Platform::GameObject> _notice;    // the whole notice, hidden between pickups
    Platform::Ref<Platform::GameObject> _mainPanel; // shown for _textScreenTime
    Platform::Ref<Platform::Ui::Label> _valueText;
    std::string _valueTemplate = "+${0}";
    float _textScreenTime = 1.2f; // s
    Platform::Ref<Platform::Ui::RectTransform> _valuePanel; // what flies out
    Platform::Ref<Platform::Ui::OpacityGroup> _valueGroup;

    void SetCollectible(int amount);
    void SetActive(bool active);
    bool Flying() const { return _playAnimation; }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _collected.Disconnect(); }

private:
    static CornerFlight Flight() {
        CornerFlight f;
        f.fadeRate = 2.0f;
        return f;
    }
    Platform::Routine Animation();

    CornerFlight _flight = Flight(); // twice as quick to fade as the bonus
    bool _playAnimation = false;
    Platform::RoutineId _routine = 0;
    Platform::Connection _collected;
};

} // namespace Vordane
