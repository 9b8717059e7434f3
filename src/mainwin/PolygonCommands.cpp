// The executor's polygon commands: the triangle, the polygon collected vertex by vertex (closed on
// its first vertex or by a double click) and the regular polygon over two points.
#include "mainwin/ConstructionCommands.h"

#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GIntersection.h"
#include "primitives/GSegment.h"

#include <cmath>

namespace planora {

namespace {

// A segment whose first two parents are A and B (either order), searched from the last valid
// object down.
bool SegmentExists(TGeoObjListe& d, const TGeoObj* A, const TGeoObj* B)
{
    for (int i = d.LastValidObjIndex; i >= 0; --i) {
        const TGeoObj* GO = d.Items(i);
        // The count is tested first because the two parents are read by index below.
        if (!GO || !GO->IsA<TGShortLine>() || GO->Parent.Count() < 2)
            continue;
        const TGeoObj* p0 = GO->Parent[0];
        const TGeoObj* p1 = GO->Parent[1];
        if ((p0 == A && p1 == B) || (p0 == B && p1 == A))
            return true;
    }
    return false;
}

// New polygons are filled at once when the setting asks for it (an existing filling stays).
void AutoFill(TCommandExecutor& ex, TGeoObj* polygon)
{
    // Accepts null, so callers can pass on the result of a failed insertion directly.
    if (!polygon || !Settings().PolygonAutoFill)
        return;
    TGeoObj* filling = nullptr;
    if (polygon->IsA<TGLine>() && static_cast<TGLine*>(polygon)->IsFilled(filling))
        return;
    InsertArea(ex, polygon, true);
}

// One step of the polygon: close it, or take the last vertex and ask for the next one.
void PolygonProcedure(TCommandExecutor& ex, int cmd)
{
    TObjPtrList& S = ex.Mode().Start;
    const int n = S.Count();
    // Closed when the first vertex comes again after at least three others: A, B, C, A has n = 4.
    // A, B, A does not close and is treated as a repeated vertex below.
    if (n >= 4 && S[0] == S[n - 1]) {
        int ignored = 0;
        InsertSegment(ex, S[n - 2], S[n - 1], ignored);
        std::vector<TGeoObj*> vertices;
        // The repeated first vertex is copied too, so the polygon receives A, B, C, A. The copy is
        // made before S is cleared.
        for (int i = 0; i < n; ++i)
            vertices.push_back(S[i]);
        TGeoObj* polygon = ex.Insert(NewGeoObj<TGPolygon>(&ex.Drawing(), &vertices, true));
        AutoFill(ex, polygon);
        S.Clear();
        // The triangle shares this closing step but does not enter the polygon's finished mode.
        if (cmd == CMD_POLYGON)
            ex.Mode().EnterFinishedMode(TCommandMode::ModePolygonFinished, cmd);
        return;
    }
    if (n >= 2) {
        TGeoObj* last = S[n - 1];
        bool repeats = false;
        for (int i = 0; i < n - 1; ++i)
            repeats = repeats || S[i] == last;
        if (!repeats) {
            // A side that is already drawn, in either direction, is used again and not inserted
            // twice.
            if (!SegmentExists(ex.Drawing(), S[n - 2], last)) {
                int ignored = 0;
                InsertSegment(ex, S[n - 2], last, ignored);
            }
        } else {
            S.Delete(n - 1);
            // Offsets the increment below, so a rejected vertex leaves the expected count as it
            // was: 3 goes to 2 and back to 3.
            --S.ExpectedCount;
            Ui().ShowError(ConstructionText(CT_InputsNotDistinct));
        }
    }
    // Reached with no or one vertex as well; the command goes on asking for points until the
    // polygon is closed.
    ++S.ExpectedCount;
    S.ExpectedType = CG_POINT;
    ex.Host().ExecStartObjBlinking();
}

void Triangle(TCommandExecutor& ex)
{
    TGeoObj* A = ex.Input(0);
    TGeoObj* B = ex.Input(1);
    TGeoObj* C = ex.Input(2);
    if (!A || !B || !C)
        return;
    // Repeating A gives the list the closed form A, B, C, A that PolygonProcedure tests for.
    ex.Mode().Start.Add(A);
    int code = 0;
    InsertSegment(ex, A, B, code);
    InsertSegment(ex, B, C, code);
    InsertSegment(ex, C, A, code);
    PolygonProcedure(ex, CMD_TRIANGLE);
}

void RegularPolygon(TCommandExecutor& ex)
{
    TGeoObj* A = ex.Input(0);
    TGeoObj* B = ex.Input(1);
    const int n = RegularVertexCount(ex.LastValueWStr);
    if (!A || !B || n < TGRegPoly::MinVCount || n > TGRegPoly::MaxVCount)
        return;
    TGeoObjListe& d = ex.Drawing();
    int code = 0;
    TGeoObj* poly = ex.InsertKeepCode(NewGeoObj<TGRegPoly>(&d, A, B, n, false), code);
    // Only the polygon's own code is reported; those of the sides and vertices are dropped.
    ex.ErrorCode = code;
    if (code != 0 || !poly)
        return;
    int ignored = 0;
    InsertSegment(ex, A, B, ignored);
    TGeoObj* previous = B;
    // A and B are two of the n vertices, so n - 2 are added. For n = 5, k runs over 2, 3 and 4,
    // and the sides are AB, B2, 23, 34 and 4A.
    for (int k = 2; k <= n - 1; ++k) {
        TGeoObj* vertex = ex.InsertKeepCode(NewGeoObj<TGVertexPt>(&d, poly, k, true), ignored);
        // previous stays as it is, so the next side starts at the last vertex that was inserted.
        if (!vertex)
            continue;
        InsertSegment(ex, previous, vertex, ignored);
        previous = vertex;
    }
    InsertSegment(ex, previous, A, ignored);
    AutoFill(ex, poly);
}

} // namespace

int RegularVertexCount(const QString& text)
{
    double v = 0.0;
    // Second attempt for text the first parse rejects, with any decimal separator.
    if (!TryStrToFloat(text.trimmed(), v))
        v = StrToFloatAnySep(text.trimmed());
    if (!std::isfinite(v))
        return 0;
    // The sign is dropped and the value rounded, so "-5" gives 5 and "4.8" gives 5 too.
    return Round(std::fabs(v));
}

TGeoObj* InsertSegment(TCommandExecutor& ex, TGeoObj* A, TGeoObj* B, int& code)
{
    // code is not written on this path, so callers must set it before the call.
    if (!A || !B || A == B)
        return nullptr;
    return ex.InsertKeepCode(NewGeoObj<TGShortLine>(&ex.Drawing(), A, B, true), code);
}

TGeoObj* InsertArea(TCommandExecutor& ex, TGeoObj* boundary, bool orientation)
{
    int ignored = 0;
    // The insertion code is dropped; callers can judge success only by the returned pointer.
    return ex.InsertKeepCode(NewGeoObj<TGArea>(&ex.Drawing(), boundary, true, orientation), ignored);
}

void SaveInputsByNumber(TObjPtrList& inputs)
{
    std::vector<TGeoObj*> objects;
    for (int i = 0; i < inputs.Count(); ++i)
        objects.push_back(inputs[i]);
    inputs.Clear();
    for (TGeoObj* GO : objects)
        if (GO)
            inputs.AddNum(GO->GeoNum());
    inputs.SaveState();
    inputs.Clear();
    for (TGeoObj* GO : objects)
        if (GO)
            inputs.Add(GO);
}

bool RestoreInputsByNumber(TObjPtrList& inputs, const TGeoObjListe& drawing)
{
    inputs.RestoreState();
    std::vector<TGeoObj*> objects;
    bool complete = true;
    for (int i = 0; i < inputs.Count(); ++i) {
        // Looks each number up among the drawing's present objects, which need not be the ones
        // that were saved.
        TGeoObj* GO = drawing.GetValidObj(inputs.SafeGetGeoNum(i));
        complete = complete && GO != nullptr;
        objects.push_back(GO);
    }
    inputs.Clear();
    // All or nothing: if one object is gone, the list stays empty, since a shortened list would
    // shift the later inputs.
    if (!complete)
        return false;
    for (TGeoObj* GO : objects)
        inputs.Add(GO);
    return true;
}

bool ExecutePolygonCommand(TCommandExecutor& ex, int cmd)
{
    switch (cmd) {
    case CMD_TRIANGLE:
        Triangle(ex);
        return true;
    case CMD_POLYGON:
        PolygonProcedure(ex, cmd);
        return true;
    case CMD_REGULAR_POLYGON:
        RegularPolygon(ex);
        return true;
    default:
        return false;
    }
}

} // namespace planora
