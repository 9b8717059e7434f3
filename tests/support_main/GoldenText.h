#pragma once
// Compares bytes with a golden file under fixtures/golden; PLANORA_UPDATE_GOLDEN=1 (re)writes it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace planora::test {

inline void ExpectMatchesGoldenText(const QString& relPath, const QByteArray& actual)
{
    const QString path = QStringLiteral(PLANORA_FIXTURES_DIR "/golden/") + relPath;
    if (qgetenv("PLANORA_UPDATE_GOLDEN") == "1") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(actual);
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly))
        << "missing golden file " << path.toStdString() << " (set PLANORA_UPDATE_GOLDEN=1 to write it)";
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), QString::fromUtf8(actual).toStdString())
        << relPath.toStdString();
}

} // namespace planora::test
