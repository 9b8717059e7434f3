// Blinking, dragging and erasing leave the screen exactly as a repaint from scratch paints it, for
// curves, a filled area, a text object and a text box over the axes, with and without a back
// buffer; an erase that no flush follows has the host told to flush.
#include "LocTestDrawing.h"

#include "constructions/DerivedClasses.h"
#include "constructions/GConic.h"
#include "constructions/GFunktion.h"
#include "figures/GArea.h"
#include "model/GComment.h"
#include "model/GTextObj.h"
#include "model/GeoConstants.h"

#include <functional>

namespace screentest {
namespace {

using namespace planora;

// The primitives' drawing with its coordinate system shown.
class ScreenRestoreTest : public loctest::LocTest {
protected:
    void SetUp() override
    {
        loctest::LocTest::SetUp();
        RegisterDerivedClasses();
        list->HostWinHandle = &host;
    }
    void TearDown() override
    {
        list->HostWinHandle = nullptr;
        loctest::LocTest::TearDown();
    }
    // Counts the refresh requests a drawing posts after an erase.
    struct EraseCountingHost : HostWindow {
        MsgResult send(unsigned, MsgParam, MsgParam) override { return 0; }
        bool post(unsigned msg, MsgParam wParam, MsgParam lParam) override
        {
            erased += msg == MSG_GEO_COMMAND && wParam == NC_REFRESH && lParam == RF_DRAWING_ERASED ? 1 : 0;
            return true;
        }
        int erased = 0;
    } host;
    TGConic* Conic5(std::initializer_list<std::pair<double, double>> pts)
    {
        std::vector<TGeoObj*> P;
        for (auto [x, y] : pts)
            P.push_back(Pt(x, y));
        return Add<TGConic>(P[0], P[1], P[2], P[3], P[4], true);
    }
    // Pixels in which the visible canvas differs from what a repaint from scratch then shows.
    int DifferingFromRepaint()
    {
        const QImage shown = screen.copy();
        list->Repaint();
        return Differing(shown, screen);
    }
    static int Differing(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    }
};

// The object under test and a free point whose drag repaints it (or moves across it).
struct Scene {
    TGeoObj* shown = nullptr;
    TGPoint* handle = nullptr;
};

struct RestoreCase {
    const char* name;
    std::function<Scene()> make;
};

TEST_F(ScreenRestoreTest, BlinkDragAndEraseLeaveWhatARepaintShows)
{
    const std::vector<RestoreCase> cases = {
        {"graph", [this] {
             auto* F = Add<TGFunktion>(QStringLiteral("sin(x)"));
             F->WriteShowsAlways(true);
             return Scene{F, Pt(0.5, std::sin(0.5))};   // a point dragged across the curve
         }},
        {"locus", [this] {
             const MidpointCircle m = MakeMidpointCircle(-1.0, 0.0);
             return Scene{Locus(m.onCircle, m.mid, true), m.fixed};
         }},
        {"conic", [this] {
             TGConic* K = Conic5({{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1.8, 1.6}});
             return Scene{K, static_cast<TGPoint*>(K->Parent[4])};
         }},
        {"circle", [this] {
             TGPoint* M = Pt(0.5, 0.5);
             return Scene{Add<TGCircle>(M, Pt(2.5, 0.5), true), M};
         }},
        {"filled area", [this] {
             TGPoint* M = Pt(0.5, 0.5);
             auto* area = Add<TGArea>(Add<TGCircle>(M, Pt(2.0, 0.5), true), true, true);
             area->SetGraphTools(0, 0, 4, 0x00C0A080);
             return Scene{area, M};
         }},
        {"text object", [this] {
             auto* T = static_cast<TGTextObj*>(list->InsertObject(NewGeoObj<TGTextObj>(list.get(), true)));
             T->X = -0.6;   // across both axes
             T->Y = 0.4;
             T->WriteHTMLText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"14\">Text über den Achsen</font>"));
             T->RenderToBitmaps();
             T->UpdateParams();
             return Scene{T, Pt(2.5, 1.5)};
         }},
        {"text box", [this] {
             const TPoint at(list->WindowOrigin().x - 30, list->WindowOrigin().y - 12);
             auto* box = static_cast<TGComment*>(list->InsertObject(NewGeoObj<TGComment>(list.get(), 0, at)));
             box->WriteHTMLText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"12\">Ein Textfeld<br>über den Achsen</font>"));
             box->UpdateParams();
             return Scene{box, Pt(2.5, -1.5)};
         }},
    };
    for (const RestoreCase& c : cases)
        for (bool buffered : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (buffered ? " with" : " without") << " a back buffer");
            while (list->LastValidObjIndex >= 5)
                list->FreeObject(list->Items(list->LastValidObjIndex));
            list->WriteIsDoubleBuffered(buffered);
            const Scene s = c.make();
            ASSERT_TRUE(s.shown->IsVisible());
            ASSERT_TRUE(list->Items(1)->IsVisible());   // the axes lie under it
            list->Repaint();

            // A blink cycle: shown, hidden (as the drawing without the object), shown again.
            s.shown->InitBlinking(true);
            list->ToggleBlinkingObjs();
            EXPECT_EQ(DifferingFromRepaint(), 0) << "blink phase shown";
            const QImage withIt = screen.copy();
            list->ToggleBlinkingObjs();
            const QImage hidden = screen.copy();
            EXPECT_GT(Differing(hidden, withIt), 0) << "the object blinks";
            list->EndBlinkingMode();
            s.shown->WriteShowsAlways(false);
            list->Repaint();
            EXPECT_EQ(Differing(hidden, screen), 0) << "blink phase hidden";
            s.shown->WriteShowsAlways(true);
            list->Repaint();

            // A drag step.
            Drag(s.handle, {{s.handle->X + 0.4, s.handle->Y + 0.3}});
            EndDrag();
            list->FlushBackBuffer();
            EXPECT_EQ(DifferingFromRepaint(), 0) << "drag";

            // An erase: the object hidden, the screen brought up to date.
            s.shown->WriteShowsAlways(false);
            list->FlushBackBuffer();
            EXPECT_EQ(DifferingFromRepaint(), 0) << "erase";

            // An erase that no flush follows: the host is told once, and its flush shows what a
            // repaint shows.
            s.shown->WriteShowsAlways(true);
            list->Repaint();
            host.erased = 0;
            s.shown->WriteShowsAlways(false);
            EXPECT_EQ(host.erased, 1) << "erase without a flush";
            list->FlushBackBuffer();   // as the window answers
            EXPECT_EQ(DifferingFromRepaint(), 0) << "erase without a flush";
        }
}

} // namespace
} // namespace screentest
