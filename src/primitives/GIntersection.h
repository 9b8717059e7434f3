#pragma once
// Point kinds that pick one solution of an intersection or pole construction: the intersection of
// two straight lines (TGLxLPt), a point read by index from an intersection object
// (TGIntersectPt), the pole of a straight line with respect to a circle or conic (TGPol), the
// vertex of a regular polygon (TGVertexPt), and the double point of older drawings (TGDoublePt)
// with its second point (TGSecondPt), which exist only between reading a legacy file and its
// conversion.
#include "math/MathBasics.h"
#include "primitives/GPoint.h"

#include <QString>

#include <typeinfo>

namespace planora {

class TGLine;

// What an intersection point reads from its intersection object (the two-object and four-point
// intersections of the derived constructions implement it). IsPointValid answers false for
// every index outside the object's list, negative ones included.
class IIntersectionSource {
public:
    virtual ~IIntersectionSource() = default;
    [[nodiscard]] virtual bool IsPointValid(int index) const = 0;
    // Called only after IsPointValid(index) answered true.
    virtual void GetPoint(int index, TFloatPoint& pt) const = 0;
};

// What a vertex point reads from its regular polygon: false for an index outside 0..count-1.
class IVertexSource {
public:
    virtual ~IVertexSource() = default;
    [[nodiscard]] virtual bool GetVertice(int selector, double& x, double& y) const = 0;
};

class TGLxLPt : public TGPoint {
    PLANORA_CLASS(TGLxLPt, TGPoint)

public:
    // Parent 0 is iG2, parent 1 is iG1.
    void Init(TGeoObjListe* iObjList, TGeoObj* iG1, TGeoObj* iG2, bool iis_visible);
    void UpdateParams() override;
    QString GetInfo() const override;
    bool IsIncidentWith(const TGLine* line) const override;
    // "point_intersection_of_two_lines" of the point and its two lines.
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;
};

class TGSecondPt : public TGPoint {
    PLANORA_CLASS(TGSecondPt, TGPoint)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iFirstPt, bool iis_visible);
    // A second point of exactly this class lives only until the legacy conversion: no element.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void UpdateParams() override;
    QString GetInfo() const override;
    bool IsIncidentWith(const TGLine* line) const override;
};

class TGIntersectPt : public TGSecondPt {
    PLANORA_CLASS(TGIntersectPt, TGSecondPt)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
    void Init(TGeoObjListe* iObjList, TGeoObj* iIntersection, int iPtIndex, bool iis_visible);

    int PtIndex = -1;
    double Age = 0.0;

    [[nodiscard]] const IIntersectionSource* Source() const;
    void SetNameTo(const QString& s) { PatchName(s); }
    // Lets this point stand in for an old double or second point: number, name, position, style
    // and visibility.
    void PatchDataFrom(const TGPoint* OPt);
    // Reading: the "plist_index" text (null when missing gives -1) and the "z" age of "position".
    void ReadIndexAndAge(const QString* plistIndex, const QString* z);

    // The point element with "plist_index" and the age as "z" of "position".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    bool ParentsOkay() const override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 1; }
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    QString GetInfo() const override;
    bool IsIncidentWith(const TGLine* line) const override;

private:
    // The last cross-cast of the parent: it depends only on the parent's address and dynamic type,
    // so a drag step does not pay for a dynamic_cast on every update.
    mutable const TGeoObj* m_sourceOwner = nullptr;
    mutable const std::type_info* m_sourceType = nullptr;
    mutable const IIntersectionSource* m_source = nullptr;
};

class TGPol : public TGPoint {
    PLANORA_CLASS(TGPol, TGPoint)

public:
    // Parent 0 the polar (a straight line), parent 1 the circle or conic.
    void Init(TGeoObjListe* iObjList, TGeoObj* iSL, TGeoObj* iC, bool iis_visible);
    void UpdateParams() override;
    QString GetInfo() const override;
    bool IsIncidentWith(const TGLine* line) const override;
};

class TGVertexPt : public TGPoint {
    PLANORA_CLASS(TGVertexPt, TGPoint)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
    void Init(TGeoObjListe* iObjList, TGeoObj* iPoly, int n, bool iis_visible);

    int FPtIndex = -1;

    // The point element with "plist_index".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 1; }
    // Only the screen position: DataCanShow keeps the value it had at creation.
    void UpdateScreenCoords() override;
    void UpdateParams() override;
    QString GetInfo() const override;
    bool IsIncidentWith(const TGLine* line) const override;
};

// The double point of older drawings: both intersections of a line or circle (parent 0) with a
// circle (parent 1). A known common point of both is held as a checked handle (object number):
// it does not list the double point among its children, so the double point never keeps a
// pointer to it.
class TGDoublePt : public TGPoint {
    PLANORA_CLASS(TGDoublePt, TGPoint)

public:
    // Only for readers and tests: the double point of a line or circle G0 and a circle G1.
    void Init(TGeoObjListe* iObjList, TGeoObj* iG0, TGeoObj* iG1, bool iis_visible);

    double X_2 = 0.0, Y_2 = 0.0;
    double tv1 = -1.0, tv2 = -2.0;
    int scrx_2 = 0, scry_2 = 0;
    std::uint16_t Status2 = gsNewVisible;

    void SetCommonPoint(const TGeoObj* Q);
    // The known common point; null when there is none or it was freed.
    [[nodiscard]] TGeoObj* CommonPoint() const;
    // Keeps the first two parents and looks for a known common point among the rim point of a
    // circle parent and the point children of either parent.
    void CheckParent3();
    // Whether a second point must be created because the common point was freed; the drawing's
    // update pass only notes it, InsertPendingSecondPoints creates the point afterwards.
    [[nodiscard]] bool NeedsSecondPt() const noexcept { return m_needsSecondPt; }
    // Creates and inserts the visible second point that NeedsSecondPt asked for; returns it.
    TGeoObj* InsertPendingSecondPt();

    // Double points are converted after a legacy read and never written.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // The point's record, the second position and its status, and the two curve parameters when
    // the file has them (not a number reads as the default).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    void RebuildPointers() override;
    void UpdateParams() override;
    void SaveState() override;
    void RestoreState() override;
    QString GetInfo() const override;
    bool IsIncidentWith(const TGLine* line) const override;

private:
    int m_commonNum = 0;
    bool m_needsSecondPt = false;
    [[nodiscard]] bool HasSecondPtChild() const;
    void ChooseSolutions(const TGeoObj* Q, bool mayMatch, double& ax, double& ay, bool& okA, double& bx, double& by,
                         bool& okB);
};

// The "plist_index" text of a stored point: -1 when missing or empty; a text that is no integer
// throws EConvertError.
[[nodiscard]] int ReadPlistIndexText(const QString* text);

// After an update pass: every double point of the drawing that lost its common point gets its
// second point. Returns how many were inserted.
int InsertPendingSecondPoints(TGeoObjListe& list);

template <class Base> class ClassRegistry;
void RegisterIntersectionClasses(ClassRegistry<TGeoObj>& reg);

} // namespace planora
