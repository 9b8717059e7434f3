// The function graph: the term and its derivative, values and extreme values, the carrier
// protocol, description, context menu and file element.
#include "constructions/GFunktion.h"

#include "constructions/DerivedTexts.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace planora {

// Builds a new graph from the term text. The base class is set up without a term, then the text
// decides the rest. A text that does not compile leaves the graph with the starting step count, no
// samples and no derivative.
void TGFunktion::Init(TGeoObjListe* iObjList, const QString& iFunkTerm)
{
    TGLocLine::Init(iObjList, nullptr);
    WriteShowsAlways(false);
    FOLStatus = olsDynamic | olsSpline;
    DropDerivative();
    const bool compiled = FTerm.SetNew(iFunkTerm);
    // Without olsSpline, UpdateParams draws separate dots and skips refinement, which suits a
    // random term because neighbouring values have no connection. An uncompiled term keeps the
    // spline status.
    FOLStatus = compiled && FTerm.Term().is_random() ? olsDynamic : (olsDynamic | olsSpline);
    // Has to come before UpdateParams, which takes FStepCount start samples for a spline graph.
    ResetStepCount();
    if (compiled) {
        UpdateParams();
        if (!NamesDescendant())
            BuildDerivative();
    }
    FMyLineWidth = 1;
}

// ===================================================================== the term

bool TGFunktion::NamesDescendant(bool orItself) const
{
    int si = 0;
    return FTerm.Term().ContainsADescendentOf(this, si, orItself);
}

// Only marks the derivative as due and discards the old one; the tree itself is made in
// Derivative. Call it after the term has changed, since the build reads whatever term is present
// at the first ask.
void TGFunktion::BuildDerivative() noexcept
{
    DropDerivative();
    m_derivativeDue = true;
}

void TGFunktion::DropDerivative() noexcept
{
    FDerive1.reset();
    FDerivable = false;
    m_derivativeDue = false;
}

TTBaum* TGFunktion::Derivative() const
{
    // The flag is cleared before building, so a term whose derivative fails is tried once and then
    // answers null until BuildDerivative marks it again.
    if (m_derivativeDue) {
        // Most graphs are never asked: reading thousands of them builds no derivative.
        m_derivativeDue = false;
        FDerive1.reset(FTerm.IsCompiled() ? TTBaum::CreateDerivationOf(FTerm.Term()) : nullptr);
        FDerivable = FDerive1 && FDerive1->baum != nullptr && FDerive1->status != tbCompError;
        if (!FDerivable)
            FDerive1.reset();
    }
    return FDerivable ? FDerive1.get() : nullptr;
}

QString TGFunktion::ReadTermString()
{
    // A term without a usable tree is shown as its raw source, so the text is not lost to the
    // reader.
    if (!FTerm.IsCompiled())
        return FTerm.Term().source_str;
    return FTerm.Html(true);
}

void TGFunktion::WriteTermString(const QString& text)
{
    // A typed term is one update: the sample count's probes and the samples share its budget.
    const TermWorkScope work(ObjList != nullptr ? &ObjList->Terms() : nullptr, this);
    // Kept because the new text is parsed in the same tree, which destroys the old term; a refusal
    // restores it from this source.
    const QString old = FTerm.Source();
    FTerm.UnregisterParents();
    TTBaum& T = FTerm.Term();
    T.Reset();
    T.fgeonum_str.clear();
    T.SetAngleMode(Rad);
    T.BuildTree(text);
    bool ok = T.is_okay();
    // The check comes before the parents are registered: a refused term never links a cycle.
    // Where recursion is allowed the graph may call itself, but no other cycle closes.
    const bool cyclic = ok && NamesDescendant();
    // NamesDescendant(false) leaves out the graph itself. With recursion allowed, a term calling
    // its own graph passes, while one naming an object that depends on the graph is still refused.
    if (cyclic && (!Settings().RecursionAllowed || NamesDescendant(false)))
        ok = false;
    if (ok) {
        T.BuildString();
        FTerm.RegisterParents();
        DropDerivative();
        // A term that calls its own graph gets no derivative, so IsDerivable answers false for it.
        if (!cyclic)
            BuildDerivative();
    } else {
        // The derivative is left alone here: it was made from the old term, or is still due from
        // it, and that term is now back.
        FTerm.SetNew(old);
    }
    FOLStatus = FTerm.Term().is_random() ? olsDynamic : (olsDynamic | olsSpline);
    ResetStepCount();
    UpdateParams();
}

void TGFunktion::ResetStepCount()
{
    // Every estimate starts from the floor, not from the previous count; without a list or a
    // compiled term the floor is the result.
    FStepCount = MinGraphSteps;
    if (ObjList != nullptr && FTerm.IsCompiled()) {
        const TermWorkScope work(&ObjList->Terms(), this);
        EstimateGraphSampleCount(FTerm.Term(), FStepCount, ObjList->xMin(), ObjList->xMax());
    }
}

bool TGFunktion::IsTrigWithBigVariation() const
{
    // FCurLen comes from the last valid spline update, so the answer can change after a zoom.
    return ObjList != nullptr && FTerm.IsCompiled() && FTerm.Term().is_trig() && FCurLen > ObjList->GetMaxCurveLength();
}

void TGFunktion::RebuildTermStrings()
{
    FTerm.Rebuild();
    // A derivative that is still due needs nothing here, because it will be built from the term
    // later.
    if (FDerivable && FDerive1)
        FDerive1->BuildString();
}

QString TGFunktion::GetHTMLString()
{
    return FTerm.Html(false);
}

// ===================================================================== values

bool TGFunktion::GetFunctionValue(double x, double& y) const
{
    double v = 0;
    // An empty term evaluates as okay without a value: a graph without a term has no function.
    if (!FTerm.IsCompiled() || !FTerm.Calculate(x, v) || !std::isfinite(v))
        return false;
    y = v;
    return true;
}

bool TGFunktion::GetDerivationValue(double x, int n, double& y) const
{
    if (n == 0)
        return GetFunctionValue(x, y);
    // Only orders 0 and 1 are answered; any other order fails, and y stays untouched on every
    // failure.
    TTBaum* derivative = n == 1 ? Derivative() : nullptr;
    if (derivative == nullptr)
        return false;
    double v = 0;
    derivative->Calculate(x, v);
    if (!derivative->is_okay() || !std::isfinite(v))
        return false;
    y = v;
    return true;
}

bool TGFunktion::ExtremeValueIn(double xmin, double xmax, bool larger, double& result, double maxSteps) const
{
    if (ObjList == nullptr || !std::isfinite(xmin) || !std::isfinite(xmax))
        return false;
    const double lo = std::min(xmin, xmax), hi = std::max(xmin, xmax);
    const double ppu = std::abs(ObjList->e1x());
    // A tenth of a pixel in world units: at 40 pixels per unit h is 0.0025, so an interval of
    // length 10 takes 4000 steps. With maxSteps at 1000 the next test widens h to 0.01.
    double h = ppu > 0 ? 0.1 / ppu : (hi - lo);
    // A step below the spacing of doubles at the interval would never leave its end.
    maxSteps = std::max(1.0, maxSteps);
    if (!(h > 0) || (hi - lo) / h > maxSteps)
        h = (hi - lo) / maxSteps;
    // For an interval of length zero h ends as 0, and the single sample at k = 0 is the result.
    const long long steps = h > 0 ? static_cast<long long>(std::floor((hi - lo) / h)) : 0;
    double best = 0;
    for (long long k = 0; k <= steps; ++k) {
        const double x = larger ? hi - static_cast<double>(k) * h : lo + static_cast<double>(k) * h;
        double y = 0;
        // One abscissa without a value fails the whole search, so a caller never gets an extreme
        // taken from only part of the interval.
        if (!GetFunctionValue(x, y))
            return false;
        if (k == 0 || (larger ? y > best : y < best))
            best = y;
    }
    result = best;
    return true;
}

bool TGFunktion::GetMaxValueIn(double xmin, double xmax, double& ymax, double maxSteps) const
{
    return ExtremeValueIn(xmin, xmax, true, ymax, maxSteps);
}

bool TGFunktion::GetMinValueIn(double xmin, double xmax, double& ymin, double maxSteps) const
{
    return ExtremeValueIn(xmin, xmax, false, ymin, maxSteps);
}

// ===================================================================== object protocol

QString TGFunktion::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("Fn"));
}

bool TGFunktion::HasSameDataAs(const TGeoObj* GO) const
{
    // Comparing the class records first is what makes the static_cast below valid.
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo())
        return false;
    const auto* F = static_cast<const TGFunktion*>(GO);
    return F->Parent.Count() == Parent.Count() && FTerm.HasSameDataAs(F->FTerm);
}

bool TGFunktion::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_FUNCTION_GRAPH || ClassGroupId == CG_GRAPH_OR_AXIS ||
           TGLocLine::IsCompatibleWith(ClassGroupId);
}

void TGFunktion::Rescale()
{
    const TermWorkScope work(ObjList != nullptr ? &ObjList->Terms() : nullptr, this);
    // The estimate depends on the visible x-range, so it is renewed before sampling; the scope
    // above lets both share one budget.
    ResetStepCount();
    UpdateParams();
}

void TGFunktion::AfterLoading(bool FromXML)
{
    TGLocLine::AfterLoading(FromXML);
    TakeHeldText();
    const bool ok = FTerm.CompileAfterLoading(false);
    WriteDataValid(ok);
    if (!ok)
        return;
    FOLStatus = FTerm.Term().is_random() ? olsDynamic : (olsDynamic | olsSpline);
    ResetStepCount();
    // Cleared only after success. After a failed compilation the held text stays, and
    // RefuseHeldTerm needs it to act.
    BufTermStr.clear();
    if (!NamesDescendant())
        BuildDerivative();
}

void TGFunktion::TakeHeldText() const
{
    const TTBaum& T = FTerm.Term();
    // The text is taken over only into an empty term, so the several callers can ask in any order
    // without replacing a term that is already there.
    if (!BufTermStr.isEmpty() && T.status == tbEmpty && T.source_str.isEmpty())
        FTerm.SetSource(BufTermStr, Rad);
}

void TGFunktion::CollectNamedObjects(std::vector<TGeoObj*>& named)
{
    TakeHeldText();
    ITermOwner::CollectNamedObjects(named);
}

bool TGFunktion::RefuseHeldTerm()
{
    // Answers false when no text is held or the term has compiled; true means the term was refused
    // as circular, with its source kept.
    if (BufTermStr.isEmpty() || FTerm.IsCompiled())
        return false;
    FTerm.SetSource(BufTermStr, Rad);
    BufTermStr.clear();
    FTerm.RefuseAsCircular();
    return true;
}

bool TGFunktion::HasBuggyTerm() const
{
    TakeHeldText();
    return FTerm.IsBuggy();
}

QString TGFunktion::GetDataStr() const
{
    const QString t = const_cast<TGFunktion*>(this)->ReadTermString();
    if (t.isEmpty())
        return {};
    // The opening "(x) = " continues the name shown before it; without the name the equation has
    // to start with "y = ".
    return (FShowNameInNameObj ? QStringLiteral("(x) = ") : QStringLiteral("y = ")) + UnicodeToSymbolHTML(t);
}

QString TGFunktion::GetInfo() const
{
    QString s = ObjInfoTexts(OI_FunctionGraph);
    s.replace(QStringLiteral("%s"), UnicodeToSymbolHTML(FTerm.Term().source_str));
    InsertNameOf(this, s);
    InsertNameOf(this, s);
    return s;
}

void TGFunktion::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    Menu.Clear();
    // The entries hold a plain pointer to this graph, so the menu must not be used after the graph
    // is gone.
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("Verbergen"), CMD_HIDE_OBJECT, click);
    Menu.Add(QStringLiteral("Benennen..."), CMD_NAME_OBJECT, click);
    if (FShowDataInNameObj)
        Menu.Add(QStringLiteral("Gleichung verbergen"), CMD_HIDE_DATA, click);
    else
        Menu.Add(QStringLiteral("Gleichung zeigen"), CMD_SHOW_DATA, click);
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Farbe..."), CMD_CHOOSE_COLOUR, click);
    if (!IsTrigWithBigVariation())
        Menu.Add(QStringLiteral("Linienart..."), CMD_LINE_STYLE_MENU, click);
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Funktions-Term editieren..."), CMD_EDIT_FUNCTION, click);
    Menu.Add(QStringLiteral("Werte-Tabelle anzeigen..."), CMD_VALUE_TABLE, click);
}

// ===================================================================== carrier protocol

void TGFunktion::ResetOLCPList(TVector3List& PointList) const
{
    if (ObjList == nullptr) {
        PointList.Clear();
        return;
    }
    const double w = ObjList->xMax() - ObjList->xMin();
    // A window from -5 to 5 gives the range -6 to 6, the same tenth of margin that UpdateParams
    // samples.
    PointList.Reset2StandardList(ObjList->xMin() - w / 10, ObjList->xMax() + w / 10, 43);
}

bool TGFunktion::GetCoordsFromParam(double param, double& px, double& py) const
{
    double y = 0;
    // The parameter is x itself. Nothing is answered during loading, and px and py are written
    // only when the function has a value there.
    if (ObjList == nullptr || ObjList->IsLoading() || !std::isfinite(param) || !GetFunctionValue(param, y))
        return false;
    px = param;
    py = y;
    return true;
}

bool TGFunktion::GetParamFromCoords(double px, double /*py*/, double& param) const
{
    // Succeeds even where the function has no value; GetCoordsFromParam is the one that finds that
    // out.
    param = px;
    return true;
}

bool TGFunktion::GetTangentIn(double bx, double by, TVector3& tanCoeff) const
{
    double d = 0;
    if (GetDerivationValue(bx, 1, d)) {
        const double l = std::sqrt(d * d + 1);
        const double nx = d / l, ny = -1 / l;
        // The line is stored as a unit normal and an offset. Slope 0.75 at (2, 1) gives l = 1.25,
        // normal (0.6, -0.8) and offset -0.4, and 1.2 - 0.8 - 0.4 = 0 puts the point on the line.
        tanCoeff.Assign(nx, ny, -(bx * nx + by * ny), 0);
        return true;
    }
    // Reached when there is no derivative or it has no finite value at bx, for example with a
    // self-calling term.
    return TGLocLine::GetTangentIn(bx, by, tanCoeff);
}

bool TGFunktion::GetLinePtWithMinMouseDist(double xm, double /*ym*/, double quant, double& px, double& py)
{
    // The point is sought straight above or below the mouse, not at the true nearest distance.
    // Snapping x before evaluating keeps the result on the graph.
    const double x = quant < Eps ? xm : RoundToMultiple(xm, quant);
    double y = 0;
    if (!GetFunctionValue(x, y))
        return false;
    px = x;
    py = y;
    return true;
}

// ===================================================================== persistence

pugi::xml_node TGFunktion::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLocLine::CreateObjNode(ListNode);
    FTerm.WriteXml(node, "term", TermXmlForm::Attribute);
    return node;
}

void TGFunktion::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGLocLine::CreateFromDomData(iObjList, DE);
    FTerm.SetSource(QString(), Rad);
    if (FTerm.ReadXml(DE, "term", TermXmlForm::Attribute, Rad))
        BufTermStr = FTerm.Term().source_str;
    // The term is emptied again and the text waits in BufTermStr, because objects it names may not
    // have been read yet. TakeHeldText relies on this empty state.
    FTerm.SetSource(QString(), Rad);
}

} // namespace planora
