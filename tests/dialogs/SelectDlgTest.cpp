// The object picker: it stays on the desktop near the edges, OK gives the chosen row, Esc and
// "Abbrechen" give -1; through the Qt UiService as the main window uses it.
#include "dialogs/QtUiService.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SelectDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace planora;

namespace {

// Acts on the picker once its modal loop runs.
void WithPicker(std::function<void(TSelectDlg*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = dynamic_cast<TSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

const PickListRequest threeObjects{PickListKind::Objects, {"A", "B", "s1"}, QPoint(10, 10)};

} // namespace

TEST(SelectDlgTest, StaysOnTheDesktopNearItsEdges)
{
    const QRect desktop(0, 0, 1000, 800);
    const QSize window(200, 150);
    const struct {
        QPoint wanted, placed;
    } cases[] = {
        {{100, 100}, {100, 100}},   // room enough
        {{900, 100}, {800, 100}},   // right edge
        {{100, 700}, {100, 650}},   // bottom edge
        {{990, 790}, {800, 650}},   // corner
        {{800, 650}, {800, 650}},   // exactly fitting
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptOnScreen(c.wanted, window, desktop), c.placed) << c.wanted.x() << "," << c.wanted.y();
    // A desktop that does not start at 0 (second screen).
    EXPECT_EQ(KeptOnScreen({1950, 10}, window, QRect(1000, 0, 1000, 800)), QPoint(1800, 10));
}

TEST(SelectDlgTest, OkGivesTheChosenRowAndCancelGivesMinusOne)
{
    QtUiService ui;
    WithPicker([](TSelectDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Objekt auswählen..."));
        EXPECT_EQ(d->ListBox1()->count(), 3);
        EXPECT_EQ(d->ListBox1()->currentRow(), 0);   // the first entry starts selected
        d->ListBox1()->setCurrentRow(2);
        d->Button1()->click();
    });
    EXPECT_EQ(ui.PickFromList(threeObjects), 2);

    WithPicker([](TSelectDlg* d) {
        d->ListBox1()->setCurrentRow(1);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    });
    EXPECT_EQ(ui.PickFromList(threeObjects), -1);

    WithPicker([](TSelectDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Makro auswählen..."));
        d->Button2()->click();
    });
    EXPECT_EQ(ui.PickFromList({PickListKind::Macros, {"M1"}, {}}), -1);
}

TEST(SelectDlgTest, ScriptedPickerAnswersInOrderAndRecordsTheList)
{
    ScriptedUiService ui;
    ui.ExpectPick(1);
    ui.ExpectPickCancel();
    ui.ExpectPick(7);   // out of range: taken as cancelled
    EXPECT_EQ(ui.PickFromList(threeObjects), 1);
    EXPECT_EQ(ui.PickFromList(threeObjects), -1);
    EXPECT_EQ(ui.PickFromList(threeObjects), -1);
    const auto calls = ui.CallsOf(ScriptedUiService::CallKind::Pick);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].pick.items, threeObjects.items);
    EXPECT_EQ(calls[0].pick.position, QPoint(10, 10));
    EXPECT_THROW((void)ui.PickFromList(threeObjects), UnexpectedUiCall);
}
