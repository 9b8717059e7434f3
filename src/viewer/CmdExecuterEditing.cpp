// The viewer's editing commands: styles and locus switches from the context menu, the term,
// range, name and text dialogs, hiding, erasing, binding and releasing points, and the term
// object, function graph and text box made through a dialog. Every dialog runs modally through
// a runner while mouse input waits.
#include "viewer/CmdExecuter.h"

#include "constructions/GFunktion.h"
#include "constructions/GLocLine.h"
#include "constructions/GPolygon.h"
#include "dialogs/CoordDlg.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/RangeEditWin.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/TextWin.h"
#include "dialogs/ValidationResultWin.h"
#include "dialogs/ValueDlg.h"
#include "figures/GArea.h"
#include "mainwin/shared/ConstructionRoutines.h"
#include "model/GComment.h"
#include "model/GName.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/ScopedChange.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"

#include <QCheckBox>

namespace planora {

namespace {

// The size the centring arithmetic assumes for a dialog. It is not read from the dialog itself, so
// a changed dialog layout needs these two values changed as well.
constexpr int DialogWidth = 516;
constexpr int DialogHeight = 356;
constexpr int DialogOffset = 10;
// The value dialogs of the tool buttons (radius, angle, function graph) stand at this point of the
// drawing area, moved by the offset.
constexpr int ToolDialogX = 150;
constexpr int ToolDialogY = 100;
constexpr int WideLine = 3;

// Gives null for a null object and for one of another type, so callers test only the result.
TGLocLine* AsLocus(TGeoObj* GO) { return dynamic_cast<TGLocLine*>(GO); }

// The first line of a term field as plain text.
QString FirstLine(TTermEdit& edit)
{
    return edit.LineCount() > 0 ? edit.LineText(0).remove(u' ') : QString();
}

} // namespace

// Each runner is a replaceable function that captures this and reads FGeoListe when it is called,
// so it works on the drawing held at that moment. The commands below reach their dialogs through
// these runners alone.
void TCmdExecuter::InstallDefaultRunners()
{
    RunValueDialog = [this](int mode, TGeoObj* edited, QPoint pos) {
        TTermDialogAnswer answer;
        if (mode == CMD_EDIT_COORDS) {
            auto dlg = TKoordEingabeDlg::CreateWithData(FWinHandle, FHost.DialogOwner(), edited, FGeoListe.get(), pos,
                                                        mode);
            dlg->exec();
            // The fields are copied into the answer while the dialog still exists. Coordinates
            // fill both terms and leave the two constant flags false.
            answer = {dlg->FValidResult, FirstLine(*dlg->Edit1), FirstLine(*dlg->Edit2), false, false};
        } else {
            auto dlg = TWertEingabeDlg::CreateWithData(FWinHandle, FHost.DialogOwner(), edited, FGeoListe.get(), pos,
                                                       mode);
            dlg->exec();
            // One term only, so Term2 stays empty. The two flags are computed from the same editor
            // and tell MakeTermObject and ReadLinesAngle how the term is to be treated.
            answer = {dlg->FValidResult, FirstLine(*dlg->Edit1), {}, dlg->ConstantIn(*dlg->Edit1),
                      dlg->UnsignedConstantIn(*dlg->Edit1)};
        }
        return answer;
    };
    RunTermEditDialog = [this](TGeoObj* edited, QPoint pos) {
        TTermEditDlg::CreateWithData(FWinHandle, FHost.DialogOwner(), edited, FGeoListe.get(), pos, 74)->exec();
    };
    RunRangeDialog = [this](TGeoObj* number) { TRangeEditWin::CreateWithData(FHost.DialogOwner(), number)->exec(); };
    RunNameDialog = [this](TGeoObj* obj, QPoint centre) {
        TObjNameDlg dlg(FHost.DialogOwner(), TObjNameDlg::TBuild::Viewer);
        dlg.DisableAttributes();
        dlg.SetActObj(obj);
        dlg.SetPosCenteredTo(centre);
        dlg.exec();
    };
    RunTextWin = [this](TGComment* box, QPoint at) {
        auto win = TTextWin::CreateWithData(FHost.DialogOwner(), FGeoListe.get(), box, at);
        win->exec();
        // The window is held in a variable because its box is asked for after exec has returned.
        // EditTextObject takes a null result as the order to free the box.
        return win->ActComment();
    };
    RunResultWin = [this](bool success, bool linkOffered) {
        TValidationResultWin win(FHost.DialogOwner(), success, linkOffered, true);
        win.exec();
        // The check box is read only if the link was offered and the box exists; otherwise the
        // answer is false.
        return linkOffered && win.CB_GoToNext && win.CB_GoToNext->isChecked();
    };
}

// With the constants above this is the drawing-area point (160, 110) in screen coordinates.
QPoint TCmdExecuter::ToolDialogPos() const
{
    return ScreenOf(ToolDialogX + DialogOffset, ToolDialogY + DialogOffset);
}

QPoint TCmdExecuter::CentredDialogPos() const
{
    const QSize area = FHost.DrawAreaSize();
    // An area of 1000 by 700 gives the offset ((1000 - 516) / 2, (700 - 356) / 2) = (242, 172). In
    // an area smaller than the dialog the offset turns negative, so the dialog starts outside its
    // upper left corner: a width of 400 gives -58.
    return ScreenOf(0, 0) + QPoint((area.width() - DialogWidth) / 2, (area.height() - DialogHeight) / 2);
}

// --- the context menu's switches -------------------------------------------------------------

int TCmdExecuter::ApplyContextCommand(int cmd)
{
    TGeoObj* GO = Selected();
    if (!GO)
        return 0;
    // SetGraphTools takes a colour along with the style, so the object's present one is passed
    // back to keep it.
    const TColor own = GO->MyColour();
    switch (cmd) {
    case CMD_CHOOSE_COLOUR: GO->WriteMyColour(TColor(FPopupParam)); break;
    case CMD_POINT_SHAPE_MENU: GO->SetGraphTools(0, FPopupParam, 0, own); break;
    case CMD_LINE_STYLE_MENU: GO->SetGraphTools(FPopupParam, 0, 0, own); break;
    case CMD_PATTERN_MENU: GO->SetGraphTools(0, 0, FPopupParam, own); break;
    // Any width above 1 goes back to 1, and the rest become 3, so a line of width 2 turns thin
    // first.
    case CMD_TOGGLE_LINE_WIDTH: GO->SetMyLineWidth(GO->MyLineWidth() > 1 ? 1 : WideLine); break;
    case CMD_TOGGLE_DYNAMIC:
        if (TGLocLine* L = AsLocus(GO))
            L->WriteIsDynamic(!L->ReadIsDynamic());
        return 0;
    case CMD_TOGGLE_SPLINE:
        if (TGLocLine* L = AsLocus(GO))
            L->WriteIsSpline(!L->ReadIsSpline());
        break;
    default: return 0;
    }
    FHost.InvalidateDrawing();
    return 0;
}

// Works as a switch. If the selection's first parent is a locus already shown as a straight line
// or circle, that state is taken back on the parent. Otherwise the selection itself must be a
// locus, and it is tested for being one.
int TCmdExecuter::MakeStandardCurve()
{
    TGeoObj* GO = Selected();
    if (!GO)
        return 0;
    TGLocLine* parent = GO->Parent.Count() > 0 ? AsLocus(GO->Parent[0]) : nullptr;
    if (parent && parent->ReadIsStandardLine()) {
        if (parent->ReadIsStraightLine())
            parent->WriteIsStraightLine(false);
        else
            parent->WriteIsCircle(false);
    } else if (TGLocLine* L = AsLocus(GO)) {
        int kind = 0;
        // Check4StandardLine reports the recognised shape through kind. A locus that fits neither
        // shape is left as it is.
        if (L->Check4StandardLine(kind)) {
            if (kind == olsStraightLine)
                L->WriteIsStraightLine(true);
            else if (kind == olsCircle)
                L->WriteIsCircle(true);
        }
    }
    FHost.InvalidateDrawing();
    return 0;
}

// --- term dialogs ----------------------------------------------------------------------------

bool TCmdExecuter::ReadCirclesRadius()
{
    TTermDialogAnswer answer;
    {
        // The inner block limits Wait to the dialog's run, so the flag is released before the
        // answer is used.
        const TScopedSet wait(Wait, true);
        answer = RunValueDialog(CMD_RADIUS_CIRCLE, Selected(), ToolDialogPos());
    }
    // A cancelled dialog leaves the term buffer as it was, and the false result tells the caller
    // to stop.
    if (answer.Ok)
        SetTermBuf(answer.Term, false);
    return answer.Ok;
}

bool TCmdExecuter::ReadLinesAngle()
{
    TTermDialogAnswer answer;
    {
        const TScopedSet wait(Wait, true);
        answer = RunValueDialog(CMD_ANGLE_LINE, Selected(), ToolDialogPos());
    }
    if (answer.Ok)
        SetTermBuf(answer.Term, answer.UnsignedConstant);
    return answer.Ok;
}

int TCmdExecuter::MakeTermObject()
{
    TTermDialogAnswer answer;
    {
        const TScopedSet wait(Wait, true);
        answer = RunValueDialog(CMD_TERM_OBJECT, nullptr, CentredDialogPos());
    }
    int code = 0;
    // The drawing is tested after the dialog, not before, because the dialog's event loop may have
    // taken it away. On cancel code stays 0, and the mode is reset either way.
    if (answer.Ok && FGeoListe)
        FGeoListe->InsertObject(NewGeoObj<TGTermObj>(FGeoListe.get(), answer.Term, QString(), !answer.Constant, true),
                                code);
    Reset2DragMode();
    return code;
}

int TCmdExecuter::EditTerm()
{
    if (TGeoObj* GO = Selected()) {
        const TScopedSet wait(Wait, true);
        // The object is not touched again after the dialog, so no handle is kept for it here.
        RunTermEditDialog(GO, CentredDialogPos());
    }
    Reset2DragMode();
    return 0;
}

int TCmdExecuter::EditNumberRange()
{
    FPopupObj = FSelected;
    // The handle outlives the dialog where a raw pointer might not. It is resolved once to open
    // the dialog and again to update the objects that depend on the number.
    const TObjHandle number = FSelected;
    if (TGeoObj* GO = Resolve(number)) {
        const TScopedSet wait(Wait, true);
        RunRangeDialog(GO);
    }
    // The dialog's loop may have replaced the drawing.
    if (TGeoObj* GO = Resolve(number))
        FGeoListe->UpdateAllDescendentsOf(GO);
    return 0;
}

int TCmdExecuter::EditObjectTerm(int x, int y)
{
    // The selection comes first and the object of the context menu stands in when there is none.
    // Afterwards both handles name the same object.
    if (!Selected())
        FSelected = FPopupObj;
    FPopupObj = FSelected;
    TGeoObj* GO = PopupObj();
    if (!GO) {
        Reset2DragMode();
        return 0;
    }
    // The mode is copied because FModus may change while the dialog runs, and the answer must be
    // applied to the kind of edit that was started.
    const int mode = FModus;
    if (mode != CMD_EDIT_COORDS) {
        GO->scrx = x;
        GO->scry = y;
    }
    // The dialog opens beside the object that carries the value: the first parent for a radius,
    // the second for an angle, and the object itself if that parent is absent. An anchor at (100,
    // 80) puts the dialog at (110, 90) of the drawing area.
    const TGeoObj* anchor = GO;
    if (mode == CMD_EDIT_RADIUS && GO->Parent.Count() > 0)
        anchor = GO->Parent[0];
    else if (mode == CMD_EDIT_ANGLE && GO->Parent.Count() > 1)
        anchor = GO->Parent[1];
    const TPoint at = anchor->WinPos();
    const TObjHandle edited = FPopupObj;
    TTermDialogAnswer answer;
    {
        const TScopedSet wait(Wait, true);
        answer = RunValueDialog(mode, GO, ScreenOf(at.x + DialogOffset, at.y + DialogOffset));
    }
    // GO may have been freed during the dialog, so it is looked up again and a null result drops
    // the answer.
    GO = Resolve(edited);
    if (answer.Ok && GO) {
        // Each cast is guarded by the type test beside it. If mode and type do not match, the term
        // is ignored.
        if (mode == CMD_EDIT_RADIUS && GO->IsA<TGXCircle>())
            static_cast<TGXCircle*>(GO)->SetNewRadius(answer.Term);
        else if (mode == CMD_EDIT_ANGLE && GO->IsA<TGXLine>())
            static_cast<TGXLine*>(GO)->SetNewAngle(answer.Term);
        else if (mode == CMD_EDIT_COORDS && GO->IsA<TGXPoint>())
            static_cast<TGXPoint*>(GO)->SetNewCoords(answer.Term, answer.Term2);
        else if (mode == CMD_EDIT_FUNCTION && GO->IsA<TGFunktion>())
            static_cast<TGFunktion*>(GO)->WriteTermString(answer.Term);
        FGeoListe->UpdateAllObjects();
    }
    Reset2DragMode();
    return 0;
}

int TCmdExecuter::MakeFunctionGraph()
{
    TTermDialogAnswer answer;
    {
        const TScopedSet wait(Wait, true);
        answer = RunValueDialog(CMD_FUNCTION_GRAPH, Selected(), ToolDialogPos());
    }
    int code = 0;
    if (answer.Ok && FGeoListe)
        if (TGeoObj* graph = FGeoListe->InsertObject(NewGeoObj<TGFunktion>(FGeoListe.get(), answer.Term), code))
            graph->WriteShowsAlways(graph->ReadDataValid());
    Reset2DragMode();
    return code;
}

// --- text boxes and names --------------------------------------------------------------------

int TCmdExecuter::MakeComment()
{
    {
        const TScopedSet wait(Wait, true);
        // Null asks for a new box at the last mouse position. The returned box is not needed here,
        // since the window was given the drawing itself.
        RunTextWin(nullptr, ScreenOf(FLastMousePos.x(), FLastMousePos.y()));
    }
    FHost.RepaintDrawing();
    return 0;
}

void TCmdExecuter::EditTextObject(TGeoObj* T)
{
    auto* box = dynamic_cast<TGComment*>(T);
    if (!box)
        return;
    const TObjHandle handle = HandleOf(box);
    // The box is wiped before the window opens and is made visible again only in the branch that
    // keeps it.
    box->EraseIt();
    const TPoint at = box->WinPos();
    TGComment* left = nullptr;
    {
        const TScopedSet wait(Wait, true);
        left = RunTextWin(box, ScreenOf(at.x, at.y));
    }
    if (TGeoObj* still = Resolve(handle)) {
        if (!left)
            FGeoListe->FreeObject(still);
        else
            still->WriteShowsAlways(true);
    }
    FHost.RepaintDrawing();
}

void TCmdExecuter::EditObjectName(TGeoObj* O)
{
    // A filled area or a name label passes the request to its first parent. This has to precede
    // the text test below, so that a label is judged by its owner. A null parent is caught there
    // too.
    if (O && (O->IsExactly<TGArea>() || O->IsA<TGName>()) && O->Parent.Count() > 0)
        O = O->Parent[0];
    if (!O || O->IsA<TGTextObj>())
        return;
    // The mode reset may free objects, so O crosses it as a handle and the command ends quietly if
    // it is gone.
    const TObjHandle handle = HandleOf(O);
    Reset2DragMode();
    TGeoObj* GO = Resolve(handle);
    if (!GO)
        return;
    {
        const TScopedSet wait(Wait, true);
        RunNameDialog(GO, ScreenOf(FLastMousePos.x(), FLastMousePos.y()));
    }
    // A label the dialog made ("Name anzeigen") is drawn now, as the editor draws it.
    FHost.RepaintDrawing();
}

// --- hiding and erasing ----------------------------------------------------------------------

void TCmdExecuter::ToggleHidden(TGeoObj* O)
{
    if (!O || !FGeoListe)
        return;
    TGeoObjListe& D = *FGeoListe;
    if (IsCoordSysObject(*O)) {
        // The first object decides for the whole coordinate system. If it was hidden, indices 0 to
        // 2 are shown and the others stay hidden; if it was visible, all are hidden.
        const bool show = D.Count() > 0 && !D.Items(0)->ShowsAlways();
        for (int i = 0; i < D.CoSysCount(); ++i)
            D.Items(i)->WriteShowsAlways(i <= 2 && show);
    } else {
        TGeoObj* label = nullptr;
        // Must run before the object's own switch, because the test relies on it still being
        // visible. An object being hidden takes its label along, but showing it again does not
        // bring the label back.
        if (O->ShowsAlways() && O->HasNameObj(label) && label)
            label->WriteShowsAlways(false);
        O->WriteShowsAlways(!O->ShowsAlways());
        // A label that is switched on also shows its owner, so no name stands without its object.
        if (O->ShowsAlways() && O->IsA<TGName>() && O->Parent.Count() > 0 && O->Parent[0])
            O->Parent[0]->WriteShowsAlways(true);
    }
    FHost.InvalidateDrawing();
}

void TCmdExecuter::EraseObject(TGeoObj* O)
{
    if (!O || !FGeoListe)
        return;
    TGeoObjListe& D = *FGeoListe;
    const TObjHandle handle = HandleOf(O);
    if (!IsCoordSysObject(*O)) {
        O->WriteIsMarked(true);
        bool yes = true;
        // Marking comes first so that the count includes this object. A count of 1 erases without
        // asking, while 2 or more needs a Yes.
        if (D.MarkedObjCount() >= 2)
            yes = ShowMessageDlg(CommandRoutineText(CR_EraseMarked), MsgDlgType::Confirmation, MbYesNo) ==
                  ModalResult::Yes;
        O = Resolve(handle);
        if (O)
            O->WriteIsMarked(false);
        if (yes && O) {
            // A straight line or circle derived from a locus is erased through that locus, its
            // first parent.
            TGeoObj* target = O;
            if ((O->IsKindOf("TGOLLongLine") || O->IsKindOf("TGOLCircle")) && O->Parent.Count() > 0 && O->Parent[0])
                target = O->Parent[0];
            FSelected = {};
            const TGLocLine* locus = AsLocus(target);
            // A locus that is not dynamic is freed outright; everything else is only invalidated.
            if (locus && !locus->ReadIsDynamic())
                D.FreeObject(target);
            else
                D.InvalidateObject(target);
        }
    } else if (ShowMessageDlg(CommandRoutineText(CR_CoordSysOnlyHidden), MsgDlgType::Confirmation, MbYesNo) ==
               ModalResult::Yes) {
        ReleaseCoordSystem(D);
    }
    FHost.InvalidateDrawing();
}

// --- binding ---------------------------------------------------------------------------------

void TCmdExecuter::BindPoint(TGeoObj* PO, TGeoObj* L)
{
    auto* P = dynamic_cast<TGPoint*>(PO);
    if (!P || !L || !FGeoListe)
        return;
    // The check precedes the release, so a refused binding leaves the point on its old carrier.
    switch (CheckPointBinding(*P, *L)) {
    case TBindRefusal::Related:
        ShowMessageDlg(CommandRoutineText(CR_BindTooClose), MsgDlgType::Error, MbOK);
        return;
    case TBindRefusal::FixedSegment:
        ShowMessageDlg(CommandRoutineText(CR_BindFixedSegment), MsgDlgType::Information, MbOK);
        return;
    case TBindRefusal::None:
        break;
    }
    ReleasePoint(P);
    AttachPointToLine(*FGeoListe, *P, *L, FLastMousePos.x(), FLastMousePos.y());
    FHost.InvalidateDrawing();
}

// Does nothing unless the point is exactly a TGPoint whose first parent is a line or polygon.
// BindPoint can therefore call it for a point that is still free.
void TCmdExecuter::ReleasePoint(TGeoObj* PO)
{
    if (!PO || !PO->IsExactly<TGPoint>() || PO->Parent.Count() == 0 || !FGeoListe)
        return;
    TGeoObj* carrier = PO->Parent[0];
    if (!carrier || !(carrier->IsA<TGLine>() || carrier->IsA<TGPolygon>()))
        return;
    TGeoObjListe& D = *FGeoListe;
    // The loci are checked while the point still hangs on its carrier. The loop stops at
    // CoSysCount: with 5 coordinate objects and a last valid index of 12, it visits 12 down to 5.
    for (int i = D.LastValidObjIndex; i >= D.CoSysCount(); --i)
        if (TGLocLine* L = AsLocus(D.Items(i)))
            L->CheckOLState(PO);
    PO->Stops2BeChildOf(carrier);
    static_cast<TGPoint*>(PO)->CheckChildLinesCBDI();
}

} // namespace planora
