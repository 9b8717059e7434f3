#pragma once
// TGPolygon: the closed polygon through vertex points of the drawing. It draws nothing itself: its
// sides are segments of the drawing and its filling is an area whose only parent is the polygon;
// the polygon finds them and passes colour, visibility, groups and blinking on. It measures its
// area and perimeter, anchors its label at the centroid, carries bound points on its border
// (parameters over [0, VCount)), and can be dragged as a whole when its vertices follow a
// translation of its free vertices rigidly.
//
// TGRegPoly: the regular n-gon erected on P1, P2; its vertices 2 .. n - 1 are vertex points
// (children) reading GetVertice. TGMappedRegPoly: its image under a mapping that keeps it regular;
// all n vertex points are children.
#include "model/DerivedInterfaces.h"
#include "primitives/GCurve.h"
#include "primitives/GIntersection.h"

#include <QRegion>
#include <functional>

namespace planora {

class TGShortLine;
class TGVertexPt;

class TGPolygon : public TGCurve, public IPolygon {
    PLANORA_CLASS(TGPolygon, TGCurve)

public:
    void RegisterAsMacroStartObject() override;
    void SetAsStartObject4MacroRun(int MakroNum, int CmdNum) override;
    // iVertexList: the clicked vertices with the first repeated at the end (null: the bare object).
    void Init(TGeoObjListe* iObjList, const std::vector<TGeoObj*>* iVertexList, bool iis_visible);

    double area = 0.0;

    [[nodiscard]] int VCount() const { return ReadVCount(); }
    virtual int ReadVCount() const;
    // The side from vertex index to index + 1 (exactly TGShortLine); null when there is none.
    virtual TGShortLine* GetSide(int index) const;

    // +1 counterclockwise, -1 clockwise, 0 a figure-eight or fewer than three vertices.
    [[nodiscard]] int BorderOrientation() const;
    [[nodiscard]] int WindingNumber(double sx, double sy) const;

    // --- IPolygon ---
    int VertexCount() const override { return VCount(); }
    TGeoObj* VertexObj(int i) const override;
    bool VertexPos(int i, double& x, double& y) const override;

    // --- carrier protocol ---
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    double GetRandomParam() override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
    double Dist(double xm, double ym) override;
    bool Includes(double xp, double yp) const override;
    bool IsNearMouse() override;
    bool IsClosedLine() const override { return true; }
    bool IsFilled(TGeoObj*& FO) const override;
    QRegion GetFillHandle(bool Ori) override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    bool CollectFreeParents(TObjPtrList* list) override;
    using TGParentObj::ResetOLCPList;
    void ResetOLCPList(TVector3List& PointList) const override;

    // --- object protocol ---
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    double GetValue(int selector) const override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    QString GetDefaultName() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void WriteMyColour(TColor Value) override;
    void WriteIsFlagged(bool Value) override;
    void WriteShowsAlways(bool Value) override;
    void WriteIsGrouped(bool Value) override;
    void WriteIsBlinking(bool Value) override;
    void DrawIt() override;
    void PrepareDrawing(bool Own) override {}
    void EraseIt() override {}
    void SetGraphTools(int LineStyleNum, int PointStyleNum, int FillStyleNum, TColor iColor) override;
    void GetGraphTools(int&, int&, int&, TColor&) const override {}
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    void AfterLoading(bool FromXML) override;
    void SaveState() override;
    void RestoreState() override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

protected:
    // The screen point array for n vertices, closed by the first one again when closed.
    void SizeScreenPoints(int n, bool closed);
    // The world positions of the vertices (false when one is missing).
    bool CollectVertices(TFloatPointList& pts) const;
    // The first segment (exactly TGShortLine unless orDerived) among the valid objects from
    // firstIndex on that has both A and B among its parents; visible ones only when asked.
    TGShortLine* FindSegment(const TGeoObj* A, const TGeoObj* B, int firstIndex, bool orDerived,
                             bool visibleOnly) const;
    // Border geometry over a vertex list (shared by the regular polygons, which hold their own).
    static bool CoordsOnBorder(const TFloatPointList& pts, double param, double& px, double& py);
    static double ParamOnBorder(const TFloatPointList& pts, double px, double py);
    static double DistToBorder(const TFloatPointList& pts, double xm, double ym);
    static bool BorderPtWithDistFrom(const TFloatPointList& pts, double ex, double ey, double r, double& px,
                                     double& py);
    static QRegion RegionOf(const std::vector<TPoint>& screenPts, int n);
    // The vertex list the border queries read.
    virtual bool BorderVertices(TFloatPointList& pts) const { return CollectVertices(pts); }
    // Colour, visibility and grouping reach these: every side and the vertices to show with it.
    void ForEachSide(const std::function<void(TGeoObj*)>& f) const;
    // Visibility and grouping reach the vertices, the sides and the filling.
    void ForEachVertexSideAndFilling(const std::function<void(TGeoObj*)>& f) const;
    [[nodiscard]] TGeoObj* FillingArea() const;

private:
    bool TranslationTest();
};

class TGRegPoly : public TGPolygon, public IVertexSource {
    PLANORA_CLASS(TGRegPoly, TGPolygon)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
    static constexpr int MinVCount = 3;
    static constexpr int MaxVCount = 100;

    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, int ivCount, bool iReversed);

    int FVCount = 3;
    bool FReversed = false;
    double circum = 0.0;

    int ReadVCount() const override { return FVCount; }
    bool GetVertice(int selector, double& vx, double& vy) const override;
    // The vertex point child of that index (from 2 for a regular polygon), found by class, owner
    // and index, so that a name label or a bound point among the children changes nothing.
    [[nodiscard]] TGVertexPt* VertexPoint(int index) const;

    TGeoObj* VertexObj(int i) const override;
    bool VertexPos(int i, double& x, double& y) const override { return GetVertice(i, x, y); }

    void UpdateParams() override;
    void UpdateScreenCoords() override;
    bool IsNearMouse() override;
    double GetValue(int selector) const override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void WriteShowsAlways(bool Value) override;
    QString GetInfo() const override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    bool CollectFreeParents(TObjPtrList* list) override;

protected:
    bool BorderVertices(TFloatPointList& pts) const override;
    void SizeVertices(int n);
    void TakeReversed(bool on);
    // Set after loading a file that lacks some of the vertex points: the polygon stays invalid.
    bool FMissingVertexPoints = false;
    // The first index of the vertex points among the vertices (2, or 0 for an image).
    [[nodiscard]] virtual int FirstVertexPointIndex() const { return 2; }
    // Area and perimeter from the vertex list.
    void MeasureFromVertices();
};

class TGMappedRegPoly : public TGRegPoly {
    PLANORA_CLASS(TGMappedRegPoly, TGRegPoly)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iPP, TGeoObj* iMap);

    void UpdateParams() override;
    void AfterLoading(bool FromXML) override {}
    QString GetInfo() const override;
    bool CollectFreeParents(TObjPtrList* list) override;
    // The same pre-image under the same mapping.
    bool HasSameDataAs(const TGeoObj* GO) const override;

protected:
    int FirstVertexPointIndex() const override { return 0; }
};

// Description templates of the polygon classes.
inline constexpr int OI_Polygon = 92;
inline constexpr int OI_RegPoly = 93;
inline constexpr int OI_MappedRegPoly = 94;

void RegisterPolygonClasses();

} // namespace planora
