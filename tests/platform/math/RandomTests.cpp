/*
 * Checks that a generator repeats its sequence for a given seed, stays within its ranges and
 * spreads its values evenly. Fixed seeds make the statistical tests repeatable, so a failure
 * points to a changed algorithm or call order rather than to bad luck. Integer and float ranges
 * include both ends and accept them in either order.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace Platform {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Single draws may coincide for different seeds, so one difference in 100 is enough.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    a.Seed(99);
    b.Seed(99);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
    EXPECT_EQ(a.Value(), b.Value());
}

TEST(Random, IntRangeReachesBothEndsAndOnlyThose) {
    Random r(7);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{10, 10}, Case{6, 2}}) {
        const int lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        bool sawLo = false, sawHi = false;
        // The widest range has 11 values, so missing an end in 2000 draws is practically
        // impossible.
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sawLo |= v == lo;
            sawHi |= v == hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.min << ".." << c.max;
    }
    // The full int range does not overflow.
    for (int i = 0; i < 100; ++i) (void)r.Range(INT_MIN, INT_MAX);
}

TEST(Random, IntRangeIsRoughlyUniform) {
    Random r(42);
    constexpr int kBuckets = 10;
    // The standard deviation of a bucket is sqrt(1,000,000 * 0.1 * 0.9) = 300, so the margin of
    // 1500 is five of them.
    constexpr int kDraws = 1'000'000;
    std::array<int, kBuckets> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(r.Range(0, kBuckets - 1))];
    for (int count : counts) {
        // Expected 100,000 each; a fair source stays within about 1%.
        EXPECT_NEAR(count, kDraws / kBuckets, 1500);
    }
}

TEST(Random, FloatValuesCoverTheClosedRange) {
    Random r(3);
    std::array<int, 4> quarters{};
    for (int i = 0; i < 400000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Value may return exactly 1, which would give index 4, so it is put in the last quarter.
        ++quarters[std::min<std::size_t>(3, static_cast<std::size_t>(v * 4.0f))];
        const float f = r.Range(-2.5f, 7.5f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.5f);
    }
    for (int q : quarters) EXPECT_NEAR(q, 100000, 1500);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    const float swapped = r.Range(5.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 5.0f);
}

TEST(Random, GeometricSamples) {
    Random r(11);
    Vector3 sum;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        const Vector3 s = r.OnUnitSphere();
        ASSERT_NEAR(s.Magnitude(), 1.0f, 1e-5f);
        sum += s;
    }
    // No preferred direction.
    EXPECT_LT((sum / 20000.0f).Magnitude(), 0.03f);
}

TEST(Random, SharedCanBeReseeded) {
    // Shared is one object for the whole process, so the seed set here stays in effect for later
    // users.
    Random::Shared().Seed(5);
    const int first = Random::Shared().Range(0, 1 << 30);
    Random::Shared().Seed(5);
    EXPECT_EQ(Random::Shared().Range(0, 1 << 30), first);
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}

} // namespace
} // namespace Platform
