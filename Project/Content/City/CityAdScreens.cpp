/*
 * Builds the advertisement timers' screens under the mode groups that BuildCityShell has made.
 * Free ride gets a fuel gauge run by AdBreak, online a count-down run by CityAds, and each has its
 * own hidden notice plate. The builders only create the widgets and hand over pointers, texts and
 * times; the components do the rest while the game runs.
 */
#include "Content/City/CityAdScreens.h"

#include "Content/City/CityShell.h"
#include "Content/Style/Layout.h"
#include "Scripts/Ads/AdBreak.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;
using Kit::Box;

// Plain pointers to objects that belong to the scene; copying or dropping a Notice changes nothing
// there.
struct Notice {
    GameObject* plate = nullptr;
    Label* text = nullptr;
};

// A plate across the top centre with one line of text; hidden until its timer shows it.
Notice TopNotice(GameObject& area, const char* name, const char* textName) {
    Image& plate = Kit::Plate(area, name, Style::Ink, Style::Radius::Plate, {0.5f, 1}, {0, -150}, {720, 84});
    Label& text = Kit::Text(plate.GetGameObject(), textName, "", Style::Type::Caption, Style::Gold, true);
    // Insets of 20 and 6 leave the text 680 by 72 of the 720 by 84 plate.
    Box(text).Stretch(20, 6, 20, 6);
    plate.GetGameObject().SetActive(false);
    return {&plate.GetGameObject(), &text};
}

void BuildAdBreak(GameObject& group) {
    GameObject& area = Kit::SafeArea(group, "AdBreakArea");
    // Starts 220 down, 16 below the mode badge, which takes up 150 to 204 in the same corner.
    Image& gauge = Kit::Plate(area, "FuelGauge", Style::Ink, Style::Radius::Plate, {0, 1}, {0, -220}, {250, 110});
    Label& caption = Kit::Text(gauge.GetGameObject(), "FuelCaption", "FUEL", Style::Type::Small, Style::Caption, true);
    Box(caption).Place({0.5f, 1}, {0, -8}, {220, 30});
    Label& value = Kit::Text(gauge.GetGameObject(), "FuelValue", "", Style::Type::Value, Style::Money, true);
    // Caption and value share the height of 110: 8 + 30 from the top and 8 + 60 from the bottom
    // leave 4 between them.
    Box(value).Place({0.5f, 0}, {0, 8}, {220, 60});
    const Notice warning = TopNotice(area, "AdWarnPanel", "AdWarnText");

    auto& adBreak = gauge.GetGameObject().AddComponent<Menu::DailyReward::AdBreak>();
    adBreak._progressText = &value;
    adBreak._progressTextTemplate = "{0}";
    adBreak._displayedInterval = 100;
    adBreak._secondsInterval = 180;
    adBreak._secondsToDisplayWarn = 15;
    adBreak._secondsToDisplayAdWarn = 5;
    adBreak._initialDelay = 1.0f;
    // The one plate and label serve all three messages below. {0} marks where the seconds go; the
    // rest message has no number.
    adBreak._adWarnPanel = warning.plate;
    adBreak._adWarnText = warning.text;
    adBreak._lowFuelWarnTemplate = "Low fuel: {0} s left";
    adBreak._adWarnTemplate = "Refuelling with an advertisement in {0} s";
    adBreak._restTemplate = "Pull over to refuel (a short advertisement)";
    adBreak._progressColors = Gradient({{0.0f, Style::Danger}, {0.3f, Style::Gold}, {1.0f, Style::Money}});
}

void BuildCityAdsTimer(GameObject& group) {
    GameObject& area = Kit::SafeArea(group, "CityAdsArea");
    const Notice popup = TopNotice(area, "AdCountdownPopUp", "AdCountdownText");
    // On an object of its own: with ads off it puts itself away, and the mode's group stays.
    auto& ads = CreateBox(area, "CityAds").GetGameObject().AddComponent<Menu::DailyReward::CityAds>();
    ads._secondsInterval = 240;
    ads._adWarnInterval = 5;
    ads._adCountdownText = popup.text;
    ads._adCountdownTemplate = "Advertisement in {0}";
    ads._countdownPopup = popup.plate;
}

} // namespace

void BuildCityAds(Scene&, const CityModeGroups& groups) {
    // A missing group is skipped, so either mode can be left out.
    if (groups.freeRide) BuildAdBreak(*groups.freeRide);
    if (groups.online) BuildCityAdsTimer(*groups.online);
}

} // namespace Vordane
