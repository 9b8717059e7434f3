#pragma once
// TGPoint: the point of the drawing and the base of every point kind. A plain point (class
// exactly TGPoint) is a base point: free, bound to one carrier line, or held by one or two sticks
// (fixed-length segments) at a fixed distance from other points. Subclasses replace UpdateParams
// and inherit storage, drawing, hit testing and the context menu.
#include "model/GParentObj.h"
#include "model/LegacyObjRecords.h"

#include <QStringList>
#include <pugixml.hpp>

namespace planora {

class TGLine;
class TValueReader;
class TLegacyReader;


// What the Intergeo writer asks of an object: its element (the object's value) and its
// constraint (how it is constructed). Either answer may be an empty node: the object writes none.
// Points and infinite lines implement it; the writer finds it by dynamic_cast.
class TI2GWriter {
public:
    virtual ~TI2GWriter() = default;
    // Appends the object's element to ElementsNode; an empty node when it has none.
    virtual pugi::xml_node CreateI2GElementNode(pugi::xml_node& ElementsNode) const = 0;
    // Appends the constraint to ConstraintsNode when every parent's name is in ObjNames; an empty
    // node (nothing appended) otherwise, or when the object's construction has no Intergeo form.
    virtual pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                                   const QStringList& ObjNames) const = 0;
};

// Appends <tag>text</tag> (with out="true" when asked) to node; the Intergeo constraints are made
// of such children.
pugi::xml_node AppendI2GChild(pugi::xml_node node, const char* tag, const QString& text, bool out = false);
// A number attribute that an element cannot do without: missing (also on a missing element) or
// not a number, it throws EConvertError.
[[nodiscard]] double RequiredFloatAttr(const pugi::xml_node& node, const char* name);

class TGPoint : public TGParentObj, public TI2GWriter, public TLegacyLoadable {
    PLANORA_CLASS(TGPoint, TGParentObj)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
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
    // Friends read from a file are points of the drawing, and friendship is mutual: a friend that
    // is no other point is dropped, a point that does not name this one back gets the link.
    void RebuildPointers() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void UpdateV1xObjects() override;
    bool IsDynamicLocLineControl() const override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void BecomesChildOf(TGeoObj* GO) override;
    void Stops2BeChildOf(TGeoObj* GO) override;
    bool ForgetLinksTo(const std::unordered_set<const TGeoObj*>* gone) noexcept override;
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

    // --- persistence (PointXml.cpp) ---
    // The point element: the common part, "quant", "ani_step" (animation source only),
    // "position" and "friends".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // A point element without "position" (or with a coordinate that is no number) throws.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // "point" with its coordinates.
    pugi::xml_node CreateI2GElementNode(pugi::xml_node& ElementsNode) const override;
    // "free_point" or "point_on_line" for a plain point; nothing for the constructed kinds.
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;

    // The point's records. Oldest: the common record, position and friends; the old shape codes
    // 0 to 3 become filled and hollow circles and squares. Second: the common record, position,
    // the optional snap step and animation step (each a name and a number), the bound parameter
    // and the friends.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    TObjPtrList friends;

protected:
    // The point's own part of its element, for subclasses that write or read the element without
    // an intermediate class's additions: the attributes and children behind the common part.
    void WritePointPart(pugi::xml_node node) const;
    void ReadPointPart(const pugi::xml_node& DE);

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
