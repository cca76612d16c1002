#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace platform;

TEST(RandomFloat, StaysWithinTheRangeAndReachesBothEnds) {
    Random r(7);
    // Between two neighbouring floats every result is one end or the other; a mapping that
    // left out an end, or stepped past it, shows here.
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(r.Range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));

    float least = 1, most = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(0.9f, 1.1f);
        ASSERT_GE(v, 0.9f);
        ASSERT_LE(v, 1.1f);
        least = std::min(least, v);
        most = std::max(most, v);
    }
    EXPECT_LT(least, 0.901f);
    EXPECT_GT(most, 1.099f);
}

TEST(RandomFloat, EmptyOrReversedRange) {
    Random r;
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(5.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 5.0f);
    }
}

struct IntRange {
    int min, max;
};

class RandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomInt, UpperBoundIsExcludedAndEveryOtherValueComes) {
    Random r(3);
    const auto [min, max] = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    if (static_cast<long long>(max) - min <= 20) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min));
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomInt,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 3}, IntRange{-3, 2},
                                           IntRange{10, 20}, IntRange{INT_MIN, INT_MAX},
                                           IntRange{INT_MAX - 2, INT_MAX}));

TEST(RandomIntEmpty, EmptyRangeGivesItsMinimum) {
    Random r;
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(4, 1), 4);
}

TEST(RandomSeed, SameSeedSameSequenceOnEveryLibrary) {
    Random a(42), b(1);
    b.Seed(42);
    std::vector<float> fa, fb;
    for (int i = 0; i < 50; ++i) {
        fa.push_back(a.Range(0.0f, 1.0f));
        fb.push_back(b.Range(0.0f, 1.0f));
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
    EXPECT_EQ(fa, fb);
    // The generator and our own mapping are fixed, so these numbers are too; a switch to a
    // library distribution would change them between standard libraries.
    Random fixed(12345);
    EXPECT_EQ(fixed.Range(0, 1000000), 670690);  // 3992670690, the generator's first number
    EXPECT_FLOAT_EQ(fixed.Range(0.0f, 100.0f), 89.015472f);
}
