// The context commands of the derived objects: a locus's line width, its dynamic and spline
// options and its standard curve; a graph's term and a point's x coordinate on it; a Riemann
// sum's interval count and kind; a picture's lock; an envelope's lines and curve. The commands
// that need a value open the value dialog modeless (lParam OC_START) and finish when its OK sends
// the same command with OC_RESULT_READY.
#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "dialogs/ValueDlg.h"
#include "dialogs/ViewerTermTexts.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/Messages.h"
#include "math/TermTree.h"
#include "model/DerivedInterfaces.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"
#include "primitives/GLine.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

namespace {

// The ids run on from 25210 to 25215. A new one belongs at the end, where it leaves the existing
// numbers alone. The enum is unscoped, so its values pass to ResStr as plain ints.
enum : int {
    TxtStandardCurveOffAsk = 25210,
    TxtStandardCurveOff,
    TxtStandardCurveMade,
    TxtStandardCurveNotMade,
    TxtRiemannCountTitle,
    TxtEditXTitle,
};

constexpr ResourceText contextCommandTexts[] = {
    {TxtStandardCurveOffAsk, u"Sie wollen die Standardkurven-Darstellung der Ortslinie\r\nabschalten. Dabei gehen all "
                             u"diejenigen Objekte der Zeichnung\r\nverloren, welche von dieser Standardkurve "
                             u"abhängen.\r\n\nWollen Sie das wirklich?"},
    {TxtStandardCurveOff, u"Für diese Ortslinie wurde die Standardkurven-\r\nDarstellung abgeschaltet."},
    {TxtStandardCurveMade, u"Die Ortslinie wurde erfolgreich in eine\r\nStandardkurve umgewandelt."},
    {TxtStandardCurveNotMade, u"Die Ortslinie konnte nicht in eine Standardkurve\r\numgewandelt werden."},
    {TxtRiemannCountTitle, u" Anzahl der Teilintervalle : "},
    {TxtEditXTitle, u" x-Koordinate editieren :"},
};

constexpr int HelpStandardCurve = 27004;
constexpr int HelpFunctionTerm = 230;
constexpr int HelpRiemannCount = 234;
constexpr int HelpCoordinates = 42;
constexpr int HintFunctionTerm = 81;
constexpr int HintRiemannCount = 106;
constexpr int ThinLine = 1;
constexpr int ThickLine = 3;
constexpr int XDecimals = 4;

void RegisterContextCommandTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(contextCommandTexts);
}

// Answers null for an object that is no locus. The dispatcher uses that to refuse a command,
// StandardCurveCommand to end it.
TGLocLine* LocusOf(TGeoObj& GO) { return dynamic_cast<TGLocLine*>(&GO); }

} // namespace

// False means that the command does not apply to this object, true that it was taken, even if the
// value entered turned out unusable. The type checks come before EnterPlainMode, so a refused
// command leaves the mode as it was. The casts are made once up front, and each case tests the
// pointer it needs.
bool THauptfenster::DerivedContextCommand(int cmd, TGeoObj& GO, MsgParam lParam)
{
    RegisterContextCommandTexts();
    TGLocLine* locus = LocusOf(GO);
    auto* riemann = dynamic_cast<TGRiemannArea*>(&GO);
    auto* envelope = dynamic_cast<TGEnvelopLine*>(&GO);
    // The common ending of a change. A command with a dialog reaches it only on its second pass,
    // since the first must leave the mode standing while the dialog is open.
    const auto finish = [this] {
        m_drawing->IsDirty = true;
        RepaintDrawing();
        m_mode.Reset2DragMode();
    };
    switch (cmd) {
    case CMD_TOGGLE_LINE_WIDTH:
        if (!locus)
            return false;
        m_mode.EnterPlainMode(cmd);
        // Only the thin width leads to the thick one; every other width falls back to thin. So 1
        // becomes 3, while 3 and also 2 become 1.
        GO.SetMyLineWidth(GO.MyLineWidth() == ThinLine ? ThickLine : ThinLine);
        finish();
        return true;
    case CMD_TOGGLE_DYNAMIC: {
        if (!locus)
            return false;
        m_mode.EnterPlainMode(cmd);
        const TGeoObj* driver = locus->Driver();
        // Switching off works for every locus. Switching on also needs a driver that can control a
        // dynamic locus; without one, false is written again and the locus stays static.
        locus->WriteIsDynamic(!locus->ReadIsDynamic() && driver && driver->IsDynamicLocLineControl());
        finish();
        return true;
    }
    case CMD_TOGGLE_SPLINE:
        if (!locus)
            return false;
        m_mode.EnterPlainMode(cmd);
        locus->WriteIsSpline(!locus->ReadIsSpline());
        finish();
        return true;
    case CMD_STANDARD_CURVE:
        // There is no type check here because the called method sorts out the object itself and
        // returns to drag mode when no locus is behind it.
        m_mode.EnterPlainMode(cmd);
        StandardCurveCommand(GO);
        return true;
    case CMD_EDIT_FUNCTION: {
        auto* graph = dynamic_cast<TGFunktion*>(&GO);
        if (!graph)
            return false;
        // The first pass opens the dialog and returns without a change. Every other lParam counts
        // as the result pass, which reads the text from LastValueWStr.
        if (lParam == OC_START) {
            m_mode.EnterPlainMode(cmd);
            OpenObjValueDialog(cmd, HintFunctionTerm, ViewerTermText(VT_FunctionTitle), graph->ReadTermString(),
                               HelpFunctionTerm, true);
            return true;
        }
        graph->WriteTermString(m_executor.LastValueWStr);
        // The graph has its new term before its descendants are recomputed, and the value table
        // follows last, when the new values are in place.
        m_drawing->UpdateAllDescendentsOf(graph);
        UpdateValueTable();
        finish();
        return true;
    }
    case CMD_EDIT_RIEMANN_COUNT:
        if (!riemann)
            return false;
        if (lParam == OC_START) {
            m_mode.EnterPlainMode(cmd);
            OpenObjValueDialog(cmd, HintRiemannCount, ResStr(TxtRiemannCountTitle), riemann->IntervalStr(),
                               HelpRiemannCount, false);
            return true;
        }
        // The count is handed over as a term text, not as a number. The sum is then updated ahead
        // of its descendants, which build on it.
        riemann->SetNewIntCountTerm(m_executor.LastValueWStr);
        riemann->UpdateParams();
        m_drawing->UpdateAllDescendentsOf(riemann);
        finish();
        return true;
    case CMD_LOWER_SUM:
    case CMD_UPPER_SUM:
        if (!riemann)
            return false;
        m_mode.EnterPlainMode(cmd);
        riemann->WriteRiemannType(cmd == CMD_LOWER_SUM ? TGRiemannArea::LowerSum : TGRiemannArea::UpperSum);
        m_drawing->UpdateAllDescendentsOf(riemann);
        finish();
        return true;
    case CMD_TOGGLE_PICTURE_LOCK:
        if (IPicture* picture = AsPicture(&GO)) {
            m_mode.EnterPlainMode(cmd);
            picture->WriteIsLocked(!picture->ReadIsLocked());
            finish();
            return true;
        }
        return false;
    case CMD_TOGGLE_LINE_FAMILY:
    case CMD_TOGGLE_ENVELOPE_CURVE:
        if (!envelope)
            return false;
        m_mode.EnterPlainMode(cmd);
        // Lines and curve are two separate switches: toggling one does not touch the other.
        if (cmd == CMD_TOGGLE_LINE_FAMILY)
            envelope->WriteShowLines(!envelope->ReadShowLines());
        else
            envelope->WriteShowCurve(!envelope->ReadShowCurve());
        finish();
        return true;
    case CMD_EDIT_X_COORD:
        if (lParam == OC_START) {
            m_mode.EnterPlainMode(cmd);
            // Hint id 0 stands for no hint. The field starts with the present x, written with at
            // most four decimals.
            OpenObjValueDialog(cmd, 0, ResStr(TxtEditXTitle), FloatToStrTrim(GO.X, XDecimals), HelpCoordinates,
                               false);
            return true;
        }
        // The closing steps run whether or not the point could be moved, so an unusable input ends
        // the command as well.
        EditPointOnGraphX(GO);
        finish();
        return true;
    default:
        return false;
    }
}

// Shows the value dialog only if the mode change is accepted; otherwise nothing is opened. The
// call returns while the dialog is still up, so no result can be read after it. The value arrives
// with a later execution of the same cmd.
void THauptfenster::OpenObjValueDialog(int cmd, int hintId, const QString& caption, const QString& text,
                                       int helpContext, bool askFirst)
{
    if (!m_mode.SetNewModus(cmd, TSpBtn::None, true, askFirst))
        return;
    if (hintId > 0)
        ShowMyHint(hintId);
    // The function term, the interval count and the x coordinate all get their dialog from this
    // call, so caption, text and help context are set anew before it is shown.
    TWertEingabeDlg& dialog = m_termDialogs->WertEingabe();
    dialog.Prepare(caption, text, helpContext);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

// Works in three stages: evaluate the entered term to x, ask the graph for y, and turn the place
// into the carrier's parameter. Nothing is written until all three have succeeded, so every early
// return leaves the point where it was.
void THauptfenster::EditPointOnGraphX(TGeoObj& GO)
{
    // The point stays on its graph: the new x gives the graph's value there as y.
    IFunctionGraph* graph = GO.Parent.IsEmpty() ? nullptr : AsFunctionGraph(GO.Parent[0]);
    TTBaum term(&m_drawing->Terms(), Rad);
    term.BuildTree(m_executor.LastValueWStr);
    double x = 0.0, y = 0.0;
    if (!graph || !term.is_okay())
        return;
    // The term is checked a second time because one that parses can still fail when it is
    // evaluated. Infinite and undefined values are turned away for x and for y, so neither reaches
    // the parameter.
    term.Calculate(0.0, x);
    if (!term.is_okay() || !std::isfinite(x) || !graph->GetFunctionValue(x, y) || !std::isfinite(y))
        return;
    // The point keeps to its graph at the given place (a drag would round it to a pixel).
    auto* point = dynamic_cast<TGParentObj*>(&GO);
    // The first parent can be read without another check: with an empty parent list graph is null,
    // and the method has already returned.
    auto* carrier = dynamic_cast<TGLine*>(GO.Parent[0]);
    double param = 0.0;
    if (!point || !carrier || !carrier->GetParamFromCoords(x, y, param))
        return;
    // The parameter is what ties the point to its line. It is stored first, the point is updated
    // after it, and the descendants come last.
    point->SetBoundParam(param);
    GO.UpdateParams();
    m_drawing->UpdateAllDescendentsOf(&GO);
}

// Works as a switch: a locus shown as a standard curve goes back to its own form, another one is
// tested for a standard curve. Every path ends in drag mode.
void THauptfenster::StandardCurveCommand(TGeoObj& GO)
{
    TGeoObj* obj = &GO;
    // A recognised line, circle or conic stands for its locus.
    if ((obj->IsKindOf("TGOLLongLine") || obj->IsKindOf("TGOLCircle") || obj->IsKindOf("TGOLConic")) &&
        !obj->Parent.IsEmpty() && obj->Parent[0])
        obj = obj->Parent[0];
    TGLocLine* locus = LocusOf(*obj);
    if (!locus) {
        m_mode.Reset2DragMode();
        return;
    }
    // The number is kept because the pointer may not survive the question below.
    const int num = locus->GeoNum();
    if (locus->ReadIsStandardLine()) {
        // Read before the switch-off and used twice: with dependants the user is asked beforehand,
        // without them a notice follows afterwards. So one message appears in either case.
        const bool dependants = locus->SLChildrenCount() > 0;
        if (dependants && !Ui().Confirm(ResStr(TxtStandardCurveOffAsk), HelpStandardCurve)) {
            m_mode.Reset2DragMode();
            return;
        }
        // The question let messages run: the locus is looked up again.
        locus = dynamic_cast<TGLocLine*>(m_drawing->GetValidObj(num));
        if (!locus) {
            m_mode.Reset2DragMode();
            return;
        }
        // All three kinds are cleared, which saves finding out which one was set.
        locus->WriteIsStraightLine(false);
        locus->WriteIsCircle(false);
        locus->WriteIsConic(false);
        locus->WriteShowsAlways(true);
        // The remembered selection may be the recognised curve on which the command was called, so
        // it is dropped.
        m_mode.LastSelectedObjNum = 0;
        m_drawing->IsDirty = true;
        RepaintDrawing();
        if (!dependants)
            Ui().ShowInfo(ResStr(TxtStandardCurveOff), HelpStandardCurve);
    } else {
        int type = 0;
        // The test reports the kind it found through type, and just the matching flag is set. If
        // it fails, the drawing is not marked as changed.
        if (locus->Check4StandardLine(type)) {
            if (type == olsStraightLine)
                locus->WriteIsStraightLine(true);
            else if (type == olsCircle)
                locus->WriteIsCircle(true);
            else if (type == olsConic)
                locus->WriteIsConic(true);
            m_drawing->IsDirty = true;
            // Painted before the message, so the new curve is already visible while the box is
            // open.
            RepaintDrawing();
            Ui().ShowInfo(ResStr(TxtStandardCurveMade), HelpStandardCurve);
        } else {
            Ui().ShowWarning(ResStr(TxtStandardCurveNotMade), HelpStandardCurve);
        }
    }
    RepaintDrawing();
    m_mode.Reset2DragMode();
}

} // namespace planora
