/*
 * Turns contact with a trigger carrying the zone tag into a gameplay event, ignoring other
 * colliders.
 */
#include "Scripts/Game/DeathZoneCollision.h"

#include "Scripts/Game/GameplayEvents.h"
#include "platform/physics/Collider.h"

namespace Vordane {

void DeathZoneCollision::OnTriggerEnter(Platform::Collider& other) {
    if (other.CompareTag(_deathZoneTag)) GameplayEvents::SendDeathZoneEnter();
}

} // namespace Vordane
