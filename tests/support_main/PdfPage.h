#pragma once
// The first page of a PDF file as pdftoppm draws it at a resolution, for the tests that look at
// what a print put on the page.
#include "support_main/HangLimit.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace planora::test {

// prefix: the picture's path without ".png".
inline QImage PdfPage(const QString& pdf, const QString& prefix, int dpi)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    EXPECT_FALSE(exe.isEmpty()) << "pdftoppm is missing (./dev setup installs it)";
    QProcess p;
    p.start(exe, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                  prefix});
    EXPECT_TRUE(p.waitForFinished(kHangLimitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace planora::test
