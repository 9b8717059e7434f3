#pragma once
// TGLine: the base of everything a point can lie on. It holds the two defining world points and
// their screen images and declares the carrier protocol (nearest point, point at a distance, data
// vector, incidence, tangent, pole and polar, fill region) that points, intersections and fills
// use to treat every carrier alike.
//
// TGStraightLine: the base of every straight object. It keeps the Hesse normal form, computes the
// line from two parents and answers the questions all straight kinds share (equation text,
// slope, parameter, incidence, parallelism, orthogonality).
#include "math/Vector3.h"
#include "model/GParentObj.h"
#include "primitives/GPoint.h"

#include <QRegion>
#include <utility>
#include <vector>

namespace planora {

class TGPoint;

class TGLine : public TGParentObj, public TLegacyLoadable {
    PLANORA_CLASS(TGLine, TGParentObj)

public:
    [[nodiscard]] bool CanBeDraggedIndirectly() const noexcept { return F_CBDI; }
    [[nodiscard]] bool CanCarryTangentPoints() const noexcept { return F_CCTP; }
    void Set_CBDI();
    // End points for drawing an infinite line, 2.2 window radii beyond a base point on either
    // side; the base point is left in (X, Y). False (and the line not valid) when P1 and P2 are
    // too close or no base point exists.
    bool GetFarPoints(TFloatPoint& A, TFloatPoint& B);

    // --- carrier protocol ---
    // The inside of a closed line, or one side of an infinite line, in screen pixels; empty when
    // there is none.
    virtual QRegion GetFillHandle(bool Ori);
    // Whether every parent is a free point; the free parents are added to list (emptied when the
    // answer is false).
    virtual bool CollectFreeParents(TObjPtrList* list);
    virtual bool Includes(double xp, double yp) const;
    virtual bool GetTangentIn(double bx, double by, TVector3& tanCoeff) const;
    virtual bool GetPolOf(const TVector3& polare, double& px, double& py) const;
    virtual bool GetPolareOf(double bx, double by, TVector3& polCoeff) const;
    // The nr-th (from 1) parent point that lies on the line itself.
    virtual TGPoint* GetParentPointOnSelf(int nr) const;
    virtual bool IsFilled(TGeoObj*& FO) const;
    virtual bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py);
    // A point of the line at distance r from EP; (px, py) hold the current position on entry and
    // choose between two solutions.
    virtual bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py);
    virtual void GetDataVector(TVector3& v) const;

    // --- overrides ---
    void VirtualizeCoords() override;
    void PrepareDrawing(bool Own) override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void SaveState() override;
    void RestoreState() override;
    void GetGraphTools(int& LineStyleNum, int& PointStyleNum, int& FillStyleNum, TColor& iColor) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    void Revalidate() override;

    // --- persistence (LineXml.cpp) ---
    // The line element: the common part and "position" with the two defining points.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // A missing "position" leaves the points at 0; one without "x1" or "y1", or with a text that
    // is no number, throws. Both capability flags start false.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The legacy records: the common record and the two defining points.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    // Bindings lost while the line was deleted: a plain point that stops being bound to this
    // line is recorded, and revalidating the line binds the recorded points again (undo).
    void NoteReleasedPoint(const TGeoObj* Point);
    [[nodiscard]] const std::vector<int>& ReleasedPointNums() const noexcept { return m_releasedPoints; }
    void ForgetReleasedPoint(const TGeoObj* Point);

    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    bool F_CCTP = false;
    bool F_CBDI = false;
    double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;

protected:
    // The area that fills this closed line alone: the last child that is an area of no other
    // parent. An erased area, which waits behind the valid objects for an undo, fills nothing.
    [[nodiscard]] TGeoObj* SoleFillingArea() const;
    // The line's own part of its element ("position"), for subclasses that write or read their
    // element without an intermediate class's additions.
    void WriteLinePart(pugi::xml_node node) const;
    void ReadLinePart(const pugi::xml_node& DE);

    // Picks between two candidate solutions: the second when it exists and the first does not
    // or lies farther from (px, py). False when neither exists.
    static bool PickNearer(double ax, double ay, bool okA, double bx, double by, bool okB, double& px, double& py);

private:
    std::vector<int> m_releasedPoints;
};

class TGStraightLine : public TGLine {
    PLANORA_CLASS(TGStraightLine, TGLine)

public:
    void RegisterAsMacroStartObject() override;
    // The line hidden, in the default line style, with an empty Hesse form; with two parents it
    // links them, computes itself and shows when iis_visible.
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible);

    [[nodiscard]] const TVector3& HesseEq() const noexcept { return FHesseEq; }
    [[nodiscard]] TFloatPoint GetNormalizedDirection() const;
    [[nodiscard]] bool LiesParallel(const TGStraightLine* GO) const;
    [[nodiscard]] bool LiesParallel(const TGeoObj* P1, const TGeoObj* P2) const;
    [[nodiscard]] bool LiesOrthogonal(const TGStraightLine* GO) const;
    [[nodiscard]] bool LiesOrthogonal(const TGeoObj* P1, const TGeoObj* P2) const;
    [[nodiscard]] bool IsPerpendicularTo(const TGStraightLine* SL) const;
    [[nodiscard]] bool IsParallelTo(const TGStraightLine* SL) const;
    [[nodiscard]] virtual bool IsInLogWindow() const;

    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void DrawIt() override;
    void EraseIt() override;
    void Invalidate() override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    // A line through free points only: pressing on it drags those points.
    [[nodiscard]] bool DragsItsFreePoints() const override;
    void FillDragList(TObjPtrList& List) override;
    void SaveState() override;
    void RestoreState() override;
    double GetValue(int selector) const override;
    QString GetDataStr() const override;
    TPoint GetAnchorPos(double x, double y) override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    // Between the line's two crossings of the circle round the window (-1 to 2 without), 50 between.
    void ResetOLCPList(TVector3List& PointList) const override;
    bool Includes(double xp, double yp) const override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
    void GetDataVector(TVector3& v) const override;
    // The line element; the Hesse form starts empty and is computed by the first update.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    // The equation a x + b y = e of the line through P1 and P2 as text; explicit only when asked
    // for and possible.
    [[nodiscard]] QString EquationText(bool explicitForm) const;

protected:
    // Hesse form from P1 and (dx, dy); a zero direction leaves the form marked invalid (tag -2)
    // so nothing can read a stale direction from it.
    bool SetHesseFrom(double x, double y, double dx, double dy);
    // The parameter t of the foot of (x, y) on P1P2 and the foot itself.
    bool FootAndParam(double x, double y, double& fx, double& fy, double& t) const;
    // Screen pair from P1 and P2.
    void SetScreenPairFromPoints();
    // A ray's screen pair: from its start (or a known point of it inside the window) three window
    // radii along its direction.
    void SetRayScreenPair();
    // Drops the solutions that Includes rejects, then the straight line's choice.
    bool GetIncludedLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py);
    // The label's offset from an anchor point of the line: s along the line, r across it.
    void PlaceLabelFrom(TGeoObj* Label, double ax, double ay);
    void StoreLabelOffsetFrom(TGeoObj* Label, double ax, double ay);
    // The segment-parameter label rule shared by segments and vectors.
    void PlaceLabelBySegmentParam(TGeoObj* Label);
    void StoreLabelSegmentParam(TGeoObj* Label);

    TVector3 FHesseEq;
};

// The equation a x + b y = e of the line through (x1, y1) and (x2, y2) as text; explicit
// (y = m x + n, or x = c) only when asked for and possible.
[[nodiscard]] QString LineEquationText(double x1, double y1, double x2, double y2, bool explicitForm);

// The parameters t1 <= t2 at which (x, y) + t (dx, dy) crosses the circle about (cx, cy) with
// radius r; false when it does not cross (or the direction is zero).
[[nodiscard]] bool LineCircleCrossingParams(double x, double y, double dx, double dy, double cx, double cy, double r,
                                            double& t1, double& t2);
// Whether GO is a point of any kind (the world anchor X, Y is its position).
[[nodiscard]] bool IsPointObj(const TGeoObj* GO) noexcept;
// Whether GO is a plain point (class exactly TGPoint).
[[nodiscard]] bool IsPlainPoint(const TGeoObj* GO) noexcept;
// Adds an item whose click goes to the object's PopupItemClick.
void AddObjMenuItem(TPopupMenu& Menu, TGeoObj* GO, int captionId, int tag);
// The length of the first stick (exactly TGFixLine) that joins the two points; -1 when none.
[[nodiscard]] double GetFixLineLength(const TGeoObj* P1, const TGeoObj* P2);

} // namespace planora
