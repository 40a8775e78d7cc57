// The game binary in a window with no display (SDL's offscreen driver; Mesa llvmpipe through EGL where
// there is no GPU): the showcase's screenshot must show the sky, the ground and the HUD where they
// belong, never a black frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Png.h"

namespace {

namespace fs = std::filesystem;
using Platform::Color32;

int RunWindowed(const std::string& arguments) {
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(VORDANE_BINARY) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Bluish(Color32 c) { return c.b > 150 && c.b > c.r + 15 && c.b >= c.g; }
bool Greyish(Color32 c) {
    const int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
    return hi - lo < 45 && hi > 90 && hi < 250;
}
bool Green(Color32 c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 50; }

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vordane-shot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(Screenshot, ShowcaseShowsSkyGroundAndButton) {
    const std::string png = (dir_ / "showcase.png").string();
    ASSERT_EQ(RunWindowed("--scene Showcase --size 1280x720 --screenshot " + png + " --screenshot-after 1 --data-dir " +
                  (dir_ / "data").string()),
              0);
    Platform::Image image;
    ASSERT_TRUE(Platform::ReadPng(png, image));
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // Sky just under the HUD's top bar, across the width.
    for (int x : {200, 640, 1080}) EXPECT_TRUE(Bluish(image.At(x, 80))) << "sky at x " << x;
    // The plaza floor along the bottom, left of the button.
    for (int x : {100, 400, 700}) EXPECT_TRUE(Greyish(image.At(x, 705))) << "ground at x " << x;
    // The play button (260x84 at 40 px from the bottom-right corner), away from its icon.
    EXPECT_TRUE(Green(image.At(1000, 720 - 60))) << "button";
    EXPECT_TRUE(Green(image.At(1220, 720 - 110))) << "button";
    // The top bar is darker than the sky under it.
    const Color32 bar = image.At(640, 20), sky = image.At(640, 80);
    EXPECT_LT(bar.r + bar.g + bar.b, sky.r + sky.g + sky.b - 150);

    // Not a black or flat frame: bright on average and with many colours.
    long sum = 0;
    std::vector<bool> seen(1 << 15, false);
    int distinct = 0;
    for (const Color32& c : image.pixels) {
        sum += c.r + c.g + c.b;
        const int key = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
        if (!seen[size_t(key)]) {
            seen[size_t(key)] = true;
            ++distinct;
        }
    }
    EXPECT_GT(sum / long(image.pixels.size()), 3 * 100);
    EXPECT_GT(distinct, 500);
}

// F11 takes the window to the whole screen and, pressed again, back; the screen size follows.
TEST_F(Screenshot, F11GoesFullscreenAndBack) {
    const fs::path script = dir_ / "f11.txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Seconds of the process clock, well apart: a loaded machine's boot can take a second or two, and
    // presses due in the same frame count once.
    std::fputs("2.0 key down F11\n2.1 key up F11\n3.5 key down F11\n3.6 key up F11\n", f);
    std::fclose(f);
    const fs::path log = dir_ / "game.log";
    const std::string png = (dir_ / "back.png").string();
    ASSERT_EQ(RunWindowed("--scene Showcase --size 640x360 --script " + script.string() + " --log-file " + log.string() +
                          " --screenshot " + png + " --screenshot-after 5 --data-dir " + (dir_ / "data").string()),
              0);
    std::string text;
    if (std::FILE* in = std::fopen(log.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
        std::fclose(in);
    }
    const size_t full = text.find("fullscreen (F11 for a window)");
    ASSERT_NE(full, std::string::npos) << text;
    EXPECT_NE(text.find("in a window (F11 for fullscreen)", full), std::string::npos) << text;
    Platform::Image image;
    ASSERT_TRUE(Platform::ReadPng(png, image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 360);
}

TEST_F(Screenshot, AScreenshotThatCannotBeWrittenFails) {
    EXPECT_EQ(RunWindowed("--scene Showcase --size 320x240 --screenshot /nonexistent/dir/x.png --screenshot-after 0 "
                  "--data-dir " + (dir_ / "data").string()),
              1);
}

// The city from the chase camera: sky over the street, the car ahead, the road round
// it and the speed read-out under it.
TEST_F(Screenshot, CityFromTheChaseCamera) {
    const std::string png = (dir_ / "city.png").string();
    ASSERT_EQ(RunWindowed("--scene City --size 1280x720 --screenshot " + png + " --screenshot-after 1 --data-dir " +
                          (dir_ / "data").string()),
              0);
    Platform::Image image;
    ASSERT_TRUE(Platform::ReadPng(png, image));
    ASSERT_EQ(image.width, 1280);
    const auto show = [&](int x, int y) {
        const Color32 c = image.At(x, y);
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    };
    // Sky down the street, below the ad banner's band (the banner loads within the first second or
    // not, as a loaded machine's timing goes).
    int sky = 0;
    for (int y = 55; y < 130; ++y)
        for (int x = 560; x < 720; ++x) sky += Bluish(image.At(x, y)) ? 1 : 0;
    EXPECT_GT(sky, 500) << "sky down the street " << show(630, 80);
    // The car's paint round the middle of the view (a single pixel could land on its rear glass, since
    // where the chase camera has settled after a second of a loaded machine's frames varies a little).
    int orange = 0;
    for (int y = 380; y < 520; ++y)
        for (int x = 560; x < 720; ++x) {
            const Color32 c = image.At(x, y);
            if (c.r > 170 && c.g < 130 && c.b < 100) ++orange;
        }
    EXPECT_GT(orange, 2000) << "the orange hatchback " << show(640, 440);
    for (int x : {330, 950}) EXPECT_TRUE(Greyish(image.At(x, 560)) || Greyish(image.At(x, 620))) << "road or pavement " << show(x, 560);
    const Color32 pill = image.At(560, 660);
    EXPECT_LT(pill.r + pill.g + pill.b, 250) << "speed read-out " << show(560, 660);
}

// A second copy on the same saves plays on what it read, says on screen that it saves nothing, and
// leaves the first copy's file as it was.
TEST_F(Screenshot, ASecondCopySaysOnScreenThatItSavesNothing) {
    const fs::path data = dir_ / "data";
    Platform::PrefsStore::Open(data)->SetInt("Dollars", 700);
    const Platform::DataFolderLock first = Platform::DataFolderLock::Acquire(data);
    ASSERT_EQ(first.GetState(), Platform::DataFolderLock::State::Held);
    const std::string png = (dir_ / "second.png").string();
    ASSERT_EQ(RunWindowed("--scene Showcase --size 1280x720 --screenshot " + png +
                          " --screenshot-after 0.2 --data-dir " + data.string()),
              0);
    Platform::Image image;
    ASSERT_TRUE(Platform::ReadPng(png, image));
    // The red banner under the top bar (1200 x 76 units, 170 down, at 2/3 of a pixel per unit), at both
    // ends, clear of its text.
    for (int x : {252, 1028}) {
        const Color32 c = image.At(x, 138);
        EXPECT_TRUE(c.r > 120 && c.g < 60 && c.b < 60) << "banner at x " << x << ": " << int(c.r) << " " << int(c.g);
    }
    const auto entries = Platform::PrefsStore::OpenReadOnly(data)->Entries();
    ASSERT_EQ(entries.size(), 1u) << "the second copy saved nothing";
    EXPECT_EQ(entries[0].key, "Dollars");
}

} // namespace
