// The conic commands whose inputs come one per execution: the conic through five points and the
// parabola from two points and their tangent directions (point, direction, point, direction).
#include "mainwin/ConstructionCommands.h"

#include "constructions/GConic.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"

namespace planora {

namespace {

// The same object twice would make a degenerate conic: the repeat is not kept.
bool DropRepeatedLastInput(TCommandExecutor& ex)
{
    TObjPtrList& S = ex.Mode().Start;
    const int n = S.Count();
    if (n < 2)
        return false;
    for (int i = 0; i < n - 1; ++i) {
        if (S[i] == S[n - 1]) {
            S.Delete(n - 1);
            Ui().ShowError(ConstructionText(CT_InputsNotDistinct));
            return true;
        }
    }
    return false;
}

void AskForMore(TCommandExecutor& ex, int kind)
{
    TObjPtrList& S = ex.Mode().Start;
    S.ExpectedCount = S.Count() + 1;
    S.ExpectedType = kind;
    ex.Host().ExecStartObjBlinking();
}

void FivePointConic(TCommandExecutor& ex)
{
    if (DropRepeatedLastInput(ex) || ex.InputCount() <= 4) {
        AskForMore(ex, CG_POINT);
        return;
    }
    ex.Insert(NewGeoObj<TGConic>(&ex.Drawing(), ex.Input(0), ex.Input(1), ex.Input(2), ex.Input(3), ex.Input(4),
                                 true));
    ex.Mode().EnterFinishedMode(TCommandMode::ModePolygonFinished, CMD_CONIC_5P);
}

void ParabolaFromTangents(TCommandExecutor& ex)
{
    if (DropRepeatedLastInput(ex) || ex.InputCount() <= 3) {
        const bool odd = ex.InputCount() % 2 == 1;
        AskForMore(ex, odd ? CG_STRAIGHT_LINE : CG_POINT);
        if (!odd)
            ex.Host().ExecShowHint(HintSecondParabolaPoint);
        return;
    }
    ex.Insert(NewGeoObj<TGParabelT>(&ex.Drawing(), ex.Input(0), ex.Input(2), ex.Input(1), ex.Input(3), true));
    ex.Mode().EnterFinishedMode(TCommandMode::ModePolygonFinished, CMD_PARABOLA_TANGENTS);
}

} // namespace

bool ExecuteConicCommand(TCommandExecutor& ex, int cmd)
{
    switch (cmd) {
    case CMD_CONIC_5P:
        FivePointConic(ex);
        return true;
    case CMD_PARABOLA_TANGENTS:
        ParabolaFromTangents(ex);
        return true;
    default:
        return false;
    }
}

} // namespace planora
