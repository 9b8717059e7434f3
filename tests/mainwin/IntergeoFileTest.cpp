// Intergeo archives: a save that cannot be completed (a file size limit, a full disk) says so and
// leaves the old archive as it was.
#include "files/IntergeoFile.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/FileFaults.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"

#include <gtest/gtest.h>

using namespace planora;
using filefaults::SaveCase;

namespace {

// Holds one small and one large drawing and hands them to the shared file fault checks as save
// functions, together with the result codes those checks need.
struct IntergeoFileTest : ::testing::Test {
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
    }
    static std::unique_ptr<TGeoObjListe> Drawing(int points)
    {
        auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
        D->InitScale(40.0, 40.0, TPoint(300, 200), TRect(0, 0, 600, 400));
        for (int i = 0; i < points; ++i) {
            auto P = std::make_unique<TGPoint>();
            // The points climb along a straight line from (0, -2), so no two coincide; the 60th
            // stands at (29.5, 12.75).
            P->InitAtWorld(D.get(), i * 0.5, i * 0.25 - 2.0, true);
            D->InsertObject(std::move(P));
        }
        return D;
    }
    static int Save(const QString& path, TGeoObjListe& D, const QByteArray& preview)
    {
        QStringList leftOut;
        // The return code is the result the tests look at; the list of objects left out is
        // dropped.
        return SaveI2GFile(path, D, nullptr, preview, leftOut);
    }
    std::vector<SaveCase> Cases()
    {
        // The lambdas capture this and read the drawings at call time, so a case must not outlive
        // its fixture. The large save carries 30000 bytes of preview on top of its 60 points.
        return {{"intergeo", [this](const QString& p) { return Save(p, *small, QByteArray()); },
                 [this](const QString& p) { return Save(p, *large, QByteArray(30000, 'p')); }, i2gWriteFailed,
                 i2gDiskFull}};
    }
    // Both drawings are built together with the fixture object, which googletest does before it
    // calls SetUp.
    std::unique_ptr<TGeoObjListe> small = Drawing(1);
    std::unique_ptr<TGeoObjListe> large = Drawing(60);
};

} // namespace

TEST_F(IntergeoFileTest, FileSizeLimitKeepsTheOldArchive)
{
    for (const SaveCase& c : Cases())
        filefaults::ExpectSizeLimitKeepsOldFile(c);
}

TEST_F(IntergeoFileTest, FullDiskKeepsTheOldArchive)
{
    // A false return means the small full disk could not be set up, so the test is skipped and not
    // failed.
    for (const SaveCase& c : Cases())
        if (!filefaults::ExpectFullDiskKeepsOldFile(c))
            GTEST_SKIP() << "a tmpfs can be mounted only by root";
}

TEST_F(IntergeoFileTest, ArchiveHoldsBothEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.i2g"));
    ASSERT_EQ(Save(path, *large, QByteArray("png bytes")), i2gWritten);
    EXPECT_TRUE(ReadI2GEntry(path, "construction/intergeo.xml").contains("construction"));
    EXPECT_EQ(ReadI2GEntry(path, "construction/preview.png"), QByteArray("png bytes"));
    // A missing folder is told as such.
    EXPECT_EQ(Save(dir.filePath(QStringLiteral("fehlt/b.i2g")), *large, QByteArray()), i2gFolderNotWritable);
    // The refused save must not create the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("fehlt"))));
}
