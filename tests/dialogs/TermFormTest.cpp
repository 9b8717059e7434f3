// The term dialogs' shared protocol: the term check with its German messages and cursor
// placement, the constant tests, switching the input collection to term objects and back, and
// inserting a picked object's reference. The value dialog serves as the concrete form.
#include "TermFormTestHost.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/ValueDlg.h"
#include "constructions/GFunktion.h"
#include "math/TermTree.h"

namespace termformtest {
namespace {

class TermFormBaseTest : public ValueDlgFixture {
protected:
    TTermEdit& Field(const QString& text)
    {
        dlg->Edit1->SetPlainText(text);
        return *dlg->Edit1;
    }
    bool Check(const QString& text) { return dlg->ValidTermIn(Field(text), *list); }
    // Opens the dialog for cmd with the context object edited.
    void OpenFor(int cmd, TGeoObj* edited)
    {
        host.Enter(cmd);
        host.popupObj = edited;
        dlg->show();
    }
};

TEST_F(TermFormBaseTest, EmptyTermIsRefusedAlsoWhenOnlyBlanks)
{
    for (const QString& text : {QString(), QStringLiteral("   ")}) {
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        EXPECT_FALSE(Check(text)) << text.toStdString();
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
        EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_EmptyTerm));
        EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Ein leerer Term ist hier nicht zulässig."));
    }
}

// The message is the term's own; the field selects what it points at: the unknown name, the
// character that stands wrong, or (at the text's end) the cursor stands there.
TEST_F(TermFormBaseTest, CompileErrorShowsTheTermsMessageAndSelectsThePartThatIsWrong)
{
    Pt(1, 2, QStringLiteral("A"));
    const struct {
        const char* text;   // the field keeps its blanks while the term's positions count without them
        int message;
        const char* selected;
    } cases[] = {
        {"3+*4", RS_FactorExpected, "*"},           {"3 +  * 4", RS_FactorExpected, "*"},
        {"2*foo+1", RS_UnknownIdentifier, "foo"},   {"x(A) + 2 * Zeta1", RS_UnknownIdentifier, "Zeta1"},
        {"2pi", RS_SyntaxError, "pi"},              {"2+", RS_SummandExpected, ""},
        {"x(A)+(1", RS_CloseBracketExpected, ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        TTBaum probe(&list->Terms(), Rad);
        probe.BuildTree(QString(text).remove(u' '));
        ASSERT_EQ(probe.status, tbCompError);
        ASSERT_TRUE(probe.error_str.endsWith(TermMessage(c.message))) << probe.error_str.toStdString();

        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        TTermEdit& field = Field(text);
        field.SelectActualLine();
        EXPECT_FALSE(dlg->ValidTermIn(field, *list));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, probe.error_str);
        // A long term runs over several rows of the field, which its lines hold one after another.
        QString shown;
        for (int y = 0; y < field.LineCount(); ++y)
            shown += field.LineText(y);
        const auto at = [&](TPoint p) {
            int n = p.x;
            for (int y = 0; y < p.y; ++y)
                n += field.Core().LineLength(y);
            return n;
        };
        const TSelection sel = field.ActSelection();
        const QString selected =
            field.Core().HasSelection() ? shown.mid(at(sel.Start), at(sel.Ende) - at(sel.Start)) : QString();
        EXPECT_EQ(selected, QString::fromUtf8(c.selected));
        if (c.selected[0] == 0) {
            EXPECT_FALSE(field.Core().HasSelection());
            const QPoint cursor = field.ActCursorPos();
            EXPECT_EQ(at(TPoint{cursor.x(), cursor.y()}), int(shown.size()));
        }
    }
}

TEST_F(TermFormBaseTest, TermNamingTheEditedObjectOrADescendantIsCircular)
{
    TGTermObj* T1 = Term(QStringLiteral("2"));
    TGTermObj* T2 = Term(QStringLiteral("T1*2"));
    ASSERT_EQ(T1->Name(), QStringLiteral("T1"));
    ASSERT_TRUE(T2->Parent.Contains(T1));
    OpenFor(CMD_EDIT_TERM, T1);
    ASSERT_EQ(dlg->EditedObj(), T1);
    const int parentsBefore = T1->Parent.Count();

    Settings().RecursionAllowed = false;
    for (const QString& text : {QStringLiteral("1 + T2"), QStringLiteral("T1+1")}) {
        SCOPED_TRACE(text.toStdString());
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        TTermEdit& field = Field(text);
        EXPECT_FALSE(dlg->ValidTermIn(field, *list));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_CircularLink));
        // The cursor stands on the offending name.
        EXPECT_EQ(field.LineText(0).mid(field.ActCursorPos().x(), 1), QStringLiteral("T"));
        EXPECT_EQ(T1->Parent.Count(), parentsBefore);
        EXPECT_FALSE(T1->Parent.Contains(T2));
    }

    // Recursion allowed, a term object still may not stand in a cycle: only a graph calls itself.
    Settings().RecursionAllowed = true;
    ui.Reset();
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_FALSE(Check(QStringLiteral("1+T2")));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_CircularLink));
    EXPECT_FALSE(T1->Parent.Contains(T2));
    EXPECT_TRUE(list->CheckLinks().isEmpty());
}

// Where recursion is allowed a graph may call itself, and the user decides; a graph that names its
// own descendant (a graph calling it, a point on it) closes another cycle and is refused, with
// the cursor on that name.
TEST_F(TermFormBaseTest, OnlyAGraphsCallOfItselfIsAskedAboutWhereRecursionIsAllowed)
{
    auto* f = static_cast<TGFunktion*>(list->InsertObject(NewGeoObj<TGFunktion>(list.get(), QStringLiteral("x/2"))));
    f->PatchName(QStringLiteral("f"));
    auto* g = static_cast<TGFunktion*>(list->InsertObject(NewGeoObj<TGFunktion>(list.get(), QStringLiteral("f(x)+1"))));
    g->PatchName(QStringLiteral("g"));
    ASSERT_TRUE(g->Parent.Contains(f));
    OpenFor(CMD_EDIT_FUNCTION, f);
    ASSERT_EQ(dlg->EditedObj(), f);
    Settings().RecursionAllowed = true;
    enum class Told { Nothing, Question, Refusal };
    const struct {
        const char* text;
        Told told;
    } cases[] = {
        {"if(x < 1; 1; x*f(x-1))", Told::Question},
        {"if(x<1;1;x*f(x-1))", Told::Question},
        {"g(x)-1", Told::Refusal},
        {"if(x < 1; 1; x*f(x-1)) + g(0)", Told::Refusal},
        {"x + 1", Told::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui.Reset();
        if (c.told != Told::Nothing)
            ui.ExpectMessage(c.told == Told::Question ? ModalResult::Yes : ModalResult::OK);
        TTermEdit& field = Field(QString::fromLatin1(c.text));
        EXPECT_EQ(dlg->ValidTermIn(field, *list), c.told != Told::Refusal);
        ASSERT_EQ(ui.Messages().size(), c.told == Told::Nothing ? 0u : 1u);
        if (c.told == Told::Question) {
            EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_RecursionQuestion));
        }
        if (c.told == Told::Refusal) {
            EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_CircularLink));
            EXPECT_EQ(field.LineText(0).mid(field.ActCursorPos().x(), 1), QStringLiteral("g"));
        }
        EXPECT_FALSE(f->Parent.Contains(g));
    }
    EXPECT_TRUE(list->CheckLinks().isEmpty());
}

TEST_F(TermFormBaseTest, RecursionCheckKeepsTheParentsTheEditedObjectHad)
{
    TGPoint* A = Pt(1, 2, QStringLiteral("A"));
    TGPoint* B = Pt(3, 4, QStringLiteral("B"));
    TGTermObj* T1 = Term(QStringLiteral("x(A)"));
    ASSERT_TRUE(T1->Parent.Contains(A));
    OpenFor(CMD_EDIT_TERM, T1);
    // A is named again and stays a parent; B is linked for the check only.
    EXPECT_TRUE(Check(QStringLiteral("x(A)*2+y(B)")));
    EXPECT_TRUE(T1->Parent.Contains(A));
    EXPECT_TRUE(A->Children.Contains(T1));
    EXPECT_FALSE(T1->Parent.Contains(B));
    EXPECT_FALSE(B->Children.Contains(T1));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(TermFormBaseTest, PlainAngleConstantAsksWhetherRadiansAreMeant)
{
    Pt(1, 2, QStringLiteral("A"));
    struct Case {
        int cmd;
        const char16_t* text;
        bool asks;
    };
    const Case cases[] = {
        {CMD_ANGLE_LINE, u"30", true},   {CMD_ANGLE_RAY, u"30", true},  {CMD_EDIT_ANGLE, u"30", true},
        {CMD_ANGLE_LINE, u"30°", false}, {CMD_ANGLE_LINE, u"x(A)", false}, {CMD_RADIUS_CIRCLE, u"30", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " in " + std::to_string(c.cmd));
        host.modus = c.cmd;
        ui.Reset();
        if (c.asks) {
            ui.ExpectMessage(ModalResult::No);
            EXPECT_FALSE(Check(text));
            ui.ExpectMessage(ModalResult::Yes);
        }
        EXPECT_TRUE(Check(text));
        ASSERT_EQ(ui.Messages().size(), c.asks ? 2u : 0u);
        if (c.asks) {
            EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Confirmation);
            EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_AngleWithoutDegree));
            EXPECT_EQ(ui.Messages()[0].helpContext, 27014);
            EXPECT_TRUE(ui.Messages()[0].buttons.testFlag(MsgDlgBtn::Help));
        }
    }
}

TEST_F(TermFormBaseTest, TermWithoutAnyValueIsRefused)
{
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_FALSE(Check(QStringLiteral("sqrt(x-1000)")));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_NoValues));
    // One value in the visible range is enough.
    EXPECT_TRUE(Check(QStringLiteral("sqrt(x)")));
}

// A refused term leaves nothing in the drawing, however often it is typed: neither the angle nor
// the width or distance that its compile made; an accepted one keeps its measurements, once. An
// angle of a repeated point is refused with the angle's message at the repeated name.
TEST_F(TermFormBaseTest, ARefusedTermLeavesNoMeasurementBehind)
{
    Pt(-2, 0, QStringLiteral("A"));
    Pt(2, 0, QStringLiteral("B"));
    Pt(0, 3, QStringLiteral("C"));
    const int count = list->Count();
    const struct {
        const char* text;
        QString message;
    } refused[] = {
        {"w(A;A;B)+1", QStringLiteral("Ungültiges Winkelmaß-Objekt !")},
        {"w(A;B;C)+d(A;B)+sqrt(x-1000)", DialogText(DT_NoValues)},
        {"d(B;C)+w(C;A;B)+", QString()},
    };
    for (int round = 0; round < 3; ++round)
        for (const auto& c : refused) {
            SCOPED_TRACE(c.text);
            ui.Reset();
            ui.ExpectMessage(ModalResult::OK);
            EXPECT_FALSE(Check(QString::fromLatin1(c.text)));
            ASSERT_EQ(ui.Messages().size(), 1u);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(ui.Messages()[0].text, c.message);
            }
            EXPECT_EQ(list->Count(), count);
        }
    ui.Reset();
    EXPECT_TRUE(Check(QStringLiteral("w(A;B;C)+d(A;B)")));
    EXPECT_EQ(list->Count(), count + 3);
    EXPECT_TRUE(Check(QStringLiteral("d(A;B)*w(A;B;C)")));
    EXPECT_EQ(list->Count(), count + 3);
}

TEST_F(TermFormBaseTest, ConstantTests)
{
    Pt(1, 2, QStringLiteral("A"));
    struct Case {
        const char16_t* text;
        bool constant;
        bool unsignedConstant;
    };
    const Case cases[] = {
        {u"3", true, true},    {u"30°", true, true},  {u"-3", true, false}, {u"2+1", false, false},
        {u"x(A)", false, false}, {u"", false, false}, {u"3+", false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        TTermEdit& field = Field(text);
        EXPECT_EQ(dlg->ConstantIn(field), c.constant);
        EXPECT_EQ(dlg->UnsignedConstantIn(field), c.unsignedConstant);
    }
}

TEST_F(TermFormBaseTest, TermObjectsArePickedWhileTheInterruptedRowIsRemembered)
{
    host.Enter(CMD_ANGLE_LINE);
    const int angleRow = host.start.IL_Line;
    const int pickRow = host.table.GetTermPickCmdRow();
    ASSERT_NE(angleRow, pickRow);

    dlg->InsertTempParams();
    dlg->InsertTempParams();
    EXPECT_EQ(dlg->Old_IL_Line, angleRow);
    EXPECT_EQ(host.start.IL_Line, pickRow);
    EXPECT_EQ(host.start.IL_Row, 1);
    EXPECT_EQ(host.start.ExpectedCount, 1);
    EXPECT_EQ(host.start.ExpectedType, CG_NUMBER_VALUE);

    // Nothing to collect and no hint: nothing changes; a hint alone is only shown.
    dlg->RestoreOldParams(0, -1);
    EXPECT_EQ(host.start.IL_Line, pickRow);
    EXPECT_TRUE(host.hints.empty());
    dlg->RestoreOldParams(0, 44);
    EXPECT_EQ(host.start.IL_Line, pickRow);
    EXPECT_EQ(host.hints, std::vector<int>{44});

    dlg->RestoreOldParams(3, 28);
    EXPECT_EQ(host.start.IL_Line, angleRow);
    EXPECT_EQ(host.start.IL_Row, 1);
    EXPECT_EQ(host.start.ExpectedCount, 3);
    EXPECT_EQ(host.start.ExpectedType, host.table.Row(angleRow).Input[0]);
    EXPECT_EQ(host.hints, (std::vector<int>{44, 28}));
}

TEST_F(TermFormBaseTest, PickedObjectGoesInAtTheCursorAndThePickRowIsArmedAgain)
{
    TGPoint* A = Pt(1, 2, QStringLiteral("A"));
    TGTermObj* T1 = Term(QStringLiteral("5"));
    host.Enter(CMD_RADIUS_CIRCLE);
    dlg->show();
    TTermEdit& field = Field(QStringLiteral("2*(+1)"));
    field.WriteActCursorPos(QPoint(3, 0));
    host.start.ExpectedCount = 0;

    dlg->AddObj2Term(*A);
    EXPECT_EQ(field.LineText(0), QStringLiteral("2*(A+1)"));
    EXPECT_EQ(field.ActCursorPos(), QPoint(4, 0));
    EXPECT_EQ(host.start.IL_Line, host.table.GetTermPickCmdRow());
    EXPECT_EQ(host.start.ExpectedCount, 1);

    // A number object stands between blanks, which the stored text drops.
    dlg->AddObj2Term(*T1);
    EXPECT_EQ(field.LineText(0), QStringLiteral("2*(A T1 +1)"));
    EXPECT_EQ(field.ActCursorPos(), QPoint(8, 0));
    EXPECT_EQ(TTermForm::GetWideTextFrom(field), QStringLiteral("2*(AT1+1)"));

    // A selected text is replaced and the cursor stands behind the reference.
    field.SelectActualLine();
    dlg->AddObj2Term(*A);
    EXPECT_EQ(field.LineText(0), QStringLiteral("A"));
    EXPECT_EQ(field.ActCursorPos(), QPoint(1, 0));
}

TEST_F(TermFormBaseTest, FieldTextIsEscapedHtmlAndReadBackPlain)
{
    TTermEdit& field = Field(QStringLiteral("if(x<2 & x>0; 1; 0)"));
    EXPECT_EQ(field.HTMLTextAsString(), QStringLiteral("if(x&lt;2 &amp; x&gt;0; 1; 0)"));
    EXPECT_EQ(TTermForm::GetWideTextFrom(field), QStringLiteral("if(x<2&x>0;1;0)"));
    field.WriteHTMLTextAsString(QStringLiteral("<font face=\"Symbol\">a</font> + 1<br>x &lt; 2"));
    EXPECT_EQ(field.LineCount(), 2);
    EXPECT_EQ(field.LineText(0), QStringLiteral("α + 1"));
    EXPECT_EQ(field.LineText(1), QStringLiteral("x < 2"));
    EXPECT_EQ(TTermForm::GetWideTextFrom(field), QStringLiteral("α+1x<2"));
}

} // namespace
} // namespace termformtest
