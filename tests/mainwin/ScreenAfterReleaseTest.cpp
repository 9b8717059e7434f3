// A release of the mouse in drag mode on the real window (the click that ends a construction, the
// end of a drag): once the messages are handled, the window shows what a repaint from scratch
// shows, with and without a back buffer. Drawing the objects once more over the picture they are
// already in darkens every antialiased edge (slanted lines, the axes' numbers) until some later
// repaint.
#include "ByMouseTestEnv.h"

#include <QCoreApplication>
#include <QImage>
#include <functional>

namespace mainwintest {
namespace {

class ScreenAfterReleaseTest : public ByMouseTest {};

TEST_F(ScreenAfterReleaseTest, TheLastClickOfACommandAndADragLeaveWhatARepaintShows)
{
    THauptfenster& w = *window;
    for (int i = 0; i < 3; ++i)
        D().Items(i)->WriteShowsAlways(true);
    const World a{-3.0, -2.0}, c{0.5, 3.0};
    for (bool buffered : {true, false}) {
        D().WriteIsDoubleBuffered(buffered);
        const World b = buffered ? World{3.0, -1.0} : World{-1.0, 2.0};   // a new segment each time
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"a segment made by its second click", [&] { Clicks(CMD_SEGMENT, {a, b}); }},
            {"its end point dragged", [&] { Drag(b, c); }},
            {"dragged back", [&] { Drag(c, b); }},
        };
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(testing::Message() << what << (buffered ? " with" : " without") << " a back buffer");
            w.RepaintDrawing();
            QCoreApplication::sendPostedEvents();
            const QImage before = w.PaintBox1().Picture();
            step();
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(w.Mode().Modus(), CMD_DRAG_MODE);
            const QImage shown = w.PaintBox1().Picture();
            w.RepaintDrawing();
            const QImage repainted = w.PaintBox1().Picture();
            EXPECT_FALSE(repainted == before) << "the step changed the drawing";
            EXPECT_TRUE(shown == repainted) << "the window shows what a repaint shows";
        }
    }
}

} // namespace
} // namespace mainwintest
