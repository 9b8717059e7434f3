// The macro windows and the done button against a host that records what they ask of it.
#include "dialogs/MakHelp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace planora;

namespace {

// A main window in miniature: the done button's calls move its states as the window's would.
struct RecordingHost : TMakHelpHost {
    int locusState = 0;
    int macroState = 0;
    int traceClicks = 0;
    std::vector<int> macroModes;
    std::vector<std::pair<int, int>> keys;
    QString name = QStringLiteral("M1");
    QString help;

    int MakLocusRecState() const override { return locusState; }
    int MakMacroState() const override { return macroState; }
    void MakRecordTraceClick() override
    {
        ++traceClicks;
        locusState = 0;
    }
    void MakSetNewMakroMode(int state) override
    {
        macroModes.push_back(state);
        macroState = state;
    }
    void MakFormKeyDown(int key, int shiftState) override { keys.emplace_back(key, shiftState); }
    QString MakCurrentMacroName() const override { return name; }
    QString MakCurrentMacroHelpText() const override { return help; }
    QPoint MakWindowTopLeft() const override { return {100, 50}; }
};

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

} // namespace

TEST(MakHelpWindows, HelpWindowNamesTheMacroAndShowsItsText)
{
    RecordingHost host;
    const struct {
        QString help;
    } cases[] = {{QString()}, {QStringLiteral("Wähle zwei Punkte.\nDann den Kreis.")}};
    for (const auto& c : cases) {
        host.help = c.help;
        TMakHelpWin win(host);
        QTimer::singleShot(0, &win, [&win] {
            EXPECT_TRUE(win.Okay()->hasFocus() || win.Okay()->isDefault());
            win.Okay()->click();
        });
        EXPECT_EQ(win.exec(), QDialog::Accepted);
        EXPECT_EQ(win.windowTitle(), QStringLiteral("Hilfe zum Makro \"M1\""));
        EXPECT_EQ(win.Memo1()->toPlainText(), c.help);
        EXPECT_TRUE(win.Memo1()->isReadOnly());
        EXPECT_EQ(win.pos(), QPoint(160, 170));
    }
}

TEST(MakHelpWindows, DescriptionDialogHandsBackNameAndTextOnOkayOnly)
{
    TMakHelpDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Makro-Beschreibung"));
    for (const bool okay : {true, false}) {
        QTimer::singleShot(0, &dlg, [&dlg, okay] {
            dlg.Edit1()->setText(QStringLiteral("Mittelsenkrechte"));
            (okay ? dlg.Okay() : dlg.Abbrechen())->click();
        });
        EXPECT_EQ(dlg.exec(), okay ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The proposed name is selected in the field that has the focus: the name the user types
// replaces it ("Makro Nr. 1Mitte" was the result before).
TEST(MakHelpWindows, TypedNameReplacesTheProposedOne)
{
    TMakHelpDlg dlg;
    for (const QString& typed : {QStringLiteral("Mitte"), QStringLiteral("Lot")}) {
        dlg.Edit1()->setText(QStringLiteral("Makro Nr. 1"));
        QTimer::singleShot(0, &dlg, [&dlg, typed] {
            EXPECT_EQ(dlg.focusWidget(), dlg.Edit1());
            QTest::keyClicks(dlg.Edit1(), typed);
            dlg.Okay()->click();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(dlg.Edit1()->text(), typed);
    }
}

TEST(MakHelpWindows, TwoClicksMoveMacroRecordingOnTwice)
{
    RecordingHost host;
    host.macroState = 1;
    TOkayButton button(host);
    EXPECT_EQ(button.OkayBtn()->text(), QStringLiteral("Okay, fertig !"));
    EXPECT_TRUE(button.OkayBtn()->font().bold());
    EXPECT_TRUE(button.windowFlags() & Qt::WindowStaysOnTopHint);
    button.OkayBtn()->click();
    button.OkayBtn()->click();
    EXPECT_EQ(host.macroModes, (std::vector<int>{2, 3}));
    EXPECT_EQ(host.traceClicks, 0);
}

TEST(MakHelpWindows, ClickEndsLocusChoosingOnlyInStateTwo)
{
    const struct {
        int locusState, macroState, traceClicks;
        std::vector<int> macroModes;
    } cases[] = {
        {2, 0, 1, {}},    // choosing the driving points of several loci
        {1, 0, 0, {}},    // recording one locus: nothing to end here
        {0, 0, 0, {}},    // nothing recorded at all
        {2, 2, 1, {3}},   // both at once: the locus first, then the macro
    };
    for (const auto& c : cases) {
        RecordingHost host;
        host.locusState = c.locusState;
        host.macroState = c.macroState;
        TOkayButton button(host);
        button.OkayBtn()->click();
        EXPECT_EQ(host.traceClicks, c.traceClicks) << c.locusState << "/" << c.macroState;
        EXPECT_EQ(host.macroModes, c.macroModes) << c.locusState << "/" << c.macroState;
    }
}

TEST(MakHelpWindows, EscReachesTheWindowsKeyHandlerOnceAndKeepsTheButtonOpen)
{
    RecordingHost host;
    host.macroState = 1;
    TOkayButton button(host);
    button.show();
    button.OkayBtn()->setFocus();
    PressKey(button.OkayBtn(), Qt::Key_Escape, Qt::ShiftModifier);
    ASSERT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.keys[0], std::make_pair(int(Qt::Key_Escape), 1));
    EXPECT_TRUE(button.isVisible());
    // Another key acts on the button itself: space clicks it.
    PressKey(button.OkayBtn(), Qt::Key_Space);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(button.OkayBtn(), &release);
    EXPECT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.macroModes, std::vector<int>{2});
}

// Closed from its title bar while a recording runs, the button stays: it goes with the step it
// ends, else the recording could go neither on nor to its end. Without a recording it closes.
TEST(MakHelpWindows, ACloseDuringARecordingLeavesTheDoneButton)
{
    RecordingHost host;
    TOkayButton button(host);
    for (const auto& [macro, locus] : {std::pair{1, 0}, std::pair{0, 2}}) {
        SCOPED_TRACE(macro);
        host.macroState = macro;
        host.locusState = locus;
        button.show();
        EXPECT_FALSE(button.close());
        EXPECT_TRUE(button.isVisible());
    }
    button.OkayBtn()->click();   // the locus choosing ends, then nothing is recorded
    EXPECT_EQ(host.traceClicks, 1);
    EXPECT_TRUE(button.close());
    EXPECT_FALSE(button.isVisible());
}
