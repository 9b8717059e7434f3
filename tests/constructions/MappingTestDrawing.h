#pragma once
// The conic test drawing with the mapping classes and the number objects registered, and helpers
// that build mappings the way the mapping commands do.
#include "ConicTestDrawing.h"

#include "constructions/GMappedConic.h"
#include "constructions/GMappings.h"
#include "model/GNumber.h"
#include "primitives/GCircle.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support_main/Golden.h"

#include <QFile>
#include <QImage>

namespace conictest {

class MappingDrawing : public ConicDrawing {
protected:
    void SetUp() override
    {
        ConicDrawing::SetUp();
        RegisterNumberClasses();
        RegisterTermPrimitiveClasses();
        RegisterTransformationClasses();
        RegisterMappedConicClass();
    }
    TGSimiliarity* Sim(int type, TGeoObj* ref, TGeoObj* measure = nullptr)
    {
        return Add<TGSimiliarity>(type, ref, measure);
    }
    // A hidden slider holding a value (an angle in radians or a factor).
    TGNumberObj* Value(double v)
    {
        return Add<TGNumberObj>(250, v - 10, v, v + 10, false);
    }
    // A bare matrix map outside the drawing's list: parentless matrix maps of one type count as
    // the same data, so the drawing would merge them.
    TGMatrixMap* Matrix(const TMatrix32& m)
    {
        matrices.push_back(NewGeoObj<TGMatrixMap>(list.get(), 0));
        TGMatrixMap* M = matrices.back().get();
        M->Mat = m;
        M->UpdateDetM();
        M->UpdateParams();
        return M;
    }
    std::vector<std::unique_ptr<TGMatrixMap>> matrices;
    TGCircle* Circle(double x, double y, double r) { return Add<TGCircle>(Pt(x, y), Pt(x + r, y), true); }

    // Compares with a golden file of tests/fixtures/golden (the one golden policy).
    void ExpectGoldenBytes(const QByteArray& bytes, const QString& name) { planora::test::ExpectGoldenBytes(name, bytes); }
    void ExpectGoldenImage(const QString& name) { planora::test::ExpectGoldenImage(name, screen, 0.005); }
};

// The images of a few sample points of a curve given by its parameter lie on the image curve.
template <class OnImage, class PointAt>
void ExpectImagesOn(const TGTransformation* map, PointAt pointAt, OnImage onImage, const char* what)
{
    for (double t : {0.05, 0.2, 0.37, 0.5, 0.71, 0.9}) {
        const TFloatPoint p = pointAt(t);
        TFloatPoint q;
        if (!map->GetMappedPoint(p, q))
            continue;
        EXPECT_TRUE(onImage(q)) << what << " at t = " << t << ": (" << q.x << ", " << q.y << ")";
    }
}

} // namespace conictest
