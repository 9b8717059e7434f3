// A slider's range and a point's drag step, set through their context menus in the real window:
// the digits the range dialog shows, the bounds a new step gives, an unchecked step, Enter with
// the lower bound above the upper one; a point step stored at its least size and then dragged in
// steps; everything saved and reopened.
#include "EditDialogsTestEnv.h"
#include "support_main/TestPaths.h"

#include "dialogs/NumEdit.h"
#include "dialogs/QuantPtWin.h"
#include "dialogs/RangeEditWin.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "primitives/GPoint.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

namespace mainwintest {

// Opens the range dialog and the point-step dialog in a real main window, types into them and
// reads the object afterwards. A test first assigns script, which acts while the dialog is open,
// and only then opens the dialog by a context command or a direct call. When that call returns the
// dialog is closed, so the object's new numbers can be compared. Most scripts hold references to
// the test's locals and are replaced before the next opening.
class RangeEditWin : public EditDialogsTest {
protected:
    TGNumberObj* Slider(double vmin, double value, double vmax, double step)
    {
        // Init takes the range and the value but no step, so SetAllValues sets all four together
        // afterwards. The list takes over the object on insertion; the returned pointer only
        // borrows it and is invalid after FreeObject or a reload.
        auto number = std::make_unique<TGNumberObj>();
        number->Init(&D(), 250, vmin, value, vmax, true);
        auto* Z = static_cast<TGNumberObj*>(D().InsertObject(std::move(number)));
        Z->SetAllValues(vmin, value, vmax, step);
        window->RepaintDrawing();
        return Z;
    }
    // Fetched anew on each use. Tests also read result() after the dialog has closed, so the
    // dialog object has to outlive its closing.
    TRangeEditWin& Win() const { return window->EditDialogs().RangeEditWin(); }
    static void Type(TFloatEdit* edit, const QString& text)
    {
        // Focus comes first because leaving an edit is what applies its number. Selecting
        // everything lets the typed keys replace the old text instead of adding to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(RangeEditWin, ShowsDigitsByTheStep)
{
    // With step 0.0001, 123.45678 is 1234567.8 steps, rounded to 1234568, hence "123.4568". With
    // step 0.5, 101.33333 is about 202.67 steps, rounded to 203, hence "101.5"; 200.77777 rounds
    // to 402 steps and shows as "201", without a trailing zero.
    struct Case {
        const char* name;
        double step;
        const char *lower, *value, *upper, *stepShown;
    } cases[] = {
        // The numbers on multiples of the step, each with every digit down to the step's last.
        {"tiny step", 0.0001, "101.3333", "123.4568", "200.7778", "0.0001"},
        {"half step", 0.5, "101.5", "123.5", "201", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGNumberObj* Z = Slider(101.33333, 123.45678, 200.77777, c.step);
        // Filled inside the script and compared after the command. A key never written yields an
        // empty string, so the comparisons fail if the script did not run.
        std::map<std::string, QString> shown;
        script = [&](QDialog&) {
            shown["lower"] = Win().FloatEdit1->text();
            shown["value"] = Win().FloatEdit2->text();
            shown["upper"] = Win().FloatEdit3->text();
            shown["step"] = Win().FloatEdit4->text();
            EXPECT_TRUE(Win().CheckBox1->isChecked());
            EXPECT_EQ(Win().windowTitle(), QStringLiteral("Zahlobjekt %1 editieren").arg(Z->Name()));
        };
        ContextCommand(Z, CMD_EDIT_RANGE);
        // Has to stop the test on failure, since the next line reads ran[0].
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0], &Win());
        EXPECT_EQ(shown["lower"], QString::fromLatin1(c.lower));
        EXPECT_EQ(shown["value"], QString::fromLatin1(c.value));
        EXPECT_EQ(shown["upper"], QString::fromLatin1(c.upper));
        EXPECT_EQ(shown["step"], QString::fromLatin1(c.stepShown));
        // ran keeps growing over the cases; without clearing it the next case would find two
        // dialogs instead of one.
        ran.clear();
        D().FreeObject(Z);
    }
}

TEST_F(RangeEditWin, ANewStepWidensTightBoundsAndTheTermFollows)
{
    // Step 0 means a continuous slider, so the dialog opens with its step box unticked and the
    // step edit disabled.
    TGNumberObj* Z = Slider(0, 0.3, 1, 0);
    auto T = std::make_unique<TGTermObj>();
    // The term refers to the slider by name and starts at 2 * 0.3 = 0.6. Nothing here recalculates
    // it by hand, so the 1.0 expected below shows that the dialog's Okay updates dependent objects
    // too.
    T->Init(&D(), Z->Name() + QStringLiteral("*2"), QString(), true, true);
    TGeoObj* term = D().InsertObject(std::move(T));
    script = [&](QDialog& dialog) {
        EXPECT_FALSE(Win().CheckBox1->isChecked());
        EXPECT_FALSE(Win().FloatEdit4->isEnabled());
        Win().CheckBox1->click();
        // Ticking the box proposes a step of 0.001 before anything is typed.
        EXPECT_EQ(Win().FloatEdit4->Value(), 0.001);
        Type(Win().FloatEdit4, QStringLiteral("0.5"));
        Win().FloatEdit1->setFocus();   // leaving the step edit applies it
        QApplication::processEvents();
        ClickButton(dialog, "OkButton");
    };
    ContextCommand(Z, CMD_EDIT_RANGE);
    // value -+ 2.5, on multiples of 0.5; the value itself on one too.
    EXPECT_DOUBLE_EQ(Z->MinValue(), -2.0);
    // 0.3 + 2.5 = 2.8 lies nearest to 3.0, and 0.3 - 2.5 = -2.2 nearest to -2.0. Counting from the
    // rounded value 0.5 gives the same bounds, so the test does not depend on which is rounded
    // first.
    EXPECT_DOUBLE_EQ(Z->MaxValue(), 3.0);
    EXPECT_DOUBLE_EQ(Z->Value(), 0.5);
    EXPECT_DOUBLE_EQ(Z->Quant(), 0.5);
    EXPECT_DOUBLE_EQ(term->GetValue(gvValue), 1.0);

    SaveAndReopen(QStringLiteral("range.geo"));
    // The reload replaces the drawing's objects, so Z and term are not used from here on. The cast
    // keeps a null pointer null, which the next line catches.
    auto* again = static_cast<TGNumberObj*>(Last("TGNumberObj"));
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->MinValue(), -2.0);
    EXPECT_DOUBLE_EQ(again->MaxValue(), 3.0);
    EXPECT_DOUBLE_EQ(again->Value(), 0.5);
    EXPECT_DOUBLE_EQ(again->Quant(), 0.5);
}

TEST_F(RangeEditWin, AnUncheckedStepStoresZeroAndEnterKeepsTheBoundsInOrder)
{
    TGNumberObj* Z = Slider(0, 1, 5, 0.5);
    script = [&](QDialog& dialog) {
        // The slider has a step, so the box starts ticked and this click unticks it.
        Win().CheckBox1->click();
        EXPECT_FALSE(Win().FloatEdit4->isEnabled());
        // 0.3 is no multiple of the old step 0.5. It survives as the lower bound only because the
        // step is switched off before the bounds are applied.
        Type(Win().FloatEdit1, QStringLiteral("0.3"));
        ClickButton(dialog, "OkButton");
    };
    ContextCommand(Z, CMD_EDIT_RANGE);
    EXPECT_EQ(Z->Quant(), 0.0);
    EXPECT_DOUBLE_EQ(Z->MinValue(), 0.3);
    EXPECT_DOUBLE_EQ(Z->MaxValue(), 5.0);

    // Enter goes to the default button while the lower bound still has the focus.
    script = [&](QDialog& dialog) {
        // 10 is above both the value 1 and the upper bound 5. The typed bound is kept, and the
        // value and upper bound have to move up to at least 10; by how much is left open.
        Type(Win().FloatEdit1, QStringLiteral("10"));
        QTest::keyClick(Win().FloatEdit1, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    };
    ContextCommand(Z, CMD_EDIT_RANGE);
    EXPECT_EQ(Win().result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Z->MinValue(), 10.0);
    EXPECT_LE(Z->MinValue(), Z->Value());
    EXPECT_LE(Z->Value(), Z->MaxValue());
}

// "Okay" with nothing changed keeps every number whole, though the edits show three digits; on
// opening again the same texts show.
TEST_F(RangeEditWin, OkayWithNothingChangedKeepsTheNumbersWhole)
{
    for (const char* file : {"slider-range-1234.geo", "slider-range-continuous.geo"}) {
        SCOPED_TRACE(file);
        window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(file));
        QApplication::processEvents();
        // LastValidObjIndex is itself a valid index, hence the <=.
        for (int i = 0; i <= D().LastValidObjIndex; ++i) {
            if (!D().Items(i)->IsA<TGNumberObj>())
                continue;
            auto* Z = static_cast<TGNumberObj*>(D().Items(i));
            SCOPED_TRACE(Z->Name().toStdString());
            // Copied before the dialog changes the object in place. They are compared with
            // EXPECT_EQ, not with a tolerance, because a number read back from its shortened text
            // would differ only in its later digits.
            const double before[] = {Z->MinValue(), Z->Value(), Z->MaxValue(), Z->Quant()};
            QString shown[2];
            script = [&](QDialog& dialog) {
                shown[0] = Win().FloatEdit1->text() + Win().FloatEdit2->text() + Win().FloatEdit3->text();
                Win().FloatEdit1->setFocus();
                Win().FloatEdit3->setFocus();   // leaving an edit unchanged changes nothing either
                Win().FloatEdit4->setFocus();
                QApplication::processEvents();
                ClickButton(dialog, "OkButton");
            };
            // Opened directly rather than through the context menu, so each slider of the file is
            // reached without having to be clicked.
            window->EditDialogs().EditRange(*Z);
            EXPECT_EQ(Win().result(), QDialog::Accepted);
            EXPECT_EQ(Z->MinValue(), before[0]);
            EXPECT_EQ(Z->Value(), before[1]);
            EXPECT_EQ(Z->MaxValue(), before[2]);
            EXPECT_EQ(Z->Quant(), before[3]);
            // The second opening only looks; its texts must match those of the first, so Okay has
            // not shifted what is shown either.
            script = [&](QDialog&) {
                shown[1] = Win().FloatEdit1->text() + Win().FloatEdit2->text() + Win().FloatEdit3->text();
            };
            window->EditDialogs().EditRange(*Z);
            EXPECT_EQ(shown[1], shown[0]);
        }
    }
}

// A number typed on the step's grid reads back as it was typed (1234, not "1.23E3"), and the
// dialog opened again starts at its first field, whichever had the focus when it closed.
TEST_F(RangeEditWin, NumbersReadAsTypedAndTheFirstFieldHasTheFocus)
{
    window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/slider-range-1234.geo"));
    QApplication::processEvents();
    const struct {
        const char* name;
        const char* shown;   // lower, value, upper
    } cases[] = {{"Z1", "0|1000|1234"}, {"Z2", "0|0.5|1"}, {"Z3", "0|0.5|1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* Z = static_cast<TGNumberObj*>(D().GetGeoObjByName(QString::fromLatin1(c.name)));
        ASSERT_NE(Z, nullptr);
        QString shown;
        QWidget* focused = nullptr;
        script = [&](QDialog& dialog) {
            // The separators make the field borders part of the comparison, so a digit cannot move
            // from one field to the next unnoticed.
            shown = Win().FloatEdit1->text() + u'|' + Win().FloatEdit2->text() + u'|' + Win().FloatEdit3->text();
            // Read before the focus is moved to the third edit. Since each case closes the dialog
            // from that edit, the following case shows that the focus really returns to the first
            // one.
            focused = dialog.focusWidget();
            Win().FloatEdit3->setFocus();
            QApplication::processEvents();
            ClickButton(dialog, "OkButton");
        };
        window->EditDialogs().EditRange(*Z);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(focused, Win().FloatEdit1);
    }
    auto* Z1 = static_cast<TGNumberObj*>(D().GetGeoObjByName(QStringLiteral("Z1")));
    // Exact again: the Okay in the loop went through without changing the numbers.
    EXPECT_EQ(Z1->MaxValue(), 1234.0);
    EXPECT_EQ(Z1->Value(), 1000.0);
}

TEST_F(RangeEditWin, OnAnotherObjectItSaysTheTypeIsWrong)
{
    TGeoObj* P = D().InsertObject(NewGeoObj<TGPoint>(&D(), 1.0, 1.0, true));
    // The answer has to be queued before the call, because the message box comes up inside
    // EditRange.
    ui.ExpectMessage(ModalResult::OK);
    window->EditDialogs().EditRange(*P);
    // value(0) gives an empty string when no message came, so the check fails without reading past
    // the end of the list.
    EXPECT_EQ(MessageTexts().value(0), QStringLiteral("Falscher Objekt-Typ!"));
    EXPECT_TRUE(ran.empty());
}

class QuantPtWin : public EditDialogsTest {};

TEST_F(QuantPtWin, ATinyStepIsStoredAtItsLeastSizeAndThePointMovesInSteps)
{
    Tool(CMD_BASE_POINT);
    Click(World{1.0, 1.0});
    TGeoObj* P = Made("TGPoint");
    // Taken once and still used after SaveAndReopen, so the dialog has to outlast the reload of
    // the drawing.
    TQuantPtWin& win = window->EditDialogs().QuantPtWin();
    script = [&](QDialog& dialog) {
        EXPECT_TRUE(win.RB_Smooth->isChecked());
        EXPECT_FALSE(win.FE_Quant->isEnabled());
        EXPECT_EQ(win.FE_Quant->toolTip(), QStringLiteral(" >= 0.001 "));
        win.RB_Stepped->click();
        EXPECT_TRUE(win.FE_Quant->isEnabled());
        win.FE_Quant->selectAll();
        // Half the least step of 0.001 that the tool tip names; Okay raises it to 0.001 instead of
        // refusing it or storing 0.
        QTest::keyClicks(win.FE_Quant, QStringLiteral("0.0005"));
        ClickButton(dialog, "OkButton");
    };
    ContextCommand(P, CMD_POINT_STEP);
    EXPECT_EQ(static_cast<TGPoint*>(P)->Quant(), 0.001);

    // A coarse step: the point lands on its grid wherever it is dropped.
    script = [&](QDialog& dialog) {
        EXPECT_TRUE(win.RB_Stepped->isChecked());
        win.FE_Quant->selectAll();
        QTest::keyClicks(win.FE_Quant, QStringLiteral("0.5"));
        ClickButton(dialog, "OkButton");
    };
    ContextCommand(P, CMD_POINT_STEP);
    EXPECT_EQ(static_cast<TGPoint*>(P)->Quant(), 0.5);
    // The drag has to begin on the point, which still lies at (1, 1). Each coordinate is rounded
    // by itself: 2.37 is 4.74 steps of 0.5, rounded to 5, giving 2.5; -1.12 is -2.24 steps,
    // rounded to -2, giving -1.0.
    Drag(World{1.0, 1.0}, World{2.37, -1.12});
    EXPECT_DOUBLE_EQ(P->X, 2.5);
    EXPECT_DOUBLE_EQ(P->Y, -1.0);

    SaveAndReopen(QStringLiteral("step.geo"));
    // The reloaded point replaces P, which belonged to the drawing before the reload.
    auto* again = static_cast<TGPoint*>(Last("TGPoint"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Quant(), 0.5);

    // Smooth again: step 0.
    script = [&](QDialog& dialog) {
        win.RB_Smooth->click();
        EXPECT_FALSE(win.FE_Quant->isEnabled());
        ClickButton(dialog, "OkButton");
    };
    ContextCommand(again, CMD_POINT_STEP);
    EXPECT_EQ(again->Quant(), 0.0);
}

TEST_F(QuantPtWin, HelpIsTheHelpOfTheCurrentCommand)
{
    Tool(CMD_BASE_POINT);
    Click(World{1.0, 1.0});
    TGeoObj* P = Made("TGPoint");
    // Presses only Help, so the context asked for is the one in force while the dialog is still
    // open.
    script = [&](QDialog& dialog) { ClickButton(dialog, "HelpButton"); };
    ContextCommand(P, CMD_POINT_STEP);
    const auto help = ui.CallsOf(ScriptedUiService::CallKind::Help);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].helpContext, CMD_POINT_STEP);   // the running command's help
}

} // namespace mainwintest
