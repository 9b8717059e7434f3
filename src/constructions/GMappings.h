#pragma once
// The mappings: TGMatrixMap, the affine map of a 3 x 2 matrix (its image of points, lines and
// conics, its inverse, its entries as text); TGSimiliarity, the matrix map of the five congruence
// and similarity mappings whose matrix is recomputed from its parents on every update; and
// TGInversion, the reflection in a circle, which maps lines to circles and back and no conics.
#include "math/Conic.h"
#include "model/GTransformation.h"

#include <array>

namespace planora {

class TGMatrixMap : public TGTransformation {
    PLANORA_CLASS(TGMatrixMap, TGTransformation)

public:
    // A mapping of type iType with the identity matrix.
    void Init(TGeoObjListe* iObjList, int iType);

    // (a11, a12, a21, a22, a31, a32): x' = a11 x + a21 y + a31, y' = a12 x + a22 y + a32.
    TMatrix32 Mat{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    double detM = 1.0;

    // Entry (c, r), column c in 0..2, row r in 0..1, in fixed notation with 4 decimals in the
    // user's number format; empty outside the matrix.
    [[nodiscard]] virtual QString GetMatrixStr(int c, int r) const;
    // Entry (c, r) := the number in s ("." or "," as separator); a text that is no number, or a
    // place outside the matrix, changes nothing.
    virtual void SetMatrixStr(int c, int r, const QString& s);
    // The matrix taking three points to three image points, xs = (x0, x0', x1, x1', x2, x2') and
    // ys alike; false (matrix unchanged) when the three points are collinear.
    bool SetFrom3PointPairs(const std::array<double, 6>& xs, const std::array<double, 6>& ys);
    // The linear part applied to v; false when not valid.
    bool MapDirection(const TFloatPoint& v, TFloatPoint& w) const;
    void UpdateDetM() { detM = Mat[0] * Mat[3] - Mat[1] * Mat[2]; }

    bool ReadIsReversing() const override { return detM < 0; }
    bool GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override;
    bool GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override;
    bool GetMappedLine(const TVector3& lineEq, TVector3& res) const override;
    // An affine image of a circle is in general no circle: false (the image is a conic).
    bool GetMappedCircle(const TVector3& circ, TVector3& res) const override;
    // The conic pulled back through the inverse map; false without an inverse.
    bool GetMappedConic(const TCoeff6& cnc, TCoeff6& res) const override;

    // Valid while every parent is valid (a bare matrix has none).
    void UpdateParams() override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void AfterLoading(bool FromXML) override;
    void SaveState() override;
    void RestoreState() override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

protected:
    [[nodiscard]] static bool IsMatrixPlace(int c, int r) { return c >= 0 && c <= 2 && r >= 0 && r <= 1; }
};

// Reflection in a line (type 1, parent: the line), in a point (2, the centre), translation (3, the
// vector), rotation (4, the centre and the angle object) and central dilation (7, the centre and
// the factor object).
class TGSimiliarity : public TGMatrixMap {
    PLANORA_CLASS(TGSimiliarity, TGMatrixMap)

public:
    void Init(TGeoObjListe* iObjList, int iType, TGeoObj* iRefObj, TGeoObj* iMeasureObj);

    // Whether t is one of the similarity types, and how many parents it reads.
    [[nodiscard]] static bool IsSimilarityType(int t);
    [[nodiscard]] static int ParentsOfType(int t);

    // A rotation by a negative angle (the turn of a mapped point runs clockwise).
    [[nodiscard]] bool IsReverse() const;

    bool ReadIsReversing() const override { return fType == MapLineReflection; }
    // The centre mapped, the radius kept (times the absolute factor for a dilation); a line
    // (tag 0) is mapped as a line.
    bool GetMappedCircle(const TVector3& circ, TVector3& res) const override;
    QString GetLinkableInfo() const override;
    QString GetInfo() const override;
    void UpdateParams() override;
    // The element must name a similarity type and as many parents as the type reads (else it
    // throws, and the reader keeps a placeholder).
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

private:
    // Parent 2's main value (angle in radians or factor).
    [[nodiscard]] double MeasureValue() const;
    // The three points and their images of the types that have them.
    bool PointPairs(TFloatPointList& src, TFloatPointList& dst) const;
};

// The reflection in a circle (type 20); its only parent is the circle (or arc).
class TGInversion : public TGTransformation {
    PLANORA_CLASS(TGInversion, TGTransformation)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iCircle);

    // Centre (X, Y) and radius (Z) of the inversion circle, taken from the parent on every update.
    TVector3 invData;

    bool ReadIsReversing() const override { return true; }
    bool GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override;
    // A line not through the centre becomes a circle through it; a line through it stays.
    bool GetMappedLine(const TVector3& lineEq, TVector3& res) const override;
    // A circle through the centre becomes a line, any other a circle.
    bool GetMappedCircle(const TVector3& circ, TVector3& res) const override;
    QString GetInfo() const override;
    void UpdateParams() override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void SaveState() override;
    void RestoreState() override;
    // The type is 20 whatever the element says.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
};

// Resource-string ids of the mapping descriptions.
inline constexpr int RS_InfoLineReflection = 5601;
inline constexpr int RS_InfoPointReflection = 5602;
inline constexpr int RS_InfoTranslation = 5603;
inline constexpr int RS_InfoRotation = 5604;
inline constexpr int RS_InfoDilation = 5605;
inline constexpr int RS_LinkDilation = 5606;
inline constexpr int RS_InfoInversion = 5607;
inline constexpr int RS_InfoMappedConic = 5608;

// Registers the mapping classes and their texts.
void RegisterTransformationClasses();
void RegisterTransformationTexts();

} // namespace planora
