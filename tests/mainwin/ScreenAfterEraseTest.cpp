// An object hidden from its context menu on the real window: once the messages the command posted
// are handled, the window shows what a repaint from scratch shows, for a text box and a text
// object over the axes, with and without a back buffer.
#include "ByMouseTestEnv.h"

#include "model/GComment.h"
#include "model/GeoConstants.h"
#include "model/GTextObj.h"

#include <QCoreApplication>
#include <QImage>
#include <functional>

namespace mainwintest {
namespace {

class ScreenAfterEraseTest : public ByMouseTest {};

TEST_F(ScreenAfterEraseTest, HidingATextOverTheAxesLeavesWhatARepaintShows)
{
    THauptfenster& w = *window;
    for (int i = 0; i < 3; ++i)
        D().Items(i)->WriteShowsAlways(true);
    const TPoint o = D().WindowOrigin();
    const std::vector<std::pair<const char*, std::function<TGTextObj*()>>> texts = {
        {"text box",
         [&] {
             auto* box = static_cast<TGComment*>(D().InsertObject(NewGeoObj<TGComment>(&D(), 0, TPoint(o.x - 30, o.y - 12))));
             box->WriteHTMLText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"12\">Ein Textfeld<br>über den Achsen</font>"));
             return box;
         }},
        {"text object",
         [&] {
             auto* T = static_cast<TGTextObj*>(D().InsertObject(NewGeoObj<TGTextObj>(&D(), true)));
             D().GetLogCoords(o.x - 40, o.y - 10, T->X, T->Y);
             T->WriteHTMLText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"14\">Text über den Achsen</font>"));
             T->RenderToBitmaps();
             return T;
         }},
    };
    for (const auto& [what, make] : texts)
        for (bool buffered : {true, false}) {
            SCOPED_TRACE(testing::Message() << what << (buffered ? " with" : " without") << " a back buffer");
            D().WriteIsDoubleBuffered(buffered);
            TGTextObj* T = make();
            T->UpdateParams();
            ASSERT_TRUE(T->IsVisible());
            ASSERT_TRUE(D().Items(1)->IsVisible());
            w.RepaintDrawing();
            const QImage withText = w.PaintBox1().Picture();
            w.Mode().ActPopupObjNum = T->GeoNum();
            w.HandleHostMessage(MSG_OBJ_COMMAND, CMD_HIDE_OBJECT, 0);
            QCoreApplication::sendPostedEvents();
            ASSERT_FALSE(T->ShowsAlways());
            const QImage shown = w.PaintBox1().Picture();
            w.RepaintDrawing();
            const QImage repainted = w.PaintBox1().Picture();
            EXPECT_NE(repainted, withText) << "the text went";
            EXPECT_TRUE(shown == repainted) << "the window shows what a repaint shows";
            D().FreeObject(T);
        }
}

// The refresh after an erase is a bit of NC_REFRESH: sent together with others, it still flushes.
TEST_F(ScreenAfterEraseTest, AnEraseRefreshedTogetherWithTheStatusBarIsFlushed)
{
    THauptfenster& w = *window;
    for (bool buffered : {true, false}) {
        SCOPED_TRACE(buffered ? "with a back buffer" : "without a back buffer");
        D().WriteIsDoubleBuffered(buffered);
        for (int i = 0; i < 3; ++i)
            D().Items(i)->WriteShowsAlways(true);
        w.RepaintDrawing();
        QCoreApplication::sendPostedEvents();
        const QImage withAxis = w.PaintBox1().Picture();
        D().Items(1)->WriteShowsAlways(false);   // erased, the flush left to the host
        w.HandleHostMessage(MSG_GEO_COMMAND, NC_REFRESH, RF_DRAWING_ERASED | RF_STATUSBAR_PAINT);
        const QImage shown = w.PaintBox1().Picture();
        w.RepaintDrawing();
        const QImage repainted = w.PaintBox1().Picture();
        EXPECT_NE(repainted, withAxis) << "the axis went";
        EXPECT_TRUE(shown == repainted) << "the window shows what a repaint shows";
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace
} // namespace mainwintest
