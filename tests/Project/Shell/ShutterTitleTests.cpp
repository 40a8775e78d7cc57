// The game's name on screen from the boot to the garage: the boot screen shows it, and the scene
// switch's shutter fading over it must not show it a second time.
#include <gtest/gtest.h>

#include <string>

#include "Project/Shell/ShellRun.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace {

using namespace Platform;

// The label's opacity through every group above it.
float Seen(const Ui::Label& label) {
    float alpha = label.color.a;
    for (const Transform* t = &label.GetGameObject().GetTransform(); t; t = t->Parent())
        if (const auto* group = t->GetGameObject().GetComponent<Ui::OpacityGroup>()) alpha *= group->alpha;
    return alpha;
}

TEST(ShutterTitle, TheGamesNameIsDrawnOnceThroughTheBootSwitch) {
    TestSupport::ShellRun run;
    int frames = 0, worst = 0;
    for (; frames < 400 && !(run.SceneName() == "Garage" && !run.Switches().s_isSwitching); ++frames) {
        int seen = 0;
        for (const Ui::Label* label : run.t.runtime.FindAll<Ui::Label>())
            seen += std::string(label->Text()).find("VORDANE") != std::string::npos && Seen(*label) > 0.02f;
        worst = std::max(worst, seen);
        run.Frame();
    }
    ASSERT_LT(frames, 400) << "the garage never opened";
    EXPECT_EQ(worst, 1) << "the name drawn twice in one frame";
}

} // namespace
