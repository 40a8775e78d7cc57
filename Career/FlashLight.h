#pragma once
// The car's turn indicators. Given a target, they blink the left or the right lamps, on the side whose
// reference point lies nearer the target; without one they stay dark.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Light;
}

class FlashLight : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::Light>> leftLights, rightLights;
    std::vector<Platform::Ref<Platform::GameObject>> leftLamps, rightLamps; // shown while lit
    Platform::Ref<Platform::GameObject> leftReference, rightReference;
    float interval = 0.4f;   // seconds on, then as long off
    float intensity = 2.0f;

    void SetTarget(Platform::GameObject* target) { _target = target; }
    Platform::GameObject* Target() const { return _target.Get(); }
    // -1 left, 1 right, 0 none: the side blinking (lit or in its dark half).
    int BlinkingSide() const { return _side; }

    void Update() override;

private:
    void Light(int side, bool on);

    Platform::Ref<Platform::GameObject> _target;
    float _clock = 0.0f;
    int _side = 0;
};
