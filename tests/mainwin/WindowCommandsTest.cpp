// The window's own commands on the real main window: the flashback's start and steps (also what a
// repaint shows meanwhile), the background picture with a good, a broken and no file, the check
// button and its menu item, the check command's hint, and the choice of viewer commands.
#include "MainWinTestEnv.h"

#include "constructions/GCheckControl.h"
#include "constructions/GImage.h"
#include "files/HtmlPageTexts.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/ToolPages.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

namespace mainwintest {

// Runs window commands by menu number, button or key on a shown window and checks what the user
// would then see: mode, status line, message boxes and picture. The tests put points and check
// objects straight into the drawing's list instead of clicking them together, so a command starts
// from a known list. Answers to message boxes and file dialogs are queued in ui before the command
// that asks for them. Tests with several cases reuse the same window, so they reset the state they
// measure at the start of a case.
class WindowCommands : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
        window->resize(1200, 700);
        // The window must really be shown: Qt reports a child as visible only if its parents are,
        // so the checks of the check button's visibility depend on it.
        window->show();
        QApplication::processEvents();
    }
    TGeoObjListe& D() const { return *window->Drawing(); }
    TGPoint* AddPoint(double x, double y, bool visible = true)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D(), x, y, visible);
        // The list takes ownership and P is empty after the move, so the caller gets the pointer
        // that InsertObject returns and must not delete it.
        return static_cast<TGPoint*>(D().InsertObject(std::move(P)));
    }
    void Enter()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns and needs no keyboard focus, so a test can
        // check the result on the next line.
        QApplication::sendEvent(window.get(), &key);
    }
    void AddCheck(const QString& condition, const QString& hint)
    {
        D().InsertObject(NewGeoObj<TGCheckControl>(&D(), condition, QString(), hint));
        window->RefreshCheckButtons();
    }
    QToolButton* CheckButton() const { return window->ToolPages().Button(TSpBtn::SB_CheckSolution); }
    // How the hint panel shows its text now.
    Qt::TextFormat HintFormat() const
    {
        // The panel is recognised by its current text, not by a name: the first label in the
        // status bar that shows StatusText(1) counts.
        for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
            if (label->text() == window->StatusText(1))
                return label->textFormat();
        // ADD_FAILURE does not leave the function, so a value is still needed; AutoText matches
        // neither of the formats the callers expect.
        ADD_FAILURE() << "no hint panel";
        return Qt::AutoText;
    }
};

TEST_F(WindowCommands, FlashbackStartsAtTheFirstVisibleObjectWithATextAndStepsToTheEnd)
{
    // The coordinate system takes indices 0 to 4, so the first added point is 5. With {false,
    // true, true} the points are 5, 6 and 7; 5 is hidden, so the flashback starts at 6 and one
    // Enter leads to 7. With two hidden points the list ends at 6, and the start is already 7, one
    // past the end.
    struct Case {
        const char* what;
        std::vector<bool> visible;   // the points beyond the coordinate system
        std::vector<int> shown;      // Last2Show at the start and after every Enter
    } cases[] = {
        {"three visible points", {true, true, true}, {5, 6, 7}},
        {"the first one hidden", {false, true, true}, {6, 7}},
        {"one hidden in the middle", {true, false, true}, {5, 7}},
        {"all hidden", {false, false}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THauptfenster& w = *window;
        // Neu1Click thus meets an unchanged drawing; the test ends by requiring that no message
        // box came up.
        D().IsDirty = false;
        w.Neu1Click();
        for (std::size_t i = 0; i < c.visible.size(); ++i)
            AddPoint(double(i), 1.0, c.visible[i]);
        w.RunMenuCommand(151);
        ASSERT_EQ(w.Mode().Modus(), 151);
        for (std::size_t step = 0; step < c.shown.size(); ++step) {
            const int at = c.shown[step];
            EXPECT_EQ(w.Mode().Last2Show, at) << step;
            // Last2Show may be one past the last object, as in the all-hidden case, where Items
            // must not be asked and the info is empty.
            const QString info = at <= D().LastValidObjIndex ? D().Items(at)->GetInfo() : QString();
            EXPECT_EQ(w.StatusText(1), QStringLiteral("  Rückblende : ") + info) << step;
            EXPECT_EQ(HintFormat(), Qt::RichText);   // the info's indices, not their tags
            // No Enter after the last expected stop: that key press ends the flashback and is
            // checked separately below.
            if (step + 1 < c.shown.size())
                Enter();
        }
        // Compared as a difference because ui is not reset between these cases.
        const int beeps = ui.BeepCount();
        Enter();   // past the last object: a beep ends the flashback
        EXPECT_EQ(ui.BeepCount(), beeps + 1);
        EXPECT_EQ(w.Mode().Modus(), 0);
        EXPECT_EQ(w.StatusText(1), QStringLiteral("  Zugmodus"));
        EXPECT_EQ(HintFormat(), Qt::PlainText);
    }
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(WindowCommands, FlashbackInAnAlmostEmptyDrawingOnlyTellsSo)
{
    THauptfenster& w = *window;
    AddPoint(1.0, 1.0);   // the coordinate system and one point
    ui.ExpectMessage(ModalResult::OK);
    w.RunMenuCommand(151);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("In einer (so) leeren Zeichnung ist keine Rückblende nötig.")});
    EXPECT_EQ(w.Mode().Modus(), 0);
    // A second point is enough to start. Hidden points count too: the all-hidden case above starts
    // with two of them.
    AddPoint(2.0, 1.0);
    w.RunMenuCommand(151);
    EXPECT_EQ(w.Mode().Modus(), 151);
}

TEST_F(WindowCommands, ARepaintDuringTheFlashbackShowsOnlyTheObjectsShownSoFar)
{
    THauptfenster& w = *window;
    AddPoint(-2.0, 1.0);
    TGPoint* last = AddPoint(2.0, 1.0);
    int px = 0, py = 0;
    D().GetWinCoords(last->X, last->Y, px, py);
    auto drawnAtLast = [&] {
        // Repaints first, so the pixel shows what a full redraw draws in the present mode and not
        // what an earlier step left in the picture.
        w.RepaintDrawing();
        return w.PaintBox1().Picture().pixelColor(px, py) != QColor(Qt::white);
    };
    // Proves that the pixel really lies on the point; otherwise the check for white below could
    // pass on any empty spot.
    ASSERT_TRUE(drawnAtLast());
    w.RunMenuCommand(151);
    EXPECT_FALSE(drawnAtLast());
    Enter();
    EXPECT_TRUE(drawnAtLast());
}

TEST_F(WindowCommands, PictureImportInsertsReadablePicturesAndNamesTheTypeOfOthers)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Path(QStringLiteral("bild.png"))));
    // Plain text under picture endings. Since bild.png is accepted and falsch.png is not, the
    // content decides, not the ending.
    for (const char* name : {"falsch.png", "kaputt.Jpeg"}) {
        QFile file(Path(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kein Bild");
    }
    struct Case {
        const char* file;    // null: the dialog is cancelled
        bool inserted;
        const char* error;
    } cases[] = {
        {"bild.png", true, nullptr},
        {"falsch.png", false, "Planora kann keine Bilddateien vom Typ \".PNG\" importieren."},
        {"kaputt.Jpeg", false, "Planora kann keine Bilddateien vom Typ \".JPEG\" importieren."},
        {nullptr, false, nullptr},
    };
    THauptfenster& w = *window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "cancelled");
        ui.Reset();
        // Taken anew for each case, because the picture inserted by the first one stays in the
        // drawing.
        const int before = D().LastValidObjIndex;
        if (c.file)
            ui.ExpectOpenFile(Path(QString::fromLatin1(c.file)));
        else
            ui.ExpectFileDialogCancel();
        if (c.error)
            ui.ExpectMessage(ModalResult::OK);
        w.RunMenuCommand(91);
        const auto dialogs = ui.CallsOf(ScriptedUiService::CallKind::OpenFile);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_TRUE(dialogs[0].file.filter.startsWith(
            QStringLiteral("Alle (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|")));
        EXPECT_TRUE(dialogs[0].file.filter.endsWith(QStringLiteral("|Metadateien (*.wmf)|*.wmf")));
        EXPECT_EQ(D().LastValidObjIndex, before + (c.inserted ? 1 : 0));
        if (c.inserted) {
            auto* picture = dynamic_cast<TGImage*>(D().Items(D().LastValidObjIndex));
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->HasPic());
            EXPECT_EQ(picture->Picture()->size(), image.size());
        }
        EXPECT_EQ(MessageTexts(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{});
        EXPECT_EQ(w.Mode().Modus(), 0);
    }
}

TEST_F(WindowCommands, TheCheckButtonAndItemAreThereExactlyWithACheckCondition)
{
    THauptfenster& w = *window;
    QAction* item = w.Menu().ActionOf(30);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(!CheckButton()->isVisible());
    AddCheck(QString(), QString());   // a check without a condition cannot be answered
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(!CheckButton()->isVisible());
    // Removes the check without a condition, so that the one added next is the only one the
    // refresh can find.
    D().DeleteCorrectnessCheck();
    AddCheck(QStringLiteral("1=1"), QString());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(!CheckButton()->isVisible());
    EXPECT_TRUE(CheckButton()->isEnabled());
    // A new drawing has none.
    D().IsDirty = false;
    // No RefreshCheckButtons here: the new-drawing command itself has to hide the button and
    // disable the item.
    w.Neu1Click();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(!CheckButton()->isVisible());
}

TEST_F(WindowCommands, TheCheckCommandWaitsForItsObjectsAndShowsTheHint)
{
    THauptfenster& w = *window;
    w.SB_CheckSolutionClick();   // no check: nothing to wait for
    EXPECT_EQ(w.Mode().Modus(), 0);
    AddCheck(QStringLiteral("1=1"), QStringLiteral("Klicken Sie die Mittelsenkrechte an."));
    w.ToolPages().ShowPage(0);
    CheckButton()->click();
    EXPECT_EQ(w.Mode().Modus(), 30);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Klicken Sie die Mittelsenkrechte an."));
    EXPECT_TRUE(CheckButton()->isChecked());
}

TEST_F(WindowCommands, ViewerCommandsAreStoredAndALongerChoiceWarnsAboutTheWindowSize)
{
    // The warning depends on the length: from "01" to "010203" the string grows from 2 to 6
    // characters and warns, while from 6 to 4 it is stored silently.
    struct Case {
        const char* before;
        const char* chosen;   // null: cancelled
        bool warned;
        bool changed;
    } cases[] = {
        {"010203", "0102", false, true},   // fewer: stored without the warning
        {"01", "010203", true, true},
        {"0102", "0102", false, false},    // the same choice changes nothing
        {"0102", nullptr, false, false},
    };
    THauptfenster& w = *window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ui.Reset();
        D().CmdString = QString::fromLatin1(c.before);
        // Cleared so that the flag checked below can only come from this command.
        D().IsDirty = false;
        QString offered;
        w.RunViewerCommandsPicker = [&](QString& commands) {
            // The string comes in with the stored choice and goes out with the new one, so it is
            // copied before being overwritten.
            offered = commands;
            if (!c.chosen)
                return false;
            commands = QString::fromLatin1(c.chosen);
            return true;
        };
        if (c.warned)
            ui.ExpectMessage(ModalResult::OK);
        w.RunMenuCommand(1352);
        EXPECT_EQ(offered, QString::fromLatin1(c.before));
        EXPECT_EQ(D().CmdString, QString::fromLatin1(c.changed ? c.chosen : c.before));
        EXPECT_EQ(D().IsDirty, c.changed);
        EXPECT_EQ(MessageTexts(), c.warned ? QStringList{HtmlPageText(HT_ViewerWindowTooSmall)} : QStringList{});
    }
}

} // namespace mainwintest
