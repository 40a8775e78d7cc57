/*
 * Sets up the simulated online mode: it gives the traffic its driver names and the number of named
 * cars, then builds the count button and the panel listing nearby drivers. The NamedCars component
 * links the two halves, reading from the traffic on one side and feeding the list on the other. A
 * click on the count is reported first and then toggles the list.
 */
#include "Content/City/OnlineMode.h"

#include <string>

#include "Content/Style/Layout.h"
#include "Scripts/Analytics/OnlineButton.h"
#include "Scripts/Online/DriversList.h"
#include "Scripts/Online/NamedCars.h"
#include "Scripts/Online/OnlineRandomizer.h"
#include "Scripts/Online/OnlineSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

using Kit::Box;

// Who drives the named cars: invented handles, one car each.
const char* const DriverNames[] = {"NIGHTOWL", "KESTREL_77", "MILO.GT", "VEXA", "DRIFTMOTH", "OKAPI", "REDLINE_RAE",
                                   "SPARROW", "BIGJULES", "TOMCAT_9", "LUMEN", "HARBOR_KID"};
// Keep this at or below the number of names above: with 10 cars and 12 names each car can have its
// own.
constexpr int NamedCarCount = 10;
constexpr int ListRows = 5;

void BuildDriversPanel(GameObject& area, Online::NamedCars& names, Online::DriversList*& out) {
    // The height follows the row count: 80 + 52 * 5 = 340. The last row starts at 84 + 52 * 4 =
    // 292 and is 46 high, so it ends at 338, just inside. The top, at 296, is 20 below the count
    // button's lower edge at 212 + 64 = 276.
    Image& panel = Kit::Plate(area, "DriversPanel", Style::Ink, 22, {0, 1}, {0, -296}, {420, 80 + 52 * ListRows});
    GameObject& go = panel.GetGameObject();
    Label& title = Kit::Text(go, "DriversTitle", "DRIVERS NEAR YOU", Style::Type::Small, Style::Sky, true);
    Box(title).Place({0.5f, 1}, {0, -30}, {380, 36});
    auto& list = go.AddComponent<Online::DriversList>();
    list.names = &names;
    for (int i = 0; i < ListRows; ++i) {
        Label& row = Kit::Text(go, "DriverRow" + std::to_string(i + 1), "", Style::Type::Caption, Style::Text);
        row.horizontalAlign = HorizontalAlign::Left;
        Box(row).Place({0.5f, 1}, {0, -84.0f - 52.0f * float(i)}, {360, 46});
        list.rows.emplace_back(&row);
    }
    // Starts closed, once all the rows are wired; the count button's click handler toggles it.
    go.SetActive(false);
    out = &list;
}

} // namespace

void BuildOnlineMode(GameObject& group, Online::OnlineSystem& traffic) {
    // Replaces whatever names the traffic held instead of adding to them.
    traffic._onlineNames.assign(std::begin(DriverNames), std::end(DriverNames));
    traffic._carsAmount = NamedCarCount;
    auto& named = group.AddComponent<Online::NamedCars>();
    named.traffic = &traffic;

    GameObject& area = Kit::SafeArea(group, "OnlineArea");
    Button& count = Kit::Action(area, "OnlineCountButton", "", Style::Role::Hud, {0, 1}, {0, -212}, {420, 64});
    // Pointer only: the arrows keep driving the car.
    count.GetGameObject().AddComponent<NavigationMark>().skip = true;
    auto& randomizer = count.GetGameObject().AddComponent<Online::OnlineRandomizer>();
    randomizer._minimumOnline = 140;
    randomizer._maximumOnline = 420;
    randomizer._minimumStep = 1;
    randomizer._maximumStep = 7;
    randomizer._onlineTemplate = "{0} DRIVERS IN TOWN";
    randomizer._randomizeSometimes = true;
    randomizer._randomizationInterval = 4.0f;
    // The button was created with an empty caption; its own label is restyled and handed to the
    // randomizer to fill. If none is found, the randomizer gets no text to write to.
    if (Label* text = count.GetGameObject().GetComponentInChildren<Label>(true)) {
        text->fontSize = Style::Type::Caption;
        text->font = FontFace::Bold;
        randomizer._onlineText = text;
    }

    Online::DriversList* list = nullptr;
    BuildDriversPanel(area, named, list);
    auto& report = count.GetGameObject().AddComponent<Analytics::OnlineButton>();
    count.onClick.AddCall(&report, &Analytics::OnlineButton::SendOnlineCheck);
    // The handler outlives this function, so it keeps a Ref and checks it on each click; if the
    // list is gone, the click is still reported but toggles nothing.
    Ref<Online::DriversList> listRef(list);
    count.onClick.AddCall([listRef] {
        if (Online::DriversList* l = listRef.Get()) l->Toggle();
    });
}

} // namespace Vordane
