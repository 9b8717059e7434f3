#pragma once
// TGParentObj: the base of every object that others are built on and that can move (points,
// lines, circles, curves, areas, numbers). It adds the animation protocol (a value between a
// minimum and a maximum, changed by a step), the carrier protocol of objects bound to a line, the
// anchor of text boxes, and the base context menu.
#include "math/Vector3.h"
#include "model/GeoObj.h"

namespace planora {

class TGParentObj : public TGeoObj {
    PLANORA_CLASS(TGParentObj, TGeoObj)

public:
    [[nodiscard]] double AniMinValue() const { return ReadAniMinValue(); }
    [[nodiscard]] double AniMaxValue() const { return ReadAniMaxValue(); }
    [[nodiscard]] double AniValue() const { return ReadAniValue(); }
    void SetAniValue(double v) { WriteAniValue(v); }
    [[nodiscard]] double AniStep() const noexcept { return FAniStep; }
    [[nodiscard]] double BoundParam() const noexcept { return FBoundParam; }
    void SetBoundParam(double v) noexcept { FBoundParam = v; }

    virtual double ReadAniMinValue() const;
    virtual double ReadAniMaxValue() const;
    virtual double ReadAniValue() const;       // abstract
    virtual void WriteAniValue(double V);      // abstract
    // Screen point where a text box bound to the object is anchored.
    virtual TPoint GetAnchorPos(double X, double Y);
    // Bound objects answer true with their carrier line.
    virtual bool IsLineBound(TGeoObj*& TL) const;
    virtual bool CanControlAnimation() const;
    // Whether the object is a carrier that closes on itself (an animation on it wraps round);
    // lines answer for themselves.
    virtual bool IsClosedLine() const;
    virtual QString AniCtrlObjName() const;
    // The start parameters of a locus driven along this carrier (Z of each entry); the base has
    // none and logs the request.
    virtual void ResetOLCPList(TVector3List& PointList) const;
    virtual bool GetCoordsFromParam(double param, double& px, double& py) const;
    virtual bool GetParamFromCoords(double px, double py, double& param) const;
    virtual double GetRandomParam();
    virtual bool SetLinePosition(double tv);
    virtual void SetAniParams(double vmin, double vact, double vmax, double vstep);   // abstract

    bool IsCompatibleWith(int ClassGroupId) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;

    [[nodiscard]] double ClampToAniRange(double V) const;
    void ChangeAniSpeed(double sf);
    // Every child of GO becomes a child of this object (GO replaced in its parent list). A child
    // that lacks the parent link is skipped and logged: no one-sided link is made.
    void AdoptChildrenOf(TGeoObj* GO);

protected:
    double FAniStep = 0.0;
    double FBoundParam = 0.0;
};

} // namespace planora
