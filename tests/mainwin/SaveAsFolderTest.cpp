// "Speichern unter..." starts in the folder of the drawing, however the drawing was opened (here
// as the program is given it on its command line), not in the folder the program runs in.
#include "MainWinTestEnv.h"
#include "support_main/TestPaths.h"

#include "model/GeoObjListe.h"

#include <QFileInfo>
#include <QTest>

namespace mainwintest {
namespace {

class SaveAsFolder : public MainWinTest {};

TEST_F(SaveAsFolder, SaveAsStartsInTheDrawingsFolder)
{
    ASSERT_TRUE(QDir(m_tmp.path()).mkpath(QStringLiteral("zeichnungen")));
    const QString file = Path(QStringLiteral("zeichnungen/kreis.geo"));
    ASSERT_TRUE(QFile::copy(test::FixturesDir() + QStringLiteral("/repro/locus-keyboard-start.geo"), file));
    Start({file});
    window->show();   // the file named on the command line is read at the first paint
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Drawing()->GetGeoObjByName(QStringLiteral("k1")) != nullptr; }));
    ui.ExpectFileDialogCancel();
    window->RunMenuCommand(104);
    const auto calls = ui.CallsOf(ScriptedUiService::CallKind::SaveFile);
    ASSERT_EQ(calls.size(), 1u);
    // The folder a file dialog opens in: the initial folder, else the folder of a full file name.
    const FileDialogRequest& asked = calls[0].file;
    const QString folder = !asked.initialDir.isEmpty()                   ? asked.initialDir
                           : QFileInfo(asked.fileName).isAbsolute() ? QFileInfo(asked.fileName).absolutePath()
                                                                    : QString();
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(), QFileInfo(file).canonicalPath());
}

} // namespace
} // namespace mainwintest
