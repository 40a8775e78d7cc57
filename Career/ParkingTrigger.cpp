/*
 * Reduces the colliders crossing a bay volume to a held or released report by counting those whose
 * tag qualifies.
 */
#include "Career/ParkingTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

using namespace Platform;

void BayVolume::OnTriggerEnter(Collider& other) {
    if (!Qualifies(other)) return;
    // Body then roof entering counts 1, 2 and raises true once; leaving counts 1, 0 and raises
    // false once.
    if (++_inside == 1) Triggered.Raise(true);
}

void BayVolume::OnTriggerExit(Collider& other) {
    // The zero test keeps a stray exit from driving the count negative.
    if (!Qualifies(other) || _inside == 0) return;
    if (--_inside == 0) Triggered.Raise(false);
}

// A volume switched off forgets what it held; its exits never come.
void BayVolume::OnDisable() {
    const bool was = _inside > 0;
    _inside = 0;
    // Lets the bay take back the vote it had counted for this volume.
    if (was) Triggered.Raise(false);
}

bool ParkingTrigger::Qualifies(const Collider& other) const {
    const std::string& tag = other.GetGameObject().Tag();
    return tag == "Player" || tag == "Trailer";
}

bool TriggerFrontBack::Qualifies(const Collider& other) const {
    return other.GetGameObject().Tag() == (triggerType == TriggerType::Front ? "Front" : "Back");
}
