/*
 * Checks random ranges, scripted draws and picking without repeats. Random is used through static
 * calls, so its seed and its script are shared by the whole process and the fixture resets them
 * around each test. Draws take scripted values first, in order, and go back to the seeded sequence
 * when the script runs out. Statistical checks use a fixed seed and wide margins, while scripted
 * ones state exact results, so the order of the calls in them matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/math/random.h"

using engine::PickDistinct;
using engine::Random;

namespace {
// Starts each test with no script and a known seed, and drops leftover scripted values afterwards
// so that they cannot feed the next test.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        Random::Seed(12345);
    }
    void TearDown() override { Random::ClearScript(); }
};
}  // namespace

using RandomRange = RandomTest;
using RandomScript = RandomTest;
using RandomPick = RandomTest;

TEST_F(RandomRange, SeedIsReproducible) {
    std::vector<int> a, b;
    Random::Seed(7);
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(7);
    for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
    Random::Seed(8);
    std::vector<int> c;
    for (int i = 0; i < 50; ++i) c.push_back(Random::Range(0, 1000));
    EXPECT_NE(a, c);
}

TEST_F(RandomRange, IntegersHalfOpen) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        seen.insert(v);
    }
    // Missing one of four values in 2000 draws is practically impossible, so a gap here means a
    // wrong bound rather than bad luck.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    // An empty range returns its lower bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 6), 5);
    // b < a: a value in (b, a].
    std::set<int> rev;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(7, 3);
        EXPECT_GT(v, 3);
        EXPECT_LE(v, 7);
        rev.insert(v);
    }
    EXPECT_EQ(rev, (std::set<int>{4, 5, 6, 7}));
    // Full int range does not overflow.
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 2^32 - 1, which does not fit an int, so it has to be computed
        // in a wider or unsigned type.
        const int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST_F(RandomRange, IntegersRoughlyUniform) {
    int counts[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 10)];
    // Each bucket expects 10000 with a standard deviation of about 95, so the margin of 1000 is
    // more than ten deviations.
    for (int c : counts) EXPECT_NEAR(c, n / 10, n / 100);
}

TEST_F(RandomRange, FloatsInclusive) {
    // The two start on the wrong sides, so the first draw replaces both.
    float lo = 10, hi = -10;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(0.5f, 2.0f);
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.51f);
    EXPECT_GT(hi, 1.99f);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(2.0f, -1.0f);  // either order
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 2.0f);
    }
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    // Mixing an int and a float bound has to select the float range; with only an int and a float
    // overload the call would be ambiguous.
    const float mixed = Random::Range(0, 1.5f);
    EXPECT_GE(mixed, 0.0f);
    EXPECT_LE(mixed, 1.5f);
}

TEST_F(RandomRange, ValueInUnitInterval) {
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
}

TEST_F(RandomScript, MapsScriptedValuesIntoRanges) {
    // Every draw below takes the next value from this list, so adding, removing or reordering a
    // check shifts all the later ones.
    Random::Script({0.0, 0.5, 0.999, 1.0, 0.25, 1.0, 0.0, 0.5, -3.0, 7.0,
                    std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(Random::ScriptRemaining(), 11u);
    EXPECT_EQ(Random::Range(0, 10), 0);    // 0 + floor(0 * 10)
    EXPECT_EQ(Random::Range(0, 10), 5);    // floor(5)
    EXPECT_EQ(Random::Range(0, 10), 9);    // floor(9.99)
    EXPECT_EQ(Random::Range(0, 10), 9);    // 10 clamped into [0, 10)
    EXPECT_EQ(Random::Range(-4, 4), -2);   // -4 + floor(0.25 * 8)
    // Counting down from 7, 7 - floor(1.0 * 4) = 3 is the excluded end, so it is raised to 4. The
    // next draw, 0.0, gives 7 itself.
    EXPECT_EQ(Random::Range(7, 3), 4);     // b < a: mirror, clamped into (3, 7]
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(Random::Value(), 0.0f);      // clamped into [0, 1]
    EXPECT_EQ(Random::Value(), 1.0f);
    EXPECT_EQ(Random::Range(1.0f, 2.0f), 1.0f);  // NaN reads as 0
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
}

TEST_F(RandomScript, FloatEndsAreExact) {
    // Computing lo + t * (hi - lo) in float can miss hi by a rounding step, so t = 1 has to be
    // checked for returning the bound itself.
    Random::Script({1.0, 0.0, 1.0});
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(Random::Value(), 1.0f);
}

TEST_F(RandomScript, FallsBackToTheSeededSourceWhenExhausted) {
    Random::Seed(99);
    const int first = Random::Range(0, 1000000);
    const int second = Random::Range(0, 1000000);

    Random::Seed(99);
    Random::Script({0.5});
    EXPECT_EQ(Random::Range(0, 1000000), 500000);
    // Scripted draws did not consume the seeded sequence.
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::Range(0, 1000000), second);

    Random::Script({0.1, 0.2});
    Random::ClearScript();
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
}

TEST_F(RandomScript, ScriptIsReplacedNotAppended) {
    Random::Script({0.9, 0.9});
    Random::Script({0.0});
    EXPECT_EQ(Random::ScriptRemaining(), 1u);
    // Had the second script been appended, this draw would use 0.9 and return 9.
    EXPECT_EQ(Random::Range(0, 10), 0);
}

TEST_F(RandomPick, DistinctAndBounded) {
    const std::vector<std::string> items{"a", "b", "c", "d", "e"};
    for (int trial = 0; trial < 200; ++trial) {
        const auto picked = PickDistinct(items, 3);
        ASSERT_EQ(picked.size(), 3u);
        std::set<std::string> unique(picked.begin(), picked.end());
        EXPECT_EQ(unique.size(), 3u);
        for (const auto& p : picked) EXPECT_NE(std::find(items.begin(), items.end(), p), items.end());
    }
    // More than available: all of them, each once.
    auto all = PickDistinct(items, 10);
    // Picks come out in draw order, so they are sorted before the comparison with the already
    // sorted input.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, items);
    EXPECT_TRUE(PickDistinct(items, 0).empty());
    EXPECT_TRUE(PickDistinct(std::vector<int>{}, 3).empty());
}

TEST_F(RandomPick, OneDrawPerPickEvenWhenScripted) {
    // A script that would keep hitting the same slot under "draw until new"
    // still yields distinct picks, one draw each.
    const std::vector<int> items{10, 20, 30, 40};
    // Each draw indexes the items still left, in their original order. Filling the gap with the
    // last item would give 10, 40, 30, 20 here.
    Random::Script({0.0, 0.0, 0.0, 0.0});
    const auto picked = PickDistinct(items, 4);
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
    EXPECT_EQ(picked, (std::vector<int>{10, 20, 30, 40}));

    // The pool shrinks with each pick: floor(0.99 * 4) = 3 takes 40, floor(0.99 * 3) = 2 takes 30
    // and floor(0.99 * 2) = 1 takes 20.
    Random::Script({0.99, 0.99, 0.99});
    const auto last = PickDistinct(items, 3);
    EXPECT_EQ(last, (std::vector<int>{40, 30, 20}));  // always the last remaining slot
}

TEST_F(RandomPick, DuplicateValuesArePickedByPosition) {
    // Telling picks apart by value would lose the second 1 and return two items, or keep looking
    // for a third.
    const std::vector<int> items{1, 1, 2};
    const auto picked = PickDistinct(items, 3);
    std::vector<int> sorted = picked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 2}));
}
