// The executor's commands that edit what stands rather than construct: a term object's new term
// (74, when no term dialog waits), group membership (94), and the clicks of a macro recording
// (141) and of a macro run (145).
#include "mainwin/CommandExecutor.h"

#include "constructions/Makro.h"
#include "model/DerivedInterfaces.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"

#include <algorithm>
#include <utility>

namespace planora {

namespace {

constexpr int TxtMacroUnknownError = 25202;

constexpr ResourceText editCommandTexts[] = {
    {TxtMacroUnknownError, u"Es ist ein Makrofehler unbekannter Art aufgetreten.\r\nLöschen Sie das Makro und "
                           u"erstellen Sie es neu !"},
};

// Values of mode.MacroState while a macro is recorded: they decide whether a click adds a start
// object or a target. RecordMacroObject ends the recording in any other state.
constexpr int RecordStarts = 1;
constexpr int RecordTargets = 2;

// The drawing's macro of that number, null for a number it has none of.
TMakro* MacroAt(TGeoObjListe& drawing, int macroNum)
{
    // The range check lets callers pass a negative or outdated number and just test for null.
    const TMakroList& macros = MakroListOf(drawing);
    return macroNum >= 0 && macroNum < macros.Count() ? macros.Items(macroNum) : nullptr;
}

// Gives the term object the text in ex.LastValueWStr. Where no term object is found nothing is
// changed, but the mode still returns to dragging.
void EditTerm(TCommandExecutor& ex)
{
    TCommandMode& mode = ex.Mode();
    TGeoObjListe& D = ex.Drawing();
    // The object of the context menu comes first; the last selected one stands in when that number
    // is no longer valid. The fallback may be invalid too, so the next step looks it up again.
    if (!D.GetValidObj(mode.ActPopupObjNum))
        mode.ActPopupObjNum = mode.LastSelectedObjNum;
    if (auto* term = dynamic_cast<TGTermObj*>(D.GetValidObj(mode.ActPopupObjNum))) {
        term->SetNewTerm(ex.LastValueWStr);
        // A new term can name other objects than the old one, so the list is sorted before the
        // descendants are updated.
        D.SortObjects();
        D.UpdateAllDescendentsOf(term);
        D.IsDirty = true;
    }
    mode.Reset2DragMode();
}

void ToggleGroupMember(TCommandExecutor& ex, TGeoObj& GO)
{
    // The new state comes from the object alone and its label is set to the same value, not
    // toggled itself. Both therefore agree afterwards, even if they differed before.
    const bool grouped = !GO.IsGrouped();
    GO.WriteIsGrouped(grouped);
    TGeoObj* label = nullptr;
    if (GO.HasNameObj(label) && label)
        label->WriteIsGrouped(grouped);
    ex.Drawing().IsDirty = true;
    // Starting the same command again keeps it running for the next click, while EditTerm goes
    // back to drag mode.
    ex.Mode().SetNewModus(CMD_GROUP_MEMBERS, TSpBtn::None, true, true);
}

// Adds the clicked object to the macro being recorded, which is the last one in the drawing's
// list, and then either waits for the next click or ends the recording on a fault.
void RecordMacroObject(TCommandExecutor& ex, TGeoObj& GO)
{
    TCommandMode& mode = ex.Mode();
    TMakro* M = MakroListOf(ex.Drawing()).Last();
    if (!M || (mode.MacroState != RecordStarts && mode.MacroState != RecordTargets)) {
        mode.Reset2DragMode();
        return;
    }
    const bool target = mode.MacroState == RecordTargets;
    GO.WriteIsMakMarked(true);
    // A start object is only marked; a target is flagged as well, before the macro takes it.
    if (target) {
        GO.WriteIsFlagged(true);
        M->RegisterTargetObj(&GO);
    } else {
        M->RegisterStartObj(&GO);
    }
    // While recording, any status other than 0 ends the command. RunMacroStep differs: there only
    // a negative status is a failure.
    if (M->MakroStatus != 0) {
        // A target that is a start object or cannot be derived is told by the macro's own
        // message (the same words, said once); any other fault is unknown here.
        M->ShowErrorMsg(ex.Host().ExecMacroStep());
        if (target && M->MakroStatus != msStartIsTarget && M->MakroStatus != msNotDerivable)
            Ui().ShowError(ResStr(TxtMacroUnknownError));
        mode.Reset2DragMode();
        return;
    }
    // The state is carried over the restart of the command, so that the next click counts in the
    // same role: RecordTargets (2) before is 2 again afterwards.
    const int state = mode.MacroState;
    mode.SetNewModus(CMD_NEW_MACRO, TSpBtn::None, true, false);
    mode.MacroState = state;
}

// Takes one click of a macro run: the object becomes the start object of the current step, then
// the run either waits for the next start object or, when none is left to ask for, executes the
// macro.
void RunMacroStep(TCommandExecutor& ex, TGeoObj& GO)
{
    TCommandMode& mode = ex.Mode();
    TCommandExecutorHost& host = ex.Host();
    const int macroNum = host.ExecMacroNum();
    TMakro* M = MacroAt(ex.Drawing(), macroNum);
    if (!M) {
        mode.MacroState = 0;
        mode.Reset2DragMode();
        return;
    }
    int step = host.ExecMacroStep();
    GO.SetAsStartObject4MacroRun(macroNum, step);
    if (M->MakroStatus >= 0) {
        // Commands below mcStart need no click and are passed over. With a start at 0, such a
        // command at 1 and a start at 2, the click for step 0 moves the step to 2 and the run
        // waits there.
        ++step;
        while (step < M->Count() && M->Cmd(step)->CmdType() < mcStart)
            ++step;
        host.ExecSetMacroStep(step);
        if (step < M->Count() && M->Cmd(step)->CmdType() == mcStart) {
            const int state = mode.MacroState;
            mode.SetNewModus(CMD_RUN_MACRO, TSpBtn::None, true, false);
            mode.MacroState = state;
            return;
        }
        // Reached when the steps are used up or the next command is no start.
        M->RunIt(macroNum);
        if (M->MakroStatus >= 0) {
            mode.MacroState = 0;
            return;
        }
    }
    // Both failures end here. After a rejected start object, step is still the clicked one; after
    // a failed run it is the advanced one.
    M->ShowErrorMsg(step);
    mode.MacroState = 0;
}

} // namespace

void RegisterEditCommandTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(editCommandTexts);
}

// Fits the run command's table row to the kind of object the next start step expects. The caller
// gets step back raised to at least 0 and moved past commands below mcStart, even if the end is
// reached and the row stays as it was.
void PrepareRunMacroRow(TCommandTable& table, TGeoObjListe& drawing, int macroNum, int& step)
{
    using Kind = TCommandTable::MacroStartKind;
    const TMakro* M = MacroAt(drawing, macroNum);
    if (!M)
        return;
    step = std::max(step, 0);
    while (step < M->Count() && M->Cmd(step)->CmdType() < mcStart)
        ++step;
    if (step >= M->Count())
        return;
    // The first class that the step's object descends from decides.
    static constexpr std::pair<const char*, Kind> kinds[] = {
        {"TGNumberObj", Kind::NumberObj}, {"TGConic", Kind::Conic},         {"TGPolygon", Kind::Polygon},
        {"TGCircle", Kind::Circle},       {"TGLongLine", Kind::LongLine},   {"TGShortLine", Kind::Segment},
        {"TGPoint", Kind::Point},
    };
    const TGeoObj* proto = M->Cmd(step)->ProtoTyp();
    // Other remains when the step has no prototype or its class is not listed; the row is
    // rewritten in that case too.
    Kind kind = Kind::Other;
    for (const auto& [name, k] : kinds)
        if (proto && proto->IsKindOf(name)) {
            kind = k;
            break;
        }
    table.RewriteRunMacroRow(kind);
}

TMacroStartPrompt MacroStartPromptOf(TGeoObjListe& drawing, int macroNum, int step)
{
    TMacroStartPrompt prompt;
    const TMakro* M = MacroAt(drawing, macroNum);
    if (!M || step < 0 || step >= M->Count())
        return prompt;
    // The ordinal counts the start commands up to and including step: for start, other, start and
    // step 2 it is 2. A macro number or step out of range returns the default prompt instead.
    prompt.ordinal = 0;
    for (int i = 0; i <= step; ++i)
        if (M->Cmd(i)->CmdType() == mcStart)
            ++prompt.ordinal;
    prompt.ordinal = std::max(prompt.ordinal, 1);
    if (const IPolygon* polygon = AsPolygon(M->Cmd(step)->ProtoTyp()))
        prompt.vertexCount = polygon->VertexCount();
    return prompt;
}

// True means that the command belongs here, not that it changed something. All but CMD_EDIT_TERM
// dereference the first input, so it must be filled before the call.
bool ExecuteEditCommand(TCommandExecutor& ex, int cmd)
{
    switch (cmd) {
    case CMD_EDIT_TERM:
        EditTerm(ex);
        return true;
    case CMD_GROUP_MEMBERS:
        ToggleGroupMember(ex, *ex.Input(0));
        return true;
    case CMD_NEW_MACRO:
        RecordMacroObject(ex, *ex.Input(0));
        return true;
    case CMD_RUN_MACRO:
        RunMacroStep(ex, *ex.Input(0));
        return true;
    default:
        return false;
    }
}

} // namespace planora
