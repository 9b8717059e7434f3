// The window's own commands as a person uses them on the real main window: a group made and
// filled from the group menu and switched by its icon; a construction replayed by the flashback;
// its construction text shown; a background picture imported; the viewer commands chosen in the
// picker; a slider animated step by step and stopped with Esc.
#include "ByMouseTestEnv.h"

#include "dialogs/AniParamsWin.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/GroupDialogs.h"
#include "dialogs/SelectXCmdForm.h"
#include "files/HtmlPageTexts.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/GroupIconPanel.h"
#include "mainwin/MainMenu.h"
#include "model/GNumber.h"
#include "model/GeoGroup.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace mainwintest {

namespace {

// The window as the other end-to-end cases drive it, for one test.
class WindowByMouse : public ByMouseTest {
public:
    WindowByMouse() { SetUp(); }
    ~WindowByMouse() override { TearDown(); }
    void TestBody() override {}

    using ByMouseTest::Button;
    using ByMouseTest::Click;
    using ByMouseTest::D;
    using ByMouseTest::Made;
    using ByMouseTest::Path;
    using ByMouseTest::Pixel;
    using ByMouseTest::Tool;
    using ByMouseTest::ui;
    using ByMouseTest::window;
    using ByMouseTest::MessageTexts;

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
    }
    // A segment drawn by two clicks on empty space.
    TGeoObj* Segment(World from, World to)
    {
        Tool(CMD_SEGMENT);
        Click(from);
        Click(to);
        return Made("TGShortLine");
    }
    // The posted calls of one event-loop turn.
    void Turn() { QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall); }
};

} // namespace

TEST(EditingByMouse, AGroupIsMadeAndFilledFromTheGroupMenuAndSwitchedByItsIcon)
{
    WindowByMouse t;
    THauptfenster& w = *t.window;
    TGeoObj* AB = t.Segment({-2.0, 1.0}, {2.0, 1.0});
    QMenu& menu = *w.Menu().Menu(TMenuKey::Gruppen);
    w.Menu().ActionOf(CMD_GROUP_MEMBERS)->trigger();   // "Neue Gruppe einrichten"
    TEditGroupWin& groupWin = w.DialogOpeners().EditGroupWin();
    ASSERT_TRUE(groupWin.isVisible());
    groupWin.Edit1->setText(QStringLiteral("Strecke & Punkte"));
    groupWin.RG_visible0->click();   // "sichtbar"
    groupWin.BtnAddObjs->click();
    EXPECT_EQ(w.Mode().Modus(), CMD_GROUP_MEMBERS);
    TAddMemberWin& memberWin = w.DialogOpeners().AddMemberWin();
    ASSERT_TRUE(memberWin.isVisible());
    memberWin.BtnSelectAll->click();
    memberWin.BtnOkay->click();
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_TRUE(AB->IsVisible());   // a visible group shows its members at once

    // The group is in the menu under its name and opens from there.
    ASSERT_EQ(menu.actions().size(), 3);
    QAction* item = menu.actions().front();
    EXPECT_EQ(item->text(), QStringLiteral("Strecke && Punkte"));
    item->trigger();
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_GROUP);
    EXPECT_EQ(groupWin.Edit1->text(), QStringLiteral("Strecke & Punkte"));
    groupWin.BtnCancel->click();
    EXPECT_EQ(w.Mode().Modus(), 0);

    // Its icon in the status bar hides and shows its members.
    TGroupIconPanel* icons = nullptr;   // it has no meta object of its own to find it by
    for (QWidget* child : w.statusBar()->findChildren<QWidget*>())
        if (auto* panel = dynamic_cast<TGroupIconPanel*>(child))
            icons = panel;
    ASSERT_NE(icons, nullptr);
    ASSERT_GT(icons->IconsWidth(), 0);
    const QPoint onIcon(2, icons->height() / 2);
    ASSERT_EQ(icons->IconAt(onIcon.x()), 0);
    auto clickIcon = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(onIcon), icons->mapToGlobal(QPointF(onIcon)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(icons, &press);
    };
    EXPECT_TRUE(AB->IsVisible());
    clickIcon();
    EXPECT_FALSE(AB->IsVisible());
    clickIcon();
    EXPECT_TRUE(AB->IsVisible());
    EXPECT_TRUE(t.MessageTexts().isEmpty());
}

TEST(EditingByMouse, AFlashbackStepsThroughTheConstructionByClicks)
{
    WindowByMouse t;
    THauptfenster& w = *t.window;
    TGeoObj* AB = t.Segment({-3.0, -1.0}, {1.0, -1.0});
    TGeoObj* BC = t.Segment({1.0, -1.0}, {0.0, 2.0});
    const QString prefix = QStringLiteral("  Rückblende : ");
    w.Menu().ActionOf(151)->trigger();
    ASSERT_EQ(w.Mode().Modus(), 151);
    // The objects in construction order: A, B, AB, C, BC; each click shows the next.
    std::vector<const TGeoObj*> order;
    for (int i = 5; i <= t.D().LastValidObjIndex; ++i)
        order.push_back(t.D().Items(i));
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[2], AB);
    EXPECT_EQ(order[4], BC);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(w.StatusText(1), prefix + order[i]->GetInfo()) << i;
        t.Click({4.0, 3.0});
    }
    EXPECT_EQ(t.ui.BeepCount(), 1);
    EXPECT_EQ(w.Mode().Modus(), 0);
}

TEST(EditingByMouse, TheConstructionTextShowsEveryStep)
{
    WindowByMouse t;
    THauptfenster& w = *t.window;
    TGeoObj* AB = t.Segment({-3.0, -1.0}, {1.0, -1.0});
    QStringList lines;
    w.RunToolDialog = [&](QDialog& dialog) {
        auto* text = dynamic_cast<TConstrTextWin*>(&dialog);
        EXPECT_NE(text, nullptr);
        if (text)
            lines = text->Lines();
        return int(QDialog::Accepted);
    };
    w.Menu().ActionOf(92)->trigger();
    ASSERT_EQ(lines.size(), 3);   // two points and the segment
    EXPECT_TRUE(lines[2].contains(AB->GetInfo())) << lines[2].toStdString();
    EXPECT_EQ(w.Mode().Modus(), 0);
}

TEST(EditingByMouse, ABackgroundPictureIsImportedIntoTheMiddleOfTheWindow)
{
    WindowByMouse t;
    THauptfenster& w = *t.window;
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    ASSERT_TRUE(image.save(t.Path(QStringLiteral("wiese.png"))));
    t.ui.ExpectOpenFile(t.Path(QStringLiteral("wiese.png")));
    w.Menu().ActionOf(91)->trigger();
    t.Made("TGImage");
    const QImage shown = w.PaintBox1().Picture();
    const QPoint middle = t.Pixel({t.D().xCenter(), t.D().yCenter()}) + QPoint(10, 10);
    EXPECT_EQ(shown.pixelColor(middle), QColor(0, 160, 0));
    EXPECT_TRUE(t.D().IsDirty);
}

TEST(EditingByMouse, ViewerCommandsAreChosenInThePicker)
{
    WindowByMouse t;
    THauptfenster& w = *t.window;
    const QString before = t.D().CmdString;
    QString offered;
    w.RunViewerCommandsPicker = [&](QString& commands) {
        offered = commands;
        TSelectXCmdForm picker(&w, commands);
        picker.BtnDelSelClick();
        for (int row : {0, 2, 3})
            picker.CmdListBox->item(row)->setCheckState(Qt::Checked);
        picker.CmdListBoxClickCheck();
        commands = picker.GetCommands();
        return true;
    };
    const bool longer = 6 > before.size();
    if (longer)
        t.ui.ExpectMessage(ModalResult::OK);
    t.D().IsDirty = false;
    w.Menu().ActionOf(1352)->trigger();
    EXPECT_EQ(offered, before);
    EXPECT_EQ(t.D().CmdString.size(), 6);
    EXPECT_NE(t.D().CmdString, before);
    EXPECT_TRUE(t.D().IsDirty);
    EXPECT_EQ(t.MessageTexts(), longer ? QStringList{HtmlPageText(HT_ViewerWindowTooSmall)} : QStringList{});
}

TEST(EditingByMouse, ASliderIsAnimatedStepByStepAndStoppedWithEsc)
{
    WindowByMouse t;
    THauptfenster& w = *t.window;
    w.ToolPages().ShowPage(5);
    t.Button(CMD_NUMBER_OBJECT)->click();
    auto* N = dynamic_cast<TGNumberObj*>(t.Made("TGNumberObj"));
    ASSERT_NE(N, nullptr);
    ASSERT_EQ(w.ToolPages().TabCount(), 7);   // the animation page comes with an animatable object
    w.RunToolDialog = [&](QDialog& dialog) {
        auto* params = dynamic_cast<TAniParamsWin*>(&dialog);
        EXPECT_NE(params, nullptr);
        if (!params)
            return int(QDialog::Rejected);
        params->show();
        params->ComboBox1->setCurrentIndex(params->ComboBox1->findData(N->GeoNum()));
        params->ComboBox1Select();
        params->OkayBtnClick();
        params->hide();
        return params->result();
    };
    w.ToolPages().ShowPage(6);
    t.Button(CMD_ANI_OPTIONS)->click();
    ASSERT_EQ(t.D().AnimationSource(), N);

    w.ToolPages().ShowPage(6);
    const double start = N->AniValue();
    t.Button(CMD_ANI_FORWARD)->click();
    EXPECT_EQ(w.StatusText(1).isEmpty(), false);
    std::vector<double> values;
    for (int i = 0; i < 3; ++i) {
        t.Turn();
        values.push_back(N->AniValue());
    }
    EXPECT_GT(values[0], start);
    EXPECT_GT(values[1], values[0]);
    EXPECT_GT(values[2], values[1]);
    t.Key(Qt::Key_Escape);
    t.Turn();
    EXPECT_EQ(N->AniValue(), values[2]);
    EXPECT_FALSE(w.AnimationLoopActive());
    EXPECT_FALSE(t.D().AnimationRunning);
    EXPECT_EQ(w.Mode().Modus(), 0);
}

} // namespace mainwintest
