// The value dialog's results of the term object and the function graph: the object made from the
// entered text, the degree question of an angle term, the warning of a graph that is hard to draw,
// the end of the command and the report of the insertion.
#include "ExecutorTestEnv.h"

#include "constructions/GFunktion.h"
#include "mainwin/ConstructionCommands.h"
#include "model/GTermObj.h"

#include <cmath>
#include <numbers>

namespace exectest {
namespace {

class TermObjectCommands : public ExecutorTest {
protected:
    // The dialog's OK: its text in LastValueWStr, then the result message's code.
    void Answer(int cmd, const QString& text, MsgParam lParam)
    {
        ASSERT_TRUE(Enter(cmd));
        ex.LastValueWStr = text;
        mode.EnterPlainMode(cmd);
        ASSERT_TRUE(ExecuteTermResult(ex, cmd, lParam));
    }
};

TEST_F(TermObjectCommands, TermObjectShowsItsTermUnlessConstantAndAsksForDegrees)
{
    TGPoint* A = AddPoint(1.5, 0);
    A->PatchName(QStringLiteral("A"));
    enum class Q { None, Yes, No };
    const struct Case {
        const char16_t* term;
        MsgParam lParam;
        Q question;
        bool showTerm;
        int format;
        double value;
    } cases[] = {
        {u"2+3", 0, Q::None, false, tofPlain, 5.0},
        {u"x(A)*2", 1, Q::None, true, tofPlain, 3.0},
        {u"30°+15°", 0, Q::Yes, false, tofDegrees, std::numbers::pi / 4},
        {u"60°", 0, Q::No, false, tofPlain, std::numbers::pi / 3},
    };
    for (const Case& c : cases) {
        const QString term = QString::fromUtf16(c.term);
        SCOPED_TRACE(term.toStdString());
        if (c.question != Q::None)
            ui.ExpectMessage(c.question == Q::Yes ? ModalResult::Yes : ModalResult::No);
        const auto asked = ui.Messages().size();
        const int before = ValidCount();
        Answer(CMD_TERM_OBJECT, term, c.lParam);
        ASSERT_EQ(ValidCount(), before + 1);
        auto* T = dynamic_cast<TGTermObj*>(LastValid());
        ASSERT_NE(T, nullptr);
        EXPECT_TRUE(T->ShowsAlways());
        EXPECT_EQ(T->ShowTerm(), c.showTerm);
        EXPECT_EQ(T->OutFormat(), c.format);
        EXPECT_NEAR(T->Value(), c.value, 1e-12);
        EXPECT_EQ(ui.Messages().size(), asked + (c.question != Q::None ? 1 : 0));
        if (c.question != Q::None) {
            EXPECT_EQ(ui.Messages().back().type, MsgDlgType::Confirmation);
            EXPECT_TRUE(ui.Messages().back().text.startsWith(
                QStringLiteral("Der eingegebene Term scheint einen Winkel bzw. eine Winkelsumme\r\nzu beschreiben.")));
        }
        EXPECT_EQ(mode.Modus(), 0);
    }
    // Moving A changes the term object that names it.
    auto* T = ValidOf<TGTermObj>()[1];
    A->X = 4.0;
    drawing->UpdateAllDescendentsOf(A);
    EXPECT_DOUBLE_EQ(T->Value(), 8.0);
}

TEST_F(TermObjectCommands, FunctionGraphIsShownAndWarnsWhenItsCurveIsHardToDraw)
{
    const struct Case {
        const char* term;
        bool warned;
    } cases[] = {{"x^2/4", false}, {"sin(50*x)", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        if (c.warned)
            ui.ExpectMessage(ModalResult::OK);
        const int updates = host.valueTableUpdates;
        Answer(CMD_FUNCTION_GRAPH, QString::fromLatin1(c.term), 0);
        auto* F = dynamic_cast<TGFunktion*>(LastValid());
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->Term().Source(), QString::fromLatin1(c.term));
        EXPECT_TRUE(F->ShowsAlways());
        EXPECT_TRUE(F->DataValid());
        double y = 0;
        ASSERT_TRUE(F->GetFunctionValue(2.0, y));
        EXPECT_NEAR(y, c.warned ? std::sin(100.0) : 1.0, 1e-12);
        EXPECT_EQ(host.valueTableUpdates, updates + 1);
        EXPECT_EQ(mode.Modus(), 0);
    }
    ASSERT_EQ(ui.Messages().size(), 1u);
    const MessageBoxRequest warning = ui.Messages()[0];
    EXPECT_EQ(warning.type, MsgDlgType::Warning);
    EXPECT_EQ(warning.buttons, MsgDlgBtn::OK | MsgDlgBtn::Help);
    EXPECT_EQ(warning.helpContext, 27005);
    EXPECT_TRUE(warning.text.startsWith(QStringLiteral("Die eingegebene Funktion weist eine ziemlich große Variation")));

    // The same graph again is not made twice: the insertion is reported.
    ui.ExpectMessage(ModalResult::OK);
    const int before = ValidCount();
    Answer(CMD_FUNCTION_GRAPH, QStringLiteral("x^2/4"), 0);
    EXPECT_EQ(ValidCount(), before);
    EXPECT_EQ(MessageTexts().back(), QStringLiteral("Ein solches Objekt existiert schon und wird daher nicht nochmals erzeugt."));
}

} // namespace
} // namespace exectest
