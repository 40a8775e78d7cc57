// The analytics session over the local reporter: what reaches analytics.jsonl for menu buttons,
// result-screen buttons and checkpoints, the debug lines, and raises nobody hears.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Scripts/Analytics/FlurryInitializator.h"
#include "Scripts/Analytics/OnlineButton.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;
using namespace Vordane::Analytics;
using Json = nlohmann::json;

// Follows analytics events from the buttons and static senders that raise them to the JSON lines
// and debug text they leave behind. The session component listens in the scene, writes a debug
// line for each event it knows and passes it to the reporter registered in the runtime, which
// writes analytics.jsonl. InstallReporter goes before Build, so that the session has a reporter
// from its start; tests leave out one or the other to see what remains. Lines reads the file back.
class AnalyticsSessionTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime test;
    fs::path folder;
    std::unique_ptr<Platform::Analytics::AnalyticsReporter> reporter;
    OnlineButton* online = nullptr;

    AnalyticsSessionTest() {
        std::string pattern = (fs::temp_directory_path() / "vordane-session-XXXXXX").string();
        // mkdtemp fills in the X's within the string itself, so it needs a writable buffer. Each
        // test gets a folder of its own and cannot read another's lines.
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~AnalyticsSessionTest() override {
        // The runtime shuts down while the reporter is still alive, then drops its pointer,
        // because `reporter` is destroyed before `test`.
        test.runtime.Shutdown();
        test.runtime.SetService<Platform::Analytics::AnalyticsReporter>(nullptr);
        std::error_code error;
        // The overload taking an error code is used so that a failed removal does not throw out of
        // the destructor.
        fs::remove_all(folder, error);
    }

    void InstallReporter() {
        reporter = std::make_unique<Platform::Analytics::AnalyticsReporter>(
            Platform::Analytics::AnalyticsSettings{.folder = folder, .apiKey = "test-key"}, &test.wallClock);
        test.runtime.SetService(reporter.get());
    }
    void Build(bool withSession = true) {
        test.Load([&](Scene& s) {
            if (withSession) s.CreateObject("Analytics").AddComponent<FlurryInitializator>();
            online = &s.CreateObject("Online").AddComponent<OnlineButton>();
        });
    }
    std::vector<Json> Lines() const {
        std::vector<Json> lines;
        std::ifstream in(folder / "analytics.jsonl");
        // A missing file gives an empty list, while a line that is not valid JSON throws and fails
        // the test.
        for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsSessionTest, RaisesWithNoSessionListeningReportNothing) {
    InstallReporter();
    Build(/*withSession=*/false);
    online->SendPlayOnline();
    AnalyticsEvents::SendMultipleEventButtonClicked(3, MultipleEventButtons::LevelCompleted);
    AnalyticsEvents::SendCheckpointPassed(3, 1, MultipleGameplayEvents::CheckpointPassed);
    // Installing a reporter does not create the file by itself, so its absence shows that no event
    // got through.
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl"));
}

TEST_F(AnalyticsSessionTest, EachEventIsOneLineUnderItsPredefinedName) {
    InstallReporter();
    Build();
    TestSupport::LogCapture log;
    online->SendOnlineCheck();
    online->SendOnlineCheck();
    AnalyticsEvents::SendMultipleEventButtonClicked(12, MultipleEventButtons::DoubleMoney);
    AnalyticsEvents::SendCheckpointPassed(12, 4, MultipleGameplayEvents::CheckpointPassed);
    AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons(42)); // in no table: never reported
    AnalyticsEvents::SendMultipleEventButtonClicked(12, MultipleEventButtons(9));

    const std::vector<Json> lines = Lines();
    // Six raises leave four lines: the repeated OnlineCheck is not merged, and the two values
    // outside the tables add nothing, here or in the debug log.
    ASSERT_EQ(lines.size(), 4u);
    const Json itemViewed = {{"item_id", "7"}, {"item_name", "OnlineCheck"}};
    for (int i : {0, 1}) {
        EXPECT_EQ(lines[i]["event"], "ItemViewed");
        EXPECT_EQ(lines[i]["params"], itemViewed);
    }
    EXPECT_EQ(lines[2]["event"], "AdClick");
    EXPECT_EQ(lines[2]["params"], (Json{{"level_number", "12"}, {"level_name", "12"}}));
    EXPECT_EQ(lines[3]["event"], "ScorePosted");
    EXPECT_EQ(lines[3]["params"], (Json{{"level_number", "12"}, {"step_number", "4"}}));

    std::vector<std::string> debug;
    for (const auto& [level, text] : log.lines) debug.push_back(text);
    const std::vector<std::string> expected = {"SingleEvent / OnlineCheck / 7", "SingleEvent / OnlineCheck / 7",
                                               "MultipleEvent / AdClick / 12",
                                               "Gameplay event/<color=red>ScorePosted/4</color>"};
    EXPECT_EQ(debug, expected);
    for (const std::string& text : debug) EXPECT_EQ(text.find("test-key"), std::string::npos);

    test.Load([](Scene&) {}, "Empty"); // the session ends: its handlers go with it
    // The events are static and outlive the scene, so a handler left behind would point into a
    // destroyed session.
    EXPECT_EQ(AnalyticsEvents::ListenerCount(), 0u);
}

TEST_F(AnalyticsSessionTest, WithoutAReporterEventsReachOnlyTheDebugLog) {
    Build();
    TestSupport::LogCapture log;
    online->SendUnlockOnline();
    AnalyticsEvents::SendMultipleEventButtonClicked(2, MultipleEventButtons::NoThanks);
    // The count is asserted because the lines below index into the list.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].second, "SingleEvent / UnlockOnline / 8");
    EXPECT_EQ(log.lines[1].second, "MultipleEvent / AdSkipped / 2");
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl"));
}

} // namespace
