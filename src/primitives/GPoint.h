#pragma once
// TGPoint: the point of the drawing and the base of every point kind. A plain point (class
// exactly TGPoint) is a base point: free, bound to one carrier line, or held by one or two sticks
// (fixed-length segments) at a fixed distance from other points. Subclasses replace UpdateParams
// and inherit storage, drawing, hit testing and the context menu.
#include "model/GParentObj.h"

namespace planora {

class TGLine;

class TGPoint : public TGParentObj {
    PLANORA_CLASS(TGPoint, TGParentObj)

public:
    ~TGPoint() override;

    // A plain point: (iX, iY) are screen pixels when the drawing already holds objects, world
    // coordinates while it is empty (the coordinate system is being built). Subclasses call
    // InitConstructed and place themselves.
    void Init(TGeoObjListe* iObjList, double iX, double iY, bool iis_visible);
    // A plain point at the world position (x, y), whatever the drawing holds.
    void InitAtWorld(TGeoObjListe* iObjList, double x, double y, bool iis_visible);
    // A lattice point: snap step 1, position rounded to whole world units.
    void InitAsLatticePt(TGeoObjListe* iObjList, double iX, double iY, bool iis_visible);
    // The creation body shared by the subclasses: hidden, constructed-point style.
    void InitConstructed(TGeoObjListe* iObjList);
    // Takes the place of a deprecated point kind CPt: its number (CPt gets a reserved negative
    // number that the counter never hands out and no lookup finds), position, style colour, name
    // label, children and name; CPt is hidden and left for the caller to free.
    void InitFromReplacedPoint(TGPoint* CPt);

    [[nodiscard]] double Quant() const noexcept { return FQuant; }
    void SetQuant(double q) noexcept { FQuant = q; }
    [[nodiscard]] double Lastdx() const noexcept { return Last_dx; }
    [[nodiscard]] double Lastdy() const noexcept { return Last_dy; }
    [[nodiscard]] bool IsWaiting() const noexcept { return HasBit(gsWaiting); }
    void SetIsWaiting(bool v) noexcept { SetBit(gsWaiting, v); }
    [[nodiscard]] TGLine* Carrier() const;

    // --- relations ---
    void StartFriendshipWith(TGPoint* GO);
    void EndFriendshipWith(TGPoint* GO);
    [[nodiscard]] bool IsFriendOf(const TGeoObj* GO) const { return GO && friends.Contains(GO); }
    void RejectTemporaryParents();
    [[nodiscard]] bool IsEndOfFixLine() const;
    void CheckChildLinesCBDI();
    void CheckFriendlyLinks();
    // Whether the point lies on a closed loop of sticks: some stick of the point has its far end
    // reachable from the point through the other sticks.
    [[nodiscard]] bool IsInLoopOfCLSegments() const;
    // Unbinds the point from its carrier on purpose (command "release"): no undo record is made.
    void ReleaseFromCarrier();
    virtual bool IsIncidentWith(const TGLine* line) const;
    [[nodiscard]] bool IsIncidentWithChildCurve() const;

    // --- movement ---
    void DragMove(double dx, double dy);
    void DragRotate(double delta, double xm, double ym);
    void RestorePointParams(double ppX, double ppY, int ppStatus, double ppdx, double ppdy);

    // --- overrides ---
    void WriteIsFlagged(bool Value) override;
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void DrawForOutput() override;
    void FillDragList(TObjPtrList& List) override;
    void RebuildPointers() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void UpdateV1xObjects() override;
    bool IsDynamicLocLineControl() const override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void BecomesChildOf(TGeoObj* GO) override;
    void Stops2BeChildOf(TGeoObj* GO) override;
    void SaveState() override;
    void RestoreState() override;
    void SetGraphTools(int LineStyleNum, int PointStyleNum, int FillStyleNum, TColor iColor) override;
    void GetGraphTools(int& LineStyleNum, int& PointStyleNum, int& FillStyleNum, TColor& iColor) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    double Dist(double xm, double ym) override;
    int GetMatchingCursor(TPoint mpt) const override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    double ReadAniMinValue() const override;
    double ReadAniMaxValue() const override;
    double ReadAniValue() const override;
    void WriteAniValue(double V) override;
    bool IsLineBound(TGeoObj*& TL) const override;
    bool CanControlAnimation() const override;
    QString AniCtrlObjName() const override;
    bool SetLinePosition(double tv) override;
    void SetAniParams(double vmin, double vact, double vmax, double vstep) override;

    TObjPtrList friends;

protected:
    double FQuant = 0.0;
    double Last_dx = 0.0;
    double Last_dy = 0.0;

    // Draws the shape at (scrx, scry) with the prepared pen and brush.
    void PaintShape();

private:
    void SetWorldPosition(double x, double y, bool iis_visible);
    bool CannotStopWaiting();
    void UpdateOnParents(double tx, double ty, bool dragged);
    void PlaceBetweenTwoSticks(TGeoObj* P1, double r1, TGeoObj* P2);
    [[nodiscard]] bool SwitchBranch(double ax, double ay, double bx, double by, const TGeoObj* P1) const;
};

} // namespace planora
