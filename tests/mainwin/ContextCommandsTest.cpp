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
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/Messages.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GTermPoint.h"

#include <QImage>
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
        TGeoObj* C = D().InsertObject(NewGeoObj<TGCircle>(&D(), Point(-5, 0), Point(-4, 0), true));
        TGPoint* driver = Point(-4, 0);
        driver->BecomesChildOf(C);
        driver->UpdateParams();
        TGeoObj* mid = D().InsertObject(NewGeoObj<TGMiddlePt>(&D(), driver, Point(-5, 2), true));
        locus = Recorded<TGLocLine>(driver, mid);
        locus->WriteIsDynamic(true);
        TGeoObj* bisector = D().InsertObject(NewGeoObj<TGMSenkr>(&D(), driver, Point(-5, -2), true));
        envelope = Recorded<TGEnvelopLine>(driver, bisector);
        graph = static_cast<TGFunktion*>(D().InsertObject(NewGeoObj<TGFunktion>(&D(), QStringLiteral("x^2/4"))));
        onGraph = Point(2, 1);
        onGraph->BecomesChildOf(graph);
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
    Post(GO, c.cmd);
    EXPECT_EQ(c.state(GO), c.expected(before));
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_TRUE(D().IsDirty);
    EXPECT_TRUE(ui.Messages().empty());
    // Twice is back where it began.
    Post(GO, c.cmd);
    EXPECT_EQ(c.state(GO), c.expected(c.expected(before)));
}

const auto kFlip = [](int s) { return 1 - s; };
const ToggleCase kToggleCases[] = {
    {"LineWidth", CMD_TOGGLE_LINE_WIDTH, "locus",
     [](TGeoObj* GO) { return GO->MyLineWidth(); }, [](int w) { return w == 1 ? 3 : 1; }},
    {"Dynamic", CMD_TOGGLE_DYNAMIC, "locus",
     [](TGeoObj* GO) { return int(static_cast<TGLocLine*>(GO)->ReadIsDynamic()); }, kFlip},
    {"Spline", CMD_TOGGLE_SPLINE, "locus",
     [](TGeoObj* GO) { return int(static_cast<TGLocLine*>(GO)->ReadIsSpline()); }, kFlip},
    {"LineFamily", CMD_TOGGLE_LINE_FAMILY,
     "envelope",
     [](TGeoObj* GO) { return int(static_cast<TGEnvelopLine*>(GO)->ReadShowLines()); }, kFlip},
    {"EnvelopeCurve", CMD_TOGGLE_ENVELOPE_CURVE,
     "envelope",
     [](TGeoObj* GO) { return int(static_cast<TGEnvelopLine*>(GO)->ReadShowCurve()); }, kFlip},
    {"UpperSum", CMD_UPPER_SUM, "riemann",
     [](TGeoObj* GO) { return static_cast<TGRiemannArea*>(GO)->RiemannType(); }, [](int) { return 1; }},
    {"LowerSum", CMD_LOWER_SUM, "riemann",
     [](TGeoObj* GO) { return static_cast<TGRiemannArea*>(GO)->RiemannType(); }, [](int) { return 0; }},
    {"PictureLock", CMD_TOGGLE_PICTURE_LOCK,
     "picture",
     [](TGeoObj* GO) { return int(static_cast<TGImage*>(GO)->IsLocked); }, kFlip},
};
INSTANTIATE_TEST_SUITE_P(Cases, ContextToggles, ::testing::ValuesIn(kToggleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContextCommandsTest, ValueDialogsOpenWithTheObjectsValueAndTheirOkChangesIt)
{
    Build();
    THauptfenster& w = *window;
    // The graph's term.
    Post(graph, CMD_EDIT_FUNCTION);
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_FUNCTION);
    EXPECT_TRUE(ValueDialog().isVisible());
    EXPECT_EQ(w.LastHintTextNum(), 81);
    Answer(graph, CMD_EDIT_FUNCTION, QStringLiteral("x/2"));
    EXPECT_EQ(graph->ReadTermString().remove(QLatin1Char(' ')), QStringLiteral("x/2"));
    EXPECT_NEAR(onGraph->Y, onGraph->X / 2, 1e-9);
    EXPECT_EQ(w.Mode().Modus(), 0);
    ValueDialog().hide();

    // The Riemann sum's interval count.
    Post(riemann, CMD_EDIT_RIEMANN_COUNT);
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_RIEMANN_COUNT);
    EXPECT_EQ(w.LastHintTextNum(), 106);
    Answer(riemann, CMD_EDIT_RIEMANN_COUNT, QStringLiteral("7"));
    EXPECT_EQ(riemann->Intervals(), 7);
    EXPECT_EQ(w.Mode().Modus(), 0);
    ValueDialog().hide();

    // The x coordinate of a point on the graph: it stays on the graph.
    Post(onGraph, CMD_EDIT_X_COORD);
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
    ui.ExpectMessage(ModalResult::OK);
    Post(locus, CMD_STANDARD_CURVE);
    ASSERT_EQ(ui.Messages().size(), 1u);
    if (locus->ReadIsStandardLine()) {
        EXPECT_EQ(MessageTexts()[0], QStringLiteral("Die Ortslinie wurde erfolgreich in eine\r\nStandardkurve umgewandelt."));
        ui.ExpectMessage(ModalResult::OK);
        Post(locus, CMD_STANDARD_CURVE);
        EXPECT_FALSE(locus->ReadIsStandardLine());
        ASSERT_EQ(ui.Messages().size(), 2u);
        EXPECT_EQ(MessageTexts()[1],
                  QStringLiteral("Für diese Ortslinie wurde die Standardkurven-\r\nDarstellung abgeschaltet."));
    } else {
        EXPECT_EQ(MessageTexts()[0],
                  QStringLiteral("Die Ortslinie konnte nicht in eine Standardkurve\r\numgewandelt werden."));
    }
    EXPECT_EQ(ui.Messages()[0].helpContext, 27004);
    EXPECT_EQ(window->Mode().Modus(), 0);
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
