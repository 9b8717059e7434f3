#pragma once
// The drawing of the primitives' tests with the locus class registered, a driver whose start
// parameters the test chooses, a generator whose position a test function gives (or refuses, or
// breaks), and helpers that make loci the way the recording command does.
#include "constructions/GLocLine.h"
#include "primitives/GCircle.h"
#include "primitives/GTermPoint.h"
#include "primitives/PrimTestUtil.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace loctest {

using namespace planora;
using primtest::PrimTest;

// A driver that is its own carrier, as a number object is; its start parameters are the test's.
class TestDriver : public TGParentObj {
    PLANORA_CLASS(TestDriver, TGParentObj)
public:
    void Init(TGeoObjListe* iObjList)
    {
        TGeoObj::Init(iObjList, true);
        WriteDataValid(true);
    }
    bool IsLineBound(TGeoObj*& TL) const override
    {
        TL = const_cast<TestDriver*>(this);
        return true;
    }
    bool SetLinePosition(double tv) override
    {
        FBoundParam = tv;
        return true;
    }
    void ResetOLCPList(TVector3List& PointList) const override
    {
        PointList.Clear();
        for (double z : starts)
            PointList.Add(0, 0, z, 0);
    }
    double ReadAniValue() const override { return FBoundParam; }
    void WriteAniValue(double V) override { FBoundParam = V; }
    void SaveState() override
    {
        TGParentObj::SaveState();
        Old_Data.push(FBoundParam);
    }
    void RestoreState() override
    {
        Old_Data.pop(FBoundParam);
        TGParentObj::RestoreState();
    }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e300; }
    QString GetInfo() const override { return {}; }

    std::vector<double> starts;
};

// A point at f(z) for the driver's parameter z; not valid where f answers false.
class TestGenerator : public TGPoint {
    PLANORA_CLASS(TestGenerator, TGPoint)
public:
    using Path = std::function<bool(double z, double& x, double& y)>;
    void Init(TGeoObjListe* iObjList, TestDriver* D, Path path)
    {
        InitConstructed(iObjList);
        WriteShowsAlways(true);
        BecomesChildOf(D);
        f = std::move(path);
        UpdateParams();
    }
    // Every generator is an object of its own, wherever it stands.
    bool HasSameDataAs(const TGeoObj*) const override { return false; }
    void UpdateParams() override
    {
        const auto* D = static_cast<const TestDriver*>(Parent.First());
        double x = 0, y = 0;
        const bool ok = D && f(D->BoundParam(), x, y);
        WriteDataValid(ok);
        if (ok) {
            X = x;
            Y = y;
        }
    }
    Path f;
};

template <class Base>
class LocDrawing : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        RegisterTermPrimitiveClasses();
        RegisterLocusClasses();
    }

    // A locus as the recording command makes it (the generator's parents completed from the drag
    // list of driver), then made dynamic along the dependency path.
    TGLocLine* Locus(TGeoObj* driver, TGeoObj* generator, bool spline)
    {
        auto* L = static_cast<TGLocLine*>(this->list->InsertObject(NewGeoObj<TGLocLine>(this->list.get(), generator)));
        this->list->FillDragList(driver);
        L->UpdateParams();
        this->list->ResetDragList(true);
        L->WriteIsSpline(spline);
        L->WriteIsDynamic(true);
        L->ResetParentList();
        L->UpdateParams();
        return L;
    }

    TestDriver* Driver(std::vector<double> starts)
    {
        auto* D = static_cast<TestDriver*>(this->list->InsertObject(NewGeoObj<TestDriver>(this->list.get())));
        D->starts = std::move(starts);
        return D;
    }
    TestGenerator* Generator(TestDriver* D, TestGenerator::Path f)
    {
        return static_cast<TestGenerator*>(this->list->InsertObject(NewGeoObj<TestGenerator>(this->list.get(), D, std::move(f))));
    }
    // n parameters 0, 1/(n-1), ..., 1.
    static std::vector<double> Evenly(int n)
    {
        std::vector<double> z;
        for (int i = 0; i < n; ++i)
            z.push_back(double(i) / (n - 1));
        return z;
    }

    // The midpoint of a fixed point and a point on a circle about (1, 0) with radius 1: its locus
    // is the circle about the midpoint of the fixed point and (1, 0) with radius 0.5.
    struct MidpointCircle {
        TGPoint* fixed;
        TGPoint* onCircle;
        TGBaseCircle* circle;
        TGMiddlePt* mid;
    };
    MidpointCircle MakeMidpointCircle(double fx = -1.0, double fy = 0.0)
    {
        MidpointCircle m{};
        m.fixed = this->Pt(fx, fy);
        auto c = std::make_unique<TGBaseCircle>();
        c->InitPtRad(this->list.get(), TVector3(1, 0, 0, 1), 1.0, true);
        m.circle = static_cast<TGBaseCircle*>(this->list->InsertObject(std::move(c)));
        m.onCircle = this->BoundPt(m.circle, 2, 0);
        m.mid = this->template Add<TGMiddlePt>(m.fixed, m.onCircle, true);
        return m;
    }

    static int ValidSamples(const TGLocLine* L)
    {
        int n = 0;
        for (const auto& p : L->points)
            n += p.IsValid() ? 1 : 0;
        return n;
    }
};

using LocTest = LocDrawing<PrimTest>;

} // namespace loctest
