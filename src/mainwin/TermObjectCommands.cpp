// The objects whose only input is a term the value dialog left in LastValueWStr: the term object
// (79), which may show its value in degrees, and the function graph (230), which warns first when
// its curve will be hard to draw. Both are inserted, the mode ends, and the insertion is reported.
#include "mainwin/ConstructionCommands.h"

#include "constructions/GFunktion.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

namespace planora {

namespace {

constexpr int HelpBigVariation = 27005;

constexpr ResourceText termObjectTexts[] = {
    {TO_ShowInDegrees, u"Der eingegebene Term scheint einen Winkel bzw. eine Winkelsumme\r\nzu beschreiben. Soll der "
                       u"Termwert im Gradmaß angezeigt werden?"},
    {TO_BigVariation, u"Die eingegebene Funktion weist eine ziemlich große Variation im Funktionswerte-\r\nverlauf "
                      u"auf. Solche Funktionen sind für pixelorientierte Funktionenplotter schwer\r\nverdaulich, da "
                      u"ihre Darstellung sehr mühsam sein kann.\r\n\nBitte vergrößern Sie die Zeichnung bzw. "
                      u"verkleinern Sie den Anzeigebereich so, dass\r\nnur der Teil des Schaubildes dargestellt "
                      u"wird, der für Sie wirklich wichtig ist.\r\n\nWeitere Details hierzu finden Sie in der Hilfe "
                      u"zu Planora."},
};

// The static initialiser registers the defaults once, on the first call, so the texts are known
// before ResStr looks one up.
QString TermObjectText(TTermObjectText id)
{
    static const bool registered = [] {
        ResourceStrings::RegisterDefaults(termObjectTexts);
        return true;
    }();
    (void)registered;
    return ResStr(id);
}

// The question about degrees is asked only when the term is an angle term, because && stops before
// Confirm otherwise. The format must be set before the insertion, which moves T away.
int MakeTermObject(TCommandExecutor& ex, bool showTerm)
{
    TGeoObjListe& d = ex.Drawing();
    const QString& term = ex.LastValueWStr;
    auto T = NewGeoObj<TGTermObj>(&d, term, QString(), showTerm, true);
    if (IsAngleTerm(&d.Terms(), term) && Ui().Confirm(TermObjectText(TO_ShowInDegrees)))
        T->WriteOutFormat(tofDegrees);
    int code = 0;
    ex.InsertKeepCode(std::move(T), code);
    return code;
}

// The warning does not stop anything: whatever the user presses, the graph is inserted. The value
// table is updated afterwards, whatever code the insertion returned.
int MakeFunctionGraph(TCommandExecutor& ex)
{
    TGeoObjListe& d = ex.Drawing();
    auto F = NewGeoObj<TGFunktion>(&d, ex.LastValueWStr);
    if (F->IsTrigWithBigVariation())
        Ui().MessageDlg(TermObjectText(TO_BigVariation), MsgDlgType::Warning, MsgDlgBtn::OK | MsgDlgBtn::Help,
                        HelpBigVariation);
    F->WriteShowsAlways(true);
    int code = 0;
    ex.InsertKeepCode(std::move(F), code);
    ex.Host().ExecUpdateValueTable();
    return code;
}

} // namespace

// Fetches one text and discards it, just to trigger the registration of both.
void RegisterTermObjectTexts() { (void)TermObjectText(TO_ShowInDegrees); }

// False only for a foreign command. Without a drawing nothing is made, but the mode still ends and
// the answer is true.
bool ExecuteTermResult(TCommandExecutor& ex, int cmd, MsgParam lParam)
{
    if (cmd != CMD_TERM_OBJECT && cmd != CMD_FUNCTION_GRAPH)
        return false;
    int code = 0;
    // An lParam of 1 makes the term object show its term; the function graph ignores the value.
    if (ex.Host().ExecDrawing())
        code = cmd == CMD_TERM_OBJECT ? MakeTermObject(ex, lParam == 1) : MakeFunctionGraph(ex);
    // Drag mode returns before the report, as in CreateCoordPoint, so the error appears after the
    // command has ended.
    ex.Mode().Reset2DragMode();
    ex.ReportError(code);
    return true;
}

} // namespace planora
