// Mapped loci and envelopes: the mapped samples, the envelope point from three generator lines,
// static recording and the dynamic computation with the family of lines, drawing, menu, texts and
// the file element.
#include "constructions/GLocLineKinds.h"

#include "constructions/DerivedTexts.h"
#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "model/ObjCast.h"
#include "model/PointParams.h"
#include "model/XmlAttr.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"

#include <cmath>

namespace planora {

// ===================================================================== mapped locus

void TGMappedLocLine::Init(TGeoObjListe* iObjList, TGeoObj* iPLL, TGeoObj* iMO)
{
    // The base gets no generator. The loop links the two parents instead, in the order in which
    // Locus (index 0) and Mapping (index 1) look them up.
    TGLocLine::Init(iObjList, nullptr);
    for (TGeoObj* P : {iPLL, iMO})
        if (P != nullptr)
            TGeoObj::BecomesChildOf(P);
    FOLStatus = olsStatic;
    if (const TGLocLine* L = AsA<TGLocLine>(iPLL)) {
        // Only the spline choice is taken over from the source locus. Its dynamic and companion
        // bits are dropped, because the samples here come from mapping and not from moving a
        // driver.
        FOLStatus = L->ReadIsSpline() ? olsSpline : olsStatic;
        FMyColour = L->MyColour();
        FMyLineWidth = L->MyLineWidth();
    }
    UpdateParams();
}

TGLocLine* TGMappedLocLine::Locus() const
{
    TGeoObj* L = Parent.Count() > 0 ? Parent[0] : nullptr;
    return AsA<TGLocLine>(L);
}

TGTransformation* TGMappedLocLine::Mapping() const
{
    return Parent.Count() > 1 ? AsTransformation(Parent[1]) : nullptr;
}

// Rebuilds the samples from the source locus in one pass. If either parent is absent or not valid,
// the object turns not valid and the old samples stay in the list unused until a later update
// succeeds.
void TGMappedLocLine::UpdateParams()
{
    TGLocLine* L = Locus();
    TGTransformation* M = Mapping();
    if (ObjList == nullptr || L == nullptr || M == nullptr || !L->DataValid() || !M->DataValid()) {
        WriteDataValid(false);
        return;
    }
    WriteDataValid(true);
    points.Clear();
    for (const auto& p : L->points) {
        // A sample that is a gap already, or that the mapping cannot map, is entered as a gap at
        // the same Z, so the image breaks at the same driver parameter as the source. Mapped
        // samples keep the tag of their source sample.
        TFloatPoint image;
        if (p.IsValid() && M->GetMappedPoint(TFloatPoint{p.X, p.Y}, image))
            points.InsertZSorted(image.x, image.y, p.Z, p.tag);
        else
            points.InsertZSorted(LocusGapCoord, LocusGapCoord, p.Z, InvalidVectorTag);
    }
    SetNameRefPtCoords();
    UpdateScreenCoords();
}

void TGMappedLocLine::AfterLoading(bool FromXML)
{
    // The base handles its parent list only for an exact TGLocLine, so the locus and the mapping
    // stay linked here.
    TGLocLine::AfterLoading(FromXML);
    // Never dynamic, whatever the file says.
    FOLStatus = FOLStatus >= 0 ? (FOLStatus & olsSpline) : olsStatic;
}

// The parameter is the one of the source locus: the point is looked up there and then mapped. On
// failure px and py keep their values.
bool TGMappedLocLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    TGLocLine* L = Locus();
    TGTransformation* M = Mapping();
    double x = 0, y = 0;
    TFloatPoint image;
    if (L == nullptr || M == nullptr || !L->GetCoordsFromParam(param, x, y) ||
        !M->GetMappedPoint(TFloatPoint{x, y}, image))
        return false;
    px = image.x;
    py = image.y;
    return true;
}

// The reverse way: the point goes back through the inverse mapping and the source locus gives the
// parameter, so a bound point has the same parameter on both curves.
bool TGMappedLocLine::GetParamFromCoords(double px, double py, double& param) const
{
    TGLocLine* L = Locus();
    TGTransformation* M = Mapping();
    TFloatPoint pre;
    return L != nullptr && M != nullptr && M->GetInvMapPoint(TFloatPoint{px, py}, pre) &&
           L->GetParamFromCoords(pre.x, pre.y, param);
}

QString TGMappedLocLine::GetInfo() const
{
    QString s = ObjInfoTexts(OI_MappedLocus);
    InsertNameOf(this, s);
    InsertNameOf(Locus(), s);
    if (const TGTransformation* M = Mapping())
        s += M->GetLinkableInfo();
    return s;
}

// ===================================================================== envelope

void TGEnvelopLine::Init(TGeoObjListe* iObjList, TGeoObj* GeneratorLn)
{
    TGLocLine::Init(iObjList, GeneratorLn);
    lines.Clear();
}

QString TGEnvelopLine::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("Env"));
}

bool TGEnvelopLine::ReadIsVisible() const
{
    // A static envelope shows its family before it has a curve.
    return TGCurve::ReadIsVisible() && (!IntPointLists.empty() || (!lines.IsEmpty() && !ReadShowCurve()));
}

// A negative status is a state of its own and not a set of bits. Changing a bit in it would turn
// it into another state, so it is left as it is.
void TGEnvelopLine::SetOption(int bit, bool on)
{
    if (FOLStatus < 0)
        return;
    FOLStatus = on ? (FOLStatus | bit) : (FOLStatus & ~bit);
}

void TGEnvelopLine::WriteShowLines(bool on)
{
    SetOption(olsShowLines, on);
}

void TGEnvelopLine::WriteShowCurve(bool on)
{
    SetOption(olsShowCurve, on);
}

// Moves the driver to Z as a side effect and leaves it there, so a caller that must not disturb
// the drawing has to move it back. When the result is false because of a non-finite value, line
// has been written all the same.
bool TGEnvelopLine::LineAt(double Z, TVector3& line)
{
    TGeoObj* G = Generator();
    if (G == nullptr || G == Driver() || !MoveDriverTo(Z) || !G->DataValid() || !G->IsA<TGLine>())
        return false;
    static_cast<const TGLine*>(G)->GetDataVector(line);
    return std::isfinite(line.X) && std::isfinite(line.Y) && std::isfinite(line.Z);
}

// Crosses the generator line at Z with its neighbours at Z - 1e-4 and Z + 1e-4 and averages both
// crossings, which cancels the one-sided error. For the tangents of y = x² at Z = 0.5 the
// crossings lie at x = 0.49995 and 0.50005, and the mean is 0.5. If only one neighbour gives a
// crossing, that one counts alone. The driver is not moved back afterwards.
TVector3 TGEnvelopLine::EnvelopePoint(double Z, TVector3* L2out)
{
    TVector3 L[3];
    bool has[3];
    for (int k = 0; k < 3; ++k)
        has[k] = LineAt(Z + (k - 1) * EnvelopeParamStep, L[k]);
    // Written only when the middle line exists. Callers preset the tag to InvalidVectorTag and can
    // so tell whether they received a line.
    if (L2out != nullptr && has[1])
        *L2out = L[1];
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool ok1 = false, ok2 = false;
    if (has[0] && has[1])
        IntersectHesseLines(L[0], L[1], x1, y1, ok1);
    if (has[1] && has[2])
        IntersectHesseLines(L[1], L[2], x2, y2, ok2);
    ok1 = ok1 && std::isfinite(x1) && std::isfinite(y1);
    ok2 = ok2 && std::isfinite(x2) && std::isfinite(y2);
    if (!ok1 && !ok2)
        return TVector3(0, 0, Z, InvalidVectorTag);
    const double x = ok1 && ok2 ? (x1 + x2) / 2 : (ok1 ? x1 : x2);
    const double y = ok1 && ok2 ? (y1 + y2) / 2 : (ok1 ? y1 : y2);
    return TVector3(x, y, Z, ObjList->LogWinKnows(x, y));
}

// Unlike Sample, this also collects the family line. The line is added even where no envelope
// point was found, so the family may hold lines that have no valid point.
TVector3 TGEnvelopLine::StartSample(double Z)
{
    TVector3 L2(0, 0, 0, InvalidVectorTag);
    const TVector3 P = EnvelopePoint(Z, &L2);
    if (L2.tag != InvalidVectorTag)
        lines.Add(L2.X, L2.Y, L2.Z, 0);
    return P;
}

bool TGEnvelopLine::PositionAt(double Z, double& px, double& py)
{
    const TVector3 P = EnvelopePoint(Z);
    if (!P.IsValid())
        return false;
    px = P.X;
    py = P.Y;
    return true;
}

void TGEnvelopLine::RecordSample()
{
    TGeoObj* D = Driver();
    TGeoObj* G = Generator();
    if (Settings().LocusRecState != 4 || D == nullptr || G == nullptr || D == G || !G->DataValid() ||
        DriverCarrier() == nullptr)
        return;
    // Read before EnvelopePoint, which moves the driver and with it the bound parameter.
    const double z = static_cast<TGParentObj*>(D)->BoundParam();
    TVector3 L2(0, 0, 0, InvalidVectorTag);
    const TVector3 P = EnvelopePoint(z, &L2);
    // The driver goes back to where the user put it, and its path with it: the three lines must
    // leave no trace in the drawing (a save would keep the displaced state).
    TVector3 unused;
    // Called only for its move of the driver, so the result is ignored. It has to stand before the
    // check below, or a failed sample would leave the driver displaced.
    LineAt(z, unused);
    if (!P.IsValid() || L2.tag == InvalidVectorTag)
        return;
    // The minimum distance is set in pixels and needed in drawing units: 4 pixels at 40 pixels per
    // unit give 0.1. Without a usable scale it is 0, which avoids a division by zero.
    const double ppcm = Settings().PixPerCmX;
    const double minDist = ppcm > 0 ? Settings().LocusPointDist / ppcm : 0.0;
    const int k = points.InsertZSortedWithXYDist(minDist, P.X, P.Y, z, P.tag);
    // A negative index means that the point was not entered, so its line is left out as well.
    // Otherwise the line goes in at the index of the point, which keeps both lists in the same
    // order.
    if (k < 0)
        return;
    lines.InsertAt(k, TVector3(L2.X, L2.Y, L2.Z, 0));
}

void TGEnvelopLine::ComputeDynamicLocus()
{
    // StartSample only appends, so without this each recomputation would add a further family to
    // the old one.
    lines.Clear();
    TGLocLine::ComputeDynamicLocus();
}

void TGEnvelopLine::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    TCanvas& C = *ObjList->TargetCanvas();
    // A status of 0 or below has no option bits to ask for, so the family is drawn without them.
    // It comes before the curve, which therefore lies on top.
    if (FOLStatus <= 0 || ReadShowLines()) {
        PrepareDrawing(true);
        C.SetPen(TPen{LightenColor(FMyColour, 0.5), ScaledPenWidth(1, ObjList->ScaleFactor()), psSolid});
        for (const auto& g : lines) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            bool ok = false;
            // The generator lines have no ends, so each is cut to the visible range first. Lines
            // that miss the window are skipped.
            ClipHesseLineToRect(g, ObjList->xMin(), ObjList->xMax(), ObjList->yMin(), ObjList->yMax(), x1, y1, x2,
                                y2, ok);
            if (!ok)
                continue;
            int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
            ObjList->GetWinCoords(x1, y1, sx1, sy1);
            ObjList->GetWinCoords(x2, y2, sx2, sy2);
            C.MoveTo(sx1, sy1);
            C.LineTo(sx2, sy2);
        }
    }
    if (ReadShowCurve())
        TGLocLine::DrawIt();
    // The generator line stays on top of its family, in its own colour.
    if (TGeoObj* G = Generator(); G && G != this)
        G->Redraw(true);
}

void TGEnvelopLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    StartStandardContextMenu(Menu);
    // The entries hold a pointer to this envelope, so the menu must not be used after the envelope
    // is gone.
    auto click = [this](int tag) { PopupItemClick(tag); };
    const bool curve = ReadShowCurve(), family = ReadShowLines();
    if (curve)
        Menu.Add(FMyLineWidth < 2 ? QStringLiteral("Dicke Linie") : QStringLiteral("Dünne Linie"),
                 CMD_TOGGLE_LINE_WIDTH, click);
    auto spline = [&] {
        Menu.Add(ReadIsSpline() ? QStringLiteral("Als Punkte-Serie zeigen") : QStringLiteral("Als Kurve zeigen"),
                 CMD_TOGGLE_SPLINE, click);
    };
    // Hiding is offered only while both parts are shown, so these entries cannot take away the
    // last visible part. With the curve hidden, showing it is the one choice added here.
    if (curve && family) {
        spline();
        Menu.Add(QStringLiteral("Geradenschar verbergen"), CMD_TOGGLE_LINE_FAMILY, click);
        Menu.Add(QStringLiteral("Hüllkurve verbergen"), CMD_TOGGLE_ENVELOPE_CURVE, click);
    } else if (curve) {
        spline();
        Menu.Add(QStringLiteral("Geradenschar zeigen"), CMD_TOGGLE_LINE_FAMILY, click);
    } else {
        Menu.Add(QStringLiteral("Hüllkurve zeigen"), CMD_TOGGLE_ENVELOPE_CURVE, click);
    }
}

QString TGEnvelopLine::GetInfo() const
{
    // A description only reads: a generator that left the drawing stays in the parent list.
    return DescribeTrace(OI_DynamicEnvelope, OI_TraceOfALine, OI_TraceOfLine);
}

// ===================================================================== files

pugi::xml_node TGEnvelopLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLocLine::CreateObjNode(ListNode);
    QString text;
    {
        // The guard sets the point as decimal separator for this block only, so the numbers in the
        // file do not depend on the regional settings.
        DecimalSeparatorGuard dot(u'.');
        text = lines.GetContentsString();
    }
    node.append_child("lines").text().set(text.toUtf8().constData());
    return node;
}

void TGEnvelopLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGLocLine::CreateFromDomData(iObjList, DE);
    // The base has just set this to true, so the reset must follow its call, here and in
    // AfterLoading.
    F_CCTP = false;
    // The base clears the records and refills them only for an exact TGLocLine, so an envelope
    // makes its own, one for each parent in order. RebuildPointers relies on that order and on
    // equal counts when it assigns the owners.
    if (ParentInitData.empty())
        for (int i = 0; i < Parent.Count(); ++i)
            ParentInitData.push_back(RecordOf(iObjList ? iObjList->GetObj(Parent.SafeGetGeoNum(i)) : nullptr));
    lines.Clear();
    if (const pugi::xml_node L = DE.child("lines"))
        lines = TVector3List::CreateFromString(QString::fromUtf8(L.text().get()));
}

void TGEnvelopLine::AfterLoading(bool FromXML)
{
    TGLocLine::AfterLoading(FromXML);
    F_CCTP = false;
}

void RegisterLocusKindClasses()
{
    GeoClassRegistry().Register<TGEnvelopLine>();
    GeoClassRegistry().Register<TGMappedLocLine>();
}

} // namespace planora
