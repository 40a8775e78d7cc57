#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

using Vordane::App::ParseOptions;

TEST(Options, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        long frames;
    };
    const std::vector<Case> cases = {
        {{}, true, 60},
        {{"--headless", "--frames", "10"}, true, 10},
        {{"--headless", "--seconds", "2", "--dt", "0.02"}, true, 100},
        {{"--headless", "--seconds", "0.5"}, true, 30},
        {{"--frames", "-3"}, false, 0},
        {{"--frames", "ten"}, false, 0},
        {{"--dt", "0"}, false, 0},
        {{"--frames", "1", "--seconds", "1"}, false, 0},
        {{"--scene"}, false, 0},
        {{"--bogus"}, false, 0},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        EXPECT_EQ(r.error.empty(), c.ok) << ::testing::PrintToString(c.args) << ": " << r.error;
        if (c.ok) {
            EXPECT_EQ(r.options.FrameCount(), c.frames) << ::testing::PrintToString(c.args);
        }
    }
    const auto full = ParseOptions({"--headless", "--scene", "Demo", "--data-dir", "/tmp/x", "--script", "s.txt",
                                    "--prefs-dump", "--dump-scene"});
    ASSERT_TRUE(full.error.empty());
    EXPECT_TRUE(full.options.headless && full.options.prefsDump && full.options.dumpScene);
    EXPECT_EQ(full.options.scene, "Demo");
    EXPECT_EQ(full.options.dataDir, "/tmp/x");
}

} // namespace
