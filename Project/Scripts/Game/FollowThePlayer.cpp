/*
 * Passes the player's car on to traffic and props, once at creation for a car that may already
 * exist and again at each change; either target may be absent, and without a car both receive
 * null.
 */
#include "Scripts/Game/FollowThePlayer.h"

#include "Vehicle/PlayerCar.h"
#include "platform/physics/RigidBody.h"

namespace Vordane {

using namespace Platform;

void FollowThePlayer::OnCreate() {
    PlayerCar& player = PlayerCar::Of(GetRuntime());
    carChanged_ = player.Changed.Connect(this, &FollowThePlayer::Follow);
    Follow(player.Handle());
}

void FollowThePlayer::Follow(Ref<VehicleController2017> car) {
    VehicleController2017* controller = car.Get();
    if (TrafficSystem* system = traffic.Get()) system->SetFocus(controller ? controller->GetComponent<RigidBody>() : nullptr);
    if (KnockableProps* knockables = props.Get()) knockables->SetFocus(controller ? &controller->GetGameObject() : nullptr);
}

} // namespace Vordane
