// Closing the main window: the save question, storing the settings, closing during an animation,
// the export offer of new macros, and every other window of the program going with it.
#include "constructions/Makro.h"
#include "MainWinTestEnv.h"

#include "mainwin/MacroExportOffer.h"
#include "model/GeoObjListe.h"
#include "platform/IniFile.h"
#include "primitives/GPoint.h"

#include "dialogs/ConstrTextWin.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "mainwin/HelpPages.h"

#include <QDialog>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace mainwintest {

class MainWinCloseTest : public MainWinTest {
protected:
    // A drawing changed by one free point.
    void ChangeDrawing()
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), 1.0, 2.0, true);
        window->Drawing()->InsertObject(std::move(P));
        window->Drawing()->IsDirty = true;
    }
    [[nodiscard]] QString StoredZoomFactor() const
    {
        IniFile user(UserIniPath());
        return user.ReadString(QStringLiteral("USER"), QStringLiteral("ZoomFaktor"), QString());
    }

    // The program's help pages, written into the test's folder (empty when they could not be).
    [[nodiscard]] QString HelpFolder() const
    {
        const QString folder = Path(QStringLiteral("hilfe"));
        QString error;
        if (WriteHelpPages(folder, error))
            return folder;
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    // "Ende" in the message loop, which ends when the last window has gone: whether it ended so
    // (the limit only guards a program that keeps running).
    static ::testing::AssertionResult EndInTheMessageLoop(THauptfenster& w)
    {
        const bool quitOnLast = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(true);
        bool timedOut = false;
        QTimer::singleShot(0, &w, [&w] { w.Ende1Click(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(30000);
        const int result = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quitOnLast);
        if (timedOut)
            return ::testing::AssertionFailure() << "the program kept running";
        if (result != 0)
            return ::testing::AssertionFailure() << "the message loop ended with " << result;
        return ::testing::AssertionSuccess();
    }
    // The top-level windows still shown, by class and title.
    static QStringList VisibleWindows()
    {
        QStringList shown;
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other->isVisible())
                shown << QString::fromLatin1(other->metaObject()->className()) + QLatin1Char(' ') + other->windowTitle();
        return shown;
    }
};

TEST_F(MainWinCloseTest, ChangedDrawingIsSavedOnRequestAndTheSettingsStored)
{
    THauptfenster& w = Start();
    w.show();
    ChangeDrawing();
    Settings().ZoomFactor = 2.5;
    const QString target = Path(QStringLiteral("zeichnung"));
    ui.ExpectMessage(ModalResult::Yes);   // save?
    ui.ExpectSaveFile(target);            // a drawing never saved goes to "Speichern unter"
    EXPECT_TRUE(w.close());
    ASSERT_GE(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Die aktuelle Zeichnung wurde möglicherweise\r\ngeändert, ist aber "
                                                    "noch nicht gespeichert.\r\n\nWollen Sie sie jetzt abspeichern?"));
    EXPECT_EQ(ui.Messages()[0].buttons, MbYesNoCancel);
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral(".geo")));
    EXPECT_EQ(StoredZoomFactor(), QStringLiteral("2.5"));
    EXPECT_EQ(w.Drawing(), nullptr);   // released
}

TEST_F(MainWinCloseTest, CancelKeepsTheWindowAndStoresNothing)
{
    THauptfenster& w = Start();
    w.show();
    ChangeDrawing();
    Settings().ZoomFactor = 3.0;
    ui.ExpectMessage(ModalResult::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_NE(w.Drawing(), nullptr);
    EXPECT_TRUE(w.Drawing()->IsDirty);
    EXPECT_NE(StoredZoomFactor(), QStringLiteral("3"));
    w.Drawing()->IsDirty = false;
}

TEST_F(MainWinCloseTest, DrawingWithOnlyTheCoordinateSystemNeverAsks)
{
    THauptfenster& w = Start();
    w.show();
    w.Drawing()->IsDirty = true;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(ui.Messages().empty());
}

// What a drawing carries beside its objects is saved too: a changed drawing with only the
// coordinate system asks once it holds a copyright notice, a macro, commands or a link.
TEST_F(MainWinCloseTest, ACopyrightOrAMacroWithOnlyTheCoordinateSystemAsks)
{
    THauptfenster& w = Start();
    w.show();
    const std::function<void(TGeoObjListe&)> additions[] = {
        [](TGeoObjListe& D) { D.CRText = QStringList{QStringLiteral("(c) Autorin")}; },
        [](TGeoObjListe& D) {
            MakroListOf(D).Add(std::make_unique<TMakro>(&D, QStringLiteral("m"), QStringLiteral("h")));
        },
        [](TGeoObjListe& D) { D.CmdString = QStringLiteral("1;2"); },
        [](TGeoObjListe& D) { D.LinkForward = QStringLiteral("weiter.geo"); },
    };
    for (std::size_t i = 0; i < std::size(additions); ++i) {
        SCOPED_TRACE(i);
        ui.Reset();
        w.Neu1Click();
        ASSERT_EQ(w.Drawing()->LastValidObjIndex, 4);
        additions[i](*w.Drawing());
        w.Drawing()->IsDirty = true;
        ui.ExpectMessage(ModalResult::Cancel);
        EXPECT_FALSE(w.close());
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Die aktuelle Zeichnung wurde möglicherweise")));
        EXPECT_TRUE(w.isVisible());
        ui.ExpectMessage(ModalResult::No);   // New asks too: not saved
        w.Neu1Click();
    }
}

TEST_F(MainWinCloseTest, ClosingDuringAnAnimationRunsTheOrdinaryPathAfterIt)
{
    THauptfenster& w = Start();
    w.show();
    ChangeDrawing();
    ASSERT_TRUE(w.Mode().SetNewModus(CMD_SEGMENT, TSpBtn::None, true, true));
    w.Drawing()->AnimationRunning = true;
    Settings().ZoomFactor = 1.75;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(w.Mode().Modus(), 0);   // the animation loop stops after its step
    EXPECT_TRUE(ui.Messages().empty());
    w.Drawing()->AnimationRunning = false;
    ui.ExpectMessage(ModalResult::No);
    w.AnimationLoopEnded();
    EXPECT_EQ(ui.Messages().size(), 1u);   // the save question
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(StoredZoomFactor(), QStringLiteral("1.75"));
}

TEST_F(MainWinCloseTest, NewMacrosAreOfferedAndAFailedExportIsReported)
{
    THauptfenster& w = Start();
    w.show();
    TMakroList& macros = MakroListOf(*w.Drawing());
    for (const auto& [name, notSaved] : {std::pair{"Inkreis", true}, std::pair{"Alt", false}, std::pair{"Umkreis", true}}) {
        TMakro* M = macros.Add(std::make_unique<TMakro>(w.Drawing(), QString::fromUtf8(name), QString()));
        M->NotYetSaved = notSaved;
    }
    QStringList written;
    w.WriteMacroFile = [&](const QString& file, int index) {
        written << file;
        return index == 2;   // the first export fails
    };
    ui.ExpectMessage(ModalResult::Yes);
    ui.ExpectSaveFile(Path(QStringLiteral("inkreis.txt")));
    ui.ExpectMessage(ModalResult::OK);   // the failure
    ui.ExpectMessage(ModalResult::Yes);
    ui.ExpectSaveFile(Path(QStringLiteral("UMKREIS.MAK")));
    // The close query offers them; the drawing and its macros live on until the window closes.
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_EQ(written, (QStringList{Path(QStringLiteral("inkreis.mak")), Path(QStringLiteral("UMKREIS.MAK"))}));
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Das Makro \"Inkreis\" ist neu aufgezeichnet worden")));
    EXPECT_EQ(texts[1], QStringLiteral("Die Datei \"") + Path(QStringLiteral("inkreis.mak")) +
                            QStringLiteral("\"\r\nkonnte nicht korrekt geschrieben werden."));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Das Makro \"Umkreis\"")));
    EXPECT_TRUE(macros.Items(0)->NotYetSaved);    // not exported
    EXPECT_FALSE(macros.Items(2)->NotYetSaved);
    macros.Clear();
    EXPECT_TRUE(w.close());
}

TEST(MacroFileNameTest, ExtensionBecomesMak)
{
    struct Row {
        const char* chosen;
        const char* result;
    } rows[] = {
        {"/m/test", "/m/test.mak"}, {"/m/TEST.MAK", "/m/TEST.MAK"}, {"/m/a.txt", "/m/a.mak"},
        {"/m/a.b/c", "/m/a.b/c.mak"}, {"/m/x.Mak", "/m/x.Mak"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MacroFileName(QString::fromLatin1(r.chosen)), QString::fromLatin1(r.result)) << r.chosen;
}

// The question comes on the name written, with ".mak" added after the dialog; "Nein" writes nothing.
TEST_F(MainWinCloseTest, MacroExportAsksBeforeReplacingAMacroFile)
{
    const QString existing = Path(QStringLiteral("umkreis.mak"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old macro");
    f.close();
    QStringList written;
    const MacroFileWriter write = [&written](const QString& file, int) {
        written << file;
        return true;
    };
    for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        ui.Reset();
        written.clear();
        ui.ExpectSaveFile(Path(QStringLiteral("umkreis")));
        ui.ExpectMessage(answer);
        EXPECT_EQ(ExportMacroWithDialog(0, write), answer == ModalResult::Yes);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Die Datei \"") + existing +
                                                     QStringLiteral("\" existiert bereits.")));
        EXPECT_EQ(written, answer == ModalResult::Yes ? QStringList{existing} : QStringList{});
    }
}

TEST_F(MainWinCloseTest, EndWithTheHelpOpenClosesEveryWindowAndTheProgramEnds)
{
    QtUiService real(nullptr, HelpFolder());
    const UiServiceGuard guard(real);
    THauptfenster& w = Start();
    real.SetParentWindow(&w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_NE(real.HelpWindow(), nullptr);
    ASSERT_TRUE(real.HelpWindow()->isVisible());
    const QPointer<THelpWindow> help = real.HelpWindow();

    EXPECT_TRUE(EndInTheMessageLoop(w));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    EXPECT_TRUE(VisibleWindows().isEmpty()) << VisibleWindows().join(QStringLiteral(", ")).toStdString();
}

// Not only the help: a tool window of the main window, a help window that has no owner (shown
// before the main window was its parent) and a window that no part of the program owns all close
// with the main window, and none keeps the program running.
TEST_F(MainWinCloseTest, EndClosesEveryOtherTopLevelWindowAlsoThoseWithoutOwner)
{
    QtUiService ownerless(nullptr, HelpFolder());
    const UiServiceGuard guard(ownerless);
    THauptfenster& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QDialog& text = w.ConstrTextWin();
    text.show();
    ownerless.ShowHelp(CMD_SEGMENT);
    const QPointer<THelpWindow> help = ownerless.HelpWindow();
    ASSERT_FALSE(help.isNull());
    ASSERT_EQ(help->parentWidget(), nullptr);
    QWidget stray;
    stray.setWindowTitle(QStringLiteral("Ohne Besitzer"));
    stray.show();
    ASSERT_TRUE(help->isVisible() && text.isVisible() && stray.isVisible());

    EXPECT_TRUE(EndInTheMessageLoop(w));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(text.isVisible());
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    EXPECT_FALSE(stray.isVisible());
    EXPECT_TRUE(VisibleWindows().isEmpty()) << VisibleWindows().join(QStringLiteral(", ")).toStdString();
}

} // namespace mainwintest
