#pragma once
// TGCircle: a closed line with a radius. The base class is at the same time the circle about a
// centre point through a rim point; the free circle (TGBaseCircle), the circle of fixed radius
// about a point (TGFixCircle) and the circle recognised in a locus (TGOLCircle) derive from it.
// Every circle carries bound points (the parameter runs once round it, counter-clockwise), meets
// other lines in intersections, gives tangents, poles and polars, and bounds fill regions.
//
// X1, Y1 hold the centre, X2, Y2 the rim point; sx1, sy1 / sx2, sy2 their screen images, valid
// while DataCanShow is set.
#include "math/Conic.h"
#include "primitives/GLine.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace planora {

class TGCircle : public TGLine {
    PLANORA_CLASS(TGCircle, TGLine)

public:
    void RegisterAsMacroStartObject() override;
    // The circle about the centre iP1 through the rim point iP2.
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible);

    double Radius = 0.0;

    // The circle as the conic x^2 + y^2 - 2 X1 x - 2 Y1 y + X1^2 + Y1^2 - r^2 = 0.
    void GetConicCoeff(TCoeff6& coeff) const;
    // Two circles about points each of which is the other's rim point (or whose centre is an
    // intersection point of such a pair).
    [[nodiscard]] bool IsPairedWith(const TGCircle* pc) const;
    // Forty standard parameters from ParamEps to 1 - ParamEps (the samples of a locus on it).
    static void ResetOLCPSamples(TVector3List& PointList);

    // The text of the stored "radius" element. A missing element (null) reads as 0; a text that is
    // not a non-negative finite number throws EConvertError (the element cannot be read).
    [[nodiscard]] static double ReadRadiusText(const QString* text);
    // The same for the UTF-8 text of the element: a plain number (what this program writes) is read
    // straight from the bytes, any other text as above.
    [[nodiscard]] static double ReadRadiusText(std::string_view utf8);
    [[nodiscard]] QString RadiusText() const;

    // --- overrides ---
    void WriteIsFlagged(bool Value) override;
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void DrawIt() override;
    void EraseIt() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void SaveState() override;
    void RestoreState() override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    TPoint GetAnchorPos(double x, double y) override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    void ResetOLCPList(TVector3List& PointList) const override { ResetOLCPSamples(PointList); }
    QRegion GetFillHandle(bool Ori) override;
    bool IsClosedLine() const override;
    bool Includes(double xp, double yp) const override;
    // The tangent at the point of the circle radially nearest (bx, by), as a Hesse form with
    // unit normal and tag 0; false (nothing written) for a point at the centre.
    bool GetTangentIn(double bx, double by, TVector3& tanCoeff) const override;
    bool GetPolOf(const TVector3& polare, double& px, double& py) const override;
    bool GetPolareOf(double bx, double by, TVector3& polCoeff) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    bool IsFilled(TGeoObj*& FO) const override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
    void GetDataVector(TVector3& v) const override;

    // --- persistence (CircleXml.cpp) ---
    // The line element and "radius".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // A "radius" that is no non-negative number throws (the element cannot be read); a missing
    // one reads as 0.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The line's record and the radius (the oldest generation's circles are not filled).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

protected:
    // The circle's own part of its element ("radius" behind the line part), for subclasses that
    // replace or extend it.
    void WriteCirclePart(pugi::xml_node node) const;
    void ReadCirclePart(const pugi::xml_node& DE);

    // The creation body of every circle kind: hidden unless iis_visible, carrier of tangent
    // points, the default line style.
    void InitCircleBase(TGeoObjListe* iObjList, bool iis_visible);
    // The direction angle at which parameter 0 lies: the rim point for the circle through a
    // point, the positive x direction for the other kinds.
    [[nodiscard]] virtual double ParamOriginAngle() const;
    // Of the points of the circle at distance r from EP the one nearer (px, py); with
    // onlyIncluded only those that Includes accepts count.
    bool PickCirclePtWithDistFrom(const TGeoObj* EP, double r, bool onlyIncluded, double& px, double& py);
    // Rim point at angle 0 (the kinds that store or fit their radius).
    void PlaceRimAtAngleZero();
    [[nodiscard]] const TGeoObj* ParentAt(int i) const
    {
        return i < Parent.Count() ? Parent[i] : nullptr;
    }
};

// The free circle: stores centre and radius; dragged by the mouse.
class TGBaseCircle : public TGCircle {
    PLANORA_CLASS(TGBaseCircle, TGCircle)

public:
    void RegisterAsMacroStartObject() override;
    // Centre (ix1, iy1) and rim point (ix2, iy2) in screen pixels.
    void Init(TGeoObjListe* iObjList, int ix1, int iy1, int ix2, int iy2, bool iis_visible);
    void InitPtRad(TGeoObjListe* iObjList, const TVector3& iPt, double iRad, bool iis_visible);
    // From a 3 x 3 conic matrix (row by row); not valid when it is no circle.
    void InitFromMat(TGeoObjListe* iObjList, const std::array<double, 9>& m, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void VirtualizeCoords() override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    int GetMatchingCursor(TPoint mpt) const override;
    QString GetInfo() const override;

protected:
    double ParamOriginAngle() const override;

private:
    void Show(bool iis_visible);
};

// The circle of fixed radius about a point.
class TGFixCircle : public TGCircle {
    PLANORA_CLASS(TGFixCircle, TGCircle)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
    void Init(TGeoObjListe* iObjList, TGeoObj* iP, double iRadius, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    bool HasSameValueAs(const QVariant& Value) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateParams() override;
    QString GetInfo() const override;

protected:
    double ParamOriginAngle() const override;
};

// The circle on which the samples of a locus lie (created by the locus's standard-curve test).
// The locus is its only parent; while the circle is deleted for undo it is held as an object
// number only, so a locus freed meanwhile is never reached.
class TGOLCircle : public TGCircle {
    PLANORA_CLASS(TGOLCircle, TGCircle)

public:
    void RegisterAsMacroStartObject() override;
    void Init(TGeoObjListe* iObjList, TGeoObj* iOL, bool iis_visible);

    // The locus, resolved through the drawing's number index; null when it is gone.
    [[nodiscard]] TGeoObj* Locus() const;

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void Invalidate() override;
    void Revalidate() override;
    void UpdateParams() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    void RebuildPointers() override;

protected:
    double ParamOriginAngle() const override;

private:
    int m_locusNum = 0;
};

// Description templates: entries of the object-information table.
inline constexpr int OI_Circle = 7;
inline constexpr int OI_BaseCircle = 8;
inline constexpr int OI_FixCircle = 9;
inline constexpr int OI_ConicsIntersection = 20;
inline constexpr int OI_LineConicIntersection = 21;
inline constexpr int OI_CirclesIntersection = 22;
inline constexpr int OI_LineCircleIntersection = 23;
inline constexpr int OI_LinesIntersection = 26;
inline constexpr int OI_LocusCircle = 39;
inline constexpr int OI_LocusCircleInvalid = 60;
inline constexpr int OI_Pole = 96;
inline constexpr int OI_Vertex = 102;
// Descriptions of the constructed lines (resource ids).
inline constexpr int RS_InfoPerpBisector = 4301;
inline constexpr int RS_InfoChordal = 4302;
inline constexpr int RS_InfoBisector = 4303;
inline constexpr int RS_InfoPerpendicular = 4304;
inline constexpr int RS_InfoParallel = 4305;
inline constexpr int RS_InfoTangent = 4306;
inline constexpr int RS_InfoNormal = 4307;
inline constexpr int RS_InfoPolar = 4308;
// Read error of a radius text ("%1" the text).
inline constexpr int RS_BadRadiusText = 4320;

// Fills a description template for GO: "%s" (or "%d") by value, then each "?" by the next name.
[[nodiscard]] QString FillInfoTemplate(const TGeoObj* GO, QString text,
                                       std::initializer_list<const TGeoObj*> names, const QString& value = {});

// Registers the classes of circles, curves, intersection points and constructed lines with the
// drawing's class registry, and their texts.
void RegisterCircleClasses();
void RegisterCircleTexts();

} // namespace planora
