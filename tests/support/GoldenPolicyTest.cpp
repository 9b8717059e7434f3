// The one golden policy, on golden files in a temporary folder: a missing one is written and the
// test fails; a differing one fails, and is rewritten only with PLANORA_UPDATE_GOLDEN=1, failing
// again; an equal one passes.
#include "support_main/Golden.h"

#include <QTemporaryDir>
#include <gtest/gtest-spi.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void CheckBytes(const QString& path, const QByteArray& actual)
{
    planora::test::CheckGoldenFile(path, actual, [&](const QByteArray& golden) {
        return golden == actual ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "bytes differ";
    });
}

class GoldenPolicy : public ::testing::Test {
protected:
    void SetUp() override { qunsetenv("PLANORA_UPDATE_GOLDEN"); }
    void TearDown() override { qunsetenv("PLANORA_UPDATE_GOLDEN"); }
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("sub/golden.txt")); }
};

TEST_F(GoldenPolicy, AMissingGoldenIsWrittenAndTheTestFails)
{
    EXPECT_NONFATAL_FAILURE(CheckBytes(path(), "neu"), "golden file written");
    EXPECT_EQ(Read(path()), "neu");
    CheckBytes(path(), "neu");   // the next run compares with it
}

TEST_F(GoldenPolicy, ADifferingGoldenFailsAndStaysUnlessTheVariableIsOne)
{
    EXPECT_NONFATAL_FAILURE(CheckBytes(path(), "alt"), "written");
    for (const char* value : {"", "0", "yes"}) {
        qputenv("PLANORA_UPDATE_GOLDEN", value);
        EXPECT_NONFATAL_FAILURE(CheckBytes(path(), "neu"), "differs from golden file");
        EXPECT_EQ(Read(path()), "alt") << value;
    }
    qputenv("PLANORA_UPDATE_GOLDEN", "1");
    EXPECT_NONFATAL_FAILURE(CheckBytes(path(), "neu"), "golden file rewritten");
    EXPECT_EQ(Read(path()), "neu");
    CheckBytes(path(), "neu");   // an equal one passes, also with the variable set
}

TEST(GoldenImages, CompareByTheShareOfDifferingPixels)
{
    QImage a(10, 10, QImage::Format_RGB32);
    a.fill(Qt::white);
    QImage b = a;
    b.setPixel(0, 0, qRgb(250, 250, 250));
    EXPECT_DOUBLE_EQ(planora::test::DifferingShare(a, b), 0.01);
    EXPECT_DOUBLE_EQ(planora::test::DifferingShare(a, b, 5), 0.0);
    EXPECT_DOUBLE_EQ(planora::test::DifferingShare(a, QImage(5, 5, QImage::Format_RGB32)), 1.0);
}

} // namespace
