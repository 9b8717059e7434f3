#pragma once
// Every test starts from the settings' start values, whatever the test before it changed, so that a
// test binary run whole gives the results of one process per test. Fixtures that set options in
// SetUp still do so: the reset comes first.
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace planora::test {

class FreshSettingsPerTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetSettings(); }
};

inline void ResetSettingsBeforeEveryTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsPerTest);
}

} // namespace planora::test
