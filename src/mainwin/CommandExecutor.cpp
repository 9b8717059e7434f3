#include "mainwin/CommandExecutor.h"
#include "mainwin/AffineAssistant.h"

#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/MainWinTexts.h"
#include "figures/GAngle.h"
#include "figures/GMeasurement.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <utility>

namespace planora {

namespace {

// Commands during which the blinking of the picked inputs goes on.
constexpr TCmdSet KeepTimerCmds{{30, 30}, {57, 57}, {94, 94}, {96, 96}, {131, 131}, {221, 221}, {233, 234}};
// Translation, rotation and polygon take repeated inputs.
// The step-by-step conics check their repeated inputs themselves; the Riemann sum restores its
// inputs after its dialog.
constexpr TCmdSet NoInputCheckCmds{{51, 51}, {53, 53}, {131, 131}, {221, 221}, {226, 226}, {234, 234}};
// Commands that a repeated input does not end: it is told and taken back, and the command waits
// for another (the fixed-length segment keeps the length typed for it).
constexpr TCmdSet WaitOnRepeatCmds{{CMD_FIXED_SEGMENT, CMD_FIXED_SEGMENT}};
// Commands that do nothing in the executor.
constexpr TCmdSet NoOpCmds{{0, 0}, {3, 3}, {31, 31}, {62, 63}};
// Commands whose first input goes to a waiting term dialog.
constexpr TCmdSet TermDialogFeedCmds{{36, 36}, {41, 42}, {65, 68}, {74, 74}, {76, 77}, {79, 79}, {96, 96},
                                     {129, 129}, {139, 139}, {157, 157}, {230, 230}, {234, 234}};
// Of those, the ones whose result arrives from the dialog: nothing else happens here.
constexpr TCmdSet ResultByDialogCmds{{42, 42}, {65, 68}, {76, 77}, {79, 79}, {157, 157}, {230, 230}};

constexpr int CodeSameInput = 1;
constexpr int CodeInputMissing = 3;
constexpr int CodeFileWritten = 200;
constexpr int CodeFileNotWritten = 201;
constexpr int CodeFileReadOnly = 202;
constexpr int CodeFileNoMemory = 203;
constexpr int CodeFileUnknownType = 204;
constexpr int CodeFileFolderLocked = 205;
constexpr int CodeFileDiskFull = 206;
constexpr int CodeFileNotReplaceable = 207;


using SingleCtor = std::function<std::unique_ptr<TGeoObj>(TCommandExecutor&, TGeoObjListe*)>;

// The class's own creation from the first N inputs; nothing while fewer were picked.
template <class T, std::size_t N>
SingleCtor FromInputs()
{
    return [](TCommandExecutor& ex, TGeoObjListe* d) -> std::unique_ptr<TGeoObj> {
        if (ex.InputCount() < static_cast<int>(N))
            return nullptr;
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return NewGeoObj<T>(d, ex.Input(static_cast<int>(I))..., true);
        }(std::make_index_sequence<N>{});
    };
}
template <class T>
SingleCtor FromTwo()
{
    return FromInputs<T, 2>();
}
template <class T>
SingleCtor FromThree()
{
    return FromInputs<T, 3>();
}
SingleCtor ByName(const char* className)
{
    return [className](TCommandExecutor& ex, TGeoObjListe*) -> std::unique_ptr<TGeoObj> {
        std::vector<TGeoObj*> parents;
        for (int i = 0; i < ex.InputCount(); ++i)
            parents.push_back(ex.Input(i));
        return ex.CreateByClassName(QString::fromLatin1(className), parents);
    };
}

struct SingleCtorRow {
    int cmd;
    SingleCtor create;
};

// The commands whose execution is one constructor call. The conics take their kinds' own creation
// (carrier of tangent points, shown only when valid); the five-point conic and the parabola by
// tangents need all their inputs.
const std::vector<SingleCtorRow>& SingleCtorRows()
{
    static const std::vector<SingleCtorRow> rows = {
        {CMD_RADICAL_AXIS, FromTwo<TGChordal>()},
        {CMD_POLAR, FromTwo<TGPolare>()},
        {CMD_POLE, FromTwo<TGPol>()},
        {CMD_RAY, FromTwo<TGHalfLine>()},
        {CMD_ARC, ByName("TGArc")},
        {CMD_VECTOR, FromTwo<TGVector>()},
        {CMD_MEASURE_LENGTH, FromTwo<TGDistLine>()},
        {CMD_MEASURE_DISTANCE, FromTwo<TGDistLine>()},
        {CMD_SEGMENT, FromTwo<TGShortLine>()},
        {CMD_LINE, FromTwo<TGLongLine>()},
        {CMD_CIRCLE, FromTwo<TGCircle>()},
        {CMD_CIRCLE_3P, ByName("TGCircle3P")},
        {CMD_MIDPOINT, FromTwo<TGMiddlePt>()},
        {CMD_PERP_BISECTOR, FromTwo<TGMSenkr>()},
        {CMD_PARALLEL, FromTwo<TGParall>()},
        {CMD_MARK_ANGLE, FromThree<TGAngle>()},
        {CMD_ELLIPSE_FOCI, FromThree<TGEllipseF>()},
        {CMD_ELLIPSE_VERTEX, FromThree<TGEllipseS>()},
        {CMD_ELLIPSE_CONJUGATE, FromThree<TGEllipseK>()},
        {CMD_PARABOLA_FOCUS, FromTwo<TGParabelF>()},
        {CMD_HYPERBOLA_ASYMPTOTES, FromThree<TGHyperbelA>()},
        {CMD_HYPERBOLA_FOCI, FromThree<TGHyperbelF>()},
    };
    return rows;
}

} // namespace

TCommandExecutor::TCommandExecutor(TCommandExecutorHost& host, TCommandMode& mode) : m_host(host), m_mode(mode)
{
    RegisterCommandExecutorTexts();
}

void TCommandExecutor::ExecuteCommand()
{
    const int cmd = m_mode.Modus();
    const bool recording = Settings().LocusRecState != 0 || m_mode.MacroState != 0;
    if (!recording && m_host.TimerRunning() && !KeepTimerCmds.Contains(cmd))
        m_host.ExecResetTimer();
    FollowUpCommand = -1;
    const bool withoutInputs = NoInputCheckCmds.Contains(cmd) ||
                               (cmd == CMD_DEFINE_AFFINE_MAP && AffineAssistantStepWithoutInputs(m_mode.AffinMapSubVers));
    ErrorCode = withoutInputs ? 0 : CheckInputs(cmd);
    if (ErrorCode == CodeSameInput && WaitOnRepeatCmds.Contains(cmd)) {
        TakeBackRepeatedInput();
        return;
    }
    if (ErrorCode == 0)
        Dispatch(cmd);
    // Points owed by intersection objects that lost a common point during the command.
    InsertPendingIntersectionPoints(Drawing());
    ReportError(ErrorCode);
    AfterExecution(cmd);
}

void TCommandExecutor::TakeBackRepeatedInput()
{
    TObjPtrList& S = m_mode.Start;
    S.Delete(S.Count() - 1);
    --S.IL_Row;
    const int row = m_mode.CommandTable().FindRow(m_mode.Modus());
    S.ExpectedType = row >= 0 && S.IL_Row >= 1 ? NextInputKind(m_mode.CommandTable().Row(row), S.IL_Row - 1) : 0;
    ErrorCode = 0;
    Ui().ShowError(ConstructionText(CT_InputsNotDistinct));
}

int TCommandExecutor::CheckInputs(int cmd) const
{
    const int n = InputCount();
    int code = 0;
    if ((n >= 2 && Input(0) == Input(1)) || (n > 2 && (Input(2) == Input(0) || Input(2) == Input(1))))
        code = CodeSameInput;
    // An input is missing when an entry stands for no object or fewer inputs were picked than
    // the command's row asks for (the families may rely on every input of their row).
    bool missing = false;
    for (int i = 0; i < n; ++i)
        missing = missing || Input(i) == nullptr;
    // A command that lowered its count after a value dialog (a signed angle needs no
    // orientation point) needs only that many.
    const int row = m_mode.CommandTable().FindRow(cmd);
    if (row >= 0) {
        int required = ExpectedInputCount(m_mode.CommandTable().Row(row));
        if (m_mode.Start.ExpectedCount > 0)
            required = std::min(required, m_mode.Start.ExpectedCount);
        missing = missing || n < required;
    }
    return missing ? CodeInputMissing : code;
}

void TCommandExecutor::Dispatch(int cmd)
{
    if (NoOpCmds.Contains(cmd) || FeedTermDialog(cmd) || ExecuteSingleConstructor(cmd) ||
        ExecutePointCommand(*this, cmd) || ExecuteLineCircleCommand(*this, cmd) || ExecuteObjCommand(*this, cmd) ||
        ExecutePolygonCommand(*this, cmd) || ExecuteConicCommand(*this, cmd) || ExecuteAreaCommand(*this, cmd) ||
        ExecuteMappingCommand(*this, cmd) || ExecuteLocusCommand(*this, cmd) || ExecuteAffineAssistant(*this, cmd) ||
        ExecuteEditCommand(*this, cmd) || ExecuteCheckCommand(*this, cmd))
        return;
    ReportNotAvailable();
}

bool TCommandExecutor::FeedTermDialog(int cmd)
{
    // The command sets end at 255: the group command is named on its own.
    if (!TermDialogFeedCmds.Contains(cmd) && cmd != CMD_EDIT_GROUP)
        return false;
    if (m_host.TermDialogWaiting()) {
        bool taken = false;
        if (TGeoObj* obj = Input(0); obj && obj->IsCompatibleWith(CG_NUMBER_VALUE)) {
            m_host.AddObjToTermDialog(*obj);
            taken = true;
        }
        if (cmd != CMD_EDIT_GROUP || !taken)
            m_host.FocusTermDialog();
        return true;
    }
    return ResultByDialogCmds.Contains(cmd);
}

bool TCommandExecutor::ExecuteSingleConstructor(int cmd)
{
    for (const SingleCtorRow& row : SingleCtorRows()) {
        if (row.cmd != cmd)
            continue;
        std::unique_ptr<TGeoObj> obj = row.create(*this, &Drawing());
        if (obj)
            Insert(std::move(obj));
        else
            ReportNotAvailable();
        return true;
    }
    return false;
}

std::unique_ptr<TGeoObj> TCommandExecutor::CreateByClassName(const QString& className,
                                                             const std::vector<TGeoObj*>& parents)
{
    std::unique_ptr<TGeoObj> obj = GeoClassRegistry().Create(className);
    if (!obj)
        return nullptr;
    // The general creation protocol of a drawing object: base creation, the parents in order,
    // the line kinds' default style, then the object computes itself.
    obj->Init(&Drawing(), true);
    if (obj->IsA<TGLine>()) {
        auto* line = static_cast<TGLine*>(obj.get());
        line->F_CCTP = obj->IsA<TGCircle>();
        line->SetGraphTools(Settings().DefNormalLineStyle, 0, 0, clBlack);
    }
    for (TGeoObj* p : parents)
        if (p)
            obj->BecomesChildOf(p);
    obj->UpdateParams();
    if (obj->IsA<TGLine>())
        static_cast<TGLine*>(obj.get())->Set_CBDI();
    return obj;
}

void TCommandExecutor::ReportNotAvailable()
{
    Ui().ShowInfo(ExecutorText(EX_NotAvailable));
}

void TCommandExecutor::AfterExecution(int cmd)
{
    if (RepaintKeepCmds.Contains(cmd) && m_mode.Start.ExpectedCount >= 0) {
        m_host.ExecRepaintDrawing();
        return;
    }
    // A command that finished its input (256, 265) ends now.
    const bool finished = m_mode.Modus() == TCommandMode::ModePolygonFinished ||
                          m_mode.Modus() == TCommandMode::ModeAffineFinished;
    if ((StayInModeCmds.Contains(cmd) && !finished) || m_host.TermDialogWaiting() || Settings().LocusRecState != 0 ||
        m_mode.MacroState != 0)
        return;
    m_mode.Reset2DragMode();
    if (FollowUpCommand == CMD_APPLY_MAPPING)
        m_mode.SetNewModus(CMD_APPLY_MAPPING, TSpBtn::SB_MapObj, true, true);
}

void TCommandExecutor::ReportError(int code, const QString& fileName)
{
    switch (code) {
    case 0:
        return;
    case CodeSameInput:
    case ioRestored:
    case CodeFileWritten:
        break;
    case ioExists:
        Ui().ShowInfo(ExecutorText(EX_ObjectExists));
        break;
    case CodeInputMissing:
        Ui().ShowError(ExecutorText(EX_WrongObjectType));
        break;
    case ioShown:
        Ui().ShowInfo(ExecutorText(EX_HiddenObjectShown));
        break;
    case CodeFileNotWritten:
        Ui().ShowError(Format(MainWinText(MW_SaveFailed), {fileName}));
        break;
    case CodeFileReadOnly:
        Ui().ShowError(Format(MainWinText(MW_SaveFailed) + MainWinText(MW_SaveReadOnly), {fileName}));
        break;
    case CodeFileNoMemory:
        Ui().ShowError(Format(MainWinText(MW_SaveFailed) + MainWinText(MW_SaveNoMemory), {fileName}));
        break;
    case CodeFileFolderLocked:
    case CodeFileNotReplaceable: {   // reasons that name the folder
        const TMainWinText reason = code == CodeFileFolderLocked ? MW_SaveFolderLocked : MW_SaveNotReplaceable;
        Ui().ShowError(Format(MainWinText(MW_SaveFailed) + MainWinText(reason),
                              {fileName, QDir::toNativeSeparators(QFileInfo(fileName).absolutePath())}));
        break;
    }
    case CodeFileDiskFull:
        Ui().ShowError(Format(MainWinText(MW_SaveFailed) + MainWinText(MW_SaveDiskFull), {fileName}));
        break;
    case CodeFileUnknownType:
        Ui().ShowWarning(Format(MainWinText(MW_SaveUnknownType), {fileName}));
        break;
    default:
        Ui().ShowError(MainWinText(MW_SaveUnknownError));
        break;
    }
    m_host.ExecInvalidateDrawing();
}

TGeoObjListe& TCommandExecutor::Drawing()
{
    TGeoObjListe* drawing = m_host.ExecDrawing();
    GEO_ASSERT(drawing != nullptr, "Executor", "No drawing!");
    return *drawing;
}

TGeoObj* TCommandExecutor::Input(int i) const { return i >= 0 && i < m_mode.Start.Count() ? m_mode.Start[i] : nullptr; }
int TCommandExecutor::InputCount() const { return m_mode.Start.Count(); }

TGeoObj* TCommandExecutor::Insert(std::unique_ptr<TGeoObj> obj) { return InsertKeepCode(std::move(obj), ErrorCode); }
TGeoObj* TCommandExecutor::InsertKeepCode(std::unique_ptr<TGeoObj> obj, int& code)
{
    return Drawing().InsertObject(std::move(obj), code);
}

} // namespace planora
