// The integral area: the signed integral, borders clipped to the window, the region along F1 and
// back along F2 (or the axis), the pale brush and the borders with their dotted joins to the axis.
#include "constructions/GIntArea.h"

#include "constructions/DerivedTexts.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/ObjCast.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace planora {

namespace {
// The integral of a graph's term from a to b; false when it cannot be computed.
bool IntegralOf(TGFunktion* F, double a, double b, double& s)
{
    // s is written only on success. The check for a finite value also turns down integrals that
    // run into a pole and come out infinite or undefined.
    if (F == nullptr || !F->Term().IsCompiled())
        return false;
    double v = 0;
    F->Term().Term().Integrate(a, b, v);
    if (!F->Term().IsOkay() || !std::isfinite(v))
        return false;
    s = v;
    return true;
}
} // namespace

void TGIntArea::Init(TGeoObjListe* iObjList, TGeoObj* iF1, TGeoObj* iF2, TGeoObj* iA, TGeoObj* iB)
{
    TGArea::Init(iObjList, nullptr, false, true);
    // The order fixes the parents' places: 0 and 1 are the borders, 2 is the first graph and 3 the
    // second. The other methods rely on these indices.
    for (TGeoObj* P : {iA, iB, iF1, iF2})
        if (P != nullptr)
            BecomesChildOf(P);
    DoubleBordered = iF2 != nullptr;
    FMyBrushStyle = bsDiagCross;
    FStatus = gsNewVisible;
    // A derived class still has its own setup to do, so only an exact TGIntArea is computed and
    // drawn here.
    if (IsExactly<TGIntArea>()) {
        UpdateParams();
        DrawIt();
    }
}

TGFunktion* TGIntArea::F1() const
{
    return Parent.Count() > 2 ? AsA<TGFunktion>(Parent[2]) : nullptr;
}

// Null has two meanings: the area ends at the axis, or the fourth parent is no graph. UpdateParams
// tells them apart by DoubleBordered.
TGFunktion* TGIntArea::F2() const
{
    return DoubleBordered && Parent.Count() > 3 ? AsA<TGFunktion>(Parent[3]) : nullptr;
}

QString TGIntArea::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("Int"));
}

bool TGIntArea::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsExactly<TGIntArea>() || GO->Parent.Count() != Parent.Count())
        return false;
    // Parents are compared place by place, so the same two borders in swapped order make a
    // different area.
    for (int i = 0; i < Parent.Count(); ++i)
        if (GO->Parent[i] != Parent[i])
            return false;
    return true;
}

bool TGIntArea::IsCompatibleWith(int ClassGroupId) const
{
    // Never dragged: the points and graphs move it.
    return ClassGroupId != CG_DRAGGABLE && TGArea::IsCompatibleWith(ClassGroupId);
}

void TGIntArea::AfterLoading(bool FromXML)
{
    TGArea::AfterLoading(FromXML);
    // The flag is derived from the parents again after loading, so it depends on what the fourth
    // parent really is.
    DoubleBordered = Parent.Count() > 3 && AsA<TGFunktion>(Parent[3]) != nullptr;
}

// ===================================================================== update

void TGIntArea::UpdateParams()
{
    // The area is invalid from the start, so each early return below leaves it so without further
    // steps.
    WriteDataValid(false);
    TGFunktion* G1 = F1();
    if (ObjList == nullptr || Parent.Count() < 3 || G1 == nullptr || Parent[0] == nullptr || Parent[1] == nullptr)
        return;
    const TermWorkScope work(&ObjList->Terms(), this);
    FxA = Parent[0]->X;
    FxB = Parent[1]->X;
    double i1 = 0, i2 = 0;
    if (!G1->GetFunctionValue(FxA, y1A) || !G1->GetFunctionValue(FxB, y1B) || !IntegralOf(G1, FxA, FxB, i1))
        return;
    if (DoubleBordered) {
        TGFunktion* G2 = F2();
        if (G2 == nullptr || !G2->GetFunctionValue(FxA, y2A) || !G2->GetFunctionValue(FxB, y2B) ||
            !IntegralOf(G2, FxA, FxB, i2))
            return;
    }
    // Without a second graph i2 stays 0. With integrals of 8 and 3 the area's value is 5, and it
    // turns negative where the second integral is larger.
    FIntVal = i1 - i2;
    // UpdateScreenCoords returns at once on invalid data, so the flag must be set before the call.
    // The call may take it back, which is why it is tested again afterwards.
    WriteDataValid(true);
    UpdateScreenCoords();
    if (DataValid() && !Handle.isEmpty()) {
        const QRect box = Handle.boundingRect();
        // The object's own position becomes the middle of the region's bounding box, in world
        // coordinates.
        ObjList->GetLogCoords((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2, X, Y);
    }
}

TPoint TGIntArea::ClippedScreenPoint(double x, double y) const
{
    double wx = 0, wy = 0;
    ObjList->GetFWinCoords(x, y, wx, wy);
    const TRect& W = ObjList->WindowRect();
    // The value is clamped before rounding, so that huge coordinates still fit into an int; an
    // infinite or undefined one goes to the lower bound.
    auto clamp = [](double v, int lo, int hi) {
        return static_cast<int>(std::lround(std::isfinite(v) ? std::clamp<double>(v, lo, hi) : lo));
    };
    return TPoint{clamp(wx, W.Left - AreaClipMargin, W.Right + AreaClipMargin),
                  clamp(wy, W.Top - AreaClipMargin, W.Bottom + AreaClipMargin)};
}

void TGIntArea::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    TGFunktion* G1 = F1();
    TGFunktion* G2 = F2();
    const double xmin = ObjList->xMin(), xmax = ObjList->xMax();
    // A border outside the window moves to its edge: with xmin = -5 a border at -8 is drawn at -5,
    // with the graph's height there. The integral is not touched and still covers the full range.
    auto border = [&](double xe, double ye, double& xc, double& yc) {
        xc = xe <= xmin ? xmin : (xe >= xmax ? xmax : xe);
        yc = ye;
        // A border moved to the window edge needs the graph's value there; failing, no area.
        return xc == xe || (G1 != nullptr && G1->GetFunctionValue(xc, yc));
    };
    double xl = 0, yl = 0, xr = 0, yr = 0;
    if (!border(FxA, y1A, xl, yl) || !border(FxB, y1B, xr, yr)) {
        WriteDataValid(false);
        return;
    }
    double yl2 = 0, yr2 = 0;
    if (DoubleBordered) {
        yr2 = y2B;
        yl2 = y2A;
        // The second graph is asked again only where the border was moved; elsewhere the heights
        // from UpdateParams hold.
        if ((std::abs(xr - FxB) >= Eps && !(G2 && G2->GetFunctionValue(xr, yr2))) ||
            (std::abs(xl - FxA) >= Eps && !(G2 && G2->GetFunctionValue(xl, yl2)))) {
            WriteDataValid(false);
            return;
        }
    }
    const TRect& W = ObjList->WindowRect();
    // The first clamp bounds the world value before it is converted to integers, the second brings
    // the result into the window.
    auto screenY = [&](double x, double y) {
        int wx = 0, wy = 0;
        ObjList->GetWinCoords(x, std::clamp(y, ObjList->yMin() - 1e6, ObjList->yMax() + 1e6), wx, wy);
        return std::clamp(wy, W.Top, W.Bottom);
    };
    int wy = 0;
    ObjList->GetWinCoords(xl, 0, sxli, wy);
    ObjList->GetWinCoords(xr, 0, sxre, wy);
    sylio = screenY(xl, yl);
    syreo = screenY(xr, yr);
    // The other end of each border lies on the second graph or, without one, on the axis at y = 0.
    syliu = screenY(xl, DoubleBordered ? yl2 : 0.0);
    syreu = screenY(xr, DoubleBordered ? yr2 : 0.0);
    // The borders may be given from right to left. BuildRegion needs sxli on the left, so the ends
    // are swapped in pairs; the integral keeps its sign.
    if (sxre < sxli) {
        std::swap(sxli, sxre);
        std::swap(sylio, syreo);
        std::swap(syliu, syreu);
    }
    WriteDataValid(BuildRegion());
}

bool TGIntArea::SetRegionFrom(const std::vector<TPoint>& polygon)
{
    QPolygon poly;
    poly.reserve(static_cast<int>(polygon.size()));
    for (const TPoint& p : polygon)
        poly << QPoint(p.x, p.y);
    // Fewer than three points enclose nothing and give an empty region.
    Handle = polygon.size() >= 3 ? QRegion(poly, PolyFillMode == 1 ? Qt::OddEvenFill : Qt::WindingFill) : QRegion();
    return polygon.size() >= 3;
}

bool TGIntArea::BuildRegion()
{
    // An update paints nothing: it may run for an export onto the export's canvas or onto a
    // screen the export lent its view, and the next paint draws the new region from scratch.
    Handle = QRegion();
    TGFunktion* G1 = F1();
    TGFunktion* G2 = F2();
    const TRect& W = ObjList->WindowRect();
    auto keep = [&W](const QPoint& q) {
        return TPoint{std::clamp(q.x(), W.Left - AreaClipMargin, W.Right + AreaClipMargin),
                      std::clamp(q.y(), W.Top - AreaClipMargin, W.Bottom + AreaClipMargin)};
    };
    // The outline starts at the upper end of the left border, follows the first graph to the
    // right, goes down the right border and returns to the left. These four corners are always
    // present, even if no graph point lies between them.
    std::vector<TPoint> poly;
    poly.push_back(TPoint{sxli, sylio});
    if (G1 != nullptr)
        for (const auto& line : G1->IntPointLists)
            for (const QPoint& q : line) {
                // Only points from sxli up to, but not including, sxre are taken, as the corners
                // are added separately. With borders at 100 and 200, points at 90, 120 and 200
                // leave just 120. The break relies on x rising within a line and ends that line
                // only.
                if (q.x() < sxli)
                    continue;
                if (q.x() >= sxre)
                    break;
                poly.push_back(keep(q));
            }
    poly.push_back(TPoint{sxre, syreo});
    poly.push_back(TPoint{sxre, syreu});
    // Lines and points both run backwards, so the outline returns from right to left without
    // crossing itself through a wrong order. Without a second graph this part is skipped, and the
    // last corner closes the outline along the axis.
    if (G2 != nullptr)
        for (auto line = G2->IntPointLists.rbegin(); line != G2->IntPointLists.rend(); ++line)
            for (auto q = line->rbegin(); q != line->rend(); ++q) {
                if (q->x() > sxre)
                    continue;
                if (q->x() <= sxli)
                    break;
                poly.push_back(keep(*q));
            }
    poly.push_back(TPoint{sxli, syliu});
    return SetRegionFrom(poly);
}

// ===================================================================== drawing

void TGIntArea::PrepareDrawing(bool Own)
{
    TGArea::PrepareDrawing(Own);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    if (Own) {
        // The brush is copied from the canvas to keep the style set by the base class; only its
        // colour is made paler.
        TBrush b = canvas->Brush();
        b.Color = LightenColor(FMyColour, 0.2);
        canvas->SetBrush(b);
        canvas->SetPen(TPen{FMyColour, ScaledPenWidth(1, ObjList->ScaleFactor()), psSolid});
    } else {
        // The pen takes the brush's colour, so that the borders are erased together with the
        // filling.
        canvas->SetPen(TPen{canvas->Brush().Color, ScaledPenWidth(1, ObjList->ScaleFactor()), psSolid});
    }
}

void TGIntArea::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr || Handle.isEmpty())
        return;
    PrepareDrawing(true);
    FillRegion(FMyShape == FillPattern);
    DrawBorders();
}

void TGIntArea::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr || Handle.isEmpty())
        return;
    // Erasing repeats the drawing steps in the erasing colours, so it covers the same pixels,
    // borders included.
    PrepareDrawing(false);
    FillRegion(false);
    DrawBorders();
}

void TGIntArea::DrawBorders()
{
    TCanvas& C = *ObjList->TargetCanvas();
    TPen pen = C.Pen();
    C.MoveTo(sxli, syliu);
    C.LineTo(sxli, sylio);
    C.MoveTo(sxre, syreu);
    C.LineTo(sxre, syreo);
    int ax = 0, a = 0;
    // Only the second result is used: a is the screen height of the axis.
    ObjList->GetWinCoords(0, 0, ax, a);
    pen.Style = psDot;
    C.SetPen(pen);
    auto join = [&C, a](int sx, int upper, int lower) {
        if (!(upper < lower))
            return;
        // Screen y grows downwards. With the axis at 300, a border from 100 to 200 is joined from
        // 200 to 300, and one from 350 to 400 from 350 back to 300. A border that touches or
        // crosses the axis needs no join.
        if (lower < a) {
            C.MoveTo(sx, lower);
            C.LineTo(sx, a);
        } else if (a < upper) {
            C.MoveTo(sx, upper);
            C.LineTo(sx, a);
        }
    };
    join(sxli, sylio, syliu);
    join(sxre, syreo, syreu);
    // The dotted style was only for the joins, so the canvas gets a solid pen back.
    pen.Style = psSolid;
    C.SetPen(pen);
}

// ===================================================================== state, value, text

void TGIntArea::SaveState()
{
    // Old_Data is a stack: RestoreState has to take the values off in exactly the reverse order
    // and with the same types. A new field must go into both methods.
    TGArea::SaveState();
    for (double v : {FxA, y1A, y2A, FxB, y1B, y2B, FIntVal})
        Old_Data.push(v);
    for (int v : {sxli, sxre, sylio, syreo, syliu, syreu})
        Old_Data.push(static_cast<std::int32_t>(v));
}

void TGIntArea::RestoreState()
{
    std::int32_t s[6] = {};
    for (int i = 5; i >= 0; --i)
        Old_Data.pop(s[i]);
    sxli = s[0], sxre = s[1], sylio = s[2], syreo = s[3], syliu = s[4], syreu = s[5];
    double* d[] = {&FxA, &y1A, &y2A, &FxB, &y1B, &y2B, &FIntVal};
    for (int i = 6; i >= 0; --i)
        Old_Data.pop(*d[i]);
    // The status lies below the fields, as the base class saved it first. Bits outside gsKnownBits
    // are dropped.
    std::int32_t status = FStatus;
    Old_Data.pop(status);
    FStatus = status & gsKnownBits;
    // The region itself is not saved but built again from the restored corners and the graphs'
    // present points, so the graphs have to be restored before the area.
    if (DataValid() && ObjList != nullptr)
        BuildRegion();
}

void TGIntArea::KeepScreenView()
{
    // Also when not valid: the budget may have cut it, and the screen shows it so.
    m_viewKept = ObjList != nullptr;
    if (!m_viewKept)
        return;
    // The position is kept apart because RestoreState does not bring it back.
    m_keptX = X;
    m_keptY = Y;
    SaveState();
}

bool TGIntArea::TakeBackScreenView()
{
    // The flag is cleared while it is read, so one KeepScreenView is matched by at most one
    // RestoreState and the stack stays balanced.
    if (!std::exchange(m_viewKept, false))
        return false;
    RestoreState();
    X = m_keptX;
    Y = m_keptY;
    return true;
}

double TGIntArea::GetValue(int selector) const
{
    return selector == gvArea ? FIntVal : TGArea::GetValue(selector);
}

QString TGIntArea::GetInfo() const
{
    QString s = ObjInfoTexts(DoubleBordered ? OI_AreaBetweenCurves : OI_AreaUnderCurve);
    // The area's own name goes in first, then the first graph's and, if there is one, the
    // second's.
    InsertNameOf(this, s);
    if (Parent.Count() > 2)
        InsertNameOf(Parent[2], s);
    if (DoubleBordered && Parent.Count() > 3)
        InsertNameOf(Parent[3], s);
    return s;
}

} // namespace planora
