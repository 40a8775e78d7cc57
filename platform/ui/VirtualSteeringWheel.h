#pragma once
// An on-screen steering wheel: the pointer that grabs it turns it by the angle it sweeps around the
// wheel's centre, up to ±maxAngle degrees, and the virtual axis follows as angle / maxAngle
// (clockwise, to the right, is positive). Let go, it springs back to centre at returnSpeed. The
// object's own transform is turned, so its picture shows the angle; pointer maths uses the unturned
// box, so the wheel never chases its own rotation.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::Ui {

class VirtualSteeringWheel : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    std::string axis = "Horizontal";
    float maxAngle = 120.0f;     // degrees of wheel turn for full lock
    float returnSpeed = 480.0f;  // degrees per second back to centre once released
    float deadZone = 0.04f;      // |axis| below this reads 0

    float Angle() const { return angle_; }   // degrees, positive clockwise
    float AxisValue() const;
    bool IsHeld() const { return pointer_ != NoPointer; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int NoPointer = -1000;
    // Angle of a screen point around the wheel's centre, degrees counter-clockwise (false at centre).
    bool PointerAngle(Vector2 screen, float& degrees) const;
    void Apply();

    int pointer_ = NoPointer;
    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
    bool published_ = false;
};

} // namespace Platform::Ui
