// Long work in the main window: a load the user stops leaves the drawing before open and says so,
// and while a load or its recomputation runs, the window keeps showing its last picture, also
// when it is resized meanwhile, and takes its new size once the work is over.
#include "MainWinTestEnv.h"

#include "mainwin/DrawingArea.h"
#include "dialogs/QtUiService.h"
#include "support_main/HangLimit.h"
#include "files/FileIO.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/LongWork.h"
#include "platform/ScopedChange.h"
#include "support_main/ScriptedProgress.h"
#include "primitives/GPoint.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace mainwintest {

namespace {

// The scripted progress, watching every step of long work (the progress window lets events run
// from there).
class WatchingProgress : public ScriptedProgress {
public:
    std::function<void(const Run&)> onStep;
    bool ProgressStep(long long done, long long total) override
    {
        const bool go = ScriptedProgress::ProgressStep(done, total);
        if (onStep)
            onStep(Runs().back());
        return go;
    }
};

class LongWorkWindowTest : public MainWinTest {
protected:
    void AddPoint(double x, double y, const QString& name)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), x, y, true);
        window->Drawing()->InsertObject(std::move(P))->PatchName(name);
    }
    // A drawing of count points saved under name; the window is left with an empty drawing.
    QString SavedDrawing(const QString& name, int count)
    {
        for (int i = 0; i < count; ++i)
            AddPoint(-4.0 + 0.25 * i, 1.0 + 0.1 * i, QStringLiteral("P%1").arg(i));
        const QString file = Path(name);
        EXPECT_EQ(window->DoSaveGeoFile(file), 0);
        window->Drawing()->IsDirty = false;
        window->Neu1Click();
        return file;
    }
    [[nodiscard]] QStringList PointNames() const
    {
        QStringList names;
        for (int i = 0; i <= window->Drawing()->LastValidObjIndex; ++i)
            if (TGeoObj* P = window->Drawing()->Items(i); P->IsExactly<TGPoint>())
                names << P->Name();
        return names;
    }
    // The drawing area as it paints itself now.
    [[nodiscard]] QImage Shown() const { return window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    WatchingProgress watching;
    ProgressServiceGuard watchingGuard{watching};
};

TEST_F(LongWorkWindowTest, AStoppedLoadLeavesTheDrawingBeforeOpenAndSaysSo)
{
    THauptfenster& w = StartShown();
    const QString big = SavedDrawing(QStringLiteral("gross.geo"), 40);
    const QString before = SavedDrawing(QStringLiteral("vorher.geo"), 2);
    w.DoLoadGeoFile(before);
    ASSERT_EQ(PointNames(), (QStringList{QStringLiteral("P0"), QStringLiteral("P1")}));
    const QImage picture = Shown();

    bool kept = true;
    int seen = 0;
    watching.onStep = [&](const ScriptedProgress::Run&) {
        QApplication::processEvents();
        kept = kept && Shown() == picture;
        ++seen;
    };
    watching.ExpectStop(10);
    ui.ExpectMessage(ModalResult::OK);
    const size_t runsBefore = watching.Runs().size();
    w.DoLoadGeoFile(big);

    ASSERT_GT(watching.Runs().size(), runsBefore);
    EXPECT_EQ(watching.Runs()[runsBefore].label, QStringLiteral("Zeichnung wird geladen ..."));
    EXPECT_TRUE(watching.Runs()[runsBefore].stopped);
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(kept);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              QStringLiteral("Das Laden wurde abgebrochen. Die bisherige Zeichnung bleibt geöffnet."));
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Information);
    EXPECT_EQ(PointNames(), (QStringList{QStringLiteral("P0"), QStringLiteral("P1")}));
    EXPECT_EQ(w.ActGeoFileName(), before);
    EXPECT_EQ(w.RecentFiles().value(0), before);
    EXPECT_EQ(watching.PendingStops(), 0);
}

// Opening a drawing computes it once: the reader's first update is the window's, and the whole
// load is one piece of work with one progress window.
TEST_F(LongWorkWindowTest, OpeningADrawingComputesItOnce)
{
    THauptfenster& w = StartShown();
    for (int i = 0; i < 6; ++i)
        window->Drawing()->InsertObject(
            NewGeoObj<TGTermObj>(window->Drawing(), QStringLiteral("sin(%1)+%1^2").arg(i), QString(), true, true));
    const QString file = SavedDrawing(QStringLiteral("terme.geo"), 3);
    std::unique_ptr<TGeoObjListe> alone =
        std::make_unique<TGeoObjListe>(nullptr, &w.PaintBox1().Canvas(), w.PaintBox1().ClientRect());
    std::unique_ptr<TValTabData> valTab;
    ASSERT_EQ(ReadGeoFile(file, alone, valTab), 0);
    const std::int64_t reading = alone->Terms().WorkBudget().evaluated;   // a new drawing counts from 0
    ASSERT_GT(reading, 0);

    const size_t runsBefore = watching.Runs().size();
    w.DoLoadGeoFile(file);
    QApplication::processEvents();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(w.ActGeoFileName(), file);
    EXPECT_EQ(w.Drawing()->Terms().WorkBudget().evaluated, reading);
    ASSERT_EQ(watching.Runs().size(), runsBefore + 1);
    EXPECT_EQ(watching.Runs().back().label, QStringLiteral("Zeichnung wird geladen ..."));
}

// A window that changes size while its drawing loads: the resize neither clears the area nor
// paints the half-read drawing into it; the load computes the drawing for the new size as part of
// its work, and the area takes its size, and the drawing its picture, when the work is over.
TEST_F(LongWorkWindowTest, TheWindowKeepsItsLastPictureWhileTheWorkRuns)
{
    THauptfenster& w = StartShown();
    const QString big = SavedDrawing(QStringLiteral("gross.geo"), 40);
    const QImage picture = Shown();
    const QSize size = w.PaintBox1().size();

    int resizedDuring = 0;
    bool kept = true;
    watching.onStep = [&](const ScriptedProgress::Run& run) {
        if (run.label != QStringLiteral("Zeichnung wird geladen ...") || run.steps != 20)
            return;
        w.resize(720, 540);
        QApplication::processEvents();
        ++resizedDuring;
        const QImage shown = Shown();
        kept = shown.copy(QRect(QPoint(0, 0), size)) == picture;
    };
    w.DoLoadGeoFile(big);
    EXPECT_EQ(resizedDuring, 1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(w.ActGeoFileName(), big);
    QApplication::processEvents();
    const QImage after = Shown();
    EXPECT_EQ(after.size(), w.PaintBox1().size());
    EXPECT_NE(w.PaintBox1().size(), size);
    EXPECT_EQ(w.Drawing()->WindowRect(), w.PaintBox1().ClientRect());
    EXPECT_NE(after.copy(QRect(QPoint(0, 0), size)), picture);   // the new drawing's own picture
    EXPECT_EQ(PointNames().size(), 40);
}

// A point whose update stands for a costly computation while armed: sixty of them make a
// recomputation of the drawing run past the progress window's delay on any machine.
class TSlowPoint : public TGPoint {
public:
    static inline bool armed = false;
    void UpdateParams() override
    {
        if (armed)
            QThread::msleep(25);
        TGPoint::UpdateParams();
    }
};

// The window resized over a drawing whose recomputation shows the real progress window, and resized
// again while that window shows and after it went: the recomputation never runs inside a resize
// (a resize inside it would change the window's layout under its feet), the window lives and keeps
// its last picture while the work runs, and once the work is over the area and the drawing have
// the last size.
TEST_F(LongWorkWindowTest, ResizesDuringTheRecomputationOfAResizeTakeTheLastSize)
{
    THauptfenster& w = StartShown();
    for (int i = 0; i < 60; ++i) {
        auto P = std::make_unique<TSlowPoint>();
        P->InitAtWorld(w.Drawing(), -4.0 + 0.1 * i, 1.0, true);
        w.Drawing()->InsertObject(std::move(P));
    }
    const TScopedSet slow(TSlowPoint::armed, true);
    w.Drawing()->UpdateAllObjects();
    w.RepaintDrawing();
    const QImage picture = Shown();
    const QRect before(QPoint(0, 0), w.PaintBox1().size());
    QtUiService progress(&w);
    ProgressServiceGuard real(progress);
    int resizedWhileShown = 0;
    bool kept = true;
    QTimer poke;
    poke.setInterval(20);
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (progress.ProgressWindow() != nullptr && resizedWhileShown < 3) {
            kept = kept && Shown().copy(before) == picture;
            ++resizedWhileShown;
            w.resize(900 + 20 * resizedWhileShown, 640);
        }
    });
    poke.start();
    auto settled = [&] {
        QElapsedTimer clock;
        clock.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        while ((LongWorkRunning() || w.Drawing()->WindowRect() != w.PaintBox1().ClientRect()) &&
               clock.elapsed() < planora::test::kHangLimitMs);
    };
    w.resize(910, 640);
    settled();
    EXPECT_GT(resizedWhileShown, 0);
    EXPECT_TRUE(kept);   // the last picture, while the work for the new size runs
    for (const QSize size : {QSize(800, 600), QSize(960, 700), QSize(910, 640)}) {
        w.resize(size);
        settled();
    }
    poke.stop();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Drawing()->WindowRect(), w.PaintBox1().ClientRect());
    EXPECT_EQ(w.PaintBox1().Picture().size(), w.PaintBox1().size());
}

} // namespace

} // namespace mainwintest
