#pragma once
// Money on the street: the player's car driving through it pays `amount` into the wallet (one
// write), announces it on the gameplay hub's DollarsCollected (the notice shows it), and the pickup
// is gone for respawnSeconds before it is back. Other cars pass through it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
}

namespace Vordane {

class MoneyPickup : public Platform::Component {
public:
    int amount = 50;              // dollars
    float respawnSeconds = 45.0f; // s away once taken
    float spin = 120.0f;          // degrees a second, the coin's turn
    Platform::Ref<Platform::GameObject> visual;

    bool Taken() const { return _away > 0.0f; }

    void OnTriggerEnter(Platform::Collider& other) override;
    void Update() override;

private:
    float _away = 0.0f; // s until it is back
};

} // namespace Vordane
