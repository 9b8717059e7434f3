#pragma once
// A child run of the test binary on a test X server with openbox: for the tests where frames, the
// window manager's placement and its title bars count.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTest>

namespace planora {

inline bool WindowManagerAvailable()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/Xvfb")) && QFileInfo::exists(QStringLiteral("/usr/bin/openbox"));
}

// Runs the disabled test childTest of this binary with childVariable set, on a screen of the size,
// and gives its standard output (empty when the server did not start).
inline QString RunUnderWindowManager(QSize screen, const QString& childTest, const char* childVariable)
{
    QProcess server;
    server.start(QStringLiteral("/usr/bin/Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!server.waitForReadyRead(10000))
        return {};
    const QString display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.start(QStringLiteral("/usr/bin/openbox"), {});
    wm.waitForStarted(5000);
    QTest::qWait(1000);

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + childTest, QStringLiteral("--gtest_also_run_disabled_tests")});
    child.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    wm.kill();
    server.kill();
    wm.waitForFinished();
    server.waitForFinished();
    return output;
}

} // namespace planora
