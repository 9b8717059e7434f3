// A drag step of a construction of 1,000 points, lines, circles and conics that hang on one dragged
// point, with and without their images under a rotation (the images double the objects). The
// step without images is the baseline; the step with them should stay within 2.2 times it. The
// drag alternates between two positions of the point, one pixel apart.
#include "BenchRatio.h"
#include "constructions/GConic.h"
#include "constructions/GMappedConic.h"
#include "constructions/GMappings.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace planora;

namespace {
constexpr int kEach = 250;   // points, lines, circles and conics each

struct Scene {
    std::unique_ptr<TGeoObjListe> list;
    TGPoint* driver = nullptr;
    int wx[2] = {0, 0}, wy[2] = {0, 0};
    int count = 0;

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        return static_cast<T*>(list->InsertObject(NewGeoObj<T>(list.get(), std::forward<Args>(args)...)));
    }
    TGPoint* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    }

    explicit Scene(bool withImages)
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterConicClasses();
        RegisterTransformationClasses();
        RegisterMappedConicClass();
        list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
        driver = Point(0.5, 0.25);
        auto* angle = Add<TGNumberObj>(250, -10.0, 0.8, 10.0, false);
        TGSimiliarity* rot = withImages ? Add<TGSimiliarity>(MapRotation, Point(-1, -0.5), angle) : nullptr;
        for (int i = 0; i < kEach; ++i) {
            const double a = 6.283185307179586 * i / kEach, r = 1.5 + (i % 7) * 0.3;
            TGPoint* far = Point(r * std::cos(a), r * std::sin(a));
            TGeoObj* objs[] = {
                Add<TGMiddlePt>(driver, far, true),
                Add<TGLongLine>(driver, far, true),
                Add<TGCircle>(driver, far, true),
                Add<TGEllipseF>(driver, far, Point(0.5 * r * std::cos(a + 2), 0.5 * r * std::sin(a + 2)), true),
            };
            if (!rot)
                continue;
            Add<TGMappedPoint>(objs[0], rot, true);
            Add<TGMappedLine>(objs[1], rot, true);
            Add<TGMappedCircle>(objs[2], rot, true);
            Add<TGMappedConic>(objs[3], rot, true);
        }
        count = list->Count();
        list->FillDragList(driver);
        list->GetWinCoords(driver->X, driver->Y, wx[0], wy[0]);
        wx[1] = wx[0] + 1;
        wy[1] = wy[0];
    }
};

Scene& Without()
{
    static Scene scene(false);
    return scene;
}
Scene& With()
{
    static Scene scene(true);
    return scene;
}

void DragLoop(benchmark::State& state, Scene& s)
{
    int step = 0;
    for (auto _ : state) {
        const int k = step++ & 1;
        s.list->DragObjects(s.wx[k], s.wy[k], false);
    }
}

void BM_Baseline_DragWithoutImages(benchmark::State& state)
{
    DragLoop(state, Without());
}
BENCHMARK(BM_Baseline_DragWithoutImages);

void BM_DragWithRotatedImages(benchmark::State& state)
{
    DragLoop(state, With());
}
BENCHMARK(BM_DragWithRotatedImages);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int valid = 0;
    for (int i = 0; i < With().list->Count(); ++i)
        valid += With().list->Items(i)->DataValid() ? 1 : 0;
    QTextStream(stdout) << "Objects without images: " << Without().count << ", with images: " << With().count << " ("
                        << valid << " valid)\n";
    RatioReporter reporter("BM_Baseline_DragWithoutImages");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
