#include "Content/City/DrivingHud.h"

#include "Content/Style/Layout.h"
#include <functional>
#include <memory>
#include <tuple>
#include <variant>

#include "Scripts/Game/InstantiateCar.h"
#include "Vehicle/CameraManager.h"
#include "Vehicle/SpeedStats.h"
#include "Vehicle/VehicleHorn.h"
#include "Scripts/Game/CarRecover.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VirtualAxisButton.h"
#include "platform/ui/VirtualSteeringWheel.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

// Controls are dark (Style::Glass) with a light rim and white symbols, so they read on a pale sky as
// on dark asphalt and light pavement; a held control lights up (Style::Held).
using Kit::Box;

void AddRim(GameObject& control, float radius) {
    Image& rim = CreateImage(control, "Rim", Style::Rim, Sprites::RoundedOutline(radius, 3.0f), ImageType::Sliced);
    rim.raycastTarget = false;
}

// Lights the control up while a pointer holds it (for controls whose own component does the work).
void LightWhileHeld(Image& pad) {
    auto& trigger = pad.GetGameObject().AddComponent<PointerTrigger>();
    Ref<Image> look(&pad);
    trigger.onPointerDown.AddCall([look] {
        if (Image* i = look.Get()) i->color = Style::Held;
    });
    trigger.onPointerUp.AddCall([look] {
        if (Image* i = look.Get()) i->color = Style::Glass;
    });
}

// A translucent rounded touch pad with an icon (or a big letter) and a caption; brightens while held.
Image& Pad(GameObject& parent, const char* name, std::variant<Icon, const char*> symbol, const char* caption, float radius) {
    Image& pad = CreateImage(parent, name, Style::Glass, Sprites::RoundedRect(radius, Color::White(), Style::TopLit),
                             ImageType::Sliced);
    AddRim(pad.GetGameObject(), radius);
    if (const Icon* icon = std::get_if<Icon>(&symbol)) {
        Image& glyph = CreateImage(pad.GetGameObject(), "Icon", Style::Text, Sprites::IconSprite(*icon));
        glyph.preserveAspect = true;
        glyph.raycastTarget = false;
        Box(glyph).Stretch(30, caption ? 60 : 30, 30, 30);
    } else {
        Label& letter = Kit::Text(pad.GetGameObject(), "Icon", std::get<const char*>(symbol), Style::Type::Big, Style::Text, true);
        Box(letter).Stretch(0, caption ? 50 : 0, 0, 0);
    }
    if (caption) {
        // Across the pad less its rim, shrinking to fit: a caption never runs over the pad's edge.
        Label& label = Kit::Text(pad.GetGameObject(), "Caption", caption, Style::Type::Caption, Style::Text, true);
        label.autoSize = true;
        label.wordWrap = false;
        label.minFontSize = 14.0f;
        label.maxFontSize = Style::Type::Caption;
        Box(label).SetAnchors({0, 0}, {1, 0});
        Box(label).pivot = {0.5f, 0};
        Box(label).anchoredPosition = {0, 14};
        Box(label).sizeDelta = {-2 * Style::Space::Inset, 44};
    }
    return pad;
}

// Wires a hold control: `down` when the first pointer lands, `up` when the last one leaves.
PointerTrigger& Hold(Image& pad, std::function<void()> down, std::function<void()> up) {
    auto& trigger = pad.GetGameObject().AddComponent<PointerTrigger>();
    Ref<Image> look(&pad);
    trigger.onPointerDown.AddCall([look, down] {
        if (Image* i = look.Get()) i->color = Style::Held;
        down();
    });
    trigger.onPointerUp.AddCall([look, up] {
        if (Image* i = look.Get()) i->color = Style::Glass;
        up();
    });
    return trigger;
}

// The wheel: a rim, three spokes and a hub drawn as children, so they turn with it.
void BuildSteeringWheel(GameObject& controls) {
    Image& wheel = CreateImage(controls, "SteeringWheel", Color::Clear()); // the touch area
    // It turns about its pivot, so the pivot is its centre: 300 across, its corner at (80, 70) of a
    // 16:9 screen, where the safe area's edge is 4 % of 1920 in.
    constexpr float Left = 80.0f - Style::SafeSide * 1920.0f;
    Box(wheel).Place({0, 0}, {Left, 70}, {300, 300});
    Box(wheel).pivot = {0.5f, 0.5f};
    Box(wheel).anchoredPosition = {Left + 150, 70 + 150};
    wheel.GetGameObject().AddComponent<VirtualSteeringWheel>();
    GameObject& w = wheel.GetGameObject();
    Image& rim = CreateImage(w, "Rim", Style::Symbol, Sprites::RoundedOutline(128.0f, 22.0f), ImageType::Sliced);
    Box(rim).Stretch(22, 22, 22, 22); // 256 across: the corner radius makes it round
    rim.raycastTarget = false;
    Image& across = CreateImage(w, "Spoke", Style::Symbol, Sprites::RoundedRect(12.0f), ImageType::Sliced);
    Box(across).Place({0.5f, 0.5f}, {0, 8}, {236, 26});
    across.raycastTarget = false;
    Image& down = CreateImage(w, "Spoke", Style::Symbol, Sprites::RoundedRect(12.0f), ImageType::Sliced);
    Box(down).Place({0.5f, 0.5f}, {0, 0}, {26, 120});
    Box(down).pivot = {0.5f, 1.0f};
    down.raycastTarget = false;
    Image& hub = CreateImage(w, "Hub", Style::Held, Sprites::RoundedRect(128.0f), ImageType::Sliced);
    Box(hub).Place({0.5f, 0.5f}, {0, 0}, {88, 88});
    hub.raycastTarget = false;
    // A mark at the top of the rim shows how far it is turned.
    Image& mark = CreateImage(w, "Mark", Style::Gold, Sprites::RoundedRect(8.0f), ImageType::Sliced);
    Box(mark).Place({0.5f, 1.0f}, {0, -18}, {22, 34});
    mark.raycastTarget = false;
}

// Returns the group holding both arrows, so that the caller can hand them to the input system as
// one object.
GameObject& BuildArrows(GameObject& controls) {
    RectTransform& group = CreateBox(controls, "ArrowKeys");
    group.Stretch();
    for (auto [name, icon, x, value] : {std::tuple{"SteerLeft", Icon::ArrowLeft, 60.0f, -1.0f},
                                        std::tuple{"SteerRight", Icon::ArrowRight, 310.0f, 1.0f}}) {
        Image& pad = Pad(group.GetGameObject(), name, icon, nullptr, 48.0f);
        // The left pad ends at 60 + 220 = 280 and the right one starts at 310, a gap of 30 between
        // the two.
        Box(pad).Place({0, 0}, {x, 60}, {220, 220});
        pad.GetGameObject().AddComponent<VirtualAxisButton>().value = value;
        LightWhileHeld(pad);
    }
    return group.GetGameObject();
}

void BuildPedals(GameObject& controls, InputSystem& input) {
    Ref<InputSystem> in(&input);
    // Both pedals may be held at once: the one still held when the other lets go wins.
    auto gas = std::make_shared<bool>(false);
    // The flags are shared because each handler is a copied lambda: with plain bools, each copy
    // would see only its own pedal.
    auto brake = std::make_shared<bool>(false);
    auto settle = [in, gas, brake] {
        InputSystem* s = in.Get();
        if (!s) return;
        // Gas wins while both are down. Press brake, then gas: backwards, then forward. Let go of
        // gas and brake is still set, so it goes backwards again; only with both up is the
        // throttle released.
        if (*gas)
            s->ThrottleForward();
        else if (*brake)
            s->ThrottleBackwards();
        else
            s->ThrottleRelease();
    };
    Image& throttle = Pad(controls, "ThrottlePedal", Icon::ArrowUp, "GAS", 40.0f);
    Box(throttle).Place({1, 0}, {-60, 60}, {200, 320});
    // The flag must change before settle reads it; the comma keeps that order.
    Hold(throttle, [gas, settle] { *gas = true, settle(); }, [gas, settle] { *gas = false, settle(); });
    Image& brakePedal = Pad(controls, "BrakePedal", Icon::ArrowDown, "BRAKE", 40.0f);
    Box(brakePedal).Place({1, 0}, {-290, 60}, {220, 220});
    Hold(brakePedal, [brake, settle] { *brake = true, settle(); }, [brake, settle] { *brake = false, settle(); });

    Image& handBrake = Pad(controls, "HandBrakeButton", "P", "HAND BRAKE", 40.0f);
    // The brake pedal's top is at 60 + 220 = 280, so the hand brake sits 30 above it, in the same
    // column.
    Box(handBrake).Place({1, 0}, {-290, 310}, {220, 170});
    Runtime* runtime = &controls.GetRuntime();
    auto press = [runtime](bool held) {
        // The button stays as last set, so the release must reach it as surely as the press.
        if (Input* i = runtime->GetService<Input>()) i->SetVirtualButton(InputSystem::HandBrakeButton, held);
    };
    Hold(handBrake, [press] { press(true); }, [press] { press(false); });
}

Button& RoundButton(GameObject& area, const char* name, const char* text, float right) {
    Button& b = Kit::Action(area, name, text, Style::Role::Hud, {1, 1}, {right, -20}, {150, 110});
    AddRim(b.GetGameObject(), Style::Radius::Pill);
    return b;
}

} // namespace

std::string KeysHint(bool classicKeyboard, bool inLevel) {
    return std::string(classicKeyboard ? "\u2191 drive    \u2193 lift off" : "\u2191 drive    \u2193 brake / reverse") +
           "    \u2190 \u2192 steer    " + (inLevel ? "ESC pause" : "ESC garage") +
           "\nSPACE hand brake    R reset    C camera    F flip    H horn";
}

DrivingHudParts BuildDrivingHud(Scene& scene, const DrivingHudTargets& targets) {
    GameObject& canvas = CreateCanvas(scene, "DrivingHud");
    GameObject& area = Kit::SafeArea(canvas, "HudButtons");

    // Speed: a dark pill at the bottom centre, clear of both thumbs; with the keyboard, whose hint
    // takes the bottom left, at the bottom right.
    const bool keyboard = targets.layout == CustomMobileInputType::Keyboard;
    Image& pill = Kit::Plate(area, "Speedometer", Style::Ink, 40.0f, {keyboard ? 1.0f : 0.5f, 0}, {0, 36}, {300, 150});
    Label& speed = Kit::Text(pill.GetGameObject(), "SpeedText", "0", Style::Type::Big, Style::Text, true);
    Box(speed).Stretch(0, 40, 0, 0);
    Label& unit = Kit::Text(pill.GetGameObject(), "Unit", "km/h", Style::Type::Caption, Style::Caption);
    Box(unit).Place({0.5f, 0}, {0, 8}, {200, 40});
    auto& stats = pill.GetGameObject().AddComponent<SpeedStats>();
    stats._speedText = &speed;

    Button& camera = RoundButton(area, "CameraButton", "CAM", 0);
    if (targets.cameras) camera.onClick.AddCall([c = Ref<CameraManager>(targets.cameras)] {
        if (CameraManager* m = c.Get()) m->NextCam();
    });
    Button& flip = RoundButton(area, "FlipButton", "FLIP", -170);
    if (targets.flip) flip.onClick.AddCall([f = Ref<CarFlip>(targets.flip)] {
        if (CarFlip* cf = f.Get()) cf->Flip();
    });
    Button& recover = RoundButton(area, "RecoverButton", "RESET", -510);
    if (targets.recover) recover.onClick.AddCall([r = Ref<CarRecover>(targets.recover)] {
        if (CarRecover* cr = r.Get()) cr->Recover();
    });
    Button& horn = RoundButton(area, "HornButton", "HORN", -340);
    if (targets.horn) {
        auto& trigger = horn.GetGameObject().AddComponent<PointerTrigger>();
        Ref<VehicleHorn> h(targets.horn);
        trigger.onPointerDown.AddCall([h] {
            if (VehicleHorn* v = h.Get()) v->HornOn();
        });
        trigger.onPointerUp.AddCall([h] {
            if (VehicleHorn* v = h.Get()) v->HornOff();
        });
    }

    RectTransform& controls = Box(Kit::SafeArea(canvas, "TouchControls"));
    DrivingHudParts parts{&canvas, &controls.GetGameObject()};
    GameObject& arrows = BuildArrows(controls.GetGameObject());
    if (targets.layout == CustomMobileInputType::MobileSteer) BuildSteeringWheel(controls.GetGameObject());
    if (targets.input) {
        BuildPedals(controls.GetGameObject(), *targets.input);
        targets.input->arrowKeys = &arrows;
    }
    if (targets.layout == CustomMobileInputType::Keyboard) {
        controls.GetGameObject().SetActive(false);
        const std::string keys = KeysHint(targets.classicKeyboard, false);
        // On a dark panel: white text alone is lost over light pavement and zebra crossings.
        Image& panel = Kit::Plate(area, "ControlsHintPanel", Style::Ink, Style::Radius::Plate, {0, 0}, {0, 30}, {770, 92});
        Label& hint = Kit::Text(panel.GetGameObject(), "ControlsHint", keys, 25.0f);
        hint.horizontalAlign = HorizontalAlign::Left;
        hint.verticalAlign = VerticalAlign::Middle;
        Box(hint).Stretch(22, 8, 16, 8);
    }
    return parts;
}

} // namespace Vordane
