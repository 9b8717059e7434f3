// The Riemann-sum dialog and the mapping edit dialog on the real main window: objects clicked in
// the drawing go into the open dialog's active field, the answers and the one result message go
// to the window, faulty terms are refused before anything is sent.
#include "AssistDialogsTestEnv.h"

#include "constructions/GAffinMapping.h"
#include "constructions/GMappings.h"
#include "dialogs/EditMappingDlg.h"
#include "dialogs/RiemannForm.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/GTermPoint.h"

#include <QLabel>
#include <QRadioButton>

#include <numbers>

namespace mainwintest {
namespace {

// Opens the Riemann-sum dialog and the matrix dialog through the window's openers, feeds them by
// keys and clicks in the drawing, and checks what reaches the host. A dialog puts its texts into
// numbered string slots and then sends one command message, whose last number is 1 for accepted
// terms and 0 otherwise. While it waits for clicks the window holds it as the active term window
// and must drop it when it closes. The command has to be running before a dialog is opened.
class RiemannForm : public AssistDialogsTest {
protected:
    TRiemannForm& Open(const QString& count)
    {
        EXPECT_TRUE(window->Mode().SetNewModus(CMD_RIEMANN_SUM, TSpBtn::None, true, true));
        openers->OpenRiemannDialog(count);
        return openers->RiemannWin();
    }
};

TEST_F(RiemannForm, ClickedSliderGoesIntoTheCountAndTheKindGivesTheSumType)
{
    TGNumberObj* S = Slider(QStringLiteral("n"), 3);
    struct Case {
        int index;   // -1: as preselected
        const char* type;
    };
    // The first case leaves the kind alone and expects type "1", which shows that the second kind
    // is preselected. The others choose it, and the type sent is the chosen index as text.
    for (const Case& c : {Case{-1, "1"}, Case{0, "0"}, Case{1, "1"}}) {
        SCOPED_TRACE(c.index);
        // Sent() is compared with a complete list below, so messages of the previous case must be
        // gone.
        host->sent.clear();
        TRiemannForm& dlg = Open(QStringLiteral("4"));
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_EQ(window->TermDialogs().ActiveTermWin(), &dlg);
        EXPECT_EQ(dlg.EditTerm->LineText(0), QStringLiteral("4"));
        EXPECT_EQ(dlg.HelpContext, CMD_RIEMANN_SUM);
        if (c.index >= 0)
            dlg.SetItemIndex(c.index);
        else
            EXPECT_EQ(dlg.ItemIndex(), 1);
        dlg.EditTerm->ClearText();
        QTest::keyClicks(dlg.EditTerm, QStringLiteral("2*"));
        // The clicked slider goes in at the cursor, behind the typed "2*", and the cursor must end
        // up behind it so that typing can go on.
        ClickBox(*S);
        EXPECT_EQ(dlg.EditTerm->LineText(0), QStringLiteral("2*") + S->MeasureText());
        EXPECT_EQ(dlg.EditTerm->ActCursorPos(), QPoint(int(dlg.EditTerm->LineText(0).size()), 0));
        Press(dlg, "OkButton");
        EXPECT_FALSE(dlg.isVisible());
        // The host gets the slider's name n in the term, not its present value 3.
        EXPECT_EQ(host->LastValueWStr(0), QStringLiteral("2*n"));
        EXPECT_EQ(host->LastValueWStr(1), QString::fromLatin1(c.type));
        EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_RIEMANN_SUM, 1}}));
        EXPECT_EQ(window->TermDialogs().ActiveTermWin(), nullptr);
        // Ends the command so that the next case can start it afresh.
        window->Mode().Reset2DragMode();
    }
}

TEST_F(RiemannForm, ProposedCountIsSelectedSoThatTypingReplacesIt)
{
    TRiemannForm& dlg = Open(QStringLiteral("4"));
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.EditTerm->SelPlainText().join(QString()), QStringLiteral("4"));
    // If the proposed "4" were not selected, the keys would add to it and leave "410" or "104".
    QTest::keyClicks(dlg.EditTerm, QStringLiteral("10"));
    EXPECT_EQ(dlg.EditTerm->LineText(0), QStringLiteral("10"));
    Press(dlg, "CancelButton");
    window->Mode().Reset2DragMode();
}

TEST_F(RiemannForm, UncompilableCountBeepsAndSendsNothingAndCancelSendsZero)
{
    TRiemannForm& dlg = Open(QStringLiteral("4"));
    // An open bracket with nothing in it does not compile. The dialog then has to stay open and
    // active so that the term can be corrected.
    dlg.EditTerm->SetPlainText(QStringLiteral("2*("));
    ui.ExpectMessage(ModalResult::OK);
    Press(dlg, "OkButton");
    EXPECT_EQ(ui.BeepCount(), 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(host->sent.empty());
    EXPECT_EQ(window->TermDialogs().ActiveTermWin(), &dlg);

    // Cancel does not check the count, so even an empty field closes the dialog. The sent list was
    // not cleared in between, so the single message below also shows that the refused Okay sent
    // nothing.
    dlg.EditTerm->ClearText();
    Press(dlg, "CancelButton");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_RIEMANN_SUM, 0}}));
}

class EditMappingDlg : public AssistDialogsTest {
protected:
    // x' = 2x, y' = y + 1 as six terms.
    TGAffinMapping* Affinity()
    {
        auto M = std::make_unique<TGAffinMapping>();
        // The terms go column by column: (2, 0) is multiplied by x, (0, 1) by y, and (0, 1) is the
        // shift.
        M->InitGenTerms(&D(), {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                               QStringLiteral("0"), QStringLiteral("1")});
        return static_cast<TGAffinMapping*>(D().InsertObject(std::move(M)));
    }
    TEditMappingDlg& OpenEditable(TGeoObj& mapping)
    {
        EXPECT_TRUE(window->Mode().SetNewModus(CMD_EDIT_MAPPING, TSpBtn::None, true, true));
        EXPECT_TRUE(openers->OpenMappingEditDialog(mapping.GeoNum()));
        TEditMappingDlg* dlg = openers->EditMappingDlg();
        EXPECT_NE(dlg, nullptr);
        return *dlg;
    }
};

TEST_F(EditMappingDlg, RotationIsShownReadOnlyWithOneCentredOk)
{
    TGPoint* C = AddFreePoint(0, 0);
    struct Case {
        double angle;
        double entries[3][2];   // by column c and row r
    };
    // A quarter turn either way; cos(3π/2) is a tiny negative number.
    const Case cases[] = {
        {std::numbers::pi / 2, {{0, 1}, {-1, 0}, {0, 0}}},
        {3 * std::numbers::pi / 2, {{0, -1}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        host->sent.clear();
        TGNumberObj* angle = Slider(QStringLiteral("w"), c.angle);
        auto R = std::make_unique<TGSimiliarity>();
        R->Init(&D(), MapRotation, C, angle);
        TGeoObj* rotation = D().InsertObject(std::move(R));
        bool ran = false;
        // Replaces the modal run. The dialog frees itself after closing, so everything about it
        // has to be checked in here; ran proves that these checks took place.
        openers->RunModal = [&](QDialog& d) {
            ran = true;
            auto& dlg = static_cast<TEditMappingDlg&>(d);
            d.show();
            QApplication::processEvents();
            EXPECT_FALSE(dlg.CanEdit());
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Abbildungsmatrix anschauen"));
            EXPECT_TRUE(dlg.InfoLbl->text().startsWith(QStringLiteral("Die Terme für die Koeffizienten")));
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 2; ++row) {
                    // The expected text comes from a plain 0, so the tiny negative cosine must
                    // show without a minus sign.
                    TTermEdit& field = dlg.Fields.At(col, row);
                    EXPECT_EQ(field.LineText(0), FloatToStrF(c.entries[col][row], FloatFormat::Fixed, 10, 4))
                        << col << row;
                    EXPECT_FALSE(field.isEnabled());
                }
            EXPECT_FALSE(dlg.Cancel_Btn->isVisible());
            // Two pixels of play allow for the rounding of whole-number centres.
            EXPECT_LE(std::abs(dlg.Okay_Btn->geometry().center().x() - dlg.width() / 2), 2);
            EXPECT_EQ(window->TermDialogs().ActiveTermWin(), nullptr);
            Press(dlg, "OkButton");
            return dlg.result();
        };
        // A leftover text is put into the slot first, so that finding it empty afterwards means
        // the dialog cleared it.
        host->SetLastValueWStr(0, QStringLiteral("alt"));
        ASSERT_TRUE(openers->OpenMappingEditDialog(rotation->GeoNum()));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(host->LastValueWStr(0).isEmpty());
        // Okay was pressed, yet the message carries 0, since a matrix that was only looked at
        // changes nothing.
        EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_EDIT_MAPPING, 0}}));
        // It freed itself; the window holds nothing of it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openers->EditMappingDlg(), nullptr);
    }
    // A point is no mapping, so the opener refuses it.
    EXPECT_FALSE(openers->OpenMappingEditDialog(C->GeoNum()));
}

TEST_F(EditMappingDlg, AffinityTakesAClickedSliderAndSendsTheSixTermsInOrder)
{
    TGAffinMapping* M = Affinity();
    TGNumberObj* S = Slider(QStringLiteral("t"), 2);
    TEditMappingDlg& dlg = OpenEditable(*M);
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.CanEdit());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Abbildungsmatrix editieren"));
    EXPECT_EQ(window->TermDialogs().ActiveTermWin(), &dlg);
    EXPECT_EQ(dlg.Fields.ActEdit, dlg.Fields.FormatEdit1);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(dlg.Fields.At(c, r).LineText(0), M->GetMatrixStr(c, r));

    // a31: "1+" typed behind the cleared field, then the slider clicked in.
    TTermEdit& a31 = *dlg.Fields.FormatEdit5;
    FocusIn(a31);
    EXPECT_EQ(dlg.Fields.ActEdit, &a31);
    a31.ClearText();
    QTest::keyClicks(&a31, QStringLiteral("1+"));
    ClickBox(*S);
    EXPECT_EQ(a31.LineText(0), QStringLiteral("1+") + S->MeasureText());
    EXPECT_FALSE(S->IsBlinking());
    // Changed without giving it the focus: Okay has to collect all six fields, not just the active
    // one.
    dlg.Fields.FormatEdit3->SetPlainText(QStringLiteral("3"));
    Press(dlg, "OkButton");
    // The slots follow the numbering of the edits: the third holds the new 3 and the fifth "1+t",
    // where the slider again appears by its name.
    const QStringList expected = {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("3"),
                                  QStringLiteral("1"), QStringLiteral("1+t"), QStringLiteral("1")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(host->LastValueWStr(i), expected[i]) << i;
    EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_EDIT_MAPPING, 1}}));
    // The deletion was only posted, so it is carried out here by hand. From this line on dlg is a
    // dangling reference.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openers->EditMappingDlg(), nullptr);
    // A click after closing reaches no dialog (the window's handler ends the command).
    EXPECT_FALSE(window->TermDialogWaiting());
    window->Mode().Reset2DragMode();
    ClickBox(*S);
    // The slot still holds the text sent with Okay, so the late click added nothing to it.
    EXPECT_EQ(host->LastValueWStr(4), QStringLiteral("1+t"));

    // Freed while it waits for clicks (no hiding first): the window forgets it all the same.
    TEditMappingDlg& again = OpenEditable(*M);
    ASSERT_EQ(window->TermDialogs().ActiveTermWin(), &again);
    delete &again;
    EXPECT_EQ(window->TermDialogs().ActiveTermWin(), nullptr);
    EXPECT_EQ(openers->EditMappingDlg(), nullptr);
    // With no dialog left, both calls have to return without touching the deleted one.
    window->FocusTermDialog();
    window->CloseActiveTermWin();

    // Hidden by the window (Escape in the drawing): freed too.
    OpenEditable(*M);
    window->CloseActiveTermWin();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openers->EditMappingDlg(), nullptr);
}

TEST_F(EditMappingDlg, FaultyCoefficientsDisableOkAndAreRefusedWhereTheyStand)
{
    TGAffinMapping* M = Affinity();
    TGPoint* P = AddFreePoint(1, 1);
    // Q is the image of P under M. A coefficient x(Q) would therefore make M depend on itself,
    // which is the circular case below.
    auto image = std::make_unique<TGMappedPoint>();
    image->Init(&D(), P, M, true);
    TGeoObj* Q = D().InsertObject(std::move(image));
    Q->PatchName(QStringLiteral("Q"));
    Settings().RecursionAllowed = false;
    TEditMappingDlg& dlg = OpenEditable(*M);
    struct Case {
        TTermEdit* field;
        const char* text;
        const char* message;   // the start of the warning
    };
    const Case cases[] = {
        {dlg.Fields.FormatEdit2, "", "Ein Term enthält einen Syntax-Fehler."},
        {dlg.Fields.FormatEdit6, "2*(", "Ein Term enthält einen Syntax-Fehler."},
        {dlg.Fields.FormatEdit5, "x(Q)", "Dieser Term ist ungültig."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the recorded messages, so that exactly one belongs to this case.
        ui.Reset();
        host->sent.clear();
        const QString old = c.field->LineText(0);
        c.field->SetPlainText(QString::fromLatin1(c.text));
        ui.ExpectMessage(ModalResult::OK);
        // Leaving the field is what checks its term, warns, disables Okay and keeps the faulty
        // field active.
        FocusOut(*c.field);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.startsWith(QString::fromUtf8(c.message))) << ui.Messages()[0].text.toStdString();
        EXPECT_FALSE(dlg.Okay_Btn->isEnabled());
        EXPECT_EQ(dlg.Fields.ActEdit, c.field);
        ui.ExpectMessage(ModalResult::OK);
        // The handler is called directly because the button is disabled and cannot be pressed. It
        // has to refuse by itself, with another message and nothing sent.
        dlg.Okay_BtnClick();
        EXPECT_TRUE(host->sent.empty());
        EXPECT_TRUE(dlg.isVisible());
        c.field->SetPlainText(old);
        // Restoring the old text is not enough; the field must be left once more before Okay is
        // enabled again.
        FocusOut(*c.field);
        EXPECT_TRUE(dlg.Okay_Btn->isEnabled());
    }
    // Where recursion is allowed the circular term is refused still: only a graph calls itself.
    Settings().RecursionAllowed = true;
    dlg.Fields.FormatEdit5->SetPlainText(QStringLiteral("x(Q)"));
    ui.Reset();
    ui.ExpectMessage(ModalResult::OK);
    FocusOut(*dlg.Fields.FormatEdit5);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Dieser Term ist ungültig."))) << ui.Messages()[0].text.toStdString();
    EXPECT_FALSE(dlg.Okay_Btn->isEnabled());
    Press(dlg, "CancelButton");
    // Cancel goes through although a faulty term still stands in the fifth field, and its 0 is the
    // only message sent.
    EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_EDIT_MAPPING, 0}}));
}

} // namespace
} // namespace mainwintest
