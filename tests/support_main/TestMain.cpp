// Shared test entry: a QApplication exists for every test binary, so tests that paint, measure
// fonts or use widgets run offscreen without further set-up.
#include "support_main/FreshSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    planora::test::ResetSettingsBeforeEveryTest();
    return RUN_ALL_TESTS();
}
