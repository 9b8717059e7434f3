// Start-up of the main window: the first empty drawing, the command line, the file opened at the
// first paint, and the checks of the first idle moment.
#include "MainWinTestEnv.h"
#include "dialogs/ValueDlg.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/LengthDlg.h"
#include "dialogs/CoordDlg.h"

#include "files/FileIO.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/StartupArgs.h"
#include "mainwin/ToolPages.h"
#include "model/GeoObjListe.h"

#include <QFileInfo>

namespace mainwintest {

TEST(StartupArgsTest, FileArgumentsAreJoinedAndSwitchesSkipped)
{
    struct Row {
        QStringList args;
        QString joined;
    } rows[] = {
        {{}, QString()},
        {{QStringLiteral("/debug")}, QString()},                               // a switch
        {{QStringLiteral("x"), QStringLiteral("/q")}, QString()},             // too short, switch
        {{QStringLiteral("\"my"), QStringLiteral("file.geo\"")}, QStringLiteral("my file.geo")},
        {{QStringLiteral("a.geo"), QStringLiteral("-debug")}, QStringLiteral("a.geo -debug")},
        {{QStringLiteral("/home/u/f.geo")}, QStringLiteral("/home/u/f.geo")}, // an absolute path
        {{QStringLiteral("/tmp/dir")}, QStringLiteral("/tmp/dir")},
        {{QStringLiteral("a=b.geo")}, QStringLiteral("ab.geo")},
        {{QStringLiteral("\"\""), QStringLiteral("c.geo")}, QStringLiteral("c.geo")},  // empty after removal
    };
    for (const Row& r : rows)
        EXPECT_EQ(JoinFileArguments(r.args).toStdString(), r.joined.toStdString()) << r.args.join(u'|').toStdString();
}

TEST_F(MainWinTest, StartWithoutArgumentShowsTheEmptyDrawing)
{
    Settings().CoordSysType = 1;
    THauptfenster& w = Start();
    ASSERT_FALSE(w.StartFailed());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TARVIK Planora - [ KEINNAME.GEO ]"));
    ASSERT_NE(w.Drawing(), nullptr);
    EXPECT_EQ(w.Drawing()->LastValidObjIndex, 4);   // the coordinate system only
    EXPECT_TRUE(w.Drawing()->CoSysVisible());
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Zugmodus"));
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_TRUE(QFileInfo::exists(m_places.GlobalIniPath()));
    EXPECT_TRUE(QFileInfo::exists(UserIniPath()));
    // The first paint opens nothing and asks nothing.
    EXPECT_TRUE(w.FirstPaintPending());
    w.FormPaint();
    EXPECT_FALSE(w.FirstPaintPending());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w.ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
}

TEST_F(MainWinTest, TermAndNameDialogsAreMadeAtStartInTheirOrder)
{
    THauptfenster& w = Start();
    // The place among the window's children of the first dialog that is a T.
    const auto placeOf = [&w]<class T>(T*) {
        const QObjectList& children = w.children();
        for (int i = 0; i < children.size(); ++i)
            if (dynamic_cast<T*>(children[i]))
                return i;
        return -1;
    };
    const int places[] = {placeOf(static_cast<TWertEingabeDlg*>(nullptr)), placeOf(static_cast<TKonstEingabeDlg*>(nullptr)),
                          placeOf(static_cast<TKoordEingabeDlg*>(nullptr)), placeOf(static_cast<TTermEditDlg*>(nullptr)),
                          placeOf(static_cast<TObjNameDlg*>(nullptr))};
    EXPECT_GE(places[0], 0);
    for (std::size_t i = 1; i < std::size(places); ++i)
        EXPECT_GT(places[i], places[i - 1]) << i;
}

TEST_F(MainWinTest, EmptyDrawingPaintsItsAxesIntoTheArea)
{
    Settings().CoordSysType = 1;
    THauptfenster& w = Start();
    w.resize(700, 500);
    w.show();
    QApplication::processEvents();
    const QImage picture = w.PaintBox1().Picture();
    ASSERT_FALSE(picture.isNull());
    int nonWhite = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            nonWhite += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(nonWhite, picture.width());   // at least the two axes
    // The origin of the first drawing lies in the middle of the area.
    int wx = 0, wy = 0;
    w.Drawing()->GetWinCoords(0.0, 0.0, wx, wy);
    EXPECT_NEAR(wx, w.PaintBox1().width() / 2, 1);
    EXPECT_NEAR(wy, w.PaintBox1().height() / 2, 1);
}

TEST_F(MainWinTest, FileNamedInTwoArgumentsOpensAtTheFirstPaint)
{
    const QString file = Path(QStringLiteral("my drawing.geo"));
    {
        THauptfenster& maker = Start();
        ASSERT_EQ(maker.DoSaveGeoFile(file), 0);
        window.reset();
    }
    THauptfenster& w = Start({file.section(u' ', 0, 0), file.section(u' ', 1)});
    EXPECT_EQ(w.AutoLoadStr(), file);
    EXPECT_EQ(w.ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));   // not before the first paint
    w.FormPaint();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w.ActGeoFileName(), file);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TARVIK Planora - [ ") + file + QStringLiteral(" ]"));
    EXPECT_EQ(w.RecentFiles().value(0), file);
    EXPECT_FALSE(w.Drawing()->IsDirty);
    EXPECT_TRUE(w.AutoLoadStr().isEmpty());
}

TEST_F(MainWinTest, MissingFileArgumentIsReportedInGerman)
{
    const QString file = Path(QStringLiteral("fehlt.geo"));
    THauptfenster& w = Start({file, QStringLiteral("/debug")});
    ui.ExpectMessage(ModalResult::OK);
    w.FormPaint();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Die Datei \"") + file + QStringLiteral("\"\r\nkonnte nicht gefunden werden!"));
    EXPECT_EQ(w.ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
    // The second paint does not report it again.
    w.FormPaint();
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(MainWinTest, FolderArgumentIsReportedAsAFolder)
{
    const QString folder = Path(QStringLiteral("zeichnungen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    THauptfenster& w = Start({folder});
    ui.ExpectMessage(ModalResult::OK);
    w.FormPaint();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(QLatin1Char('"') + folder + QStringLiteral("\"\r\nist ein Ordner")))
        << ui.Messages()[0].text.toStdString();
    EXPECT_EQ(w.ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
}

TEST_F(MainWinTest, FirstIdleWithoutTheLanguageFileEndsTheProgram)
{
    {
        THauptfenster& first = Start();   // writes the global INI
        (void)first;
        window.reset();
    }
    IniFile global(m_places.GlobalIniPath());
    global.WriteString(QStringLiteral("LIZENZ"), QStringLiteral("Sprache"), QStringLiteral("ENG"));
    ASSERT_TRUE(global.UpdateFile());
    ResetSettings();
    THauptfenster& w = Start();
    EXPECT_EQ(Settings().LanguageCode, QStringLiteral("ENG"));
    w.FirstIdle();   // not visible yet: nothing happens
    EXPECT_FALSE(w.FirstIdleDone());
    w.show();
    ui.ExpectMessage(ModalResult::OK);
    w.FirstIdle();
    EXPECT_TRUE(w.FirstIdleDone());
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Wrong language version!")});
    EXPECT_TRUE(w.TerminateRequested());
    EXPECT_TRUE(w.LangPath().endsWith(QStringLiteral("planora.ENG")));
    w.FormIdle();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(w.TerminateRequested());
}

TEST_F(MainWinTest, SavedWindowPlacementAndFatCursors)
{
    Settings().StartWindowMode = 2;
    Settings().StartWindowLeft = 30;
    Settings().StartWindowTop = 40;
    Settings().StartWindowWidth = 640;
    Settings().StartWindowHeight = 480;
    Settings().UseFatCursors = true;
    // The settings object reads the global INI it writes on a first start with these values.
    THauptfenster& w = Start();
    EXPECT_EQ(w.geometry(), QRect(30, 40, 640, 480));
    EXPECT_TRUE(w.UseFatCursors());
}

} // namespace mainwintest
