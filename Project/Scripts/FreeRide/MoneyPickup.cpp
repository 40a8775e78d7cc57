/*
 * Pays the player when their car enters the trigger, then counts down in Update until the pickup
 * can be taken again. The timer _away is the whole state: above zero entries are ignored, at zero
 * the visual turns and waits.
 */
#include "Scripts/FreeRide/MoneyPickup.h"

#include "Scripts/Game/GameplayEvents.h"
#include "Scripts/Wallet/Wallet.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace Vordane {

using namespace Platform;

void MoneyPickup::OnTriggerEnter(Collider& other) {
    if (Taken() || amount <= 0) return;
    const VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get();
    // A car is several colliders: the first of them to arrive takes it, the rest find it gone.
    if (!car || other.AttachedRigidBody() != car->GetComponent<RigidBody>()) return;
    // Never zero, since Taken() needs a positive time to turn away the car's other colliders.
    _away = respawnSeconds > 0.0f ? respawnSeconds : 1.0f;
    // Only the visual is switched off; this component must keep updating to count the time down.
    if (GameObject* shown = visual.Get()) shown->SetActive(false);
    if (Menu::Wallet* wallet = Menu::Wallet::Of(GetRuntime())) wallet->AddDollars(amount);
    if (GameplayEvents* events = GameplayEvents::Instance(GetRuntime())) events->SendDollarsCollected(amount);
}

void MoneyPickup::Update() {
    const float dt = GetTime().DeltaTime();
    if (Taken()) {
        _away -= dt;
        if (_away <= 0.0f) {
            _away = 0.0f;
            if (GameObject* shown = visual.Get()) shown->SetActive(true);
        }
        return;
    }
    if (GameObject* shown = visual.Get()) {
        Transform& t = shown->GetTransform();
        t.SetLocalRotation(t.LocalRotation() * Quaternion::Euler(0, spin * dt, 0));
    }
}

} // namespace Vordane
