#include "Content/TestTrack/TestDriving.h"

#include "Scripts/Services.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Vordane::TestTrack {

using namespace Platform;

void KeyboardDriver::Start() { car_ = PlayerCar::Of(GetRuntime()).Handle(); }

void KeyboardDriver::Update() {
    VehicleController2017* car = car_.Get();
    if (!car) return;
    const Input& input = GameInput(GetRuntime());
    // A pad's stick and triggers already hold the named axes; its A button is the hand brake.
    const bool hand = input.GetKey(Key::Space) || input.GetGamepad().GetButton(GamepadButton::A);
    car->Move(input.GetAxis("Vertical"), input.GetAxis("Horizontal"), hand);
}


} // namespace Vordane::TestTrack
