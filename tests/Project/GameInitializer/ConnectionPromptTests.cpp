// The "no connection" pop-up across garage visits of one run: asked once until the player plays
// offline, a badge that keeps the retry at hand, a connection that returns taken without a word, and
// no pop-up arriving under a press, and a retry that shows it is under way.
#include <gtest/gtest.h>

#include <string>

#include "Project/Garage/GarageRun.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Platform;
using TestSupport::GarageRun;

struct OfflineGarage : GarageRun {
    OfflineGarage() {
        online = false;
        Reopen();
    }
    void Reopen() {
        t.runtime.LoadScene("Garage");
        Frame();
    }
    Vector2 CentreOf(const char* name) {
        Vector2 corners[4];
        Ui::RectTransform::Of(*Find(name))->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // A real press and release of the mouse over the named object.
    void MouseClick(const char* name) {
        const Vector2 at = CentreOf(name);
        input.NewFrame();
        input.MouseMove(at);
        input.MouseButton(0, true);
        t.Frame(Step);
        input.NewFrame();
        input.MouseButton(0, false);
        t.Frame(Step);
    }
};

TEST(ConnectionPrompt, AfterPlayOfflineOnlyThePlayerBringsThePopUpBackAndAReturningConnectionIsSilent) {
    OfflineGarage run;
    run.Seconds(3.0);
    ASSERT_TRUE(run.Shown("RetryConnectionPopup")) << "asked on the first visit";
    EXPECT_FALSE(run.Shown("OfflineBadge"));
    ASSERT_TRUE(run.Click("RetryCloseButton"));
    run.Frame();
    EXPECT_FALSE(run.Shown("RetryConnectionPopup"));
    EXPECT_TRUE(run.Shown("OfflineBadge")) << "the retry stays at hand";

    for (int visit = 0; visit < 2; ++visit) {
        run.Reopen();
        run.Seconds(4.0);
        EXPECT_FALSE(run.Shown("RetryConnectionPopup")) << "not asked again on visit " << visit;
        EXPECT_TRUE(run.Shown("OfflineBadge"));
    }

    // The player asks: still offline, so the pop-up says so.
    ASSERT_TRUE(run.Click("OfflineBadge"));
    run.Seconds(3.0);
    EXPECT_TRUE(run.Shown("RetryConnectionPopup"));
    ASSERT_TRUE(run.Click("RetryCloseButton"));
    run.Frame();

    // Back online: the next visit's check finds it and nothing shows.
    run.online = true;
    run.Reopen();
    run.Seconds(3.0);
    EXPECT_FALSE(run.Shown("RetryConnectionPopup"));
    EXPECT_FALSE(run.Shown("OfflineBadge"));
}

// A retry says it is under way until its answer; the last word is the player's: PLAY OFFLINE pressed
// while a retry still waits keeps the pop-up away when that answer says offline.
TEST(ConnectionPrompt, ARetrySaysItIsCheckingAndPlayOfflineOutlastsItsAnswer) {
    OfflineGarage run;
    auto says = [&run](const char* control) {
        return std::string(run.Find(control)->GetComponentInChildren<Ui::Label>(true)->Text());
    };
    run.Seconds(3.0);
    ASSERT_TRUE(run.Shown("RetryConnectionPopup"));
    ASSERT_TRUE(run.Click("RetryButton"));
    run.Frame();
    EXPECT_EQ(says("RetryButton"), "CHECKING...");
    run.Seconds(4.0);
    EXPECT_EQ(says("RetryButton"), "RETRY");
    ASSERT_TRUE(run.Shown("RetryConnectionPopup")) << "still offline";

    ASSERT_TRUE(run.Click("RetryButton"));
    run.Frame();
    ASSERT_TRUE(run.Click("RetryCloseButton"));
    run.Frame();
    EXPECT_EQ(says("OfflineBadge"), "CHECKING...");
    run.Seconds(4.0);
    EXPECT_FALSE(run.Shown("RetryConnectionPopup"));
    EXPECT_TRUE(run.Shown("OfflineBadge"));
    EXPECT_EQ(says("OfflineBadge"), "OFFLINE: RETRY");
}

TEST(ConnectionPrompt, ThePopUpWaitsUntilThePointerIsFree) {
    OfflineGarage run;
    run.Seconds(1.5);
    // Held across the answer (due at 2 s): nothing arrives under it.
    run.input.NewFrame();
    run.input.MouseMove(run.CentreOf("PlayButton"));
    run.input.MouseButton(0, true);
    run.t.Frame(GarageRun::Step);
    run.Seconds(1.5);
    EXPECT_FALSE(run.Shown("RetryConnectionPopup")) << "shown under a held press";
    run.input.NewFrame();
    run.input.MouseButton(0, false);
    run.t.Frame(GarageRun::Step);
    run.Seconds(0.2);
    EXPECT_FALSE(run.Shown("RetryConnectionPopup")) << "shown right after the release";
    run.Seconds(0.5);
    EXPECT_TRUE(run.Shown("RetryConnectionPopup"));
}

TEST(ConnectionPrompt, TheGarageTakesAClickOnItsFirstFrameOffline) {
    OfflineGarage run;
    ASSERT_FALSE(run.Shown("RetryConnectionPopup"));
    run.MouseClick("NextCarButton");
    run.Frame();
    EXPECT_EQ(run.Int("CarIndex"), 1);
}

} // namespace
