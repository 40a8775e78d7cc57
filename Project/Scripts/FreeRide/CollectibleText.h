#pragma once
// The notice of collected money: on the gameplay hub's DollarsCollected it shows the amount for
// _textScreenTime seconds, then flies the amount to the screen's top-right corner while it fades.
// It only shows: whoever raises DollarsCollected pays.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace Platform {
class GameObject;
namespace Ui {
class Label;
class OpacityGroup;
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
    Platform::Ref<Platform::GameObject> _valuePanel; // what flies out
    Platform::Ref<Platform::Ui::OpacityGroup> _valueGroup;

    void SetCollectible(int amount);
    void SetActive(bool active);
    bool Flying() const { return _playAnimation; }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _collected.Disconnect(); }

private:
    Platform::Routine Animation();

    Platform::Vector3 _startPosition, _endPosition;
    bool _playAnimation = false;
    Platform::RoutineId _routine = 0;
    Platform::Connection _collected;
};

} // namespace Vordane
