#pragma once
// The name labels over the online traffic's named cars: one upright board per name (NameBoard, turned
// by Nickname) kept `lift` metres over the car's roof at the pose the car is drawn at, hidden while
// its car is off the road. The boards are objects of their own, made at Start and shown only while
// this component is enabled (its mode is on).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Vordane::Online {

class OnlineSystem;

class NamedCars : public Platform::Component {
public:
    Platform::Ref<OnlineSystem> traffic;
    float lift = 0.7f; // m above the roof, to the board's lower edge

    // The board over named car n (null before Start or out of range).
    Platform::GameObject* Board(int n) const;
    int BoardCount() const { return int(_boards.size()); }

    void Start() override;
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Show(bool shown);

    std::vector<Platform::Ref<Platform::GameObject>> _boards;
};

} // namespace Vordane::Online
