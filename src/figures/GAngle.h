#pragma once
// TGAngle: the angle mark at the vertex of three points. Its value is the sweep from the first leg
// to the second, counter-clockwise. The mark is a circular sector of a chosen radius, or, for a
// right angle, a square (a sector with a dot when the setting RightAngleDot is on). Dragging the
// mark changes its radius only. With the setting OrientedAngles off the mark flips to the other
// side whenever the sweep would exceed pi.
//
// Parents, in order: a point of the first leg, the vertex, a point of the second leg. dpX, dpY hold
// the three world points in mark order (swapped against the parents while Reversed is set), spX,
// spY their screen images (valid while DataCanShow).
#include "math/MathBasics.h"
#include "model/GeoObj.h"
#include "model/LegacyObjRecords.h"

#include <array>
#include <memory>

namespace planora {

class TGAngle : public TGeoObj, public TLegacyLoadable {
    PLANORA_CLASS(TGAngle, TGeoObj)

public:
    static constexpr double DefaultRadius = 0.8;

    // Links iP1, the vertex iP2 and iP3 in that order, computes the mark and draws it.
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_visible);
    // Macro prototype: radius and orientation of GO (an angle), or the defaults without one.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    // The sweep Angle2 - Angle1 in radians, in [0, 2 pi).
    [[nodiscard]] double Sweep() const noexcept;
    // Whether the sweep differs from pi / 2 by at most the setting AngleEps.
    [[nodiscard]] bool IsRightAngle() const noexcept;
    // Whether the mark is a square (a right angle without RightAngleDot).
    [[nodiscard]] bool IsDrawnAsSquare() const noexcept;
    [[nodiscard]] TFloatPoint Vertex() const noexcept { return {dpX[1], dpY[1]}; }
    [[nodiscard]] TFloatPoint LegPoint1() const noexcept { return {dpX[0], dpY[0]}; }
    [[nodiscard]] TFloatPoint LegPoint2() const noexcept { return {dpX[2], dpY[2]}; }

    // Old drawings wrote angle names in Symbol-font letters: maps them to Unicode.
    void UpdateOldNameData();

    // --- overrides ---
    void WriteShowsAlways(bool Value) override;
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void SaveState() override;
    void RestoreState() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    int GetMatchingCursor(TPoint mpt) const override;
    QString GetInfo() const override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The three points (as stored: screen pixels in the oldest files), both directions, the
    // radius and the reversal flag.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    // --- public fields ---
    std::array<double, 3> dpX{};
    std::array<double, 3> dpY{};
    std::array<int, 3> spX{};
    std::array<int, 3> spY{};
    double Angle1 = 0.0;   // direction of the first leg about the vertex
    double Angle2 = 0.0;   // direction of the second leg, kept >= Angle1
    double Radius = DefaultRadius;   // world units
    bool Reversed = false;   // the third parent gives the first leg

private:
    // Copies the parents' positions into dpX, dpY (in mark order); false when one is missing
    // or not valid.
    bool CopyParentPoints();
    // Angle1, Angle2 from dpX, dpY; false for a degenerate leg. A difference below the
    // tolerance (when tolerant) counts as a zero angle instead of a full turn.
    bool ComputeDirections(bool tolerant);
    void FlipSides();
    void UpdateRadiusFromMouse();
    // The square's legs on the screen: P1 - V and P3 - V scaled to r pixels.
    void ScreenLegs(double r, TFloatPoint& u, TFloatPoint& w) const;
    [[nodiscard]] int ScreenRadius() const;
    void DrawSector(bool withOutline);
    void DrawSquare();
};

// The invisible angle that terms make for w(A; B; C) (not inserted).
[[nodiscard]] std::unique_ptr<TGeoObj> NewHiddenAngle(TGeoObjListe& list, TGeoObj* a, TGeoObj* vertex, TGeoObj* c);

// Description templates of the object-information table.
inline constexpr int OI_Angle = 10;
inline constexpr int OI_Area = 59;

// Registers TGAngle and TGArea with the drawing's class registry, their texts, and the term
// engine's factory of hidden angles.
void RegisterAngleAreaClasses();
void RegisterAngleAreaTexts();

} // namespace planora
