/*
 * Turns mouse, key and popup input on a drawing into commands. SetModus chooses a mode and lays
 * out the inputs it needs, mouse moves find the object under the pointer, and presses fill the
 * inputs in turn until ExecuteCommand can run the command, after which the mode usually falls back
 * to dragging. Between events objects are held as handles of number and generation, which Resolve
 * turns back into pointers, so a replaced drawing leaves no stale pointer behind. While a window
 * opened from here is modal, Wait makes the move, press and release handlers return at once.
 */
#include "viewer/CmdExecuter.h"

#include "constructions/GCheckControl.h"
#include "constructions/GLocLine.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "mainwin/shared/InsertResultTexts.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GeoConstants.h"
#include "model/GParentObj.h"
#include "model/GTermObj.h"
#include "model/GTextObj.h"
#include "platform/ScopedChange.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "support/TextHelpers.h"
#include "viewer/ViewerWindows.h"

#include <QListWidget>
#include <algorithm>
#include <array>

namespace planora {

namespace {

constexpr int CursorHand = 1;
constexpr int CursorCross = 3;
constexpr int CursorCrossCircle = 4;

bool IsAnimationMode(int m) { return m == CMD_ANI_BACKWARD || m == CMD_ANI_FORWARD; }

// The input kinds for which TakeInput creates a new point when the press hit no object.
bool MayBeFreePoint(int kind)
{
    return kind == CG_POINT || kind == CG_SEGMENT_OR_POINT || kind == CG_VECTOR_OR_POINT || kind == CG_ANGLE_OR_POINT;
}

int RunSelectWinModally(const QStringList& names, QPoint at)
{
    TSelectWin win;
    win.ListBox()->addItems(names);
    win.ListBox()->setCurrentRow(0);
    win.move(at);
    if (win.exec() != QDialog::Accepted)
        return -1;
    // The row is an index into names, which SelectFromList relies on. Both a dismissed window and
    // a list without a current row give -1.
    return win.ListBox()->currentRow();
}

// Commands after which ExecuteCommand stays in the mode instead of going back to drag mode. The
// search is linear, so the order carries no meaning.
constexpr std::array<int, 12> ViewerKeepModeCmds{0, 65, 66, 67, 74, 79, 129, 131, 139, 145, 157, 230};

} // namespace

bool TExecNumberStepper::AdjustValue()
{
    // The handle is resolved anew on each call, so a number that has since gone gives false. The
    // class test must come before the static_cast, which checks nothing itself.
    TGeoObj* GO = m_ex.Resolve(number);
    return GO && GO->IsA<TGNumberObj>() && static_cast<TGNumberObj*>(GO)->AdjustValue();
}

bool IsViewerKeepModeCmd(int cmd)
{
    return std::find(ViewerKeepModeCmds.begin(), ViewerKeepModeCmds.end(), cmd) != ViewerKeepModeCmds.end();
}

TCmdExecuter::TCmdExecuter(TCmdExecuterHost& host, HostWindow* winHandle)
    : RunSelectWin(RunSelectWinModally), FHost(host), FWinHandle(winHandle),
      FGeoTimer(TGeoTimer::GeoCreate(this, nullptr, winHandle))
{
    InstallDefaultRunners();
}

// Goes through FreeGeoListe so that the timer lets go of the drawing while it still exists.
TCmdExecuter::~TCmdExecuter() { FreeGeoListe(); }

void TCmdExecuter::SetGeoListe(std::unique_ptr<TGeoObjListe> drawing)
{
    // The old drawing is released completely before the new one is taken over. FModus is not
    // touched, but the input list is now empty, so GetNextExpType asks for draggable objects until
    // a mode change fills the list again. A null drawing leaves the timer detached.
    FreeGeoListe();
    FGeoListe = std::move(drawing);
    if (FGeoListe)
        FGeoTimer->Reset(&FTimerDrawing);
}

void TCmdExecuter::FreeGeoListe()
{
    // The order matters: first the timer is detached, then the handles lapse, and only then is the
    // drawing destroyed.
    FGeoTimer->Reset(nullptr);
    ForgetObjects();
    FGeoListe.reset();
}

void TCmdExecuter::ForgetObjects()
{
    // Every handle taken from the old drawing lapses at once.
    ++FGeneration;
    // The selected, preselected and popup handles need no clearing of their own, because Resolve
    // rejects their old generation. A handle to object 7 from generation 3 stays dead in
    // generation 4, even if the new drawing has an object 7.
    InpList.clear();
    SelObjList.clear();
    NextIObjIndex = -1;
}

TObjHandle TCmdExecuter::HandleOf(const TGeoObj* GO) const
{
    return GO && FGeoListe ? TObjHandle{GO->GeoNum(), FGeneration} : TObjHandle{};
}

TGeoObj* TCmdExecuter::Resolve(TObjHandle h) const
{
    // Number 0 marks an empty handle. The returned pointer is good only until something may erase
    // objects, so code that opens a window must resolve again afterwards.
    if (!FGeoListe || h.num == 0 || h.generation != FGeneration)
        return nullptr;
    return FGeoListe->GetValidObj(h.num);
}

// --- modes and inputs -----------------------------------------------------------------------

void TCmdExecuter::SetModus(int M)
{
    // Choosing the current mode again changes nothing, so inputs already taken are kept.
    if (M == FModus)
        return;
    FModus = M;
    // An animation mode returns early and leaves the input list and the preselection of the
    // previous mode as they were.
    if (IsAnimationMode(M)) {
        SendHostMessage(FWinHandle, MSG_VIEWER_ANI_BUTTONS, M, 0);
        StartAnimation(M);
        return;
    }
    if (FGeoListe)
        FGeoListe->AnimationRunning = false;
    FPreSelected = {};
    if (FGeoListe) {
        FGeoListe->WriteIsDoubleBuffered(UseDoubleBuffer);
        Last2Show = FGeoListe->LastValidObjIndex;
    }
    // Except for a macro, this also empties FSelected, so a caller that needs the selection
    // afterwards has to set it again, as DoubleClickProc does.
    InitInputList(M);
    // Starts recording a locus line. In this class a press at state 3 raises it to 4, the release
    // at 4 finishes the line and returns to 0, and Break2DragMode abandons the recording.
    if ((M == CMD_LOCUS || M == CMD_ENVELOPE) && Settings().LocusRecState == 0)
        Settings().LocusRecState = 1;
}

int TCmdExecuter::GetNextExpType() const
{
    if (FModus == CMD_DRAG_MODE || InpList.empty())
        return CG_DRAGGABLE;
    // When all inputs are filled, -1 is returned as the kind, which stands for no expected input.
    if (NextIObjIndex < 0 || NextIObjIndex >= int(InpList.size()))
        return -1;
    return InpList[std::size_t(NextIObjIndex)].exp_type;
}

TGeoObj* TCmdExecuter::GetInputObj(int i) const
{
    // Null covers three cases: an index out of range, an input not filled yet and an object that
    // has gone since.
    return i >= 0 && i < int(InpList.size()) ? Resolve(InpList[std::size_t(i)].sel_obj) : nullptr;
}

// An empty list counts as complete, so a command without inputs runs on the first press.
bool TCmdExecuter::CommandComplete() const { return InpList.empty() || NextIObjIndex >= int(InpList.size()); }

void TCmdExecuter::ClearInpList()
{
    InpList.clear();
    // With -1 no input is waiting, and both TakeInput and TakeObject refuse to store anything.
    NextIObjIndex = -1;
}

void TCmdExecuter::SetInputKinds(const std::vector<int>& kinds)
{
    ClearInpList();
    for (int kind : kinds)
        AddInput(kind);
    if (!InpList.empty())
        NextIObjIndex = 0;
}

void TCmdExecuter::InitInputList(int Cmd)
{
    ClearInpList();
    if (Cmd == CMD_RUN_MACRO)
        return; // a macro's start objects come with the macros
    // Handing the timer its own drawing resets it without detaching it, whereas nullptr would
    // detach it.
    FGeoTimer->Reset(FGeoTimer->Drawing());
    FSelected = {};
    // A command missing from the table ends up with an empty list and so counts as complete.
    const int rowIndex = FCmdTable.FindRow(Cmd);
    if (rowIndex < 0)
        return;
    if (Cmd == CMD_CHECK_SOLUTION) {
        AddCheckInputs();
    } else {
        const TCmdRow& row = FCmdTable.Row(rowIndex);
        // The first kind that is not positive ends the row. The angle command drops its third
        // input unless FTermIsUSC is set, so a row of three kinds then asks for two objects.
        for (int k = 0; k < CommandInputCount && row.Input[std::size_t(k)] > 0; ++k) {
            if (Cmd == CMD_ANGLE_LINE && k == 2 && !FTermIsUSC)
                break;
            AddInput(row.Input[std::size_t(k)]);
        }
    }
    if (!InpList.empty())
        NextIObjIndex = 0;
}

void TCmdExecuter::AddCheckInputs()
{
    const auto* check = FGeoListe ? dynamic_cast<const TGCheckControl*>(FGeoListe->CheckControl()) : nullptr;
    if (!check)
        return;
    for (const QString& line : check->VarLines()) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" is looked up with an empty type. Only positive codes add an input, so
        // an input's position can differ from its line's position in the check.
        const int kind = CheckVarTypeCode(eq < 0 ? QString() : line.mid(eq + 1).trimmed());
        if (kind > 0)
            AddInput(kind);
    }
}

TGeoObj* TCmdExecuter::GetMousedObject(int x, int y, int kind)
{
    // While a modal window runs, the candidates it was opened for stay as they are.
    if (!FGeoListe || Wait)
        return nullptr;
    SelObjList.clear();
    // Guards the division below. Written as a negated comparison so that NaN is refused as well;
    // the candidate list is already empty by then.
    if (!(FGeoListe->e1x() > 0))
        return nullptr;
    TGeoObjListe& D = *FGeoListe;
    double lx = 0;
    double ly = 0;
    D.GetLogCoords(x, y, lx, ly);
    // Converts the catch distance to the drawing's units, so the catch radius on screen stays the
    // same at every zoom: a distance of 8 at a scale of 40 gives 0.2.
    const double tolerance = Settings().CatchDistance / D.e1x();
    std::vector<TGeoObj*> found;
    for (int i = 0; i <= D.LastValidObjIndex; ++i) {
        TGeoObj* GO = D.Items(i);
        // The negated comparison also rejects an object whose distance is NaN.
        if (!GO || !GO->ReadIsVisible() || !(GO->Dist(lx, ly) < tolerance) || !GO->IsCompatibleWith(kind))
            continue;
        // Before the first entry that does not go ahead of the new object's class.
        auto at = std::find_if(found.begin(), found.end(),
                               [GO](const TGeoObj* e) { return !e->IsPriorTo(GO->GetClassInfo()); });
        found.insert(at, GO);
    }
    // Stored as handles because the list outlives this call and objects may be erased before the
    // next press reads it.
    SelObjList.reserve(found.size());
    for (const TGeoObj* GO : found)
        SelObjList.push_back(HandleOf(GO));
    return found.empty() ? nullptr : found.front();
}

std::vector<TGeoObj*> TCmdExecuter::Candidates() const
{
    std::vector<TGeoObj*> result;
    // Erased objects drop out while the order stays, so the result can be shorter than SelObjList.
    for (const TObjHandle& h : SelObjList)
        if (TGeoObj* GO = Resolve(h))
            result.push_back(GO);
    return result;
}

TGeoObj* TCmdExecuter::SelectFromList(int x, int y)
{
    const std::vector<TGeoObj*> candidates = Candidates();
    // Nothing to choose between: no window.
    if (candidates.size() < 2)
        return candidates.empty() ? nullptr : candidates.front();
    QStringList names;
    // Filled in step with names, so the chosen row indexes both lists.
    std::vector<TObjHandle> handles;
    for (const TGeoObj* GO : candidates) {
        names << GO->ReadName();
        handles.push_back(HandleOf(GO));
    }
    int chosen = -1;
    {
        // The window runs its own event loop; mouse events arriving meanwhile must not start
        // another command or change the candidates.
        const TScopedSet wait(Wait, true);
        chosen = RunSelectWin ? RunSelectWin(names, FHost.DrawAreaToScreen(QPoint(x, y))) : -1;
    }
    // The window's loop may have erased the object or reloaded the drawing: ask its handle.
    return chosen >= 0 && chosen < int(handles.size()) ? Resolve(handles[std::size_t(chosen)]) : nullptr;
}

void TCmdExecuter::ChooseSelected(int x, int y)
{
    const std::vector<TGeoObj*> candidates = Candidates();
    if (candidates.empty()) {
        FSelected = {};
    } else if (candidates.size() == 1) {
        FSelected = HandleOf(candidates.front());
    } else if (candidates[0]->IsA<TGPoint>() && candidates[1]->IsA<TGPoint>()) {
        TGeoObj* pre = PreSelected();
        // Points lying on each other take two presses: the first asks which one is meant and
        // selects nothing, the second picks it up. Testing the number and not the pointer
        // separates "nothing preselected" from "preselected but erased since". If the window is
        // dismissed the handle stays empty, and the next press asks again.
        if (FPreSelected.num == 0) {
            FSelected = {};
            FPreSelected = HandleOf(SelectFromList(x, y));
        } else if (!pre || std::find(candidates.begin(), candidates.end(), pre) == candidates.end()) {
            // The preselected point has gone or lies elsewhere, so the front candidate is taken.
            FSelected = HandleOf(candidates.front());
        } else {
            FSelected = FPreSelected;
            // Used up: the next press on stacked points asks again.
            FPreSelected = {};
        }
    } else {
        FSelected = HandleOf(candidates.front());
    }
}

bool TCmdExecuter::TakeObject(TGeoObj* GO)
{
    if (!GO || NextIObjIndex < 0 || NextIObjIndex >= int(InpList.size()))
        return false;
    // Stores into the waiting input and moves on by one. False means that GO was null or no input
    // was waiting. Whether the same object already fills another input is not checked here.
    InpList[std::size_t(NextIObjIndex)].sel_obj = HandleOf(GO);
    GO->InitBlinking(true);
    ++NextIObjIndex;
    // The inputs taken so far blink while the command waits for more.
    if (!CommandComplete())
        FGeoTimer->InitObjBlinking(&FTimerDrawing);
    return true;
}

void TCmdExecuter::TakeInput(int x, int y)
{
    FLastMousePos = QPoint(x, y);
    if (!FGeoListe || NextIObjIndex < 0 || NextIObjIndex >= int(InpList.size()))
        return;
    const int K = InpList[std::size_t(NextIObjIndex)].exp_type;
    const int remaining = int(InpList.size()) - NextIObjIndex;
    TGeoObj* sel = Selected();
    // Nothing was hit: only kinds that accept a point go on, and the new point becomes both the
    // selection and the input.
    if (!sel) {
        if (!MayBeFreePoint(K))
            return;
        auto point = std::make_unique<TGPoint>();
        point->Init(FGeoListe.get(), x, y, true);
        int code = 0;
        // The drawing takes ownership of the point, so from here on only the returned pointer is
        // used; if it is null, no input is filled.
        TGeoObj* inserted = FGeoListe->InsertObject(std::move(point), code);
        FSelected = HandleOf(inserted);
        TakeObject(inserted);
        return;
    }
    if (K == CG_SEGMENT_OR_POINT && sel->IsA<TGShortLine>()) {
        // Both end points, but only into inputs that exist.
        if (remaining >= 2 && sel->Parent.Count() >= 2) {
            TakeObject(sel->Parent.Items(0));
            TakeObject(sel->Parent.Items(1));
        }
        return;
    }
    if (K == CG_MAPPABLE && sel->IsA<TGArea>()) {
        // The area's single parent is taken in its place. An area with several parents fills
        // nothing, and the input goes on waiting.
        if (sel->Parent.Count() == 1)
            TakeObject(sel->Parent.Items(0));
        return;
    }
    if (K == CG_ANGLE_OR_POINT && sel->IsA<TGAngle>()) {
        // An angle stands for its three points and needs three open inputs. With two left the
        // press is ignored, so the command is never half filled from one angle.
        if (remaining >= 3 && sel->Parent.Count() >= 3)
            for (int i = 0; i < 3; ++i)
                TakeObject(sel->Parent.Items(i));
        return;
    }
    const std::vector<TGeoObj*> candidates = Candidates();
    if (candidates.size() > 1) {
        // Dismissing the window empties FSelected, so nothing is taken below and the input keeps
        // waiting. For an intersection, if the front candidate is already the first input, the
        // next one is used: with candidates a, b and first input a, b is taken.
        if (FModus == ViewerPickDialogCmd)
            FSelected = HandleOf(SelectFromList(x, y));
        else if (FModus == CMD_INTERSECTION && NextIObjIndex == 1 && candidates[0] == GetInputObj(0))
            FSelected = HandleOf(candidates[1]);
    }
    // Resolved again rather than using sel, since the selection may have changed above and the
    // window may have erased the object.
    TakeObject(Selected());
}

void TCmdExecuter::ProcessPopupObj(TGeoObj* O, int A)
{
    FSelected = HandleOf(O);
    FPopupObj = FSelected;
    // With no candidates left, TakeInput has nothing to choose between and takes the object picked
    // in the popup.
    SelObjList.clear();
    FPopupParam = A;
    TakeInput(FLastMousePos.x(), FLastMousePos.y());
    if (CommandComplete())
        ExecuteCommand(FLastMousePos.x(), FLastMousePos.y());
}

// --- mouse and keys -------------------------------------------------------------------------

void TCmdExecuter::MouseMoveProc(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!FGeoListe || Wait)
        return;
    TGeoObjListe& D = *FGeoListe;
    TGeoObj* sel = Selected();
    if (!(buttons & Qt::LeftButton)) {
        // The selection follows the mouse only while the left button is up; during a drag it stays
        // on the object that was pressed.
        FSelected = HandleOf(GetMousedObject(x, y, GetNextExpType()));
        UpdateCursor(shift);
    } else if (sel) {
        // Dragging the coordinate system, which sits at index 0, slides the whole drawing. The
        // distance is measured from the previous event.
        if (D.CoSysCount() > 0 && sel == D.Items(0)) {
            D.Slide(x - FLastMousePos.x(), y - FLastMousePos.y());
            FHost.RepaintDrawing();
        } else if (FModus == CMD_DRAG_MODE) {
            // The drag paints the drawing from scratch; drawing it over that again would darken
            // every antialiased edge.
            D.DragObjects(x, y, shift.testFlag(Qt::ControlModifier));
            TellCutObjects();
        }
    } else if (shift.testFlag(Qt::ShiftModifier)) {
        D.Slide(x - FLastMousePos.x(), y - FLastMousePos.y());
        FCursor = CursorHand;
        FHost.SetDrawCursor(FCursor);
        FHost.RepaintDrawing();
    }
    // Updated last because the slides above need the previous position.
    FLastMousePos = QPoint(x, y);
}

void TCmdExecuter::DragModeDown(Qt::KeyboardModifiers shift, int x, int y)
{
    ChooseSelected(x, y);
    TGeoObj* sel = Selected();
    if (!sel) {
        FCursor = shift.testFlag(Qt::ShiftModifier) ? CursorHand : 0;
        FHost.SetDrawCursor(FCursor);
        return;
    }
    // The drawing is not tested here; MouseDownProc has done so before calling.
    TGeoObjListe& D = *FGeoListe;
    D.WriteLastMousePos(TPoint{x, y});
    D.FillDragList(sel);
    if (sel->IsA<TGNumberObj>()) {
        FNumberStepper.number = HandleOf(sel);
        if (FGeoTimer->InitNumberAdjust(&FNumberStepper))
            FHost.RepaintDrawing();
    } else if (auto* comment = dynamic_cast<TGComment*>(sel)) {
        // Tag 0 means the press hit no link, so the box itself starts to move. Other links wait
        // for the double click.
        const int tag = comment->GetLinkTagFromWinPos(D.LastMousePos());
        if (tag == 0)
            comment->InitMoving(x, y);
        else if (tag == LinkTagExpand)
            comment->Expand();
        else if (tag == LinkTagCollapse)
            comment->Collapse();
        if (tag > 0)
            FHost.RepaintDrawing();
    } else if (auto* text = dynamic_cast<TGTextObj*>(sel)) {
        text->InitMoving(x, y);
    }
    if (Settings().LocusRecState == 3)
        Settings().LocusRecState = 4;
}

void TCmdExecuter::MouseDownProc(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton || !FGeoListe || Wait)
        return;
    if (FModus == CMD_RUN_MACRO) {
        // Without a chosen macro there is nothing to collect inputs for, so the press leaves the
        // mode.
        if (MakNum >= 0) {
            TakeInput(x, y);
            if (CommandComplete())
                ExecuteCommand(x, y);
        } else {
            Reset2DragMode();
        }
    } else if (FModus == CMD_DRAG_MODE) {
        DragModeDown(shift, x, y);
    } else if (FModus == CMD_MENU_OPEN || FModus == CMD_CHOOSE_MACRO || IsAnimationMode(FModus)) {
        Reset2DragMode();
    } else {
        TakeInput(x, y);
        if (CommandComplete())
            ExecuteCommand(x, y);
    }
    FLastMousePos = QPoint(x, y);
}

void TCmdExecuter::MouseUpProc(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TGeoObj* sel = Selected();
    if (FModus != CMD_DRAG_MODE || !sel || !FGeoListe || Wait)
        return;
    TGeoObjListe& D = *FGeoListe;
    // Ends the number adjustment that a press on a number may have started.
    FGeoTimer->Reset(FGeoTimer->Drawing());
    if (auto* text = dynamic_cast<TGTextObj*>(sel))
        text->SetNewRelativPos();
    if (Settings().LocusRecState == 4) {
        TGeoObj* last = D.LastValidObjIndex >= 0 ? D.Items(D.LastValidObjIndex) : nullptr;
        if (auto* locus = dynamic_cast<TGLocLine*>(last)) {
            const auto* generator = dynamic_cast<const TGParentObj*>(locus->Generator());
            TGeoObj* line = nullptr;
            // Bit 1 of the status asks for a dynamic line, bit 2 for a spline. A status of 3 with
            // a generator not bound to a line gives a spline that is not dynamic.
            locus->WriteIsDynamic((D.NewLocLineStatus() & 1) != 0 && generator && generator->IsLineBound(line));
            locus->WriteIsSpline((D.NewLocLineStatus() & 2) != 0);
            FHost.InvalidateDrawing();
        }
        // Recording ends even if the last object turned out to be no locus line.
        Settings().LocusRecState = 0;
    }
    D.ResetDragList(true);
    D.AutoUpdateLocLines();
    // The candidates of the last move stood where the drag began: a press here before the mouse
    // moves again chooses among what lies here now.
    GetMousedObject(x, y, GetNextExpType());
    FSelected = {};
}

void TCmdExecuter::DoubleClickProc()
{
    if (FModus != CMD_DRAG_MODE || !FGeoListe)
        return;
    // The release before the double click let go of the object: the one under the mouse counts.
    TGeoObj* sel = Selected();
    if (!sel)
        sel = GetMousedObject(FLastMousePos.x(), FLastMousePos.y(), CG_DRAGGABLE);
    if (!sel)
        return;
    // The link message reads the selected box.
    FSelected = HandleOf(sel);
    if (sel->IsA<TGTermObj>()) {
        SetModus(CMD_EDIT_TERM);
    } else if (auto* comment = dynamic_cast<TGComment*>(sel)) {
        const int tag = comment->GetLinkTagFromWinPos(FGeoListe->LastMousePos());
        if (tag != 0 && tag != LinkTagExpand && tag != LinkTagCollapse)
            SendHostMessage(FWinHandle, MSG_VIEWER_LINK, tag, 0);
        else if (tag == 0 && !comment->IsDynamic())
            SetModus(CMD_NAME_OBJECT);
    } else {
        SetModus(CMD_NAME_OBJECT);
    }
    // Setting the mode let go of it.
    FSelected = HandleOf(sel);
    ExecuteCommand(0, 0);
}

void TCmdExecuter::KeyPressedProc(QChar key, Qt::KeyboardModifiers shift)
{
    // Keys act only during an animation; "+" and "-" also need an animation source.
    if (!IsAnimationMode(FModus))
        return;
    if (key == u'*') {
        // Directly: the animation button keeps its picture.
        FModus = FModus == CMD_ANI_BACKWARD ? CMD_ANI_FORWARD : CMD_ANI_BACKWARD;
        return;
    }
    TGParentObj* source = FGeoListe ? FGeoListe->AnimationSource() : nullptr;
    if (!source)
        return;
    if (key == u'+')
        source->ChangeAniSpeed(1.5);
    else if (key == u'-')
        source->ChangeAniSpeed(0.666);
}

void TCmdExecuter::UpdateCursor(Qt::KeyboardModifiers shift)
{
    TGeoObj* sel = Selected();
    if (FModus == CMD_DRAG_MODE)
        FCursor = sel ? sel->GetMatchingCursor(TPoint{FLastMousePos.x(), FLastMousePos.y()})
                      : (shift.testFlag(Qt::ShiftModifier) ? CursorHand : 0);
    else if (FModus == CMD_ANI_FORWARD)
        FCursor = 0;
    else
        FCursor = sel && sel->IsCompatibleWith(GetNextExpType()) ? CursorCrossCircle : CursorCross;
    FHost.SetDrawCursor(FCursor);
}

void TCmdExecuter::Reset2DragMode()
{
    FHost.ReleaseToolButtons();
    FGeoTimer->Reset(FGeoTimer->Drawing());
    FPopupObj = {};
    // While the host is closing only the mode is set; nothing is redrawn and no message is sent.
    if (FHost.Closing()) {
        FModus = CMD_DRAG_MODE;
        return;
    }
    if (FGeoListe)
        FGeoListe->HideHiddenObjects();
    // Returns at once if drag mode is already set, so the clearing and redrawing below must not
    // rely on it.
    SetModus(CMD_DRAG_MODE);
    SelObjList.clear();
    FCursor = 0;
    FHost.SetDrawCursor(0);
    SendHostMessage(FWinHandle, MSG_VIEWER_ANI_BUTTONS, 0, 0);
    if (FGeoListe && FGeoListe->TargetCanvas())
        FGeoListe->DrawFirstObjects(FGeoListe->LastValidObjIndex, true);
}

void TCmdExecuter::Break2DragMode()
{
    // An unfinished recording has its locus line as the last object. It is removed before the
    // state is cleared, as the state is what tells that a recording was under way.
    if (Settings().LocusRecState > 0 && FGeoListe && FGeoListe->LastValidObjIndex >= 0) {
        TGeoObj* last = FGeoListe->Items(FGeoListe->LastValidObjIndex);
        if (last->IsA<TGLocLine>())
            FGeoListe->FreeObject(last);
    }
    Settings().LocusRecState = 0;
    Reset2DragMode();
}

void TCmdExecuter::ExecuteCommand(int x, int y)
{
    const auto commands = ViewerCommands();
    const auto entry = std::find_if(commands.begin(), commands.end(), [this](const TViewerCommand& c) {
        return c.cmd == FModus;
    });
    if (entry == commands.end()) {
        // Nothing to execute: back to drag mode (drag mode itself stays as it is).
        if (FModus != CMD_DRAG_MODE)
            Reset2DragMode();
        return;
    }
    ReportInsertResult(entry->run(*this, x, y));
    // FModus is read after the run, so a mode switched by the command itself decides whether to go
    // back. A kept mode gets no fresh inputs here.
    if (!IsViewerKeepModeCmd(FModus))
        Reset2DragMode();
}

ModalResult TCmdExecuter::ShowMessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext)
{
    // Set for as long as the message is open, so mouse events do not act on the drawing behind it.
    const TScopedSet wait(Wait, true);
    return Ui().MessageDlg(text, type, buttons, helpContext);
}

void TCmdExecuter::ReportInsertResult(int code)
{
    switch (code) {
    case ioExists: ShowMessageDlg(InsertResultText(IR_ObjectExists), MsgDlgType::Information, MbOK); break;
    case 3: ShowMessageDlg(InsertResultText(IR_WrongObjectType), MsgDlgType::Error, MbOK); break;
    case ioShown: ShowMessageDlg(InsertResultText(IR_HiddenObjectShown), MsgDlgType::Information, MbOK); break;
    default:
        // Codes up to ioRestored without a case of their own pass silently; only higher ones are
        // reported as unknown errors.
        if (code > ioRestored)
            ShowMessageDlg(InsertResultText(IR_UnknownError), MsgDlgType::Error, MbOK);
        break;
    }
}

} // namespace planora
