// The game binary run headless end to end, as CI and tools run it.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;
};

RunResult RunGame(const std::string& arguments) {
    const std::string command = std::string(VORDANE_BINARY) + " " + arguments + " 2>/dev/null";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vordane-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string WriteScript(const std::string& text) {
        const fs::path path = dir_ / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }
    fs::path dir_;
};

TEST_F(HeadlessRun, ScriptedClicksAndDrivingShowInTheDumpsAndPersist) {
    const std::string script = WriteScript("0 axis Vertical 1\n0.5 click PlusButton\n0.75 click PlusButton\n1 axis Vertical 0\n");
    const std::string args = "--headless --scene Demo --seconds 2 --dt 0.02 --data-dir " + (dir_ / "data").string() +
                             " --script " + script + " --prefs-dump --dump-scene";
    RunResult first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const size_t split = first.out.find('\n');
    ASSERT_NE(split, std::string::npos);
    const std::string scene = first.out.substr(0, split);
    const std::string prefs = first.out.substr(split + 1);
    EXPECT_NE(scene.find("\"scene\": \"Demo\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("\"text\": \"Clicks: 2\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("\"text\": \"Time 00:01\""), std::string::npos) << scene;
    // 5 m/s through the 49 frames from the first one (t = 0.02) until the axis is released at t = 1.
    EXPECT_NE(scene.find("\"text\": \"Position 0.0 0.0 4.9\""), std::string::npos) << scene;
    EXPECT_EQ(prefs, "{\"DemoClicks\": {\"int\": 2}}\n");

    RunResult second = RunGame(args);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(second.out.find("\"DemoClicks\": {\"int\": 4}"), std::string::npos) << second.out;
}

TEST_F(HeadlessRun, TheHatchbackDrivesOnTheTestTrack) {
    // Full throttle, then a right turn before the ramp.
    const std::string script = WriteScript("0 key down Up\n2.5 key down Right\n");
    RunResult run = RunGame("--headless --scene TestTrack --seconds 5 --dt 0.02 --data-dir " + (dir_ / "data").string() +
                            " --script " + script + " --dump-scene");
    ASSERT_EQ(run.exitCode, 0);
    const std::string key = "\"name\": \"Hatchback\", \"tag\": \"Player\", \"active\": true, \"position\": [";
    const size_t at = run.out.find(key);
    ASSERT_NE(at, std::string::npos) << run.out;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at + key.size(), "%f, %f, %f", &x, &y, &z), 3);
    EXPECT_GT(z, 12.0f) << x << " " << z; // it drove forward
    EXPECT_GT(x, 0.5f);           // and turned right
    EXPECT_NEAR(y, 0.31f, 0.05f); // on its wheels
}

// The position after `key` in a scene dump ("name": ..., "position": [x, y, z]).
bool DumpedPosition(const std::string& out, const std::string& name, float (&p)[3]) {
    const std::string key = "\"name\": \"" + name + "\"";
    const size_t at = out.find(key);
    if (at == std::string::npos) return false;
    const size_t pos = out.find("\"position\": [", at);
    return pos != std::string::npos && std::sscanf(out.c_str() + pos + 13, "%f, %f, %f", &p[0], &p[1], &p[2]) == 3;
}

TEST_F(HeadlessRun, TheGameStartsInTheCityAndTheFirstCarDrivesOff) {
    const std::string script = WriteScript("0.5 key down Up\n");
    RunResult run = RunGame("--headless --seconds 4 --dt 0.02 --data-dir " + (dir_ / "data").string() + " --script " +
                            script + " --dump-scene");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"scene\": \"City\""), std::string::npos);
    float car[3], spawn[3];
    ASSERT_TRUE(DumpedPosition(run.out, "Hatchback", car)) << run.out.substr(0, 400); // no saved car: roster car 0
    ASSERT_TRUE(DumpedPosition(run.out, "CarSpawn", spawn));
    const float dx = car[0] - spawn[0], dz = car[2] - spawn[2];
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 15.0f);
    EXPECT_LT(car[1], spawn[1]); // settled on its springs, not in the air
}

TEST_F(HeadlessRun, BadCommandLinesAndUnknownScenesFail) {
    EXPECT_EQ(RunGame("--headless --frames nope").exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + dir_.string() + " --scene Atlantis").exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + dir_.string() + " --script /nonexistent/script").exitCode, 2);
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}

} // namespace
