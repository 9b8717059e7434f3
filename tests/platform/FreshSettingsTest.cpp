// Each test starts from the settings' start values: the first test changes options, the second
// (run after it when the binary runs whole) finds the start values again.
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace planora {

TEST(FreshSettings, ATestChangesOptions)
{
    Settings().CatchDistance = 99;
    Settings().DefLengthUnit = QStringLiteral("mm");
    EXPECT_EQ(Settings().CatchDistance, 99);
}

TEST(FreshSettings, TheNextTestFindsTheStartValues)
{
    const GlobalSettings start;
    EXPECT_EQ(Settings().CatchDistance, start.CatchDistance);
    EXPECT_EQ(Settings().DefLengthUnit, start.DefLengthUnit);
}

} // namespace planora
