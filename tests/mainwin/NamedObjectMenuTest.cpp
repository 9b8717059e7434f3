// What a new user meets on the real window: the real context menu of a named object whose label
// lies under the click, a right click without a move before it, an erased named object brought
// back, the picker's default button, the saving text in the status bar, and dialogs that reopen
// where they were.
#include "ByMouseTestEnv.h"

#include "dialogs/HtmlDataForm.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/QtUiService.h"
#include "dialogs/SelectDlg.h"
#include "mainwin/DialogWindows.h"
#include "model/GName.h"
#include "platform/PopupMenu.h"
#include "primitives/GCircle.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace mainwintest {

namespace {
constexpr std::uint32_t ChosenColour = 0x123456;
constexpr int ChosenStyle = 2;
} // namespace

class NamedObjectMenuTest : public ByMouseTest {
protected:
    // Right-clicks at the pixel; the real menu's captions are read and the item with the caption
    // is chosen (none: the menu is closed by Esc).
    QStringList RealMenu(QPoint at, const QString& choose)
    {
        QStringList captions;
        QTimer timer;
        int tries = 0;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (++tries > 200)
                    timer.stop();
                return;
            }
            timer.stop();
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    captions << a->text();
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->text() == choose) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        timer.start();
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
        return captions;
    }
    TGeoObj* Point(World p)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D(), p.x, p.y, true);
        return D().InsertObject(std::move(P));
    }
    static TGeoObj* LabelOf(const TGeoObj* GO)
    {
        TGeoObj* label = nullptr;
        return GO->HasNameObj(label) ? label : nullptr;
    }
    // A pixel where both the object and its label are under the mouse, the object ranked first.
    std::optional<QPoint> WhereWithLabel(TGeoObj* GO)
    {
        const TGeoObj* label = LabelOf(GO);
        const QRect area = window->PaintBox1().rect();
        for (int y = area.top() + 2; y < area.bottom(); y += 2)
            for (int x = area.left() + 2; x < area.right(); x += 2) {
                if (window->FindObjectsAt(x, y, CG_ANY) != GO)
                    continue;
                const std::vector<TGeoObj*>& hits = window->Mode().Selected;
                if (std::find(hits.begin(), hits.end(), label) != hits.end())
                    return QPoint(x, y);
            }
        return std::nullopt;
    }
};

// The circumcircle of a triangle named "Umkreis" through its menu, then each class with its label
// pushed onto it: the menu shows the named state, and its items act on the object it was built for.
TEST_F(NamedObjectMenuTest, ANamedObjectsMenuActsOnItWithItsLabelUnderTheClick)
{
    THauptfenster& w = *window;
    std::vector<TSpBtn> styleMenus;
    w.OnStyleMenu = [&](TSpBtn btn, QPoint) {
        styleMenus.push_back(btn);
        return ChosenStyle;
    };
    w.RunNameDialog = [](TObjNameDlg& dlg) {
        dlg.FormShow();
        dlg.FormatEdit1->selectAll();
        dlg.FormatEdit1->textCursor().insertText(QStringLiteral("Umkreis"));
        return dlg.OkClick();
    };
    const World a{-3.0, -2.0}, b{3.0, -2.0}, c{0.5, 3.0};
    Clicks(CMD_SEGMENT, {a, b});
    Clicks(CMD_SEGMENT, {b, c});
    Clicks(CMD_SEGMENT, {c, a});
    Clicks(CMD_PERP_BISECTOR, {Along(a, b, 0.2)});
    Clicks(CMD_PERP_BISECTOR, {Along(b, c, 0.2)});
    const World bc = Mid(b, c);
    const double len = Dist(b, c);
    Clicks(CMD_INTERSECTION, {World{0.0, -5.0}, World{bc.x + 3.0 * (c.y - b.y) / len, bc.y - 3.0 * (c.x - b.x) / len}});
    TGeoObj* O = Made("TGPoint");
    Clicks(CMD_CIRCLE, {At(O), a});
    auto* k = static_cast<TGCircle*>(Made("TGCircle"));
    const World spot{k->X1 + k->Radius * std::cos(0.1), k->Y1 + k->Radius * std::sin(0.1)};
    RealMenu(Pixel(spot), QStringLiteral("Benennen..."));
    ASSERT_EQ(k->Name(), QStringLiteral("Umkreis"));

    struct Row {
        const char* what;
        TGeoObj* obj;
        bool styled;   // offers "Linienart..."
    };
    TGeoObj* P = Point({-7, 5});
    TGeoObj* Q1 = Point({-7, -5});
    TGeoObj* Q2 = Point({-3, -6});
    TGeoObj* s = D().InsertObject(NewGeoObj<TGShortLine>(&D(), Q1, Q2, true));
    const std::vector<Row> rows = {{"circle", k, true}, {"point", P, false}, {"segment", s, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TGeoObj* GO = row.obj;
        GO->WriteShowNameInNameObj(true);
        TGeoObj* label = LabelOf(GO);
        ASSERT_NE(label, nullptr);
        // The label is pushed onto its object (a user drags it there, or a font makes it so).
        GO->SetNewNameParamsIn(label);
        label->X = GO->IsA<TGCircle>() ? spot.x - 0.1 : GO->IsA<TGPoint>() ? GO->X - 0.1 : Mid(At(Q1), At(Q2)).x - 0.3;
        label->Y = GO->IsA<TGCircle>() ? spot.y + 0.1 : GO->IsA<TGPoint>() ? GO->Y + 0.1 : Mid(At(Q1), At(Q2)).y + 0.3;
        GO->SetNewNameParamsIn(label);
        label->UpdateParams();
        w.RepaintDrawing();
        const std::optional<QPoint> at = WhereWithLabel(GO);
        ASSERT_TRUE(at.has_value());

        const QStringList captions = RealMenu(*at, QString());
        EXPECT_TRUE(captions.contains(QStringLiteral("Name verbergen"))) << captions.join('|').toStdString();
        EXPECT_FALSE(captions.contains(QStringLiteral("Benennen..."))) << captions.join('|').toStdString();
        ui.ExpectColour(ChosenColour);
        RealMenu(*at, QStringLiteral("Farbe..."));
        EXPECT_EQ(GO->MyColour(), ChosenColour);
        EXPECT_EQ(LabelOf(GO), label);
        EXPECT_TRUE(label->IsVisible());
        if (row.styled) {
            styleMenus.clear();
            RealMenu(*at, QStringLiteral("Linienart..."));
            EXPECT_EQ(styleMenus, std::vector<TSpBtn>{TSpBtn::SB_LineStyle});
            EXPECT_EQ(ui.Calls().size(), 1u);   // the colour dialog only once
        }
        RealMenu(*at, QStringLiteral("Name verbergen"));
        EXPECT_FALSE(GO->ShowNameInNameObj());
        EXPECT_TRUE(GO->ShowsAlways());
        ui.Reset();
        EXPECT_EQ(w.Mode().Modus(), 0);
    }
}

TEST_F(NamedObjectMenuTest, ARightClickWithoutAMoveBeforeShowsTheObjectsMenu)
{
    THauptfenster& w = *window;
    TContextMenuItems shown;
    w.OnPopupMenu = [&](const TContextMenuItems& menu, QPoint) { shown = menu; };
    TGeoObj* P = Point({2, 1});
    w.RepaintDrawing();
    const QPoint at = Pixel(At(P));
    Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(w.Mode().ActPopupObjNum, P->GeoNum());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].tag, CMD_HIDE_OBJECT);
}

// Erased with and without dependants, taken back: the label returns where it was, as it was.
TEST_F(NamedObjectMenuTest, UndoingAnEraseBringsTheNameLabelBack)
{
    THauptfenster& w = *window;
    TGeoObj* A = Point({-2, 0});
    TGeoObj* B = Point({2, 0});
    TGeoObj* s = D().InsertObject(NewGeoObj<TGShortLine>(&D(), A, B, true));
    TGeoObj* M = D().InsertObject(NewGeoObj<TGMiddlePt>(&D(), A, B, true));
    const struct {
        const char* what;
        TGeoObj* obj;
    } cases[] = {{"alone", s}, {"with dependants", A}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGeoObj* GO = c.obj;
        GO->WriteShowNameInNameObj(true);
        auto* label = static_cast<TGName*>(LabelOf(GO));
        ASSERT_NE(label, nullptr);
        label->X += 0.7;
        label->Y -= 0.4;
        GO->SetNewNameParamsIn(label);
        label->GetDataFrom(QStringLiteral("<b>") + GO->Name() + QStringLiteral("</b>"), TGName::NameRenderSize());
        label->WriteMyColour(0x00AA00);
        const double x = label->X, y = label->Y;
        const QString html = label->HTMLText();
        w.RepaintDrawing();

        ASSERT_TRUE(w.Mode().SetNewModus(CMD_ERASE_OBJECT, TSpBtn::None, true, true));
        w.Mode().Start.Add(GO);
        ui.ExpectMessage(ModalResult::Yes);   // the label goes with it
        w.Executor().ExecuteCommand();
        ASSERT_FALSE(D().IsValidMember(GO));
        EXPECT_EQ(LabelOf(GO), nullptr);   // freed at once
        for (int i = 0; i < (GO == A ? 3 : 1); ++i)
            w.RunMenuCommand(CMD_REDO);
        ASSERT_TRUE(D().IsValidMember(GO));
        auto* back = static_cast<TGName*>(LabelOf(GO));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(D().IsValidMember(back));
        EXPECT_TRUE(back->IsVisible());
        EXPECT_NEAR(back->X, x, 1e-9);
        EXPECT_NEAR(back->Y, y, 1e-9);
        EXPECT_EQ(back->HTMLText(), html);
        EXPECT_EQ(back->MyColour(), 0x00AA00u);
    }
    EXPECT_TRUE(D().IsValidMember(M));
}

// A circle named through its menu, the naming taken back by Ctrl+Z: the label is gone and the menu
// offers to name it again; named again, it has its label and the named menu back, and "Name
// verbergen" takes the label away.
TEST_F(NamedObjectMenuTest, UndoOfANamingOffersToNameAgain)
{
    THauptfenster& w = *window;
    w.RunNameDialog = [](TObjNameDlg& dlg) {
        dlg.FormShow();
        dlg.FormatEdit1->selectAll();
        dlg.FormatEdit1->textCursor().insertText(QStringLiteral("Kreis"));
        return dlg.OkClick();
    };
    TGeoObj* M = Point({0, 0});
    TGeoObj* P = Point({3, 0});
    auto* k = static_cast<TGCircle*>(D().InsertObject(NewGeoObj<TGCircle>(&D(), M, P, true)));
    w.RepaintDrawing();
    const QPoint spot = Pixel(World{3.0 * std::cos(-1.0), 3.0 * std::sin(-1.0)});
    const QString named[] = {QStringLiteral("Umbenennen..."), QStringLiteral("Name verbergen")};
    const QString unnamed = QStringLiteral("Benennen...");

    RealMenu(spot, unnamed);
    ASSERT_NE(LabelOf(k), nullptr);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(LabelOf(k), nullptr);
    EXPECT_FALSE(k->ShowNameInNameObj());
    QStringList menu = RealMenu(spot, QString());
    EXPECT_TRUE(menu.contains(unnamed)) << menu.join(QLatin1Char('|')).toStdString();
    for (const QString& item : named)
        EXPECT_FALSE(menu.contains(item)) << item.toStdString();

    RealMenu(spot, unnamed);
    ASSERT_NE(LabelOf(k), nullptr);
    EXPECT_TRUE(k->ShowNameInNameObj());
    menu = RealMenu(spot, named[1]);
    for (const QString& item : named)
        EXPECT_TRUE(menu.contains(item)) << item.toStdString();
    EXPECT_EQ(LabelOf(k), nullptr);
    EXPECT_TRUE(RealMenu(spot, QString()).contains(unnamed));
}

// Return takes the picker's marked row, also after a click into the list.
TEST_F(NamedObjectMenuTest, ThePickerKeepsOkayAsItsDefaultButton)
{
    THauptfenster& w = *window;
    QtUiService qtUi(&w);
    qtUi.SetSelectDialog(w.Windows().SelectDlg);
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QListWidget* list = d->ListBox1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_TRUE(d->Button1()->isDefault());
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : d, Qt::Key_Return);
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(qtUi.PickFromList({PickListKind::Objects, {"A", "B", "s1"}, QPoint(40, 40)}), 1);
}

TEST_F(NamedObjectMenuTest, TheSavingTextStaysOnOneLineOfTheStatusBar)
{
    THauptfenster& w = *window;
    Point({1, 1});
    // A name with another extension than the filter's: the question comes while the text shows.
    ui.ExpectSaveFile(Path(QStringLiteral("eins.txt")));
    QString text;
    int panelHeight = 0, lineHeight = 0;
    ui.SetFailureHandler([&](const QString&) {
        text = w.StatusText(1);
        auto* panel = w.statusBar()->findChildren<QLabel*>().value(1);
        panelHeight = panel->sizeHint().height();
        lineHeight = panel->fontMetrics().height();
    });
    w.Speichernunter1Click();
    ASSERT_TRUE(text.contains(QStringLiteral("eins.txt"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_LT(panelHeight, 2 * lineHeight);
    ui.Reset();
}

// Opened, moved, closed and opened again: each dialog comes back where it was left.
TEST_F(NamedObjectMenuTest, OptionsAndPageDialogsReopenWhereTheyWere)
{
    THauptfenster& w = *window;
    std::vector<QPoint> seen;
    const auto openTwice = [&](QDialog& dialog, const std::function<void()>& open) {
        seen.clear();
        w.RunModalDialog = w.RunModal = [&](QDialog& d) {
            QTimer::singleShot(0, [&] {
                seen.push_back(d.pos());
                d.reject();
            });
            return d.exec();
        };
        open();
        open();
        ASSERT_EQ(seen.size(), 2u) << dialog.windowTitle().toStdString();
        EXPECT_EQ(seen[1], seen[0]) << dialog.windowTitle().toStdString();
    };
    openTwice(w.OptionsDlg(), [&] { w.SettingsCommand(); });
    Point({1, 1});
    ui.ExpectSaveFile(Path(QStringLiteral("zwei.geo")));
    w.Speichernunter1Click();
    openTwice(w.HtmlPageDialog(false), [&] { w.HTMLPlanoraXExportClick(); });
}

} // namespace mainwintest
