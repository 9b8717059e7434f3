// Every item of every context menu of the classes built so far, opened by a right click on a
// fixture drawing: each does what its command says or opens its dialog, none posts into nothing.
// A context command whose object left the drawing before its message came is logged and ignored.
#include "ByMouseTestEnv.h"

#include "dialogs/CoordDlg.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/ValueDlg.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/Messages.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "model/GComment.h"
#include "figures/GMeasurement.h"
#include "model/GName.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "platform/PopupMenu.h"
#include "mainwin/EditDialogs.h"
#include "dialogs/TextWin.h"
#include "dialogs/QuantPtWin.h"
#include "dialogs/RangeEditWin.h"
#include "primitives/GCircle.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"

#include <QAction>
#include <functional>
#include <map>
#include <set>

namespace mainwintest {

namespace {

// The stubbed style menu returns this for whichever button asks, and the style rows then expect
// exactly this value in the object's graph tools.
constexpr int ChosenStyle = 2;
constexpr std::uint32_t ChosenColour = 0x123456;

} // namespace

// Right-clicks objects of a fixture drawing, captures the menu that would pop up and runs its
// items one by one. BuildFixture notes each object's number under a key, MenuOf opens the menu
// with real mouse events, Choose clicks an item and lets its posted command arrive, and Fresh
// gives each item a new drawing so that no command sees what an earlier one changed. The hooks set
// in SetUp stand in for popups and dialogs and write what was asked into the recorder fields,
// which the checks read. Recorders and fixture belong together: Fresh empties the one and rebuilds
// the other.
class ContextMenuTest : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        THauptfenster& w = *window;
        w.OnPopupMenu = [this](const TContextMenuItems& menu, QPoint) { lastMenu = menu; };
        w.OnStyleMenu = [this](TSpBtn btn, QPoint) {
            styleMenus.push_back(btn);
            return ChosenStyle;
        };
        // The hooks for the name, length and modal dialogs all answer as a cancel, so their rows
        // show only that the right dialog was asked for; no value is changed. The style menu above
        // is different: it returns a choice, which must reach the object.
        w.RunNameDialog = [this](TObjNameDlg& dlg) {
            named.push_back(dlg.ActObj());
            return false;
        };
        w.TermDialogs().RunLengthDialog = [this](TKonstEingabeDlg&) {
            ++lengthDialogs;
            return false;
        };
        // Only the address of the dialog is kept, and the rows compare it with the dialog they
        // expect.
        w.EditDialogs().RunModal = [this](QDialog& dialog) {
            modalDialogs.push_back(&dialog);
            return int(QDialog::Rejected);
        };
    }

    // Put adds a closing true to the arguments, so callers leave it out: Put<TGCircle>("circle",
    // M, R) ends in NewGeoObj<TGCircle>(&D(), M, R, true). Objects whose Init takes other
    // arguments are built by hand and handed to Keep.
    template <class T, class... Args>
    TGeoObj* Put(const char* key, Args&&... args)
    {
        return Keep(key, D().InsertObject(NewGeoObj<T>(&D(), std::forward<Args>(args)..., true)));
    }
    // The number is stored and not the pointer, so that Obj finds whatever object carries the
    // number at the time of asking. The checks on CMD_FIX_POINT and CMD_UNFIX_POINT rely on this,
    // as they expect another class under the same key afterwards. A key used twice keeps the later
    // number.
    TGeoObj* Keep(const char* key, TGeoObj* GO)
    {
        objects[key] = GO->GeoNum();
        return GO;
    }
    TGeoObj* Point(const char* key, double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D(), x, y, true);
        return Keep(key, D().InsertObject(std::move(P)));
    }
    // An unknown key throws std::out_of_range from at() instead of adding an entry with number 0,
    // as operator[] would.
    TGeoObj* Obj(const std::string& key) const { return D().GetObj(objects.at(key)); }

    // One object of every class that has a context menu, apart from each other.
    void BuildFixture()
    {
        // Numbers from the drawing before must not survive, since they could name different
        // objects in the new one.
        objects.clear();
        TGeoObj* P = Point("point", -8, 5);
        // The name is switched on before the label is asked for: HasNameObj hands the label out
        // through its argument, and Keep dereferences it at once.
        P->WriteShowNameInNameObj(true);
        TGeoObj* label = nullptr;
        P->HasNameObj(label);
        Keep("label", label);
        TGeoObj* S1 = Point("s1", -8, 2);
        TGeoObj* S2 = Point("s2", -3, 2);
        TGeoObj* s = Put<TGShortLine>("segment", S1, S2);
        TGeoObj* Q = Point("bound point", -4, 2);
        // Becoming a child of the segment is followed by a drag to where the point already is:
        // (-4, 2) lies on the segment from (-8, 2) to (-3, 2). The drag list has to be filled for
        // the point first and reset afterwards.
        Q->BecomesChildOf(s);
        const QPoint onLine = Pixel(World{-4, 2});
        D().FillDragList(Q);
        D().DragObjects(onLine.x(), onLine.y(), false);
        D().ResetDragList(true);
        auto X = std::make_unique<TGXPoint>();
        X->Init(&D(), QStringLiteral("-8"), QStringLiteral("-1"), true);
        Keep("term point", D().InsertObject(std::move(X)));
        TGeoObj* F1 = Point("f1", -8, -4);
        TGeoObj* F2 = Point("f2", -4, -4);
        // The length 4.0 agrees with the ends as placed, from x = -8 to x = -4 at the same height,
        // so the segment starts out consistent with its points.
        Keep("fixed segment", D().InsertObject(NewGeoObj<TGFixLine>(&D(), F1, F2, 4.0, true)));
        TGeoObj* M = Point("centre", 4, 4);
        TGeoObj* R = Point("rim", 6, 4);
        TGeoObj* k = Put<TGCircle>("circle", M, R);
        // The data is switched on here so that hiding it can be offered. The table has rows for
        // both showing and hiding, and the test ends by requiring that each was met in some menu.
        k->WriteShowDataInNameObj(true);
        auto area = std::make_unique<TGArea>();
        area->Init(&D(), k, true, true);
        Keep("area", D().InsertObject(std::move(area)));
        TGeoObj* XM = Point("term centre", 4, -1);
        auto xc = std::make_unique<TGXCircle>();
        xc->Init(&D(), XM, QStringLiteral("1"), true);
        Keep("term circle", D().InsertObject(std::move(xc)));
        TGeoObj* L1 = Point("l1", 0, -5);
        TGeoObj* L2 = Point("l2", 2, -5);
        auto xl = std::make_unique<TGXLine>();
        xl->Init(&D(), L1, L2, QStringLiteral("30"), true);
        Keep("angle line", D().InsertObject(std::move(xl)));
        // Seen from W2 the other points lie 2 units to the right and 2 units up, which makes a
        // right angle there.
        TGeoObj* W1 = Point("w1", 9, -5);
        TGeoObj* W2 = Point("w2", 7, -5);
        TGeoObj* W3 = Point("w3", 7, -3);
        Put<TGAngle>("angle", W1, W2, W3);
        Put<TGDistLine>("measurement", F1, F2);
        Put<TGTermObj>("term object", QStringLiteral("2"), QString(), false);
        auto number = std::make_unique<TGNumberObj>();
        number->Init(&D(), 250, 0.0, 1.0, 5.0, true);
        Keep("number object", D().InsertObject(std::move(number)));
        auto box = std::make_unique<TGComment>();
        box->Init(&D(), 0, TPoint{40, 500});
        TGeoObj* T = Keep("text box", D().InsertObject(std::move(box)));
        static_cast<TGTextObj*>(T)->GetDataFrom(QStringLiteral("Hallo Welt"), TPoint{200, 40});
        window->RepaintDrawing();
    }

    // A pixel where the object is the only one under the mouse, else one where it is the first
    // of two that no choice is asked between (a point on its line).
    std::optional<QPoint> WhereAlone(TGeoObj* GO)
    {
        const QRect area = window->PaintBox1().rect();
        // The fallback for a point that lies on its line everywhere, such as the bound point: it
        // is only remembered, and the scan goes on in case a pixel with a single hit follows.
        std::optional<QPoint> first;
        for (int y = area.top() + 2; y < area.bottom(); y += 3)
            for (int x = area.left() + 2; x < area.right(); x += 3) {
                // FindObjectsAt returns the first hit and also leaves all hits in Mode().Selected,
                // which is why the list is read straight after the call and belongs to this pixel
                // only.
                if (window->FindObjectsAt(x, y, CG_ANY) != GO)
                    continue;
                const std::vector<TGeoObj*>& hits = window->Mode().Selected;
                if (hits.size() == 1)
                    return QPoint(x, y);
                // The second hit must not be a point. Two points close together would be a real
                // choice between objects, whereas a point on its line is taken without asking.
                if (!first && hits.size() == 2 && !hits[1]->IsA<TGPoint>())
                    first = QPoint(x, y);
            }
        return first;
    }
    // The context menu of the object, opened by a right click.
    TContextMenuItems MenuOf(TGeoObj* GO)
    {
        // Emptied first, so that a click that opens no menu yields an empty one and not the menu
        // of the object before.
        lastMenu.clear();
        const std::optional<QPoint> at = WhereAlone(GO);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a miss is recorded
        // with EXPECT_TRUE and an empty menu goes back to the caller.
        EXPECT_TRUE(at.has_value()) << GO->ClassName().toStdString();
        if (!at)
            return {};
        Send(QEvent::MouseMove, *at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, *at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, *at, Qt::RightButton, Qt::NoButton);
        // The posted command carries no object; it works on this number, so the number must be
        // that of the object clicked.
        EXPECT_EQ(window->Mode().ActPopupObjNum, GO->GeoNum());
        return lastMenu;
    }
    void Choose(const TPopupMenuItem& item)
    {
        item.onClick(item.tag);
        // onClick only posts the command, and handling the events here delivers it before the
        // caller checks. A test that needs something to happen between the two calls onClick
        // itself.
        QApplication::processEvents();
    }
    // The order matters: a running command is ended first, and the drawing is marked unchanged
    // before Neu1Click replaces it. The recorders are cleared as well, since the object pointers
    // in named belong to the drawing that is gone.
    void Fresh()
    {
        window->Mode().Reset2DragMode();
        D().IsDirty = false;
        window->Neu1Click();
        named.clear();
        modalDialogs.clear();
        styleMenus.clear();
        lengthDialogs = 0;
        BuildFixture();
    }
    // which picks from the three values GetGraphTools fills in: 0 for the line style, 1 for the
    // point shape and 2 for the pattern, as the style rows use them. The colour is read only
    // because the call demands it.
    static int Style(const TGeoObj* GO, int which)
    {
        int tools[3] = {};
        TColor colour = 0;
        GO->GetGraphTools(tools[0], tools[1], tools[2], colour);
        return tools[which];
    }

    std::map<std::string, int> objects;
    TContextMenuItems lastMenu;
    std::vector<TSpBtn> styleMenus;
    std::vector<TGeoObj*> named;
    std::vector<QDialog*> modalDialogs;
    int lengthDialogs = 0;
};

TEST_F(ContextMenuTest, EveryItemOfEveryObjectsMenuDoesWhatItsCommandSays)
{
    THauptfenster& w = *window;
    // Before the click (queued answers), after it (what the row says).
    struct Row {
        // An empty before means there is nothing to queue. The GO given to check was fetched
        // before the command ran, so rows for commands that may put another object in its place
        // ignore it and look the object up again with Obj.
        std::function<void()> before;
        std::function<void(TGeoObj* GO, const std::string& key)> check;
    };
    // btn and which are captured by value because the row outlives this call. The last check says
    // that a style choice is complete at once and leaves no command running.
    const auto styleRow = [this, &w](TSpBtn btn, int which) {
        return Row{nullptr, [this, &w, btn, which](TGeoObj* GO, const std::string&) {
                       EXPECT_EQ(styleMenus, std::vector<TSpBtn>{btn});
                       EXPECT_EQ(Style(GO, which), ChosenStyle);
                       EXPECT_EQ(w.Mode().Modus(), 0);
                   }};
    };
    // For commands that still wait for a second object: the mode stays on, and the clicked object
    // is already its first start object. The count is asserted before the entry is read.
    const auto entersWith = [this, &w](int cmd) {
        return Row{nullptr, [this, &w, cmd](TGeoObj* GO, const std::string&) {
                       EXPECT_EQ(w.Mode().Modus(), cmd);
                       ASSERT_EQ(w.Mode().Start.Count(), 1);
                       EXPECT_EQ(w.Mode().Start[0], GO);
                   }};
    };
    // The dialog is passed as a function so that it is fetched only when the check runs. It stays
    // open with its command still active; the next Fresh ends that.
    const auto opensDialog = [&w](int cmd, std::function<QWidget*()> dialog) {
        return Row{nullptr, [&w, cmd, dialog](TGeoObj*, const std::string&) {
                       EXPECT_EQ(w.Mode().Modus(), cmd);
                       EXPECT_TRUE(dialog()->isVisible());
                   }};
    };
    const auto runsModal = [this](std::function<QDialog*()> dialog) {
        return Row{nullptr, [this, dialog](TGeoObj*, const std::string&) {
                       EXPECT_EQ(modalDialogs, std::vector<QDialog*>{dialog()});
                   }};
    };
    // There is one row per command, not per object, so a check has to hold for every object whose
    // menu offers the command.
    const std::map<int, Row> rows = {
        {CMD_HIDE_OBJECT, {nullptr, [](TGeoObj* GO, const std::string&) { EXPECT_FALSE(GO->ShowsAlways()); }}},
        {CMD_NAME_OBJECT, {nullptr,
                           [this](TGeoObj* GO, const std::string& key) {
                               // A label and a plain area are named through their object.
                               TGeoObj* owner = key == "label" || key == "area" ? GO->Parent[0] : GO;
                               EXPECT_EQ(named, std::vector<TGeoObj*>{owner});
                           }}},
        {CMD_HIDE_NAME, {nullptr, [](TGeoObj* GO, const std::string&) { EXPECT_FALSE(GO->ShowNameInNameObj()); }}},
        {CMD_CHOOSE_COLOUR, {[this] { ui.ExpectColour(ChosenColour); },
                             [](TGeoObj* GO, const std::string&) { EXPECT_EQ(GO->MyColour(), ChosenColour); }}},
        {CMD_POINT_SHAPE_MENU, styleRow(TSpBtn::SB_PointShape, 1)},
        {CMD_LINE_STYLE_MENU, styleRow(TSpBtn::SB_LineStyle, 0)},
        {64, styleRow(TSpBtn::SB_Patterns, 2)},
        {CMD_SHOW_DATA, {nullptr, [](TGeoObj* GO, const std::string&) { EXPECT_TRUE(GO->ShowDataInNameObj()); }}},
        {CMD_HIDE_DATA, {nullptr, [](TGeoObj* GO, const std::string&) { EXPECT_FALSE(GO->ShowDataInNameObj()); }}},
        {CMD_BIND_POINT, entersWith(CMD_BIND_POINT)},
        {CMD_BIND_TEXTBOX, entersWith(CMD_BIND_TEXTBOX)},
        {CMD_RELEASE_POINT,
         {nullptr, [this](TGeoObj*, const std::string&) { EXPECT_TRUE(Obj("bound point")->Parent.IsEmpty()); }}},
        {CMD_FIX_POINT,
         {nullptr, [this](TGeoObj*, const std::string&) { EXPECT_TRUE(Obj("point")->IsExactly<TGXPoint>()); }}},
        {CMD_UNFIX_POINT,
         {nullptr, [this](TGeoObj*, const std::string&) { EXPECT_TRUE(Obj("term point")->IsExactly<TGPoint>()); }}},
        {CMD_SET_TRACE_POINT, {nullptr,
                               [this](TGeoObj* GO, const std::string&) {
                                   // The trace point is looked for as the last valid object of the
                                   // drawing, and it must lie where the clicked point is, to
                                   // within 1e-9.
                                   TGeoObj* trace = D().Items(D().LastValidObjIndex);
                                   EXPECT_TRUE(trace->IsExactly<TGXPoint>());
                                   EXPECT_EQ(trace->MyColour(), 255u);
                                   EXPECT_NEAR(trace->X, GO->X, 1e-9);
                                   EXPECT_NEAR(trace->Y, GO->Y, 1e-9);
                               }}},
        {CMD_POINT_STEP, runsModal([&w] { return static_cast<QDialog*>(&w.EditDialogs().QuantPtWin()); })},
        {CMD_EDIT_RANGE, runsModal([&w] { return static_cast<QDialog*>(&w.EditDialogs().RangeEditWin()); })},
        {CMD_EDIT_COORDS, opensDialog(CMD_EDIT_COORDS, [&w] { return &w.TermDialogs().KoordEingabe(); })},
        {CMD_EDIT_RADIUS, opensDialog(CMD_EDIT_RADIUS, [&w] { return &w.TermDialogs().WertEingabe(); })},
        {CMD_EDIT_ANGLE, opensDialog(CMD_EDIT_ANGLE, [&w] { return &w.TermDialogs().WertEingabe(); })},
        {CMD_EDIT_TERM, opensDialog(CMD_EDIT_TERM, [&w] { return &w.TermDialogs().TermEdit(); })},
        {CMD_EDIT_SEGMENT_LENGTH, {nullptr, [this](TGeoObj*, const std::string&) { EXPECT_EQ(lengthDialogs, 1); }}},
        {CMD_NUMBER_MINIMIZED, {nullptr, [](TGeoObj* GO, const std::string&) {
                                    EXPECT_EQ(static_cast<TGNumberObj*>(GO)->MyShape(), nsMinimized);
                                }}},
    };

    BuildFixture();
    // The first pass only collects. Later just the tag and caption of these items are used,
    // because each is chosen from a menu opened anew on a new drawing.
    std::vector<std::pair<std::string, TPopupMenuItem>> items;
    for (const std::string key : {"point", "label", "segment", "bound point", "term point", "fixed segment",
                                  "circle", "area", "term circle", "angle line", "angle", "measurement",
                                  "term object", "number object", "text box"}) {
        const TContextMenuItems menu = MenuOf(Obj(key));
        EXPECT_FALSE(menu.empty()) << key;
        for (const TPopupMenuItem& item : menu)
            if (!item.IsSeparator())
                items.emplace_back(key, item);
    }
    std::set<int> seen;
    for (const auto& [key, item] : items) {
        SCOPED_TRACE(key + " / " + item.caption.toStdString());
        seen.insert(item.tag);
        const auto row = rows.find(item.tag);
        if (item.tag == CMD_NAME_OBJECT && key == "text box") {
            // A text box is edited in the text editor, not renamed.
            Fresh();
            const TContextMenuItems menu = MenuOf(Obj(key));
            for (const TPopupMenuItem& again : menu)
                if (again.tag == item.tag)
                    Choose(again);
            EXPECT_TRUE(named.empty());
            EXPECT_EQ(modalDialogs, std::vector<QDialog*>{&w.EditDialogs().TextWin()});
            continue;
        }
        // This ends the whole test at the first command without a row, so a new menu item needs a
        // row here before the test can pass.
        ASSERT_NE(row, rows.end()) << "no row for command " << item.tag;
        Fresh();
        // Reset comes after Fresh, so that nothing told or queued while the drawing was replaced
        // counts towards this item.
        ui.Reset();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        TGeoObj* GO = Obj(key);
        const TContextMenuItems menu = MenuOf(GO);
        // Answers are queued only once the menu is open, just before the choice that should use
        // them up; the count of pending answers at the end shows whether it did.
        if (row->second.before)
            row->second.before();
        // Tag and caption must both match, so that two items sharing a command but not a caption
        // are each tested on their own.
        for (const TPopupMenuItem& again : menu)
            if (again.tag == item.tag && again.caption == item.caption)
                Choose(again);
        row->second.check(GO, key);
        EXPECT_EQ(ui.PendingAnswers(), 0);
    }
    // The menus offered every command of the table (the table holds nothing they never offer).
    for (const auto& [tag, row] : rows)
        EXPECT_TRUE(seen.contains(tag)) << tag;
}

TEST_F(ContextMenuTest, TheDrawingsOwnMenuRedrawsAndLetsTheBaseObjectsBlink)
{
    THauptfenster& w = *window;
    BuildFixture();
    const QPoint empty = Pixel(World{-1.0, 6.5});
    // The premise of the test: with an object at this place the right click would open that
    // object's menu instead.
    ASSERT_EQ(w.FindObjectsAt(empty.x(), empty.y(), CG_ANY), nullptr);
    Send(QEvent::MouseMove, empty, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
    // Pressing the button is enough here and no release is sent. The menu is copied because
    // lastMenu would be overwritten by a later one.
    const TContextMenuItems menu = lastMenu;
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[0].tag, CMD_REDRAW);
    EXPECT_EQ(menu[1].tag, CMD_BLINK_BASE_OBJECTS);
    Choose(menu[1]);
    EXPECT_EQ(w.Mode().Modus(), CMD_BLINK_BASE_OBJECTS);
    EXPECT_EQ(w.LastHintTextNum(), 65);
    // Blinking goes on as the running mode until Escape ends it, while the redraw chosen
    // afterwards leaves no mode behind.
    w.FormKeyDown(Qt::Key_Escape, 0);
    EXPECT_EQ(w.Mode().Modus(), 0);
    Choose(menu[0]);
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ContextMenuTest, ACommandWhoseObjectWentMeanwhileIsLoggedAndIgnored)
{
    THauptfenster& w = *window;
    BuildFixture();
    TGeoObj* k = Obj("term circle");
    const TContextMenuItems menu = MenuOf(k);
    // Read while the circle is still in the drawing, to be found later in the log line.
    const int num = k->GeoNum();
    // The posted command arrives after the circle was erased.
    for (const TPopupMenuItem& item : menu)
        if (item.tag == CMD_EDIT_RADIUS)
            item.onClick(item.tag);
    // No events have been handled since onClick, so the command is still waiting in the queue when
    // the circle leaves the drawing; processEvents then delivers it too late.
    D().InvalidateObject(k);
    QApplication::processEvents();
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_FALSE(w.TermDialogs().WertEingabe().isVisible());
    ASSERT_FALSE(D().LogLines.isEmpty());
    EXPECT_TRUE(D().LogLines.back().contains(QString::number(num)));

    // A dialog's result for an object that went while the dialog was open changes nothing else.
    D().RevalidateObject(k);
    const TContextMenuItems again = MenuOf(k);
    for (const TPopupMenuItem& item : again)
        if (item.tag == CMD_EDIT_RADIUS)
            Choose(item);
    // Without the command running and its dialog open, the checks below would hold for the wrong
    // reason.
    ASSERT_EQ(w.Mode().Modus(), CMD_EDIT_RADIUS);
    D().InvalidateObject(k);
    // This plays the dialog's OK: the text goes into LastValueWStr, then the same command comes
    // again with OC_RESULT_READY. With its object gone, the result must still end the mode and
    // close the dialog.
    w.Executor().LastValueWStr = QStringLiteral("2");
    w.HandleHostMessage(MSG_OBJ_COMMAND, CMD_EDIT_RADIUS, OC_RESULT_READY);
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_FALSE(w.TermDialogs().WertEingabe().isVisible());

    // A stray command for no object leaves a running command alone.
    w.Mode().SetNewModus(CMD_SEGMENT, TSpBtn::None, true, true);
    // The circle is still out of the drawing, so this command finds no object. Unlike the dialog
    // result above, which ends its own command, it must not reset a mode that it did not start.
    w.HandleHostMessage(MSG_OBJ_COMMAND, CMD_HIDE_OBJECT, OC_START);
    EXPECT_EQ(w.Mode().Modus(), CMD_SEGMENT);
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace mainwintest
