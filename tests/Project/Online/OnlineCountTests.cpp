// The online mode's count of the city's drivers: its range over long runs (a paused game clock
// included), its steps from the ends of the range, repaired designer values, and turning it off and on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Scripts/Online/OnlineRandomizer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using Vordane::Online::OnlineRandomizer;

struct Ranges {
    int min, max, minStep, maxStep;
};

struct CountRun {
    TestSupport::TestRuntime t;
    OnlineRandomizer* count = nullptr;
    Ui::Label* label = nullptr;

    explicit CountRun(Ranges r, bool randomize = true, float interval = 1.0f) {
        t.Load([&](Scene& scene) {
            GameObject& canvas = Ui::CreateCanvas(scene, "Canvas");
            label = &Ui::CreateLabel(canvas, "Count", "", 30.0f, Color::White());
            count = &label->GetGameObject().AddComponent<OnlineRandomizer>();
            count->_minimumOnline = r.min;
            count->_maximumOnline = r.max;
            count->_minimumStep = r.minStep;
            count->_maximumStep = r.maxStep;
            count->_onlineTemplate = "{0} DRIVERS IN TOWN";
            count->_onlineText = label;
            count->_randomizeSometimes = randomize;
            count->_randomizationInterval = interval;
            count->seed = 7;
        });
    }
    // The number the label shows.
    int Shown() const { return std::atoi(std::string(label->Text()).c_str()); }
};

TEST(OnlineCount, AFixedCountShowsThroughTheTemplateForGood) {
    CountRun run({500, 500, 0, 0}, false);
    EXPECT_EQ(run.label->Text(), "500 DRIVERS IN TOWN");
    run.t.Frames(600, 0.25);
    EXPECT_EQ(run.label->Text(), "500 DRIVERS IN TOWN");
}

// An hour at 4 frames a second, the game clock paused for the second half: every change is one
// step of 5..10 that stays in 100..200, near 100 it goes up and near 200 down, and the count keeps
// moving while paused.
TEST(OnlineCount, AnHourWithAPausedClockNeverLeavesTheRange) {
    CountRun run({100, 200, 5, 10});
    int previous = run.Shown(), changes = 0, pausedChanges = 0, fromLow = 0, fromHigh = 0;
    ASSERT_GE(previous, 100);
    ASSERT_LE(previous, 200);
    for (int frame = 0; frame < 4 * 3600; ++frame) {
        const bool paused = frame >= 4 * 1800;
        run.t.runtime.GetTime().SetTimeScale(paused ? 0.0f : 1.0f);
        run.t.Frame(0.25);
        const int now = run.Shown();
        ASSERT_GE(now, 100) << "frame " << frame;
        ASSERT_LE(now, 200) << "frame " << frame;
        if (now == previous) continue;
        ASSERT_GE(std::abs(now - previous), 5);
        ASSERT_LE(std::abs(now - previous), 10);
        if (previous - 5 < 100) { // no step down stays in range
            EXPECT_GT(now, previous);
            ++fromLow;
        }
        if (previous + 5 > 200) {
            EXPECT_LT(now, previous);
            ++fromHigh;
        }
        ++changes;
        pausedChanges += paused;
        previous = now;
    }
    EXPECT_GT(changes, 3000); // once a real second
    EXPECT_GT(pausedChanges, 1500);
    EXPECT_GT(fromLow, 0);
    EXPECT_GT(fromHigh, 0);
    EXPECT_EQ(run.count->CurrentOnline(), previous);
}

// Values that could trap the count (no step from the middle stays in range, or ends reversed) would
// have the next count drawn for ever; they are repaired at start with a warning.
TEST(OnlineCount, RangesThatWouldTrapTheCountAreRepaired) {
    struct Case {
        Ranges given;
        int low, high;
    };
    const Case cases[] = {
        {{100, 200, 60, 70}, 100, 200},  // from 150 no step of 60..70 stays in range
        {{200, 100, 10, 5}, 100, 200},   // both ranges reversed
        {{300, 300, 1, 3}, 300, 300},    // a single count cannot move by any step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.minStep);
        TestSupport::LogCapture log;
        CountRun run(c.given);
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
        int changes = 0;
        for (int frame = 0, last = run.Shown(); frame < 400; ++frame) {
            run.t.Frame(0.25);
            ASSERT_GE(run.Shown(), c.low);
            ASSERT_LE(run.Shown(), c.high);
            changes += run.Shown() != last;
            last = run.Shown();
        }
        if (c.low < c.high) {
            EXPECT_GT(changes, 50) << "it still moves";
        }
    }
}

// Switched off long enough for its routine to end, then on again: the count moves again.
TEST(OnlineCount, TurnedOffAndOnAgainItKeepsMoving) {
    CountRun run({100, 200, 5, 10});
    run.count->GetGameObject().SetActive(false);
    run.t.Frames(20, 0.25);
    run.count->GetGameObject().SetActive(true);
    const int before = run.Shown();
    int changes = 0;
    for (int frame = 0; frame < 40; ++frame) {
        run.t.Frame(0.25);
        changes += run.Shown() != before;
    }
    EXPECT_GT(changes, 0);
}

} // namespace
