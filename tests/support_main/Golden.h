#pragma once
// The one policy for golden files under tests/fixtures/golden. A missing golden file is written and
// the test fails, so the new file is looked at before it counts. An existing one that differs is
// rewritten only with PLANORA_UPDATE_GOLDEN=1, and that test fails as well, naming the file: a run
// that rewrites goldens never passes.
#include "support_main/TestPaths.h"
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace planora::test {

inline QString GoldenPath(const QString& name) { return (planora::test::FixturesDir() + QStringLiteral("/golden/")) + name; }

// Compares `actual` with the golden file at path by `same` (given the golden's bytes) under the
// policy above; returns the golden's bytes, or `actual` where the file was written now. CheckGolden
// takes a name under tests/fixtures/golden.
inline QByteArray CheckGoldenFile(const QString& path, const QByteArray& actual,
                                  const std::function<::testing::AssertionResult(const QByteArray&)>& same)
{
    auto write = [&] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(actual) == actual.size();
    };
    QFile in(path);
    if (!in.exists()) {
        const bool written = write();
        ADD_FAILURE() << (written ? "golden file written, look at it: " : "golden file missing and not writable: ")
                      << path.toStdString();
        return actual;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "golden file not readable: " << path.toStdString();
        return {};
    }
    const QByteArray golden = in.readAll();
    const ::testing::AssertionResult r = same(golden);
    if (r)
        return golden;
    if (qgetenv("PLANORA_UPDATE_GOLDEN") == "1") {
        const bool written = write();
        ADD_FAILURE() << (written ? "golden file rewritten, look at it: " : "golden file not writable: ")
                      << path.toStdString() << " (" << r.message() << ")";
        return actual;
    }
    ADD_FAILURE() << "differs from golden file " << path.toStdString() << ": " << r.message()
                  << " (PLANORA_UPDATE_GOLDEN=1 rewrites it)";
    return golden;
}

inline QByteArray CheckGolden(const QString& name, const QByteArray& actual,
                              const std::function<::testing::AssertionResult(const QByteArray&)>& same)
{
    return CheckGoldenFile(GoldenPath(name), actual, same);
}

// Byte for byte; returns the golden's bytes (for callers that compare themselves as well).
inline QByteArray ExpectGoldenBytes(const QString& name, const QByteArray& actual)
{
    return CheckGolden(name, actual, [&](const QByteArray& golden) {
        if (golden == actual)
            return ::testing::AssertionSuccess();
        qsizetype at = 0;
        while (at < golden.size() && at < actual.size() && golden[at] == actual[at])
            ++at;
        return ::testing::AssertionFailure() << "first difference at byte " << at << " of " << actual.size()
                                             << " (golden " << golden.size() << ")";
    });
}

// Text: a difference is shown as the two texts.
inline void ExpectGoldenText(const QString& name, const QByteArray& actual)
{
    CheckGolden(name, actual, [&](const QByteArray& golden) {
        if (golden == actual)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\n--- golden\n"
                                             << golden.toStdString() << "\n--- actual\n"
                                             << actual.toStdString();
    });
}

inline QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The share of pixels of two images that differ, in a colour channel by more than channelTolerance
// (1 where the sizes differ).
inline double DifferingShare(const QImage& a, const QImage& b, int channelTolerance = 0)
{
    auto differ = [channelTolerance](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) > channelTolerance || std::abs(qGreen(p) - qGreen(q)) > channelTolerance ||
               std::abs(qBlue(p) - qBlue(q)) > channelTolerance;
    };
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 1.0;
    long differing = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            differing += differ(p[c], q[c]) ? 1 : 0;
    }
    return double(differing) / (double(x.width()) * x.height());
}

// An image, at most maxDifferingShare of its pixels differing from the golden one (by more than
// channelTolerance in a colour channel).
inline void ExpectGoldenImage(const QString& name, const QImage& image, double maxDifferingShare = 0.0,
                              int channelTolerance = 0)
{
    const QImage screen = image.convertToFormat(QImage::Format_RGB32);
    CheckGolden(name, PngBytes(screen), [&](const QByteArray& bytes) {
        const QImage golden = QImage::fromData(bytes);
        if (golden.size() != screen.size())
            return ::testing::AssertionFailure() << "size " << screen.width() << "x" << screen.height()
                                                 << ", golden " << golden.width() << "x" << golden.height();
        const double share = DifferingShare(screen, golden, channelTolerance);
        if (share <= maxDifferingShare)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "differing share " << share << " > " << maxDifferingShare;
    });
}

} // namespace planora::test
