// The garage's records of the shown car and the lifetime stats window.
#include <gtest/gtest.h>

#include "Project/Garage/GarageRun.h"

namespace {

using namespace TestSupport;

TEST(StuntRecordsGarage, TheShownCarsRecordsAndTheStatsWindow) {
    // The digit ending a record key is the car's index. BestJump1 is left unset on purpose, to
    // show what a car without a record reads.
    GarageRun run([](Platform::PrefsStore& store) {
        store.SetFloat("BestDrift0", 12.4f);
        store.SetFloat("BestJump0", 3.0f);
        store.SetFloat("BestDrift1", 150.0f);
        store.SetFloat(Vordane::TravelDistanceKey, 12345.0f);
        store.SetFloat(Vordane::DriftDistanceKey, 678.0f);
        store.SetFloat(Vordane::JumpDistanceKey, 90.0f);
    });
    // The fraction is cut before scaling: 12.4 becomes 12, then 120, not 124.
    EXPECT_EQ(run.Text("BestDriftText"), "120") << "as the score labels show it: ten times the whole points";
    EXPECT_EQ(run.Text("BestJumpText"), "30");
    ASSERT_TRUE(run.Click("NextCarButton"));
    EXPECT_EQ(run.Text("BestDriftText"), "1,500");
    EXPECT_EQ(run.Text("BestJumpText"), "0") << "a car never jumped";

    // Closed at first, so the click is what opens it.
    EXPECT_FALSE(run.Shown("StatsWindow"));
    ASSERT_TRUE(run.Click("StatsButton"));
    EXPECT_TRUE(run.Shown("StatsWindow"));
    // Totals are saved in metres: 12345 shows with one decimal, while 678 and 90, under a
    // kilometre, show with two.
    EXPECT_EQ(run.Text("DrivenText"), "12.3 km");
    EXPECT_EQ(run.Text("DriftedText"), "0.68 km");
    EXPECT_EQ(run.Text("JumpedText"), "0.09 km");
    ASSERT_TRUE(run.Click("StatsCloseButton"));
    EXPECT_FALSE(run.Shown("StatsWindow"));
}

} // namespace
