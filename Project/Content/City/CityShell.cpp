/*
 * Lays out what the city's modes share and what sets them apart. The garage button goes on the
 * driving canvas, so one button serves every mode, while career, free ride and online each get a
 * canvas with a badge. ModeSetter receives those three as its asset lists, so they are built
 * before it. The pointers go back to the caller, which hangs the rest of each mode's screens on
 * them.
 */
#include "Content/City/CityShell.h"

#include "Content/Shell/SceneShell.h"
#include "Content/Style/Layout.h"
#include "Scripts/Game/ModeSetter.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Wallet/Currency.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

// A mode's root: a canvas with the mode's badge under the garage button.
GameObject& BuildModeGroup(Scene& scene, const char* name, const char* badgeText, Color badgeColor) {
    GameObject& group = CreateCanvas(scene, name, 5);
    // Starts 150 down, 20 below the garage button, which takes up 20 to 130 from the top.
    Image& badge = Kit::Plate(Kit::SafeArea(group), "ModeBadge", Style::Ink, 26, {0, 1}, {0, -150}, {250, 54});
    Kit::Text(badge.GetGameObject(), "ModeText", badgeText, Style::Type::Caption, badgeColor, true);
    return group;
}

// On the driving screen, so that the arrows and pad A keep driving (that screen takes no focus)
// while Escape still presses it.
NavigationMark& BuildGarageButton(GameObject& canvas) {
    Button& button = Kit::Action(Kit::SafeArea(canvas, "GarageButtonArea"), "GarageButton", "GARAGE", Style::Role::Hud,
                                 {0, 1}, {0, -20}, {250, 110});
    Image& rim = CreateImage(button.GetGameObject(), "Rim", Style::Rim, Sprites::RoundedOutline(Style::Radius::Pill, 3),
                             ImageType::Sliced);
    // The rim is decoration drawn over the button; as a raycast target it could take the presses
    // meant for the button.
    rim.raycastTarget = false;
    // Captures nothing, so the call stays valid long after this function returns.
    button.onClick.AddCall([] { SceneEvents::SendLoadGarage(); });
    // Escape goes back to the garage.
    auto& mark = button.GetGameObject().AddComponent<NavigationMark>();
    mark.back = true;
    // Returned so that other code can reach the Escape mark; the city scene passes it on to the
    // career levels.
    return mark;
}

} // namespace

CityModeGroups BuildCityShell(Scene& scene, GameObject& drivingHud) {
    BuildSceneShell(scene);
    scene.CreateObject("Wallet").AddComponent<Menu::Currency>();
    // Holds plain pointers into the scene, which owns the objects; they are good only as long as
    // the scene keeps them.
    CityModeGroups groups;
    groups.garageBack = &BuildGarageButton(drivingHud);
    groups.levels = &BuildModeGroup(scene, "LevelsMode", "CAREER", Style::Gold);
    groups.freeRide = &BuildModeGroup(scene, "FreeRideMode", "FREE RIDE", Style::Money);
    groups.online = &BuildModeGroup(scene, "OnlineMode", "ONLINE", Style::Sky);
    auto& modes = scene.CreateObject("ModeSetter").AddComponent<Game::ModeSetter>();
    modes._levelsAssets = {groups.levels};
    modes._freemodeAssets = {groups.freeRide};
    modes._onlineAssets = {groups.online};
    groups.modes = &modes;
    return groups;
}

} // namespace Vordane
