// PNG files: a round trip, and damaged or impossible input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/Png.h"
#include "platform/render/TextureFactory.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// Writes a small image to the temporary folder and compares what is read back, then feeds the
// reader and writer input they must refuse. TempPath puts the process id into the name so that
// test runs side by side do not share a file, and the tests delete the files they make. The
// texture test touches no files and checks chosen pixels of generated pictures.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("vordane-png-") + std::to_string(::getpid()) + name))
        .string();
}

TEST(Png, RoundTripKeepsEveryPixelTopRowFirst) {
    Image image;
    image.width = 3;
    image.height = 2;
    // Two rows of three. The white pixel with alpha 0 must keep its colour, so nothing may be
    // premultiplied on the way.
    image.pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30, 40}, {255, 255, 255, 0}, {1, 2, 3}};
    const std::string path = TempPath("round.png");
    ASSERT_TRUE(WritePng(path, image));
    Image back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    for (size_t i = 0; i < image.pixels.size(); ++i) EXPECT_TRUE(back.pixels[i] == image.pixels[i]) << i;
    // Column 0 of row 1 is element 1 x 3 + 0 = 3.
    EXPECT_TRUE(back.At(0, 1) == Color32(10, 20, 30, 40));
    std::filesystem::remove(path);
}

TEST(Png, DamagedMissingOrEmptyImagesFailWithALogLine) {
    TestSupport::LogCapture log;
    const std::string path = TempPath("bad.png");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read.
    std::ofstream(path) << "not a png at all";
    Image out;
    // A leftover value, to show that a failed read resets the image.
    out.width = 5;
    EXPECT_FALSE(ReadPng(path, out));
    EXPECT_EQ(out.width, 0);
    EXPECT_FALSE(ReadPng("/nonexistent/dir/x.png", out));
    EXPECT_FALSE(WritePng(TempPath("empty.png"), Image{}));
    // A valid image, so only the path can make the write fail.
    Image ok;
    ok.width = ok.height = 1;
    ok.pixels = {Color32(1, 2, 3)};
    EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", ok));
    // One line per failure: bad content, missing file, empty image, unwritable path.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    std::filesystem::remove(path);
}

TEST(TextureFactory, ProceduralTexturesHaveTheirShape) {
    const auto disc = TextureFactory::SoftDisc(32);
    // The centre of 32 pixels lies between 15 and 16, hence a limit and not exactly 255.
    EXPECT_GT(disc->GetPixel(16, 16).a, 240);
    EXPECT_EQ(disc->GetPixel(0, 0).a, 0);
    const auto checker = TextureFactory::Checker(8, 2, Color32(255, 0, 0), Color32(0, 0, 255));
    // Two squares across 8 pixels are 4 wide; the colour changes with each square stepped in x or
    // y, so (4, 4) is back to the first.
    EXPECT_TRUE(checker->GetPixel(0, 0) == Color32(255, 0, 0));
    EXPECT_TRUE(checker->GetPixel(4, 0) == Color32(0, 0, 255));
    EXPECT_TRUE(checker->GetPixel(4, 4) == Color32(255, 0, 0));
    EXPECT_EQ(checker->wrap, TextureWrap::Repeat);
    const auto rounded = TextureFactory::RoundedRect(32, 8);
    EXPECT_EQ(rounded->GetPixel(0, 0).a, 0);     // the corner is cut
    EXPECT_EQ(rounded->GetPixel(16, 0).a, 255);  // the edges are not
    EXPECT_EQ(rounded->GetPixel(16, 16).a, 255);
    // The same arguments, including the last one, 3, must give the same speckles.
    const auto a = TextureFactory::Speckle(16, Color32(100, 100, 100), 10, 3);
    const auto b = TextureFactory::Speckle(16, Color32(100, 100, 100), 10, 3);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(a->GetPixel(i, i) == b->GetPixel(i, i));
}

} // namespace
