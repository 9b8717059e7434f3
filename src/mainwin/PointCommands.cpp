// The executor's point commands: base and lattice points, points on lines, intersections,
// binding and releasing points, making points free, merging, fixing and snapping them.
#include "mainwin/CommandExecutor.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/Picking.h"
#include "mainwin/shared/ConstructionRoutines.h"

#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "constructions/GLocLine.h"

#include "model/DerivedInterfaces.h"
#include "model/GName.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLine.h"
#include "primitives/GTermPoint.h"

#include <algorithm>

namespace planora {

namespace {

// Runs one point command on the executor's drawing. It keeps nothing but references and is built
// anew for each call, so whatever must last between commands lives in the executor's mode or in
// the drawing.
class PointCommands {
public:
    explicit PointCommands(TCommandExecutor& ex) : m_ex(ex), m_drawing(ex.Drawing()) {}

    // True means that cmd belongs to this group, not that it changed anything: missing inputs or a
    // refusal by the user also end in true.
    bool Run(int cmd)
    {
        switch (cmd) {
        case CMD_BASE_POINT:
            BasePoint();
            return true;
        case CMD_GRID_POINT:
            LatticePoint();
            return true;
        case CMD_POINT_ON_LINE:
            PointOnLine(m_ex.Input(0));
            return true;
        case CMD_INTERSECTION:
            Intersection(m_ex.Input(0), m_ex.Input(1));
            return true;
        case CMD_BIND_POINT:
            Bind(AsPoint(m_ex.Input(0)), m_ex.Input(1));
            return true;
        case CMD_RELEASE_POINT:
            Release(AsPoint(m_ex.Input(0)));
            return true;
        case CMD_MAKE_FREE_POINT:
            MakeFree(AsPoint(m_ex.Input(0)));
            return true;
        case CMD_MERGE_POINTS:
            Merge(AsPoint(m_ex.Input(0)), AsPoint(m_ex.Input(1)));
            return true;
        case CMD_FIX_POINT:
            Fix(AsPoint(m_ex.Input(0)));
            return true;
        case CMD_UNFIX_POINT:
            Unfix(AsPoint(m_ex.Input(0)));
            return true;
        case CMD_SNAP_TO_GRID:
            SnapToGrid(AsPoint(m_ex.Input(0)));
            return true;
        default:
            return false;
        }
    }

private:
    // Turns a missing input or one that is not a point into null, which the commands below take as
    // nothing to do.
    static TGPoint* AsPoint(TGeoObj* GO) { return GO && GO->IsA<TGPoint>() ? static_cast<TGPoint*>(GO) : nullptr; }
    [[nodiscard]] int ClickX() const { return m_ex.Host().LastXM(); }
    [[nodiscard]] int ClickY() const { return m_ex.Host().LastYM(); }

    TGPoint* NewFreePoint()
    {
        auto P = std::make_unique<TGPoint>();
        P->Init(&m_drawing, ClickX(), ClickY(), true);
        // Returns the object the executor hands back, not the one built here; null when the
        // insertion yields no point.
        return AsPoint(m_ex.Insert(std::move(P)));
    }

    void BasePoint()
    {
        if (!Settings().SmartPointCmd) {
            NewFreePoint();
            return;
        }
        std::vector<TGeoObj*> lines;
        // The return value is ignored on purpose: it may be an object that is no line, while the
        // list holds lines only. Its size decides: none gives a free point, one a bound point, two
        // their intersections.
        FindObjectsAt(m_drawing, ClickX(), ClickY(), CG_LINE, nullptr, lines);
        switch (lines.size()) {
        case 0:
            NewFreePoint();
            break;
        case 1:
            PointOnLine(lines[0]);
            break;
        case 2:
            Intersection(lines[0], lines[1]);
            break;
        default:
            // With three or more lines the choice would be ambiguous, so the user is told the
            // number and no point is created.
            Ui().ShowInfo(Format(ExecutorText(EX_ManyLinesCross), {int(lines.size())}));
            break;
        }
    }

    void LatticePoint()
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAsLatticePt(&m_drawing, ClickX(), ClickY(), true);
        m_ex.Insert(std::move(P));
    }

    void PointOnLine(TGeoObj* line)
    {
        // The point enters the drawing free and is bound afterwards. If Bind refuses or line is
        // null, it stays there as a free point.
        if (TGPoint* P = NewFreePoint())
            Bind(P, line);
    }

    // ----------------------------------------------------------------- intersections

    void Intersection(TGeoObj* A, TGeoObj* B)
    {
        // ErrorCode is written only when both inputs exist; otherwise it keeps its earlier value.
        if (A && B)
            m_ex.ErrorCode = InsertIntersections(m_drawing, A, B);
    }

    // ----------------------------------------------------------------- binding

    void Bind(TGPoint* P, TGeoObj* L) { BindAt(P, L, ClickX(), ClickY()); }

public:
    // Binds P to L; the drag to the line starts at the window position (x, y).
    void BindAt(TGPoint* P, TGeoObj* L, int x, int y)
    {
        if (P == nullptr || L == nullptr)
            return;
        // Checked before Release, so that a refused binding leaves P on its present line.
        switch (CheckPointBinding(*P, *L)) {
        case TBindRefusal::Related:
            Ui().ShowError(ExecutorText(EX_BindTooClose));
            return;
        case TBindRefusal::FixedSegment:
            Ui().ShowInfo(ExecutorText(EX_BindFixedSegment));
            return;
        case TBindRefusal::None:
            break;
        }
        // P must leave its old line before it gets a new one. False means the user chose to keep
        // the old binding, and then nothing may be attached.
        if (!Release(P))
            return;
        AttachPointToLine(m_drawing, *P, *L, x, y);
        // Release may have refreshed the buttons already, but that was before P had its new line.
        m_ex.Host().ExecRefreshAnimationButtons();
    }

private:

    // Releases a bound plain point from its line; false when the user keeps the binding.
    bool Release(TGPoint* P)
    {
        // True here means that no binding stands in the way. Null, a point of a derived class and
        // a point whose first parent is no line all pass unchanged, which lets BindAt go on with a
        // free point.
        if (P == nullptr || !P->IsExactly<TGPoint>() || P->Parent.Count() == 0 || !P->Parent[0]->IsA<TGLine>())
            return true;
        TGeoObj* tangent = nullptr;
        for (int i = 0; i < P->Children.Count(); ++i)
            if (TGeoObj* c = P->Children[i]; c && c->IsA<TGTangent>())
                tangent = c;
        if (tangent) {
            // Marked while the question is open, so the user can see which tangent would go; the
            // mark is removed on either answer.
            tangent->WriteIsMarked(true);
            const QString name = P->Name();
            const bool yes = Ui().MessageDlg(Format(ExecutorText(EX_ReleaseTangentPoint), {name, name}),
                                             MsgDlgType::Confirmation, MbYesNo) == ModalResult::Yes;
            tangent->WriteIsMarked(false);
            if (!yes) {
                m_ex.Host().ExecRefreshAnimationButtons();
                return false;
            }
            // The selection may still refer to the tangent, so it is emptied before the object is
            // freed.
            m_ex.Mode().Selected.clear();
            m_ex.Mode().LastSelectedObjNum = 0;
            m_drawing.FreeObject(tangent);
        }
        // A locus driven by P stops being dynamic once P leaves its carrier.
        for (int i = m_drawing.LastValidObjIndex; i >= m_drawing.CoSysCount(); --i)
            if (TGeoObj* GO = m_drawing.Items(i); GO->IsA<TGLocLine>())
                static_cast<TGLocLine*>(GO)->CheckOLState(P);
        // The loci were checked above, while P still hung on its line.
        P->ReleaseFromCarrier();
        P->CheckChildLinesCBDI();
        m_ex.Host().ExecRefreshAnimationButtons();
        return true;
    }

    // ----------------------------------------------------------------- free, merge

    void MakeFree(TGPoint* P)
    {
        if (P == nullptr)
            return;
        // A plain point only loses its line and stays the same object. Other kinds are replaced by
        // a new free point that takes over their children and name.
        if (P->IsExactly<TGPoint>()) {
            Release(P);
            return;
        }
        // Kept now because P is renamed or invalidated before the name is handed on.
        const QString oldName = P->Name();
        auto fresh = std::make_unique<TGPoint>();
        // Uses P's own screen position, not the click, so that the children do not jump.
        fresh->Init(&m_drawing, P->scrx, P->scry, true);
        int code = 0;   // not reported
        TGeoObj* inserted = m_ex.InsertKeepCode(std::move(fresh), code);
        // A merge with an equal point elsewhere would move it out of place: only a fresh point
        // standing directly behind P takes over.
        if (inserted == nullptr)
            return;
        const int at = m_drawing.IndexOf(P);
        const int now = m_drawing.IndexOf(inserted);
        // Puts the new point ahead of everything that stood behind P. With P at 5 and the new
        // point at 12, it moves to 6. An object that was not newly inserted keeps its place.
        if (code == ioInserted && now != at + 1)
            m_drawing.MoveObject(now, at + 1);
        auto* NP = static_cast<TGPoint*>(inserted);
        // Has to come before P is erased or invalidated, so that the children already hang on the
        // new point by then.
        NP->AdoptChildrenOf(P);
        // An intersection point stays in the drawing, hidden and under a new unique name; this
        // gives its old name free for the new point.
        if (P->IsExactly<TGIntersectPt>()) {
            P->EraseIt();
            P->WriteShowsAlways(false);
            P->PatchName(P->GetUniqueName(QStringLiteral("P")));
        } else {
            m_drawing.InvalidateObject(P);
        }
        NP->PatchName(oldName);
        m_drawing.UpdateAllDescendentsOf(NP);
    }

    void Merge(TGPoint* A, TGPoint* B)
    {
        if (A == nullptr || B == nullptr)
            return;
        // B takes over A's children. If B itself descends from A, it would end up depending on
        // itself, so the merge is refused before anything changes.
        if (A->IsAncestorOf(B)) {
            Ui().ShowWarning(Format(ExecutorText(EX_MergeCircular), {B->Name(), A->Name()}));
            return;
        }
        // A's name labels go first, or B would adopt them with the other children. Counting down
        // keeps the remaining indices valid if the list shrinks.
        for (int i = A->Children.Count() - 1; i >= 0; --i)
            if (TGeoObj* c = A->Children[i]; c && c->IsA<TGName>())
                m_drawing.InvalidateObject(c);
        B->AdoptChildrenOf(A);
        if (A->IsExactly<TGIntersectPt>()) {
            A->EraseIt();
            A->WriteShowsAlways(false);
        } else {
            m_drawing.InvalidateObject(A);
        }
        // B may stand behind A's former children.
        m_drawing.SortObjects();
        m_drawing.UpdateAllDescendentsOf(B);
        m_ex.Host().ExecRepaintDrawing();
    }

    // ----------------------------------------------------------------- fix, unfix, snap

    // The point at the old point's place takes over the selection; the old point is freed.
    TGPoint* TakeOverFrom(TGPoint* old, TGeoObj* fresh)
    {
        // A failed conversion ends here with the old point and the selection untouched.
        if (fresh == nullptr)
            return nullptr;
        auto* NP = static_cast<TGPoint*>(fresh);
        TCommandMode& mode = m_ex.Mode();
        // The last selected number, the hits and the collected inputs are all moved to the new
        // point, because the old one is freed below and must not be reachable from the mode.
        mode.LastSelectedObjNum = NP->GeoNum();
        std::replace(mode.Selected.begin(), mode.Selected.end(), static_cast<TGeoObj*>(old), fresh);
        for (int i = 0; i < mode.Start.Count(); ++i)
            if (mode.Start[i] == old)
                mode.Start.Put(i, fresh);
        NP->CheckChildLinesCBDI();
        m_drawing.UpdateAllDescendentsOf(NP);
        // Last, after every use of old; callers must not touch their own pointer to it afterwards.
        m_drawing.FreeObject(old);
        return NP;
    }

    TGPoint* Fix(TGPoint* P)
    {
        if (P == nullptr)
            return nullptr;
        // Null when the conversion gives no point; P then remains as it was.
        return TakeOverFrom(P, m_drawing.ConvertBase2CoordPt(P));
    }

    void Unfix(TGPoint* P)
    {
        if (P == nullptr)
            return;
        // Asked before the conversion, so a refusal leaves the drawing unchanged.
        if (P->IsInLoopOfCLSegments()) {
            Ui().ShowWarning(ExecutorText(EX_UnfixLoop));
            return;
        }
        TGeoObj* fresh = m_drawing.ConvertCoord2BasePt(P);
        // Runs while the old point still exists; TakeOverFrom frees it.
        if (fresh)
            static_cast<TGPoint*>(fresh)->CheckFriendlyLinks();
        TakeOverFrom(P, fresh);
    }

    void SnapToGrid(TGPoint* P)
    {
        if (P == nullptr)
            return;
        // Fix may free P, so the number is saved first and P is not used after that. This relies
        // on the converted point carrying the same number.
        const int num = P->GeoNum();
        if (P->IsExactly<TGPoint>())
            Fix(P);
        TGeoObj* GO = m_drawing.GetObj(num);
        // Also stops a plain point that could not be fixed, since it is not a TGXPoint.
        if (GO == nullptr || !GO->IsA<TGXPoint>())
            return;
        static_cast<TGXPoint*>(GO)->Clip2Grid();
        // The list must be filled for GO before DragObjects runs and reset once it is done.
        m_drawing.FillDragList(GO);
        m_drawing.DragObjects(ClickX(), ClickY(), false);
        m_drawing.ResetDragList(true);
        m_drawing.UpdateAllDescendentsOf(GO);
    }

    TCommandExecutor& m_ex;
    TGeoObjListe& m_drawing;
};

} // namespace

bool ExecutePointCommand(TCommandExecutor& ex, int cmd)
{
    return PointCommands(ex).Run(cmd);
}

} // namespace planora

namespace planora {

// Same checks, questions and release as the bind command, but from a given window position instead
// of the last click. The caller gets no word of a refusal.
void BindPointAt(TCommandExecutor& ex, TGPoint* P, TGeoObj* line, int x, int y)
{
    PointCommands(ex).BindAt(P, line, x, y);
}

} // namespace planora
