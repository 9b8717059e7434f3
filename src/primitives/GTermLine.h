#pragma once
// The constructions that take a number the user types as a term: the line through a vertex at an
// angle to a reference ray (TGXLine), the ray of the same kind (TGXRay) and the circle about a
// centre with a term radius (TGXCircle). The objects the term names become parents, so the line
// turns and the circle grows when they change. TGDirLine, the older line at a fixed angle, carries
// the geometry that the term lines share; files only hold it from older versions.
#include "model/OwnedTerm.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"

namespace planora {

// The line through SP whose direction is the ray SP -> P1 turned by dAngle (radians, counter-
// clockwise). Its first point is the vertex and its direction has length 1, so a point bound to
// it is parameterised by its signed distance from the vertex.
class TGDirLine : public TGLongLine {
    PLANORA_CLASS(TGDirLine, TGLongLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iSP, double iAngle, bool iis_visible);
    // Macro prototype: GO's angle, 0.1 without GO.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    double dAngle = 0.0;

    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    // Value: an angle in radians, equal within AngleEps.
    bool HasSameValueAs(const QVariant& Value) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void VirtualizeCoords() override;
    // The line element; the fixed line adds its angle as a degree term, so that it reads back
    // as a term line at the same angle.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // A line at an angle has no Intergeo construction: no constraint is written.
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;
    void UpdateParams() override;
    void SaveState() override;
    void RestoreState() override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    // The straight line's record and the angle.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

protected:
    // The geometry from P1, SP and dAngle; the line is not valid without both parents.
    void UpdateFromAngle();
    // The unit direction from the stored points; false when they are too close.
    [[nodiscard]] bool UnitDirection(double& ux, double& uy) const;
};

class TGXLine : public TGDirLine, public ITermOwner {
    PLANORA_CLASS(TGXLine, TGDirLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iSP, const QString& iWTerm, bool iis_visible);
    // Macro prototype: GO's term, "0.1" without GO.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    // A new angle term confirmed by the user.
    void SetNewAngle(const QString& wStr);
    [[nodiscard]] OwnedTerm& WTerm() noexcept { return wTerm; }

    int OwnedTermCount() const override { return 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &wTerm : nullptr; }

    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    // Value: a term text; true when it compiles to the same tree as the angle term.
    bool HasSameValueAs(const QVariant& Value) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // An element without "term" cannot be read (throws).
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    pugi::xml_node CreateProtoTypNode(pugi::xml_node& ListNode) const override;
    void CreateProtoTypFromDomData(const pugi::xml_node& DE);
    void CreateProtoTypFromDomData(TGeoObjListe* /*iObjList*/, const pugi::xml_node& DE) override
    {
        CreateProtoTypFromDomData(DE);
    }
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void UpdateV1xObjects() override;
    void UpdateOldPrototype() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    void RebuildTermStrings() override;
    bool HasBuggyTerm() const override;
    QString GetInfo() const override;
    // The fixed-angle line's record and the term (compiled after loading).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

protected:
    // The description with the term in its HTML form.
    [[nodiscard]] QString DescribeWith(int textId) const;

    // P1 and SP are the line's own parents.
    mutable OwnedTerm wTerm{*this, 2};
};

class TGXRay : public TGXLine {
    PLANORA_CLASS(TGXRay, TGXLine)

public:
    void UpdateScreenCoords() override;
    QString GetInfo() const override;
    // The parameter of the foot from the vertex; points are placed as on the line at an angle.
    bool GetParamFromCoords(double px, double py, double& param) const override;
    bool Includes(double xp, double yp) const override;
};

class TGXCircle : public TGFixCircle, public ITermOwner {
    PLANORA_CLASS(TGXCircle, TGFixCircle)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP, const QString& iRTerm, bool iis_visible);
    // Macro prototype: GO's term, "1" without GO.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    // A new radius term confirmed by the user.
    void SetNewRadius(const QString& rStr);
    [[nodiscard]] OwnedTerm& RTerm() noexcept { return rTerm; }

    int OwnedTermCount() const override { return 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &rTerm : nullptr; }

    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 1; }
    // Value: a term text; true when it compiles to the same tree as the radius term.
    bool HasSameValueAs(const QVariant& Value) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void VirtualizeCoords() override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // An element without "radius" cannot be read (throws).
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    pugi::xml_node CreateProtoTypNode(pugi::xml_node& ListNode) const override;
    void CreateProtoTypFromDomData(const pugi::xml_node& DE);
    void CreateProtoTypFromDomData(TGeoObjListe* /*iObjList*/, const pugi::xml_node& DE) override
    {
        CreateProtoTypFromDomData(DE);
    }
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void UpdateV1xObjects() override;
    void UpdateOldPrototype() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    void RebuildTermStrings() override;
    bool HasBuggyTerm() const override;
    QString GetInfo() const override;
    // The circle's record and the radius term (compiled after loading).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

private:
    // The centre is the circle's own parent.
    mutable OwnedTerm rTerm{*this, 1};

    // The radius from the term: valid for a value above -Eps (a tiny negative one counts as 0).
    bool UpdateRadius();
    // The line part of the element with the rim point at angle 0 (the centre for radius 0).
    pugi::xml_node WriteLineElement(pugi::xml_node& ListNode) const;
};

} // namespace planora
