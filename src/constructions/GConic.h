#pragma once
// TGConic: the conic through five points and the base of every conic kind. It keeps the six
// coefficients, the shape found by the conic analysis (type, centre, axes, own frame), a
// parametrisation of each type over [0, 1] with its inverse, adaptive samples drawn as
// poly-Bezier pieces, and the carrier protocol of lines (bound points, intersections, tangent,
// pole and polar, fill region).
//
// The kinds replace only how the coefficients come from their parents, which parents lie on the
// curve, when two of them are the same, and their description: by foci (TGEllipseF,
// TGHyperbelF), by centre, vertex and minor-circle point (TGEllipseS), by conjugate points
// (TGEllipseK), by focus and directrix (TGParabelF), by two points with tangent directions
// (TGParabelT), by asymptotes (TGHyperbelA), and the conic recognised in a locus (TGOLConic).
#include "math/Conic.h"
#include "model/DerivedInterfaces.h"
#include "primitives/GCurve.h"

#include <array>
#include <initializer_list>
#include <optional>

namespace planora {

class TGConic : public TGCurve, public IConic {
    PLANORA_CLASS(TGConic, TGCurve)

public:
    // The conic through the five points (any object with a position counts).
    void Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* P3, TGeoObj* P4, TGeoObj* P5,
              bool iis_visible);
    // A conic without parents from a 3 x 3 matrix (row by row), symmetrised.
    void InitFromMat(TGeoObjListe* iObjList, const std::array<double, 9>& m, bool iis_visible);
    // The macro prototype: the common part and the type.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    int FConicType = ConicNone;
    TCoeff6 FCoeff{};
    double x_m = 0.0, y_m = 0.0;
    double x_n = 0.0, y_n = 0.0;
    double hdx = 0.0, hdy = 0.0;
    double alpha = 0.0;
    double a = 0.0, b = 0.0;
    double excen = 0.0;
    TVector3 g1, g2;
    // The rotation by -alpha: cos, sin, -sin, cos.
    std::array<double, 4> rotmat{1.0, 0.0, 0.0, 1.0};

    [[nodiscard]] const TCoeff6& coeff() const noexcept { return FCoeff; }
    [[nodiscard]] bool IsEllipse() const noexcept { return FConicType == ConicEllipse; }
    [[nodiscard]] bool IsParabel() const noexcept { return FConicType == ConicParabola; }
    [[nodiscard]] bool IsHyperbel() const noexcept { return FConicType == ConicHyperbola; }

    virtual void UpdateRotMatrix();

    // The coefficients of the conic with foci F1, F2 through P, then the analysis and the
    // samples; false (and not valid) when anything is not finite or the analysis fails.
    bool BuildFromFoci(bool isEllipse, const TGeoObj* F1, const TGeoObj* F2, const TGeoObj* P);
    bool BuildFromFoci(bool isEllipse, TFloatPoint F1, TFloatPoint F2, TFloatPoint P);
    // The samples of the current shape for the current window.
    void BuildSampleList();
    // The curve point nearest (x, y) as (x, y, parameter); none without a valid sample.
    [[nodiscard]] std::optional<TVector3> NearestCurvePoint(double x, double y) const;
    // The name label's anchor (X, Y) for a label near (x, y).
    void UpdateAnchor(double x, double y);
    // The standard parameters of a locus of points bound to the conic, all strictly inside (0, 1).
    using TGParentObj::ResetOLCPList;
    void ResetOLCPList(TVector3List& PointList) const;
    // Perimeter of an ellipse with semi-axes a, b (Ramanujan's second formula).
    [[nodiscard]] static double EllipsePerimeter(double a, double b);
    // The equation text of coefficients.
    [[nodiscard]] static QString EquationText(const TCoeff6& k);

    // --- IConic ---
    bool ReadIsEllipse() const override { return IsEllipse(); }
    bool ReadIsHyperbel() const override { return IsHyperbel(); }
    bool GetPolOf(const TVector3& polare, double& px, double& py) const override;

    // --- overrides ---
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void AfterLoading(bool FromXML) override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void SaveState() override;
    void RestoreState() override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    bool IsClosedLine() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    QRegion GetFillHandle(bool Ori) override;
    bool Includes(double xp, double yp) const override;
    bool GetTangentIn(double bx, double by, TVector3& tanCoeff) const override;
    bool GetPolareOf(double bx, double by, TVector3& polCoeff) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;

    // The intersections of a Hesse line with the conic.
    void IntersectWithLine(const TVector3& g, double& X1, double& Y1, double& X2, double& Y2, bool& valid1,
                           bool& valid2) const;

    // --- persistence (GConicXml.cpp) ---
    // The common part, "params" with the six coefficients and "points" with the samples.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // "params" is required (a missing one or a bad number throws); "points" may be missing.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    pugi::xml_node CreateProtoTypNode(pugi::xml_node& ListNode) const override;
    void CreateProtoTypFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

protected:
    // The creation body shared by every kind: parents in order (null places left out), the line
    // style, carrier of tangent points; not valid until the kind computes itself.
    void InitConicBase(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents);
    // The kind's closing step of its creation: compute, then show (once valid) when made visible.
    void FinishKindInit(int kindType, bool iis_visible);
    // Runs the analysis on FCoeff; true when it found a type other than none.
    bool Analyze();
    // Coefficients taken (scaled by NormalizingDivisor of the quadratic part when it is not 0),
    // analysed; true when the analysis found `wanted` (any type for wanted < 0). Then rotation,
    // samples and screen pieces; the data valid flag is set from the result.
    bool TakeCoefficients(const TCoeff6& k, bool normalize, int wanted);
    // Rotation, samples, screen pieces after a successful analysis.
    void RefreshShape();
    // Clears samples and pieces of an invalid conic.
    void MarkNotValid();
    [[nodiscard]] bool AllParentsValid() const;
    [[nodiscard]] const TGeoObj* ParentAt(int i) const { return i < Parent.Count() ? Parent[i] : nullptr; }
    // Description from the template id, names of this object and of the given parents.
    [[nodiscard]] QString InfoFrom(int templateId) const;
    // The parents (1-based numbers) that lie on the curve, for GetParentPointOnSelf.
    [[nodiscard]] TGPoint* ParentPointFrom(int nr, std::initializer_list<int> onSelf) const;

private:
    // Own frame to world and back.
    void FrameToWorld(double X, double Y, double& x, double& y) const;
    void WorldToFrame(double x, double y, double& X, double& Y) const;
    [[nodiscard]] bool LinePairPoint(double p, double& px, double& py) const;
    [[nodiscard]] bool LinePairParam(double px, double py, double& param) const;
    [[nodiscard]] double CurveParam(double X, double Y) const;
    // Sampling steps (GConicSamples.cpp).
    void EvaluateSamples();
    void EvaluateSample(TVector3& v) const;
    void RefineSuspicious();
    void RefineTriple(int i, int depth);
    void AddBranchBreak(double param);
    void BisectTowardsBreak(int from, int breakIdx);
    void SampleParabola();
    void SampleLines();
    void AddWindowCrossings(const TVector3& g);
    void BuildEllipsePieces();
    void BuildOpenPieces();
    // A sample of a screen piece: its curve parameter and its unrounded screen point.
    struct TPieceSample {
        double z = 0.0;
        QPointF at;
    };
    // Sample i of the list on the screen, its parameter raised by zOffset.
    [[nodiscard]] TPieceSample PieceSampleOf(int i, double zOffset) const;
    // A screen piece through these samples (parameters rising; closed: the piece returns to its
    // first sample), refined until it keeps to the true curve within the window.
    void AddPiece(std::vector<TPieceSample> run, bool closed);
    // The unrounded screen point of the curve at parameter z (taken modulo 1).
    [[nodiscard]] bool PieceSampleAt(double z, QPointF& at) const;
    // Pixel distance of a screen point from the curve (to first order).
    [[nodiscard]] double ScreenDistance(const QPointF& q) const;
    void DrawPieces(bool own);
    // The drawn pieces as unrounded Bezier points; IntPointLists holds them rounded.
    std::vector<std::vector<QPointF>> m_bezierPieces;
};

// The conic recognised in a locus: the locus is its only parent, held as its number while the
// conic is deleted for undo.
class TGOLConic : public TGConic {
    PLANORA_CLASS(TGOLConic, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iOL, bool iis_visible);
    [[nodiscard]] TGeoObj* Locus() const;

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    void Invalidate() override;
    void Revalidate() override;
    void RebuildPointers() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;

private:
    int m_locusNum = 0;
};

// Ellipse by its foci F1, F2 and a curve point P; the base of the other ellipse kinds, which take
// the same three-parent creation.
class TGEllipseF : public TGConic {
    PLANORA_CLASS(TGEllipseF, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* P3, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    bool IsClosedLine() const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Ellipse by centre M, main vertex A and a point Q of the minor circle.
class TGEllipseS : public TGEllipseF {
    PLANORA_CLASS(TGEllipseS, TGEllipseF)

public:
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Ellipse by centre M and two conjugate points P1, P2 (Rytz's construction).
class TGEllipseK : public TGEllipseF {
    PLANORA_CLASS(TGEllipseK, TGEllipseF)

public:
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Parabola by focus F and directrix L.
class TGParabelF : public TGConic {
    PLANORA_CLASS(TGParabelF, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* P, TGeoObj* L, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Parabola through P1 and P2 touching there the directions of the lines L1 and L2.
class TGParabelT : public TGConic {
    PLANORA_CLASS(TGParabelT, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* L1, TGeoObj* L2, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Hyperbola by its foci F1, F2 and a curve point P.
class TGHyperbelF : public TGConic {
    PLANORA_CLASS(TGHyperbelF, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* P3, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Hyperbola by its asymptotes A1, A2 (straight lines) and a curve point P.
class TGHyperbelA : public TGConic {
    PLANORA_CLASS(TGHyperbelA, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* as1, TGeoObj* as2, TGeoObj* P, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
};

// Description templates: entries of the object-information table.
inline constexpr int OI_ConicEllipse5P = 27;
inline constexpr int OI_ConicParabola5P = 28;
inline constexpr int OI_ConicHyperbola5P = 29;
inline constexpr int OI_Conic5P = 30;
inline constexpr int OI_EllipseFoci = 31;
inline constexpr int OI_EllipseVertex = 32;
inline constexpr int OI_EllipseConjugate = 33;
inline constexpr int OI_ParabolaFocus = 34;
inline constexpr int OI_ParabolaTangents = 35;
inline constexpr int OI_HyperbolaFoci = 36;
inline constexpr int OI_HyperbolaAsymptotes = 37;
inline constexpr int OI_LocusConic = 110;


// Registers the conic classes with the drawing's class registry, and their texts.
void RegisterConicClasses();
void RegisterConicTexts();

} // namespace planora
