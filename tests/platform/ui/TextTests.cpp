// Text layout: auto-size, truncation, word wrap, the static-label fast path, UTF-8, a missing font.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBuilder.h"

namespace {

using namespace Platform;
using namespace Platform::Ui;

// Each test loads a fresh canvas holding one label, changes the label's fields and calls
// ForceLayout, which makes size, line count and truncation readable without running another frame.
// FitsAt repeats the layout outside the label, so auto-size is checked against a second result
// instead of its own report.
class TextTest : public ::testing::Test {
protected:
    UiTest::UiFixture ui{1920, 1080};
    // Points into the scene loaded last, so every Build replaces it; a pointer kept from an
    // earlier Build must not be used afterwards.
    Label* label = nullptr;

    void Build(std::string text, Vector2 box) {
        // The builder captures this call's parameters by reference and moves the text out. That
        // works because Load runs it before returning, and it is good for one run only.
        ui.Load([&](Scene& s) {
            label = &CreateLabel(CreateCanvas(s, "Canvas"), "Text", std::move(text), 40.0f);
            RectTransform::Of(label->GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, box);
        });
    }

    // Lays the label's text out at one size with truncation, outside the label.
    bool FitsAt(float size) const {
        // Only the font size and word wrap are set to match the label. A test that changes another
        // layout setting of the label has to copy it here too, or the two layouts stop being
        // comparable.
        TextSettings s;
        s.fontSize = size;
        s.wordWrap = label->wordWrap;
        s.overflow = TextOverflow::Truncate;
        TextLayoutResult r;
        TextLayout::Run(DecodeUtf8(label->Text()), s, RectTransform::Of(label->GetGameObject())->Size(), r);
        return !r.truncated;
    }
};

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFits) {
    const Vector2 boxes[] = {{600, 100}, {300, 220}, {220, 60}, {900, 400}};
    for (const Vector2 box : boxes) {
        Build("Daily reward ready", box);
        label->autoSize = true;
        label->minFontSize = 10;
        label->maxFontSize = 120;
        label->ForceLayout();
        const float size = label->FontSizeUsed();
        EXPECT_TRUE(FitsAt(size)) << box.x << "x" << box.y << " size " << size;
        // At the cap of 120 a larger size might still fit, so the "one more does not fit" check
        // applies only below it. Together the two checks pin the chosen size to within one unit of
        // the limit.
        if (size < 120) {
            EXPECT_FALSE(FitsAt(size + 1)) << box.x << "x" << box.y << " size " << size;
        }
        EXPECT_FALSE(label->IsTextTruncated());
    }
    // Nothing fits: the minimum size, and truncation reports it.
    Build("Daily reward ready", {40, 10});
    label->autoSize = true;
    label->minFontSize = 10;
    // The mode matters here: under Overflow the flag stays false even for text that does not fit,
    // as the next test's table shows.
    label->overflow = TextOverflow::Truncate;
    label->ForceLayout();
    EXPECT_FLOAT_EQ(label->FontSizeUsed(), 10.0f);
    EXPECT_TRUE(label->IsTextTruncated());
}

TEST_F(TextTest, TruncationFlagFollowsTheOverflowMode) {
    const std::string longText = "Watch a short video to double your reward for today";
    // Rows point into longText, so it must outlive the table and stay unmodified. The first three
    // rows differ only in overflow mode, which shows that the flag depends on the mode as well as
    // on the fit.
    struct Case {
        const char* text;
        Vector2 box;
        bool wrap;
        TextOverflow overflow;
        bool truncated;
    } cases[] = {
        {longText.c_str(), {300, 100}, true, TextOverflow::Truncate, true},
        {longText.c_str(), {300, 100}, true, TextOverflow::Overflow, false},
        {longText.c_str(), {300, 100}, true, TextOverflow::Ellipsis, true},
        {longText.c_str(), {3000, 100}, false, TextOverflow::Truncate, false},
        {longText.c_str(), {300, 100}, false, TextOverflow::Truncate, true}, // cut at the right edge
        {"Hi", {300, 100}, true, TextOverflow::Truncate, false},
        {"", {10, 10}, true, TextOverflow::Truncate, false},
    };
    for (const Case& c : cases) {
        // A new label per row keeps one row's wrap and overflow settings from leaking into the
        // next.
        Build(c.text, c.box);
        label->wordWrap = c.wrap;
        label->overflow = c.overflow;
        label->ForceLayout();
        EXPECT_EQ(label->IsTextTruncated(), c.truncated) << c.text << " in " << c.box.x << "x" << c.box.y;
    }
}

TEST_F(TextTest, WordWrapBreaksAtSpacesAndInsideOverlongWords) {
    // Widths are measured from the font with wrapping off, so the table below holds for whatever
    // metrics the font has.
    Build("word", {2000, 1000});
    label->wordWrap = false;
    label->ForceLayout();
    const float one = label->PreferredSize().x;
    label->SetText("word word");
    label->ForceLayout();
    const float two = label->PreferredSize().x;

    // A width of two + 1 holds two words a line, so six words give three lines; the extra unit
    // absorbs rounding. At 0.6 of its own width, "word" needs two lines. Newlines count even where
    // a line is blank, so "a\nb\n\nc" gives four.
    struct Case {
        const char* text;
        float width;
        bool wrap;
        int lines;
    } cases[] = {
        {"word word word word word word", two + 1.0f, true, 3},
        {"word word word word word word", two + 1.0f, false, 1},
        {"word word word word word word", 5000.0f, true, 1},
        {"word", one * 0.6f, true, 2}, // no space to break at: broken between letters
        {"a\nb\n\nc", 5000.0f, true, 4},
    };
    for (const Case& c : cases) {
        label->SetText(c.text);
        label->wordWrap = c.wrap;
        RectTransform::Of(label->GetGameObject())->sizeDelta = {c.width, 1000};
        label->ForceLayout();
        EXPECT_EQ(label->LineCount(), c.lines) << c.text << " at width " << c.width;
        // With wrapping off a line may run past the box, so the width limit is checked only for
        // wrapped rows.
        if (c.wrap) {
            EXPECT_LE(label->PreferredSize().x, c.width + 1e-3f) << c.text;
        }
    }
}

TEST_F(TextTest, StaticLabelIsNotLaidOutAgain) {
    Build("Speed 120 km/h", {400, 80});
    ui.test.Frames(5);
    // Read after a few frames so that layouts caused by loading are already counted; the checks
    // below compare against this baseline.
    const uint64_t runs = label->LayoutRuns();
    ui.test.Frames(20);
    label->SetText("Speed 120 km/h"); // the same text
    ui.Frame();
    EXPECT_EQ(label->LayoutRuns(), runs);
    label->SetText("Speed 121 km/h");
    ui.Frame();
    EXPECT_EQ(label->LayoutRuns(), runs + 1);
    // No method such as SetText is called here, yet the next frame must pick up the new size with
    // exactly one more run.
    label->fontSize = 30;
    ui.Frame();
    EXPECT_EQ(label->LayoutRuns(), runs + 2);
    ASSERT_FALSE(ui.ui->DrawList().Vertices().empty()); // its glyphs are drawn every frame
}

TEST_F(TextTest, RepeatingUntilTruncatedTerminates) {
    Build("Tap to drive. ", {600, 300});
    label->overflow = TextOverflow::Truncate;
    const std::string piece(label->Text());
    // Build supplied the first copy. Breaking on the first append would leave this at 1, so the
    // final check requires at least one append to fit; reaching 200 means truncation was never
    // reported.
    int copies = 1;
    for (; copies < 200; ++copies) {
        label->AppendText(piece);
        label->ForceLayout();
        if (label->IsTextTruncated()) break;
    }
    EXPECT_LT(copies, 200);
    EXPECT_GT(copies, 1);
}

// A screen that opens with many new glyphs, while the atlas is full of the last screen's, empties the
// glyph shelves part way through the frame's layout; the labels laid out before that must not draw
// from the emptied slots.
TEST_F(TextTest, LabelsLaidOutBeforeAnAtlasEvictionAreRebuiltInTheSameFrame) {
    // Ranges exclude their end. The two-byte form is right only from U+0080 to U+07FF: U+0410
    // becomes 0xD0 0x90.
    const auto text = [](std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
        std::string out;
        for (const auto& [from, to] : ranges)
            for (char32_t cp = from; cp < to; ++cp) { // all below U+0800: two bytes
                out += char(0xC0 | (cp >> 6));
                out += char(0x80 | (cp & 0x3F));
            }
        return out;
    };
    const std::string glyphs = text({{0x410, 0x450}, {0xC0, 0x100}}); // Cyrillic and Latin-1: 128
    Label *first = nullptr, *big = nullptr;
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        first = &CreateLabel(canvas, "First", "Ready?", 40.0f); // laid out before the big one
        big = &CreateLabel(canvas, "Big", glyphs, 100.0f);
        RectTransform::Of(big->GetGameObject())->Place({0.5f, 0.5f}, {0, 0}, {40000, 40000});
    });
    // A new size each frame, until one frame's new glyphs no longer fit beside the earlier frames'.
    bool evicted = false;
    for (int frame = 0; frame < 60 && !evicted; ++frame) {
        big->fontSize = 100.0f + 3.0f * float(frame);
        const uint32_t before = UiAtlas::Shared().GlyphGeneration();
        ui.Frame();
        // The loop stops on the very frame that emptied the shelves. One frame more could let a
        // stale label catch up and hide the failure.
        evicted = UiAtlas::Shared().GlyphGeneration() != before;
    }
    ASSERT_TRUE(evicted) << "the glyph shelves should have been emptied";
    EXPECT_EQ(first->QuadsGlyphGeneration(), UiAtlas::Shared().GlyphGeneration());
    EXPECT_EQ(big->QuadsGlyphGeneration(), UiAtlas::Shared().GlyphGeneration());
}

// Each undecodable byte yields its own U+FFFD, so a two-byte fragment gives two, and decoding
// resumes at the next good byte.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // Some literals are split after a hex escape because the escape would otherwise swallow
    // following letters that are hex digits, such as the "be" in "ber".
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\x9C" "ber 5\xE2\x82\xAC", U"\u00DCber 5\u20AC"},
        {"\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xE2\x82", U"\uFFFD\uFFFD"},    // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},    // overlong
        {"line\r\nnext", U"line\nnext"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(MissingFont, LogsOnceAndDrawsNoGlyphs) {
    // Declared before the fixture so that it outlives it; without it the expected error line would
    // fail the test through the watch in TestMain.
    TestSupport::LogCapture log;
    UiTest::UiFixture ui{1920, 1080};
    FontCache::SetFontPath(FontFace::Bold, "/nonexistent/NoSuchFont.ttf");
    ui.Load([&](Scene& s) {
        GameObject& canvas = CreateCanvas(s, "Canvas");
        for (const char* name : {"A", "B"}) {
            Label& l = CreateLabel(canvas, name, "Garage", 40);
            l.font = FontFace::Bold;
        }
    });
    ui.Frame();
    EXPECT_TRUE(ui.ui->DrawList().Vertices().empty());
    // Two labels and two frames share the missing face, yet only one line may be written.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The same labels must recover on the next frame once their face has a readable file, so this
    // font has to exist on the test machine.
    FontCache::SetFontPath(FontFace::Bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    ui.Frame();
    EXPECT_FALSE(ui.ui->DrawList().Vertices().empty());
}

} // namespace
