// The game binary run headless end to end, as CI and tools run it.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// If the process cannot be started at all, the result keeps these defaults: -1 and two empty
// texts.
struct RunResult {
    int exitCode = -1; // -1: killed by a signal
    std::string out;
    std::string err; // the log
};

// `prefix` runs in the shell before the binary (limits, environment). A run that hangs is killed
// after a minute and reads as killed.
RunResult RunGame(const std::string& arguments, const std::string& prefix = "") {
    static int runs = 0;
    // The process id keeps parallel test processes apart and the counter keeps runs within one
    // process apart, so no run reads another's log.
    const fs::path errFile =
        fs::temp_directory_path() / ("vordane-run-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".err");
    // The pipe carries only standard output, so the log goes to a file. The arguments are passed
    // through the shell unquoted: spaces separate them, and a test can write '' to pass an empty
    // one.
    const std::string command =
        prefix + " timeout -s KILL 60 " + std::string(VORDANE_BINARY) + " " + arguments + " 2>" + errFile.string();
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // Closing comes after the pipe is read to its end, so the game is not cut off while writing.
    // It also waits for the shell to finish, so the log file can be read afterwards.
    const int status = pclose(pipe);
    // 137 is 128 + 9, the status that stands for a process ended by KILL, as the timeout does it.
    // It is folded into -1, so a hang cannot be mistaken for an ordinary exit code.
    r.exitCode = WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    fs::remove(errFile);
    return r;
}

// Each test works in a temporary directory of its own, removed afterwards, so saves from one test
// do not reach another or the user's own data.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vordane-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string WriteScript(const std::string& text) {
        const fs::path path = dir_ / "script.txt";
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the game is started with its path.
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
    // The scene dump is one line and comes first, whatever the order of the two flags; the
    // preferences follow after the first newline.
    const size_t split = first.out.find('\n');
    ASSERT_NE(split, std::string::npos);
    const std::string scene = first.out.substr(0, split);
    const std::string prefs = first.out.substr(split + 1);
    EXPECT_NE(scene.find("\"scene\": \"Demo\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("\"text\": \"Clicks: 2\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("\"text\": \"Time 00:01\""), std::string::npos) << scene;
    // 5 m/s through the 49 frames from the first one (t = 0.02) until the axis is released at t = 1.
    EXPECT_NE(scene.find("\"text\": \"Position 0.0 0.0 4.9\""), std::string::npos) << scene;
    // The whole text is compared, so any further key this scene saved would fail the test.
    EXPECT_EQ(prefs, "{\"DemoClicks\": {\"int\": 2}}\n");

    // The same folder is used again: the 2 clicks saved by the first run plus the 2 scripted ones
    // make 4.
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
    // The match depends on these fields standing next to each other in this order, and it ends at
    // the bracket so that the numbers start right after it.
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
    // The search starts at the name and takes the first position after it, so an object's position
    // has to follow its name in the dump. The 13 added below is the length of the searched text,
    // which puts sscanf on the first number.
    const size_t pos = out.find("\"position\": [", at);
    return pos != std::string::npos && std::sscanf(out.c_str() + pos + 13, "%f, %f, %f", &p[0], &p[1], &p[2]) == 3;
}

TEST_F(HeadlessRun, TheGameBootsIntoTheGarageWithOneSwitchEvenOffline) {
    // The test relies on nothing answering at this local site, so the start goes through the
    // offline path without depending on a real network.
    RunResult run = RunGame("--headless --seconds 8 --site http://127.0.0.1:9/ --data-dir " + (dir_ / "data").string() +
                            " --dump-scene");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"scene\": \"Garage\""), std::string::npos);
    EXPECT_NE(run.out.find("\"closings\": 1, \"interstitialAttempts\": 1, \"activations\": 1"), std::string::npos)
        << run.out.substr(0, 300);
    // No network: the retry pop-up is open over the garage (beside the main screen's bar and buttons,
    // which are pop-ups too), and nothing waited for it.
    const size_t popUps = run.out.find("\"popUps\": [");
    ASSERT_NE(popUps, std::string::npos);
    // The name has to come before the first closing bracket after "popUps", which places it inside
    // that list. A missing name gives npos, the largest value, so the comparison fails as it
    // should.
    EXPECT_LT(run.out.find("\"RetryConnectionPopup\"", popUps), run.out.find(']', popUps)) << run.out.substr(0, 300);
    // The garage as a script follows it: a fresh install shows its own car 0.
    EXPECT_NE(run.out.find("\"garage\": {\"carIndex\": 0, \"name\": \"Hatchback\", \"locked\": false, \"price\": 0"),
              std::string::npos)
        << run.out.substr(0, 500);
}

TEST_F(HeadlessRun, PrefsFromTheCommandLineReachTheFirstScene) {
    // The city in free ride with a rich wallet: the mode's badge shows, the balance is kept.
    RunResult run = RunGame("--headless --scene City --frames 5 --pref CurrentScene=str:City --pref Dollars=int:99999 "
                            "--pref Volume=0.5 --data-dir " + (dir_ / "data").string() + " --dump-scene --prefs-dump");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"name\": \"FreeRideMode\", \"tag\": \"Untagged\", \"active\": true"), std::string::npos);
    EXPECT_NE(run.out.find("\"Dollars\": {\"int\": 99999}"), std::string::npos);
    // A value given without a type, 0.5 here, is stored as a float, while int: and str: choose the
    // type.
    EXPECT_NE(run.out.find("\"Volume\": {\"float\": 0.5}"), std::string::npos);
    // Text that is not a number for int:, and a preference with no name, each end the run with
    // code 2.
    EXPECT_EQ(RunGame("--headless --frames 1 --pref Dollars=int:lots --data-dir " + dir_.string()).exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --pref =5 --data-dir " + dir_.string()).exitCode, 2);
}

TEST_F(HeadlessRun, TheCityStartsWithTheFirstCarThatDrivesOff) {
    const std::string script = WriteScript("0.5 key down Up\n");
    RunResult run = RunGame("--headless --scene City --seconds 4 --dt 0.02 --data-dir " + (dir_ / "data").string() +
                            " --script " + script + " --dump-scene");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"scene\": \"City\""), std::string::npos);
    float car[3], spawn[3];
    ASSERT_TRUE(DumpedPosition(run.out, "Hatchback", car)) << run.out.substr(0, 400); // no saved car: roster car 0
    ASSERT_TRUE(DumpedPosition(run.out, "CarSpawn", spawn));
    // Only the horizontal distance counts, so dropping onto the springs adds nothing to the 15
    // units the car has to cover.
    const float dx = car[0] - spawn[0], dz = car[2] - spawn[2];
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 15.0f);
    EXPECT_LT(car[1], spawn[1]); // settled on its springs, not in the air
}

TEST_F(HeadlessRun, BadCommandLinesAndUnknownScenesFail) {
    // Refused command lines exit with 2, which sets them apart from a crash or a hang, read as -1.
    EXPECT_EQ(RunGame("--headless --frames nope").exitCode, 2);
    const RunResult atlantis = RunGame("--headless --frames 1 --data-dir " + dir_.string() + " --scene Atlantis");
    EXPECT_EQ(atlantis.exitCode, 2);
    // The log has to list the known scenes in this order, so adding or renaming a scene means
    // updating this text.
    EXPECT_NE(atlantis.err.find("City, Demo, GameInitializer, Garage, Showcase, TestTrack"), std::string::npos) << atlantis.err;
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir " + dir_.string() + " --script /nonexistent/script").exitCode, 2);
    // Frame counts that would overflow, and an empty folder that would mean the player's own.
    EXPECT_EQ(RunGame("--headless --seconds 1e18 --data-dir " + dir_.string()).exitCode, 2);
    // One second divided into steps of 1e-300 would be about 1e300 frames, far beyond any integer
    // type.
    EXPECT_EQ(RunGame("--headless --dt 1e-300 --seconds 1 --data-dir " + dir_.string()).exitCode, 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --data-dir ''").exitCode, 2);
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}

// Each kind of file is tried twice, once as the script and once as settings.db. A bad script stops
// the run with code 2, whereas bad settings are set aside and the game goes on with a fresh file.
TEST_F(HeadlessRun, HostileFilesNeverHangTheGame) {
    struct Case {
        const char* name;
        bool asScript; // else in place of the settings file
        // This is a std::function because some of the makers capture the fifo helper, which a
        // plain function pointer could not hold.
        std::function<void(const fs::path& at, const fs::path& dir)> make;
        const char* says; // in the log
    };
    // Opening a named pipe for reading normally blocks until a writer appears, and none ever does
    // here, so a plain open would hang the game.
    const auto fifo = [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); };
    const Case cases[] = {
        {"named pipe", true, [&](auto& at, auto&) { fifo(at); }, "named pipe"},
        {"directory", true, [](auto& at, auto&) { fs::create_directory(at); }, "directory"},
        {"/dev/zero", true, [](auto& at, auto&) { fs::create_symlink("/dev/zero", at); }, "device"},
        {"symbolic link to a named pipe", true,
         [&](auto& at, auto& dir) {
             fifo(dir / "pipe");
             fs::create_symlink(dir / "pipe", at);
         },
         "named pipe"},
        {"oversized", true,
         [](auto& at, auto&) {
             std::ofstream(at) << "0.5 click PlusButton\n";
             // 5 << 20 is 5 MiB. The first line stays a valid command, so it is the size that has
             // to cause the refusal.
             fs::resize_file(at, 5 << 20); // padded with NULs: no crash from them either
         },
         "at most"},
        {"named pipe", false, [&](auto& at, auto&) { fifo(at); }, "set aside"},
        {"directory", false, [](auto& at, auto&) { fs::create_directory(at); }, "set aside"},
        {"/dev/zero", false, [](auto& at, auto&) { fs::create_symlink("/dev/zero", at); }, "set aside"},
        {"symbolic link to a named pipe", false,
         [&](auto& at, auto& dir) {
             fifo(dir / "pipe");
             fs::create_symlink(dir / "pipe", at);
         },
         "set aside"},
        {"oversized", false,
         [](auto& at, auto&) {
             std::ofstream(at) << "no database";
             // The cast is needed because 2 << 30 is 2147483648, one more than a 32-bit int can
             // hold.
             fs::resize_file(at, std::uintmax_t(2) << 30); // sparse
         },
         "set aside"},
    };
    const std::string clicks = WriteScript("0.5 click PlusButton\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.asScript ? " as the script" : " as settings.db"));
        const fs::path data = dir_ / "data";
        // The cases share the same paths, and making a pipe, directory or link fails where
        // something already exists, so leftovers go first. Removing a symbolic link removes the
        // link and not its target, so /dev/zero is untouched.
        fs::remove_all(data);
        fs::remove_all(dir_ / "hostile");
        fs::remove_all(dir_ / "pipe");
        fs::create_directories(data);
        const fs::path at = c.asScript ? dir_ / "hostile" : data / "settings.db";
        // The data folder has to exist by now, because in the settings cases the file is made
        // inside it.
        c.make(at, dir_);
        const RunResult run = RunGame("--headless --scene Demo --seconds 1 --data-dir " + data.string() +
                                      " --script " + (c.asScript ? at.string() : clicks) + " --prefs-dump");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        if (c.asScript) {
            EXPECT_EQ(run.exitCode, 2) << run.err;
            // The script has to be refused before any settings file is created, or this check
            // would find one.
            EXPECT_FALSE(fs::exists(data / "settings.db")) << "the saves were left alone";
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, "{\"DemoClicks\": {\"int\": 1}}\n");
            // Reading the folder again from the test process shows that the click reached the disk
            // and not just the dump.
            EXPECT_EQ(Platform::PrefsStore::OpenReadOnly(data)->GetInt("DemoClicks"), 1) << "saved to a fresh file";
        }
    }
}

TEST_F(HeadlessRun, ASecondCopyOnTheSameSavesDoesNotStart) {
    const fs::path data = dir_ / "data";
    const std::string args = "--headless --scene Demo --frames 2 --data-dir " + data.string();
    {
        // The test process itself plays the first copy. The lock lives until the end of this
        // block, so the run inside is refused and the one after it can start.
        const Platform::DataFolderLock first = Platform::DataFolderLock::Acquire(data);
        ASSERT_EQ(first.GetState(), Platform::DataFolderLock::State::Held);
        const RunResult second = RunGame(args);
        EXPECT_EQ(second.exitCode, 2);
        EXPECT_NE(second.err.find("[error] the game is already running with the saves in " + data.string()),
                  std::string::npos)
            << second.err;
        EXPECT_FALSE(fs::exists(data / "settings.db"));
    }
    EXPECT_EQ(RunGame(args).exitCode, 0) << "the lock goes with the process that held it";
}

TEST_F(HeadlessRun, AFileSizeLimitEndsSavingWithALineNotTheProcess) {
    // Clicks at 0.5 and 0.75; 8 blocks of file size is less than a fresh settings file needs.
    const std::string script = WriteScript("0.5 click PlusButton\n0.75 click PlusButton\n");
    // The limit is set by a command of its own in the same shell, and the game inherits it.
    // Standard output is a pipe and so is not limited, which leaves the dump complete even when
    // the settings file cannot grow.
    const RunResult run = RunGame("--headless --scene Demo --seconds 1 --data-dir " + (dir_ / "data").string() +
                                      " --script " + script + " --prefs-dump",
                                  "ulimit -f 8;");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("changes will not be saved"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "{\"DemoClicks\": {\"int\": 2}}\n"); // kept in memory to the end
}

TEST_F(HeadlessRun, ASavedCountAtTheIntegerLimitStaysThere) {
    const fs::path data = dir_ / "data";
    // The temporary store is gone at the end of this statement, before the game opens the same
    // folder.
    Platform::PrefsStore::Open(data)->SetInt("DemoClicks", std::numeric_limits<int>::max());
    const RunResult run = RunGame("--headless --scene Demo --seconds 1 --data-dir " + data.string() + " --script " +
                                  WriteScript("0.5 click PlusButton\n0.75 click PlusButton\n") +
                                  " --prefs-dump --dump-scene");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Both clicks have to leave the count at 2147483647, since adding to the largest int would
    // overflow. The label groups the digits with commas, while the preferences dump prints them
    // plain.
    EXPECT_NE(run.out.find("\"text\": \"Clicks: 2,147,483,647\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"DemoClicks\": {\"int\": 2147483647}}"), std::string::npos) << run.out;
}

} // namespace

namespace {

// --controls and --traffic are this run's: the saved choices stay, and the next run drives with them.
TEST_F(HeadlessRun, TheCommandLinesLayoutWinsForOneRunAndLeavesTheSavedOne) {
    const std::string data = " --data-dir " + (dir_ / "data").string();
    // The saved values and the one-run options differ on purpose, wheel against classic and 1.5
    // against 0, so the output shows which of them was used and which was stored.
    RunResult once = RunGame("--headless --scene City --frames 5 --pref CurrentScene=str:City --pref Controls=str:wheel "
                             "--pref Traffic=float:1.5 --controls classic --traffic 0 --dump-scene --prefs-dump" + data);
    ASSERT_EQ(once.exitCode, 0) << once.err;
    EXPECT_NE(once.out.find("lift off"), std::string::npos) << "the classic keyboard's hint";
    EXPECT_NE(once.out.find("\"Controls\": {\"string\": \"wheel\"}"), std::string::npos);
    EXPECT_NE(once.out.find("\"Traffic\": {\"float\": 1.5}"), std::string::npos);
    // No preference or layout is given this time, so the steering wheel can only come from what
    // the first run left in the shared folder.
    RunResult saved = RunGame("--headless --scene City --frames 5 --dump-scene" + data);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out.find("\"name\": \"ControlsHint\""), std::string::npos) << "a touch layout, not the keys";
    EXPECT_NE(saved.out.find("\"parent\": \"SteeringWheel\""), std::string::npos) << "the on-screen wheel's parts";
}

} // namespace
