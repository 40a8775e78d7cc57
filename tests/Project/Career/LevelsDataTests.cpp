// The levels file as designers may get it wrong: nothing stops the game, no level moves, each problem
// is named.
#include <gtest/gtest.h>

#include "Scripts/Data/EmbeddedLevels.h"
#include "Scripts/Data/LevelsData.h"
#include "support/TestRuntime.h"

namespace {

using Vordane::CheckpointKind;
using Vordane::ParseLevels;

TEST(LevelsData, TheEmbeddedFileReadsCleanly) {
    std::vector<std::string> problems;
    const auto levels = ParseLevels(Vordane::EmbeddedLevelsJson(), &problems);
    ASSERT_EQ(levels.size(), 20u);
    for (const auto& l : levels) {
        EXPECT_TRUE(l.valid) << l.name;
        EXPECT_FALSE(l.checkpoints.empty()) << l.name;
    }
    // The message is evaluated only on failure, when the list has an entry, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(LevelsData, ABrokenEntryKeepsItsIndexWithAStandInCourse) {
    TestSupport::LogCapture quiet;
    std::vector<std::string> problems;
    // A is sound, B has an unknown checkpoint type and C has bad values. Saved progress refers to
    // levels by index, so B must keep place 1; dropping it would move C there.
    const auto levels = ParseLevels(R"({"levels": [
        {"name": "A", "spawn": {"x": 0, "z": 0, "yaw": 0}, "reward": 100,
         "checkpoints": [{"type": "gate", "x": 0, "z": 10}]},
        {"name": "B", "spawn": {"x": 0, "z": 0}, "checkpoints": [{"type": "ramp", "x": 0, "z": 10}]},
        {"name": "C", "spawn": {"x": 1, "z": 2, "yaw": 90}, "timed": true, "minutes": 0, "seconds": 0, "reward": -5,
         "checkpoints": [{"type": "bay", "x": 0, "z": 10, "width": 99}],
         "obstacles": [{"type": "piano", "x": 0, "z": 0}, {"type": "cone", "x": 3, "z": 4}]}
    ]})", &problems);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_TRUE(levels[0].valid);
    EXPECT_EQ(levels[0].reward, 100);
    EXPECT_FALSE(levels[1].valid) << "an unknown checkpoint type";
    EXPECT_EQ(levels[1].name, "B");
    ASSERT_EQ(levels[1].checkpoints.size(), 1u);
    EXPECT_EQ(levels[1].checkpoints[0].kind, CheckpointKind::Gate);
    // Bad values keep their defaults and the level plays.
    EXPECT_TRUE(levels[2].valid);
    EXPECT_FALSE(levels[2].timed) << "a timed level with no time plays untimed";
    EXPECT_EQ(levels[2].reward, 0);
    EXPECT_EQ(levels[2].checkpoints[0].width, 3.2f);
    // The piano is dropped and the cone stays. The five problems are B's ramp and, in C, the zero
    // time, the reward of -5, the width of 99 and the piano.
    EXPECT_EQ(levels[2].obstacles.size(), 1u);
    EXPECT_GE(problems.size(), 5u);
}

TEST(LevelsData, BrokenJsonGivesNoLevelsAndSaysSo) {
    TestSupport::LogCapture quiet;
    std::vector<std::string> problems;
    EXPECT_TRUE(ParseLevels("{\"levels\": [", &problems).empty());
    EXPECT_TRUE(ParseLevels("{\"levels\": []}", &problems).empty());
    // One problem for the cut-off text and one for the empty list: the parser adds to the caller's
    // vector and does not clear it.
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
