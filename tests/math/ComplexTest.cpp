/*
 * Checks complex arithmetic that changes the left operand in place, its tolerance for zero and
 * real values, and the index checks of the owning number list.
 */
#include "math/Complex.h"

#include <gtest/gtest.h>

#include <memory>

using namespace planora;

TEST(ComplexTest, Arithmetic)
{
    TCNumber a(1, 2);
    // (1 + 2i)(3 + 4i) = 3 - 8 + (4 + 6)i = -5 + 10i.
    a.times(TCNumber(3, 4));
    EXPECT_EQ(a.rp, -5);
    EXPECT_EQ(a.ip, 10);

    TCNumber b(1, 2);
    b.plus(TCNumber(0.5, -3));
    EXPECT_EQ(b.getRealPart(), 1.5);
    EXPECT_EQ(b.getImgPart(), -1);
    b.minus(TCNumber(1.5, -1));
    EXPECT_TRUE(b.isZero());

    EXPECT_DOUBLE_EQ(TCNumber(3, 4).getAbsLength(), 5);
    EXPECT_TRUE(TCNumber(3, 1e-13).isReal());
    EXPECT_FALSE(TCNumber(3, 1e-11).isReal());
    EXPECT_FALSE(TCNumber(0, 1e-11).isZero());
}

// (1 + 2i) / (3 + 4i) = (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25.
TEST(ComplexTest, DivideByReportsNearZeroDivisor)
{
    TCNumber a(1, 2);
    ASSERT_TRUE(a.divideBy(TCNumber(3, 4)));
    EXPECT_DOUBLE_EQ(a.rp, 11.0 / 25);
    EXPECT_DOUBLE_EQ(a.ip, 2.0 / 25);

    // Multiplying back gives the dividend.
    a.times(TCNumber(3, 4));
    EXPECT_DOUBLE_EQ(a.rp, 1);
    EXPECT_DOUBLE_EQ(a.ip, 2);

    // Even a length of 1e-6 counts as zero. The division then returns false and leaves the
    // dividend as it was.
    for (const TCNumber& divisor : {TCNumber(0, 0), TCNumber(1e-7, 1e-7), TCNumber(1e-6, 0)}) {
        TCNumber c(1, 2);
        EXPECT_FALSE(c.divideBy(divisor));
        EXPECT_EQ(c.rp, 1);
        EXPECT_EQ(c.ip, 2);
    }
}

// An index below 0 or from Count upwards gives null, also for the empty list.
TEST(ComplexTest, ListOwnsItemsAndChecksIndex)
{
    TCNumberList list;
    EXPECT_EQ(list.GetItem(0), nullptr);
    list.Add(std::make_unique<TCNumber>(1, 2));
    list.Add(std::make_unique<TCNumber>(3, 4));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1)->rp, 3);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetItem(2), nullptr);
}
