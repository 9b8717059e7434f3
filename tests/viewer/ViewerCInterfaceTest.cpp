// The viewer library as a C host sees it: a host written in C opens it with dlopen, registers it,
// drives a control through the C entries and unregisters it again.
#include "support_main/TestPaths.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "viewer/PlanoraXRegistration.h"
#include "support_main/HangLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;

namespace {

class ViewerCInterface : public ::testing::Test {
protected:
    void TearDown() override { ResetSettings(); }

    // Runs the C host with the phase in a process whose data home is the temporary folder.
    int RunHost(const QString& phase, QString* output = nullptr, const QStringList& more = {})
    {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(planora::test::ViewerCHostProgram(), QStringList{library, phase} + more);
        EXPECT_TRUE(host.waitForFinished(planora::test::kHangLimitMs)) << phase.toStdString();
        if (output)
            *output = QString::fromLocal8Bit(host.readAll());
        return host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    }

    QString Folder() const { return dataHome.path() + QStringLiteral("/planora/controls"); }
    QString Manifest() const { return Folder() + QLatin1Char('/') + ViewerManifestName(); }

    QTemporaryDir dataHome;
    const QString library = QFileInfo(planora::test::ViewerLibrary()).absoluteFilePath();
};

} // namespace

TEST_F(ViewerCInterface, AHostInCRegistersDrivesAndUnregistersTheLibrary)
{
    ASSERT_TRUE(dataHome.isValid());
    ASSERT_EQ(RunHost(QStringLiteral("register")), 0);

    // The editor's detection reads the registration back.
    GetViewerControlInfo({Folder()}, dataHome.path());
    EXPECT_EQ(QFileInfo(Settings().RegisteredViewerPath).canonicalFilePath(), QFileInfo(library).canonicalFilePath());
    EXPECT_EQ(Settings().RegisteredViewerVersion, PackVersionNumber(ProgramVersion()));
    QFile file(Manifest());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(manifest.value(QStringLiteral("progid")).toString(), QStringLiteral("PlanoraX3.PlanoraX"));
    EXPECT_EQ(manifest.value(QStringLiteral("typeLibrary")).toString(), QStringLiteral("3.5"));
    EXPECT_EQ(manifest.value(QStringLiteral("miscStatus")).toString(), QStringLiteral("0x12000"));

    QString output;
    EXPECT_EQ(RunHost(QStringLiteral("run"), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("host passed"))) << output.toStdString();

    ASSERT_EQ(RunHost(QStringLiteral("unregister")), 0);
    EXPECT_FALSE(QFile::exists(Manifest()));
}

TEST_F(ViewerCInterface, TheLibraryBesideTheEditorNamesItsVersion)
{
    // The build puts it at <editor folder>/Viewer/ with its version beside it.
    const QString editorDir = QFileInfo(library).dir().absolutePath() + QStringLiteral("/..");
    GetViewerControlInfo({Folder()}, editorDir);
    EXPECT_EQ(QFileInfo(Settings().LocalViewerPath).canonicalFilePath(), QFileInfo(library).canonicalFilePath());
    EXPECT_EQ(Settings().LocalViewerVersion, PackVersionNumber(ProgramVersion()));
    EXPECT_TRUE(Settings().RegisteredViewerPath.isEmpty());
}

TEST_F(ViewerCInterface, UnregisteringLeavesAnotherLibrarysManifest)
{
    ASSERT_TRUE(RegisterViewer(Folder(), QStringLiteral("/opt/other/libplanorax3.so"), QStringLiteral("3.9.0.0")));
    ASSERT_EQ(RunHost(QStringLiteral("unregister")), 0);
    EXPECT_EQ(ReadViewerRegistration({Folder()}).path, QStringLiteral("/opt/other/libplanorax3.so"));
}

// A host that destroys the control from inside its own paint callback gets success, finds the
// handle refused from then on, and the control goes once the paint has returned: the process lives
// on and nothing holds the library afterwards.
TEST_F(ViewerCInterface, AControlDestroyedInItsOwnPaintCallbackGoesAfterTheCallback)
{
    QString output;
    EXPECT_EQ(RunHost(QStringLiteral("destroy-in-paint"), &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("host passed"))) << output.toStdString();
}

// A drawing whose graph calls itself without end, shown through the C entries: the control paints
// and the host goes on to destroy it.
TEST_F(ViewerCInterface, AGraphCallingItselfWithoutEndIsShownAndPainted)
{
    QString output;
    const QString file = planora::test::FixturesDir() + QStringLiteral("/repro/graph-self-recursive.geo");
    EXPECT_EQ(RunHost(QStringLiteral("show"), &output, {file}), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("host passed"))) << output.toStdString();
}
