/*
 * Assembles the stunt screen and the money pickups once, then enters both roots in the mode
 * setter's free ride and online lists. Each screen builder follows one pattern: a holder box
 * carries the script component, panels and labels are made beneath it, and their addresses are
 * written into the component's fields. Dropping one of those assignments leaves the component
 * without that part. Positions are offsets from the safe area's edges, and neighbouring blocks are
 * spaced by hand, so moving one means checking the next.
 */
#include "Content/City/FreeRideHud.h"

#include "Content/City/CityShell.h"
#include "Content/Style/Layout.h"
#include "Scripts/Data/PickupsData.h"
#include "Scripts/FreeRide/BonusText.h"
#include "Scripts/FreeRide/CollectibleText.h"
#include "Scripts/FreeRide/DriftCamera.h"
#include "Scripts/FreeRide/MoneyPickup.h"
#include "Scripts/FreeRide/StuntText.h"
#include "Scripts/Game/ModeSetter.h"
#include "Vehicle/CameraManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

// Rising ranks; the last is the record's.
const std::vector<std::string> DriftTitles = {"DRIFT", "GOOD DRIFT", "GREAT DRIFT", "INSANE DRIFT", "RECORD DRIFT!"};
// Weakest first and record last, like the drift titles. BuildScore takes front() as the title's
// starting text, so neither list may be empty.
const std::vector<std::string> JumpTitles = {"JUMP", "BIG JUMP", "HUGE JUMP", "SKY HIGH", "RECORD JUMP!"};

constexpr float PickupHeight = 1.1f; // m above the road, the coin's centre
// The sphere is centred on the coin, so at road level it reaches sqrt(1.8 * 1.8 - 1.1 * 1.1),
// about 1.4 m, to each side. Raising the coin without enlarging the sphere narrows that reach.
constexpr float PickupRadius = 1.8f; // m, the trigger: a car driven over the coin takes it

Label& BoldText(GameObject& parent, const std::string& name, const std::string& text, float size, Color color) {
    Label& label = Kit::Text(parent, name, text, size, color, true);
    label.shadowColor = Color(0, 0, 0, 0.6f);
    return label;
}

// A score panel: the title over the score, with a glow behind shown only for a record.
template <class Text>
Text& BuildScore(GameObject& area, const char* name, float y, const std::vector<std::string>& titles) {
    RectTransform& holder = CreateBox(area, name);
    holder.Place({0.5f, 1.0f}, {0, y}, {760, 220});
    // Goes on the holder and not on the panel it is given, so the panel can be deactivated while
    // the component's own object stays active.
    auto& text = holder.GetGameObject().AddComponent<Text>();
    RectTransform& panel = CreateBox(holder.GetGameObject(), "Panel");
    panel.Stretch();
    Image& glow = Kit::Plate(panel.GetGameObject(), "Glow", Color(1.0f, 0.8f, 0.2f, 0.16f), Style::Radius::Pill, {0.5f, 0.5f},
                             {0, 0}, {640, 200});
    RectTransform& title = CreateBox(panel.GetGameObject(), "Title");
    title.Place({0.5f, 1.0f}, {0, -10}, {740, 80});
    RectTransform& value = CreateBox(panel.GetGameObject(), "Value");
    // In the 220 high panel the title covers 10 to 90 from the top and this box 90 to 210, so the
    // two meet exactly; enlarging either makes them overlap.
    value.Place({0.5f, 0.0f}, {0, 10}, {740, 120});
    text._panel = &panel.GetGameObject();
    text._titleText = &BoldText(title.GetGameObject(), "TitleText", titles.front(), Style::Type::Heading, Color::White());
    text._valueText = &BoldText(value.GetGameObject(), "ValueText", "0", Style::Type::Big, Color::White());
    text._titles = titles;
    text._bestJumpColor = Style::Gold;
    text._glowEffects = {&glow.GetGameObject()};

    // The record banner, up in the top row between the garage button and the driving buttons: clear
    // of the car and of the other stunt's score, which may show meanwhile.
    Image& banner = Kit::Plate(holder.GetGameObject(), "RecordBanner", Style::Ink, Style::Radius::Pill, {0.5f, 1.0f},
                               {-60, 130}, {460, 104});
    RectTransform& head = CreateBox(banner.GetGameObject(), "Head");
    head.Place({0.5f, 1.0f}, {0, -6}, {440, 46});
    BoldText(head.GetGameObject(), "RecordTitle", "NEW RECORD", Style::Type::Caption, Style::Gold);
    RectTransform& score = CreateBox(banner.GetGameObject(), "Score");
    score.Place({0.5f, 0.0f}, {0, 4}, {440, 54});
    // The banner is a child of the holder, not of the panel, so hiding the score does not hide it.
    // With the holder 150 below the area's top and the banner 130 above the holder's, its top edge
    // lies 20 below the area's, level with the driving buttons.
    text._recordBanner = &banner.GetGameObject();
    text._recordText = &BoldText(score.GetGameObject(), "RecordText", "0", Style::Type::Value, Color::White());
    return text;
}

void BuildBonus(GameObject& area) {
    // Right of the scores, clear of the car, just under the driving buttons.
    RectTransform& holder = CreateBox(area, "Bonus");
    // Spans 400 to 840 right of the centre, while the 760 wide score boxes end at 380.
    holder.Place({0.5f, 1.0f}, {620, -150}, {440, 110});
    auto& bonus = holder.GetGameObject().AddComponent<BonusText>();
    RectTransform& panel = CreateBox(holder.GetGameObject(), "BonusPanel");
    panel.Stretch();
    RectTransform& label = CreateBox(panel.GetGameObject(), "BonusLabel");
    label.Place({0.5f, 0.5f}, {0, 0}, {420, 100});
    // The opacity group and the box both belong to the label, so the text can fade and move while
    // the panel around it keeps its place.
    bonus._group = &label.GetGameObject().AddComponent<OpacityGroup>();
    bonus._box = &label;
    bonus._panel = &panel.GetGameObject();
    bonus._text = &BoldText(label.GetGameObject(), "BonusText", "$0", Style::Type::Title, Style::Money);
}

void BuildCollectibleNotice(GameObject& area) {
    // At the right edge under the bonus and over the touch layouts' pedals: the left column holds the
    // fuel gauge in free ride and the drivers' count and list online.
    RectTransform& holder = CreateBox(area, "Collected");
    // The bonus box ends 150 + 110 = 260 below the top, which leaves a gap of 10 above this one.
    holder.Place({1.0f, 1.0f}, {0, -270}, {440, 120});
    auto& notice = holder.GetGameObject().AddComponent<CollectibleText>();
    RectTransform& root = CreateBox(holder.GetGameObject(), "Notice");
    root.Stretch();
    RectTransform& main = CreateBox(root.GetGameObject(), "MainPanel");
    main.Place({0.5f, 1.0f}, {0, 0}, {420, 40});
    BoldText(main.GetGameObject(), "CollectedTitle", "CASH FOUND", Style::Type::Caption, Style::Gold);
    RectTransform& value = CreateBox(root.GetGameObject(), "ValuePanel");
    value.Place({0.5f, 0.0f}, {0, 0}, {420, 80});
    notice._notice = &root.GetGameObject();
    notice._mainPanel = &main.GetGameObject();
    notice._valuePanel = &value;
    // Only the value panel gets an opacity group, so fading the amount leaves the title above it
    // untouched.
    notice._valueGroup = &value.GetGameObject().AddComponent<OpacityGroup>();
    notice._valueText = &BoldText(value.GetGameObject(), "ValueText", "+$0", Style::Type::Title, Style::Money);
}

GameObject& BuildPickups(Scene& scene, const PickupsData& data) {
    GameObject& root = scene.CreateObject("Pickups");
    // One mesh and one material serve all the coins; they are made once, outside the loop.
    const MeshPtr coin = MeshBuilder::Cylinder(0.55f, 0.55f, 0.12f, 24);
    const MaterialPtr gold = Material::Create(ShaderKind::Lit, Color(1.0f, 0.78f, 0.18f));
    gold->SetColor("_EmissionColor", Color(0.35f, 0.25f, 0.02f));
    gold->SetFloat("_Intensity", 1.0f);
    for (const PickupSpot& spot : data.pickups) {
        GameObject& go = scene.CreateObject("MoneyPickup", root);
        // The height is absolute and the data gives only x and z, so a spot is assumed to lie on a
        // road at height 0.
        go.GetTransform().SetPosition({spot.x, PickupHeight, spot.z});
        auto& trigger = go.AddComponent<SphereCollider>(PickupRadius);
        trigger.SetIsTrigger(true);
        auto& pickup = go.AddComponent<MoneyPickup>();
        pickup.amount = spot.amount;
        pickup.respawnSeconds = data.respawnSeconds;
        GameObject& shown = scene.CreateObject("Coin", go);
        // Stood on its edge, turning about the vertical.
        GameObject& disc = scene.CreateObject("Disc", shown);
        disc.GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        disc.AddComponent<MeshRenderer>(coin, gold);
        // The visual is the upright parent of the disc: turning it about the vertical leaves the
        // disc's 90 degree tilt alone. It is also separate from the object with the trigger and
        // the script, so the coin can be hidden without switching those off.
        pickup.visual = &shown;
    }
    return root;
}

} // namespace

void BuildFreeRide(Scene& scene, const CityModeGroups& groups, const PickupsData& pickups, CameraManager* cameras) {
    GameObject& canvas = CreateCanvas(scene, "StuntHud", 4);
    // Sits on the canvas itself, so it goes with the canvas in the mode lists and needs no entry
    // of its own.
    canvas.AddComponent<DriftCamera>().cameras = cameras;
    GameObject& area = Kit::SafeArea(canvas, "StuntArea");
    // Below the top row of buttons.
    BuildScore<DriftText>(area, "DriftText", -150, DriftTitles);
    BuildScore<JumpText>(area, "JumpText", -150, JumpTitles);
    BuildBonus(area);
    BuildCollectibleNotice(area);
    GameObject& money = BuildPickups(scene, pickups);
    // Both roots serve two modes, so they are listed in each instead of hanging under the free
    // ride group. Without a mode setter they are still built, but no mode list holds them.
    if (Game::ModeSetter* modes = groups.modes)
        for (GameObject* go : {&canvas, &money}) {
            modes->_freemodeAssets.emplace_back(go);
            modes->_onlineAssets.emplace_back(go);
        }
}

} // namespace Vordane
