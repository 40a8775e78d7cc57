/*
 * Checks number, text and time formatting mostly through tables of a call or input beside the
 * exact text it must give. The fixture diverts the log into a list of errors, so a test can demand
 * that good templates log nothing and that a bad one logs a single error however many mistakes it
 * holds. Where several bad inputs are tried in a loop, the list is emptied before each one. The
 * cases cover composite templates, single numbers, and time spans given in seconds.
 */
#include "platform/core/Format.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Platform {
namespace {

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // The sink holds this fixture's address, and the line is a view, so errors_ stores its own
        // copy of the text.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        // Must happen before the fixture is destroyed, or the next log line would be written into
        // a dead object.
        Log::SetSink(nullptr);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> errors_;
};

// The text is produced while the table is being built, so errors from any row are already in
// errors_ when the loop starts.
struct Row {
    std::string actual;
    const char* expected;
};

// Formatted as its underlying number: Reverse gives -1.
enum class Gear { Reverse = -1, Neutral = 0, First = 1 };

// Halves round away from zero, so 2.5 gives 3 and -2.25 gives -2.3. Rounding follows the shortest
// decimal text and not the binary value: 2.675 is stored slightly below that, yet F2 gives 2.68.
TEST_F(FormatTest, CompositeTemplates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A positive width pads on the left, a negative one on the right, and longer text is not cut.
    // In patterns with three sections the second takes negatives without their sign, and the third
    // takes what rounds to zero: -1.25 gives (1.3) and 0.01 gives zero. A comma after the last
    // digit divides by 1000, so 4500000 becomes 4,500K.
    const Row rows[] = {
        // Placeholders, order, repetition, alignment (code points, not bytes).
        {Format("Lap {0} of {1}", 2, 3), "Lap 2 of 3"},
        {Format("{1} {0} {1}", "a", "b"), "b a b"},
        {Format("[{0,5}][{0,-5}]", 42), "[   42][42   ]"},
        {Format("[{0,8:N1}][{1,3}]", 1234.56, "toolong"), "[ 1,234.6][toolong]"},
        {Format("[{0,4}][{1,-3}]", "\xC3\xA9", "\xC3\xBC"), "[   \xC3\xA9][\xC3\xBC  ]"},
        {Format("[{0 , 3 :00}]", 7), "[ 07]"},
        {Format("{{0}} = {0} }}{{", 5), "{0} = 5 }{"},
        {Format("no placeholders"), "no placeholders"},
        // Custom numeric patterns.
        {Format("{0:00} {1:00} {2:000}", 5, 123, -7), "05 123 -007"},
        {Format("{0:0.0} {1:0.0} {2:0.00}", 2.25f, -2.25, 3), "2.3 -2.3 3.00"},
        {Format("{0:0} {1:0} {2:0} {3:0}", 2.5, -2.5f, 0.4f, -0.4), "3 -3 0 0"},
        {Format("{0:#,##0} {1:#,##0} {2:#,##0}", 1234567, 12, 0), "1,234,567 12 0"},
        {Format("{0:0.##} {1:0.##} {2:0.##} {3:#.##}", 5.0, 5.456, 0.5f, 0.5), "5 5.46 0.5 .5"},
        {Format("{0:0%} {1:#,##0,K} {2:.00}", 0.256, 4500000, 1.5), "26% 4,500K 1.50"},
        {Format("{0:0.0;(0.0);zero}|{1:0.0;(0.0);zero}|{2:0.0;(0.0);zero}", -1.25, 0.01, 1.25), "(1.3)|zero|1.3"},
        {Format("{0:'#'0} {0:\\#0} {0:0' km/h'}", 7), "#7 #7 7 km/h"},
        // Standard formats.
        {Format("{0:N0} {1:N0} {2:N0} {3:N0}", 4500, 1234567, -1234, 999.5), "4,500 1,234,567 -1,234 1,000"},
        {Format("{0:N2} {1:N} {2:n1} {3:N0}", 1234.5f, 0.125, -0.04, -0.4), "1,234.50 0.13 0.0 0"},
        {Format("{0:F1} {1:F2} {2:F0} {3:F3} {4:f1}", 2.25f, 2.675, 2.5f, 7, 1e-3), "2.3 2.68 3 7.000 0.0"},
        {Format("{0:D3} {1:D3} {2:D} {3:d2}", 7, -7, 1234, 2.6f), "007 -007 1234 03"},
        {Format("{0:G} {1:G3}", 0.1f, 1234.5678), "0.1 1230"},
        // Default text of numbers.
        {Format("{0} {1} {2} {3}", 750 * 0.5f, 375.5f, -0.0f, 0.1f), "375 375.5 -0 0.1"},
        {Format("{0} {1} {2}", 0.1, 0.1f + 0.2f, 0.1 + 0.2), "0.1 0.3 0.30000000000000004"},
        {Format("{0} {1} {2} {3}", 1e20, 1e-5, 1.5e-7f, 3.4028235e38f), "1E+20 1E-05 1.5E-07 3.4028235E+38"},
        {Format("{0} {1} {2} {3}", 123456789012345.0, 1e15, 0.0001, 2e-5), "123456789012345 1E+15 0.0001 0.00002"},
        {Format("{0} {1} {2} {3:N2}", nan, inf, -inf, nan), "NaN Infinity -Infinity NaN"},
        {Format("{0} {1} {2}", INT_MIN, 4000000000u, LLONG_MIN), "-2147483648 4000000000 -9223372036854775808"},
        {Format("{0:N0}", ULLONG_MAX), "18,446,744,073,709,551,615"},
        // Other argument types ignore formats.
        {Format("{0} {1:N2} {2} {3} {4}|", true, false, 'x', std::string("str"), std::string_view("sv")),
         "True False x str sv|"},
        {Format("[{0}] [{1}]", static_cast<const char*>(nullptr), Gear::Reverse), "[] [-1]"},
        {Format("{0:0.0} {0:N0}", 1234.56), "1234.6 1,235"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected);
    // The streamed message is evaluated only on failure, when errors_ has an entry, so front() is
    // not called on an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A bad placeholder stays as written while good ones beside it are still filled in: "x {abc} y
// {0}" gives "x {abc} y 5". An index too large for an int is kept as text as well.
TEST_F(FormatTest, BadTemplatesKeepTheirTextAndLogOnce) {
    struct Case {
        // Held as a function, unlike Row, so that the call runs after errors_ is cleared and its
        // errors can be counted separately.
        std::function<std::string()> run;
        const char* expected;
    };
    const Case cases[] = {
        {[] { return Format("A {1} B", 5); }, "A {1} B"},
        {[] { return Format("{0} {5} {6}", 1); }, "1 {5} {6}"},
        {[] { return Format("score {0"); }, "score {0"},
        {[] { return Format("x {abc} y {0}", 5); }, "x {abc} y 5"},
        {[] { return Format("{-1}", 5); }, "{-1}"},
        {[] { return Format("{ {0}", 1); }, "{ 1"},
        {[] { return Format("a } b"); }, "a } b"},
        {[] { return Format("[{0:Q2}]", 5); }, "[{0:Q2}]"},
        {[] { return Format("[{0:N100}]", 5); }, "[{0:N100}]"},
        {[] { return Format("{0,x}", 5); }, "{0,x}"},
        {[] { return Format("{0,}", 5); }, "{0,}"},
        {[] { return Format("{0:0.0'}", 5); }, "{0:0.0'}"},
        {[] { return Format("{99999999999}", 5); }, "{99999999999}"},
    };
    for (const Case& c : cases) {
        errors_.clear();
        EXPECT_EQ(c.run(), c.expected);
        EXPECT_EQ(errors_.size(), 1u) << c.expected;
    }
}

TEST_F(FormatTest, ToTextAndFormatNumber) {
    EXPECT_EQ(ToText(750 * 0.5f), "375");
    EXPECT_EQ(ToText(0.1f), "0.1"); // float shortest form, not the double widening of it
    EXPECT_EQ(ToText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(ToText(-42), "-42");
    EXPECT_EQ(ToText(1e-6f), "1E-06");
    EXPECT_EQ(ToText(1.25e-5), "0.0000125");
    EXPECT_EQ(FormatNumber(4500.0, "N0"), "4,500");
    EXPECT_EQ(FormatNumber(-2.5, "0"), "-3");
    EXPECT_EQ(FormatNumber(0.5f, "0.00"), "0.50");
    EXPECT_EQ(FormatNumber(1234567, "#,##0"), "1,234,567");
    EXPECT_EQ(FormatNumber(7u, "D2"), "07");
    EXPECT_EQ(FormatNumber(2.675f, "F2"), "2.68"); // the float's own digits, not its double widening
    EXPECT_TRUE(errors_.empty());
    // An unknown format falls back to the default text and logs. It has to come after the check
    // for an empty log, which covers all the calls above.
    EXPECT_EQ(FormatNumber(5.5, "X7"), "5.5");
    EXPECT_EQ(errors_.size(), 1u);
}

// Separators must be escaped or quoted; the doubled backslash is C++ for a single one. 90061 s is
// 86400 + 3600 + 60 + 1, hence 1.01:01:01. Lower-case f keeps trailing zeros and F drops them,
// though a quoted dot stays: 2.0 gives "2.". Seven digits count tenths of a microsecond, so 0.1 s
// reads 1000000.
TEST_F(FormatTest, TimeSpanCustomFormats) {
    const struct {
        double seconds;
        const char* format;
        const char* expected;
    } cases[] = {
        {90.0, "mm\\:ss\\:fff", "01:30:000"},
        {61.5, "mm\\:ss", "01:01"},
        {3725.25, "hh\\:mm\\:ss\\.ff", "01:02:05.25"},
        {3725.25, "h\\:m\\:s", "1:2:5"},
        {1.9999, "ss\\.ff", "01.99"}, // truncated, not rounded
        {0.1, "fffffff", "1000000"},
        {1.5, "s\\.FFF", "1.5"},
        {2.0, "s'.'FFF", "2."},
        {90061.0, "d\\.hh\\:mm\\:ss", "1.01:01:01"},
        {90061.0, "dd'd 'hh'h'", "01d 01h"},
        {86400.0 * 3 + 7200.0, "%d", "3"},
        {-75.0, "mm\\:ss", "-01:15"},
        {5.0, "\"lap \"ss", "lap 05"},
        {3725.25, "c", "01:02:05.2500000"},
        {3725.25, "g", "1:02:05.25"},
        {3725.25, "G", "0:01:02:05.2500000"},
        {93600.0, "g", "1:2:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeSpan(c.seconds, c.format), c.expected) << c.format;
    }
    EXPECT_TRUE(errors_.empty());
}

// An unescaped colon is still copied, but logged. A run that is too long, such as sss, comes out
// as text, and a trailing backslash or unclosed quote is dropped. Two colons and an unknown xx
// together still make one error.
TEST_F(FormatTest, TimeSpanBadSpecifiersAreLoggedOnce) {
    const struct {
        double seconds;
        const char* format;
        const char* expected;
    } cases[] = {
        {65.0, "mm:ss", "01:05"},
        {65.0, "mm:ss:xx", "01:05:xx"},
        {5.0, "sss", "sss"},
        {5.0, "ss\\", "05"},
        {5.0, "ss'", "05"},
    };
    for (const auto& c : cases) {
        errors_.clear();
        EXPECT_EQ(FormatTimeSpan(c.seconds, c.format), c.expected) << c.format;
        EXPECT_EQ(errors_.size(), 1u) << c.format;
    }
}

// Days and the fraction appear only when they are not zero, and the fraction then has seven
// digits: 93600 s is 86400 + 7200, so 1.02:00:00.
TEST_F(FormatTest, TimeSpanStandardText) {
    EXPECT_EQ(FormatTimeSpanStandard(90.0), "00:01:30");
    EXPECT_EQ(FormatTimeSpanStandard(93600.0), "1.02:00:00");
    EXPECT_EQ(FormatTimeSpanStandard(1.5), "00:00:01.5000000");
    EXPECT_EQ(FormatTimeSpanStandard(0.0), "00:00:00");
    EXPECT_EQ(FormatTimeSpanStandard(-90.0), "-00:01:30");
    EXPECT_EQ(FormatTimeSpanStandard(0.1), "00:00:00.1000000");
    EXPECT_TRUE(errors_.empty());
    // NaN and values too large for a time span give zero and log one error each, hence the 2
    // below. The check for an empty log must come before them.
    EXPECT_EQ(FormatTimeSpanStandard(std::nan("")), "00:00:00");
    EXPECT_EQ(FormatTimeSpan(1e300, "mm\\:ss"), "00:00");
    EXPECT_EQ(errors_.size(), 2u);
}

} // namespace
} // namespace Platform
