// The locus and envelope commands: the new curve of a generator, the recording armed (or the
// next generator asked for while several are collected), and the end of a recording, where each
// new curve becomes a dynamic locus, a spline, or a standard curve the user accepts.
#include "mainwin/ConstructionCommands.h"

#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

namespace planora {

namespace {

constexpr int MinRecordedPoints = 3;

// A recording that moved something: enough samples, and the driver is not the generator.
bool Recorded(const TGLocLine& L)
{
    return L.points.Count() >= MinRecordedPoints && L.Parent.Count() > 0 && L.Parent.First() != L.Parent.Last();
}

void FinishEnvelope(TGEnvelopLine& E)
{
    const GlobalSettings& set = Settings();
    const bool ok = Recorded(E);
    E.WriteIsDynamic(ok && set.EnvelopesDynamic);
    E.WriteShowCurve(ok && set.EnvShowCurve);
    E.WriteIsSpline(ok);
    E.WriteShowLines(ok && set.EnvShowLines);
}

// Asks whether the recognised curve is to stand for the locus.
void OfferStandardCurve(TGLocLine& L)
{
    int type = 0;
    if (!L.Check4StandardLine(type))
        return;
    switch (type) {
    case olsStraightLine:
        if (Ui().Confirm(ConstructionText(CT_LocusIsLine)))
            L.WriteIsStraightLine(true);
        break;
    case olsCircle:
        if (Ui().Confirm(ConstructionText(CT_LocusIsCircle)))
            L.WriteIsCircle(true);
        break;
    case olsConic:
        if (Ui().Confirm(ConstructionText(CT_LocusIsConic)))
            L.WriteIsConic(true);
        break;
    default:
        break;
    }
}

void FinishLocus(TGeoObjListe& d, TGLocLine& L, bool altStart)
{
    const int status = d.NewLocLineStatus();
    const bool spline = (status & olsSpline) != 0;
    if (!Recorded(L) || altStart) {
        L.WriteIsDynamic(false);
        L.WriteIsSpline(spline);
        return;
    }
    L.WriteIsSpline(spline);
    const TGeoObj* driver = L.Driver();
    L.WriteIsDynamic((status & olsDynamic) != 0 && driver && driver->IsDynamicLocLineControl());
    d.Repaint();
    if (Settings().LocLinesToStdCurves)
        OfferStandardCurve(L);
}

} // namespace

void FinishLocLines(TGeoObjListe& drawing, int lastValidIndex, bool altStart)
{
    for (int i = std::max(lastValidIndex + 1, 0); i <= drawing.LastValidObjIndex; ++i) {
        TGeoObj* GO = drawing.Items(i);
        if (GO->IsA<TGEnvelopLine>())
            FinishEnvelope(*static_cast<TGEnvelopLine*>(GO));
        else if (GO->IsExactly<TGLocLine>())
            FinishLocus(drawing, *static_cast<TGLocLine*>(GO), altStart);
    }
    drawing.KillLocLineDoubles();
    drawing.AutoUpdateLocLines();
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
