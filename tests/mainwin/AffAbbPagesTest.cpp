// The affine-map assistant's pages opened by the window's openers: the kind page and its Tags,
// every input page with its texts and the instructions that appear with VisState, the matrix
// page's identity and its posted six terms, the closing pages and the question.
#include "AssistDialogsTestEnv.h"

#include "dialogs/AffAbbClosing.h"
#include "dialogs/AffAbbPages.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace mainwintest {
namespace {

// Runs the affine-map assistant's dialogs through the openers the window itself uses, with no user
// present. Modal pages are answered by a callback put into openers->RunModal: it receives the
// page, checks it, presses a button and hands back the dialog's result, from which the opener
// derives its own return value. Input pages are not modal: the opener returns a pointer, and the
// tests then move the page through its states or its term fields. The window's mode, its active
// term window and the openers' stored position are shared between these steps, so the tests set
// the mode before they check that closing a page clears it.
class AffAbbPages : public AssistDialogsTest {
protected:
    // The headline and every instruction shown have the height their wrapped text needs, one
    // below the other, inside the page.
    static void ExpectEveryTextReadable(TAffAbb_2_Dlg& page, int state)
    {
        // Pending layout and resize events must run first, otherwise the labels would be measured
        // with the geometry of the state before.
        QApplication::processEvents();
        std::vector<const QLabel*> shown{page.Label2};
        for (const QLabel* l : page.Instructions())
            if (l->isVisible())
                shown.push_back(l);
        // Starts above the page, so a first label at top 0 passes. QRect::bottom() is the last row
        // inside the rectangle: a label at top 10 with height 20 gives 29, and the next one may
        // not begin above that.
        int bottom = -1;
        for (const QLabel* l : shown) {
            SCOPED_TRACE(l->text().left(30).toStdString());
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "state " << state;
            // Positions are taken in the page's coordinates, since a label's own position counts
            // from its direct parent and could not be compared with the page's rectangle.
            const QRect r(l->mapTo(&page, QPoint(0, 0)), l->size());
            EXPECT_GE(r.top(), bottom) << "state " << state;
            EXPECT_TRUE(page.rect().contains(r)) << "state " << state;
            bottom = r.bottom();
        }
    }
};

TEST_F(AffAbbPages, KindPageAnswersTheCheckedTagAndPlacesTheAssistant)
{
    struct Case {
        int tag;   // 0: as checked at start; -1: cancelled
        int answer;
    };
    // The first case touches no radio button, so answer 1 comes from the page's initial choice.
    // The last one cancels and must give -1 rather than the tag still checked.
    for (const Case& c : {Case{0, 1}, Case{3, 3}, Case{8, 8}, Case{-1, -1}}) {
        SCOPED_TRACE(c.tag);
        // Stands in for the modal loop. It is set anew in each round because it reads that round's
        // case by reference.
        openers->RunModal = [&](QDialog& d) {
            auto& page = static_cast<TAffAbb_1_Dlg&>(d);
            EXPECT_EQ(page.windowTitle(), QStringLiteral("Assistent für das Erstellen affiner Abbildungen"));
            EXPECT_EQ(page.OKBtn->text(), QStringLiteral("Weiter >>"));
            EXPECT_EQ(page.TagOfCheckedRB(), 1);
            if (c.tag > 0)
                page.RadioOf(c.tag)->setChecked(true);
            // Moved before either button is pressed, so the check after the call shows that the
            // position is kept on cancelling as well as on accepting.
            page.move(120, 80);
            if (c.tag < 0)
                Press(page, "CancelBtn");
            else
                Press(page, "OKBtn");
            return page.result();
        };
        EXPECT_EQ(openers->RunAffAbbKindPage(), c.answer);
        EXPECT_EQ(openers->AffAssPos, QPoint(120, 80));
    }
    // Help on the kind page and on an input page.
    ui.Reset();
    // Built directly rather than by the opener, which would run it modally; the Help button needs
    // only the page. The reset before it makes the count of two help calls cover just these two
    // presses.
    TAffAbb_1_Dlg page(window.get());
    Press(page, "HelpBtn");
    Press(*openers->OpenAffAbbInputPage(5), "HelpBtn");
    const auto help = ui.CallsOf(ScriptedUiService::CallKind::Help);
    ASSERT_EQ(help.size(), 2u);
    for (const auto& call : help)
        EXPECT_EQ(call.helpContext, CMD_DEFINE_AFFINE_MAP);
}

TEST_F(AffAbbPages, EveryInputPageShowsItsTextsAndInstructionsWithVisState)
{
    struct Case {
        int tag;
        const char16_t* caption;
        int labels;
        const char16_t* firstEnds;
    };
    // Kind 8 is absent because its matrix page has term fields in place of this sequence of
    // instructions; it has its own test.
    const Case cases[] = {
        {1, u"Festlegen einer Scherung", 3, u"Ihrer Scherung werden soll."},
        {2, u"Festlegen einer orthogonalen axialen Streckung", 3, u"Ihrer orthogonalen axialen Streckung werden soll."},
        {3, u"Festlegen einer Schrägspiegelung", 3, u"Ihrer Schrägspiegelung werden soll."},
        {4, u"Festlegen einer allgemeinen Achsen-Affinität", 3, u"Achsen-Affinität werden soll."},
        {5, u"Festlegen einer Euler'schen Affinität", 4, u"Euler'schen Affinität werden soll."},
        {6, u"Festlegen einer Affin-Drehung", 5, u"Ihrer Affin-Drehung an."},
        {7, u"Festlegen einer allgemeinen Affinität", 6, u"Geben Sie den ersten Punkt an."},
    };
    // The kind page normally leaves this position behind. Setting it by hand shows that each input
    // page opens where the assistant last stood.
    openers->AffAssPos = QPoint(90, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Needed in each round: cancelling the page at the end of the previous one put the mode
        // back to 0.
        window->Mode().SetNewModus(CMD_DEFINE_AFFINE_MAP, TSpBtn::None, true, true);
        TAffAbb_2_Dlg* page = openers->OpenAffAbbInputPage(c.tag);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(page->pos(), openers->AffAssPos);
        EXPECT_EQ(window->TermDialogs().ActiveTermWin(), page);
        // The window brings the page back without a field to focus.
        window->FocusTermDialog();
        EXPECT_EQ(page->windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(page->PatchStr(), AssistText(AffAbbKindOf(c.tag)->Name));
        EXPECT_EQ(page->Label2->palette().color(QPalette::WindowText), QColor(Qt::blue));
        const auto& labels = page->Instructions();
        ASSERT_EQ(int(labels.size()), c.labels);
        EXPECT_TRUE(labels[0]->text().endsWith(QString::fromUtf16(c.firstEnds))) << labels[0]->text().toStdString();
        for (const QLabel* l : labels) {
            EXPECT_TRUE(l->font().bold());
            EXPECT_FALSE(l->text().contains(QLatin1Char('#')));
        }
        // A page with n instructions has n + 1 states. With three, state 1 shows the first, state
        // 2 the first two, state 3 all of them, and state 4 adds no text but enables the OK
        // button.
        for (int state = 1; state <= c.labels + 1; ++state) {
            // State 1 is not set, so the first round checks the state in which the page opens.
            if (state > 1)
                page->SetVisState(state);
            EXPECT_EQ(page->VisState(), state);
            for (int k = 1; k <= c.labels; ++k)
                EXPECT_EQ(labels[std::size_t(k - 1)]->isVisible(), state > k - 1) << state << " " << k;
            EXPECT_EQ(page->OKBtn->isEnabled(), state == c.labels + 1) << state;
            ExpectEveryTextReadable(*page, state);
        }
        // The page is still read after this, so closing may hide it but must not delete it at
        // once.
        Press(*page, "CancelBtn");
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(window->Mode().Modus(), 0);
        EXPECT_EQ(window->TermDialogs().ActiveTermWin(), nullptr);
    }
}

TEST_F(AffAbbPages, MatrixPageStartsAtTheIdentityAndPostsTheSixTerms)
{
    TGNumberObj* S = Slider(QStringLiteral("k"), 2);
    window->Mode().SetNewModus(CMD_DEFINE_AFFINE_MAP, TSpBtn::None, true, true);
    auto* page = dynamic_cast<TAffAbb_2e_Dlg*>(openers->OpenAffAbbInputPage(8));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Festlegen einer affinen Abbildung durch eine Matrix"));
    EXPECT_EQ(page->Label12->text(), QStringLiteral("Der \"Weiter\"-Knopf ist nur aktiviert, wenn alle 6 Koeffizienten "
                                                    "gültige Konstanten oder Terme enthalten."));
    EXPECT_TRUE(page->OKBtn->isEnabled());
    // At takes the column first. Columns 0 and 1 form the 2x2 part, with "1" at (0,0) and (1,1);
    // column 2 is the shift and starts as "0" in both rows.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(page->Fields.At(c, r).LineText(0), c == r ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(page->Fields.ActEdit, page->Fields.FormatEdit1);

    TTermEdit& a22 = *page->Fields.FormatEdit4;
    a22.ClearText();
    // Leaving an empty field brings up a message, which has to be scripted before the focus goes.
    ui.ExpectMessage(ModalResult::OK);
    FocusOut(a22);
    EXPECT_FALSE(page->OKBtn->isEnabled());
    // The rejected field becomes the active one again, so the user is led back to what needs
    // correcting.
    EXPECT_EQ(page->Fields.ActEdit, &a22);
    a22.SetPlainText(QStringLiteral("1"));
    // The next field gains the focus before the old one's loss is handled. As a22 is valid again,
    // handling that loss must leave the active field at FormatEdit5.
    FocusIn(*page->Fields.FormatEdit5);
    FocusOut(a22);
    EXPECT_TRUE(page->OKBtn->isEnabled());
    EXPECT_EQ(page->Fields.ActEdit, page->Fields.FormatEdit5);
    // Emptied so that the text the clicked object inserts is the field's whole content and can be
    // compared exactly.
    page->Fields.FormatEdit5->ClearText();
    // The executor hands a clicked object to the waiting page.
    window->AddObjToTermDialog(*S);
    EXPECT_EQ(page->Fields.FormatEdit5->LineText(0), S->MeasureText());
    Press(*page, "OKBtn");
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(host->posted, (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_DEFINE_AFFINE_MAP, 0}}));
    // Terms are stored column by column, so index 4 is the first entry of the shift column. It
    // arrives as the name k, not as the slider's value 2.
    const QStringList expected = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("1"), QStringLiteral("k"), QStringLiteral("0")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(host->LastValueWStr(i), expected[i]) << i;
}

TEST_F(AffAbbPages, ClosingPagesCarryTheKindAndOnlyTheTickedSuccessReturnsOk)
{
    const QString kind = AssistText(AT_NameObliqueReflection);
    // Both rounds press the same button, so only the check box can make the difference in the
    // returned value.
    for (bool tick : {false, true}) {
        openers->RunModal = [&](QDialog& d) {
            auto& page = static_cast<TAffAbb_3_Dlg&>(d);
            EXPECT_EQ(page.windowTitle(), QStringLiteral("Festlegen einer ") + kind);
            EXPECT_EQ(page.Label2->text(), QStringLiteral("Die Erstellung der gewünschten ") + kind +
                                               QStringLiteral(" war erfolgreich."));
            EXPECT_TRUE(page.Label3->text().contains(QStringLiteral(" Knopf \"Objekt abbilden mit...\" auf der "
                                                                    "Werkzeugleiste \"Abbildungen\" und wählen")));
            page.CheckBox1->setChecked(tick);
            Press(page, "FinishBtn");
            return page.result();
        };
        EXPECT_EQ(openers->RunAffAbbSuccessPage(kind), tick);
    }
    // Collects titles and label texts of both pages in one list, which is why the error heading is
    // expected twice while each message needs to appear only once.
    QStringList seen;
    openers->RunModal = [&](QDialog& d) {
        seen << d.windowTitle();
        // Finding the labels by type lets one callback serve both pages without knowing their
        // classes.
        for (const QLabel* l : d.findChildren<QLabel*>())
            seen << l->text();
        Press(d, "FinishBtn");
        return d.result();
    };
    openers->RunAffAbbFailurePage(kind);
    openers->RunAffAbbExistsPage(kind);
    EXPECT_EQ(seen.count(QStringLiteral("Fehler !!!")), 2);
    EXPECT_TRUE(seen.contains(QStringLiteral("Sie können die Definition der gewünschten ") + kind +
                              QStringLiteral(" jederzeit wiederholen.")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Die Erstellung der gewünschten ") + kind +
                              QStringLiteral(" ist fehlgeschlagen, weil diese Abbildung schon in Ihrer Zeichnung "
                                             "vorhanden ist.")));
}

TEST_F(AffAbbPages, QuestionNamesPointAndLineAndAnswersTheChoice)
{
    // With -1 no button is touched and the preselected first one answers, hence max(-1, 0) = 0.
    // Otherwise the answer is the index of the checked button, so checking the third returns 2.
    for (int choice : {-1, 0, 1, 2}) {
        SCOPED_TRACE(choice);
        openers->RunModal = [&](QDialog& d) {
            auto& ask = static_cast<TAskUser1Dlg&>(d);
            EXPECT_EQ(ask.windowTitle(), QStringLiteral("Planora braucht Ihre Hilfe!"));
            EXPECT_TRUE(ask.Label1->text().startsWith(
                QStringLiteral("Planora kann nicht entscheiden, ob der Punkt B' wirklich immer auf der Geraden g liegen")));
            EXPECT_TRUE(ask.RadioButton1->isChecked());
            QRadioButton* choices[] = {ask.RadioButton1, ask.RadioButton2, ask.RadioButton3};
            if (choice >= 0)
                choices[choice]->setChecked(true);
            Press(ask, "Button1");
            return ask.result();
        };
        EXPECT_EQ(openers->RunAskUser1(QStringLiteral("B'"), QStringLiteral("g")), std::max(choice, 0));
    }
}

} // namespace
} // namespace mainwintest
