// The viewer's running commands: the animation as a chain of posted steps (one per turn of the
// event loop, ended by its source, an error, a new mode, a new drawing or the control going
// away), the macro run with its start objects clicked one by one, and the exercise check.
#include "viewer/CmdExecuter.h"

#include "constructions/Makro.h"
#include "constructions/MakroCmd.h"
#include "mainwin/shared/CommonTexts.h"
#include "mainwin/shared/Messages.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/DebugLog.h"
#include "platform/ResourceStrings.h"
#include "platform/ScopedChange.h"

#include <QCursor>
#include <QGuiApplication>

#include <exception>

namespace planora {

namespace {

constexpr int CheckSolved = 0;
constexpr int CheckNotInitialised = 1;
constexpr int CheckNotSolved = 2;
constexpr int HelpCheckFailure = 30;

// The hourglass for the time of a check.
class CheckCursor {
public:
    CheckCursor()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CheckCursor()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    CheckCursor(const CheckCursor&) = delete;
    CheckCursor& operator=(const CheckCursor&) = delete;
};

bool IsAnimation(int mode) { return mode == CMD_ANI_BACKWARD || mode == CMD_ANI_FORWARD; }

TMakro* MacroOf(TGeoObjListe* D, int n)
{
    if (!D || n < 0)
        return nullptr;
    TMakroList& macros = MakroListOf(*D);
    return n < macros.Count() ? macros.Items(n) : nullptr;
}

} // namespace

// --- animation -------------------------------------------------------------------------------

void TCmdExecuter::StartAnimation(int mode)
{
    TGParentObj* source = FGeoListe ? FGeoListe->AnimationSource() : nullptr;
    if (!source)
        return;
    TGeoObjListe& D = *FGeoListe;
    D.WriteIsDoubleBuffered(true);
    D.FillDragList(source);
    D.AnimationRunning = true;
    FAnimationGeneration = FGeneration;
    const double value = source->AniValue();
    // A source at the end it runs to starts again from the other end.
    if (mode == CMD_ANI_FORWARD && source->AniMaxValue() - value < source->AniStep())
        source->SetAniValue(source->AniMinValue());
    else if (mode == CMD_ANI_BACKWARD && value - source->AniMinValue() < source->AniStep())
        source->SetAniValue(source->AniMaxValue());
    RunAnimation();
}

void TCmdExecuter::RunAnimation()
{
    // A posted step arriving after the animation ended, its drawing was replaced, the mode
    // changed or the control started closing does nothing.
    if (!FGeoListe || FAnimationGeneration != FGeneration || !FGeoListe->AnimationRunning)
        return;
    if (!IsAnimation(FModus) || FHost.Closing()) {
        FGeoListe->AnimationRunning = false;
        return;
    }
    int result = 0;
    try {
        result = FGeoListe->Animate(FModus);
        TellCutObjects();
    } catch (const std::exception& e) {
        LogAnimationError(e.what());
    } catch (...) {
        LogAnimationError("unknown exception");
    }
    if (IsAnimation(result) && PostHostMessage(FWinHandle, MSG_VIEWER_ANIMATE, MsgParam(result), 0))
        return;
    StopAnimation();
}

void TCmdExecuter::StopAnimation()
{
    if (FGeoListe)
        FGeoListe->AnimationRunning = false;
    if (IsAnimation(FModus))
        Reset2DragMode();
}

void TCmdExecuter::LogAnimationError(const char* what)
{
    DebugLog("Animation ended by an error: %s", QString::fromUtf8(what));
}

void TCmdExecuter::TellCutObjects()
{
    if (!FGeoListe)
        return;
    if (const QString note = WorkCutNotice(FGeoListe->Terms().TakeCutObjectNames(), TWorkCutPlace::StatusLine);
        !note.isEmpty())
        FHost.ShowStatusText(note);
}

// --- macros ----------------------------------------------------------------------------------

void TCmdExecuter::StartMakro(int n)
{
    TMakro* macro = MacroOf(FGeoListe.get(), n);
    if (!macro) {
        Reset2DragMode();
        return;
    }
    SetModus(CMD_RUN_MACRO);
    MakNum = n;
    CmdNum = 0;
    macro->Reset(FGeoListe.get());
    const TMakroCmd* step = macro->GetMakroCmd4Input(&CmdNum);
    if (step) {
        SetInputKinds({step->ExpType()});
        FGeoTimer->InitObjBlinking(&FTimerDrawing);
    } else {
        RunMakro();
    }
}

int TCmdExecuter::ExecuteMakroInput()
{
    TMakro* macro = MacroOf(FGeoListe.get(), MakNum);
    TGeoObj* start = GetInputObj(0) ? GetInputObj(0) : Selected();
    // The drawing was reloaded meanwhile: its macros are not the one asked for.
    if (!macro || !start) {
        MakNum = CmdNum = -1;
        Reset2DragMode();
        return 0;
    }
    start->SetAsStartObject4MacroRun(MakNum, CmdNum);
    if (const TMakroCmd* step = macro->GetMakroCmd4Input(&CmdNum))
        SetInputKinds({step->ExpType()});
    else
        RunMakro();
    return 0;
}

void TCmdExecuter::RunMakro()
{
    NextIObjIndex = -1;
    if (TMakro* macro = MacroOf(FGeoListe.get(), MakNum)) {
        macro->RunIt(MakNum);
        if (macro->MakroStatus != 0) {
            const TScopedSet wait(Wait, true);
            macro->ShowErrorMsg(CmdNum);
        }
    }
    MakNum = CmdNum = -1;
    Reset2DragMode();
}

// --- the exercise check ----------------------------------------------------------------------

void TCmdExecuter::CheckExercise()
{
    if (!FGeoListe)
        return;
    TGeoObjListe& D = *FGeoListe;
    std::vector<TGeoObj*> inputs;
    for (int i = 0; i < InputCount(); ++i)
        inputs.push_back(GetInputObj(i));
    int result = 0;
    {
        CheckCursor busy;
        result = D.CheckSolution(inputs);
    }
    const std::uint64_t generation = FGeneration;
    if (result == CheckSolved) {
        const bool offered = !D.LinkForward.isEmpty();
        bool chosen = false;
        {
            const TScopedSet wait(Wait, true);
            chosen = RunResultWin(true, offered);
        }
        if (offered && chosen)
            SendHostMessage(FWinHandle, MSG_VIEWER_LINK, LINK_FORWARD, 0);
    } else if (result == CheckNotInitialised) {
        D.SimClose();
        ShowMessageDlg(CommonText(CT_CheckNotInitialised), MsgDlgType::Error, MbOK, HelpCheckFailure);
    } else if (result == CheckNotSolved) {
        const bool offered = !D.LinkBack.isEmpty();
        bool chosen = false;
        {
            const TScopedSet wait(Wait, true);
            chosen = RunResultWin(false, offered);
        }
        // The window's loop may have replaced the drawing.
        if (generation != FGeneration || !FGeoListe)
            return;
        if (offered && chosen) {
            FGeoListe->SimClose();
            SendHostMessage(FWinHandle, MSG_VIEWER_LINK, LINK_BACK, 0);
        } else {
            FGeoListe->SimDrag(true, 1);
            FGeoListe->SimClose();
        }
    }
}

} // namespace planora
