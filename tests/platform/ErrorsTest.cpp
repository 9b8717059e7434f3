/*
 * Checks that a failed GEO_ASSERT throws an error with module, text and line, and that three
 * specific error types can be caught as PlanoraError.
 */
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace {

int checkedDivide(int a, int b)
{
    // Has to stand before the division: with b = 0 the exception leaves the function, and an
    // integer division by zero is undefined.
    GEO_ASSERT(b != 0, "ErrorsTest", "Division durch Null!");
    return a / b;
}

TEST(Errors, ConsistencyCheckThrowsWithModuleAndLine)
{
    EXPECT_EQ(checkedDivide(6, 3), 2);
    try {
        checkedDivide(1, 0);
        // Reached only when nothing was thrown; without it a silent check would pass the test.
        FAIL() << "expected a consistency error";
    } catch (const planora::EConsistencyError& e) {
        EXPECT_EQ(e.module(), QStringLiteral("ErrorsTest"));
        EXPECT_EQ(e.text(), QStringLiteral("Division durch Null!"));
        // Only the sign is tested, so that moving the macro to another line does not break the
        // test.
        EXPECT_GT(e.line(), 0);
        EXPECT_TRUE(e.message().contains(QStringLiteral("ErrorsTest")));
    }
}

TEST(Errors, AllKindsShareTheBase)
{
    auto thrower = [](int kind) {
        switch (kind) {
        case 0: throw planora::EInvalidOperation(QStringLiteral("a"));
        case 1: throw planora::EConvertError(QStringLiteral("b"));
        default: throw planora::EStreamError(QStringLiteral("Lesefehler"));
        }
    };
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_THROW(thrower(kind), planora::PlanoraError);
}

} // namespace
