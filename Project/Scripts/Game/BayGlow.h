#pragma once
// The glowing rim of a parking bay: pulses its alpha while the bay is the one to drive to. A chain shows
// only its current checkpoint, so a bay's rim is drawn (and pulses) only while it is current.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace Platform {
class MeshRenderer;
}

namespace Vordane::Game {

class BayGlow : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::MeshRenderer>> rims;
    Platform::Color color{1.0f, 0.84f, 0.2f, 1.0f};
    float minAlpha = 0.25f;
    float maxAlpha = 0.9f;
    float period = 1.1f; // s, one breath

    // The rim's alpha now (for tests and dumps).
    float Alpha() const { return _alpha; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    float _clock = 0.0f;
    float _alpha = 0.0f;
};

} // namespace Vordane::Game
