// Start-up of the main window: the first empty drawing, the command line, the file opened at the
// first paint, the checks of the first idle moment, and the child dialogs, made once in their order
// and opened afresh each time.
#include "MainWinTestEnv.h"
#include "dialogs/ValueDlg.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/LengthDlg.h"
#include "dialogs/CoordDlg.h"
#include "dialogs/AboutBox.h"
#include "dialogs/AniParamsWin.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/FileProps.h"
#include "dialogs/GroupDialogs.h"
#include "dialogs/HtmlDataForm.h"
#include "dialogs/MakHelp.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/PrinterCfgDlg.h"
#include "dialogs/QtUiService.h"
#include "dialogs/QuantPtWin.h"
#include "dialogs/RangeEditWin.h"
#include "dialogs/RiemannForm.h"
#include "dialogs/SelectDlg.h"
#include "dialogs/SysMemWin.h"
#include "dialogs/TextWin.h"

#include "files/FileIO.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/StartupArgs.h"
#include "mainwin/ToolPages.h"
#include "model/GeoObjListe.h"
#include "platform/DebugLog.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <typeinfo>

namespace mainwintest {

namespace {

void WriteTextFile(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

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

TEST_F(MainWinTest, AMissingHelpIsToldOnceAtStartAndLogged)
{
    const QString help = m_places.ProgramDir + QStringLiteral("/help/index.html");
    ASSERT_TRUE(QFile::remove(help));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("log"))));
    ASSERT_TRUE(StartDebugLogFile(Path(QStringLiteral("log"))));
    ui.ExpectMessage(ModalResult::OK);
    THauptfenster& w = Start();
    w.show();
    w.FormPaint();
    QApplication::processEvents();
    const QString log = DebugLogFile();
    CloseDebugLog();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Information);
    EXPECT_EQ(ui.Messages()[0].buttons, MbOK);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Es ist keine Hilfe verfügbar, da die Datei\r\n%1\r\nnicht "
                                                    "gefunden werden konnte !").arg(help));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Error: Help file \"%1\" not found!").arg(help)));
}

TEST_F(MainWinTest, ChildDialogsAreMadeOnceAtStartInTheirOrder)
{
    THauptfenster& w = Start();
    const QObjectList& children = w.children();
    // The place among the window's children of the one child of exactly that class; -1 when there
    // is none or more than one.
    const auto placeOf = [&children](const std::type_info& type) {
        int place = -1, count = 0;
        for (int i = 0; i < children.size(); ++i)
            if (typeid(*children[i]) == type) {
                place = i;
                ++count;
            }
        return count == 1 ? place : -1;
    };
    const struct {
        const char* name;
        const std::type_info& type;
    } order[] = {
        {"EditOptions", typeid(TOptionsDlg)},         {"WertEingabe", typeid(TWertEingabeDlg)},
        {"KonstEingabe", typeid(TKonstEingabeDlg)},   {"KoordEingabe", typeid(TKoordEingabeDlg)},
        {"TermEdit", typeid(TTermEditDlg)},           {"NameEdit", typeid(TObjNameDlg)},
        {"OkayButton", typeid(TOkayButton)},          {"ConstrTextWin", typeid(TConstrTextWin)},
        {"CoordDlg", typeid(TCoordDlg)},              {"HTMLPlanoraXDlg", typeid(THTMLPlanoraXDataForm)},
        {"HTMLPlanoraJDlg", typeid(THTMLPlanoraJDataForm)}, {"RangeEditWin", typeid(TRangeEditWin)},
        {"QuantPtWin", typeid(TQuantPtWin)},          {"AniParamsWin", typeid(TAniParamsWin)},
        {"RiemannWin", typeid(TRiemannForm)},         {"PrinterCfgDlg", typeid(TPrinterCfgDlg)},
        {"AboutBox", typeid(TAboutBox)},              {"SelectDlg", typeid(TSelectDlg)},
        {"TextWin", typeid(TTextWin)},                {"MakHelpDlg", typeid(TMakHelpDlg)},
        {"MakHelpWin", typeid(TMakHelpWin)},          {"FileProps", typeid(TFileProps)},
        {"EditGroupWin", typeid(TEditGroupWin)},      {"AddMemberWin", typeid(TAddMemberWin)},
        {"SysMemWin", typeid(TSysMemWin)},
    };
    int previous = -1;
    for (const auto& d : order) {
        const int place = placeOf(d.type);
        EXPECT_GT(place, previous) << d.name;
        previous = std::max(previous, place);
    }
}

// The page dialogs are kept between exports: the second export, of another drawing whose page does
// not exist yet, shows nothing of the first page (its text block and its author, read-only there).
TEST_F(MainWinTest, KeptPageDialogsOpenWithoutTheLastPage)
{
    THauptfenster& w = Start();
    w.resize(900, 700);   // the viewer window takes the drawing area's size
    w.show();
    QApplication::processEvents();
    for (const bool applet : {false, true}) {
        SCOPED_TRACE(applet ? "applet page" : "control page");
        const QString folder = Path(applet ? QStringLiteral("j") : QStringLiteral("x"));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/neu")));
        const QString first = folder + QStringLiteral("/eins.geo");
        const QString second = folder + QStringLiteral("/neu/zwei.geo");
        WriteTextFile(folder + QStringLiteral("/eins.html"),
                      QStringLiteral("<html>\n<head>\n<META NAME=\"Author\" CONTENT=\"Anna\">\n</head>\n<body>\n"
                                     "<p>Alt</p>\n</body>\n</html>\n"));
        struct Shown {
            THTMLDataForm* dialog = nullptr;
            QString preText, author;
            bool authorReadOnly = false;
        };
        std::vector<Shown> shown;
        w.PrepareHtmlDialog = [&](THTMLDataForm& d) {
            d.ProgramDir = Path(QStringLiteral("prog"));
            d.ScreenSize = [] { return QSize(1920, 1200); };
            d.RunModal = [&](QDialog& dialog) {
                dialog.show();
                shown.push_back({&d, d.PreText->toPlainText(), d.EditAuthorName->text(), d.EditAuthorName->isReadOnly()});
                d.BtnSave->click();
                dialog.hide();
                return dialog.result();
            };
        };
        for (const QString& file : {first, second}) {
            ui.ExpectSaveFile(file, 1);
            w.RunMenuCommand(104);   // Save as: the drawing takes the file's name
            ASSERT_EQ(w.ActGeoFileName(), file);
            w.RunMenuCommand(applet ? 38 : 39);
        }
        w.PrepareHtmlDialog = nullptr;
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].dialog, &w.HtmlPageDialog(applet));
        EXPECT_EQ(shown[1].dialog, shown[0].dialog);
        EXPECT_EQ(shown[0].preText, QStringLiteral("<p>Alt</p>"));
        EXPECT_EQ(shown[0].author, QStringLiteral("Anna"));
        EXPECT_TRUE(shown[0].authorReadOnly);
        EXPECT_EQ(shown[1].preText, QString());
        EXPECT_EQ(shown[1].author, QString());
        EXPECT_FALSE(shown[1].authorReadOnly);
        const QString page = ReadTextFile(folder + QStringLiteral("/neu/zwei.html"));
        EXPECT_TRUE(page.contains(QStringLiteral("zwei.geo"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("Anna")));
        EXPECT_FALSE(page.contains(QStringLiteral("<p>Alt</p>")));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// The window keeps one picker for objects and macros; each opening starts from its new list.
TEST_F(MainWinTest, KeptPickerOpensWithoutItsLastChoice)
{
    THauptfenster& w = Start();
    QtUiService qtUi(&w);
    qtUi.SetSelectDialog(w.Windows().SelectDlg);
    struct Opening {
        PickListRequest request;
        const char* title;
        int choose;   // the row taken with "Okay", -1: "Abbrechen"
    } openings[] = {
        {{PickListKind::Macros, {"M1", "M2", "M3"}, {}}, "Makro auswählen...", 2},
        {{PickListKind::Objects, {"A", "B"}, QPoint(30, 30)}, "Objekt auswählen...", -1},
        {{PickListKind::Objects, {"s1", "A", "c"}, QPoint(30, 30)}, "Objekt auswählen...", 1},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.title);
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TSelectDlg*>(QApplication::activeModalWidget());
            ASSERT_EQ(d, w.Windows().SelectDlg);
            acted = true;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(o.title));
            QStringList items;
            for (int i = 0; i < d->ListBox1()->count(); ++i)
                items << d->ListBox1()->item(i)->text();
            EXPECT_EQ(items, o.request.items);
            EXPECT_EQ(d->ListBox1()->currentRow(), 0);
            EXPECT_EQ(d->SelectedItem, -1);
            if (o.choose < 0) {
                d->Button2()->click();
                return;
            }
            d->ListBox1()->setCurrentRow(o.choose);
            d->Button1()->click();
        });
        EXPECT_EQ(qtUi.PickFromList(o.request), o.choose);
        EXPECT_TRUE(acted);
    }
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
