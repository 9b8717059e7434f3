// The editor on a drawing whose updates the work budget cuts (a graph calling a self-calling graph
// at every value, under an integral area and a sum): reading's warning names the cut objects once,
// each drag step evaluates within the budget, and the status line names what the step cut.
#include "MainWinTestEnv.h"

#include "mainwin/DrawingArea.h"
#include "math/TermLimits.h"
#include "model/GeoObjListe.h"
#include "support_main/TestPaths.h"

#include <QMouseEvent>

#include <cstdint>

namespace mainwintest {

namespace {

class UpdateBudgetWindow : public MainWinTest {
protected:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        TDrawingArea& area = window->PaintBox1();
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
};

} // namespace

TEST_F(UpdateBudgetWindow, ReadingWarnsOnceAndADragStepNamesWhatItCut)
{
    THauptfenster& w = Start();
    w.resize(800, 600);
    w.show();
    QApplication::processEvents();
    ui.ExpectMessage(ModalResult::OK);
    w.DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/branching-graph-areas-drag.geo"));
    QApplication::processEvents();
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral(": R1."))) << texts[0].toStdString();

    TGeoObjListe* D = w.Drawing();
    TGeoObj* A = D->GetGeoObjByName(QStringLiteral("A"));
    ASSERT_NE(A, nullptr);
    int px = 0, py = 0;
    D->GetWinCoords(A->X, A->Y, px, py);
    Send(QEvent::MouseMove, {px, py}, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, {px, py}, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        const std::int64_t before = D->Terms().WorkBudget().evaluated;
        const double x = A->X;
        Send(QEvent::MouseMove, {px + 4 * step, py}, Qt::NoButton, Qt::LeftButton);
        const std::int64_t evaluations = D->Terms().WorkBudget().evaluated - before;
        EXPECT_NE(A->X, x) << "the step dragged A";
        EXPECT_GT(evaluations, 0);
        EXPECT_LE(evaluations, MaxUpdateWork);
        EXPECT_TRUE(w.StatusText(1).contains(QStringLiteral("R1"))) << w.StatusText(1).toStdString();
    }
    Send(QEvent::MouseButtonRelease, {px + 8, py}, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(MessageTexts().size(), 1) << "told once in a box";
}

} // namespace mainwintest
