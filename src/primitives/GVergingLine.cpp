#include "primitives/GVergingLine.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "math/Polynomial.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"

#include <cmath>

namespace planora {

namespace {

constexpr int OI_VergingLine = 66;

const TextTableDefault VergingInfoTable[] = {
    {OI_VergingLine,
     u"?  ist eine Gerade durch ?, aus der die Geraden ? und ? eine Strecke der Länge %s ausschneiden."},
};

double Cross(TFloatPoint a, TFloatPoint b) { return a.x * b.y - a.y * b.x; }
double Dot(TFloatPoint a, TFloatPoint b) { return a.x * b.x + a.y * b.y; }
TFloatPoint Sub(TFloatPoint a, TFloatPoint b) { return {a.x - b.x, a.y - b.y}; }
TFloatPoint AddScaled(TFloatPoint a, double s, TFloatPoint d) { return {a.x + s * d.x, a.y + s * d.y}; }
double Distance(TFloatPoint a, TFloatPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// P lies on the line (c1, c2): the other end lies on (o1, o2) at distance len from P.
void CandidatesThroughP(TFloatPoint P, TFloatPoint o1, TFloatPoint o2, double len,
                        std::vector<TVergingCandidate>& out)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool ok1 = false, ok2 = false;
    IntersectLineCircle(P.x, P.y, len, o1.x, o1.y, o2.x, o2.y, x1, y1, x2, y2, ok1, ok2);
    if (ok1)
        out.push_back({{x1, y1}, P});
    if (ok2)
        out.push_back({{x2, y2}, P});
}

// Parallel lines: the ratio |B - P| / |A - P| is the same for every line through P.
void ParallelCandidates(TFloatPoint P, TFloatPoint F1, TFloatPoint N1, TFloatPoint d, double len,
                        std::vector<TVergingCandidate>& out)
{
    const double cf = Cross(Sub(F1, P), d);
    if (std::abs(cf) < Eps)
        return;
    const double w = Cross(Sub(N1, P), d) / cf;
    if (std::abs(1.0 - w) < Eps)
        return;
    const double R = len / std::abs(1.0 - w);
    const TFloatPoint a0 = Sub(F1, P);
    double s1 = 0, s2 = 0;
    const int n = SolveQuadratic(Dot(d, d), 2.0 * Dot(a0, d), Dot(a0, a0) - R * R, s1, s2);
    for (int i = 0; i < n; ++i) {
        const TFloatPoint A = AddScaled(F1, i == 0 ? s1 : s2, d);
        out.push_back({A, AddScaled(P, w, Sub(A, P))});
    }
}

// Meeting lines: A(s) = F1 + s u on the farther line, B(s) where the line P A(s) meets the nearer
// one. With a(s) = A(s) - P, B = P + w a and w = c / n(s), n(s) = cross(a(s), v); so
// |A - B| = |1 - w| |a| = len becomes (n - c)^2 |a|^2 = len^2 n^2, of degree 4 in s.
void MeetingCandidates(TFloatPoint P, TFloatPoint F1, TFloatPoint F2, TFloatPoint N1, TFloatPoint N2, double len,
                       std::vector<TVergingCandidate>& out)
{
    const TFloatPoint u = Sub(F2, F1);
    const TFloatPoint v = Sub(N2, N1);
    const TFloatPoint a0 = Sub(F1, P);
    const double k0 = Cross(a0, v), k1 = Cross(u, v);
    const double c = Cross(Sub(N1, P), v);
    const double m0 = k0 - c, m1 = k1;
    const double q0 = Dot(a0, a0), q1 = 2.0 * Dot(a0, u), q2 = Dot(u, u);
    const double L2 = len * len;
    const double c4 = m1 * m1 * q2;
    const double c3 = m1 * m1 * q1 + 2.0 * m0 * m1 * q2;
    const double c2 = m1 * m1 * q0 + 2.0 * m0 * m1 * q1 + m0 * m0 * q2 - L2 * k1 * k1;
    const double c1 = 2.0 * m0 * m1 * q0 + m0 * m0 * q1 - L2 * 2.0 * k0 * k1;
    const double c0 = m0 * m0 * q0 - L2 * k0 * k0;
    double s[4] = {};
    const int n = SolveQuartic(c4, c3, c2, c1, c0, s[0], s[1], s[2], s[3]);
    const double scale = std::abs(k0) + std::abs(k1) + std::abs(c);
    for (int i = 0; i < n; ++i) {
        const double nk = k0 + k1 * s[i];
        if (!(std::abs(nk) > Eps * scale))
            continue;   // the line P A is parallel to the nearer line: no B
        const TFloatPoint A = AddScaled(F1, s[i], u);
        out.push_back({A, AddScaled(P, c / nk, Sub(A, P))});
    }
}

} // namespace

std::vector<TVergingCandidate> VergingCandidates(TFloatPoint P, TFloatPoint a1, TFloatPoint a2, TFloatPoint b1,
                                                 TFloatPoint b2, double len, double DistEps)
{
    std::vector<TVergingCandidate> out;
    // The equations ask only for the square of the length: a negative length cuts out the piece
    // of its magnitude. A length that is not finite has no intercept.
    if (!std::isfinite(len))
        return out;
    len = std::abs(len);
    const double d1 = DistPt2Line(a1.x, a1.y, a2.x, a2.y, P.x, P.y);
    const double d2 = DistPt2Line(b1.x, b1.y, b2.x, b2.y, P.x, P.y);
    if (d1 < DistEps)
        CandidatesThroughP(P, b1, b2, len, out);
    else if (d2 < DistEps)
        CandidatesThroughP(P, a1, a2, len, out);
    else if (AreParallel(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y)) {
        const bool farIsL2 = d1 <= d2;
        ParallelCandidates(P, farIsL2 ? b1 : a1, farIsL2 ? a1 : b1, Sub(a2, a1), len, out);
    } else if (len < DistEps) {
        // A piece of length 0 is the meeting point itself: the line through P and it.
        TFloatPoint M;
        bool ok = false;
        IntersectLines(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, M.x, M.y, ok);
        if (ok)
            out.push_back({M, M});
    } else if (d1 > d2) {
        MeetingCandidates(P, a1, a2, b1, b2, len, out);
    } else {
        MeetingCandidates(P, b1, b2, a1, a2, len, out);
    }
    return out;
}

bool TGVergingLine::Init(TGeoObjListe* iObjList, const QString& iLenStr, TGeoObj* iP, TGeoObj* iL1, TGeoObj* iL2,
                         bool iis_visible)
{
    TGLongLine::Init(iObjList, iP, iL1, false);
    if (iL2)
        BecomesChildOf(iL2);
    const bool compiled = FLength.SetNew(iLenStr, Rad);
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
    return compiled;
}

bool TGVergingLine::HasSameDataAs(const TGeoObj* GO) const
{
    if (!TGLongLine::HasSameDataAs(GO))
        return false;
    const auto* other = static_cast<const TGVergingLine*>(GO);
    return Parent.Count() > 2 && other->Parent.Count() > 2 && other->Parent[2] == Parent[2] &&
           other->FLength.HasSameDataAs(FLength);
}

void TGVergingLine::UpdateScreenCoords()
{
    TGLongLine::UpdateScreenCoords();
    if (!DataValid() || ObjList == nullptr)
        return;
    ObjList->GetWinCoords(X1, Y1, scrax, scray);
    if (m_pointIntercept) {
        scrbx = scrax;
        scrby = scray;
    } else {
        ObjList->GetWinCoords(X2, Y2, scrbx, scrby);
    }
}

void TGVergingLine::PaintIntercept(bool Own)
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr || !IsVisible())
        return;
    PrepareDrawing(Own);
    TPen pen = canvas->Pen();
    pen.Width = ScaledPenWidth(FMyLineWidth + 2, ObjList->ScaleFactor());
    canvas->SetPen(pen);
    DrawStyledSegment(*canvas, Own ? DrawnPenStyle() : FMyPenStyle, Settings().PixPerCmX, scrax, scray, scrbx,
                      scrby);
}

void TGVergingLine::DrawIt()
{
    TGLongLine::DrawIt();
    PaintIntercept(true);
}

void TGVergingLine::EraseIt()
{
    TGLongLine::EraseIt();
    PaintIntercept(false);
}

pugi::xml_node TGVergingLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLongLine::CreateObjNode(ListNode);
    FLength.WriteXml(node, "term", TermXmlForm::ChildText);
    return node;
}

void TGVergingLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGLongLine::CreateFromDomData(iObjList, DE);
    if (!FLength.ReadXml(DE, "term", TermXmlForm::ChildText, FLength.DefAngleMode()))
        throw EConvertError(QStringLiteral("VergingLine ohne Längenterm"));
}

void TGVergingLine::AfterLoading(bool FromXML)
{
    TGLongLine::AfterLoading(FromXML);
    // A stored term that does not compile leaves the line not valid (UpdateParams sees it).
    FLength.CompileAfterLoading(false);
}

void TGVergingLine::UpdateParams()
{
    WriteDataValid(false);
    m_pointIntercept = false;
    if (Parent.Count() <= 2)
        return;
    for (int i = 0; i < Parent.Count(); ++i)
        if (Parent[i] == nullptr || !Parent[i]->DataValid())
            return;
    const TGeoObj* P = Parent[0];
    if (!Parent[1]->IsA<TGLine>() || !Parent[2]->IsA<TGLine>())
        return;
    double len = 0.0;
    if (!FLength.Calculate(0.0, len))
        return;
    const auto* L1 = static_cast<const TGLine*>(Parent[1]);
    const auto* L2 = static_cast<const TGLine*>(Parent[2]);
    const std::vector<TVergingCandidate> cands =
        VergingCandidates({P->X, P->Y}, {L1->X1, L1->Y1}, {L1->X2, L1->Y2}, {L2->X1, L2->Y1}, {L2->X2, L2->Y2}, len,
                          Settings().DistEps);
    if (cands.empty())
        return;   // the ends keep their old places: they steer the choice when a solution returns
    // The candidate whose ends lie nearest to the previous ends wins (among equal costs the later).
    const TFloatPoint E1{X1, Y1}, E2{X2, Y2};
    const TVergingCandidate* best = nullptr;
    bool bestDirect = true;
    double bestCost = 0.0;
    for (const TVergingCandidate& c : cands) {
        const double direct = Distance(c.A, E1) + Distance(c.B, E2);
        const double crossed = Distance(c.A, E2) + Distance(c.B, E1);
        const double cost = direct < crossed ? direct : crossed;
        if (best == nullptr || cost <= bestCost) {
            best = &c;
            bestCost = cost;
            bestDirect = direct < crossed;
        }
    }
    const TFloatPoint first = bestDirect ? best->A : best->B;
    TFloatPoint second = bestDirect ? best->B : best->A;
    // An intercept of length 0 gives no direction of its own: the line runs through P and it.
    m_pointIntercept = Distance(first, second) < Settings().DistEps;
    if (m_pointIntercept) {
        const double d = Distance(first, {P->X, P->Y});
        if (!(d >= Settings().DistEps))
            return;   // P at the meeting point: no line
        second = AddScaled(first, 1.0 / d, Sub(TFloatPoint{P->X, P->Y}, first));
    }
    X1 = first.x;
    Y1 = first.y;
    X2 = second.x;
    Y2 = second.y;
    if (!SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1))
        return;
    WriteDataValid(true);
    UpdateScreenCoords();
}

void TGVergingLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGLine::LoadContextMenuEntriesInto(Menu);
}

QString TGVergingLine::GetInfo() const
{
    QString s = ObjInfoTexts(OI_VergingLine);
    if (const int at = s.indexOf(QStringLiteral("%s")); at >= 0)
        s.replace(at, 2, FLength.Source());
    InsertNameOf(this, s);
    for (int i = 0; i < 3; ++i)
        if (i < Parent.Count())
            InsertNameOf(Parent[i], s);
    return s;
}

bool TGVergingLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    if (!DataValid())
        return false;
    const double t = m_pointIntercept ? 0.0 : param;
    px = X1 + t * (X2 - X1);
    py = Y1 + t * (Y2 - Y1);
    return true;
}

bool TGVergingLine::GetParamFromCoords(double px, double py, double& param) const
{
    return ParamOnSegment(X1, Y1, X2, Y2, px, py, param);
}

TGPoint* TGVergingLine::GetParentPointOnSelf(int /*nr*/) const
{
    return nullptr;
}

void TGVergingLine::RebuildTermStrings()
{
    FLength.Rebuild();
}

bool TGVergingLine::HasBuggyTerm() const
{
    return FLength.IsBuggy();
}

pugi::xml_node TGVergingLine::CreateI2GConstraintNode(pugi::xml_node& /*ConstraintsNode*/,
                                                      const QStringList& /*ObjNames*/) const
{
    return {};
}

void RegisterVergingLineClass()
{
    static bool registered = false;
    if (!registered) {
        RegisterTextTableDefaults(TextTable::ObjInfo, VergingInfoTable);
        registered = true;
    }
    GeoClassRegistry().Register<TGVergingLine>();
}

} // namespace planora
