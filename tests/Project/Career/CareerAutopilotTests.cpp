// Every career level fits the city, and the autopilot finishes each one in time through the real input
// path (traffic off, so the run is the same each time), with a timed level's limit tight enough to
// matter; a bay moved into a building is reported as not finishable.
#include <gtest/gtest.h>

#include <cstdio>

#include "Content/Levels/LevelSite.h"
#include "Project/Career/CareerRun.h"
#include "Scripts/Data/LevelsData.h"
#include "platform/city/CityLayout.h"

namespace {

using namespace TestSupport;

constexpr double LevelLimit = 150.0; // s of game time for an untimed level

// Which levels run against the clock: all of the second half and the first half's last. A clean
// human run takes about 1.3 to 1.6 times the autopilot's time, so a limit between 1.3 and 1.8 times it
// is made by a clean run and missed by a sloppy one.
constexpr bool Timed[20] = {false, false, false, false, false, false, false, false, false, true,
                            true,  true,  true,  true,  true,  true,  true,  true,  true,  true};
constexpr double FewestLimits = 1.3, MostLimits = 1.8; // the limit over the autopilot's time

struct Outcome {
    bool finished = false;
    bool inTime = false;
    int stars = 0;
    double seconds = 0.0;
};

Outcome Drive(int level) {
    CareerOptions o;
    o.autopilot = true;
    o.levelId = level;
    CareerRun run(o);
    Outcome out;
    out.finished = run.RunUntil([&] { return run.Judge() && run.Judge()->Finished(); }, LevelLimit);
    if (ParkingManager* judge = run.Judge()) {
        out.inTime = out.finished && !judge->TimeRanOut();
        out.stars = ParkingManager::StarsFor(judge->CollisionCount);
        out.seconds = judge->ElapsedSeconds();
    }
    return out;
}

TEST(CareerLevels, EveryLevelFitsTheCity) {
    Platform::CitySettings settings;
    settings.seed = 20261223;
    const Platform::CityLayout city = Platform::GenerateCityLayout(settings);
    const Vordane::LevelSite site(city);
    const auto& levels = Vordane::CareerLevels();
    ASSERT_EQ(levels.size(), 20u);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_TRUE(levels[i].valid) << i;
        for (const std::string& problem : Vordane::CheckLevel(levels[i], city, site)) ADD_FAILURE() << "level " << i << ": " << problem;
    }
}

// One case per level, so the levels run side by side.
class TheAutopilot : public testing::TestWithParam<int> {};

TEST_P(TheAutopilot, FinishesTheLevelInTime) {
    const int level = GetParam();
    ASSERT_LT(size_t(level), Vordane::CareerLevels().size());
    const Outcome o = Drive(level);
    std::printf("[ autopilot ] level %2d \"%s\": %s, %d stars, %.1f s\n", level + 1, Vordane::CareerLevels()[size_t(level)].name.c_str(),
                o.finished ? (o.inTime ? "finished in time" : "finished out of time") : "NOT FINISHED", o.stars, o.seconds);
    EXPECT_TRUE(o.finished && o.inTime);
    const Vordane::LevelSpec& spec = Vordane::CareerLevels()[size_t(level)];
    EXPECT_EQ(spec.timed, Timed[level]);
    if (spec.timed && o.finished) {
        const double ratio = (spec.minutes * 60 + spec.seconds) / o.seconds;
        EXPECT_GE(ratio, FewestLimits) << "limit " << spec.minutes * 60 + spec.seconds << " s is too tight";
        EXPECT_LE(ratio, MostLimits) << "limit " << spec.minutes * 60 + spec.seconds << " s is too soft";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TheAutopilot, testing::Range(0, 20));

TEST(CareerLevels, ABayMovedIntoABuildingIsNotFinishable) {
    auto levels = std::make_shared<std::vector<Vordane::LevelSpec>>(Vordane::CareerLevels());
    // Level 0's bay, 45 m north of the car park's centre: across the street, inside the next block.
    (*levels)[0].checkpoints.back().pose.z = 45.0f;
    Platform::CitySettings settings;
    settings.seed = 20261223;
    const Platform::CityLayout city = Platform::GenerateCityLayout(settings);
    EXPECT_FALSE(Vordane::CheckLevel((*levels)[0], city, Vordane::LevelSite(city)).empty());
    const Outcome o = [&] {
        CareerOptions opt;
        opt.autopilot = true;
        opt.levels = levels;
        CareerRun run(opt);
        run.log.ExpectError("(\"First gates\") does not fit the city");
        Outcome out;
        out.finished = run.RunUntil([&] { return run.Judge() && run.Judge()->Finished(); }, 60);
        return out;
    }();
    EXPECT_FALSE(o.finished);
}

} // namespace
