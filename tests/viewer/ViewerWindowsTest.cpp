// The viewer's small windows: where the about box goes, how the choice window closes, what the
// property page reads and writes, and how the three look.
#include "support_main/GoldenImage.h"
#include "dialogs/WindowManagerRun.h"

#include "dialogs/ObjNameDlg.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "viewer/PlanoraX.h"
#include "viewer/ViewerWindows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace planora;

namespace {

// DejaVu Sans for one screenshot, the previous application font afterwards.
class AppFontGuard {
public:
    AppFontGuard() : m_old(QApplication::font()) { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8)); }
    ~AppFontGuard() { QApplication::setFont(m_old); }

private:
    QFont m_old;
};

struct FilledSelectWin {
    FilledSelectWin()
    {
        win.ListBox()->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        win.ListBox()->setCurrentRow(0);
        win.show();
    }
    TSelectWin win;
};

} // namespace

TEST(ViewerWindows, AboutBoxIsCentredAndKeptTenPixelsInside)
{
    struct Case { int x, y, w, h; QPoint expected; };
    const QRect desk(0, 0, 1000, 800);
    const Case cases[] = {
        {500, 400, 426, 178, {287, 311}},    // centred
        {501, 401, 427, 179, {288, 312}},    // odd sizes: halves toward zero
        {5, 5, 426, 178, {10, 10}},          // near the left and top edges
        {990, 790, 426, 178, {564, 612}},    // near the right and bottom edges
        {500, 400, 1200, 900, {-210, -110}}, // larger than the desktop: the far edges win
        {500, 400, 980, 780, {10, 10}},      // exactly as large as the desktop less 20
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutBoxPlacement(c.x, c.y, c.w, c.h, desk), c.expected) << c.x << "," << c.y << " " << c.w;
}

// Started by the test below on its X server (disabled in plain runs): the about box of a framed
// window, asked for near the screen's bottom-right corner, prints its frame.
TEST(ViewerWindowsChild, DISABLED_AboutBoxNearTheCorner)
{
    if (qEnvironmentVariableIsEmpty("PLANORA_ABOUT_BOX_CHILD"))
        GTEST_SKIP() << "run by ViewerWindows.AboutBoxKeepsItsFrameTenPixelsInsideUnderAWindowManager";
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Seite"));
    owner.resize(300, 200);
    owner.show();
    ASSERT_TRUE(SettledFrame(owner).isValid());
    const QRect screen = owner.screen()->geometry();
    QTextStream out(stdout);
    ShowAboutBox(&owner, screen.right() - 5, screen.bottom() - 5, QStringLiteral("1.0"), [&](QDialog& box) {
        box.show();
        const QRect frame = SettledFrame(box);
        out << "frame " << frame.x() << " " << frame.y() << " " << frame.width() << " " << frame.height() << " "
            << box.geometry().height() << "\n";
        out.flush();
        return int(QDialog::Accepted);
    });
}

TEST(ViewerWindows, AboutBoxKeepsItsFrameTenPixelsInsideUnderAWindowManager)
{
    const QString missing = WindowManagerMissing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    const QString output = RunUnderWindowManager(QSize(1024, 768), QStringLiteral("ViewerWindowsChild.DISABLED_AboutBoxNearTheCorner"),
                                                 "PLANORA_ABOUT_BOX_CHILD");
    QStringList v;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("frame ")))
            v = line.split(QLatin1Char(' '));
    ASSERT_EQ(v.size(), 6) << output.toStdString();
    const QRect frame(v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt());
    EXPECT_GT(frame.height(), v[5].toInt()) << "the frame has its title bar";
    EXPECT_EQ(frame.x() + frame.width(), 1024 - 10) << output.toStdString();
    EXPECT_EQ(frame.y() + frame.height(), 768 - 10) << output.toStdString();
}

TEST(ViewerWindows, AboutBoxShowsTheControlsVersion)
{
    TPlanoraX control;
    QString shown;
    control.RunAboutBox = [&](QDialog& box) {
        shown = static_cast<TPlanoraXAbout&>(box).Label1()->text();
        return int(QDialog::Accepted);
    };
    control.AboutBox();
    EXPECT_EQ(shown, QStringLiteral("Version 2.6.0.142"));
    ResetSettings();
}

// The viewer's name dialog, its attribute buttons hidden, stands centred on the mouse point at its
// laid-out size, not at the size a dialog has before its first showing.
TEST(ViewerWindows, NameDialogIsCentredOnTheMouse)
{
    TObjNameDlg dlg(nullptr, TObjNameDlg::TBuild::Viewer);
    dlg.DisableAttributes();
    const QPoint mouse(400, 300);   // the middle of the offscreen screen
    dlg.SetPosCenteredTo(mouse);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_GT(dlg.width(), 100);
    const QRect frame = dlg.frameGeometry();
    EXPECT_LE((frame.center() - mouse).manhattanLength(), 2)
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST(ViewerWindows, ChoiceWindowAcceptsAndCancels)
{
    struct Case { const char* what; std::function<void(TSelectWin&)> act; int result; };
    const Case cases[] = {
        {"Enter", [](TSelectWin& w) { QTest::keyClick(w.ListBox(), Qt::Key_Return); }, QDialog::Accepted},
        {"Escape", [](TSelectWin& w) { QTest::keyClick(w.ListBox(), Qt::Key_Escape); }, QDialog::Rejected},
        {"Enter on the window", [](TSelectWin& w) { QTest::keyClick(&w, Qt::Key_Enter); }, QDialog::Accepted},
        {"Okay", [](TSelectWin& w) { w.Button1()->click(); }, QDialog::Accepted},
        {"Abbrechen", [](TSelectWin& w) { w.Button2()->click(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        FilledSelectWin f;
        c.act(f.win);
        EXPECT_FALSE(f.win.isVisible()) << c.what;
        EXPECT_EQ(f.win.result(), c.result) << c.what;
    }
    // Another key leaves the window open.
    FilledSelectWin other;
    QTest::keyClick(other.win.ListBox(), Qt::Key_X);
    QTest::keyClick(other.win.ListBox(), Qt::Key_Down);
    EXPECT_TRUE(other.win.isVisible());
    EXPECT_EQ(other.win.ListBox()->currentRow(), 1);   // the list still gets its keys
}

TEST(ViewerWindows, ChoiceWindowDoubleClickAcceptsTheLineUnderTheMouse)
{
    FilledSelectWin f;
    QListWidget* list = f.win.ListBox();
    const QPoint at = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.win.result(), QDialog::Accepted);
    EXPECT_EQ(list->currentRow(), 2);
}

TEST(ViewerWindows, PropertyPageKeepsTheTextExactly)
{
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TPlanoraX control;
    const QString url = QStringLiteral("  http://h/a b/bild.geox ");
    control.Set_DataFile(url);
    TQVXPropPage1 page(&control);
    page.UpdatePropertyPage();
    EXPECT_EQ(page.Ed_DataFile()->text(), url);

    page.Ed_DataFile()->setText(QStringLiteral(" /fehlt/gar nicht.geo"));
    EXPECT_TRUE(page.UpdateObject());
    EXPECT_EQ(control.Get_DataFile(), QStringLiteral(" /fehlt/gar nicht.geo"));

    ui.ExpectFileDialogCancel();
    page.Btn_Browse()->click();
    EXPECT_EQ(page.Ed_DataFile()->text(), QStringLiteral(" /fehlt/gar nicht.geo"));
    ui.ExpectOpenFile(QStringLiteral("/daten/neu.geox"));
    page.Btn_Browse()->click();
    EXPECT_EQ(page.Ed_DataFile()->text(), QStringLiteral("/daten/neu.geox"));
    const auto opens = ui.CallsOf(ScriptedUiService::CallKind::OpenFile);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].file.filter, QStringLiteral("Planora-Dateien|*.geox;*.geo"));
    // The dialog starts in the folder of the drawing the field names, given as a file URL too.
    for (const QString& named : {QDir::tempPath() + QStringLiteral("/bild.geo"),
                                 QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/bild.geo")).toString()}) {
        page.Ed_DataFile()->setText(named);
        ui.ExpectFileDialogCancel();
        page.Btn_Browse()->click();
        EXPECT_EQ(ui.CallsOf(ScriptedUiService::CallKind::OpenFile).back().file.initialDir,
                  QFileInfo(QDir::tempPath()).absoluteFilePath())
            << named.toStdString();
    }
    EXPECT_TRUE(opens[0].file.options.testFlag(FileDialogOption::FileMustExist));
    EXPECT_EQ(ui.PendingAnswers(), 0);
    ResetSettings();
}

// The label above the field shows its last line whole in the fonts a desktop gives.
TEST(ViewerWindows, PropertyPageLabelShowsAllItsLines)
{
    const QFont old = QApplication::font();
    for (int size : {8, 9, 10}) {
        SCOPED_TRACE(size);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), size));
        TQVXPropPage1 page(nullptr);
        const auto* label = page.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(label->geometry().bottom(), page.Ed_DataFile()->geometry().top());
    }
    QApplication::setFont(old);
}

TEST(ViewerWindows, ScreenshotsOfTheThreeWindows)
{
    AppFontGuard font;
    TPlanoraXAbout about;
    about.Label1()->setText(QStringLiteral("Version 2.6.0.142"));
    ExpectMatchesGoldenImage(about.grab().toImage(), "viewer/about_box.png", 0.02);

    TSelectWin choice;
    choice.ListBox()->addItems({QStringLiteral("P1"), QStringLiteral("Q")});
    choice.ListBox()->setCurrentRow(0);
    ExpectMatchesGoldenImage(choice.grab().toImage(), "viewer/select_win.png", 0.02);

    TQVXPropPage1 page(nullptr);
    page.Ed_DataFile()->setText(QStringLiteral("http://h/a/bild.geox"));
    ExpectMatchesGoldenImage(page.grab().toImage(), "viewer/property_page.png", 0.02);
}
