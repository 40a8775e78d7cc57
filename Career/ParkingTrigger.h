#pragma once
// The trigger volumes of a parking bay. Each reports true when the car's qualifying collider enters
// and false when it leaves. A car has several colliders of one tag (body and roof are both "Player"),
// so each volume counts the qualifying colliders inside and reports only the first entry and the last
// exit: one volume is one vote, however the car is built.
//   ParkingTrigger: "Player" or "Trailer" colliders.
//   TriggerFrontBack: only the car's "Front" (type Front) or "Back" (type Back) collider, so a car
//   parked facing the other way does not hold it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class ParkingManager;

class BayVolume : public Platform::Component {
public:
    Platform::Event<bool> Triggered; // true: holding, false: released

    bool Holding() const { return _inside > 0; }

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;
    void OnDisable() override;

protected:
    virtual bool Qualifies(const Platform::Collider& other) const = 0;

private:
    int _inside = 0;
};

class ParkingTrigger : public BayVolume {
public:
    int tNum = 0;               // set in the scene, not used
    ParkingManager* tManager = nullptr; // set in the scene, not used

protected:
    bool Qualifies(const Platform::Collider& other) const override;
};

enum class TriggerType { Front = 0, Back = 1 };

class TriggerFrontBack : public BayVolume {
public:
    TriggerType triggerType = TriggerType::Front;
    ParkingManager* manager = nullptr; // set in the scene, not used

protected:
    bool Qualifies(const Platform::Collider& other) const override;
};
