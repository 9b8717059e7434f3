// The installed program, run by the install test on a fresh prefix (PLANORA_INSTALLED_PREFIX):
// every shipped file stands where a Linux program keeps it, desktop entry and MIME types agree,
// and the editor's window starts from the installed folders with its settings and its help.
#include "MainWinTestEnv.h"

#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "support_main/CasePrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QXmlStreamReader>

#include <map>

namespace mainwintest {
namespace {

// Runs against a real installation: the program folder and file of the test environment are
// pointed at the prefix, and the expected settings and help paths are built from the same prefix.
class InstalledProgram : public MainWinTest {
protected:
    void SetUp() override
    {
        prefix = qEnvironmentVariable("PLANORA_INSTALLED_PREFIX");
        // The skip leaves SetUp before the base class has prepared anything, and googletest then
        // does not run the test body.
        if (prefix.isEmpty())
            GTEST_SKIP() << "run by the install test";
        MainWinTest::SetUp();
        // These places are set after the base SetUp and before a test calls Start(), which opens
        // the window with them.
        m_places.ProgramDir = File(QStringLiteral("bin"));
        m_places.ProgramFile = File(QStringLiteral("bin/planora"));
    }
    [[nodiscard]] QString File(const QString& relative) const { return prefix + QLatin1Char('/') + relative; }

    QString prefix;
};

TEST_F(InstalledProgram, ShippedFilesStandInTheirFolders)
{
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("bin/planora"))).isExecutable());
    for (const char* name : {"share/planora/planora.ini", "share/planora/help/index.html", "share/planora/help/102.html",
                             "share/applications/planora.desktop", "share/mime/packages/planora.xml",
                             "bin/Viewer/libplanorax3.so", "bin/Viewer/libplanorax3.so.json"})
        EXPECT_TRUE(QFileInfo(File(QLatin1String(name))).isFile()) << name;
}

TEST_F(InstalledProgram, DesktopEntryStartsTheEditorForTheMimeTypesItInstalls)
{
    // A desktop entry is no INI file to QSettings (";" separates lists there), so it is read here.
    QFile desktop(File(QStringLiteral("share/applications/planora.desktop")));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(desktop.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(0) gives an empty string for an empty list, so an empty file fails here instead of
    // reading past the end.
    ASSERT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    std::map<QString, QString> entry;
    // Each line is cut at its first "=" and the rest stays whole, so "Exec=planora --x=1" gives
    // the key "Exec" and the value "planora --x=1".
    for (const QString& line : lines.mid(1))
        entry[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
    EXPECT_EQ(entry[QStringLiteral("Type")], QStringLiteral("Application"));
    // The first word of Exec is the program, with field codes and options after it: "planora %f"
    // gives "planora", which is then looked up in the installed bin folder.
    const QString program = entry[QStringLiteral("Exec")].section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("bin/") + program)).isExecutable()) << program.toStdString();
    // Desktop lists usually end in ";", and skipping empty parts keeps that from adding an empty
    // type: "a/b;c/d;" gives two entries.
    QStringList entryTypes = entry[QStringLiteral("MimeType")].split(QLatin1Char(';'), Qt::SkipEmptyParts);

    QFile xml(File(QStringLiteral("share/mime/packages/planora.xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&xml);
    QStringList types;
    QStringList globs;
    // The loop also ends when the XML is malformed, because atEnd() turns true on an error. The
    // hasError() check after it tells that case from a complete read.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("mime-type"))
            types << reader.attributes().value(QLatin1String("type")).toString();
        else if (reader.name() == QLatin1String("glob"))
            globs << reader.attributes().value(QLatin1String("pattern")).toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(globs, (QStringList{QStringLiteral("*.geo"), QStringLiteral("*.i2g")}));
    // Both lists are sorted, so their order in the two files does not matter, but a type missing
    // from either one, or listed twice in one, fails.
    entryTypes.sort();
    types.sort();
    EXPECT_EQ(entryTypes, types);
}

TEST_F(InstalledProgram, EditorStartsWithTheInstalledSettingsAndHelp)
{
    // cleanPath removes the double slash that File() makes when the prefix itself ends in one:
    // "/tmp/p//share" becomes "/tmp/p/share".
    EXPECT_EQ(m_places.GlobalIniPath(), QDir::cleanPath(File(QStringLiteral("share/planora/planora.ini"))));
    THauptfenster& w = Start();   // any box fails the test
    EXPECT_FALSE(w.StartFailed());
    EXPECT_EQ(ShippedHelpFolder(m_places.ProgramDir), QDir::cleanPath(File(QStringLiteral("share/planora/help"))));
    // A help service of its own opens the shipped pages, apart from the test service the window
    // runs with.
    QtUiService installedHelp(nullptr, ShippedHelpFolder(m_places.ProgramDir));
    installedHelp.ShowHelp(HelpContentsContext);
    ASSERT_NE(installedHelp.HelpWindow(), nullptr);
    EXPECT_EQ(installedHelp.HelpWindow()->windowTitle(), QStringLiteral("Inhaltsverzeichnis"));
    EXPECT_FALSE(installedHelp.HelpWindow()->Note()->isVisible());
}

} // namespace
} // namespace mainwintest
