#pragma once
// A stand-in mapping for the mapped-picture tests until the real mappings are here.
#include "model/DerivedInterfaces.h"

namespace picturetest {

using namespace planora;

// A stand-in mapping: the rotation by 90 degrees about the origin.
class QuarterTurn : public TGTransformation {
public:
    bool ReadIsReversing() const override { return false; }
    bool GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override
    {
        bpt = TFloatPoint{-pt.y, pt.x};
        return true;
    }
    bool GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override
    {
        bpt = TFloatPoint{pt.y, -pt.x};
        return true;
    }
    bool GetMappedLine(const TVector3&, TVector3&) const override { return false; }
    bool GetMappedCircle(const TVector3&, TVector3&) const override { return false; }
    QString GetLinkableInfo() const override { return QString(); }
    void UpdateParams() override { WriteDataValid(true); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 10000; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    QString GetInfo() const override { return QString(); }
};

} // namespace picturetest
