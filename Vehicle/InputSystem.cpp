#include "Vehicle/InputSystem.h"

#include "Saves/SaveKeys.h"
#include "Vehicle/CameraManager.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"

using namespace Platform;

namespace {

PrefsStore* Store(const Runtime& runtime) { return runtime.GetService<PrefsStore>(); }

const Input* InputOf(const Runtime& runtime) { return runtime.GetService<Input>(); }

} // namespace

void InputSystem::Start() {
    if (autoSwitch) controllType = InputType::Mobile;
    camManager = GetComponent<CameraManager>();
    const PrefsStore* prefs = Store(GetRuntime());
    const int layout = prefs ? prefs->GetInt(Vordane::ControlTypeKey) : 0;
    if (GameObject* arrows = arrowKeys.Get()) arrows->SetActive(layout == int(CustomMobileInputType::MobileArrows));
    PlayerCar& player = PlayerCar::Of(GetRuntime());
    _carChanged = player.Changed.Connect(this, &InputSystem::Drive);
    Drive(player.Handle());
}

void InputSystem::Drive(Ref<VehicleController2017> car) {
    controller = car;
    VehicleController2017* c = controller.Get();
    _controllerRB = c ? c->GetComponent<RigidBody>() : nullptr;
}

void InputSystem::HandBrake() {
    const RigidBody* body = _controllerRB.Get();
    motorInput = body && body->IsSleeping() ? -1.0f : 0.0f;
}

void InputSystem::SteerRelease() {
    if (controllType == InputType::Mobile) steerInput = 0.0f;
}

void InputSystem::Update() {
    VehicleController2017* car = controller.Get();
    const Input* input = InputOf(GetRuntime());
    if (!car || !input) return;
    if (controllType == InputType::Keyboard) {
        // The keyboard has no reverse: down only lifts off.
        motorInput = input->GetAxis("Vertical") > 0.0f ? 1.0f : 0.0f;
        steerInput = input->GetAxis("Horizontal");
    } else {
        steerInput = input->GetVirtualAxis("Horizontal");
    }
    // A pad works with no set-up: its stick and triggers hold the named axes, A or the left trigger
    // is the hand brake (the layout has no reverse, so it is the pad's brake) and Y cycles the
    // cameras. The on-screen hand-brake button holds the virtual button of that name.
    const Gamepad& pad = input->GetGamepad();
    handBrake = input->GetKey(Key::Space) || pad.GetButton(GamepadButton::A) ||
                (padTriggerIsHandBrake && pad.GetAxis(GamepadAxis::LeftTrigger) > HandBrakeTrigger) ||
                input->GetVirtualButton(HandBrakeButton);
    if (input->GetKeyDown(Key::C) || pad.GetButtonDown(GamepadButton::Y)) {
        if (CameraManager* cameras = camManager.Get())
            cameras->NextCam();
        else
            Log::Error("InputSystem on \"" + Name() + "\" has no CameraManager beside it");
    }
    car->Move(motorInput, steerInput, handBrake);
}

void CustomInputSystem::OnCreate() {
    if (PrefsStore* prefs = Store(GetRuntime())) prefs->SetInt(Vordane::ControlTypeKey, int(_controllType));
}
