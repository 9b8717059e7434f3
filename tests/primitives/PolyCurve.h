/*
 * Stores world samples in points and answers parameter queries by linear interpolation between
 * neighbours. Both conversions share one numbering: the whole part of the parameter picks the
 * segment, the fraction the place on it. Includes chains the two, position to parameter and back,
 * and accepts a position that returns to within 1e-9 of itself. Init has to fill points before the
 * window coordinates are derived from them.
 */
#pragma once
// A curve for tests: a polyline through given world samples. The curve base has no concrete class
// of its own here, so hit tests and commands on curves use this one.
#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "primitives/GCurve.h"

#include <algorithm>
#include <cmath>

namespace planora::test {

// A polyline through given world samples; the parameter is the sample index, interpolated.
class PolyCurve : public TGCurve {
    PLANORA_CLASS(PolyCurve, TGCurve)
public:
    void Init(TGeoObjListe* l, const TFloatPointList& pts)
    {
        TGParentObj::Init(l, true);
        for (size_t i = 0; i < pts.size(); ++i)
            points.Add(pts[i].x, pts[i].y, double(i), 0);
        UpdateScreenCoords();
    }
    void UpdateParams() override { UpdateScreenCoords(); }
    void UpdateScreenCoords() override
    {
        IntPointLists.assign(1, {});
        for (const auto& v : points) {
            int x = 0, y = 0;
            ObjList->GetWinCoords(v.X, v.Y, x, y);
            IntPointLists[0].push_back(QPoint(x, y));
        }
    }
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
    bool HasSameDataAs(const TGeoObj*) const override { return false; }
    bool GetCoordsFromParam(double t, double& px, double& py) const override
    {
        const int n = points.Count();
        if (n < 2 || t < 0 || t > n - 1)
            return false;
        // Capping at n - 2 lets the end parameter use the last segment: with 3 samples, t = 2
        // gives i = 1 and fraction 1, so b is the last sample and not one past it.
        const int i = std::min(int(t), n - 2);
        const TVector3* a = points.GetItem(i);
        const TVector3* b = points.GetItem(i + 1);
        px = a->X + (t - i) * (b->X - a->X);
        py = a->Y + (t - i) * (b->Y - a->Y);
        return true;
    }
    bool GetParamFromCoords(double px, double py, double& t) const override
    {
        double best = 1e300;
        for (int i = 0; i + 1 < points.Count(); ++i) {
            const TVector3* a = points.GetItem(i);
            const TVector3* b = points.GetItem(i + 1);
            const double d = DistPt2Segment(a->X, a->Y, b->X, b->Y, px, py);
            // On equal distance the earlier segment wins, so a position on sample 1 gets t = 0 + 1
            // from the segment ending there.
            if (d >= best)
                continue;
            best = d;
            const double lx = b->X - a->X, ly = b->Y - a->Y;
            const double s = std::clamp(((px - a->X) * lx + (py - a->Y) * ly) / (lx * lx + ly * ly), 0.0, 1.0);
            t = i + s;
        }
        return best < 1e300;
    }
    bool Includes(double x, double y) const override
    {
        double t = 0, px = 0, py = 0;
        return GetParamFromCoords(x, y, t) && GetCoordsFromParam(t, px, py) && std::hypot(px - x, py - y) < 1e-9;
    }
};

} // namespace planora::test
