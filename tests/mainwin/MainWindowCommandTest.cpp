// The main window's commands: modes entered by tool buttons and menu items and left by Esc, the
// status-bar prompts, the menu table, the tool-page layout for several widths, and notifications
// that must not end a running command.
#include "MainWinTestEnv.h"

#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/GroupIconPanel.h"
#include "mainwin/MainMenu.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/NumberText.h"
#include "primitives/GPoint.h"
#include "support_main/TestPaths.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QSet>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>

namespace mainwintest {

class MainWinCommandTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
    }
    [[nodiscard]] QToolButton* Button(TSpBtn btn) const { return window->ToolPages().Button(btn); }
    void ClickButton(TSpBtn btn) { Button(btn)->click(); }
    void PressEsc()
    {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &esc);
    }
};

TEST_F(MainWinCommandTest, ToolButtonEntersItsModeAndEscLeavesIt)
{
    THauptfenster& w = *window;
    w.ToolPages().ShowPage(1);
    ClickButton(TSpBtn::SB_ShortLine);
    EXPECT_EQ(w.Mode().Modus(), CMD_SEGMENT);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Anfangs- und Endpunkt der Strecke angeben."));
    EXPECT_TRUE(Button(TSpBtn::SB_ShortLine)->isChecked());
    EXPECT_EQ(w.GeoTimer()->Status(), TGeoTimer::tsObjBlinking);   // picked inputs will blink
    // Its own button again changes nothing.
    ClickButton(TSpBtn::SB_ShortLine);
    EXPECT_EQ(w.Mode().Modus(), CMD_SEGMENT);
    EXPECT_TRUE(Button(TSpBtn::SB_ShortLine)->isChecked());
    PressEsc();
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Zugmodus"));
    EXPECT_FALSE(Button(TSpBtn::SB_ShortLine)->isChecked());
    EXPECT_EQ(w.GeoTimer()->Status(), TGeoTimer::tsIdle);
}

TEST_F(MainWinCommandTest, AltClickEntersTheVariantCommand)
{
    window->ToolButtonClick(TSpBtn::SB_Circle, true);
    EXPECT_EQ(window->Mode().Modus(), CMD_CIRCLE_3P);
    window->ToolButtonClick(TSpBtn::SB_BasePoint, false);
    EXPECT_EQ(window->Mode().Modus(), CMD_BASE_POINT);
    // Variants that are no second entry of their button in the tool-button table.
    struct Case {
        TSpBtn btn;
        int plain;
        int alt;
    } cases[] = {
        {TSpBtn::SB_BasePoint, CMD_BASE_POINT, CMD_GRID_POINT},
        {TSpBtn::SB_XAngleLine, CMD_ANGLE_LINE, CMD_ANGLE_RAY},
        {TSpBtn::SB_XCircle, CMD_RADIUS_CIRCLE, CMD_DISTANCE_CIRCLE},
        {TSpBtn::SB_Perpendicular, CMD_PERPENDICULAR, CMD_PERPENDICULAR_SEGMENT},
    };
    for (const Case& c : cases) {
        PressEsc();
        window->ToolButtonClick(c.btn, true);
        EXPECT_EQ(window->Mode().Modus(), c.alt) << c.alt;
        PressEsc();
        window->ToolButtonClick(c.btn, false);
        EXPECT_EQ(window->Mode().Modus(), c.plain) << c.plain;
    }
    // The ray asks for its angle first, like the line.
    PressEsc();
    window->ToolButtonClick(TSpBtn::SB_XAngleLine, true);
    EXPECT_EQ(window->LastHintTextNum(), 27);
    // The regular polygon (the polygon button's variant) asks for its vertex count first: a
    // count it cannot draw is refused, a good one enters the command.
    struct CountCase {
        const char* text;
        int mode;
    } counts[] = {{"2,4", 0}, {"101", 0}, {"2.6", CMD_REGULAR_POLYGON}, {"100", CMD_REGULAR_POLYGON}};
    for (const CountCase& c : counts) {
        SCOPED_TRACE(c.text);
        PressEsc();
        int asked = 0;
        window->RunVertexCountDialog = [&](TWertEingabeDlg&) {
            ++asked;
            window->Executor().LastValueWStr = QString::fromLatin1(c.text);
            return true;
        };
        if (c.mode == 0)
            ui.ExpectMessage(ModalResult::OK);
        window->ToolButtonClick(TSpBtn::SB_Polygon, true);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(window->Mode().Modus(), c.mode);
        if (c.mode == 0) {
            EXPECT_TRUE(MessageTexts().back().startsWith("Die eingegebene Anzahl der Ecken ist ungültig."));
        }
    }
    // Cancel ends the command.
    PressEsc();
    window->RunVertexCountDialog = [](TWertEingabeDlg&) { return false; };
    window->ToolButtonClick(TSpBtn::SB_Polygon, true);
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_FALSE(Button(TSpBtn::SB_Polygon)->isChecked());
}

TEST_F(MainWinCommandTest, MenuItemEntersItsModeOnItsToolPage)
{
    THauptfenster& w = *window;
    EXPECT_EQ(w.ToolPages().CurrentPage(), 0);
    w.Menu().ActionOf(CMD_ELLIPSE_FOCI)->trigger();
    EXPECT_EQ(w.Mode().Modus(), CMD_ELLIPSE_FOCI);
    EXPECT_EQ(w.ToolPages().CurrentPage(), 3);
    EXPECT_TRUE(Button(TSpBtn::SB_EllipseF)->isChecked());
    // The menu item "Punkt" enters 121 even with Alt held: only a tool button has variants.
    w.Menu().ActionOf(CMD_BASE_POINT)->trigger();
    EXPECT_EQ(w.Mode().Modus(), CMD_BASE_POINT);
    PressEsc();
    EXPECT_EQ(w.Mode().Modus(), 0);
    // The style command brings the page "Form & Farbe" to front.
    w.Menu().ActionOf(CMD_EDIT_STYLE)->trigger();
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_STYLE);
    EXPECT_EQ(w.ToolPages().CurrentPage(), TToolPages::StylePage);
}

TEST_F(MainWinCommandTest, HintIdsAreBoundsChecked)
{
    struct Row {
        int id;
        const char16_t* text;
    } rows[] = {
        {-15, u"  Die Startobjekte angeben."},
        {15, u"  Die Startobjekte angeben."},
        {119, u"  "},
        {120, u"  "},
        {-8, u"  "},
        {-16, u"  "},
    };
    for (const Row& r : rows) {
        window->ShowMyHint(r.id);
        EXPECT_EQ(window->StatusText(1), QString::fromUtf16(r.text)) << r.id;
        EXPECT_EQ(window->LastHintTextNum(), r.id);
    }
}

TEST_F(MainWinCommandTest, HidingAGroupNameKeepsTheRunningCommand)
{
    THauptfenster& w = *window;
    auto* groups = dynamic_cast<TGeoGroupList*>(w.Drawing()->GroupList.get());
    ASSERT_NE(groups, nullptr);
    auto group = std::make_unique<TGeoGroup>(w.Drawing(), 0);
    group->SetComment(QStringLiteral("Hilfslinien"));
    ASSERT_TRUE(groups->Add(std::move(group)));
    ASSERT_TRUE(w.Mode().SetNewModus(CMD_LINE, TSpBtn::None, true, true));
    w.HostHandle()->send(MSG_GEO_COMMAND, NC_SHOW_GROUP_NAME, 0);
    const QRect shown = w.PaintBox1().GroupNameRect();
    EXPECT_FALSE(shown.isEmpty());
    w.HostHandle()->send(MSG_GEO_COMMAND, NC_HIDE_GROUP_NAME, GROUP_NAME_ANY);
    EXPECT_TRUE(w.PaintBox1().GroupNameRect().isEmpty());
    EXPECT_EQ(w.Mode().Modus(), CMD_LINE);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Zwei Punkte angeben."));
}

// The icons tell a shown group (black) from a hidden one (white) and from a condition group
// (silver); the name box says "Gruppe" with the name in quotation marks, over a shadow.
TEST_F(MainWinCommandTest, GroupIconsAndTheNameBoxShowWhatKindOfGroupItIs)
{
    THauptfenster& w = *window;
    auto* groups = dynamic_cast<TGeoGroupList*>(w.Drawing()->GroupList.get());
    ASSERT_NE(groups, nullptr);
    for (int id = 0; id < 3; ++id) {
        auto group = std::make_unique<TGeoGroup>(w.Drawing(), id);
        group->SetComment(QStringLiteral("Hilfslinien"));
        group->SetIsVisible(id == 0);
        group->SetIsStatic(id != 2);
        ASSERT_TRUE(groups->Add(std::move(group)));
    }
    TGroupIconPanel* icons = nullptr;
    for (QWidget* child : w.statusBar()->findChildren<QWidget*>())
        if (auto* panel = dynamic_cast<TGroupIconPanel*>(child))
            icons = panel;
    ASSERT_NE(icons, nullptr);
    icons->SetGroups(groups);
    const QImage shot = icons->grab().toImage();
    const QColor expected[] = {Qt::black, Qt::white, QColor(0xC0, 0xC0, 0xC0)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect icon = icons->IconRect(i);
        ASSERT_GE(icon.width(), 6);
        EXPECT_EQ(shot.pixelColor(icon.center()), expected[i]);
    }

    w.HostHandle()->send(MSG_GEO_COMMAND, NC_SHOW_GROUP_NAME, 0);
    TDrawingArea& area = w.PaintBox1();
    EXPECT_EQ(area.GroupNameText(), QStringLiteral(" Gruppe \"Hilfslinien\" "));
    const QRect box = area.GroupNameRect();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(area.height() - box.bottom() - 1, 6);
    const QImage picture = area.Picture();
    EXPECT_EQ(picture.pixelColor(box.left() + 1, box.bottom() - 1), QColor(Qt::yellow));
    EXPECT_EQ(picture.pixelColor(box.right() + 3, box.bottom() + 3), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(MainWinCommandTest, HideCommandShowsHiddenObjectsForTheMoment)
{
    THauptfenster& w = *window;
    w.Menu().ActionOf(CMD_HIDE_OBJECT)->trigger();
    EXPECT_EQ(w.Mode().Modus(), CMD_HIDE_OBJECT);
    EXPECT_EQ(w.ToolPages().CurrentPage(), 0);
    PressEsc();
    EXPECT_EQ(w.Mode().PrevModus(), CMD_HIDE_OBJECT);
    // "Alle verborgenen Objekte anzeigen" without hidden objects only says so.
    ui.ExpectMessage(ModalResult::OK);
    w.Menu().ActionOf(118)->trigger();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Es sind keine verborgenen gültigen Objekte (mehr) vorhanden.")});
}

TEST_F(MainWinCommandTest, ChangingTheTabEndsTheCommand)
{
    THauptfenster& w = *window;
    ASSERT_TRUE(w.Mode().SetNewModus(CMD_CIRCLE, TSpBtn::None, true, true));
    EXPECT_TRUE(w.TabSet1Change(0));
    w.TabSet1Click(0);
    EXPECT_EQ(w.Mode().Modus(), 0);
}

// Turning to "Form & Farbe" while a polygon or circle has no area proposes a fill colour and
// hatch that no area uses yet; with every border filled the current fill stays.
TEST_F(MainWinCommandTest, TheStylePageProposesAFreeFillWhileABorderIsEmpty)
{
    THauptfenster& w = *window;
    TGeoObjListe& d = *w.Drawing();
    std::vector<TGeoObj*> v;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {1.0, 2.0}}) {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&d, x, y, true);
        v.push_back(d.InsertObject(std::move(P)));
    }
    v.push_back(v.front());
    TGeoObj* triangle = d.InsertObject(NewGeoObj<TGPolygon>(&d, &v, true));
    ASSERT_TRUE(d.HasEmptyBorders());
    TColor colour = 0;
    int pattern = 0;
    d.GetFreeFillPattern(colour, pattern);
    w.CurrentStyle().FillColour = 0x00FFFF;
    w.CurrentStyle().FillPattern = bsClear;
    ASSERT_TRUE(w.TabSet1Change(TToolPages::StylePage));
    EXPECT_EQ(w.CurrentStyle().FillColour, colour);
    EXPECT_EQ(w.CurrentStyle().FillPattern, pattern);

    d.InsertObject(NewGeoObj<TGArea>(&d, triangle, true, true));
    ASSERT_FALSE(d.HasEmptyBorders());
    w.CurrentStyle().FillPattern = bsClear;
    ASSERT_TRUE(w.TabSet1Change(TToolPages::StylePage));
    EXPECT_EQ(w.CurrentStyle().FillPattern, bsClear);
}

TEST(MainMenuTableTest, IdsAreUniqueAndModeItemsHaveATableRow)
{
    QSet<int> ids;
    const TCommandTable table;
    for (const TMenuItemDef& item : MainMenuItems()) {
        if (item.Id > 0) {
            EXPECT_FALSE(ids.contains(item.Id)) << item.Id;
            ids.insert(item.Id);
        }
        if (item.Action == TMenuAction::Mode) {
            EXPECT_GE(table.FindRow(item.Id), 0) << item.Id;
        }
    }
}

TEST_F(MainWinCommandTest, MenusCarryIdsShortcutsHelpAndTheirEnabledState)
{
    struct Row {
        int id;
        const char* key;
        bool enabled;
    } rows[] = {
        {101, "", true},          {102, "Ctrl+O", true},       {103, "Ctrl+S", true},
        {106, "Ctrl+P", true},    {107, "", true},             {203, "Ctrl+Z", true},
        {204, "Ctrl+Shift+Z", true}, {201, "Ctrl+Ins", true},  {3, "Ctrl+B", true},
        {115, "Ctrl+G", true},    {116, "Ctrl+K", true},       {122, "", true},
        {42, "", true},           {141, "", true},             {20, "", true},
        {169, "", true},          {1220, "", true},            {222, "", true},
    };
    const TBuiltMenu& menu = window->Menu();
    for (const Row& r : rows) {
        QAction* action = menu.ActionOf(r.id);
        ASSERT_NE(action, nullptr) << r.id;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(r.key))) << r.id;
        EXPECT_EQ(action->isEnabled(), r.enabled) << r.id;
        EXPECT_EQ(action->data().toInt(), r.id);   // the help context
    }
    EXPECT_EQ(menu.Menu(TMenuKey::Datei)->menuAction()->data().toInt(), 1281);
    EXPECT_EQ(menu.Menu(TMenuKey::Hilfe)->menuAction()->data().toInt(), 1289);
    EXPECT_EQ(menu.Menu(TMenuKey::Kegelschnitte)->menuAction()->data().toInt(), 1290);
    // The conic submenu stands in "Kurven"; the mapping submenus wait for mappings.
    EXPECT_TRUE(menu.Menu(TMenuKey::Kurven)->actions().contains(menu.Menu(TMenuKey::Kegelschnitte)->menuAction()));
    EXPECT_FALSE(menu.Menu(TMenuKey::AbbildenMit)->isEnabled());
    EXPECT_TRUE(Button(TSpBtn::SB_FilePrint)->isEnabled());
    EXPECT_TRUE(Button(TSpBtn::SB_FileNew)->isEnabled());
}

// A drawing without the coordinate system's objects (written by hand or by another program): its
// first five objects are the user's. Showing every hidden object reaches them, and undo takes them
// back one by one down to the first, its button enabled while there is one.
TEST_F(MainWinCommandTest, TheFirstObjectsOfADrawingWithoutCoordinateSystemAreShownAndUndone)
{
    THauptfenster& w = *window;
    w.DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/sliders-without-coordinate-system.geo"));
    TGeoObjListe& D = *w.Drawing();
    ASSERT_EQ(D.CoSysCount(), 0);
    ASSERT_EQ(D.LastValidObjIndex, 5);
    D.Items(0)->WriteShowsAlways(false);
    ui.ExpectMessage(ModalResult::Yes);
    w.RunMenuCommand(118);
    EXPECT_TRUE(D.Items(0)->ShowsAlways());
    for (int last = 5; last >= 0; --last) {
        EXPECT_TRUE(Button(TSpBtn::SB_Undo)->isEnabled()) << last;
        w.RunMenuCommand(CMD_UNDO);
        EXPECT_EQ(D.LastValidObjIndex, last - 1);
    }
    EXPECT_FALSE(Button(TSpBtn::SB_Undo)->isEnabled());
    EXPECT_EQ(ui.Messages().size(), 1u) << MessageTexts().join(u'|').toStdString();
}

// The area under a curve shows a hidden coordinate system for its inputs and asks afterwards
// whether to hide it again; a drawing without one has none to show, and its first objects, the
// user's, stay hidden and unasked for.
TEST_F(MainWinCommandTest, TheAreaUnderACurveLeavesTheFirstObjectsOfADrawingWithoutCoordinateSystem)
{
    THauptfenster& w = *window;
    w.DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/sliders-without-coordinate-system.geo"));
    TGeoObjListe& D = *w.Drawing();
    ASSERT_EQ(D.CoSysCount(), 0);
    for (int i = 0; i < 3; ++i)
        D.Items(i)->WriteShowsAlways(false);
    w.RunMenuCommand(233);
    EXPECT_FALSE(w.Mode().CoSysWasInvisible);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(D.Items(i)->ShowsAlways()) << i;
    PressEsc();
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_TRUE(ui.Messages().empty()) << MessageTexts().join(u'|').toStdString();
}

// The coordinate-system command is offered by the menu and its tool button only where the drawing
// has a coordinate system to change; a menu configuration that took it away keeps it away.
TEST_F(MainWinCommandTest, TheCoordinateSystemCommandWaitsForADrawingWithOne)
{
    THauptfenster& w = *window;
    const auto offered = [&] {
        const bool item = w.Menu().ActionOf(CMD_COORD_SYSTEM)->isEnabled();
        EXPECT_EQ(Button(TSpBtn::SB_CoordSys)->isEnabled(), item);
        return item;
    };
    EXPECT_TRUE(offered());
    w.DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/sliders-without-coordinate-system.geo"));
    EXPECT_FALSE(offered());
    w.Neu1Click();
    EXPECT_TRUE(offered());
    w.DisableCommand(CMD_COORD_SYSTEM);
    w.Neu1Click();
    EXPECT_FALSE(offered());
    w.EnableAllCommands();
    EXPECT_TRUE(offered());
}

TEST_F(MainWinCommandTest, ToolPageLayoutFollowsTheWindowWidth)
{
    THauptfenster& w = *window;
    w.show();
    const int page = 1;   // twenty buttons
    w.ToolPages().ShowPage(page);
    const std::vector<TSpBtn> pageButtons = w.SpBtnDataList().PageButtons(page);
    for (int width : {1200, 600, 360}) {
        w.resize(width, 500);
        QApplication::processEvents();
        QToolButton* right = w.ToolPages().ScrollRightButton(page);
        QToolButton* left = w.ToolPages().ScrollLeftButton(page);
        const int lastRight = Button(pageButtons.back())->geometry().right();
        const bool fits = lastRight < w.ToolPages().width();
        int shown = 0;
        for (TSpBtn btn : pageButtons)
            if (Button(btn)->isVisible()) {
                ++shown;
                if (!fits) {
                    EXPECT_LT(Button(btn)->geometry().right(), left->x()) << width;
                }
            }
        EXPECT_EQ(right->isVisible(), !fits) << width;
        if (fits) {
            EXPECT_EQ(shown, int(pageButtons.size())) << width;
            continue;
        }
        EXPECT_LT(shown, int(pageButtons.size())) << width;
        EXPECT_FALSE(left->isEnabled());
        // Scrolling right reaches the last button; scrolling left brings the first back.
        for (int i = 0; i < 40 && right->isEnabled(); ++i)
            right->click();
        EXPECT_TRUE(Button(pageButtons.back())->isVisible()) << width;
        EXPECT_FALSE(Button(pageButtons.front())->isVisible()) << width;
        for (int i = 0; i < 40 && left->isEnabled(); ++i)
            left->click();
        EXPECT_TRUE(Button(pageButtons.front())->isVisible()) << width;
    }
}

TEST_F(MainWinCommandTest, MousePositionShowsWorldCoordinates)
{
    THauptfenster& w = *window;
    const DecimalSeparatorGuard comma(QLatin1Char(','));
    int wx = 0, wy = 0;
    w.Drawing()->GetWinCoords(2.5, -1.25, wx, wy);
    QMouseEvent move(QEvent::MouseMove, QPointF(wx, wy), w.PaintBox1().mapToGlobal(QPointF(wx, wy)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w.PaintBox1(), &move);
    double lx = 0.0, ly = 0.0;
    w.Drawing()->GetLogCoords(wx, wy, lx, ly);
    EXPECT_NEAR(lx, 2.5, 0.05);
    EXPECT_EQ(w.StatusText(0), QStringLiteral("  ") + FloatToStrF(lx, FloatFormat::Fixed, 10, 2) + QStringLiteral(" : ") +
                                   FloatToStrF(ly, FloatFormat::Fixed, 10, 2));
    EXPECT_TRUE(w.StatusText(0).contains(QLatin1Char(',')));
}

TEST_F(MainWinCommandTest, CtrlXRescalesOncePerKeyPress)
{
    THauptfenster& w = *window;
    EXPECT_TRUE(w.Mode().ZoomKeyActive);   // the first press works
    const double x0 = w.Drawing()->e1x();
    const double y0 = w.Drawing()->e2y();
    auto key = [&](QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods) {
        QKeyEvent e(type, k, mods);
        QApplication::sendEvent(&w, &e);
    };
    // The scale is kept as a file gives it back: within the digits a file holds of the asked one.
    const double near = 1e-13 * std::abs(x0);
    key(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    EXPECT_NEAR(w.Drawing()->e1x(), x0 / Settings().ZoomFactor, near);
    EXPECT_NEAR(w.Drawing()->e2y(), y0, near);
    key(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);   // held: no second step
    EXPECT_NEAR(w.Drawing()->e1x(), x0 / Settings().ZoomFactor, near);
    key(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(w.Drawing()->e2y(), y0 * Settings().ZoomFactor, near);
}

TEST_F(MainWinCommandTest, MenuConfigurationDisablesAndEnablesCommands)
{
    THauptfenster& w = *window;
    w.DisableCommand(CMD_SEGMENT);
    EXPECT_FALSE(w.Menu().ActionOf(CMD_SEGMENT)->isEnabled());
    EXPECT_FALSE(Button(TSpBtn::SB_ShortLine)->isEnabled());
    EXPECT_TRUE(Button(TSpBtn::SB_LongLine)->isEnabled());
    w.EnableAllCommands();
    EXPECT_TRUE(w.Menu().ActionOf(CMD_SEGMENT)->isEnabled());
    EXPECT_TRUE(Button(TSpBtn::SB_ShortLine)->isEnabled());
    // Giving every command back keeps what the drawing's state disables.
    EXPECT_FALSE(w.Menu().Menu(TMenuKey::AbbildenMit)->isEnabled());
    EXPECT_FALSE(Button(TSpBtn::SB_MapObj)->isEnabled());
}

TEST_F(MainWinCommandTest, SixTabsWithoutAnimation)
{
    EXPECT_EQ(window->ToolPages().TabCount(), 6);
    EXPECT_EQ(window->ToolPages().Tabs().tabText(0), QStringLiteral("  Hauptleiste  "));
    EXPECT_EQ(window->ToolPages().Tabs().tabText(2), QStringLiteral("  Abbilden "));
    EXPECT_EQ(window->ToolPages().Tabs().tabText(4), QStringLiteral("  Form && Farbe  "));
}

} // namespace mainwintest
