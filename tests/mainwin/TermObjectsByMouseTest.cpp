// The term object and the function graph started from their tool buttons in the real window: the
// value dialog opens modeless, OK makes the object from its term; the graph
// then gets the area under it and a Riemann sum by mouse, follows a dragged point of its term, and
// comes back from a saved file.
#include "ByMouseTestEnv.h"

#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "dialogs/RiemannForm.h"
#include "dialogs/ValueDlg.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/CommandTable.h"
#include "model/GTermObj.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace mainwintest {
namespace {

class TermObjectsByMouse : public ByMouseTest {
protected:
    TWertEingabeDlg& ValueDialog() { return window->TermDialogs().WertEingabe(); }
    static void Press(QWidget& dialog, const char* button)
    {
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    // The value dialog of cmd opened by its tool button: its caption, prompt and help.
    void OpenValueDialog(int cmd, const char16_t* caption, int hint)
    {
        Tool(cmd);
        TWertEingabeDlg& dlg = ValueDialog();
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_TRUE(window->TermDialogWaiting());
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf16(caption));
        EXPECT_EQ(dlg.HelpContext, cmd);
        EXPECT_TRUE(dlg.Edit1->LineText(0).isEmpty());
        EXPECT_EQ(window->LastHintTextNum(), hint);
    }
};

TEST_F(TermObjectsByMouse, TermObjectFollowsThePointItsTermNamesAndAnAngleAsksForDegrees)
{
    for (int cmd : {CMD_TERM_OBJECT, CMD_FUNCTION_GRAPH}) {
        EXPECT_TRUE(window->Menu().ActionOf(cmd)->isEnabled()) << cmd;
        EXPECT_TRUE(Button(cmd)->isEnabled()) << cmd;
    }
    Clicks(CMD_BASE_POINT, {{1.5, 1}});
    TGeoObj* A = D().Items(D().LastValidObjIndex);
    OpenValueDialog(CMD_TERM_OBJECT, u" Term : ", 62);
    TWertEingabeDlg& dlg = ValueDialog();
    dlg.Edit1->SetPlainText(QStringLiteral("x(") + A->Name() + QStringLiteral(")*2"));
    Press(dlg, "OkButton");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(window->Mode().Modus(), 0);
    ASSERT_EQ(ValidOf<TGTermObj>().size(), 1u);
    TGTermObj* T = ValidOf<TGTermObj>()[0];
    EXPECT_TRUE(T->ShowTerm());
    EXPECT_DOUBLE_EQ(T->Value(), 2 * A->X);
    Drag(At(A), {2.5, 1});
    EXPECT_DOUBLE_EQ(T->Value(), 2 * A->X);
    EXPECT_NEAR(A->X, 2.5, 0.05);

    // A constant angle: shown in degrees once the user agrees.
    OpenValueDialog(CMD_TERM_OBJECT, u" Term : ", 62);
    dlg.Edit1->SetPlainText(QStringLiteral("90°"));
    ui.ExpectMessage(ModalResult::Yes);
    Press(dlg, "OkButton");
    ASSERT_EQ(ValidOf<TGTermObj>().size(), 2u);
    EXPECT_FALSE(ValidOf<TGTermObj>()[1]->ShowTerm());
    EXPECT_EQ(ValidOf<TGTermObj>()[1]->OutFormat(), tofDegrees);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

// A command started from its menu item presses its button while it runs; back in drag mode,
// however it ended, no button is drawn pressed.
TEST_F(TermObjectsByMouse, AMenuStartedCommandLeavesNoButtonPressedInDragMode)
{
    const auto pressed = [this] {
        QStringList names;
        for (int i = 0; i < SpBtnCount; ++i)
            if (QToolButton* b = window->ToolPages().Button(TSpBtn(i)); b && b->isChecked())
                names << QString::number(i);
        return names;
    };
    const auto backInDragMode = [&](const char* how) {
        SCOPED_TRACE(how);
        QApplication::processEvents();
        EXPECT_EQ(window->Mode().Modus(), 0);
        EXPECT_EQ(window->StatusText(1), QStringLiteral("  Zugmodus"));
        EXPECT_EQ(pressed(), QStringList{});
    };
    TWertEingabeDlg& dlg = ValueDialog();
    for (int cmd : {CMD_FUNCTION_GRAPH, CMD_TERM_OBJECT}) {
        SCOPED_TRACE(cmd);
        window->Menu().ActionOf(cmd)->trigger();
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_TRUE(Button(cmd)->isChecked());
        Press(dlg, "CancelButton");
        backInDragMode("cancelled");
        window->Menu().ActionOf(cmd)->trigger();
        ASSERT_TRUE(dlg.isVisible());
        dlg.Edit1->SetPlainText(cmd == CMD_FUNCTION_GRAPH ? QStringLiteral("x+1") : QStringLiteral("2+3"));
        Press(dlg, "OkButton");
        backInDragMode("made");
    }
    for (int cmd : {CMD_MEASURE_DISTANCE, CMD_MEASURE_ANGLE, CMD_MEASURE_AREA, CMD_NUMBER_OBJECT}) {
        SCOPED_TRACE(cmd);
        window->Menu().ActionOf(cmd)->trigger();
        window->FormKeyDown(Qt::Key_Escape, 0);
        backInDragMode("escaped");
    }
}

TEST_F(TermObjectsByMouse, GraphWithTheAreaUnderItAndARiemannSumFollowsItsSlopeAndIsReopened)
{
    Clicks(CMD_BASE_POINT, {{-3, 2}});
    TGeoObj* S = D().Items(D().LastValidObjIndex);
    OpenValueDialog(CMD_FUNCTION_GRAPH, u" Funktions-Term f(x) = ", 81);
    TWertEingabeDlg& dlg = ValueDialog();
    dlg.Edit1->SetPlainText(QStringLiteral("y(") + S->Name() + QStringLiteral(")*x^2/8"));
    Press(dlg, "OkButton");
    EXPECT_EQ(window->Mode().Modus(), 0);
    ASSERT_EQ(ValidOf<TGFunktion>().size(), 1u);
    TGFunktion* F = ValidOf<TGFunktion>()[0];
    EXPECT_TRUE(F->ShowsAlways());
    const auto f = [S](double x) { return S->Y * x * x / 8; };

    // The area from two clicks on empty space down to the x-axis; its ends are bound to the axis.
    Tool(CMD_INTEGRAL_AREA);
    Click({1, f(1)});
    Click({0.5, -1});
    Click({2.5, -1});
    ui.ExpectMessage(ModalResult::No);   // the coordinate system the command showed stays
    Click({3.5, 0});
    ASSERT_EQ(ValidOf<TGIntArea>().size(), 1u);
    TGIntArea* area = ValidOf<TGIntArea>()[0];
    const TGeoObj* a = area->Parent[0];
    const TGeoObj* b = area->Parent[1];
    EXPECT_EQ(area->Parent[2], F);
    EXPECT_EQ(a->Y, 0.0);
    EXPECT_EQ(b->Y, 0.0);
    const auto integral = [&] { return S->Y * (b->X * b->X * b->X - a->X * a->X * a->X) / 24; };
    EXPECT_NEAR(area->Integral(), integral(), 1e-6);
    EXPECT_EQ(window->Mode().Modus(), 0);

    // The upper Riemann sum with four intervals over the same ends.
    window->ToolPages().ShowPage(window->SpBtnDataList().GetToolPageFromCommand(CMD_INTEGRAL_AREA));
    window->ToolButtonClick(TSpBtn::SB_GraphArea, true);
    ASSERT_EQ(window->Mode().Modus(), CMD_RIEMANN_SUM);
    Click({1, f(1)});
    Click(At(a));
    Click(At(b));
    TRiemannForm& riemann = window->DialogOpeners().RiemannWin();
    ASSERT_TRUE(riemann.isVisible());
    riemann.SetItemIndex(0);
    Press(riemann, "OkButton");
    ASSERT_EQ(ValidOf<TGRiemannArea>().size(), 1u);
    TGRiemannArea* sum = ValidOf<TGRiemannArea>()[0];
    const auto upperSum = [&] {
        const double h = (b->X - a->X) / 4;
        double s = 0;
        for (int i = 1; i <= 4; ++i)
            s += f(a->X + i * h);
        return s * h;
    };
    EXPECT_NEAR(sum->Integral(), upperSum(), 1e-6);
    EXPECT_EQ(window->Mode().Modus(), 0);

    // The point the term names changes the graph, its area and its sum.
    Drag(At(S), {-3, 4});
    EXPECT_NEAR(f(2), S->Y / 2, 1e-12);
    double y = 0;
    ASSERT_TRUE(F->GetFunctionValue(2, y));
    EXPECT_NEAR(y, f(2), 1e-12);
    EXPECT_NEAR(area->Integral(), integral(), 1e-6);
    EXPECT_NEAR(sum->Integral(), upperSum(), 1e-6);
    EXPECT_EQ(ui.Messages().size(), 1u);

    const double sumValue = sum->Integral();
    QStringList before;
    for (int i = 0; i <= D().LastValidObjIndex; ++i)
        before << D().Items(i)->ClassName();
    ASSERT_EQ(window->DoSaveGeoFile(Path("graph.geo")), 0);
    window->DoLoadGeoFile(Path("graph.geo"));
    QStringList after;
    for (int i = 0; i <= D().LastValidObjIndex; ++i)
        after << D().Items(i)->ClassName();
    EXPECT_EQ(after, before);
    ASSERT_EQ(ValidOf<TGRiemannArea>().size(), 1u);
    EXPECT_NEAR(ValidOf<TGRiemannArea>()[0]->Integral(), sumValue, 1e-6);
}

} // namespace
} // namespace mainwintest
