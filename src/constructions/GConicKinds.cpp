// The conic kinds: how each obtains its coefficients from its parents, which of its parents lie on
// the curve, when two are the same, and its description.
#include "constructions/GConic.h"
#include "constructions/GLocLine.h"

#include "math/CurveFit.h"
#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "primitives/GLine.h"
#include "primitives/PrimitiveTexts.h"
#include "support/GlobVars.h"

#include <cmath>

namespace planora {

namespace {

// Compares the class info by address, so two different ellipse kinds over the same three parents
// are not the same object. It also rules out null and unequal parent counts, so callers may
// dereference both sides after it.
bool SameClass(const TGeoObj* A, const TGeoObj* B)
{
    return A != nullptr && B != nullptr && &A->GetClassInfo() == &B->GetClassInfo() &&
           A->Parent.Count() == B->Parent.Count();
}

// A place beyond the end reads as null, since a creation leaves null parents out and the list can
// be shorter than the kind expects.
const TGeoObj* At(const TGeoObj* GO, int i)
{
    return i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

// Same class, the same unordered pair in places 0, 1 and the same object in place 2.
bool SamePairAndThird(const TGeoObj* A, const TGeoObj* B)
{
    // The count of 3 matters: without it, two objects lacking parents would agree, because null
    // equals null in every place.
    return SameClass(A, B) && A->Parent.Count() == 3 &&
           IsSameUnorderedPair(At(A, 0), At(A, 1), At(B, 0), At(B, 1)) && At(A, 2) == At(B, 2);
}

} // namespace

// ================================================================== TGOLConic

void TGOLConic::Init(TGeoObjListe* iObjList, TGeoObj* iOL, bool iis_visible)
{
    InitConicBase(iObjList, {iOL});
    if (iOL) {
        m_locusNum = iOL->GeoNum();
        FMyColour = iOL->MyColour();
        FMyPenStyle = iOL->MyPenStyle();
        FMyLineWidth = iOL->MyLineWidth();
    }
    // Computed directly and not through FinishKindInit, since a recognised conic has no type fixed
    // in advance.
    UpdateParams();
    WriteShowsAlways(iis_visible);
}

// Within a drawing the locus is looked up by number, which still works after Invalidate has cut
// the parent link; 0 stands for no locus. Without an object list only the parent pointer is left
// to go by.
TGeoObj* TGOLConic::Locus() const
{
    if (ObjList == nullptr)
        return Parent.Count() > 0 ? Parent[0] : nullptr;
    return m_locusNum > 0 ? ObjList->GetObj(m_locusNum) : nullptr;
}

// Compares the loci through their numbers and not the parent lists, so the answer does not depend
// on whether the link is cut at the moment.
bool TGOLConic::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && GO->IsExactly<TGOLConic>() && static_cast<const TGOLConic*>(GO)->Locus() == Locus();
}

void TGOLConic::Invalidate()
{
    // Both sides of the link go; the locus stays known by its number for the undo.
    if (TGeoObj* L = Locus())
        Stops2BeChildOf(L);
    TGConic::Invalidate();
}

// The link is restored before the base class runs, because UpdateParams gives up as long as the
// locus is not among the parents.
void TGOLConic::Revalidate()
{
    if (TGeoObj* L = Locus())
        BecomesChildOf(L);
    TGConic::Revalidate();
}

// The number is read from the parent pointer, so the base class has to rebuild the pointers first.
// Without a parent the old number stays.
void TGOLConic::RebuildPointers()
{
    TGConic::RebuildPointers();
    if (Parent.Count() > 0 && Parent[0])
        m_locusNum = Parent[0]->GeoNum();
}

// Fits a conic to the sample points of the locus and takes whatever type the analysis finds. It
// also switches the visibility of the locus, so an update of this object changes its parent.
void TGOLConic::UpdateParams()
{
    // Comes first so that each early return below leaves the conic invalid. Those returns do not
    // touch the visibility of the locus.
    MarkNotValid();
    TGeoObj* L = Locus();
    if (L == nullptr || !Parent.Contains(L) || !L->DataValid())
        return;
    // A locus that offers no samples gives a null list; the fit is then skipped, the conic stays
    // invalid and the locus is shown.
    const auto* samples = dynamic_cast<const TSampleSource*>(L);
    const TVector3List* pts = samples ? samples->SamplePoints() : nullptr;
    double quality = 0;
    TCoeff6 k{};
    // The fit must both succeed and exceed the quality limit; a quality equal to the limit is
    // refused. The -1 accepts any type of conic.
    if (pts && FitConic(*pts, quality, k) && quality > ConicFitQuality)
        TakeCoefficients(k, false, -1);
    // While the conic stands for the locus, the locus itself is hidden.
    L->WriteShowsAlways(!DataValid());
}

void TGOLConic::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGConic::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuStandardCurve, CMD_STANDARD_CURVE);
    // Must directly follow the entry it ticks, since it takes the last one in the menu.
    Menu.items.back().checked = true;
}

TGPoint* TGOLConic::GetParentPointOnSelf(int /*nr*/) const
{
    return nullptr;
}

QString TGOLConic::GetInfo() const
{
    QString text = ObjInfoTexts(OI_LocusConic);
    InsertNameOf(this, text);
    InsertNameOf(Locus(), text);
    return text;
}

// ================================================================= TGEllipseF

void TGEllipseF::Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* P3, bool iis_visible)
{
    // Shared by the centre-based ellipses, for which the three places mean other things: only
    // their UpdateParams gives the places a role.
    InitConicBase(iObjList, {P1, P2, P3});
    FinishKindInit(ConicEllipse, iis_visible);
}

bool TGEllipseF::HasSameDataAs(const TGeoObj* GO) const
{
    return SamePairAndThird(this, GO);
}

void TGEllipseF::UpdateParams()
{
    // Only this exit needs MarkNotValid; BuildFromFoci leaves the conic invalid itself when it
    // fails.
    if (Parent.Count() != 3 || !AllParentsValid()) {
        MarkNotValid();
        return;
    }
    BuildFromFoci(true, Parent[0], Parent[1], Parent[2]);
}

bool TGEllipseF::IsClosedLine() const
{
    // Holds for the kind, whether or not the ellipse is valid at present; the other ellipse kinds
    // inherit it.
    return true;
}

TGPoint* TGEllipseF::GetParentPointOnSelf(int nr) const
{
    // Numbers count from 1, so 3 means Parent[2], the curve point; the foci are never offered.
    return ParentPointFrom(nr, {3});
}

QString TGEllipseF::GetInfo() const
{
    return InfoFrom(OI_EllipseFoci);
}

// ================================================================= TGEllipseS

bool TGEllipseS::HasSameDataAs(const TGeoObj* GO) const
{
    // The order counts: A lies on the curve and fixes an axis direction, while Q only gives a
    // length, so exchanging them gives another ellipse in general.
    return SameClass(this, GO) && Parent.Count() == 3 && At(GO, 0) == At(this, 0) && At(GO, 1) == At(this, 1) &&
           At(GO, 2) == At(this, 2);
}

// Turns centre, vertex and minor-circle point into two foci and hands these to BuildFromFoci with
// A as the curve point. A stays on the curve in both cases, as an end of the major or of the minor
// axis.
void TGEllipseS::UpdateParams()
{
    MarkNotValid();
    if (Parent.Count() != 3 || !AllParentsValid())
        return;
    const TGeoObj* M = Parent[0];
    const TGeoObj* A = Parent[1];
    const TGeoObj* Q = Parent[2];
    // Only the distance of Q from M is used, never its direction.
    const double dA = std::hypot(A->X - M->X, A->Y - M->Y), dQ = std::hypot(Q->X - M->X, Q->Y - M->Y);
    double ux = A->X - M->X, uy = A->Y - M->Y;
    double ea = dA, eb = dQ;
    if (dA < dQ) {
        // The major axis is perpendicular to MA: A becomes a co-vertex.
        ea = dQ;
        eb = dA;
        // Turns the direction by a quarter turn. With M = (0, 0), A = (3, 0) and Q at distance 5,
        // (3, 0) becomes (0, -3), the semi-axes are 5 and 3, e is 4 and the foci are (0, -4) and
        // (0, 4). A is 5 from each, which gives the sum 2 * 5.
        const double t = ux;
        ux = uy;
        uy = -t;
    }
    // The turn keeps the length, so this is still the distance MA; A on M gives no axis direction
    // and the conic stays invalid.
    const double len = std::hypot(ux, uy);
    if (!(len > Eps))
        return;
    // The exchange above ensures ea >= eb, so the root is real. Equal distances give e = 0, a
    // circle with both foci in M.
    const double e = std::sqrt(ea * ea - eb * eb);
    BuildFromFoci(true, {M->X + e * ux / len, M->Y + e * uy / len}, {M->X - e * ux / len, M->Y - e * uy / len},
                  {A->X, A->Y});
}

TGPoint* TGEllipseS::GetParentPointOnSelf(int nr) const
{
    return ParentPointFrom(nr, {2});
}

QString TGEllipseS::GetInfo() const
{
    return InfoFrom(OI_EllipseVertex);
}

// ================================================================= TGEllipseK

bool TGEllipseK::HasSameDataAs(const TGeoObj* GO) const
{
    // The centre has its fixed place, but the conjugate points may be exchanged, as either order
    // describes the same ellipse.
    return SameClass(this, GO) && Parent.Count() == 3 && At(GO, 0) == At(this, 0) &&
           IsSameUnorderedPair(At(this, 1), At(this, 2), At(GO, 1), At(GO, 2));
}

// Finds the semi-axes and the direction of the major axis, then builds the ellipse from its foci
// through P1. Perpendicular semi-diameters are handled apart, because the general construction
// loses its direction when P1 and the turned point coincide.
void TGEllipseK::UpdateParams()
{
    MarkNotValid();
    if (Parent.Count() != 3 || !AllParentsValid())
        return;
    const TGeoObj* M = Parent[0];
    const TGeoObj* P1 = Parent[1];
    const TGeoObj* P2 = Parent[2];
    const double v1x = M->X - P1->X, v1y = M->Y - P1->Y, v2x = M->X - P2->X, v2y = M->Y - P2->Y;
    if (std::abs(v1x * v2x + v1y * v2y) > Eps) {
        // Rytz: P2 turned about M by a quarter turn, the midpoint Z of P1 and that point, and the
        // circle about Z through M give the axes' directions and lengths.
        const double Rx = M->X - (M->Y - P2->Y), Ry = M->Y + (M->X - P2->X);
        // Example: M = (0, 0), P1 = (8, 3), P2 = (-6, 4) turns P2 to R = (4, 6). Z is then (6,
        // 4.5), rho 7.5 and sigma 2.5, so the semi-axes are 10 and 5.
        const double Zx = (P1->X + Rx) / 2, Zy = (P1->Y + Ry) / 2;
        const double d = std::hypot(Rx - P1->X, Ry - P1->Y);
        if (!(d > Eps))
            return;
        const double rho = std::hypot(Zx - M->X, Zy - M->Y), sigma = std::hypot(Zx - P1->X, Zy - P1->Y);
        const double ea = rho + sigma, eb = rho - sigma;
        // The difference equals 4 * rho * sigma and cannot be negative; the absolute value only
        // catches rounding.
        const double e = std::sqrt(std::abs(ea * ea - eb * eb));
        const double nx = (Rx - P1->X) / d, ny = (Ry - P1->Y) / d;
        // U is where the line through P1 and R meets the circle about Z, and MU is the major axis.
        // In the example n = (-0.8, 0.6) and U = (12, 0), so the axis runs along x.
        const double Ux = Zx - rho * nx, Uy = Zy - rho * ny;
        const double u = std::hypot(Ux - M->X, Uy - M->Y);
        if (!(u > Eps))
            return;
        const double ux = (Ux - M->X) / u, uy = (Uy - M->Y) / u;
        BuildFromFoci(true, {M->X + e * ux, M->Y + e * uy}, {M->X - e * ux, M->Y - e * uy}, {P1->X, P1->Y});
        return;
    }
    // Perpendicular conjugate semi-diameters are the semi-axes.
    const double d1 = std::hypot(v1x, v1y), d2 = std::hypot(v2x, v2y);
    // With equal lengths the second one is taken; the choice does not matter, since e is 0 and the
    // ellipse a circle.
    const bool first = d1 > d2;
    const double ea = first ? d1 : d2, eb = first ? d2 : d1;
    if (!(ea > Eps))
        return;
    const double ux = (first ? v1x : v2x) / ea, uy = (first ? v1y : v2y) / ea;
    const double e = std::sqrt(std::abs(ea * ea - eb * eb));
    BuildFromFoci(true, {M->X + e * ux, M->Y + e * uy}, {M->X - e * ux, M->Y - e * uy}, {P1->X, P1->Y});
}

TGPoint* TGEllipseK::GetParentPointOnSelf(int nr) const
{
    return ParentPointFrom(nr, {2, 3});
}

QString TGEllipseK::GetInfo() const
{
    return InfoFrom(OI_EllipseConjugate);
}

// ================================================================= TGParabelF

void TGParabelF::Init(TGeoObjListe* iObjList, TGeoObj* P, TGeoObj* L, bool iis_visible)
{
    InitConicBase(iObjList, {P, L});
    FinishKindInit(ConicParabola, iis_visible);
}

bool TGParabelF::HasSameDataAs(const TGeoObj* GO) const
{
    return SameClass(this, GO) && Parent.Count() == 2 && At(GO, 0) == At(this, 0) && At(GO, 1) == At(this, 1);
}

void TGParabelF::UpdateParams()
{
    MarkNotValid();
    // The type test guards the cast below it: only a straight line may serve as directrix.
    if (Parent.Count() != 2 || !AllParentsValid() || !Parent[1]->IsA<TGStraightLine>())
        return;
    TVector3 h;
    static_cast<const TGLine*>(Parent[1])->GetDataVector(h);
    // The formula squares the distance to the directrix as (Xx + Yy + Z)^2, which needs (X, Y) to
    // be a unit normal. Mixed and linear terms are stored halved. Focus (0, 1) and directrix y =
    // -1 with h = (0, 1, 1) give {1, 0, 0, 0, -2, 0}, that is x^2 - 4y = 0.
    const double X = h.X, Y = h.Y, Z = h.Z, fx = Parent[0]->X, fy = Parent[0]->Y;
    // The points as far from the focus as from the directrix.
    TakeCoefficients({1 - X * X, -X * Y, 1 - Y * Y, -fx - X * Z, -fy - Y * Z, fx * fx + fy * fy - Z * Z}, true,
                     ConicParabola);
}

TGPoint* TGParabelF::GetParentPointOnSelf(int /*nr*/) const
{
    // Neither the focus nor the directrix supplies a point of the curve.
    return nullptr;
}

QString TGParabelF::GetInfo() const
{
    return InfoFrom(OI_ParabolaFocus);
}

// ================================================================= TGParabelT

void TGParabelT::Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* L1, TGeoObj* L2, bool iis_visible)
{
    InitConicBase(iObjList, {P1, P2, L1, L2});
    FinishKindInit(ConicParabola, iis_visible);
}

bool TGParabelT::HasSameDataAs(const TGeoObj* GO) const
{
    if (!SameClass(this, GO) || Parent.Count() != 4)
        return false;
    const bool inOrder = At(GO, 0) == At(this, 0) && At(GO, 1) == At(this, 1) && At(GO, 2) == At(this, 2) &&
                         At(GO, 3) == At(this, 3);
    // Exchanging the points is harmless only if their lines are exchanged with them; otherwise
    // each point would get the other's tangent.
    const bool swapped = At(GO, 0) == At(this, 1) && At(GO, 1) == At(this, 0) && At(GO, 2) == At(this, 3) &&
                         At(GO, 3) == At(this, 2);
    return inOrder || swapped;
}

// Uses that a quadratic Bezier curve is an arc of a parabola touching its control legs at both
// ends. The control point S is where the two tangents meet, so parallel tangents give no conic.
void TGParabelT::UpdateParams()
{
    MarkNotValid();
    if (Parent.Count() != 4 || !AllParentsValid() || !Parent[2]->IsA<TGStraightLine>() ||
        !Parent[3]->IsA<TGStraightLine>())
        return;
    const TGeoObj* P1 = Parent[0];
    const TGeoObj* P2 = Parent[1];
    // Only the directions of the lines count; the tangents are drawn anew through P1 and P2, so
    // the lines need not pass through the points.
    const TFloatPoint d1 = static_cast<const TGStraightLine*>(Parent[2])->GetNormalizedDirection();
    const TFloatPoint d2 = static_cast<const TGStraightLine*>(Parent[3])->GetNormalizedDirection();
    TVector3 T1, T2;
    if (!HesseLineByPointDir(P1->X, P1->Y, d1.x, d1.y, T1) || !HesseLineByPointDir(P2->X, P2->Y, d2.x, d2.y, T2))
        return;
    double sx = 0, sy = 0;
    bool meet = false;
    IntersectHesseLines(T1, T2, sx, sy, meet);
    if (!meet || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    // Three points of the quadratic Bezier curve P1, S, P2 (at 0.2, 0.5, 0.8) and its ends.
    auto bez = [&](double w1, double ws, double w2) {
        return TFloatPoint{w1 * P1->X + ws * sx + w2 * P2->X, w1 * P1->Y + ws * sy + w2 * P2->Y};
    };
    // The weights are (1 - t)^2, 2t(1 - t) and t^2; for t = 0.2 this gives 0.64, 0.32 and 0.04.
    // Five points are what the general conic solver needs.
    const TFloatPointList pts{{P1->X, P1->Y}, bez(0.64, 0.32, 0.04), bez(0.25, 0.5, 0.25), bez(0.04, 0.32, 0.64),
                              {P2->X, P2->Y}};
    TCoeff6 k{};
    if (!ConicThrough5Points(pts, k))
        return;
    // Any type other than a parabola is refused and leaves the object invalid.
    TakeCoefficients(k, false, ConicParabola);
}

TGPoint* TGParabelT::GetParentPointOnSelf(int nr) const
{
    return ParentPointFrom(nr, {1, 2});
}

QString TGParabelT::GetInfo() const
{
    return InfoFrom(OI_ParabolaTangents);
}

// ================================================================ TGHyperbelF

void TGHyperbelF::Init(TGeoObjListe* iObjList, TGeoObj* P1, TGeoObj* P2, TGeoObj* P3, bool iis_visible)
{
    InitConicBase(iObjList, {P1, P2, P3});
    FinishKindInit(ConicHyperbola, iis_visible);
}

bool TGHyperbelF::HasSameDataAs(const TGeoObj* GO) const
{
    return SamePairAndThird(this, GO);
}

void TGHyperbelF::UpdateParams()
{
    // As for the ellipse by foci, BuildFromFoci marks its own failures, so only missing or invalid
    // parents are handled here.
    if (Parent.Count() != 3 || !AllParentsValid()) {
        MarkNotValid();
        return;
    }
    BuildFromFoci(false, Parent[0], Parent[1], Parent[2]);
}

TGPoint* TGHyperbelF::GetParentPointOnSelf(int nr) const
{
    return ParentPointFrom(nr, {3});
}

QString TGHyperbelF::GetInfo() const
{
    return InfoFrom(OI_HyperbolaFoci);
}

// ================================================================ TGHyperbelA

void TGHyperbelA::Init(TGeoObjListe* iObjList, TGeoObj* as1, TGeoObj* as2, TGeoObj* P, bool iis_visible)
{
    InitConicBase(iObjList, {as1, as2, P});
    FinishKindInit(ConicHyperbola, iis_visible);
}

bool TGHyperbelA::HasSameDataAs(const TGeoObj* GO) const
{
    return SamePairAndThird(this, GO);
}

// A hyperbola differs from the product of its asymptotes' equations only by a constant, so that
// product is formed first and its constant then fitted to P.
void TGHyperbelA::UpdateParams()
{
    MarkNotValid();
    if (Parent.Count() != 3 || !AllParentsValid() || !Parent[0]->IsA<TGStraightLine>() ||
        !Parent[1]->IsA<TGStraightLine>())
        return;
    TVector3 h1, h2;
    static_cast<const TGLine*>(Parent[0])->GetDataVector(h1);
    static_cast<const TGLine*>(Parent[1])->GetDataVector(h2);
    const TGeoObj* P = Parent[2];
    // The product of the two line equations, with the mixed and linear terms halved as the
    // coefficient layout expects.
    TCoeff6 k{h1.X * h2.X,
              (h1.X * h2.Y + h1.Y * h2.X) / 2,
              h1.Y * h2.Y,
              (h1.X * h2.Z + h1.Z * h2.X) / 2,
              (h1.Y * h2.Z + h1.Z * h2.Y) / 2,
              h1.Z * h2.Z};
    // Shifted so that the conic passes through P; P on an asymptote leaves the pair of lines.
    k[5] -= ConicValue(k, P->X, P->Y);
    // With the axes as asymptotes and P = (2, 3) the product xy is 6 at P, so the curve is xy - 6
    // = 0. Parallel asymptotes make the quadratic part a perfect square, which no hyperbola has,
    // so the wanted type refuses them.
    TakeCoefficients(k, false, ConicHyperbola);
}

TGPoint* TGHyperbelA::GetParentPointOnSelf(int nr) const
{
    return ParentPointFrom(nr, {3});
}

QString TGHyperbelA::GetInfo() const
{
    return InfoFrom(OI_HyperbolaAsymptotes);
}

} // namespace planora
