// The context commands of loci, envelopes, graphs, points on graphs, Riemann sums and pictures on
// the real window, each as its menu item posts it (lParam 0) and, where a value dialog opens, as
// the dialog's OK completes it (lParam 1); an unknown command and commands whose object went
// meanwhile.
#include "ByMouseTestEnv.h"

#include "constructions/GFunktion.h"
#include "constructions/GImage.h"
#include "constructions/GIntArea.h"
#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "dialogs/ValueDlg.h"
#include "mainwin/EditDialogs.h"
#include "platform/PopupMenu.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/Messages.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GTermPoint.h"

#include <QImage>
#include <optional>
#include <functional>
#include <string>
#include <numbers>

namespace mainwintest {
namespace {

class ContextCommandsTest : public ByMouseTest {
protected:
    TGPoint* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D(), x, y, true);
        return static_cast<TGPoint*>(D().InsertObject(std::move(P)));
    }
    // The curve of generator while the driver goes once round its circle.
    template <class T>
    T* Recorded(TGeoObj* driver, TGeoObj* generator)
    {
        auto* L = static_cast<T*>(D().InsertObject(NewGeoObj<T>(&D(), generator)));
        D().FillDragList(driver);
        L->UpdateParams();
        D().ResetDragList(true);
        for (int k = 0; k < 40; ++k) {
            const double a = 2 * std::numbers::pi * k / 40;
            L->points.Add(generator->X + 0.5 * std::cos(a), 1 + 0.5 * std::sin(a), a, 0);
        }
        return L;
    }
    void Build()
    {
        window->OnPopupMenu = [this](const TContextMenuItems& items, QPoint) { menu = items; };
        const auto driverOnCircle = [this](double cx, double cy) {
            TGeoObj* C = D().InsertObject(NewGeoObj<TGCircle>(&D(), Point(cx, cy), Point(cx + 1, cy), true));
            TGPoint* driver = Point(cx + 1, cy);
            driver->BecomesChildOf(C);
            driver->UpdateParams();
            return driver;
        };
        TGPoint* driver = driverOnCircle(-6, 3);
        TGeoObj* mid = D().InsertObject(NewGeoObj<TGMiddlePt>(&D(), driver, Point(-6, 5), true));
        locus = Recorded<TGLocLine>(driver, mid);
        locus->WriteIsDynamic(true);
        TGPoint* other = driverOnCircle(-6, -4);
        TGeoObj* bisector = D().InsertObject(NewGeoObj<TGMSenkr>(&D(), other, Point(-6, -6), false));
        envelope = Recorded<TGEnvelopLine>(other, bisector);
        envelope->WriteShowLines(false);
        graph = static_cast<TGFunktion*>(D().InsertObject(NewGeoObj<TGFunktion>(&D(), QStringLiteral("x^2/4"))));
        graph->WriteShowsAlways(true);
        graph->UpdateParams();
        onGraph = Point(2, 1);
        onGraph->BecomesChildOf(graph);
        double param = 0.0;
        ASSERT_TRUE(graph->GetParamFromCoords(2, 1, param));
        onGraph->SetBoundParam(param);
        onGraph->UpdateParams();
        riemann = static_cast<TGRiemannArea*>(D().InsertObject(NewGeoObj<TGRiemannArea>(
            &D(), graph, Point(0, 0), Point(2, 0), TGRiemannArea::LowerSum, QStringLiteral("4"))));
        QImage bmp(40, 30, QImage::Format_RGB32);
        bmp.fill(Qt::darkCyan);
        auto P = std::make_unique<TGImage>();
        P->InitFromBMP(&D(), bmp, 3, 4, 5, 2);
        picture = static_cast<TGImage*>(D().InsertObject(std::move(P)));
        window->RepaintDrawing();
    }
    // A right click where GO is the only object under the mouse (or a point on its carrier) opens
    // its menu; the item with the command is chosen (its click posts the command).
    void Choose(TGeoObj* GO, int cmd)
    {
        THauptfenster& w = *window;
        std::optional<QPoint> at;
        const QRect area = w.PaintBox1().rect();
        for (int y = area.top() + 2; y < area.bottom() && !at; y += 2)
            for (int x = area.left() + 2; x < area.right() && !at; x += 2)
                if (w.FindObjectsAt(x, y, CG_ANY) == GO &&
                    (w.Mode().Selected.size() == 1 || (w.Mode().Selected.size() == 2 && GO->IsA<TGPoint>())))
                    at = QPoint(x, y);
        ASSERT_TRUE(at.has_value()) << GO->ClassName().toStdString();
        menu.clear();
        Send(QEvent::MouseMove, *at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, *at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, *at, Qt::RightButton, Qt::NoButton);
        for (const TPopupMenuItem& item : menu)
            if (item.tag == cmd && item.onClick) {
                item.onClick(item.tag);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no item " << cmd << " in the menu of " << GO->ClassName().toStdString();
    }
    // As the item of GO's context menu posts the command.
    void Post(TGeoObj* GO, int cmd, MsgParam lParam = OC_START)
    {
        window->Mode().ActPopupObjNum = GO->GeoNum();
        window->HandleHostMessage(MSG_OBJ_COMMAND, MsgParam(cmd), lParam);
    }
    // The value dialog's OK with text.
    void Answer(TGeoObj* GO, int cmd, const QString& text)
    {
        window->Executor().LastValueWStr = text;
        Post(GO, cmd, OC_RESULT_READY);
    }
    TWertEingabeDlg& ValueDialog() { return window->TermDialogs().WertEingabe(); }

    TContextMenuItems menu;
    TGLocLine* locus = nullptr;
    TGEnvelopLine* envelope = nullptr;
    TGFunktion* graph = nullptr;
    TGPoint* onGraph = nullptr;
    TGRiemannArea* riemann = nullptr;
    TGImage* picture = nullptr;
};

struct ToggleCase {
    const char* name;
    int cmd;
    const char* object;   // locus, envelope, riemann or picture
    int again;            // the command offered the second time
    std::function<int(TGeoObj*)> state;   // what the command changes, read before and after
    std::function<int(int)> expected;     // the state after, from the state before
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class ContextToggles : public ContextCommandsTest, public ::testing::WithParamInterface<ToggleCase> {
protected:
    TGeoObj* Object(const std::string& key) const
    {
        if (key == "locus")
            return locus;
        if (key == "envelope")
            return envelope;
        return key == "riemann" ? static_cast<TGeoObj*>(riemann) : picture;
    }
};

TEST_P(ContextToggles, ChangeTheirObjectAndEndInDragMode)
{
    const ToggleCase& c = GetParam();
    Build();
    TGeoObj* GO = Object(c.object);
    const int before = c.state(GO);
    // The envelope's recorded samples stand for lines that cross the whole drawing: its items are
    // posted as its menu would post them.
    const auto run = [&](int cmd) { c.object == std::string("envelope") ? Post(GO, cmd) : Choose(GO, cmd); };
    run(c.cmd);
    EXPECT_EQ(c.state(GO), c.expected(before));
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_TRUE(D().IsDirty);
    EXPECT_TRUE(ui.Messages().empty());
    // Twice is back where it began.
    run(c.again);
    EXPECT_EQ(c.state(GO), c.expected(c.expected(before)));
}

const auto kFlip = [](int s) { return 1 - s; };
const ToggleCase kToggleCases[] = {
    {"LineWidth", CMD_TOGGLE_LINE_WIDTH, "locus", CMD_TOGGLE_LINE_WIDTH,
     [](TGeoObj* GO) { return GO->MyLineWidth(); }, [](int w) { return w == 1 ? 3 : 1; }},
    {"Dynamic", CMD_TOGGLE_DYNAMIC, "locus", CMD_TOGGLE_DYNAMIC,
     [](TGeoObj* GO) { return int(static_cast<TGLocLine*>(GO)->ReadIsDynamic()); }, kFlip},
    {"Spline", CMD_TOGGLE_SPLINE, "locus", CMD_TOGGLE_SPLINE,
     [](TGeoObj* GO) { return int(static_cast<TGLocLine*>(GO)->ReadIsSpline()); }, kFlip},
    {"LineFamily", CMD_TOGGLE_LINE_FAMILY, "envelope", CMD_TOGGLE_LINE_FAMILY,
     [](TGeoObj* GO) { return int(static_cast<TGEnvelopLine*>(GO)->ReadShowLines()); }, kFlip},
    {"EnvelopeCurve", CMD_TOGGLE_ENVELOPE_CURVE, "envelope", CMD_TOGGLE_ENVELOPE_CURVE,
     [](TGeoObj* GO) { return int(static_cast<TGEnvelopLine*>(GO)->ReadShowCurve()); }, kFlip},
    {"SumKind", CMD_UPPER_SUM, "riemann", CMD_LOWER_SUM,
     [](TGeoObj* GO) { return static_cast<TGRiemannArea*>(GO)->RiemannType(); }, kFlip},
    {"PictureLock", CMD_TOGGLE_PICTURE_LOCK, "picture", CMD_TOGGLE_PICTURE_LOCK,
     [](TGeoObj* GO) { return int(static_cast<TGImage*>(GO)->IsLocked); }, kFlip},
};
INSTANTIATE_TEST_SUITE_P(Cases, ContextToggles, ::testing::ValuesIn(kToggleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContextCommandsTest, ValueDialogsOpenWithTheObjectsValueAndTheirOkChangesIt)
{
    Build();
    THauptfenster& w = *window;
    // The graph's term.
    Choose(graph, CMD_EDIT_FUNCTION);
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_FUNCTION);
    EXPECT_TRUE(ValueDialog().isVisible());
    EXPECT_EQ(w.LastHintTextNum(), 81);
    Answer(graph, CMD_EDIT_FUNCTION, QStringLiteral("x/2"));
    EXPECT_EQ(graph->ReadTermString().remove(QLatin1Char(' ')), QStringLiteral("x/2"));
    EXPECT_NEAR(onGraph->Y, onGraph->X / 2, 1e-9);
    EXPECT_EQ(w.Mode().Modus(), 0);
    ValueDialog().hide();

    // The Riemann sum's interval count.
    Choose(riemann, CMD_EDIT_RIEMANN_COUNT);
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_RIEMANN_COUNT);
    EXPECT_EQ(w.LastHintTextNum(), 106);
    Answer(riemann, CMD_EDIT_RIEMANN_COUNT, QStringLiteral("7"));
    EXPECT_EQ(riemann->Intervals(), 7);
    EXPECT_EQ(w.Mode().Modus(), 0);
    ValueDialog().hide();

    // The x coordinate of a point on the graph: it stays on the graph.
    Choose(onGraph, CMD_EDIT_X_COORD);
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_X_COORD);
    Answer(onGraph, CMD_EDIT_X_COORD, QStringLiteral("3"));
    EXPECT_NEAR(onGraph->X, 3.0, 1e-6);
    EXPECT_NEAR(onGraph->Y, 1.5, 1e-6);
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ContextCommandsTest, TheStandardCurveIsMadeAndSwitchedOffWithItsMessages)
{
    Build();
    // The midpoint of a point going round a circle and a fixed point runs on a circle.
    ui.ExpectMessage(ModalResult::OK);
    Choose(locus, CMD_STANDARD_CURVE);
    ASSERT_TRUE(locus->ReadIsStandardLine());
    TGeoObj* curve = locus->GetStandardLineChild();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(MessageTexts().value(0),
              QStringLiteral("Die Ortslinie wurde erfolgreich in eine\r\nStandardkurve umgewandelt."));
    EXPECT_EQ(ui.Messages()[0].helpContext, 27004);

    // With a point on the curve the question comes first; No keeps the curve.
    TGPoint* P = Point(curve->X, curve->Y);
    P->BecomesChildOf(curve);
    P->UpdateParams();
    ui.ExpectMessage(ModalResult::No);
    Choose(curve, CMD_STANDARD_CURVE);
    EXPECT_TRUE(locus->ReadIsStandardLine());
    EXPECT_TRUE(MessageTexts().value(1).startsWith(QStringLiteral("Sie wollen die Standardkurven-Darstellung")));
    D().FreeObject(P);

    // Without dependants it is switched off and told so afterwards.
    ui.ExpectMessage(ModalResult::OK);
    Choose(curve, CMD_STANDARD_CURVE);
    EXPECT_FALSE(locus->ReadIsStandardLine());
    ASSERT_EQ(ui.Messages().size(), 3u);
    EXPECT_EQ(MessageTexts()[2], QStringLiteral("Für diese Ortslinie wurde die Standardkurven-\r\nDarstellung abgeschaltet."));
    EXPECT_EQ(window->Mode().Modus(), 0);
}

// The step dialog, also when its command comes by a message and not from the menu, is only for
// a plain point without parent or on a graph.
TEST_F(ContextCommandsTest, ThePointStepIsForAFreePointOrAPointOnAGraphOnly)
{
    Build();
    THauptfenster& w = *window;
    int opened = 0;
    w.EditDialogs().RunModal = [&opened](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    };
    TGPoint* free = Point(3, 3);
    TGPoint* A = Point(4, 4);
    TGeoObj* mid = D().InsertObject(NewGeoObj<TGMiddlePt>(&D(), free, A, true));
    TGeoObj* circle = D().InsertObject(NewGeoObj<TGCircle>(&D(), A, Point(5, 4), true));
    TGPoint* onCircle = Point(5, 4);
    onCircle->BecomesChildOf(circle);
    const struct {
        const char* name;
        TGeoObj* object;
        bool opens;
    } cases[] = {
        {"free point", free, true},
        {"point on a graph", onGraph, true},
        {"midpoint", mid, false},
        {"point on a circle", onCircle, false},
        {"graph", graph, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened = 0;
        ui.Reset();
        if (!c.opens)
            ui.ExpectMessage(ModalResult::OK);
        Post(c.object, CMD_POINT_STEP);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(MessageTexts(), c.opens ? QStringList{} : QStringList{QStringLiteral("Falscher Objekt-Typ!")});
        EXPECT_EQ(w.Mode().Modus(), 0);
    }
}

TEST_F(ContextCommandsTest, AnUnknownCommandSaysSoAndAGoneObjectIsOnlyLogged)
{
    Build();
    THauptfenster& w = *window;
    ui.ExpectMessage(ModalResult::OK);
    Post(riemann, 999);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], QStringLiteral("Dies ist ein unbekannter Befehl!"));
    EXPECT_EQ(w.Mode().Modus(), 0);

    // The sum went before its posted command came: nothing happens but a line in the log.
    const int num = riemann->GeoNum();
    w.Mode().ActPopupObjNum = num;
    D().InvalidateObject(riemann);
    w.HandleHostMessage(MSG_OBJ_COMMAND, CMD_UPPER_SUM, OC_START);
    EXPECT_EQ(riemann->RiemannType(), TGRiemannArea::LowerSum);
    ASSERT_FALSE(D().LogLines.isEmpty());
    EXPECT_TRUE(D().LogLines.back().contains(QString::number(num)));

    // The sum went while its value dialog was open: the OK only ends the command.
    D().RevalidateObject(riemann);
    Post(riemann, CMD_EDIT_RIEMANN_COUNT);
    ASSERT_EQ(w.Mode().Modus(), CMD_EDIT_RIEMANN_COUNT);
    D().InvalidateObject(riemann);
    w.Executor().LastValueWStr = QStringLiteral("9");
    w.HandleHostMessage(MSG_OBJ_COMMAND, CMD_EDIT_RIEMANN_COUNT, OC_RESULT_READY);
    EXPECT_EQ(w.Mode().Modus(), 0);
    D().RevalidateObject(riemann);
    EXPECT_EQ(riemann->Intervals(), 4);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

} // namespace
} // namespace mainwintest
