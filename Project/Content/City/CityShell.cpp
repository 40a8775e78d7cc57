#include "Content/City/CityShell.h"

#include "Content/Shell/SceneShell.h"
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

const Color Ink(0.05f, 0.07f, 0.13f, 0.78f);

// A mode's root: a canvas with the mode's badge under the garage button.
GameObject& BuildModeGroup(Scene& scene, const char* name, const char* badgeText, Color badgeColor) {
    GameObject& group = CreateCanvas(scene, name, 5);
    Image& badge = CreateImage(group, "ModeBadge", Ink, Sprites::RoundedRect(26), ImageType::Sliced);
    badge.raycastTarget = false;
    RectTransform::Of(badge.GetGameObject())->Place({0, 1}, {36, -160}, {250, 54});
    Label& text = CreateLabel(badge.GetGameObject(), "ModeText", badgeText, 30.0f, badgeColor);
    text.font = FontFace::Bold;
    return group;
}

// On the driving screen, so that the arrows and pad A keep driving (that screen takes no focus)
// while Escape still presses it.
NavigationMark& BuildGarageButton(GameObject& canvas) {
    UiStyle style;
    style.accent = Color(0.05f, 0.07f, 0.13f, 0.7f);
    style.cornerRadius = 50.0f;
    style.fontSize = 32.0f;
    Button& button = CreateButton(canvas, "GarageButton", "GARAGE", style);
    RectTransform::Of(button.GetGameObject())->Place({0, 1}, {36, -36}, {250, 100});
    Image& rim = CreateImage(button.GetGameObject(), "Rim", Color(1, 1, 1, 0.55f), Sprites::RoundedOutline(50, 3), ImageType::Sliced);
    rim.raycastTarget = false;
    button.onClick.AddCall([] { SceneEvents::SendLoadGarage(); });
    // Escape goes back to the garage.
    auto& mark = button.GetGameObject().AddComponent<NavigationMark>();
    mark.back = true;
    return mark;
}

} // namespace

CityModeGroups BuildCityShell(Scene& scene, GameObject& drivingHud) {
    BuildSceneShell(scene);
    scene.CreateObject("Wallet").AddComponent<Menu::Currency>();
    CityModeGroups groups;
    groups.garageBack = &BuildGarageButton(drivingHud);
    groups.levels = &BuildModeGroup(scene, "LevelsMode", "CAREER", Color(1.0f, 0.82f, 0.3f));
    groups.freeRide = &BuildModeGroup(scene, "FreeRideMode", "FREE RIDE", Color(0.45f, 0.95f, 0.55f));
    groups.online = &BuildModeGroup(scene, "OnlineMode", "ONLINE", Color(0.45f, 0.78f, 1.0f));
    auto& modes = scene.CreateObject("ModeSetter").AddComponent<Game::ModeSetter>();
    modes._levelsAssets = {groups.levels};
    modes._freemodeAssets = {groups.freeRide};
    modes._onlineAssets = {groups.online};
    return groups;
}

} // namespace Vordane
