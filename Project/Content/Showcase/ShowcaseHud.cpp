/*
 * Builds the showcase screen's controls and ties them to the turntable and the confetti object.
 * The arrows and the slider share one value, the turntable's degreesPerSecond: its sign is the
 * direction and its size the speed, so the arrows change only the sign and the slider only the
 * size. The callbacks hold Refs and check them, so a control whose target is gone does nothing to
 * it.
 */
#include "ShowcaseHud.h"

#include <cmath>

#include "Content/Style/Layout.h"
#include "ShowcaseComponents.h"
#include "platform/core/Format.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane::Showcase {
namespace {

using namespace Platform;
using namespace Platform::Ui;

using Kit::Box;

// `right` is the offset from the bar's right edge, negative to move inward. The amount is fixed
// text, and its left inset of 64 clears the icon, which ends at 54.
void CurrencyPill(GameObject& bar, const char* name, float right, Icon icon, Color iconColor, const char* amount) {
    Ui::Image& pill = Kit::Plate(bar, name, Style::Faint, 30.0f, {1, 0.5f}, {right, 0}, {250, 60});
    Ui::Image& badge = CreateImage(pill.GetGameObject(), "Icon", iconColor, Sprites::IconSprite(icon));
    Box(badge).Place({0, 0.5f}, {6, 0}, {48, 48});
    Label& text = Kit::Text(pill.GetGameObject(), "Amount", amount, 34.0f);
    Box(text).Stretch(64, 0, 16, 0);
}

} // namespace

void BuildShowcaseHud(Scene& scene, Turntable& turntable, GameObject& confetti) {
    GameObject& canvas = CreateCanvas(scene, "Hud");

    // Top bar: title on the left, dollars and coins on the right.
    Ui::Image& bar = CreateImage(canvas, "TopBar", Style::Ink);
    // Anchored to both top corners with a width delta of 0, the bar is as wide as the canvas; the
    // pivot at its top edge makes TopBarHeight extend downward.
    Box(bar).SetAnchors({0, 1}, {1, 1});
    Box(bar).pivot = {0.5f, 1};
    Box(bar).anchoredPosition = {0, 0};
    Box(bar).sizeDelta = {0, TopBarHeight};
    Label& title = Kit::Text(bar.GetGameObject(), "Title", "VORDANE CITY DRIVE", 40.0f);
    Box(title).Place({0, 0.5f}, {36, 0}, {560, 60});
    CurrencyPill(bar.GetGameObject(), "Dollars", -36, Icon::Coin, Style::Gold, "4,500");
    // 270 further in than the dollars: a pill's width of 250 and a gap of 20.
    CurrencyPill(bar.GetGameObject(), "Coins", -306, Icon::Star, Style::Violet, "120");

    // Browse arrows turn the car one way or the other.
    UiStyle glassy = Style::OnPaper();
    glassy.accent = Style::Frost;
    glassy.onAccent = Style::PaperText;
    Button& left = CreateIconButton(canvas, "PreviousButton", Icon::ArrowLeft, glassy);
    Box(left).Place({0, 0.45f}, {60, 0}, {104, 104});
    Button& right = CreateIconButton(canvas, "NextButton", Icon::ArrowRight, glassy);
    Box(right).Place({1, 0.45f}, {-60, 0}, {104, 104});
    left.onClick.AddCall([t = Ref<Turntable>(&turntable)] {
        // Taking the absolute value first makes repeated presses harmless: 14 becomes -14 and then
        // stays -14.
        if (Turntable* table = t.Get()) table->degreesPerSecond = -std::abs(table->degreesPerSecond);
    });
    right.onClick.AddCall([t = Ref<Turntable>(&turntable)] {
        if (Turntable* table = t.Get()) table->degreesPerSecond = std::abs(table->degreesPerSecond);
    });

    // Settings panel: spin speed and confetti, with a read-out.
    Ui::Image& panel = CreatePanel(canvas, "SettingsPanel", Style::OnPaper());
    panel.color = Style::Paper;
    Box(panel).Place({0, 0}, {60, 170}, {620, 250});
    // The starting text repeats the turntable's default of 14, and later text comes from the
    // slider, so change both together.
    Label& readout = Kit::Text(panel.GetGameObject(), "SpinLabel", "Spin 14°/s", 34.0f, Style::PaperText);
    Box(readout).Place({0, 1}, {32, -20}, {556, 50});
    // The slider holds only the size of the speed, 0 to 60, so a negative starting speed is shown
    // without its sign.
    Slider& spin = CreateSlider(panel.GetGameObject(), "SpinSlider", 0.0f, 60.0f, std::abs(turntable.degreesPerSecond), Style::OnPaper());
    Box(spin).Place({0.5f, 1}, {0, -90}, {556, 56});
    spin.SetWholeNumbers(true);
    spin.onValueChanged.AddCall([t = Ref<Turntable>(&turntable), l = Ref<Label>(&readout)](float value) {
        // The direction is read from the current speed: at -14 a slider value of 30 gives -30, at
        // 14 it gives 30. A current speed of 0 takes the positive branch.
        if (Turntable* table = t.Get()) table->degreesPerSecond = table->degreesPerSecond < 0 ? -value : value;
        if (Label* label = l.Get()) label->SetText(Format("Spin {0}°/s", value));
    });
    // Starts on without touching the confetti, so the object passed in should be active to match.
    Toggle& party = CreateToggle(panel.GetGameObject(), "ConfettiToggle", true, "Confetti", Style::OnPaper());
    Box(party).Place({0, 0}, {32, 24}, {400, 64});
    party.onValueChanged.AddCall([c = Ref<GameObject>(&confetti)](bool on) {
        if (GameObject* go = c.Get()) go->SetActive(on);
    });

    // The play button, bottom right.
    Button& play = CreateButton(canvas, "PlayButton", "PLAY", Style::Button(Style::Role::Confirm));
    Box(play).Place({1, 0}, {-PlayButtonMargin, PlayButtonMargin}, {PlayButtonWidth, PlayButtonHeight});
}

} // namespace Vordane::Showcase
