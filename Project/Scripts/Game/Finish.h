#pragma once
// A finish line: the car's driving controller entering its volume shows _finishWindow and cuts the
// engine.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Vordane::Game {

class Finish : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> _finishWindow;

    void OnTriggerEnter(Platform::Collider& other) override;
};

} // namespace Vordane::Game
