/*
 * Checks the scripted user interface, which answers dialogs from a queue instead of showing them.
 * A test queues answers with the Expect calls, then each dialog request takes the next one and is
 * recorded as it was passed in. A request without a fitting answer is noted as a failure and
 * throws, or goes to a failure handler if one is set. Ui() reaches the current global service,
 * which a guard or SetUi replaces. The last test covers the parsing of file filter strings.
 */
#include "platform/UiService.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

const QString question = QStringLiteral("Wollen Sie wirklich alle markierten Objekte löschen?");

TEST(ScriptedUi, AnswersInOrderAndRecordsEveryRequest)
{
    ScriptedUiService ui;
    ui.ExpectMessage(ModalResult::Yes);
    ui.ExpectMessage(ModalResult::No);
    ui.ExpectMessage(ModalResult::Cancel);
    // Confirm turns Yes into true and No into false; the records below show that it asks with the
    // Yes/No buttons.
    EXPECT_TRUE(ui.Confirm(question, 151));
    EXPECT_FALSE(ui.Confirm(question));
    EXPECT_EQ(ui.MessageDlg(QStringLiteral("Speichern?"), MsgDlgType::Confirmation, MbYesNoCancel),
              ModalResult::Cancel);
    EXPECT_EQ(ui.PendingAnswers(), 0);

    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, question);
    EXPECT_EQ(messages[0].type, MsgDlgType::Confirmation);
    EXPECT_EQ(messages[0].buttons, MbYesNo);
    EXPECT_EQ(messages[0].helpContext, 151);
    EXPECT_EQ(messages[2].buttons, MbYesNoCancel);
    EXPECT_TRUE(ui.Failures().isEmpty());
}

TEST(ScriptedUi, UnexpectedCallsFailLoudly)
{
    ScriptedUiService ui;
    // Nothing is queued, so even a plain error box throws.
    EXPECT_THROW(ui.ShowError(QStringLiteral("Fehler")), UnexpectedUiCall);
    ui.ExpectColour(0x0000FF);
    FileDialogRequest open;
    EXPECT_THROW(ui.OpenFileDialog(open), UnexpectedUiCall);   // the queued answer is for a colour
    EXPECT_EQ(ui.PendingAnswers(), 1);                         // and stays queued
    ASSERT_EQ(ui.Failures().size(), 2);
    EXPECT_TRUE(ui.Failures()[0].contains(QStringLiteral("Fehler")));
    EXPECT_EQ(ui.Calls().size(), 2u);                          // failed calls are recorded too

    QStringList seen;
    ui.SetFailureHandler([&](const QString& d) { seen << d; });
    // With a handler set the call no longer throws: the handler gets the description and the
    // caller gets Cancel.
    EXPECT_EQ(ui.MessageDlg(QStringLiteral("x"), MsgDlgType::Warning, MbOKCancel), ModalResult::Cancel);
    EXPECT_EQ(seen.size(), 1);
}

TEST(ScriptedUi, FileDialogsTakeTheQueuedChoice)
{
    ScriptedUiService ui;
    FileDialogRequest save;
    save.title = QStringLiteral("Zeichnung speichern");
    save.filter = QStringLiteral("Geo-Datei (*.geo)|*.geo|PNG-Datei (*.png)|*.png");
    save.fileName = QStringLiteral("alt.geo");
    save.options = FileDialogOption::OverwritePrompt | FileDialogOption::HideReadOnly;
    save.helpContext = 103;

    // One queue serves every kind of dialog, so the answers must stand in the order in which the
    // dialogs are opened below.
    ui.ExpectSaveFile(QStringLiteral("/tmp/neu.png"), 2);
    ui.ExpectFileDialogCancel();
    ui.ExpectOpenFile(QStringLiteral("/tmp/a.geo"));
    ASSERT_TRUE(ui.SaveFileDialog(save));
    // The request is both input and output: the choice overwrites its file name and filter index.
    EXPECT_EQ(save.fileName, QStringLiteral("/tmp/neu.png"));
    EXPECT_EQ(save.filterIndex, 2);
    EXPECT_FALSE(ui.SaveFileDialog(save));
    EXPECT_EQ(save.fileName, QStringLiteral("/tmp/neu.png"));   // a cancel changes nothing
    FileDialogRequest open;
    open.filterIndex = 3;
    ASSERT_TRUE(ui.OpenFileDialog(open));
    // No filter index was queued with this answer, so the caller's 3 stays.
    EXPECT_EQ(open.filterIndex, 3);

    const auto saves = ui.CallsOf(ScriptedUiService::CallKind::SaveFile);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].file.title, QStringLiteral("Zeichnung speichern"));
    EXPECT_EQ(saves[0].file.fileName, QStringLiteral("alt.geo"));   // as passed in
    EXPECT_EQ(saves[0].file.helpContext, 103);
    EXPECT_TRUE(saves[0].file.options.testFlag(FileDialogOption::OverwritePrompt));
}

TEST(ScriptedUi, ColourBeepBusyAndHelp)
{
    ScriptedUiService ui;
    ui.ExpectColour(0x00FF8000);
    ui.ExpectColourCancel();
    std::uint32_t colour = 0x000000FF;
    ASSERT_TRUE(ui.ChooseColour(colour));
    EXPECT_EQ(colour, 0x00FF8000u);
    EXPECT_FALSE(ui.ChooseColour(colour));
    EXPECT_EQ(colour, 0x00FF8000u);
    // The record holds the colour passed in, although the caller's variable has been overwritten
    // since.
    EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::Colour)[0].colour, 0x000000FFu);

    ui.Beep();
    ui.Beep();
    EXPECT_EQ(ui.BeepCount(), 2);
    {
        // Each guard begins and ends one busy state, so two nested ones are balanced again at the
        // closing brace.
        BusyCursor outer(ui);
        BusyCursor inner(ui);
        EXPECT_TRUE(ui.IsBusy());
    }
    EXPECT_FALSE(ui.IsBusy());
    ui.EndBusy();                        // unbalanced: recorded, not thrown (runs in destructors)
    EXPECT_EQ(ui.Failures().size(), 1);
    // Help needs no queued answer; the request is just recorded.
    ui.ShowHelp(27004);
    EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::Help)[0].helpContext, 27004);
}

TEST(ScriptedUi, GlobalServiceIsStrictUntilInstalled)
{
    // Relies on no earlier test having left a service installed.
    EXPECT_THROW(Ui().ShowInfo(QStringLiteral("Hallo")), UnexpectedUiCall);
    ScriptedUiService ui;
    {
        // Puts the former service back when the block ends, so ui is no longer the global one
        // after it.
        UiServiceGuard guard(ui);
        ui.ExpectMessage(ModalResult::OK);
        Ui().ShowInfo(QStringLiteral("Hallo"), 12);
        EXPECT_EQ(&Ui(), &ui);
    }
    EXPECT_NE(&Ui(), &ui);
    SetUi(&ui);
    EXPECT_EQ(&Ui(), &ui);
    // Null brings the default service back. Without this the global pointer would outlive the
    // local ui.
    SetUi(nullptr);
    EXPECT_NE(&Ui(), &ui);
}

TEST(FileFilter, SplitsDescriptionsAndPatterns)
{
    // Descriptions and pattern lists alternate between the bars, and semicolons separate the
    // patterns of one list. The last description has no list and gets the pattern *.
    const auto entries =
        ParseFileFilter(QStringLiteral("Geo-Dateien (*.geo, *.geox)|*.geo;*.geox|InterGeo-Dateien (*.i2g)|*.i2g|Alle"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (FileFilterEntry{QStringLiteral("Geo-Dateien (*.geo, *.geox)"),
                                           {QStringLiteral("*.geo"), QStringLiteral("*.geox")}}));
    EXPECT_EQ(entries[1].patterns, QStringList{QStringLiteral("*.i2g")});
    EXPECT_EQ(entries[2].patterns, QStringList{QStringLiteral("*")});
    EXPECT_TRUE(ParseFileFilter(QString()).empty());
    // The Qt form appends the patterns in parentheses, separated by blanks, even if the
    // description already shows them; the blank after the semicolon is dropped.
    EXPECT_EQ(FileFilterToQtFilters(QStringLiteral("Makro-Dateien (*.mak)|*.mak|Geo-Datei (*.geo)|*.geo; *.GEO")),
              (QStringList{QStringLiteral("Makro-Dateien (*.mak) (*.mak)"),
                           QStringLiteral("Geo-Datei (*.geo) (*.geo *.GEO)")}));
}

} // namespace
