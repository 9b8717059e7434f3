// A text erased on the real window, hidden from its context menu or picked as a blinking input
// (where no command's end repaints the drawing): once the posted messages are handled, the window
// shows what a repaint from scratch shows, for texts over the axes, with and without a back buffer.
#include "ByMouseTestEnv.h"

#include "mainwin/shared/GeoTimer.h"
#include "model/GComment.h"
#include "model/GeoConstants.h"
#include "model/GTextObj.h"

#include <QCoreApplication>
#include <QImage>
#include <functional>

namespace mainwintest {
namespace {

class ScreenAfterEraseTest : public ByMouseTest {
protected:
    // Shows the axes and puts a text box over them, at the origin.
    TGComment* TextBoxOverTheAxes()
    {
        for (int i = 0; i < 3; ++i)
            D().Items(i)->WriteShowsAlways(true);
        const TPoint o = D().WindowOrigin();
        auto* box = static_cast<TGComment*>(D().InsertObject(NewGeoObj<TGComment>(&D(), 0, TPoint(o.x - 30, o.y - 12))));
        box->WriteHTMLText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"12\">Ein Textfeld<br>über den Achsen</font>"));
        return box;
    }
};

TEST_F(ScreenAfterEraseTest, HidingATextOverTheAxesLeavesWhatARepaintShows)
{
    THauptfenster& w = *window;
    for (int i = 0; i < 3; ++i)
        D().Items(i)->WriteShowsAlways(true);
    const TPoint o = D().WindowOrigin();
    const std::vector<std::pair<const char*, std::function<TGTextObj*()>>> texts = {
        {"text box", [&] { return TextBoxOverTheAxes(); }},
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

// Picked as the first input of a command whose inputs blink, while the blink is off (before its
// first step, or in the step that hides), a text box is erased at once and nothing else repaints
// the drawing until the next step: the erase's own refresh brings the window up to date.
TEST_F(ScreenAfterEraseTest, ATextBoxPickedWhileTheBlinkIsOffLeavesWhatARepaintShows)
{
    THauptfenster& w = *window;
    for (bool buffered : {true, false})
        for (int steps : {0, 2}) {   // the blink off before its first step, and hiding after two
            SCOPED_TRACE(testing::Message() << steps << " blink steps " << (buffered ? "with" : "without")
                                            << " a back buffer");
            D().WriteIsDoubleBuffered(buffered);
            TGComment* box = TextBoxOverTheAxes();
            box->UpdateParams();
            w.RepaintDrawing();
            QCoreApplication::sendPostedEvents();
            const QImage withBox = w.PaintBox1().Picture();
            w.RunMenuCommand(CMD_BIND_TEXTBOX);   // "Textbox an Objekt binden"
            ASSERT_EQ(w.Mode().Modus(), CMD_BIND_TEXTBOX);
            ASSERT_EQ(w.GeoTimer()->Status(), TGeoTimer::tsObjBlinking);
            for (int i = 0; i < steps; ++i)
                w.GeoTimer()->TimerEventProc();
            ASSERT_FALSE(D().IsBlinkOn);
            const TRect r = box->OutRect;
            const QPoint inside((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            Send(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
            Send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
            Send(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(w.Mode().Modus(), CMD_BIND_TEXTBOX);   // waits for the object to bind to
            ASSERT_TRUE(box->IsBlinking());
            const QImage shown = w.PaintBox1().Picture();
            w.RepaintDrawing();
            const QImage repainted = w.PaintBox1().Picture();
            EXPECT_EQ(repainted == withBox, steps == 0) << "the blink's steps hide the box";
            EXPECT_TRUE(shown == repainted) << "the window shows what a repaint shows";
            w.Mode().Reset2DragMode();
            D().FreeObject(box);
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
