/*
 * Calculates a conic from five points, a 3x3 matrix or two foci and a point, and answers the
 * questions of drawing, hit tests, intersections and texts about it. Six coefficients are the
 * base: Analyze derives type, axes, shift, angle and fixed lines from them, and RefreshShape then
 * renews turning matrix, samples and screen data in this order. A parameter from 0 to 1 addresses
 * the points of the curve; it is converted both ways through a frame parallel to the axes. An
 * update without a usable curve ends in MarkNotValid, which drops the drawing data.
 */
#include "constructions/GConic.h"

#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <cmath>
#include <numbers>

namespace planora {

namespace {
// Stands for "no distance": larger than any distance that occurs in a drawing.
constexpr double Far = 1e300;
constexpr double Pi = std::numbers::pi;

bool AllFinite(const TCoeff6& k)
{
    for (double v : k)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The parameter clamped into the open interval (lo, hi) by ParamEps, so that the line
// parametrisation never reaches its infinite ends.
double InsideOpen(double p, double lo, double hi)
{
    // The ends are excluded because they stand for the infinitely far points of a line.
    return std::clamp(p, lo + ParamEps, hi - ParamEps);
}
} // namespace

// ===================================================================== creation

void TGConic::InitConicBase(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents)
{
    TGParentObj::Init(iObjList, false);
    SetGraphTools(Settings().DefNormalLineStyle, 0, 0, clBlack);
    FMyBrushStyle = bsClear;
    // Null parents are skipped, so Init finds fewer than five and stops with the conic still not
    // valid.
    for (TGeoObj* p : parents)
        if (p)
            BecomesChildOf(p);
    F_CCTP = true;
    // As the drawing decides after loading: a conic on free points alone drags them.
    Set_CBDI();
    WriteDataValid(false);
}

void TGConic::Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* P3, TGeoObj* P4, TGeoObj* P5,
                   bool iis_visible)
{
    InitConicBase(iObjList, {P1, P2, P3, P4, P5});
    if (Parent.Count() != 5)
        return;
    UpdateParams();
    WriteShowsAlways(iis_visible);
}

void TGConic::InitFromMat(TGeoObjListe* iObjList, const std::array<double, 9>& m, bool iis_visible)
{
    InitConicBase(iObjList, {});
    // The coefficients belong to a x² + 2b xy + c y² + 2d x + 2e y + f, so b, d and e are half of
    // the written factors. Averaging mirrored entries keeps the equation the same for a matrix
    // that is not symmetric: entries 1 and 3 give b = 2, and 2b xy is again 4xy.
    FCoeff = {m[0], (m[1] + m[3]) / 2, m[4], (m[2] + m[6]) / 2, (m[5] + m[7]) / 2, m[8]};
    if (!AllFinite(FCoeff) || !Analyze())
        return;
    WriteDataValid(true);
    RefreshShape();
    WriteShowsAlways(iis_visible);
}

void TGConic::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGConic>())
        FConicType = static_cast<const TGConic*>(GO)->FConicType;
}

void TGConic::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGCurve::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGConic>())
        FConicType = static_cast<const TGConic*>(BluePrint)->FConicType;
    // The copy starts without samples and fixed lines of its own; they follow from its own parents
    // on the next update.
    points.Clear();
    g1 = TVector3();
    g2 = TVector3();
    F_CCTP = true;
}

void TGConic::FinishKindInit(int kindType, bool iis_visible)
{
    FConicType = kindType;
    UpdateParams();
    // Also when its figure gives no curve yet: it shows as soon as it has one.
    WriteShowsAlways(iis_visible);
}

QString TGConic::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("KS"));
}

bool TGConic::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo())
        return false;
    if (Parent.Count() == 0) {
        // Conics without parents (imported) are the same only when their equations are.
        if (GO->Parent.Count() != 0)
            return false;
        // The same curve can be written with any common factor. For x² + y² - 1 and its multiple
        // by -2 the sums are n1 = 3, n2 = 12 and dot = -6, so |dot| / sqrt(36) = 1 and they count
        // as equal.
        const TCoeff6& k = static_cast<const TGConic*>(GO)->FCoeff;
        double n1 = 0, n2 = 0, dot = 0;
        for (int i = 0; i < 6; ++i) {
            n1 += FCoeff[i] * FCoeff[i];
            n2 += k[i] * k[i];
            dot += FCoeff[i] * k[i];
        }
        // Written with "not greater" so that NaN is refused together with an equation of zeros.
        if (!(n1 > 0) || !(n2 > 0))
            return false;
        // Proportional vectors: |cos| of their angle is 1.
        return std::abs(std::abs(dot) / std::sqrt(n1 * n2) - 1.0) < 1e-12;
    }
    // The parents' order does not matter: five points give the same conic in any order.
    for (int i = 0; i < Parent.Count(); ++i)
        if (!GO->Parent.Contains(Parent[i]))
            return false;
    return true;
}

// ===================================================================== computation

bool TGConic::AllParentsValid() const
{
    for (int i = 0; i < Parent.Count(); ++i)
        if (Parent[i] == nullptr || !Parent[i]->DataValid())
            return false;
    return true;
}

bool TGConic::Analyze()
{
    // Overwrites the type and all derived shape values from FCoeff, so it has to run after every
    // change of the coefficients and before anything that reads them.
    const bool ok = AnalyzeConic(FCoeff, FConicType, x_m, y_m, x_n, y_n, hdx, hdy, alpha, a, b, excen, g1, g2);
    return ok && std::isfinite(alpha);
}

void TGConic::UpdateRotMatrix()
{
    // rotmat[0] and rotmat[1] hold the cosine and sine of -alpha, the two entries that
    // FrameToWorld and WorldToFrame use. It has to be renewed whenever alpha changes.
    const double c = std::cos(-alpha), s = std::sin(-alpha);
    rotmat = {c, s, -s, c};
}

void TGConic::MarkNotValid()
{
    WriteDataValid(false);
    IntPointLists.clear();
    m_bezierPieces.clear();
    SetDataCanShow(false);
}

void TGConic::RefreshShape()
{
    // The order matters: positions on the curve are calculated with rotmat, and the screen data
    // follow from the samples.
    UpdateRotMatrix();
    BuildSampleList();
    UpdateScreenCoords();
}

// A wanted type below 0 accepts every type that Analyze can handle; otherwise a different result
// makes the conic not valid.
bool TGConic::TakeCoefficients(const TCoeff6& k, bool normalize, int wanted)
{
    TCoeff6 c = k;
    if (normalize) {
        const double d = NormalizingDivisor(c[0], c[1], c[2], 0.001);
        if (std::abs(d) > Eps) {
            // Besides the scaling this settles the sign: with d = 2 and c[0] = -4 the divisor is
            // -2, and c[0] becomes 2. A divisor near zero leaves the coefficients unscaled.
            const double s = c[0] < 0 ? -d : d;
            for (double& v : c)
                v /= s;
        }
    }
    if (!AllFinite(c)) {
        MarkNotValid();
        return false;
    }
    // Analyze works on FCoeff, so the new values are stored before it is known whether the type
    // fits. After a refusal they stay there, and only the validity tells that they are not to be
    // used.
    FCoeff = c;
    if (!Analyze() || (wanted >= 0 && FConicType != wanted)) {
        MarkNotValid();
        return false;
    }
    WriteDataValid(true);
    RefreshShape();
    return true;
}

void TGConic::UpdateParams()
{
    WriteDataValid(true);
    if (Parent.Count() == 5) {
        TFloatPointList pts;
        for (int i = 0; i < 5; ++i)
            pts.push_back({Parent[i]->X, Parent[i]->Y});
        TCoeff6 k{};
        // The coordinates gathered above are used only when all five parents are valid, as the
        // conditions are checked from left to right.
        if (!AllParentsValid() || !ConicThrough5Points(pts, k) || !AllFinite(k)) {
            MarkNotValid();
            return;
        }
        FCoeff = k;
        if (!Analyze()) {
            MarkNotValid();
            return;
        }
    } else if (FConicType == ConicNone) {
        MarkNotValid();
        return;
    }
    RefreshShape();
}

bool TGConic::BuildFromFoci(bool isEllipse, const TGeoObj* F1, const TGeoObj* F2, const TGeoObj* P)
{
    if (F1 == nullptr || F2 == nullptr || P == nullptr) {
        MarkNotValid();
        return false;
    }
    return BuildFromFoci(isEllipse, TFloatPoint{F1->X, F1->Y}, TFloatPoint{F2->X, F2->Y}, TFloatPoint{P->X, P->Y});
}

bool TGConic::BuildFromFoci(bool isEllipse, TFloatPoint F1, TFloatPoint F2, TFloatPoint P)
{
    const double x1 = F1.x, y1 = F1.y, x2 = F2.x, y2 = F2.y;
    const double d1 = std::hypot(P.x - x1, P.y - y1), d2 = std::hypot(P.x - x2, P.y - y2);
    // The sum of the distances to the foci is constant on an ellipse, their difference on a
    // hyperbola. Only the square is used below, so the sign of the difference does not matter.
    const double s = isEllipse ? d1 + d2 : d1 - d2;
    const double t2 = s * s;
    const double dx = x2 - x1, dy = y2 - y1;
    const double q1 = x1 * x1 + y1 * y1, q2 = x2 * x2 + y2 * y2;
    const double D = q1 - q2;
    // Squaring the root equation away gives (A - B)² - 2 t2 (A + B) + t2² = 0 for the squared
    // focus distances A and B. Foci (-3, 0) and (3, 0) with P = (0, 4) give t2 = 100 and -256x² -
    // 400y² + 6400 = 0, which is x²/25 + y²/16 = 1.
    const TCoeff6 k{4 * (dx * dx - t2),           4 * dx * dy,
                    4 * (dy * dy - t2),           2 * (dx * D + t2 * (x1 + x2)),
                    2 * (dy * D + t2 * (y1 + y2)), D * D - 2 * t2 * (q1 + q2) + t2 * t2};
    // Both kinds share this equation, so the wanted type sorts out unfit figures: a P equally far
    // from both foci gives t2 = 0 and no hyperbola.
    return TakeCoefficients(k, true, isEllipse ? ConicEllipse : ConicHyperbola);
}

// ===================================================================== parametrisation

void TGConic::FrameToWorld(double X, double Y, double& x, double& y) const
{
    // The shift is added in the turned frame, before the rotation; WorldToFrame undoes the steps
    // in reverse order. For alpha = 0 and hdx = 3 the frame point (a, 0) lies at (a + 3, 0).
    X += hdx;
    Y += hdy;
    x = rotmat[0] * X - rotmat[1] * Y;
    y = rotmat[1] * X + rotmat[0] * Y;
}

void TGConic::WorldToFrame(double x, double y, double& X, double& Y) const
{
    X = rotmat[0] * x + rotmat[1] * y - hdx;
    Y = -rotmat[1] * x + rotmat[0] * y - hdy;
}

bool TGConic::LinePairPoint(double p, double& px, double& py) const
{
    if (std::isnan(p))
        return false;
    // A double line uses the whole range from 0 to 1. Two lines share it: 4p - 1 takes the lower
    // half to (-1, 1) for g1, and 4p - 3 does the same with the upper half for g2. So 0.25 and
    // 0.75 are the middles, and 0.5 itself still belongs to g1.
    if (FConicType == ConicDoubleLine) {
        PointOnHesseLine(g1, OpenIntervalToReal(2 * InsideOpen(p, 0.0, 1.0) - 1), x_m, y_m, px, py);
    } else if (p <= 0.5) {
        PointOnHesseLine(g1, OpenIntervalToReal(4 * InsideOpen(p, 0.0, 0.5) - 1), x_m, y_m, px, py);
    } else {
        PointOnHesseLine(g2, OpenIntervalToReal(4 * InsideOpen(p, 0.5, 1.0) - 3), x_n, y_n, px, py);
    }
    return std::isfinite(px) && std::isfinite(py);
}

bool TGConic::GetCoordsFromParam(double param, double& px, double& py) const
{
    switch (FConicType) {
    case ConicParallelLines:
    case ConicCrossingLines:
    case ConicDoubleLine: return LinePairPoint(param, px, py);
    case ConicPoint:
        px = x_m;
        py = y_m;
        return DataValid();
    case ConicNone: FrameToWorld(0, 0, px, py); return true;
    default: break;
    }
    // The tangent has its poles at 0 and 1. There, and for values outside the range, t stays 0 and
    // the preset points below are taken.
    const bool inner = param > Eps && param < 1 - Eps;
    const double t = inner ? std::tan((param - 0.5) * Pi) : 0.0;
    double X = 0, Y = 0;
    if (FConicType == ConicParabola) {
        if (inner) {
            // This is Y = X² / (2 excen), so for a parabola excen serves as its parameter. The
            // ends of the range fall back to the vertex (0, 0).
            X = excen * t;
            Y = excen * t * t / 2;
        }
    } else if (FConicType == ConicHyperbola) {
        // Values of |t| below 1 give the right branch, larger ones the left branch, as u turns
        // negative. For t = 0.5, X = 5a/3 and Y = 4b/3. At |t| = 1 the point would be infinitely
        // far away, so the vertex (a, 0) stands in for it.
        const double u = 1 - t * t;
        X = -a;
        if (inner) {
            X = a;
            if (std::abs(u) > Eps) {
                X = a * (1 + t * t) / u;
                Y = 2 * b * t / u;
            }
        }
    } else {
        X = -a;
        if (inner) {
            // The half-angle form of the ellipse: 0.5 gives (a, 0), 0.75 gives t = 1 and (0, b),
            // 0.25 gives (0, -b). Both ends of the range meet in (-a, 0), which closes the curve.
            X = a * (1 - t * t) / (1 + t * t);
            Y = 2 * b * t / (1 + t * t);
        }
    }
    FrameToWorld(X, Y, px, py);
    return true;
}

bool TGConic::LinePairParam(double px, double py, double& param) const
{
    double s = 0;
    if (FConicType == ConicDoubleLine) {
        if (!ParamOnHesseLine(g1, x_m, y_m, px, py, s))
            return false;
        param = (RealToOpenInterval(s) + 1) / 2;
        return true;
    }
    double f1x = 0, f1y = 0, f2x = 0, f2y = 0;
    if (!FootOnHesseLine(g1, px, py, f1x, f1y) || !FootOnHesseLine(g2, px, py, f2x, f2y))
        return false;
    // The nearer line wins, and g1 in a tie. An interval value of 0 then becomes 1/4 on g1 and 3/4
    // on g2, the reverse of LinePairPoint.
    if (std::hypot(px - f1x, py - f1y) > std::hypot(px - f2x, py - f2y)) {
        if (!ParamOnHesseLine(g2, x_n, y_n, f2x, f2y, s))
            return false;
        param = (RealToOpenInterval(s) + 3) / 4;
    } else {
        if (!ParamOnHesseLine(g1, x_m, y_m, f1x, f1y, s))
            return false;
        param = (RealToOpenInterval(s) + 1) / 4;
    }
    return true;
}

double TGConic::CurveParam(double X, double Y) const
{
    if (FConicType == ConicParabola)
        return std::abs(excen) > Eps ? std::atan(X / excen) / Pi + 0.5 : -1.0;
    if (FConicType == ConicHyperbola) {
        if (std::abs(X) > a + Eps) {
            // Solving X = a (1 + t²) / (1 - t²) for t² gives (X - a) / (X + a); X = 5a/3 leads
            // back to 0.5. On the left branch u is negative, so t has the opposite sign of Y
            // there, and comparing the signs of X and Y covers both branches.
            double r = std::sqrt((X - a) / (X + a));
            if ((X < 0) != (Y < 0))
                r = -r;
            return std::atan(r) / Pi + 0.5;
        }
        // Within Eps of a vertex the root is not used: the right vertex is 0.5 and the left one an
        // end of the range. Between the two bands there is no curve, hence NaN.
        if (X > a - Eps)
            return 0.5;
        if (X >= Eps - a)
            return std::numeric_limits<double>::quiet_NaN();
        return Y > 0 ? 1.0 : 0.0;
    }
    if (std::abs(X + a) > Eps) {
        // The reverse of the half-angle form: X = 0 with Y > 0 gives r = 1 and 0.25 + 0.5 = 0.75.
        // A point slightly beyond X = a through rounding counts as the vertex, with r = 0.
        double r = X < a ? std::sqrt(std::abs((a - X) / (X + a))) : 0.0;
        if (!(Y > 0))
            r = -r;
        return std::atan(r) / Pi + 0.5;
    }
    return Y > 0 ? 1.0 : 0.0;
}

bool TGConic::GetParamFromCoords(double px, double py, double& param) const
{
    switch (FConicType) {
    case ConicParallelLines:
    case ConicCrossingLines:
    case ConicDoubleLine: return LinePairParam(px, py, param);
    case ConicPoint:
        // All parameters mean the same point here, so a usable one is kept; the negated test
        // replaces NaN as well.
        if (!(param >= 0 && param <= 1))
            param = 0.5;
        return true;
    case ConicNone: return false;
    default: break;
    }
    // CurveParam looks at X and the sign of Y only, so a point off the curve is first moved to its
    // nearest curve point. If none is found, the given coordinates are used.
    if (!Includes(px, py))
        if (const std::optional<TVector3> N = NearestCurvePoint(px, py)) {
            px = N->X;
            py = N->Y;
        }
    double X = 0, Y = 0;
    WorldToFrame(px, py, X, Y);
    const double p = CurveParam(X, Y);
    // A point between the branches of a hyperbola has no parameter: nothing may be bound to NaN.
    if (!std::isfinite(p))
        return false;
    param = p;
    return true;
}

std::optional<TVector3> TGConic::NearestCurvePoint(double x, double y) const
{
    const int i = points.GetPtIndexNextToXY(x, y);
    if (i < 0)
        return std::nullopt;
    const TVector3* S = points.GetItem(i);
    // Z of a sample holds its parameter, from which the search starts.
    double t = S->Z;
    if (i > 0 && i < points.Count() - 1) {
        double best = std::hypot(S->X - x, S->Y - y);
        // A third of the distance between the neighbours' parameters: with 0.49 and 0.52 the first
        // step is 0.01. Each round takes the first side that comes closer and then halves the
        // step, until it reaches ParamEps. The first and last sample are not refined, as they lack
        // a neighbour.
        double step = (points.GetItem(i + 1)->Z - points.GetItem(i - 1)->Z) / 3;
        while (step > ParamEps) {
            for (double cand : {t + step, t - step}) {
                double cx = 0, cy = 0;
                if (!GetCoordsFromParam(cand, cx, cy))
                    continue;
                const double d = std::hypot(cx - x, cy - y);
                if (d < best) {
                    best = d;
                    t = cand;
                    break;
                }
            }
            step /= 2;
        }
    }
    double px = 0, py = 0;
    if (!GetCoordsFromParam(t, px, py) || !std::isfinite(px) || !std::isfinite(py))
        return std::nullopt;
    return TVector3(px, py, t, 0);
}

void TGConic::ResetOLCPList(TVector3List& PointList) const
{
    TGCircle::ResetOLCPSamples(PointList);
}

// ===================================================================== carrier protocol

bool TGConic::Includes(double xp, double yp) const
{
    // The residual over the gradient's length approximates the distance from the curve, which
    // does not change when the coefficients are scaled.
    const auto& [ka, kb, kc, kd, ke, kf] = FCoeff;
    const double F = ConicValue(FCoeff, xp, yp);
    // Half the factors are stored, so the gradient is twice these sums. For x² + y² = 25 and the
    // point (5.1, 0) the value is 1.01 and the gradient 10.2, an estimate of 0.099 for a true
    // distance of 0.1.
    const double gx = 2 * (ka * xp + kb * yp + kd), gy = 2 * (kb * xp + kc * yp + ke);
    const double g = std::hypot(gx, gy);
    // Where the gradient vanishes, as in the crossing point of two lines or on a double line,
    // dividing is impossible and the plain value decides.
    if (!(g > Eps))
        return std::abs(F) < Settings().DistEps;
    return std::abs(F) / g < Settings().DistEps;
}

double TGConic::Dist(double xm, double ym)
{
    switch (FConicType) {
    case ConicParallelLines:
    case ConicCrossingLines:
        LastDist = std::min(std::abs(DistPt2HesseLine(g1, xm, ym)), std::abs(DistPt2HesseLine(g2, xm, ym)));
        break;
    case ConicDoubleLine: LastDist = std::abs(DistPt2HesseLine(g1, xm, ym)); break;
    case ConicPoint: LastDist = std::hypot(xm - x_m, ym - y_m); break;
    case ConicNone: LastDist = Far; break;
    default: LastDist = TGCurve::Dist(xm, ym); break;
    }
    return LastDist;
}

bool TGConic::GetPolOf(const TVector3& polare, double& px, double& py) const
{
    return ConicPoleOfLine(polare, FCoeff, px, py);
}

bool TGConic::GetPolareOf(double bx, double by, TVector3& polCoeff) const
{
    // Works on a copy, so the caller's line stays unchanged when there is no polar.
    TVector3 g = polCoeff;
    if (!ConicPolarOfPoint(FCoeff, bx, by, g))
        return false;
    g.tag = 0;
    polCoeff = g;
    return true;
}

bool TGConic::GetTangentIn(double bx, double by, TVector3& tanCoeff) const
{
    // The polar of a point on the conic is the tangent in it. For a point off the curve the result
    // is just the polar; the caller must see to it that the point lies on the conic.
    return GetPolareOf(bx, by, tanCoeff);
}

void TGConic::IntersectWithLine(const TVector3& g, double& X1_, double& Y1_, double& X2_, double& Y2_, bool& valid1,
                                bool& valid2) const
{
    IntersectLineConic(FCoeff, g, X1_, Y1_, X2_, Y2_, valid1, valid2);
}

TGPoint* TGConic::ParentPointFrom(int nr, std::initializer_list<int> onSelf) const
{
    if (nr < 1 || nr > static_cast<int>(onSelf.size()))
        return nullptr;
    // nr counts the parents that lie on the curve, and onSelf gives their places in the parent
    // list, both from 1. A place beyond the list, or a parent that is no point, gives null.
    const int idx = *(onSelf.begin() + (nr - 1)) - 1;
    TGeoObj* P = idx < Parent.Count() ? Parent[idx] : nullptr;
    return IsPointObj(P) ? static_cast<TGPoint*>(P) : nullptr;
}

TGPoint* TGConic::GetParentPointOnSelf(int nr) const
{
    if (nr < 1 || nr > Parent.Count())
        return nullptr;
    return ParentPointFrom(nr, {1, 2, 3, 4, 5});
}

bool TGConic::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    if (EP == nullptr)
        return false;
    // The circle about EP in the same half-factor form: centre (1, 2) and radius 3 give 1, 0, 1,
    // -1, -2 and 1 + 4 - 9 = -4.
    const TCoeff6 circle{1.0, 0.0, 1.0, -EP->X, -EP->Y, EP->X * EP->X + EP->Y * EP->Y - r * r};
    std::array<TFloatPoint, 4> pts{};
    std::array<bool, 4> ok{};
    IntersectConics(FCoeff, circle, pts, ok);
    double bx = 0, by = 0, best = Far;
    for (int i = 0; i < 4; ++i) {
        if (!ok[i])
            continue;
        // px and py come in as the previous position, and the nearest intersection is chosen so
        // that the point does not jump to another one. They stay unchanged when the method fails.
        const double d = std::hypot(pts[i].x - px, pts[i].y - py);
        if (d < best) {
            best = d;
            bx = pts[i].x;
            by = pts[i].y;
        }
    }
    // Also refuses intersections that are extremely far away; without any intersection best is
    // still Far.
    if (!(best <= 1e10))
        return false;
    px = bx;
    py = by;
    return true;
}

bool TGConic::IsClosedLine() const
{
    return IsEllipse();
}

bool TGConic::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    case CG_MACRO_START:
    case CG_INTERSECTABLE:
    case CG_CONIC_OR_CIRCLE:
    case CG_CONIC: return true;
    // The answer depends on the current type, so it can change while the parents move: tangents
    // need a proper curve, an area boundary needs a closed one.
    case CG_TANGENT_CURVE: return IsParabel() || IsHyperbel() || IsEllipse();
    case CG_CUTTING_LINE:
    case CG_AREA_BOUNDARY: return IsEllipse();
    default: return TGCurve::IsCompatibleWith(ClassGroupId);
    }
}

// ===================================================================== values and texts

double TGConic::EllipsePerimeter(double ea, double eb)
{
    if (!(ea + eb > 0))
        return 0.0;
    // Ramanujan's approximation, since the perimeter has no elementary formula. For a circle h = 0
    // and the result is exactly 2 Pi times the radius.
    const double h = std::pow((ea - eb) / (ea + eb), 2);
    return Pi * (ea + eb) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

double TGConic::GetValue(int selector) const
{
    if (!DataValid())
        return 0.0;
    switch (selector) {
    case gvX: return x_m;
    case gvY: return y_m;
    case gvLength: return IsEllipse() ? EllipsePerimeter(a, b) : 0.0;
    case gvRadius: return a;
    case gvArea: {
        // Only the ellipse encloses an area.
        if (!IsEllipse())
            return 0.0;
        const double A = Pi * a * b;
        return Settings().AllAreasSigned && IsReversed() ? -A : A;
    }
    default: return 0.0;
    }
}

QString TGConic::EquationText(const TCoeff6& k)
{
    // The mixed and linear factors are doubled because FCoeff holds their halves.
    const double values[5] = {k[0], 2 * k[1], k[2], 2 * k[3], 2 * k[4]};
    static const char* const monomials[5] = {"x²", "xy", "y²", "x", "y"};
    QString s = QStringLiteral(" {");
    auto term = [&s](double v, const QString& monomial) {
        if (std::abs(v) <= Settings().DistEps)
            return;
        s += v < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ");
        // A coefficient that prints as 1 (0.999999 too) goes without its number.
        const QString number = FloatToStrTrim(std::abs(v), 2);
        if (number != u"1" || monomial.isEmpty())
            s += number;
        s += monomial;
    };
    for (int i = 0; i < 5; ++i)
        term(values[i], QString::fromUtf8(monomials[i]));
    term(k[5], QString());
    s += QStringLiteral(" = 0 }");
    // The first term brings its own sign, which gives " { + x²". Removing two characters from
    // index 3 makes it " { x²"; a leading minus stays. The unit circle reads " { x² + y² - 1 = 0
    // }".
    if (s.size() > 3 && s[3] == u'+')
        s.remove(3, 2);
    return s;
}

QString TGConic::GetDataStr() const
{
    return EquationText(FCoeff);
}

QString TGConic::InfoFrom(int templateId) const
{
    QString text = ObjInfoTexts(templateId);
    InsertNameOf(this, text);
    for (int i = 0; i < Parent.Count(); ++i)
        InsertNameOf(Parent[i], text);
    return text;
}

QString TGConic::GetInfo() const
{
    switch (FConicType) {
    case ConicEllipse: return InfoFrom(OI_ConicEllipse5P);
    case ConicParabola: return InfoFrom(OI_ConicParabola5P);
    case ConicHyperbola: return InfoFrom(OI_ConicHyperbola5P);
    default: return InfoFrom(OI_Conic5P);
    }
}

// ===================================================================== state

void TGConic::SaveState()
{
    // The base class's values go onto the stack first and therefore come off last. Every value
    // pushed here needs its counterpart in RestoreState, at the mirrored place and with the same
    // type.
    TGCurve::SaveState();
    for (double v : {a, b, alpha})
        Old_Data.push(v);
    Old_Data.push(static_cast<std::int32_t>(FConicType));
    Old_Data.push(excen);
    for (double v : rotmat)
        Old_Data.push(v);
    for (double v : {x_m, y_m, x_n, y_n, hdx, hdy})
        Old_Data.push(v);
    for (double v : FCoeff)
        Old_Data.push(v);
    for (const TVector3* g : {&g1, &g2}) {
        for (double v : {g->X, g->Y, g->Z})
            Old_Data.push(v);
        Old_Data.push(static_cast<std::int32_t>(g->tag));
    }
}

void TGConic::RestoreState()
{
    // g2 was pushed last, and its tag after its coordinates, so both come off first. The tag
    // passes through a 32-bit variable because it was pushed as one.
    for (TVector3* g : {&g2, &g1}) {
        std::int32_t tag = 0;
        Old_Data.pop(tag);
        g->tag = tag;
        for (double* v : {&g->Z, &g->Y, &g->X})
            Old_Data.pop(*v);
    }
    for (auto it = FCoeff.rbegin(); it != FCoeff.rend(); ++it)
        Old_Data.pop(*it);
    for (double* v : {&hdy, &hdx, &y_n, &x_n, &y_m, &x_m})
        Old_Data.pop(*v);
    for (auto it = rotmat.rbegin(); it != rotmat.rend(); ++it)
        Old_Data.pop(*it);
    Old_Data.pop(excen);
    std::int32_t type = 0;
    Old_Data.pop(type);
    FConicType = type;
    for (double* v : {&alpha, &b, &a})
        Old_Data.pop(*v);
    TGCurve::RestoreState();
    // The samples and the drawn pieces follow from the restored shape; the anchor came back above.
    const double ax = X, ay = Y;
    if (DataValid()) {
        BuildSampleList();
        UpdateScreenCoords();
    }
    // Puts the restored anchor back, in case rebuilding the drawing data has moved it.
    X = ax;
    Y = ay;
}

void TGConic::AfterLoading(bool FromXML)
{
    TGCurve::AfterLoading(FromXML);
    F_CCTP = true;
    // The shape values are derived again from the loaded coefficients. If they describe no usable
    // conic, the object stays in the drawing but is not valid.
    if (!Analyze()) {
        MarkNotValid();
        return;
    }
    UpdateRotMatrix();
    // Samples already present are kept. The turning matrix has to be ready before new ones are
    // built.
    if (points.IsEmpty())
        BuildSampleList();
    TGeoObj* label = nullptr;
    // The anchor follows the name label where there is one; otherwise it is renewed from its own
    // position.
    if (HasNameObj(label) && label)
        UpdateAnchor(label->X, label->Y);
    else
        UpdateAnchor(X, Y);
}

} // namespace planora
