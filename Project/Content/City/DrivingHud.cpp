/*
 * Builds the driving screen and wires its controls to the components in DrivingHudTargets. Camera,
 * flip and reset act on a click, while the horn, pedals and hand brake act on press and release.
 * Handlers keep Ref handles and test them at each event, so a target that has gone is skipped.
 * Steering goes through the virtual axis components, the pedals call the input system, and the
 * hand brake sets a virtual button. The touch controls sit under one box, which the keyboard
 * layout switches off in favour of a key hint.
 */
#include "Content/City/DrivingHud.h"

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

// Controls are dark with a light rim and white symbols, so they read on a pale sky as on dark asphalt
// and light pavement; a held control lights up in the accent colour.
const Color Glass(0.05f, 0.07f, 0.13f, 0.58f);       // a control at rest
const Color GlassPressed(0.12f, 0.58f, 1.0f, 0.82f); // held
const Color Rim(1.0f, 1.0f, 1.0f, 0.55f);
const Color Ink(0.05f, 0.07f, 0.13f, 0.86f);          // dark panels behind read-outs

// Dereferences at once, so the component's object must have a RectTransform.
RectTransform& Box(Component& c) { return *RectTransform::Of(c.GetGameObject()); }

void AddRim(GameObject& control, float radius) {
    Image& rim = CreateImage(control, "Rim", Rim, Sprites::RoundedOutline(radius, 3.0f), ImageType::Sliced);
    // The rim covers the whole control; as a raycast target it would take the presses meant for
    // the control below.
    rim.raycastTarget = false;
}

// Lights the control up while a pointer holds it (for controls whose own component does the work).
void LightWhileHeld(Image& pad) {
    auto& trigger = pad.GetGameObject().AddComponent<PointerTrigger>();
    // A Ref rather than a pointer: the handler looks the image up at each event and does nothing
    // if it is gone.
    Ref<Image> look(&pad);
    trigger.onPointerDown.AddCall([look] {
        if (Image* i = look.Get()) i->color = GlassPressed;
    });
    trigger.onPointerUp.AddCall([look] {
        if (Image* i = look.Get()) i->color = Glass;
    });
}

// A translucent rounded touch pad with an icon (or a big letter) and a caption; brightens while held.
Image& Pad(GameObject& parent, const char* name, std::variant<Icon, const char*> symbol, const char* caption, float radius) {
    Image& pad = CreateImage(parent, name, Glass, Sprites::RoundedRect(radius, Color::White(), Color(0.86f, 0.88f, 0.92f)),
                             ImageType::Sliced);
    AddRim(pad.GetGameObject(), radius);
    if (const Icon* icon = std::get_if<Icon>(&symbol)) {
        Image& glyph = CreateImage(pad.GetGameObject(), "Icon", Color(1, 1, 1, 0.95f), Sprites::IconSprite(*icon));
        glyph.preserveAspect = true;
        glyph.raycastTarget = false;
        // The caption takes 14 to 58 above the pad's bottom edge, so the icon starts at 60 when
        // there is one and at 30 otherwise.
        Box(glyph).Stretch(30, caption ? 60 : 30, 30, 30);
    } else {
        Label& letter = CreateLabel(pad.GetGameObject(), "Icon", std::get<const char*>(symbol), 84.0f);
        letter.font = FontFace::Bold;
        Box(letter).Stretch(0, caption ? 50 : 0, 0, 0);
    }
    if (caption) {
        Label& label = CreateLabel(pad.GetGameObject(), "Caption", caption, 30.0f);
        label.font = FontFace::Bold;
        Box(label).Place({0.5f, 0}, {0, 14}, {240, 44});
    }
    return pad;
}

// Wires a hold control: `down` when the first pointer lands, `up` when the last one leaves.
PointerTrigger& Hold(Image& pad, std::function<void()> down, std::function<void()> up) {
    // Colour and action share one trigger here, so a pad wired with Hold does not need
    // LightWhileHeld as well.
    auto& trigger = pad.GetGameObject().AddComponent<PointerTrigger>();
    Ref<Image> look(&pad);
    trigger.onPointerDown.AddCall([look, down] {
        if (Image* i = look.Get()) i->color = GlassPressed;
        down();
    });
    trigger.onPointerUp.AddCall([look, up] {
        if (Image* i = look.Get()) i->color = Glass;
        up();
    });
    return trigger;
}

// The wheel: a rim, three spokes and a hub drawn as children, so they turn with it.
void BuildSteeringWheel(GameObject& controls) {
    Image& wheel = CreateImage(controls, "SteeringWheel", Color(1, 1, 1, 0.0f)); // the touch area
    // It turns about its pivot, so the pivot is its centre: 300 across, its corner at (80, 70).
    Box(wheel).Place({0, 0}, {80, 70}, {300, 300});
    Box(wheel).pivot = {0.5f, 0.5f};
    // Moving the pivot alone would put the centre at (80, 70) and the wheel's left edge at -70,
    // off the screen. Adding half the size, 150, keeps the corner where Place put it.
    Box(wheel).anchoredPosition = {80 + 150, 70 + 150};
    wheel.GetGameObject().AddComponent<VirtualSteeringWheel>();
    GameObject& w = wheel.GetGameObject();
    Image& rim = CreateImage(w, "Rim", Color(1, 1, 1, 0.8f), Sprites::RoundedOutline(128.0f, 22.0f), ImageType::Sliced);
    Box(rim).Stretch(22, 22, 22, 22); // 256 across: the corner radius makes it round
    rim.raycastTarget = false;
    Image& across = CreateImage(w, "Spoke", Color(1, 1, 1, 0.7f), Sprites::RoundedRect(12.0f), ImageType::Sliced);
    // At 236 across, the spoke ends about 10 short of the rim's outer edge on each side, so it
    // meets the ring without sticking out.
    Box(across).Place({0.5f, 0.5f}, {0, 8}, {236, 26});
    across.raycastTarget = false;
    Image& down = CreateImage(w, "Spoke", Color(1, 1, 1, 0.7f), Sprites::RoundedRect(12.0f), ImageType::Sliced);
    Box(down).Place({0.5f, 0.5f}, {0, 0}, {26, 120});
    // With its pivot at the top, the spoke hangs from the wheel's centre and covers only the lower
    // half.
    Box(down).pivot = {0.5f, 1.0f};
    down.raycastTarget = false;
    Image& hub = CreateImage(w, "Hub", Color(0.12f, 0.58f, 1.0f, 0.9f), Sprites::RoundedRect(128.0f), ImageType::Sliced);
    Box(hub).Place({0.5f, 0.5f}, {0, 0}, {88, 88});
    hub.raycastTarget = false;
    // A mark at the top of the rim shows how far it is turned.
    Image& mark = CreateImage(w, "Mark", Color(1.0f, 0.77f, 0.16f, 0.95f), Sprites::RoundedRect(8.0f), ImageType::Sliced);
    // Spans 18 to 52 below the top of the touch area; the rim's outer edge is at 22, so the mark
    // stands slightly proud of it.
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

// `right` is the negative offset from the right edge. Buttons are 150 wide and callers step by
// 170, from -36 to -546, which leaves gaps of 20; a new button would go at -716.
Button& RoundButton(GameObject& canvas, const char* name, const char* text, float right) {
    UiStyle style;
    style.accent = Glass;
    // More opaque than the touch pads, which use Glass at 0.58.
    style.accent.a = 0.78f;
    style.onAccent = Color::White();
    style.cornerRadius = 55.0f;
    style.fontSize = 30.0f;
    Button& b = CreateButton(canvas, name, text, style);
    Box(b).Place({1, 1}, {right, -36}, {150, 110});
    AddRim(b.GetGameObject(), 55.0f);
    return b;
}

} // namespace

// A null target leaves its round button drawn but without an action; without an input there are no
// pedals.
GameObject& BuildDrivingHud(Scene& scene, const DrivingHudTargets& targets) {
    GameObject& canvas = CreateCanvas(scene, "DrivingHud");

    // Speed: a dark pill at the bottom centre, clear of both thumbs.
    Image& pill = CreateImage(canvas, "Speedometer", Ink, Sprites::RoundedRect(40.0f), ImageType::Sliced);
    Box(pill).Place({0.5f, 0}, {0, 36}, {300, 150});
    pill.raycastTarget = false;
    Label& speed = CreateLabel(pill.GetGameObject(), "SpeedText", "0", 84.0f);
    speed.font = FontFace::Bold;
    // The bottom 40 are kept for the unit, so the number centres in the space above it.
    Box(speed).Stretch(0, 40, 0, 0);
    Label& unit = CreateLabel(pill.GetGameObject(), "Unit", "km/h", 30.0f, Color(1, 1, 1, 0.75f));
    Box(unit).Place({0.5f, 0}, {0, 8}, {200, 40});
    auto& stats = pill.GetGameObject().AddComponent<SpeedStats>();
    stats._speedText = &speed;

    Button& camera = RoundButton(canvas, "CameraButton", "CAM", -36);
    if (targets.cameras) camera.onClick.AddCall([c = Ref<CameraManager>(targets.cameras)] {
        if (CameraManager* m = c.Get()) m->NextCam();
    });
    Button& flip = RoundButton(canvas, "FlipButton", "FLIP", -206);
    if (targets.flip) flip.onClick.AddCall([f = Ref<CarFlip>(targets.flip)] {
        if (CarFlip* cf = f.Get()) cf->Flip();
    });
    Button& recover = RoundButton(canvas, "RecoverButton", "RESET", -546);
    if (targets.recover) recover.onClick.AddCall([r = Ref<CarRecover>(targets.recover)] {
        if (CarRecover* cr = r.Get()) cr->Recover();
    });
    Button& horn = RoundButton(canvas, "HornButton", "HORN", -376);
    if (targets.horn) {
        // The horn sounds for as long as it is held, which a click handler could not express.
        auto& trigger = horn.GetGameObject().AddComponent<PointerTrigger>();
        Ref<VehicleHorn> h(targets.horn);
        trigger.onPointerDown.AddCall([h] {
            if (VehicleHorn* v = h.Get()) v->HornOn();
        });
        trigger.onPointerUp.AddCall([h] {
            if (VehicleHorn* v = h.Get()) v->HornOff();
        });
    }

    // BuildCityScene finds this box by name to pass it to the career levels, so the name must
    // match there.
    RectTransform& controls = CreateBox(canvas, "TouchControls");
    controls.Stretch();
    GameObject& arrows = BuildArrows(controls.GetGameObject());
    if (targets.layout == CustomMobileInputType::MobileSteer) BuildSteeringWheel(controls.GetGameObject());
    if (targets.input) {
        BuildPedals(controls.GetGameObject(), *targets.input);
        // The arrows are built for every layout, and the input system gets their group even when
        // the wheel is built in the same corner.
        targets.input->arrowKeys = &arrows;
    }
    if (targets.layout == CustomMobileInputType::Keyboard) {
        // Hides arrows and pedals together but leaves them built, so the input system's arrowKeys
        // still points at an object. The round buttons hang on the canvas itself and stay visible.
        controls.GetGameObject().SetActive(false);
        // The two texts differ in the down arrow: it lifts off on the classic keyboard, and brakes
        // or reverses with the pedal keys.
        const char* keys = targets.classicKeyboard
                               ? "\u2191 drive    \u2193 lift off    \u2190 \u2192 steer    ESC garage\n"
                                 "SPACE hand brake    R reset    C camera    F flip    H horn"
                               : "\u2191 drive    \u2193 brake / reverse    \u2190 \u2192 steer    ESC garage\n"
                                 "SPACE hand brake    R reset    C camera    F flip    H horn";
        // On a dark panel: white text alone is lost over light pavement and zebra crossings.
        Image& panel = CreateImage(canvas, "ControlsHintPanel", Ink, Sprites::RoundedRect(22.0f), ImageType::Sliced);
        panel.raycastTarget = false;
        // Takes the bottom-left corner, which is free because the arrow pads there were just
        // hidden.
        Box(panel).Place({0, 0}, {30, 30}, {770, 92});
        Label& hint = CreateLabel(panel.GetGameObject(), "ControlsHint", keys, 25.0f, Color::White());
        hint.horizontalAlign = HorizontalAlign::Left;
        hint.verticalAlign = VerticalAlign::Middle;
        Box(hint).Stretch(22, 8, 16, 8);
    }
    return canvas;
}

} // namespace Vordane
