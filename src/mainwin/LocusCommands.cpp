// The locus and envelope commands: the new curve of a generator, the recording armed (or the
// next generator asked for while several are collected), and the end of a recording, where each
// new curve becomes a dynamic locus, a spline, or a standard curve the user accepts.
#include "mainwin/ConstructionCommands.h"

#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <vector>

namespace planora {

namespace {

constexpr int MinRecordedPoints = 3;

// While it lives, the drawing's loci do not recompute themselves when their kind changes: the
// recomputation of all dynamic loci that ends a recording does it once for each.
class TDeferredLocusUpdate {
public:
    TDeferredLocusUpdate(TGeoObjListe& d, TGLocLine& L) : m_d(d) { m_d.SetUpdatingLocLine(&L); }
    ~TDeferredLocusUpdate() { m_d.SetUpdatingLocLine(nullptr); }
    TDeferredLocusUpdate(const TDeferredLocusUpdate&) = delete;
    TDeferredLocusUpdate& operator=(const TDeferredLocusUpdate&) = delete;

private:
    TGeoObjListe& m_d;
};

// A recording that moved something: enough samples, and the driver is not the generator.
bool Recorded(const TGLocLine& L)
{
    return L.points.Count() >= MinRecordedPoints && L.Parent.Count() > 0 && L.Parent.First() != L.Parent.Last();
}

void FinishEnvelope(TGeoObjListe& d, TGEnvelopLine& E)
{
    const GlobalSettings& set = Settings();
    const bool ok = Recorded(E);
    TDeferredLocusUpdate deferred(d, E);
    E.WriteIsDynamic(ok && set.EnvelopesDynamic);
    E.WriteShowCurve(ok && set.EnvShowCurve);
    E.WriteIsSpline(ok);
    E.WriteShowLines(ok && set.EnvShowLines);
}

// Asks whether the recognised curve is to stand for the locus; true when the user took it.
bool OfferStandardCurve(TGeoObjListe& d, TGLocLine& L, bool& painted)
{
    int type = 0;
    {
        // The samples are those of the recomputation just done.
        TDeferredLocusUpdate deferred(d, L);
        if (!L.Check4StandardLine(type))
            return false;
    }
    TConstructionText question;
    switch (type) {
    case olsStraightLine: question = CT_LocusIsLine; break;
    case olsCircle: question = CT_LocusIsCircle; break;
    case olsConic: question = CT_LocusIsConic; break;
    default: return false;
    }
    // The user sees the loci the question is about; a No changes nothing on the screen.
    if (!painted)
        d.Repaint();
    painted = true;
    if (!Ui().Confirm(ConstructionText(question)))
        return false;
    switch (type) {
    case olsStraightLine: L.WriteIsStraightLine(true); break;
    case olsCircle: L.WriteIsCircle(true); break;
    default: L.WriteIsConic(true); break;
    }
    return true;
}

// The locus's final kind; true when it may become a standard curve.
bool FinishLocus(TGeoObjListe& d, TGLocLine& L, bool altStart)
{
    const int status = d.NewLocLineStatus();
    const bool spline = (status & olsSpline) != 0;
    TDeferredLocusUpdate deferred(d, L);
    if (!Recorded(L) || altStart) {
        L.WriteIsDynamic(false);
        L.WriteIsSpline(spline);
        return false;
    }
    L.WriteIsSpline(spline);
    const TGeoObj* driver = L.Driver();
    L.WriteIsDynamic((status & olsDynamic) != 0 && driver && driver->IsDynamicLocLineControl());
    return true;
}

} // namespace

void FinishLocLines(TGeoObjListe& drawing, int lastValidIndex, bool altStart)
{
    // The new dynamic loci are computed once, with all the others, before any question; the
    // questions come after the duplicates are gone (checked handles: a duplicate may be freed).
    std::vector<int> offers;
    for (int i = std::max(lastValidIndex + 1, 0); i <= drawing.LastValidObjIndex; ++i) {
        TGeoObj* GO = drawing.Items(i);
        if (GO->IsA<TGEnvelopLine>())
            FinishEnvelope(drawing, *static_cast<TGEnvelopLine*>(GO));
        else if (GO->IsExactly<TGLocLine>() && FinishLocus(drawing, *static_cast<TGLocLine*>(GO), altStart))
            offers.push_back(GO->GeoNum());
    }
    drawing.KillLocLineDoubles();
    // No erase and redraw of each old trace: the caller repaints the cleared drawing.
    drawing.AutoUpdateLocLines(false);
    if (!Settings().LocLinesToStdCurves)
        return;
    bool painted = false;
    for (int num : offers) {
        TGeoObj* GO = drawing.GetValidObj(num);
        if (GO && GO->IsExactly<TGLocLine>() && OfferStandardCurve(drawing, *static_cast<TGLocLine*>(GO), painted))
            painted = false;
    }
}

bool ExecuteLocusCommand(TCommandExecutor& ex, int cmd)
{
    if (cmd != CMD_LOCUS && cmd != CMD_ENVELOPE)
        return false;
    TGeoObj* generator = ex.Input(0);
    if (!generator)
        return true;
    std::unique_ptr<TGeoObj> curve;
    if (cmd == CMD_LOCUS)
        curve = NewGeoObj<TGLocLine>(&ex.Drawing(), generator);
    else
        curve = NewGeoObj<TGEnvelopLine>(&ex.Drawing(), generator);
    if (!ex.Insert(std::move(curve)))
        return true;
    ex.Host().ExecStartObjBlinking();
    generator->WriteIsBlinking(true);
    if (Settings().LocusRecState == 2)
        ex.Host().ExecCollectNextGenerator();
    else
        ex.Host().ExecArmRecording(cmd);
    return true;
}

} // namespace planora
