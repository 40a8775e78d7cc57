/*
 * Builds two views of the player's driving figures: a small plate of records in the main area, and
 * a window of totals opened from the tuning bar. Row lays out each caption and value and returns
 * the value label, which is handed to BestText or DashboardStats. The code here only creates and
 * connects the parts; the figures themselves are left to those components.
 */
#include "Content/Garage/StuntRecordsPanel.h"

#include "Content/Style/Layout.h"
#include "Scripts/FreeRide/BestText.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;
using Kit::Box;

// A caption on the left of a row, its value on the right.
Label& Row(GameObject& panel, const std::string& name, const char* caption, float y, float width, float valueWidth) {
    Label& label = Kit::Text(panel, name + "Label", caption, Style::Type::Caption, Style::Quiet);
    label.horizontalAlign = HorizontalAlign::Left;
    Box(label).Place({0, 1}, {22, y}, {width - valueWidth - 30, 48});
    Label& value = Kit::Text(panel, name + "Text", "0", Style::Type::Value, Style::Text, true);
    value.horizontalAlign = HorizontalAlign::Right;
    // The value box is 4 units taller than the caption's and starts 2 higher, so both share the
    // centre line at y - 24.
    Box(value).Place({1, 1}, {-22, y + 2}, {valueWidth, 52});
    return value;
}

// Returns the canvas, not the panel, because opening and closing switch the whole canvas.
GameObject& BuildStatsWindow(Scene& scene) {
    GameObject& canvas = CreateCanvas(scene, "StatsWindow", 18);
    const Kit::WindowParts window = Kit::BuildWindow(canvas, "StatsWindowPanel", {820, 560});
    GameObject& panel = *window.panel;
    Kit::Title(panel, "StatsTitle", "DRIVING STATS", -36, 740);
    auto& stats = canvas.AddComponent<DashboardStats>();
    // Rows are 70 apart. A fourth at -360 would end at -410, exactly where the close button begins
    // (560 - 40 - 110).
    stats._driveText = &Row(panel, "Driven", "DRIVEN", -150, 820, 330);
    stats._driftText = &Row(panel, "Drifted", "DRIFTING", -220, 820, 330);
    stats._jumpText = &Row(panel, "Jumped", "IN THE AIR", -290, 820, 330);
    Button& close = Kit::Action(panel, "StatsCloseButton", "CLOSE", Style::Role::Cancel, {0.5f, 0}, {0, 40}, {300, 110});
    auto& mark = close.GetGameObject().AddComponent<NavigationMark>();
    mark.back = true;
    mark.first = true;
    Ref<GameObject> self = &canvas;
    close.onClick.AddCall([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });
    canvas.SetActive(false);
    return canvas;
}

} // namespace

void BuildStuntRecordsPanel(Scene& scene, GameObject& mainArea, GameObject& tuningBar) {
    // The right-hand column under the offline badge and the reward buttons, clear of the arrow.
    constexpr float Width = 300;
    RectTransform& holder = CreateBox(mainArea, "StuntRecords");
    // The free-dollars button ends at -246 - 100 = -346, so this leaves a gap of 16; moving that
    // button means moving this too.
    holder.Place({1, 1}, {0, -362}, {Width, 124});
    auto& best = holder.GetGameObject().AddComponent<BestText>();
    // BestText sits on the holder and gets this child as its panel, so hiding the panel leaves the
    // component's own object active.
    RectTransform& shown = CreateBox(holder.GetGameObject(), "Shown");
    shown.Stretch();
    Image& plate = Kit::Plate(shown.GetGameObject(), "RecordsPlate", Style::Ink, Style::Radius::Panel, {1, 1}, {0, 0}, {Width, 124});
    best._panel = &shown.GetGameObject();
    best._driftText = &Row(plate.GetGameObject(), "BestDrift", "BEST DRIFT", -8, Width, 90);
    best._jumpText = &Row(plate.GetGameObject(), "BestJump", "BEST JUMP", -64, Width, 90);

    // A garage action like UPGRADE and CUSTOMISE, so it sits in their bar.
    GameObject& window = BuildStatsWindow(scene);
    Button& open = Kit::Action(tuningBar, "StatsButton", "STATS", Style::Role::Quiet, {0, 0.5f}, {640, 0}, {220, 104});
    Ref<GameObject> target = &window;
    open.onClick.AddCall([target] {
        if (GameObject* go = target.Get()) go->SetActive(true);
    });
}

} // namespace Vordane
