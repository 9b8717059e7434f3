/*
 * Checks the seeded random generator: equal seeds give equal sequences, doubles stay in [0, 1),
 * integers in [0, n), and GlobalRandom() hands out one shared instance.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <array>

using namespace planora;

namespace {

TEST(Random, SeededSequencesRepeat)
{
    RandomGenerator a, b;
    a.Seed(42);
    b.Seed(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Random(), b.Random());
        // Both kinds of draw alternate, so the two generators must also advance their state alike.
        EXPECT_EQ(a.RandomInt(1000), b.RandomInt(1000));
    }
    b.Seed(43);
    EXPECT_NE(a.Random(), b.Random());
}

TEST(Random, ValuesStayInRange)
{
    RandomGenerator g;
    g.Seed(7);
    std::array<int, 6> counts{};
    for (int i = 0; i < 6000; ++i) {
        const double x = g.Random();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        const int k = g.RandomInt(6);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 6);
        ++counts[k];
    }
    for (int c : counts) {   // every face comes up roughly equally often
        // 6000 draws over 6 faces average 1000 each; the margin of 150 is about five standard
        // deviations, and the fixed seed makes the counts repeatable.
        EXPECT_GT(c, 850);
        EXPECT_LT(c, 1150);
    }
    // A bound of zero or below gives 0 rather than an error.
    EXPECT_EQ(g.RandomInt(0), 0);
    EXPECT_EQ(g.RandomInt(-5), 0);
    EXPECT_EQ(g.RandomInt(1), 0);
}

TEST(Random, GlobalGeneratorIsOneInstance)
{
    GlobalRandom().Seed(1);
    const double first = GlobalRandom().Random();
    GlobalRandom().Seed(1);
    EXPECT_EQ(GlobalRandom().Random(), first);
    EXPECT_EQ(&GlobalRandom(), &GlobalRandom());
}

} // namespace
