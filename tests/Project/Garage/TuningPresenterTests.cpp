// The tuning windows' small presenters: a slider's value on a displayed range, a toggle's state as text.
#include <gtest/gtest.h>

#include "Scripts/Menu/Tuning/TuningButtons.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// A canvas with one slider and one toggle, each carrying its own presenter. The raw pointers are
// borrowed from the loaded scene. Members die in reverse order, so ui goes first, then input, then
// the runtime.
struct Presenters {
    TestSupport::TestRuntime t;
    Input input;
    std::unique_ptr<Ui::UiSystem> ui;
    Ui::Slider* slider = nullptr;
    Ui::Toggle* toggle = nullptr;
    Ui::Label* sliderText = nullptr;
    Ui::Label* toggleText = nullptr;

    Presenters() {
        t.runtime.SetService(&input);
        ui = Ui::UiSystem::Install(t.runtime);
        t.Load([this](Scene& s) {
            GameObject& canvas = Ui::CreateCanvas(s, "Canvas");
            slider = &Ui::CreateSlider(canvas, "Slider", 0.0f, 1.0f, 0.0f);
            sliderText = &Ui::CreateLabel(canvas, "SliderText", "");
            auto& presenter = slider->GetGameObject().AddComponent<Vordane::Menu::SliderValuePresenter>();
            // The slider itself runs from 0 to 1 and the text shows the same fraction of this
            // range: at 0.5 that is 10 + 0.5 * (50 - 10) = 30, shown as "30 mm".
            presenter._representedRange = {10.0f, 50.0f};
            presenter._textTemplate = "{0} mm";
            presenter._slider = slider;
            presenter._text = sliderText;
            toggle = &Ui::CreateToggle(canvas, "Toggle", false, "Neon");
            toggleText = &Ui::CreateLabel(canvas, "ToggleText", "");
            auto& text = toggle->GetGameObject().AddComponent<Vordane::UI::ToggleText>();
            text._textOptions = {"Off", "On"};
            text._template = "Neon: {0}";
            text._text = toggleText;
        });
    }
    // Shutdown comes first, while ui and input still exist. The runtime outlives input, so its
    // pointer to it is cleared before the member is destroyed.
    ~Presenters() {
        t.runtime.Shutdown();
        t.runtime.SetService<Input>(nullptr);
    }
};

// Both labels start empty and are read before any change, so the presenters must write the
// starting state themselves as well as follow later changes.
TEST(TuningPresenters, ASliderShowsItsValueOnTheDisplayedRangeAndAToggleItsStateAsText) {
    Presenters p;
    EXPECT_EQ(p.sliderText->Text(), "10 mm");
    p.slider->SetValue(0.5f);
    EXPECT_EQ(p.sliderText->Text(), "30 mm");
    p.slider->SetValue(1.0f);
    EXPECT_EQ(p.sliderText->Text(), "50 mm");
    EXPECT_EQ(p.toggleText->Text(), "Neon: Off");
    p.toggle->SetIsOn(true);
    EXPECT_EQ(p.toggleText->Text(), "Neon: On");
}

} // namespace
