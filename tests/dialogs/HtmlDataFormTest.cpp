// The HTML export dialogs offscreen: proposed paths, the scan of an existing page (one matching tag,
// two tags, an author), the closing checks, and dialog and writer together.
#include "HtmlExportTestHost.h"

#include "constructions/GCheckControl.h"
#include "dialogs/HtmlDataForm.h"
#include "dialogs/HtmlExportCommands.h"
#include "dialogs/NumEdit.h"
#include "files/HtmlPageTexts.h"
#include "files/ToolbarData.h"
#include "platform/NumberText.h"
#include "support/FileHelpers.h"
#include "support/GlobVars.h"
#include "support_main/GoldenImage.h"
#include "support_main/HtmlPageCheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace htmlexporttest {
namespace {

// The class id in the form the page's classid attribute uses, for building test pages and for
// checking the written one.
const QString kClassId = QStringLiteral("clsid:") + QString::fromUtf16(ViewerClassId);

// Builds one viewer element for a test page. It takes up seven lines, which the expected start
// lines in the tests depend on.
QString Tag(const QString& file, int width, int height)
{
    return QStringLiteral("<object\n\tclassid=\"%1\"\n\twidth=\"%2\"\n\theight=\"%3\"\n>\n"
                          "<param name=\"DataFile\" value=\"%4\">\n</object><br>\n")
        .arg(kClassId)
        .arg(width)
        .arg(height)
        .arg(file);
}

// Holds an export dialog on the test host, with its surroundings replaced: program folder, screen
// size and the question which tag to replace. The dialog is not shown here, because showing it
// reads the target page and fills the fields, and tests must first write their page or change the
// host.
class HtmlDataFormTest : public HtmlExportTest {
protected:
    void SetUp() override
    {
        HtmlExportTest::SetUp();
        dlg = std::make_unique<THTMLPlanoraXDataForm>(host, nullptr);
        dlg->ProgramDir = Path(QStringLiteral("programm"));
        // A quarter of this screen is 576000 pixels. The proposed 800 by 600 makes 480000, so the
        // question about large viewers stays away unless a test asks for it.
        dlg->ScreenSize = [] { return QSize(1920, 1200); };
        // Fails any test in which the dialog asks without need. A test that expects the question
        // puts its own function here.
        dlg->ChooseTag = [](const QStringList&, int) {
            ADD_FAILURE() << "tag dialog not expected";
            return -1;
        };
    }
    void TearDown() override
    {
        // The dialog refers to the host, so it goes before the base class clears up.
        dlg.reset();
        HtmlExportTest::TearDown();
    }
    QString Page() const { return Path(QStringLiteral("zeichnung.html")); }

    std::unique_ptr<THTMLPlanoraXDataForm> dlg;
};

TEST_F(HtmlDataFormTest, ProposesThePathsBesideTheDrawingAndFollowsTheTarget)
{
    dlg->show();
    EXPECT_EQ(dlg->EditTargetPath->text(), Page());
    EXPECT_EQ(dlg->HTMLFilePath, Page());
    EXPECT_EQ(dlg->GEOFilePath, Path(QStringLiteral("zeichnung.geo")));
    EXPECT_EQ(dlg->IEditWinWidth->text(), QStringLiteral("800"));    // the drawing area
    EXPECT_EQ(dlg->IEditWinHeight->text(), QStringLiteral("600"));
    EXPECT_EQ(dlg->EditViewerPath->text(), QString::fromLatin1(ControlDownloadAddress));
    EXPECT_FALSE(dlg->RG_ViewerPathMode->isEnabled());    // no local viewer beside the program

    // A new target takes the drawing's path along into its folder but keeps the drawing's file
    // name. There is no page at that place yet, hence no tag line, -1.
    dlg->EditTargetPath->setText(Path(QStringLiteral("web/seite.html")));
    EXPECT_EQ(dlg->GEOFilePath, Path(QStringLiteral("web/zeichnung.geo")));
    EXPECT_EQ(dlg->TagStartLine, -1);

    // The size is proposed anew at each showing, so the dialog has to be hidden and shown again to
    // notice the selection.
    dlg->hide();
    host.hasSelection = true;
    dlg->show();
    EXPECT_EQ(dlg->IEditWinWidth->text(), QStringLiteral("300"));    // the selection
    EXPECT_EQ(dlg->IEditWinHeight->text(), QStringLiteral("200"));
}

// The tag names the drawing in capitals and still counts as a match, so the dialog takes over its
// size and asks nothing. Lines count from 0: seven lines stand before the tag, which therefore
// starts at 7.
TEST_F(HtmlDataFormTest, OneMatchingTagIsReplacedWithoutTheTagDialog)
{
    WriteFile(Page(), QStringLiteral("<html>\n<head>\n</head>\n<body>\n<p>Alt</p>\n<br>\n<center>\n") +
                          Tag(QStringLiteral("ZEICHNUNG.geo"), 450, 320) +
                          QStringLiteral("</center><br>\n</body>\n</html>"));
    dlg->show();
    EXPECT_EQ(dlg->TagStartLine, 7);
    EXPECT_FALSE(dlg->IsNewTag);
    EXPECT_EQ(dlg->IEditWinWidth->text(), QStringLiteral("450"));
    EXPECT_EQ(dlg->IEditWinHeight->text(), QStringLiteral("320"));
    // The text before the tag is taken from the page without the line break and centring tag that
    // lead up to the viewer.
    EXPECT_EQ(dlg->PreText->toPlainText(), QStringLiteral("<p>Alt</p>"));
    // This page names no author, so the field stays open for one.
    EXPECT_FALSE(dlg->EditAuthorName->isReadOnly());
}

TEST_F(HtmlDataFormTest, TwoTagsAskWhichToReplaceOrAddANewOne)
{
    WriteFile(Page(), QStringLiteral("<html>\n<head>\n<META NAME=\"Author\" CONTENT=\"Anna\">\n</head>\n<body>\n") +
                          Tag(QStringLiteral("a.geo"), 400, 300) + Tag(QStringLiteral("zeichnung.geo"), 420, 310) +
                          QStringLiteral("</body>\n</html>"));
    // The answer is the index of the tag to replace, or -1 to add a new one.
    struct Case {
        const char* name;
        int answer;
        int tagStartLine;
        bool isNew;
        const char* width;
    };
    for (const Case& c : {Case{"Replace", 0, 5, false, "400"}, Case{"Add", -1, 19, true, "660"}}) {
        SCOPED_TRACE(c.name);
        QStringList shownFiles;
        // Neither an index nor the -1 for a new tag, so a question that was never asked would be
        // noticed.
        int shownPreselected = -2;
        dlg->ChooseTag = [&](const QStringList& files, int preselected) {
            shownFiles = files;
            shownPreselected = preselected;
            return c.answer;
        };
        // The page is scanned when the dialog is shown, and showing a visible dialog does nothing,
        // so the second round has to hide it first.
        dlg->hide();
        dlg->show();
        EXPECT_EQ(shownFiles, (QStringList{"a.geo", "zeichnung.geo"}));
        // The second tag is proposed because it names this drawing's file.
        EXPECT_EQ(shownPreselected, 1);
        EXPECT_EQ(dlg->TagStartLine, c.tagStartLine);
        EXPECT_EQ(dlg->IsNewTag, c.isNew);
        EXPECT_EQ(dlg->IEditWinWidth->text(), QString::fromLatin1(c.width));
        // The author of the page stays: the edit shows it and cannot be changed.
        EXPECT_EQ(dlg->EditAuthorName->text(), QStringLiteral("Anna"));
        EXPECT_TRUE(dlg->EditAuthorName->isReadOnly());
    }
}

TEST_F(HtmlDataFormTest, ClosingRefusesMoreCommandsThanFitBelowTheLogo)
{
    // All rows start as false, and the first eight are switched on. The resulting string has two
    // characters for each command, so its first 14 characters below are seven commands.
    std::array<bool, ToolbarDataCount> rows{};
    for (int i = 0; i < 8; ++i)
        rows[size_t(i)] = true;
    const QString eight = ViewerCommandString(rows);
    struct Case {
        const char* name;
        QString commands;
        int height;
        bool closes;
    };
    // At a height of 350 there is room for seven commands: eight are refused, seven pass. At 380
    // eight pass as well.
    for (const Case& c : {Case{"EightAt350", eight, 350, false}, Case{"SevenAt350", eight.left(14), 350, true},
                          Case{"EightAt380", eight, 380, true}}) {
        SCOPED_TRACE(c.name);
        list->CmdString = c.commands;
        dlg->show();
        dlg->IEditWinHeight->setText(QString::number(c.height));
        // An answer is lined up only where a message is due.
        if (!c.closes)
            ui.ExpectMessage(ModalResult::OK);
        dlg->BtnSave->click();
        EXPECT_EQ(dlg->isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(ui.Messages().back().type, MsgDlgType::Error);
            // The message names the chosen number, eight, and the number that fits, seven.
            EXPECT_EQ(ui.Messages().back().text, Format(HtmlPageText(HT_TooManyCommands), {8, 7}));
        } else {
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_EQ(dlg->PageSettings().Height, c.height);
        }
        dlg->hide();
        ui.Reset();
        // Set again after the reset, so that an unexpected message in the next round still fails
        // the test.
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }
}

TEST_F(HtmlDataFormTest, LargeViewerWindowAsksBeforeClosing)
{
    dlg->ScreenSize = [] { return QSize(1000, 800); };    // a quarter: 200000 pixels
    dlg->show();
    dlg->IEditWinWidth->setText(QStringLiteral("500"));
    // 500 by 401 makes 200500 pixels, just over the limit.
    dlg->IEditWinHeight->setText(QStringLiteral("401"));
    // No leaves the dialog open with its fields as they are, so the second click asks the same
    // question again and Yes then closes it.
    ui.ExpectMessage(ModalResult::No);
    dlg->BtnSave->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(MessageTexts(), QStringList{HtmlPageText(HT_LargeViewer)});
    ui.ExpectMessage(ModalResult::Yes);
    dlg->BtnSave->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    dlg->show();
    // Both sizes are entered again, because showing the dialog fills the fields anew.
    dlg->IEditWinWidth->setText(QStringLiteral("500"));
    dlg->IEditWinHeight->setText(QStringLiteral("400"));    // exactly a quarter: no question
    dlg->BtnSave->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(HtmlDataFormTest, APageWithoutBodyOrHtmlEndIsReplacedOnlyAfterYes)
{
    WriteFile(Page(), QStringLiteral("Notizen, keine Seite\n"));
    // No comes first: Rejected is also the result a QDialog starts with, so that round shows that
    // Save has not accepted the dialog.
    for (const auto& [answer, result] :
         {std::pair{ModalResult::No, QDialog::Rejected}, std::pair{ModalResult::Yes, QDialog::Accepted}}) {
        dlg->show();
        ui.ExpectMessage(answer);
        dlg->BtnSave->click();
        EXPECT_EQ(dlg->result(), result);
        EXPECT_EQ(ui.Messages().back().text, Format(HtmlPageText(HT_PageWithoutEnd), {Page()}));
    }
}

TEST_F(HtmlDataFormTest, DialogAndWriterWriteThePageOfTheDialogsConstructionFile)
{
    dlg->show();
    dlg->EditTargetPath->setText(Path(QStringLiteral("seite.html")));
    dlg->PreText->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    dlg->hide();
    // Execute runs modally; the test presses Save once the dialog is up.
    QTimer::singleShot(0, dlg.get(), [this] {
        dlg->EditTargetPath->setText(Path(QStringLiteral("seite.html")));
        dlg->PreText->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
        dlg->BtnSave->click();
    });
    ASSERT_TRUE(RunHtmlPageExport(host, *dlg));
    // The drawing is saved once, at the path the dialog worked out, and that file becomes the
    // current one.
    EXPECT_EQ(host.saved, QStringList{dlg->GEOFilePath});
    EXPECT_EQ(host.current, dlg->GEOFilePath);
    EXPECT_FALSE(host.savedForApplet);
    QFile page(Path(QStringLiteral("seite.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    const auto objects = planora::test::ParseViewerElements(bytes, "object");
    ASSERT_EQ(objects.size(), 1u);
    // The page names the drawing without a folder, since the two files lie side by side.
    EXPECT_EQ(objects[0].params.value(QStringLiteral("datafile")), QFileInfo(dlg->GEOFilePath).fileName());
    EXPECT_EQ(objects[0].attrs.value(QStringLiteral("classid")), kClassId);
    // Each line break typed into the text becomes a break tag and a line end in the page; the last
    // line gets only the line end.
    EXPECT_TRUE(bytes.contains("Zeile 1<br>\r\nZeile 2\r\n"));
}

// A page in another folder takes the drawing file beside it: another drawing of that name there is
// replaced only after "Ja", and "Nein" writes neither the page nor the drawing.
TEST_F(HtmlDataFormTest, ADrawingOfTheSameNameBesideThePageIsReplacedOnlyAfterYes)
{
    // The folder has to exist before the other drawing can be written into it.
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("web")));
    const QString other = Path(QStringLiteral("web/zeichnung.geo"));
    WriteFile(other, QStringLiteral("<eine andere Zeichnung/>"));
    // No has to come first: it writes nothing, so Yes then meets the same folder. The other way
    // round, the page would already exist when its absence is checked.
    for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        ui.Reset();
        host.saved.clear();
        QTimer::singleShot(0, dlg.get(), [this] {
            dlg->EditTargetPath->setText(Path(QStringLiteral("web/seite.html")));
            dlg->BtnSave->click();
        });
        // The answer must be waiting before the export starts, because the question comes up
        // inside the call.
        ui.ExpectMessage(answer);
        EXPECT_EQ(RunHtmlPageExport(host, *dlg), answer == ModalResult::Yes);
        // No answer is left over, so the question was really asked.
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back().text, QStringLiteral("Die Datei \"") + other +
                                                 QStringLiteral("\" existiert bereits.\r\nSoll sie überschrieben werden?"));
        EXPECT_EQ(host.saved, answer == ModalResult::Yes ? QStringList{other} : QStringList{});
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("web/seite.html"))), answer == ModalResult::Yes);
    }
}

TEST_F(HtmlDataFormTest, ADrawingThatCannotBeSavedBesideThePageIsReportedAndNotMadeCurrent)
{
    // Makes the host's save fail with this code, which has to come back unchanged in the report
    // together with the path.
    host.saveCode = 3;
    QTimer::singleShot(0, dlg.get(), [this] {
        dlg->EditTargetPath->setText(Path(QStringLiteral("seite.html")));
        dlg->BtnSave->click();
    });
    EXPECT_TRUE(RunHtmlPageExport(host, *dlg));   // the page itself was written
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_EQ(host.failures[0].first, 3);
    EXPECT_EQ(host.failures[0].second, dlg->GEOFilePath);
    // The failed file must not become the current one, or the program would go on with a drawing
    // that is not there.
    EXPECT_TRUE(host.current.isEmpty());
}

TEST_F(HtmlDataFormTest, ExportStopsBeforeTheDialogForAnUnsavedOrChangedDrawing)
{
    struct Case {
        const char* name;
        QString file;
        bool changed;
        ModalResult answer;
        THtmlPageText text;
    };
    // The list is built before the loop changes the host, so the third case still holds the
    // fixture's own file name. That file counts as saved, which leaves only the changed state to
    // ask about.
    for (const Case& c : {Case{"NeverSaved", Path("KEINNAME.GEO"), false, ModalResult::OK, HT_NotSaved},
                          Case{"Missing", Path("fehlt.geo"), false, ModalResult::OK, HT_NotSaved},
                          Case{"ChangedNo", host.fileName, true, ModalResult::No, HT_ChangedSinceSave}}) {
        SCOPED_TRACE(c.name);
        host.fileName = c.file;
        host.changed = c.changed;
        ui.ExpectMessage(c.answer);
        // No timer presses Save here: the export has to return before the dialog opens, as a modal
        // dialog would wait for a click that never comes.
        EXPECT_FALSE(RunHtmlPageExport(host, *dlg));
        EXPECT_EQ(ui.Messages().back().text, HtmlPageText(c.text));
        EXPECT_TRUE(host.saved.isEmpty());
    }
}

// "Ja" to the question over a changed drawing exports it as last saved, as the question says: the
// drawing's own file keeps the saved state, and a page in another folder gets a copy of it; the
// unsaved state is written nowhere and the drawing stays changed.
TEST_F(HtmlDataFormTest, AChangedDrawingIsExportedAsLastSavedAfterYes)
{
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("web")));
    WriteFile(host.fileName, QStringLiteral("<gespeichert/>"));
    // Gives an empty text for a file that cannot be opened, which the comparisons below then
    // report as a difference.
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Beside the first page the drawing's path is the drawing's own file, which must stay as it
    // is. For the second page it lies in the other folder and has to be created there.
    for (const char* page : {"seite.html", "web/seite.html"}) {
        SCOPED_TRACE(page);
        ui.Reset();
        host.changed = true;
        host.saved.clear();
        const QString pagePath = Path(QString::fromLatin1(page));
        QTimer::singleShot(0, dlg.get(), [this, pagePath] {
            dlg->EditTargetPath->setText(pagePath);
            dlg->BtnSave->click();
        });
        // Answers the question about the changed drawing, which comes before the dialog; the
        // checks below look it up as the first message.
        ui.ExpectMessage(ModalResult::Yes);
        EXPECT_TRUE(RunHtmlPageExport(host, *dlg));
        EXPECT_EQ(ui.Messages().front().text, HtmlPageText(HT_ChangedSinceSave));
        EXPECT_TRUE(QFileInfo::exists(pagePath));
        // The host is never asked to save, because that would write the unsaved state. The page
        // gets the contents of the file on disk.
        EXPECT_TRUE(host.saved.isEmpty());
        EXPECT_TRUE(host.failures.isEmpty());
        EXPECT_TRUE(host.current.isEmpty());
        EXPECT_TRUE(host.changed);
        EXPECT_EQ(read(host.fileName), QStringLiteral("<gespeichert/>"));
        EXPECT_EQ(read(dlg->GEOFilePath), QStringLiteral("<gespeichert/>"));
    }
    EXPECT_EQ(dlg->GEOFilePath, Path(QStringLiteral("web/zeichnung.geo")));
}

TEST_F(HtmlDataFormTest, ScreenshotOfTheControlDialog)
{
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    host.fileName = QStringLiteral("/daten/zeichnung.geo");    // a path that is the same on every run
    // A second dialog, made after the font and the file name have been set, so that both show in
    // its picture.
    auto shot = std::make_unique<THTMLPlanoraXDataForm>(host, nullptr);
    shot->ProgramDir = dlg->ProgramDir;
    shot->show();
    shot->PreText->setPlainText(QStringLiteral("Eine Zeichnung"));
    ExpectMatchesGoldenImage(shot->grab().toImage(), "html_planorax_dialog.png", 0.02);
}

} // namespace
} // namespace htmlexporttest

namespace htmlexporttest {
namespace {

// The same arrangement for the applet dialog. No tag question is replaced here, as the pages in
// these tests hold at most one matching tag.
class HtmlAppletFormTest : public HtmlExportTest {
protected:
    void SetUp() override
    {
        HtmlExportTest::SetUp();
        dlg = std::make_unique<THTMLPlanoraJDataForm>(host, nullptr);
        dlg->ProgramDir = Path(QStringLiteral("programm"));
        dlg->ScreenSize = [] { return QSize(1920, 1200); };
    }
    void TearDown() override
    {
        dlg.reset();
        HtmlExportTest::TearDown();
    }
    std::unique_ptr<THTMLPlanoraJDataForm> dlg;
};

// The applet element starts on the third line, which is 2 counted from 0, and matches by its
// geofile parameter. Its archive attribute goes into the field for the viewer's path.
TEST_F(HtmlAppletFormTest, AMatchingAppletTagGivesItsSizeAndArchive)
{
    WriteFile(Path(QStringLiteral("zeichnung.html")),
              QStringLiteral("<html>\n<body>\n<applet\n\tcode=\"applet.PlanoraJ\"\n\tarchive=\"../jar/planoraj.jar\"\n"
                             "\twidth=\"530\"\n\theight=\"330\"\n>\n<param name=\"language_id\" value=\"de\">\n"
                             "<param name=\"geofile\" value=\"zeichnung.geo\">\n</applet><br>\n</body>\n</html>"));
    dlg->show();
    EXPECT_EQ(dlg->TagStartLine, 2);
    EXPECT_EQ(dlg->IEditWinWidth->text(), QStringLiteral("530"));
    EXPECT_EQ(dlg->IEditWinHeight->text(), QStringLiteral("330"));
    EXPECT_EQ(dlg->EditViewerPath->text(), QStringLiteral("../jar/planoraj.jar"));
}

TEST_F(HtmlAppletFormTest, BrowsingForTheViewerGivesAPathRelativeToThePageWhereItClimbs)
{
    struct Case {
        const char* name;
        QString chosen;
        QString expected;
    };
    QDir().mkpath(Path(QStringLiteral("web")));
    // The page lies in web. An archive in the neighbouring folder jar is reached by one step up
    // and becomes a relative path, while one below the page's own folder is given as a full file
    // address.
    for (const Case& c : {Case{"Above", Path("jar/planoraj.jar"), "../jar/planoraj.jar"},
                          Case{"Below", Path("web/v/planoraj.jar"), PathToFileURL(Path("web/v/planoraj.jar"))}}) {
        SCOPED_TRACE(c.name);
        dlg->show();
        // The target comes before browsing, because the relative path is counted from the page's
        // folder.
        dlg->EditTargetPath->setText(Path(QStringLiteral("web/seite.html")));
        ui.ExpectOpenFile(c.chosen);
        dlg->BtnBrowseViewer->click();
        EXPECT_EQ(dlg->EditViewerPath->text(), c.expected);
        EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::OpenFile).back().file.filter,
                  QStringLiteral("PlanoraJ-Viewer|planoraj.jar"));
        dlg->hide();
    }
}

} // namespace
} // namespace htmlexporttest

namespace htmlexporttest {
namespace {

TEST_F(HtmlExportTest, AppletCheckListsWhatTheAppletCannotShowAndClearsTheMarks)
{
    EXPECT_TRUE(CheckAppletSupport(*list));    // the coordinate system alone: no question
    // An object the applet cannot show, here a check control, is what makes the check ask at all.
    auto* check = list->InsertObject(NewGeoObj<TGCheckControl>(list.get(), QStringLiteral("1=1"), QString(), QString()));
    ASSERT_NE(check, nullptr);
    // Both answers run on the same drawing. The question comes up again in the second round, so
    // the first has not changed the outcome of the check.
    for (const auto& [answer, result] : {std::pair{ModalResult::No, false}, std::pair{ModalResult::Yes, true}}) {
        ui.ExpectMessage(answer);
        EXPECT_EQ(CheckAppletSupport(*list), result);
        const MessageBoxRequest box = ui.Messages().back();
        EXPECT_EQ(box.type, MsgDlgType::Warning);
        // The message opens with the number of objects and how many of them cannot be shown, here
        // one, then lists each by its class name and ends with the question whether to export
        // anyway.
        EXPECT_TRUE(box.text.startsWith(Format(HtmlPageText(HT_AppletCannotShow),
                                               {QString::number(list->LastValidObjIndex), QStringLiteral("1")})));
        EXPECT_TRUE(box.text.contains(QStringLiteral("\r\n     TGCheckControl  ")));
        EXPECT_TRUE(box.text.endsWith(u'\n' + HtmlPageText(HT_ExportAnyway)));
        // No mark may stay on the object after the check, whichever answer was given.
        EXPECT_FALSE(check->IsMarked());
    }
}

} // namespace
} // namespace htmlexporttest
