// The macro commands of the editor driven offscreen: recording from the menu and the done
// button, a run started from a macro's item, editing, deleting, export, import and New, with the
// menu and the macro button following.
#include "MainWinTestEnv.h"

#include "constructions/Makro.h"
#include "dialogs/MakHelp.h"
#include "mainwin/DialogWindows.h"
#include "files/MakroFile.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/CommandTable.h"
#include "model/GeoObjListe.h"
#include "primitives/GTermPoint.h"
#include "support_main/TestPaths.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace mainwintest {
namespace {

class MacroMenuTest : public MainWinTest {
protected:
    THauptfenster& Open()
    {
        THauptfenster& w = Start();
        w.RunMakHelpDialog = [this](QString& name, QString& help) {
            ++dialogs;
            if (!dialogAnswer)
                return false;
            name = dialogName;
            help = QStringLiteral("neu");
            return true;
        };
        return w;
    }
    TGeoObj* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), x, y, true);
        return window->Drawing()->InsertObject(std::move(P));
    }
    TGeoObj* Mid(TGeoObj* A, TGeoObj* B)
    {
        return window->Drawing()->InsertObject(NewGeoObj<TGMiddlePt>(window->Drawing(), A, B, true));
    }
    TMakroList& Macros() { return MakroListOf(*window->Drawing()); }
    // The captions of the macro entries behind the six fixed items.
    QStringList MacroItems()
    {
        QStringList out;
        const QList<QAction*> actions = window->Menu().Menu(TMenuKey::Makro)->actions();
        for (qsizetype i = 6; i < actions.size(); ++i)
            out << actions[i]->text();
        return out;
    }
    bool ActionButtonOn() { return window->ToolPages().Button(TSpBtn::SB_Action)->isEnabled(); }
    // Records the midpoint of two points as a macro through the menu and the done button.
    void RecordMidpoint(bool withTarget)
    {
        TGeoObj* A = Point(-2, 0);
        TGeoObj* B = Point(1, 1);
        TGeoObj* M = Mid(A, B);
        window->RunMenuCommand(CMD_NEW_MACRO);
        Macros().Last()->RegisterStartObj(A);
        Macros().Last()->RegisterStartObj(B);
        window->OkayButtonClick();
        if (withTarget)
            Macros().Last()->RegisterTargetObj(M);
        window->OkayButtonClick();
    }
    // Writes a macro file of the drawing's macro index.
    QString MakFile(int index, const QString& name)
    {
        QByteArray bytes;
        EXPECT_TRUE(BuildMakroFileBytes(*window->Drawing(), index, QDateTime(), bytes));
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    int dialogs = 0;
    bool dialogAnswer = true;
    QString dialogName = QStringLiteral("Mitte");
};

TEST_F(MacroMenuTest, RecordingGoesThroughItsThreeStatesWithTheDoneButton)
{
    THauptfenster& w = Open();
    EXPECT_FALSE(ActionButtonOn());
    TGeoObj* A = Point(-2, 0);
    TGeoObj* B = Point(1, 1);
    TGeoObj* M = Mid(A, B);
    w.RunMenuCommand(CMD_NEW_MACRO);
    EXPECT_EQ(w.Mode().Modus(), CMD_NEW_MACRO);
    EXPECT_EQ(w.Mode().MacroState, 1);
    EXPECT_TRUE(w.OkayButtonShown());
    EXPECT_EQ(w.OkayButtonCaption(), QStringLiteral("Alle Startobjekte eingeben..."));
    ASSERT_EQ(Macros().Count(), 1);
    EXPECT_EQ(Macros().Last()->Name, QStringLiteral("Makro Nr. 1"));
    EXPECT_EQ(Macros().Last()->HelpText, QStringLiteral("-- Keine Hilfe verfügbar! --"));
    Macros().Last()->RegisterStartObj(A);
    Macros().Last()->RegisterStartObj(B);
    w.OkayButtonClick();
    EXPECT_EQ(w.Mode().MacroState, 2);
    EXPECT_EQ(w.OkayButtonCaption(), QStringLiteral("Alle Zielobjekte eingeben..."));
    Macros().Last()->RegisterTargetObj(M);
    ui.ExpectMessage(ModalResult::OK);
    w.OkayButtonClick();
    EXPECT_FALSE(w.OkayButtonShown());
    EXPECT_EQ(w.Mode().MacroState, 0);
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(Macros().Count(), 1);
    EXPECT_EQ(Macros().Last()->Name, QStringLiteral("Mitte"));
    EXPECT_EQ(MacroItems(), QStringList{QStringLiteral("Mitte")});
    EXPECT_TRUE(ActionButtonOn());
    EXPECT_EQ(w.ActionButtonTag(), 0);
    EXPECT_EQ(w.ActionButtonHint(), QStringLiteral("Makro : Mitte"));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Das Makro \"Mitte\" wurde erfolgreich erstellt;\r\ndem "
                                                     "Makro-Menü wurde ein entsprechender Eintrag hinzugefügt."));
    EXPECT_EQ(ui.Messages()[0].helpContext, 141);
}

struct DropCase {
    const char* name;
    bool withTarget;
    bool dialogOk;
    const char16_t* message;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class MacroRecordingDropped : public MacroMenuTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(MacroRecordingDropped, LeavesNoMacroAndNoMenuItem)
{
    Open();
    dialogAnswer = GetParam().dialogOk;
    ui.ExpectMessage(ModalResult::OK);
    RecordMidpoint(GetParam().withTarget);
    EXPECT_EQ(Macros().Count(), 0);
    EXPECT_TRUE(MacroItems().isEmpty());
    EXPECT_FALSE(ActionButtonOn());
    EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf16(GetParam().message)});
}

const DropCase kDropCases[] = {
    {"WithoutTarget", false, true, u"Das Makro ist ungültig, weil es keine Zielobjekte enthält."},
    {"DescriptionCancelled", true, false, u"Die Makro-Erstellung wurde abgebrochen."},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroRecordingDropped, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A macro made is a change of the drawing, so closing asks to save it; a name with "&" shows as
// it is in the menu, also after its description was edited.
TEST_F(MacroMenuTest, AMacroMadeIsAChangeAndItsNameShowsAsItIs)
{
    THauptfenster& w = Open();
    dialogName = QStringLiteral("Schnitt & Punkt");
    ui.ExpectMessage(ModalResult::OK);
    RecordMidpoint(true);
    ASSERT_EQ(Macros().Count(), 1);
    // The drawing as saved, its points already there: only the recording changes it.
    TGeoObj* A = Point(-2, 0);
    TGeoObj* B = Point(1, 1);
    TGeoObj* M = Mid(A, B);
    w.Drawing()->IsDirty = false;
    dialogName = QStringLiteral("Mitte");
    w.RunMenuCommand(CMD_NEW_MACRO);
    Macros().Last()->RegisterStartObj(A);
    Macros().Last()->RegisterStartObj(B);
    w.OkayButtonClick();
    Macros().Last()->RegisterTargetObj(M);
    ui.ExpectMessage(ModalResult::OK);
    w.OkayButtonClick();
    ASSERT_EQ(Macros().Count(), 2);
    EXPECT_TRUE(w.Drawing()->IsDirty);
    EXPECT_EQ(MacroItems(), (QStringList{"Schnitt && Punkt", "Mitte"}));
    dialogName = QStringLiteral("A & B");
    ui.ExpectPick(1);
    w.RunMenuCommand(146);
    EXPECT_EQ(MacroItems(), (QStringList{"Schnitt && Punkt", "A && B"}));
    EXPECT_EQ(w.ActionButtonHint(), QStringLiteral("Makro : A & B"));
}

// F1 while a macro runs shows the macro's own help window with its author's text; the general
// page comes only outside a run.
TEST_F(MacroMenuTest, F1DuringARunShowsTheMacrosOwnHelp)
{
    THauptfenster& w = Open();
    ui.ExpectMessage(ModalResult::OK);
    RecordMidpoint(true);
    ui.Reset();
    QStringList shown;
    w.RunModal = [&shown](QDialog& d) {
        d.show();   // as exec() shows it: the window fills itself when shown
        auto* memo = d.findChild<QPlainTextEdit*>();
        shown << d.windowTitle() + QLatin1Char('|') + (memo ? memo->toPlainText() : QString());
        d.hide();
        return int(QDialog::Accepted);
    };
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.SB_RunMakroClick(0);
    ASSERT_EQ(w.Mode().Modus(), CMD_RUN_MACRO);
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Hilfe zum Makro \"Mitte\"|neu")});
    EXPECT_TRUE(ui.CallsOf(ScriptedUiService::CallKind::Help).empty());
    EXPECT_EQ(w.Mode().Modus(), CMD_RUN_MACRO);

    w.Mode().Reset2DragMode();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::Help).size(), 1u);
}

// A run asks for each start object by its number among the macro's start objects, its bound
// steps not counted, and for a polygon with the number of its vertices.
TEST_F(MacroMenuTest, TheRunsPromptNamesTheStartObjectsNumberAndAPolygonsVertices)
{
    THauptfenster& w = Open();
    ui.ExpectMessage(ModalResult::OK);
    RecordMidpoint(true);
    w.SB_RunMakroClick(0);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  1. Startobjekt: Geben Sie einen Punkt ein !"));
    // What a click on the first start object leaves: the step of the second.
    w.MaCmdNum = 1;
    ASSERT_TRUE(w.Mode().SetNewModus(CMD_RUN_MACRO, TSpBtn::None, true, false));
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  2. Startobjekt: Geben Sie einen Punkt ein !"));
    w.Mode().Reset2DragMode();

    // A triangle whose three vertices are bound steps before it.
    w.DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/macro-triangle-start.geo"));
    ASSERT_EQ(Macros().Count(), 1);
    w.SB_RunMakroClick(0);
    EXPECT_EQ(w.MaCmdNum, 3);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  1. Startobjekt: Geben Sie ein 3-Eck ein !"));
}

TEST_F(MacroMenuTest, TheThirdMacroIsNamedAfterItsNumberAndRunsFromItsItem)
{
    THauptfenster& w = Open();
    dialogName = QString();
    for (int i = 0; i < 3; ++i) {
        dialogName = QStringLiteral("M%1").arg(i + 1);
        ui.ExpectMessage(ModalResult::OK);
        RecordMidpoint(true);
    }
    ASSERT_EQ(Macros().Count(), 3);
    EXPECT_EQ(MacroItems(), (QStringList{"M1", "M2", "M3"}));
    // The name offered to the description dialog of the third one.
    w.RunMakHelpDialog = [](QString& name, QString&) {
        EXPECT_EQ(name, QStringLiteral("Makro Nr. 4"));
        return false;
    };
    ui.ExpectMessage(ModalResult::OK);
    RecordMidpoint(true);
    EXPECT_EQ(Macros().Count(), 3);

    // Running macro 1 from its item: the macro is reset and the run asks for start objects.
    TMakro* M = Macros().Items(1);
    M->Cmd(0)->SetNewObj(w.Drawing()->Items(5));
    w.Menu().Menu(TMenuKey::Makro)->actions()[7]->trigger();
    EXPECT_EQ(w.Mode().Modus(), CMD_RUN_MACRO);
    EXPECT_EQ(w.Mode().MacroState, 1);
    EXPECT_EQ(w.MakroNum, 1);
    EXPECT_EQ(M->Cmd(0)->pNewObj(), nullptr);
    EXPECT_EQ(w.ActionButtonTag(), 1);
    EXPECT_EQ(w.ActionButtonHint(), QStringLiteral("Makro : M2"));
}

TEST_F(MacroMenuTest, EditAndDeleteKeepTheMenuAndTheButtonInStep)
{
    THauptfenster& w = Open();
    for (const char* name : {"Erstes", "Zweites"}) {
        dialogName = QString::fromLatin1(name);
        ui.ExpectMessage(ModalResult::OK);
        RecordMidpoint(true);
    }
    ui.Reset();
    ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    w.Drawing()->IsDirty = false;
    dialogName = QStringLiteral("Umbenannt");
    ui.ExpectPick(1);
    w.RunMenuCommand(146);
    EXPECT_EQ(MacroItems(), (QStringList{"Erstes", "Umbenannt"}));
    EXPECT_EQ(w.ActionButtonHint(), QStringLiteral("Makro : Umbenannt"));
    EXPECT_TRUE(w.Drawing()->IsDirty);

    // Deleting the macro the button runs makes it run the last one left; the only one, hides it.
    ui.ExpectPick(1);
    w.RunMenuCommand(142);
    EXPECT_EQ(MacroItems(), QStringList{"Erstes"});
    EXPECT_EQ(w.ActionButtonTag(), 0);
    EXPECT_TRUE(ActionButtonOn());
    w.RunMenuCommand(142);
    EXPECT_TRUE(MacroItems().isEmpty());
    EXPECT_EQ(w.ActionButtonTag(), -1);
    EXPECT_FALSE(ActionButtonOn());

    // Export without any macro says only that.
    ui.ExpectMessage(ModalResult::OK);
    w.RunMenuCommand(144);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Es ist überhaupt kein Makro aktiv !")});
}

TEST_F(MacroMenuTest, ExportImportAndNewFollowTheDrawingsList)
{
    THauptfenster& w = Open();
    ui.ExpectMessage(ModalResult::OK);
    RecordMidpoint(true);
    ui.Reset();
    ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ASSERT_TRUE(Macros().Items(0)->NotYetSaved);
    ui.ExpectSaveFile(Path(QStringLiteral("mitte.txt")));
    w.RunMenuCommand(144);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("mitte.mak"))));
    EXPECT_FALSE(Macros().Items(0)->NotYetSaved);

    // An unreadable file is reported and leaves list, menu and button as they were.
    QFile bad(Path(QStringLiteral("kaputt.mak")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("keine Makrodatei");
    bad.close();
    ui.ExpectOpenFile(Path(QStringLiteral("kaputt.mak")));
    ui.ExpectMessage(ModalResult::OK);
    w.RunMenuCommand(143);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Die Makrodatei \"") + Path(QStringLiteral("kaputt.mak")) +
                                          QStringLiteral("\"\r\nhat ein unbekanntes Format !")});
    EXPECT_EQ(Macros().Count(), 1);
    EXPECT_EQ(MacroItems(), QStringList{"Mitte"});

    // A good file, then a missing one: the good one stays, the import stops at the missing one.
    ui.Reset();
    ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    ui.ExpectOpenFile(Path(QStringLiteral("mitte.mak")) + QLatin1Char('\n') + Path(QStringLiteral("fehlt.mak")));
    ui.ExpectMessage(ModalResult::OK);
    w.RunMenuCommand(143);
    const auto opened = ui.CallsOf(ScriptedUiService::CallKind::OpenFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].file.options.testFlag(FileDialogOption::AllowMultiSelect));
    EXPECT_EQ(opened[0].file.title, QStringLiteral("Makro laden"));
    EXPECT_EQ(Macros().Count(), 2);
    EXPECT_EQ(MacroItems(), (QStringList{"Mitte", "Mitte"}));
    EXPECT_EQ(w.ActionButtonTag(), 1);
    EXPECT_EQ(Macros().Items(1)->FilePath, Path(QStringLiteral("mitte.mak")));
    EXPECT_TRUE(MessageTexts().last().contains(QStringLiteral("konnte nicht gefunden werden !")));

    // New: a drawing without macros.
    ui.ExpectMessage(ModalResult::No);   // do not save the changed drawing
    w.Neu1Click();
    EXPECT_EQ(Macros().Count(), 0);
    EXPECT_TRUE(MacroItems().isEmpty());
    EXPECT_FALSE(ActionButtonOn());
}

TEST_F(MacroMenuTest, TheFloatingDoneButtonAndTheDescriptionDialogDriveARecording)
{
    THauptfenster& w = Start();   // the window's own description dialog, answered through RunModal
    w.RunModal = [&w](QDialog& dialog) {
        EXPECT_EQ(&dialog, w.Windows().MakHelpDlg);
        w.Windows().MakHelpDlg->Edit1()->setText(QStringLiteral("Mittelpunkt"));
        w.Windows().MakHelpDlg->Memo1()->setPlainText(QStringLiteral("Halbiert AB."));
        return int(QDialog::Accepted);
    };
    TGeoObj* A = Point(-2, 0);
    TGeoObj* B = Point(1, 1);
    TGeoObj* M = Mid(A, B);
    w.RunMenuCommand(CMD_NEW_MACRO);
    TOkayButton& done = *w.Windows().OkayButton;
    ASSERT_TRUE(done.isVisible());
    EXPECT_EQ(done.OkayBtn()->text(), QStringLiteral("Alle Startobjekte eingeben..."));
    Macros().Last()->RegisterStartObj(A);
    Macros().Last()->RegisterStartObj(B);
    done.OkayBtn()->click();
    EXPECT_EQ(w.Mode().MacroState, 2);
    EXPECT_EQ(done.OkayBtn()->text(), w.OkayButtonCaption());
    Macros().Last()->RegisterTargetObj(M);
    ui.ExpectMessage(ModalResult::OK);   // "... wurde erfolgreich erstellt"
    done.OkayBtn()->click();
    EXPECT_FALSE(done.isVisible());
    ASSERT_EQ(Macros().Count(), 1);
    EXPECT_EQ(Macros().Last()->Name, QStringLiteral("Mittelpunkt"));
    EXPECT_EQ(Macros().Last()->HelpText, QStringLiteral("Halbiert AB."));
}

} // namespace
} // namespace mainwintest
