// A drag step of a construction of 1,000 points, lines, circles and conics that hang on one dragged
// point, with and without their images under a rotation (the images double the objects). The
// step without images is the baseline; the step with them should stay within 2.2 times it. The
// drag alternates between two positions of the point, one pixel apart.
#include "BenchScene.h"
#include "constructions/GConic.h"
#include "constructions/GMappedConic.h"
#include "constructions/GMappings.h"
#include "model/GNumber.h"
#include "primitives/GCircle.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace planora;

namespace {
constexpr int kEach = 250;   // points, lines, circles and conics each

struct Scene : BenchDrawing {
    TGPoint* driver = nullptr;
    TGeoObj* follower = nullptr;   // the last midpoint (or its image)
    int wx[2] = {0, 0}, wy[2] = {0, 0};
    int count = 0;

    explicit Scene(bool withImages)
    {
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
            follower = objs[0];
            if (!rot)
                continue;
            follower = Add<TGMappedPoint>(objs[0], rot, true);
            Add<TGMappedLine>(objs[1], rot, true);
            Add<TGMappedCircle>(objs[2], rot, true);
            Add<TGMappedConic>(objs[3], rot, true);
        }
        count = list->Count();
        StartDrag(driver);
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
    if (!Premise(state, s.DragChanges(s.driver, s.follower, TPoint{s.wx[0] + 6, s.wy[0] + 4}),
                 "the driver, the last midpoint (or its image) and the screen moved"))
        return;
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
    BenchApp app(argc, argv);
    int valid = 0;
    for (int i = 0; i < With().list->Count(); ++i)
        valid += With().list->Items(i)->DataValid() ? 1 : 0;
    QTextStream(stdout) << "Objects without images: " << Without().count << ", with images: " << With().count << " ("
                        << valid << " valid)\n";
    BenchReport report("BM_Baseline_DragWithoutImages");
    app.Run(report);
    report.PrintRatios();
    // The floor is the step without the images: the images double the objects to update and paint.
    report.Ratio("drag step with rotated images / without them", "BM_DragWithRotatedImages",
                 {"BM_Baseline_DragWithoutImages"}, 2.2);
    return report.Finish();
}
