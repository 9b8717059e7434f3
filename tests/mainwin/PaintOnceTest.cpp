// A drawing of graphs, an integral area, Riemann sums and the envelope of a circle's tangents opens
// in the editor, is updated and painted, and the editor goes on (an erase left by the area's update
// once made the envelope's drawing start the whole paint again, until the stack ran out).
#include "MainWinTestEnv.h"

#include "constructions/GIntArea.h"
#include "constructions/GLocLineKinds.h"
#include "model/GeoObjListe.h"
#include "support_main/TestPaths.h"

namespace mainwintest {

class PaintOnce : public MainWinTest {};

TEST_F(PaintOnce, DrawingWithAnEnvelopeAndAnAreaOpensUpdatesAndPaints)
{
    THauptfenster& w = Start();
    w.resize(640, 480);
    w.show();
    QApplication::processEvents();
    w.DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/golden/graphs_areas.geo"));
    QApplication::processEvents();
    // Loaded, painted and idle: the drawing is there, nothing is left to paint.
    ASSERT_NE(w.Drawing(), nullptr);
    bool envelope = false, area = false;
    for (int i = 0; i < w.Drawing()->Count(); ++i) {
        envelope = envelope || w.Drawing()->Items(i)->IsA<TGEnvelopLine>();
        area = area || w.Drawing()->Items(i)->IsExactly<TGIntArea>();
    }
    EXPECT_TRUE(envelope && area);
    EXPECT_TRUE(ui.Messages().empty());
    w.Drawing()->UpdateAllObjects();
    // What the load and the update posted (on a slow machine a load that showed its progress
    // window repaints once it ends) runs before the paint is counted.
    QApplication::processEvents();
    w.Drawing()->WorkTally().Reset();
    w.RepaintDrawing();
    // The paint, which is synchronous, drew the objects once each.
    const std::int64_t drawn = w.Drawing()->WorkTally().objectsDrawn;
    EXPECT_FALSE(w.Drawing()->IsPainting());
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, w.Drawing()->Count());
    // None asked for another paint meanwhile, nor after it.
    QApplication::processEvents();
    EXPECT_EQ(w.Drawing()->WorkTally().paintsRefused, 0);
    EXPECT_EQ(w.Drawing()->WorkTally().objectsDrawn, drawn);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(w.isVisible());
}

} // namespace mainwintest
