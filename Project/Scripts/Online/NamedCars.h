#pragma once
// The online mode's named drivers: each of the traffic's names rides on one traffic car near the
// player's, under an upright board (NameBoard, turned by Nickname) `lift` metres over the roof at the
// pose the car is drawn at. At the first frame the names go to the cars nearest the player's car,
// those in view first; after that a name changes car only out of sight: when its car leaves the road,
// is knocked loose, or is out of sight farther than `releaseDistance`, the name goes (within a quarter
// second) to the nearest unnamed car within `handOutDistance` that nobody is looking at. The boards
// are objects of their own, made at Start and shown only while this component is enabled (its mode
// is on).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Vordane::Online {

class OnlineSystem;

class NamedCars : public Platform::Component {
public:
    Platform::Ref<OnlineSystem> traffic;
    float lift = 0.3f;              // m above the roof, to the board's lower edge
    float handOutDistance = 140.0f; // m from the player's car
    float releaseDistance = 180.0f; // m

    int BoardCount() const { return int(_named.size()); }
    // The board of name n and the traffic car carrying it (null and -1 while it has none).
    Platform::GameObject* Board(int n) const;
    int CarOf(int n) const;

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Named {
        Platform::Ref<Platform::GameObject> board;
        int car = -1;
        unsigned serial = 0;
    };
    bool Keeps(const Named& named, Platform::Vector3 focus) const;
    void HandOut(Named& named, Platform::Vector3 focus, bool first);

    std::vector<Named> _named;
    bool _handedOut = false;
    float _untilHandOut = 0.0f; // s of real time
};

} // namespace Vordane::Online
