// Graphs and areas in files and on screen: a drawing with graphs, an integral area between two
// graphs and a pair of sums saved, read and saved again to the same bytes (and against a golden
// file), a term that does not compile in a file, and the golden image of jumps, areas and sums.
#include "GraphTestDrawing.h"

#include "constructions/GLocLineKinds.h"
#include "primitives/FileTestDrawing.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "files/FileIO.h"
#include "platform/RecordingCanvas.h"
#include "support_main/TestPaths.h"

#include <QFile>

#include "support_main/GoldenImage.h"

namespace graphtest {


class GraphFile : public GraphDrawing<primtest::FileDrawing> {
protected:
    void BuildDrawing()
    {
        TGFunktion* sq = Graph(QStringLiteral("x^2/4 - 2"));
        TGFunktion* step = Graph(QStringLiteral("int(x)/2 + 1.5"));
        Graph(QStringLiteral("1/x"));
        TGPoint* A = Pt(-3, 0);
        TGPoint* B = Pt(-1, 0);
        Add<TGIntArea>(step, sq, A, B);
        TGPoint* C = Pt(0.5, 0);
        TGPoint* D = Pt(3.5, 0);
        Add<TGRiemannArea>(sq, C, D, TGRiemannArea::UpperSum, QStringLiteral("6"));
        Add<TGRiemannArea>(sq, C, D, TGRiemannArea::LowerSum, QStringLiteral("6"));
    }
    // The painted drawing against the golden image of that name (a missing one is written and
    // the test fails; PLANORA_UPDATE_GOLDEN=1 rewrites one that differs, failing as well).
    void ExpectScreenLikeGolden(const char* name)
    {
        list->Repaint();
        ExpectMatchesGoldenImage(screen, name, 0.005);
    }
    // The envelope of the tangents of a circle, dynamic with its family and curve shown.
    TGEnvelopLine* BuildEnvelope(bool dynamic)
    {
        auto c = std::make_unique<TGBaseCircle>();
        c->InitPtRad(list.get(), TVector3(0, 0, 0, 1), 1.5, true);
        auto* circle = static_cast<TGBaseCircle*>(list->InsertObject(std::move(c)));
        TGPoint* P = BoundPt(circle, 1.5, 0);
        auto* t = Add<TGTangent>(P, circle, true);
        auto* E = static_cast<TGEnvelopLine*>(list->InsertObject(NewGeoObj<TGEnvelopLine>(list.get(), t)));
        list->FillDragList(P);
        E->UpdateParams();
        list->ResetDragList(true);
        if (dynamic) {
            E->WriteShowCurve(true);
            E->WriteShowLines(true);
            E->WriteIsSpline(true);
            E->WriteIsDynamic(true);
            E->UpdateParams();
        }
        return E;
    }
};

TEST_F(GraphFile, SavedReadAndSavedAgainToTheSameBytes)
{
    BuildDrawing();
    BuildEnvelope(true);
    const QByteArray bytes = Bytes(*list);
    EXPECT_EQ(bytes, primtest::Golden("graphs_areas.geo", bytes));
    EXPECT_TRUE(bytes.contains("<lines>"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    ExpectSameBytesAfterReading();
    int graphs = 0, valid = 0;
    for (int i = 0; i < read->Count(); ++i) {
        TGeoObj* GO = read->Items(i);
        if (GO->IsA<TGFunktion>() || GO->IsA<TGIntArea>() || GO->IsA<TGEnvelopLine>()) {
            ++graphs;
            valid += GO->DataValid() ? 1 : 0;
        }
    }
    EXPECT_EQ(graphs, 7);
    EXPECT_EQ(valid, 7);
}

TEST_F(GraphFile, TermThatDoesNotCompileKeepsTheGraphInvalidAndNamesIt)
{
    // A file term that does not compile, and a missing one, leave the graph in the drawing as a
    // faulty term leaves a term object: invalid, with its text written back, and named in the
    // reader's warning.
    Graph(QStringLiteral("x"));
    const QByteArray saved = Bytes(*list);
    const struct {
        const char* attribute;
        const char* written;
    } cases[] = {{"term=\"x^^(\"", "term=\"x^^(\""}, {"", "term=\"\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        QByteArray bytes = saved;
        bytes.replace("term=\"x\"", c.attribute);
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        ASSERT_EQ(Read(bytes).Code(), 0);
        const TGeoObj* f = nullptr;
        for (int i = 0; i < read->Count(); ++i)
            if (read->Items(i)->IsA<TGFunktion>())
                f = read->Items(i);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->DataValid());
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\n") + f->Name() + QStringLiteral("\r\n")))
            << ui.Messages()[0].text.toStdString();
        EXPECT_TRUE(Bytes(*read).contains(c.written));
    }
}

TEST_F(GraphFile, JumpsAreasAndSumsOnScreen)
{
    BuildDrawing();
    ExpectScreenLikeGolden("graphs_areas.png");
}

TEST_F(GraphFile, EnvelopeWithItsFamilyOnScreen)
{
    TGEnvelopLine* E = BuildEnvelope(true);
    ASSERT_TRUE(E->DataValid());
    ExpectScreenLikeGolden("envelope_family.png");
}

TEST_F(GraphFile, ReadUpdatedAndPaintedTheDrawingReachesTheScreenOnce)
{
    // As the editor opens a drawing: read into a drawing that lends its screen, the view set,
    // every object updated, then painted through the back buffer. The integral area's update and
    // the envelope's drawing once made the paint start itself again until the stack ran out; a
    // paint copies its back buffer to the screen once, at its end, whatever the objects draw.
    QFile f(planora::test::FixturesDir() + QStringLiteral("/golden/graphs_areas.geo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TRecordingCanvas screenCalls(TRect{0, 0, 400, 300});
    std::unique_ptr<TGeoObjListe> D = std::make_unique<TGeoObjListe>(nullptr, &screenCalls, TRect{0, 0, 400, 300});
    D->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoData(f.readAll(), D, vt).Code(), 0);
    D->WriteOutputStatus(TOutputStatus::outScreen);
    D->WriteIsDoubleBuffered(true);
    D->InitScale(D->e1x(), D->e2y(), D->WindowOrigin(), TRect{0, 0, 400, 300});
    bool envelope = false, area = false;
    for (int i = 0; i < D->Count(); ++i) {
        envelope = envelope || D->Items(i)->IsA<TGEnvelopLine>();
        area = area || D->Items(i)->IsExactly<TGIntArea>();
    }
    ASSERT_TRUE(envelope && area);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        D->UpdateAllObjects();
        screenCalls.Clear();
        D->WorkTally().Reset();
        D->Repaint();
        EXPECT_EQ(screenCalls.CallsOf(TCanvasOp::Draw).size(), 1u);
        // No object asked for another paint while it drew.
        EXPECT_EQ(D->WorkTally().paintsRefused, 0);
        EXPECT_GT(D->WorkTally().objectsDrawn, 0);
    }
}

} // namespace graphtest
