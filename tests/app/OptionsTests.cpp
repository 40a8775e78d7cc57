/*
 * Feeds argument lists to ParseOptions and checks the returned pair of an error string and an
 * options value, where an empty error string means the command line was accepted. The larger tests
 * are tables run through one loop, so a new rule is usually a new row. The run length is not
 * compared as a parsed field but through FrameCount(), which joins the frame count, the seconds
 * and the step size into one number. The remaining checks read single fields, either their
 * defaults or the values just passed.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

using Vordane::App::ParseOptions;

TEST(Options, CommandLines) {
    // The frames value is compared only when ok is true, so the 0 in a refused row is just a
    // filler.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        long frames;
    };
    // With no arguments a run has 60 frames. Seconds are divided by the step: 2 / 0.02 gives 100,
    // and 0.5 s without --dt gives 30, which fits a default step of 1/60 s. A run takes its length
    // from --frames or from --seconds, so giving both is refused.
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
        {{"--controls", "wheel"}, true, 60},
        {{"--controls", "joystick"}, false, 0},
        {{"--data-dir", ""}, false, 0}, // would mean the player's own folder
        {{"--data-dir", "/tmp/x"}, true, 60},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        // Comparing two booleans catches a wrong refusal as well as a wrong acceptance, and the
        // message shows the parser's own reason.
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

// Every frame count a run can be given stays within 1 .. 100,000,000 frames, so none overflows.
TEST(Options, RunLengthsGiveAWholeNumberOfFramesOrAreRefused) {
    struct Case {
        std::vector<std::string> args;
        long frames; // 0: refused
    };
    // The limits apply to the step as well as to the count: 1 s at 0.00009 would be about 11,111
    // frames, yet it is refused while 0.0001 passes. A run shorter than one step still gets a
    // frame, as 0.0001 / 0.02 = 0.005 becomes 1. In the 1666666 row the quotient falls about 2e-7
    // short of 99999960, so plain truncation would give 99999959.
    const std::vector<Case> cases = {
        {{"--frames", "1"}, 1},
        {{"--frames", "100000000"}, 100000000},
        {{"--frames", "100000001"}, 0},
        {{"--frames", "0"}, 0},
        {{"--frames", "9223372036854775807"}, 0},
        {{"--frames", "99999999999999999999"}, 0},
        {{"--seconds", "1", "--dt", "0.0001"}, 10000},
        {{"--seconds", "0.0001", "--dt", "0.02"}, 1},
        {{"--seconds", "1666666", "--dt", "0.0166666666666667"}, 99999960},
        {{"--seconds", "1e18"}, 0},
        {{"--seconds", "1e308", "--dt", "0.0001"}, 0},
        {{"--seconds", "1", "--dt", "1e-300"}, 0},
        {{"--seconds", "1", "--dt", "0.00009"}, 0},
        {{"--seconds", "0"}, 0},
        {{"--seconds", "1e-12"}, 0},
        {{"--seconds", "inf"}, 0},
        {{"--seconds", "nan"}, 0},
        {{"--dt", "2"}, 0},
        {{"--dt", "-0.01"}, 0},
    };
    for (const Case& c : cases) {
        const auto r = ParseOptions(c.args);
        // Zero can stand for a refusal here because the smallest accepted count is 1.
        EXPECT_EQ(r.error.empty(), c.frames > 0) << ::testing::PrintToString(c.args) << ": " << r.error;
        if (c.frames > 0) {
            EXPECT_EQ(r.options.FrameCount(), c.frames) << ::testing::PrintToString(c.args);
        }
    }
}

TEST(Options, WindowAndScreenshotOptions) {
    const auto defaults = ParseOptions({});
    EXPECT_EQ(defaults.options.width, 1280);
    EXPECT_EQ(defaults.options.height, 720);
    EXPECT_FALSE(defaults.options.fullscreen || defaults.options.vsync);
    EXPECT_TRUE(defaults.options.screenshotPath.empty());

    // An explicit --msaa 0 is accepted further down, so the automatic default has to differ from
    // 0.
    EXPECT_EQ(defaults.options.msaa, -1);           // automatic
    EXPECT_EQ(defaults.options.renderScale, 0.0f);  // automatic
    const auto full = ParseOptions({"--size", "800x600", "--fullscreen", "--vsync", "--msaa", "0", "--screenshot",
                                    "/tmp/s.png", "--screenshot-after", "2.5", "--render-scale", "0.5"});
    ASSERT_TRUE(full.error.empty()) << full.error;
    EXPECT_EQ(full.options.width, 800);
    EXPECT_EQ(full.options.height, 600);
    EXPECT_TRUE(full.options.fullscreen && full.options.vsync);
    EXPECT_EQ(full.options.msaa, 0);
    EXPECT_EQ(full.options.screenshotPath, "/tmp/s.png");
    EXPECT_DOUBLE_EQ(full.options.screenshotAfter, 2.5);
    EXPECT_FLOAT_EQ(full.options.renderScale, 0.5f);

    // Each inner list is one complete command line. 10x10 and 99999x600 are well formed and fail
    // on their range, unlike 800x or axb. In the last row --screenshot has a valid path and is
    // refused because of --headless.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--size", "800"}, {"--size", "800x"}, {"--size", "10x10"}, {"--size", "99999x600"}, {"--size", "axb"},
             {"--msaa", "3"}, {"--msaa", "1"}, {"--msaa", "16"}, {"--screenshot-after", "-1"}, {"--screenshot"},
             {"--render-scale", "0.1"}, {"--render-scale", "2"}, {"--traffic", "-0.5"}, {"--traffic", "3"},
             {"--traffic", "nan"}, {"--headless", "--screenshot", "/tmp/s.png"}}) {
        EXPECT_FALSE(ParseOptions(bad).error.empty()) << ::testing::PrintToString(bad);
    }
}

} // namespace

namespace {

// --pref picks the kind from its prefix, else from the value; the ads options check their words.
TEST(Options, PrefsAndAdsOptions) {
    using Kind = Vordane::App::Options::Pref::Kind;
    struct Case {
        const char* arg;
        bool ok;
        Kind kind;
        const char* text;
    };
    // The key ends at the first equals sign, so Text=a=b keeps a=b as its value. A prefix is
    // stripped from the text and is binding: int:ten is an error and does not fall back to a
    // string, while str:12 stays a string. 2147483648 is one more than a 32-bit int holds and is
    // refused, not wrapped. An empty value is allowed, an empty key is not.
    const Case prefs[] = {
        {"Dollars=int:99999", true, Kind::Int, "99999"},  {"Dollars=99999", true, Kind::Int, "99999"},
        {"Volume=float:1", true, Kind::Float, "1"},       {"Volume=0.5", true, Kind::Float, "0.5"},
        {"CurrentScene=str:Levels", true, Kind::String, "Levels"},
        {"Name=str:12", true, Kind::String, "12"},        {"Text=a=b", true, Kind::String, "a=b"},
        {"Empty=", true, Kind::String, ""},               {"Dollars=int:2147483648", false, Kind::Int, ""},
        {"Dollars=int:ten", false, Kind::Int, ""},        {"=5", false, Kind::Int, ""},
        {"NoValue", false, Kind::Int, ""},
    };
    for (const Case& c : prefs) {
        const auto r = ParseOptions({"--pref", c.arg});
        EXPECT_EQ(r.error.empty(), c.ok) << c.arg << ": " << r.error;
        // Skips refused rows and also rows that were refused by mistake, since their options hold
        // nothing worth comparing.
        if (!c.ok || !r.error.empty()) continue;
        ASSERT_EQ(r.options.prefs.size(), 1u);
        EXPECT_EQ(r.options.prefs[0].kind, c.kind) << c.arg;
        EXPECT_EQ(r.options.prefs[0].text, c.text) << c.arg;
    }
    EXPECT_TRUE(ParseOptions({"--ads", "none"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--ads", "always"}).error.empty());
    // An outcome needs --ads scripted beside it, and its format word is checked even then, which
    // is why video fails below.
    EXPECT_TRUE(ParseOptions({"--ads", "scripted", "--ad-outcome", "rewarded=close-early"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--ad-outcome", "rewarded=complete"}).error.empty()); // not scripted
    EXPECT_FALSE(ParseOptions({"--ads", "scripted", "--ad-outcome", "video=complete"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--no-analytics"}).options.analytics);
}

} // namespace
