// A level's result and what the career keeps of it: the reward's parts the judge works out, the keys
// the career record writes, and what comes after a level in the runtime's one catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Career/ParkingManager.h"
#include "Scripts/Career/CareerProgress.h"
#include "Scripts/Career/CareerRecord.h"
#include "Scripts/Career/LevelCatalogue.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TestRuntime.h"

namespace {

using Vordane::Game::CareerRecord;
using Vordane::Game::LevelCatalogue;

TEST(LevelResult, RewardPartsFollowTheClockTheHitsAndTheFinish) {
    struct Case {
        bool inTime, timed;
        int reward;
        int64_t remainingMs;
        int hits, multiplier;
        LevelRewardParts expected;
    };
    const Case cases[] = {
        {true, true, 500, 83'456, 0, 1, {500, 100 + 230, 300}},  // 1:23 left, clean
        {false, true, 501, 0, 1, 1, {250, 0, 0}},                // out of time: half, rounded down, no bonus
        {true, false, 400, 99'000, 2, 1, {400, 0, 100}},         // untimed: no time bonus
        {true, true, 300, 59'999, 5, 2, {300, 590, 0}},          // more hits than stars: nothing, never less
        {true, true, 300, -20, 0, 2, {300, 0, 600}},             // a clock past zero reads as zero
    };
    for (const Case& c : cases) {
        LevelResult result;
        result.inTime = c.inTime;
        result.remainingMs = c.remainingMs;
        result.hits = c.hits;
        const LevelRewardParts parts = ParkingManager::RewardFor(result, c.timed, c.reward, c.multiplier);
        EXPECT_EQ(parts.level, c.expected.level) << c.reward << " in time " << c.inTime;
        EXPECT_EQ(parts.time, c.expected.time) << c.remainingMs << " ms left";
        EXPECT_EQ(parts.clean, c.expected.clean) << c.hits << " hits";
    }
}

struct Career {
    TestSupport::TestRuntime t;
    std::unique_ptr<Platform::PrefsStore> store = Platform::PrefsStore::InMemory();
    Career() { t.runtime.SetService(store.get()); }
    ~Career() {
        t.runtime.Shutdown();
        t.runtime.SetService<Platform::PrefsStore>(nullptr);
    }
    CareerRecord Record() const { return CareerRecord(t.runtime); }
};

LevelResult Finish(int index, int hits, double seconds, bool inTime = true) {
    LevelResult r;
    r.index = index;
    r.finished = true;
    r.inTime = inTime;
    r.hits = hits;
    r.stars = ParkingManager::StarsFor(hits);
    r.seconds = seconds;
    return r;
}

TEST(CareerRecord, AFinishKeepsStarsAndTheFastestTimeInTimeAndAFailureCountsOnce) {
    Career c;
    c.Record().Ended(Finish(3, 1, 75.9));
    EXPECT_EQ(c.store->GetInt("Completed3"), 1);
    EXPECT_EQ(c.store->GetInt("Star3"), 2);
    EXPECT_EQ(c.store->GetFloat("Minutes3"), 1.0f);
    EXPECT_EQ(c.store->GetFloat("Seconds3"), 15.0f);
    c.Record().Ended(Finish(3, 0, 80.0));        // slower: the time stays, the stars follow the run
    EXPECT_EQ(c.store->GetFloat("Seconds3"), 15.0f);
    EXPECT_EQ(c.store->GetInt("Star3"), 3);
    c.Record().Ended(Finish(3, 3, 40.0, false)); // out of time, no stars: neither key moves
    EXPECT_EQ(c.store->GetFloat("Seconds3"), 15.0f);
    EXPECT_EQ(c.store->GetInt("Star3"), 3);
    EXPECT_EQ(c.store->GetInt("TotalPassed"), 3);

    LevelResult failed;
    failed.index = 4;
    c.Record().Ended(failed);
    EXPECT_EQ(c.store->GetInt("TotalFailed"), 1);
    EXPECT_FALSE(c.store->HasKey("Completed4"));
    EXPECT_EQ(c.store->GetInt("TotalPassed"), 3);
}

TEST(CareerRecord, TheNextLevelComesFromTheRuntimesCatalogue) {
    Career c;
    auto two = std::make_shared<std::vector<Vordane::LevelSpec>>(2);
    LevelCatalogue::Of(c.t.runtime).Use(two);
    EXPECT_TRUE(c.Record().Advance(0));
    EXPECT_EQ(c.Record().LevelToPlay(), 1);
    EXPECT_FALSE(c.Record().Advance(1)) << "a catalogue of two ends after the second";
    EXPECT_EQ(c.Record().LevelToPlay(), 1) << "no index without a level";
    EXPECT_TRUE(Vordane::Game::CareerReturn::Of(c.t.runtime).careerComplete);
    EXPECT_EQ(LevelCatalogue::Of(c.t.runtime).Count(), 2);
}

} // namespace
