#pragma once
// The set-up every benchmark program shares, so each measures the engine as the editor runs it.
//
//   int main(int argc, char** argv)
//   {
//       BenchApp app(argc, argv);            // offscreen application, engine started, settings reset
//       BenchReport report("BM_Baseline");
//       app.Run(report);
//       report.Ratio("drag step / its floor", "BM_Drag", {"BM_Floor"}, 1.5);
//       return report.Finish();
//   }
//
//   BenchDrawing d;                          // the editor's new drawing: coordinate system in front,
//   TGPoint* P = d.Point(1, 2);              // an 800 x 600 screen image behind a back buffer
//   auto* g = d.Add<TGLongLine>(P, Q, true); // InsertObject; Append.. for the readers' append
//   d.StartDrag(P);                          // as a press in the drag mode
//   if (!Premise(state, d.DragChanges(P, dependant, d.WinOf(1.5, 2)), "the point, B and the screen moved"))
//       return;                              // the benchmark ends as failed, nothing is timed
//   for (auto _ : state) d.DragTo(..);
//   (DragMoves checks the same without the screen, for scenes that measure no painting.)
//
// BenchApp's constructor runs before anything a program makes, so scenes built in benchmarks see
// the started engine (the coordinate-system class is registered: item 0 is the origin, never a
// point of the scene).
#include "BenchReport.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <concepts>
#include <memory>
#include <utility>

namespace planora {

inline constexpr double kBenchPixPerCm = 40.0;

// A benchmark's premise: when it does not hold, the benchmark ends with the reason and the
// program fails (see BenchReport::Finish).
inline bool Premise(benchmark::State& state, bool holds, const char* what)
{
    if (!holds)
        state.SkipWithError((std::string("does not hold: ") + what).c_str());
    return holds;
}

// The program's application object and the engine, started as the editor starts them.
class BenchApp {
public:
    BenchApp(int& argc, char** argv) : m_app((Offscreen(), argc), argv)
    {
        InitEngine();
        ResetBenchSettings();
        benchmark::Initialize(&argc, argv);
    }
    ~BenchApp() { benchmark::Shutdown(); }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // The settings' defaults at 40 pixels per centimetre on screen and in the drawing.
    static void ResetBenchSettings()
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = kBenchPixPerCm;
        Settings().PixPerCmX = Settings().PixPerCmY = kBenchPixPerCm;
    }

    static void Run(BenchReport& report) { benchmark::RunSpecifiedBenchmarks(&report); }

private:
    static int Offscreen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return 0;
    }
    QApplication m_app;
};

// A new drawing as the editor makes one: the (hidden) coordinate system at the front of the list,
// a white background, painting through a back buffer onto a screen image of w x h pixels.
struct BenchDrawing {
    QImage screen;
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;

    // painted false: no screen at all, for scenes that measure bookkeeping a window would
    // follow with one repaint (colour changes, tests of the construction).
    explicit BenchDrawing(int w = 800, int h = 600, bool painted = true) : screen(w, h, QImage::Format_RGB32)
    {
        screen.fill(Qt::white);
        if (painted)
            canvas = std::make_unique<TPainterCanvas>(screen);
        const TRect rect{0, 0, w, h};
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), rect);
        list->InitCoordSys(w / 2, h / 2, rect, -1, false);
        list->BackgroundColor = clWhite;
        list->WriteIsDoubleBuffered(painted && UseDoubleBuffer);
    }

    // An object made by its constructor from these arguments (after the drawing) and inserted.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        return static_cast<T*>(list->InsertObject(NewGeoObj<T>(list.get(), std::forward<Args>(args)...)));
    }
    // The same through the readers' append: no merge search, so large scenes build in linear time.
    template <class T, class... Args>
    T* Append(Args&&... args)
    {
        return static_cast<T*>(list->AppendLoaded(NewGeoObj<T>(list.get(), std::forward<Args>(args)...)));
    }
    TGPoint* Point(double x, double y) { return Insert(FreePoint(x, y)); }
    TGPoint* AppendPoint(double x, double y)
    {
        return static_cast<TGPoint*>(list->AppendLoaded(FreePoint(x, y)));
    }
    template <class T>
    T* Insert(std::unique_ptr<T> obj)
    {
        return static_cast<T*>(list->InsertObject(std::move(obj)));
    }

    [[nodiscard]] TPoint WinOf(double x, double y) const
    {
        TPoint p;
        list->GetWinCoords(x, y, p.x, p.y);
        return p;
    }
    // A press on GO in the drag mode, at its own place.
    void StartDrag(TGeoObj* GO)
    {
        list->WriteLastMousePos(WinOf(GO->X, GO->Y));
        list->FillDragList(GO);
    }
    void DragTo(TPoint at) { list->DragObjects(at.x, at.y, false); }

    // One drag step to `to`: whether the dragged object moved (its X and Y) and the dependant's
    // value (any comparable value read from it) changed. The drag stays where it went.
    template <std::invocable Value>
    bool DragMoves(const TGeoObj* dragged, Value dependant, TPoint to)
    {
        const double x = dragged->X, y = dragged->Y;
        const auto value = dependant();
        DragTo(to);
        return (dragged->X != x || dragged->Y != y) && !(dependant() == value);
    }
    // The same, and the screen's pixels changed.
    template <std::invocable Value>
    bool DragChanges(const TGeoObj* dragged, Value dependant, TPoint to)
    {
        list->Repaint();
        const QImage before = screen.copy();
        return DragMoves(dragged, dependant, to) && screen != before;
    }
    // The same with a dependant point (or any object whose X and Y follow).
    static auto PlaceOf(const TGeoObj* GO)
    {
        return [GO] { return std::pair{GO->X, GO->Y}; };
    }
    bool DragMoves(const TGeoObj* dragged, const TGeoObj* dependant, TPoint to)
    {
        return DragMoves(dragged, PlaceOf(dependant), to);
    }
    bool DragChanges(const TGeoObj* dragged, const TGeoObj* dependant, TPoint to)
    {
        return DragChanges(dragged, PlaceOf(dependant), to);
    }

private:
    std::unique_ptr<TGPoint> FreePoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return P;
    }
};

} // namespace planora
