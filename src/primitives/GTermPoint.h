#pragma once
// Points whose position follows from their parents by a formula, without a choice between
// solutions: the point given by an x and a y term (TGXPoint), the image of a point under a mapping
// (TGMappedPoint) and the midpoint (TGMiddlePt). Older drawings also hold the point with fixed
// coordinates (TGCoordPt) and the mirrored, moved, rotated and stretched points; they are only read
// and are replaced after loading, but compute themselves until then. None of them can be dragged.
#include "model/OwnedTerm.h"
#include "primitives/GPoint.h"

#include <pugixml.hpp>

namespace planora {

// The point with two coordinate terms. In the y term the variable x stands for the point's x
// coordinate, so a y term f(x) (a call of a function graph) binds the point to that graph.
class TGXPoint : public TGPoint, public ITermOwner {
    PLANORA_CLASS(TGXPoint, TGPoint)

public:
    // Both terms compiled in radian mode; the point becomes a child of the origin and of every
    // object the terms name.
    void Init(TGeoObjListe* iObjList, const QString& iXTerm, const QString& iYTerm, bool iis_visible);
    // Fixes the free point BPt in place: this point takes its number, name, label, children and
    // friends; BPt is hidden and left for the caller to free.
    void InitFromBasePt(TGPoint* BPt);
    // Macro prototype: the point's prototype with deep copies of GO's terms (no drawing).
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    [[nodiscard]] OwnedTerm& XTerm() noexcept { return m_xTerm; }
    [[nodiscard]] OwnedTerm& YTerm() noexcept { return m_yTerm; }

    // New terms typed by the user (coordinate dialog).
    void SetNewCoords(const QString& x_str, const QString& y_str);
    // Rounds both coordinates to whole numbers (halves to even) and makes them the terms.
    void Clip2Grid();

    int OwnedTermCount() const override { return 2; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &m_xTerm : i == 1 ? &m_yTerm : nullptr; }

    bool HasSameDataAs(const TGeoObj* GO) const override;
    // Value: the x term, "|", the y term.
    bool HasSameValueAs(const QVariant& Value) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // Macro files: the terms in their object-number form.
    pugi::xml_node CreateProtoTypNode(pugi::xml_node& ListNode) const override;
    void CreateProtoTypFromDomData(const pugi::xml_node& DE);
    void CreateProtoTypFromDomData(TGeoObjListe* /*iObjList*/, const pugi::xml_node& DE) override
    {
        CreateProtoTypFromDomData(DE);
    }
    // The oldest generation has no term point: raises EStreamError.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    // The point's record, then the x and the y term.
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void UpdateOldPrototype() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    void RebuildTermStrings() override;
    bool HasBuggyTerm() const override;
    QString GetInfo() const override;
    // Bound to a function graph when the y term is f(x) or f'(x) and its argument is x or the x
    // term; TL is then the graph, which must be a line.
    bool IsLineBound(TGeoObj*& TL) const override;
    bool IsIncidentWith(const TGLine* line) const override;

private:
    void FollowTheOrigin();
    void KeepOriginLink();

    // The origin, when the drawing has one, is the point's own first parent.
    mutable OwnedTerm m_xTerm{*this, 1};
    mutable OwnedTerm m_yTerm{*this, 1};

    void SetTerms(const QString& x_str, const QString& y_str);
    void ReadTermXml(OwnedTerm& term, const pugi::xml_node& position, const char* termAttr, const char* valueAttr,
                     double value);
};

class TGMappedPoint : public TGPoint {
    PLANORA_CLASS(TGMappedPoint, TGPoint)

public:
    // Parents: the pre-image point, then the mapping (a TGTransformation).
    void Init(TGeoObjListe* iObjList, TGeoObj* iOriPt, TGeoObj* iMapObj, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    void GetDataFromOldMappedObj(const TGeoObj* OMO) override;
    void UpdateParams() override;
    QString GetInfo() const override;
};

class TGMiddlePt : public TGPoint {
    PLANORA_CLASS(TGMiddlePt, TGPoint)

public:
    // Two points; or one segment, circle or conic (iP2 null); or a single point.
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible);

    void UpdateParams() override;
    QString GetInfo() const override;
};

// --- older kinds: only read from files ---

// The point with fixed coordinates; its position is the stored one.
class TGCoordPt : public TGPoint {
    PLANORA_CLASS(TGCoordPt, TGPoint)

public:
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    // The point's record and two values of that time, skipped (the position is the point's).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    QString GetInfo() const override;
};

// Common rules of the mirrored, moved, rotated and stretched points.
class TGLegacyMappedPt : public TGPoint {
    PLANORA_CLASS(TGLegacyMappedPt, TGPoint)

public:
    void Init(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents, bool iis_visible);
    // Exactly the same class with the same parents at the same places.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    QString GetInfo() const override;
};

// Parents: point, mirror (a point, a straight line or a circle, where it inverts).
class TGMirrorPt : public TGLegacyMappedPt {
    PLANORA_CLASS(TGMirrorPt, TGLegacyMappedPt)

public:
    void UpdateParams() override;
};

// Parents: point, vector.
class TGMovedPt : public TGLegacyMappedPt {
    PLANORA_CLASS(TGMovedPt, TGLegacyMappedPt)

public:
    // Also the same as the vector's end point when this moves the vector's start by it.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
};

// Parents: point, centre, angle object.
class TGRotatedPt : public TGLegacyMappedPt {
    PLANORA_CLASS(TGRotatedPt, TGLegacyMappedPt)

public:
    void UpdateParams() override;
    double RotAngle = 0.0;
};

// Parents: point, centre, factor object.
class TGStretchedPt : public TGLegacyMappedPt {
    PLANORA_CLASS(TGStretchedPt, TGLegacyMappedPt)

public:
    void UpdateParams() override;
    double SFactor = 0.0;
};

// Description templates: entries of the object-information table.
inline constexpr int OI_FixedCoordPoint = 1;
inline constexpr int OI_MidPointOfPoints = 19;
inline constexpr int OI_MappedPoint = 44;
inline constexpr int OI_TermPoint = 54;
inline constexpr int OI_MidPointOfCircle = 98;
inline constexpr int OI_MidPointOfEllipse = 99;
inline constexpr int OI_MidPointOfHyperbola = 100;
inline constexpr int OI_MidPointOfSegment = 109;
// Resource ids of the other texts of the term points, lines and circles.
inline constexpr int RS_MenuEditCoords = 4401;
inline constexpr int RS_MenuUnfixPoint = 4402;
inline constexpr int RS_MenuEditAngle = 4403;
inline constexpr int RS_MenuEditRadius = 4404;
inline constexpr int RS_InfoDirLine = 4405;
inline constexpr int RS_InfoXLine = 4406;
inline constexpr int RS_InfoXRay = 4407;
inline constexpr int RS_InfoXCircle = 4408;
// An element of a term line or circle without its term.
inline constexpr int RS_TermObjectExpected = 4409;

// Whether text compiles, as a radian-mode term of list's drawing, to a tree equal to term's (the
// "same value" test of the term objects).
[[nodiscard]] bool CompilesToSameTree(TGeoObjListe* list, const QString& text, const TTBaum& term);

// Registers the term points, midpoints, mapped points and the older point and line kinds of this
// family, the term lines and circles, and their texts. Call once at start-up after
// RegisterPrimitiveClasses and RegisterCircleClasses.
void RegisterTermPrimitiveClasses();
void RegisterTermPrimitiveTexts();
// Lets the drawing fix a free point in place and release a fixed one (ConvertBase2CoordPt,
// ConvertCoord2BasePt). Call once at start-up.
void InstallPointConversions();

} // namespace planora
