#pragma once
// Checks that only an ordinary user can make: the superuser may write any folder and replace any
// file. Run as root, the test binary runs one of its tests again as the user nobody (setpriv), in a
// folder that user can reach, and that run answers by its exit code.
#include "support_main/HangLimit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace planora::test {

inline constexpr int NobodyId = 65534;

// Whether every folder from path up to the root may be entered by other users.
inline bool OthersCanEnter(const QString& path)
{
    for (QString p = QDir(path).absolutePath();; p = QFileInfo(p).absolutePath()) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        if (p == QStringLiteral("/"))
            return true;
    }
}

// A temporary folder that the user nobody can reach: in the temporary folder where that user may
// enter it (a folder of mktemp -d is closed to others), else in the first of the system's own
// folders for temporary files that is open, else (the test runs as root) at the root; null (and
// the test failed, naming the folders) when none is open.
inline std::unique_ptr<QTemporaryDir> FolderOthersReach()
{
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QDir::rootPath()}) {
        if (!OthersCanEnter(base))
            continue;
        auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("planora-XXXXXX")));
        if (dir->isValid() && QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                                     QFileDevice::ExeOther))
            return dir;
    }
    ADD_FAILURE() << "no temporary folder that the user nobody may enter: neither " << QDir::tempPath().toStdString()
                  << " nor /tmp, /var/tmp or the root";
    return nullptr;
}

// Runs the test named gtestFilter of this binary as nobody, with the environment variable envName
// set to value; its exit code, or -1 (and the test failed) when it could not be run so.
inline int RunAsNobody(const char* envName, const QString& value, const char* gtestFilter)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        ADD_FAILURE() << "as root the check needs setpriv to run as another user";
        return -1;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(envName), value);
    child.setProcessEnvironment(env);
    child.start(setpriv, {QStringLiteral("--reuid=%1").arg(NobodyId), QStringLiteral("--regid=%1").arg(NobodyId),
                          QStringLiteral("--clear-groups"), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                          QStringLiteral("--gtest_filter=") + QString::fromLatin1(gtestFilter)});
    if (!child.waitForFinished(kHangLimitMs) || child.exitStatus() != QProcess::NormalExit) {   // guards a hang only
        ADD_FAILURE() << "the check as user nobody did not end: " << child.readAllStandardError().toStdString();
        return -1;
    }
    return child.exitCode();
}

} // namespace planora::test
