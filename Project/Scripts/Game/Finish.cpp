/*
 * Ends the drive when a car enters the trigger: shows the finish window, if one is set, and takes
 * away the engine's power.
 */
#include "Scripts/Game/Finish.h"

#include "Vehicle/VehicleController2017.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace Vordane::Game {

using namespace Platform;

void Finish::OnTriggerEnter(Collider& other) {
    VehicleController2017* car = other.GetComponent<VehicleController2017>();
    // The collider hit may sit on another object than the controller, so its rigid body is tried
    // next.
    if (!car)
        if (RigidBody* body = other.AttachedRigidBody()) car = body->GetComponent<VehicleController2017>();
    if (!car) return;
    if (GameObject* window = _finishWindow.Get()) window->SetActive(true);
    car->enginePower = 0.0f;
}

} // namespace Vordane::Game
