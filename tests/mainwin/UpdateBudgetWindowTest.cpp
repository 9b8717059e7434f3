// The editor on a drawing whose updates the work budget cuts (a graph calling a self-calling graph
// at every value, under an integral area and a sum): reading's warning names the cut objects once,
// each drag step evaluates within the budget, and the status line names what the step cut. A new
// view (a resized window, a shifted drawing) is such an update too.
#include "MainWinTestEnv.h"

#include "mainwin/DrawingArea.h"
#include "math/TermLimits.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "support_main/SlowGraphs.h"
#include "support_main/TestPaths.h"

#include <QFile>

#include <QMouseEvent>

#include <cstdint>

namespace mainwintest {

namespace {

// Graphs that an update of a view as wide as the drawing's own computes within about half the
// budget (support_main/SlowGraphs.h), and window widths whose views need less and more than all of it.
constexpr int Graphs = 40;
constexpr int Length = planora::test::SumLengthOfUnits(4096);
constexpr int NarrowWidth = 420;
constexpr int WideWidth = 1400;
constexpr int Height = 420;

class UpdateBudgetWindow : public MainWinTest {
protected:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        TDrawingArea& area = window->PaintBox1();
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button, held, keys);
        QApplication::sendEvent(&area, &event);
    }
    // The window at width, shown, with the slow graphs read; a reading the budget cuts is warned of.
    THauptfenster& OpenSlowGraphs(int width, bool cutOnReading)
    {
        THauptfenster& w = Start();
        w.resize(width, Height);
        w.show();
        QApplication::processEvents();
        const QString file = Path(QStringLiteral("langsam.geo"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(planora::test::SlowGraphsDrawing(Graphs, Length, QString()));
        f.close();
        if (cutOnReading)
            ui.ExpectMessage(ModalResult::OK);
        w.DoLoadGeoFile(file);
        QApplication::processEvents();
        EXPECT_EQ(ui.Messages().size(), cutOnReading ? 1u : 0u) << MessageTexts().join(QLatin1Char('|')).toStdString();
        return w;
    }
    // The window at a new width, once the size is taken from the event loop.
    void Resize(THauptfenster& w, int width)
    {
        const int before = w.PaintBox1().width();
        w.resize(width, Height);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        ASSERT_NE(w.PaintBox1().width(), before);
    }
    // The status line's notice of what a fresh update of the current view cuts (empty for none).
    [[nodiscard]] QString NoticeOfTheView()
    {
        TGeoObjListe& D = *window->Drawing();
        D.UpdateAllObjects();
        return WorkCutNotice(D.Terms().TakeCutObjectNames(), TWorkCutPlace::StatusLine);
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
        const TermWorkBudget& work = D->Terms().WorkBudget();
        const std::int64_t evaluatedBefore = work.evaluated, chargedBefore = work.charged;
        const double x = A->X;
        Send(QEvent::MouseMove, {px + 4 * step, py}, Qt::NoButton, Qt::LeftButton);
        EXPECT_NE(A->X, x) << "the step dragged A";
        EXPECT_GT(work.evaluated - evaluatedBefore, 0) << "the drag step evaluated nothing";
        EXPECT_LE(work.charged - chargedBefore, MaxUpdateUnits) << "the drag step spent more than one update's budget";
        EXPECT_TRUE(w.StatusText(1).contains(QStringLiteral("R1"))) << w.StatusText(1).toStdString();
    }
    Send(QEvent::MouseButtonRelease, {px + 8, py}, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(MessageTexts().size(), 1) << "told once in a box";
}

TEST_F(UpdateBudgetWindow, AResizedWindowNamesWhatItsUpdateCutAndNothingOlder)
{
    THauptfenster& w = OpenSlowGraphs(NarrowWidth, false);
    Resize(w, WideWidth);
    const QString wide = w.StatusText(1).trimmed();
    const QString cut = NoticeOfTheView();
    ASSERT_FALSE(cut.isEmpty()) << "the wide view needs more than a budget";
    EXPECT_EQ(wide.toStdString(), cut.toStdString());

    Resize(w, NarrowWidth);
    const QString narrow = w.StatusText(1).trimmed();
    ASSERT_TRUE(NoticeOfTheView().isEmpty()) << "the narrow view fits into a budget";
    EXPECT_FALSE(narrow.startsWith(cut.section(QLatin1Char(':'), 0, 0))) << narrow.toStdString();
}

TEST_F(UpdateBudgetWindow, AShiftedDrawingNamesWhatItsUpdateCut)
{
    THauptfenster& w = OpenSlowGraphs(WideWidth, true);
    const QPoint at{w.PaintBox1().width() / 2, w.PaintBox1().height() / 2};
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Send(QEvent::MouseMove, at + QPoint{12, 0}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    const QString shifted = w.StatusText(1).trimmed();
    const QString cut = NoticeOfTheView();
    Send(QEvent::MouseButtonRelease, at + QPoint{12, 0}, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_FALSE(cut.isEmpty()) << "the wide view needs more than a budget";
    EXPECT_EQ(shifted.toStdString(), cut.toStdString());
}

} // namespace mainwintest
