// The name dialog: the name rules with the offending part selected, the clash with other
// objects (deleted ones too, which undo would bring back), a refused name that changes nothing, a
// rename that reaches the terms and the label's format, and the viewer's build (every clash
// refused, angles and other objects alike; the 256 name characters, "Name anzeigen").
#include "TermFormTestHost.h"

#include "dialogs/ObjNameDlg.h"
#include "files/FileIO.h"
#include "support/GlobVars.h"
#include "figures/GAngle.h"
#include "model/GName.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace termformtest {
namespace {

class ObjNameDlgTest : public TermFormTest {
protected:
    void Open(TGeoObj* GO, TObjNameDlg::TBuild build = TObjNameDlg::TBuild::Editor)
    {
        dlg = std::make_unique<TObjNameDlg>(nullptr, build);
        dlg->SetActObj(GO);
        dlg->FormShow();
    }
    // Types text over the whole edit and presses "Okay".
    bool Rename(const QString& text)
    {
        dlg->FormatEdit1->selectAll();
        dlg->FormatEdit1->textCursor().insertText(text);
        return dlg->OkClick();
    }
    QString Selected() const { return dlg->FormatEdit1->textCursor().selectedText(); }
    static TGeoObj* LabelOf(TGeoObj* GO)
    {
        TGeoObj* label = nullptr;
        return GO->HasNameObj(label) ? label : nullptr;
    }

    std::unique_ptr<TObjNameDlg> dlg;
};

TEST_F(ObjNameDlgTest, RefusedNamesShowTheirReasonSelectThePartAndChangeNothing)
{
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    Pt(2, 2, QStringLiteral("B"));
    A->WriteShowNameInNameObj(true);
    const QString labelText = LabelOf(A)->GetFormattedName();
    struct Case {
        const char* typed;
        const char* message;
        const char* selected;
    };
    const Case cases[] = {
        {"", "Der Name muss mindestens 1 Zeichen lang sein.\r\nLeere Namen sind nicht erlaubt.", ""},
        {"_A", "Der Name enthält ein ungültiges Zeichen.", "_"},
        {"A$b", "Der Name enthält ein ungültiges Zeichen.", "$"},
        {"B", "Dieser Name wurde schon für ein anderes Objekt verwendet.", "B"},
    };
    for (const Case& c : cases) {
        Open(A);
        ui.ExpectMessage(ModalResult::OK);
        EXPECT_FALSE(Rename(QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(MessageTexts().value(MessageTexts().size() - 1), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(Selected(), QString::fromUtf8(c.selected)) << c.typed;
        EXPECT_EQ(A->Name(), QStringLiteral("A")) << c.typed;
        EXPECT_EQ(LabelOf(A)->GetFormattedName(), labelText) << c.typed;
        EXPECT_FALSE(dlg->result() == QDialog::Accepted) << c.typed;
    }
}

// "Okay" clicked with a name refused: after the message the keys go to the field, which shows the
// part to mend selected, so typing replaces it at once.
TEST_F(ObjNameDlgTest, AfterARefusedNameTheKeysGoToTheField)
{
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    Pt(2, 2, QStringLiteral("B"));
    Open(A);
    dlg->show();
    dlg->activateWindow();
    QApplication::processEvents();
    dlg->FormatEdit1->selectAll();
    dlg->FormatEdit1->textCursor().insertText(QStringLiteral("B"));
    dlg->OkBtn->setFocus();   // as the mouse leaves it
    ui.ExpectMessage(ModalResult::OK);
    dlg->OkBtn->click();
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(dlg->focusWidget(), dlg->FormatEdit1);
    QTest::keyClicks(dlg->focusWidget(), QStringLiteral("C"));
    EXPECT_EQ(dlg->FormatEdit1->LineText(), QStringLiteral("C"));
    dlg->OkBtn->click();
    EXPECT_EQ(A->Name(), QStringLiteral("C"));
}

TEST_F(ObjNameDlgTest, AcceptedNamesDropBlanksKeepInnerUnderscoresAndTheOwnName)
{
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"P 1", "P1"}, {"P_b", "P_b"}, {"P_b", "P_b"}, {"A", "A"}};
    for (const auto& c : cases) {
        Open(A);
        EXPECT_TRUE(Rename(QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(A->Name(), QString::fromUtf8(c.name));
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        ASSERT_NE(LabelOf(A), nullptr);
        EXPECT_TRUE(A->ShowNameInNameObj());
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ObjNameDlgTest, ANameKeptForADeletedObjectClashesWithAnExplanation)
{
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    TGPoint* B = Pt(2, 2, QStringLiteral("B"));
    list->InvalidateObject(B);
    ASSERT_EQ(B->Name(), QStringLiteral("_B"));
    Open(A);
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_FALSE(Rename(QStringLiteral("B")));
    EXPECT_TRUE(MessageTexts().value(0).startsWith(QStringLiteral("Dieser Name wurde schon")));
    EXPECT_GT(MessageTexts().value(0).size(), QStringLiteral("Dieser Name wurde schon für ein anderes Objekt verwendet.").size());
    // Undo brings the object back under its own name.
    list->RevalidateObject(B);
    EXPECT_EQ(B->Name(), QStringLiteral("B"));
}

TEST_F(ObjNameDlgTest, ARenameReachesEveryTermAndTheLabelTakesTheFormat)
{
    TGPoint* A = Pt(2, 1, QStringLiteral("A"));
    TGTermObj* T = Term(QStringLiteral("x(A)+1"));
    Open(A);
    dlg->FormatEdit1->selectAll();
    dlg->FormatEdit1->textCursor().insertText(QStringLiteral("Q"));
    dlg->FormatEdit1->selectAll();
    dlg->SB_Fett->click();
    dlg->FormatEdit1->moveCursor(QTextCursor::End);
    dlg->SB_Tiefgestellt->setChecked(true);
    dlg->FormatEdit1->textCursor().insertText(QStringLiteral("2"));
    ASSERT_TRUE(dlg->OkClick());
    EXPECT_EQ(A->Name(), QStringLiteral("Q2"));
    EXPECT_EQ(T->GetTermString().remove(QLatin1Char(' ')), QStringLiteral("x(Q2)+1"));
    EXPECT_DOUBLE_EQ(T->GetValue(0), 3.0);
    const QString html = A->GetFormattedName();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<sub>"))) << html.toStdString();

    // Shown again, the dialog offers the label's format; the sub- and superscript buttons
    // exclude each other.
    Open(A);
    EXPECT_EQ(dlg->FormatEdit1->HtmlText(), html);
    dlg->SB_Hochgestellt->setChecked(true);
    EXPECT_FALSE(dlg->SB_Tiefgestellt->isChecked());
}

// Making the dialog (the editor does at its start, the viewer when it opens one) gives the labels
// the text area of its edit to lay their text out in: a label read afterwards takes it.
TEST_F(ObjNameDlgTest, LabelsAreLaidOutInTheTextAreaOfTheDialogsEdit)
{
    ResetSettings();
    ASSERT_EQ(TGName::NameRenderSize(), (TPoint{210, 70}));
    for (TObjNameDlg::TBuild build : {TObjNameDlg::TBuild::Editor, TObjNameDlg::TBuild::Viewer}) {
        ResetSettings();
        TObjNameDlg made(nullptr, build);
        const QRect area = made.FormatEdit1->contentsRect();
        EXPECT_LT(area.width(), TGName::NameEditSize.x);
        EXPECT_EQ(TGName::NameRenderSize(), (TPoint{area.width(), area.height()}));
    }
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    A->WriteShowNameInNameObj(true);
    auto* label = static_cast<TGTextObj*>(LabelOf(A));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->RenderWin, TGName::NameRenderSize());
}

TEST_F(ObjNameDlgTest, OnlyAnAngleOffersTheSpecialCharacters)
{
    TGPoint* A = Pt(0, 0, QStringLiteral("A"));
    TGPoint* B = Pt(3, 0, QStringLiteral("B"));
    TGPoint* C = Pt(0, 3, QStringLiteral("C"));
    auto* w = static_cast<TGAngle*>(list->InsertObject(NewGeoObj<TGAngle>(list.get(), B, A, C, true)));
    Open(w);
    EXPECT_TRUE(dlg->Btn_SpecialChars->isEnabled());
    Open(A);
    EXPECT_FALSE(dlg->Btn_SpecialChars->isEnabled());
}

TEST_F(ObjNameDlgTest, TheViewersBuildRefusesEveryClashAndShowsTheNameByChoice)
{
    TGPoint* A = Pt(0, 0, QStringLiteral("A"));
    TGPoint* B = Pt(3, 0, QStringLiteral("B"));
    TGPoint* C = Pt(0, 3, QStringLiteral("C"));
    auto* w = static_cast<TGAngle*>(list->InsertObject(NewGeoObj<TGAngle>(list.get(), B, A, C, true)));
    w->PatchName(QStringLiteral("w"));

    // A point never takes an angle's name, in neither build (terms would become ambiguous),
    // and an angle never takes a point's.
    for (const auto build : {TObjNameDlg::TBuild::Viewer, TObjNameDlg::TBuild::Editor}) {
        Open(A, build);
        ui.ExpectMessage(ModalResult::OK);
        EXPECT_FALSE(Rename(QStringLiteral("w")));
        EXPECT_EQ(A->Name(), QStringLiteral("A"));
        Open(w, build);
        ui.ExpectMessage(ModalResult::OK);
        EXPECT_FALSE(Rename(QStringLiteral("B")));
        EXPECT_EQ(w->Name(), QStringLiteral("w"));
    }
    Open(A, TObjNameDlg::TBuild::Viewer);
    EXPECT_EQ(dlg->Btn_SpecialChars, nullptr);
    ASSERT_NE(dlg->CBShowName, nullptr);
    dlg->CBShowName->setChecked(false);
    EXPECT_TRUE(Rename(QStringLiteral("v")));
    EXPECT_EQ(A->Name(), QStringLiteral("v"));
    ASSERT_NE(LabelOf(A), nullptr);
    EXPECT_FALSE(LabelOf(A)->ShowsAlways());

    // Beyond the 256 name characters the viewer refuses what the editor takes; a Greek letter counts as
    // its Symbol-font letter there, so a Greek name is kept.
    Open(C, TObjNameDlg::TBuild::Viewer);
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_FALSE(Rename(QStringLiteral("C\u221E")));
    EXPECT_EQ(Selected(), QStringLiteral("\u221E"));
    Open(C);
    EXPECT_TRUE(Rename(QStringLiteral("C\u221E")));
    Open(w, TObjNameDlg::TBuild::Viewer);
    EXPECT_TRUE(Rename(QStringLiteral("α")));
    EXPECT_EQ(w->Name(), QStringLiteral("α"));
}

// An object that a term names takes no name that the term could not be read back with: a name
// of other characters, one that starts with a digit, a word of the term language. Of every kind of
// owner (a term object, a graph, an exercise check, a group's condition) and in both builds the
// rename is refused with its reason and changes nothing; an object no term names takes such a
// name. What is then saved reads back whole and saves the same again.
TEST_F(ObjNameDlgTest, AnObjectATermNamesTakesNoNameTheTermCannotBeReadWith)
{
    const auto point = [](int id, const char* name) {
        return QStringLiteral("<Point id=\"%1\" name=\"%2\"><position x=\"%1\" y=\"1\"/></Point>")
            .arg(id)
            .arg(QLatin1String(name))
            .toUtf8();
    };
    const QByteArray doc =
        "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"x\"><header><created prog_name=\"TARVIK Planora\" "
        "prog_version=\"3.8.0.0\"/><edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/></header>"
        "<windowdata><log_window xmin=\"-4\" xmax=\"4\" ymin=\"-3\" ymax=\"3\"/><scr_window width=\"400\" "
        "height=\"300\"/></windowdata><objlist>" +
        point(1, "A") + point(2, "B") + point(3, "C") + point(4, "D") + point(5, "E") +
        "<Term id=\"6\" name=\"T1\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><position x=\"-3\" "
        "y=\"2\" width=\"150\" height=\"33\"/><value term=\"x(A)+d(A;E)\" comment=\"\"/></Term>"
        "<Graph id=\"7\" name=\"f\" trace_status=\"3\" term=\"x+y(B)\"><appearance/></Graph>"
        "<CheckControl id=\"8\" name=\"go1\"><appearance visible=\"false\"/><cc_data term=\"x(C) &amp;lt; 5\" "
        "vars=\"\" hint=\"\"/></CheckControl>"
        "</objlist><grouplist><group id=\"0\" comment=\"c\" condition=\"x(D) &lt; 5\"/></grouplist></qv:drawing>";
    const QDateTime kNow(QDate(2026, 12, 18), QTime(0, 0));
    std::unique_ptr<TValTabData> state;
    ASSERT_EQ(ReadGeoData(doc, list, state).Code(), 0);
    host.drawing = list.get();
    const auto named = [&](const char* name) { return list->GetGeoObjByName(QString::fromLatin1(name)); };
    const QString reason = QStringLiteral("Dieses Objekt wird in einem Term genannt; dort könnte es mit diesem Namen "
                                          "nicht mehr gelesen werden.");
    const char* const unreadable[] = {"Z#", "Z´", "`Z", "1Z", "pi", "x", "e", "sin", "Radius", "IF"};
    for (const TObjNameDlg::TBuild build : {TObjNameDlg::TBuild::Editor, TObjNameDlg::TBuild::Viewer})
        for (const char* owner : {"A", "B", "C", "D", "E"})
            for (const char* typed : unreadable) {
                SCOPED_TRACE(std::string(owner) + " as " + typed);
                TGeoObj* GO = named(owner);
                ASSERT_NE(GO, nullptr);
                Open(GO, build);
                ui.ExpectMessage(ModalResult::OK);
                EXPECT_FALSE(Rename(QString::fromUtf8(typed)));
                EXPECT_TRUE(MessageTexts().value(MessageTexts().size() - 1).startsWith(reason))
                    << MessageTexts().value(MessageTexts().size() - 1).toStdString();
                EXPECT_EQ(GO->Name(), QString::fromLatin1(owner));
            }
    // Names a term reads back are taken, and so is any name of an object no term names.
    const std::pair<const char*, const char*> taken[] = {{"A", "A2"}, {"B", "B_b"}, {"C", "C'"}, {"D", "Dx"},
                                                          {"E", "Ecke"}, {"go1", "1#"}};
    for (const auto& [owner, name] : taken) {
        Open(named(owner));
        EXPECT_TRUE(Rename(QString::fromUtf8(name))) << name;
        EXPECT_NE(named(name), nullptr) << name;
    }
    EXPECT_EQ(static_cast<TGTermObj*>(named("T1"))->GetTermString().remove(QLatin1Char(' ')), QStringLiteral("x(A2)+d(A2;Ecke)"));

    QByteArray saved;
    ASSERT_TRUE(BuildGeoFileBytes(*list, nullptr, false, 0, saved, kNow));
    const int count = list->Count();
    ASSERT_EQ(ReadGeoData(saved, list, state).Code(), 0) << saved.toStdString();
    host.drawing = list.get();
    EXPECT_EQ(list->Count(), count);
    QByteArray savedAgain;
    ASSERT_TRUE(BuildGeoFileBytes(*list, nullptr, false, 0, savedAgain, kNow));
    EXPECT_EQ(saved, savedAgain);
}

} // namespace
} // namespace termformtest
