// Entry of the page host's tests: the host's URL schemes are registered before the application
// object, as the program does. The process gets data and cache folders of its own, so that no
// user's registration is read and the viewer's cache folder can be watched.
#include "support_main/FreshSettings.h"
#include "viewer/host/HostStart.h"
#include "viewer/host/HostUrls.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    // The tests run as root in CI, where Chromium refuses its sandbox; the program never turns it off.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");   // with GL the view went blank on scrolling
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", planora::HostChromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    planora::RegisterHostSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    planora::PrepareHostApplication(app);   // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    planora::test::ResetSettingsBeforeEveryTest();
    return RUN_ALL_TESTS();
}
