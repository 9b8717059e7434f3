/*
 * Records a construction as a list of steps and replays it on other start objects. WalkTarget goes
 * from a target back through its parents and adds each object's step after those of its parents,
 * so the list can be executed from front to back. For a replay, Reset clears the bindings, the
 * start steps are bound one after another, and RunIt makes the remaining objects, keeping a
 * journal from which RollBack can undo them. MakroStatus carries the outcome through recording and
 * running: 0 means no fault, negative values stop the work, and ErrorText puts them into words.
 */
#include "constructions/Makro.h"

#include "constructions/GLocLine.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "model/GeoTermDrawing.h"
#include "model/ParentNeeds.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <utility>

namespace planora {

namespace {

// The ids count up from the first one, so a new id belongs at the end; put in between, it would
// shift all that follow.
enum : int {
    MK_NotDerivable = 24340,
    MK_StartIsTarget,
    MK_RunFailed,
    MK_TermFailed,
    MK_VertexCount,
    MK_NoStart,
    MK_NoTarget,
    MK_BadStart,
};

// The two %d of the vertex message are filled in the order found, expected, which is how ErrorText
// passes them.
constexpr ResourceText kTexts[] = {
    {MK_NotDerivable,
     u"Dieses Zielobjekt lässt sich nicht aus den Startobjekten ableiten !\r\nDie Makro-Aufzeichnung wird abgebrochen."},
    {MK_StartIsTarget, u"Ein Objekt kann nicht gleichzeitig Start- und Zielobjekt sein !"},
    {MK_RunFailed, u"Das Makro konnte nicht korrekt ausgeführt werden !"},
    {MK_TermFailed, u"Ein Term in diesem Makro konnte nicht berechnet werden."},
    {MK_VertexCount, u"Die Eckenzahl dieses Polygons (%d) stimmt nicht mit\r\nder erwarteten Eckenzahl (%d) überein."
                     u"\r\n\nDie Makro-Ausführung wird abgebrochen."},
    {MK_NoStart, u"Das Makro ist ungültig, weil es keine Startobjekte enthält."},
    {MK_NoTarget, u"Das Makro ist ungültig, weil es keine Zielobjekte enthält."},
    {MK_BadStart, u"Dieses Startobjekt kann nicht in einem Makro verwendet werden."},
};

// The term code gets this function through RegisterMakroUnit. A drawing without macros or an
// unknown macro number gives null, not an error.
TGeoObj* RunObjOf(const TGeoObjListe& list, int makNum, int recordedNum)
{
    IMacroSteps* macro = list.MakroList ? list.MakroList->MacroSteps(makNum) : nullptr;
    return macro ? macro->NewObjOf(recordedNum) : nullptr;
}

void SetRunStatus(TGeoObjListe& list, int makNum, int status)
{
    if (IMacroSteps* macro = list.MakroList ? list.MakroList->MacroSteps(makNum) : nullptr)
        macro->SetStatus(status);
}

bool IsCoordSysObj(const TGeoObj* GO) { return GO->IsA<TGAxis>() || GO->IsA<TGOrigin>(); }

// Counts steps looked at in the tally of the drawing the macro works on.
void TallySteps(const TGeoObjListe* list, std::int64_t steps)
{
    if (list != nullptr)
        list->WorkTally().macroStepsSearched += steps;
}

// Why the steps of M cannot make a macro: every step of a known type with a positive number of
// its own; every parent of a step that is made a step before it, and as many as its kind needs
// (the table the drawing reader uses too); start and target steps present. Empty when sound.
// Where the drawing reader drops a faulty object with what depends on it and keeps the rest, one
// faulty step refuses the macro whole: a replay needs every step.
QString StepsFaultOf(const TMakro& M)
{
    // Holds the steps already passed. A step enters it only after its own checks, so one that
    // names itself as a parent is refused like one that names a later step.
    std::unordered_map<int, const TMakroCmd*> before;
    bool start = false;
    bool target = false;
    for (int i = 0; i < M.Count(); ++i) {
        const TMakroCmd* c = M.Cmd(i);
        const QString step = QStringLiteral("step %1 (number %2)").arg(i + 1).arg(c->OldNum());
        // The test relies on mcBound being the lowest type and mcTarget the highest.
        if (c->CmdType() < mcBound || c->CmdType() > mcTarget)
            return step + QStringLiteral(" has the unknown type %1").arg(c->CmdType());
        if (c->OldNum() <= 0 || before.contains(c->OldNum()))
            return step + QStringLiteral(" has a number that is not positive or taken");
        start = start || c->CmdType() == mcStart;
        target = target || c->CmdType() == mcTarget;
        const TGeoObj* P = c->ProtoTyp();
        // Bound and start steps stand for objects that already exist, so their parents need not be
        // steps. Only steps above mcStart are made in a replay and need theirs.
        if (c->CmdType() > mcStart) {
            for (int k = 0; k < P->Parent.Count(); ++k)
                if (!before.contains(P->Parent.SafeGetGeoNum(k)))
                    return step + QStringLiteral(" names parent %1, which no step before it has")
                                      .arg(P->Parent.SafeGetGeoNum(k));
            // The lookup with [] finds an entry here, because the loop above has just shown that
            // every parent is in the map.
            const TGeoObj* first = P->Parent.IsEmpty() ? nullptr : before[P->Parent.SafeGetGeoNum(0)]->ProtoTyp();
            if (P->Parent.Count() < ParentsNeeded(ParentNeedOf(*P), first))
                return step + QStringLiteral(" has fewer parents than its kind needs");
        }
        before.emplace(c->OldNum(), c);
    }
    if (!start)
        return QStringLiteral("no start step");
    if (!target)
        return QStringLiteral("no target step");
    return QString();
}

} // namespace

// ===================================================================== TMakro

QString TMakro::StepsFault() const { return StepsFaultOf(*this); }

// The throwing form serves the reader; CreateCmdsNode asks StepsFault itself and reports the fault
// without an exception.
void TMakro::CheckSteps() const
{
    if (const QString fault = StepsFault(); !fault.isEmpty())
        throw EStreamError(QStringLiteral("macro \"%1\": %2").arg(Name, fault));
}

TMakro::TMakro(TGeoObjListe* iObjList, const QString& iName, const QString& iHelpText)
    : ObjList(iObjList), Name(iName), HelpText(iHelpText)
{
    // The mark starts at the last object of the drawing, and AddCmd moves it towards the front as
    // start objects are added.
    if (ObjList && ObjList->LastValidObjIndex >= 0)
        m_firstStartNum = ObjList->Items(ObjList->LastValidObjIndex)->GeoNum();
}

TMakro::~TMakro()
{
    // Removes the steps from last to first; the destructor of the vector alone would not promise
    // an order.
    while (!m_cmds.empty())
        m_cmds.pop_back();
}

void TMakro::Append(std::unique_ptr<TMakroCmd> cmd)
{
    // An existing entry is kept, so the map leads to the front-most step of a number. A repeated
    // number is only noted, and BindDefiningPoint then searches the whole list.
    if (!m_byNum.try_emplace(cmd->OldNum(), cmd.get()).second)
        m_numsRepeat = true;
    m_cmds.push_back(std::move(cmd));
}

void TMakro::InsertFront(std::unique_ptr<TMakroCmd> cmd)
{
    // The front step is the first of its number now.
    auto [it, fresh] = m_byNum.try_emplace(cmd->OldNum(), cmd.get());
    if (!fresh) {
        it->second = cmd.get();
        m_numsRepeat = true;
    }
    m_cmds.insert(m_cmds.begin(), std::move(cmd));
    // Every index has moved up by one, so the search for the next input starts over.
    m_inputFrom = 0;
}

TMakroCmd* TMakro::CmdOfNum(int num) const
{
    // If a number occurs more than once, this is the step nearest the front.
    const auto it = m_byNum.find(num);
    return it == m_byNum.end() ? nullptr : it->second;
}

bool TMakro::ObjAlreadyRegistered(const TGeoObj* ARO) const { return ARO && CmdOfNum(ARO->GeoNum()) != nullptr; }

// --------------------------------------------------------------------- recording

void TMakro::AddCmd(std::unique_ptr<TMakroCmd> NewCmd)
{
    // An object gets one step, and its type can only rise: an auxiliary object later chosen as a
    // target becomes a target step, but a target never falls back to auxiliary.
    if (TMakroCmd* old = CmdOfNum(NewCmd->OldNum())) {
        old->SetCmdType(std::max(old->CmdType(), NewCmd->CmdType()));
        return;
    }
    // Both values are read now because the step is moved away in the next call.
    const int num = NewCmd->OldNum();
    const int type = NewCmd->CmdType();
    Append(std::move(NewCmd));
    // Steps that a replay makes, and numbers up to 5, do not touch the mark of the first start
    // object.
    if (ObjList == nullptr || type >= mcAuxiliary || num <= 5)
        return;
    const TGeoObj* O = ObjList->GetObj(num);
    const TGeoObj* first = m_firstStartNum > 0 ? ObjList->GetObj(m_firstStartNum) : nullptr;
    // The mark goes to the object that stands earliest in the drawing. With the mark at index 20,
    // start objects at 12, 7 and 9 move it to 12, then to 7, and the last one leaves it there.
    if (first == nullptr || (O && O->ListIndex() < first->ListIndex()))
        m_firstStartNum = O ? num : m_firstStartNum;
}

void TMakro::AddStepFor(const TGeoObj* GO, int iCmdType)
{
    AddCmd(std::make_unique<TMakroCmd>(GO, iCmdType, -1));
}

void TMakro::InsertFrontStepFor(const TGeoObj* GO)
{
    // A number that already has a step keeps it, whatever its type.
    if (CmdOfNum(GO->GeoNum()) == nullptr)
        InsertFront(std::make_unique<TMakroCmd>(GO, mcBound, -1));
}

void TMakro::RegisterStartObj(TGeoObj* GO)
{
    if (GO)
        GO->RegisterAsMacroStartObject();
}

void TMakro::RegisterTargetObj(TGeoObj* GO)
{
    if (GO)
        WalkTarget(GO, mcTarget);
}

bool TMakro::StandsBeforeFirstStart(const TGeoObj* GO) const
{
    // The position in the drawing serves as the test: an object listed before the first start
    // object is taken not to depend on any start object. One with a negative index never counts as
    // standing before it.
    const TGeoObj* first = ObjList && m_firstStartNum > 0 ? ObjList->GetObj(m_firstStartNum) : nullptr;
    return first && GO->ListIndex() >= 0 && GO->ListIndex() < first->ListIndex();
}

void TMakro::WalkTarget(TGeoObj* GO, int walkType)
{
    // Axes and the origin need not be chosen as start objects. Their bound step goes to the front,
    // and the lookup that follows finds it and ends the walk there.
    if (IsCoordSysObj(GO) && CmdOfNum(GO->GeoNum()) == nullptr)
        InsertFront(std::make_unique<TMakroCmd>(GO, mcBound, -1));
    TMakroCmd* known = CmdOfNum(GO->GeoNum());
    // The walk ends at start and bound objects, which is the normal end for an ancestor. It is a
    // fault only when the chosen target itself is one of them.
    if (known && known->CmdType() <= mcStart) {
        if (walkType == mcTarget)
            MakroStatus = msStartIsTarget;
        return;
    }
    // An object reached before has its ancestors' steps already: raising its type is all.
    if (known) {
        known->SetCmdType(std::max(known->CmdType(), walkType));
        return;
    }
    // A free point that is not a start object depends on nothing the macro is given, so nothing
    // could say where a replay should put it.
    const bool freePoint = GO->IsExactly<TGPoint>() && GO->Parent.IsEmpty();
    // Loci and their kin have no prototype from which a replay could make them.
    if (freePoint || GO->IsExactly<TGBaseLine>() || GO->IsExactly<TGBaseCircle>() || GO->IsA<TGLocLine>() ||
        StandsBeforeFirstStart(GO)) {
        MakroStatus = msNotDerivable;
        return;
    }
    // Parents first, then the object itself. For the midpoint of start points A and B, both
    // parents return at once as known and the midpoint's step is appended. A fault anywhere stops
    // the walk, but steps added before it stay in the list.
    for (int i = 0; i < GO->Parent.Count() && MakroStatus == 0; ++i)
        if (TGeoObj* P = GO->Parent.Items(i))
            WalkTarget(P, mcAuxiliary);
    if (MakroStatus == 0)
        AddCmd(std::make_unique<TMakroCmd>(GO, walkType, -1));
}

bool TMakro::NewMakroIsOkay()
{
    const auto has = [this](int type) {
        return std::any_of(m_cmds.begin(), m_cmds.end(), [type](const auto& c) { return c->CmdType() == type; });
    };
    // A missing start or target step replaces a status set earlier. When both are present, a fault
    // from the recording still makes the answer false.
    if (!has(mcStart))
        MakroStatus = msNoStart;
    else if (!has(mcTarget))
        MakroStatus = msNoTarget;
    return MakroStatus == 0;
}

// --------------------------------------------------------------------- replay

// Only the steps that the coordinate system inserted for itself stand for the target drawing's
// own objects; a bound step that is a defining point of a start object is bound by that object.
void TMakro::BindCoordSysSteps()
{
    // Used as a set: only the presence of a number counts, not its value.
    std::unordered_map<int, bool> definingPoints;
    for (const auto& c : m_cmds)
        if (c->CmdType() == mcStart)
            for (int i = 0; i < c->ProtoTyp()->Parent.Count(); ++i)
                definingPoints[c->ProtoTyp()->Parent.SafeGetGeoNum(i)] = true;
    for (const auto& c : m_cmds) {
        if (c->CmdType() != mcBound || definingPoints.contains(c->OldNum()) || !IsCoordSysObj(c->ProtoTyp()))
            continue;
        // The object is looked up by its recorded number, so this rests on the coordinate system
        // having the same numbers in the target drawing.
        c->SetNewObj(ObjList ? ObjList->GetValidObj(c->OldNum()) : nullptr);
    }
}

void TMakro::Reset(TGeoObjListe* iObjList)
{
    // The old bindings go before the new coordinate system is bound, and ObjList is set before
    // BindCoordSysSteps because the lookup runs in that drawing.
    for (const auto& c : m_cmds)
        c->SetNewObj(nullptr);
    m_inputFrom = 0;
    MakroStatus = 0;
    ObjList = iObjList;
    BindCoordSysSteps();
}

TMakroCmd* TMakro::GetMakroCmd4Input(int* CmdNum) const
{
    // The cursor m_inputFrom changes even in this const method and stays where it stopped, so
    // steps already passed are not looked at again for the next input. Until the step found is
    // bound, repeated calls return the same one; null means no start step is waiting.
    for (; m_inputFrom < m_cmds.size(); ++m_inputFrom) {
        TallySteps(ObjList, 1);
        if (const TMakroCmd* c = m_cmds[m_inputFrom].get(); c->CmdType() == mcStart && c->pNewObj() == nullptr) {
            if (CmdNum)
                *CmdNum = static_cast<int>(m_inputFrom);
            return Cmd(static_cast<int>(m_inputFrom));
        }
    }
    return nullptr;
}

const TGeoObj* TMakro::StepProtoTyp(int CmdNum) const
{
    // A number outside the list gives null, so callers may ask with any index.
    return CmdNum >= 0 && CmdNum < Count() ? Cmd(CmdNum)->ProtoTyp() : nullptr;
}

void TMakro::BindStep(int CmdNum, TGeoObj* GO)
{
    if (CmdNum < 0 || CmdNum >= Count())
        return;
    Cmd(CmdNum)->SetNewObj(GO);
    // Taking a binding back reopens the step, so the cursor must return to it: at 3 with step 1
    // released, it goes to 1. A new binding needs no change, since the search skips bound steps.
    if (GO == nullptr)
        m_inputFrom = std::min(m_inputFrom, static_cast<size_t>(CmdNum));
}

void TMakro::BindDefiningPoint(int OldNum, const std::function<TGeoObj*()>& Provide)
{
    // Only a bound step that has no object yet is waiting; an earlier binding is never replaced.
    auto waits = [OldNum](const TMakroCmd* c) {
        return c && c->CmdType() == mcBound && c->OldNum() == OldNum && c->pNewObj() == nullptr;
    };
    // With unique numbers one lookup is enough. Provide runs only if the step is really waiting,
    // so no object is made in vain.
    if (!m_numsRepeat) {
        TallySteps(ObjList, 1);
        if (TMakroCmd* c = CmdOfNum(OldNum); waits(c))
            c->SetNewObj(Provide());
        return;
    }
    TallySteps(ObjList, static_cast<std::int64_t>(m_cmds.size()));
    TGeoObj* GO = nullptr;
    bool provided = false;
    for (const auto& c : m_cmds)
        if (waits(c.get())) {
            // The first waiting step calls Provide and the others with the same number share its
            // result, so the point is made once however often its number occurs.
            if (!std::exchange(provided, true))
                GO = Provide();
            c->SetNewObj(GO);
        }
}

TGeoObj* TMakro::GetNewObj(int iOldNum) const
{
    // Null can mean an unknown number or a step that has no object yet.
    const TMakroCmd* c = CmdOfNum(iOldNum);
    return c ? c->pNewObj() : nullptr;
}

void TMakro::RunIt(int MakroNum)
{
    if (MakroStatus < 0 || ObjList == nullptr)
        return;
    // Start and bound steps at the front have their objects from the input; execution begins at
    // the first step that has to be made.
    const auto first = std::find_if(m_cmds.begin(), m_cmds.end(), [](const auto& c) { return c->CmdType() > mcStart; });
    if (first == m_cmds.end()) {
        // Nothing to make: a damaged or hand-made macro.
        MakroStatus = msRunFailed;
        return;
    }
    const int firstIndex = static_cast<int>(first - m_cmds.begin());
    // The last index before the run. Whatever lies above it afterwards came from the run, and that
    // is how RollBack tells new objects from old.
    const int L = ObjList->LastValidObjIndex;
    TMacroRunJournal journal;
    try {
        for (int i = firstIndex; i < Count(); ++i) {
            Cmd(i)->ExecuteMC(*ObjList, MakroNum, i, journal);
            // A step can also fail without an exception, by setting the status. The loop then
            // ends, and what was made stays in the drawing.
            if (MakroStatus != 0)
                break;
        }
        // A result that is not valid for these start objects (an intersection that does not
        // exist) and a run stopped by a step keep what they made: the objects are undefined now
        // and come back once the start objects move.
        if (MakroStatus == 0 && !ResultIsValid())
            MakroStatus = msRunFailed;
    } catch (const std::exception& e) {
        // An error inside the run leaves nothing of it behind.
        if (MakroStatus >= 0)
            MakroStatus = msRunFailed;
        ObjList->Log(QStringLiteral("macro run failed: %1").arg(QString::fromUtf8(e.what())));
        RollBack(L, journal, firstIndex);
    }
}

void TMakro::RollBack(int L, const TMacroRunJournal& journal, int firstRunStep)
{
    // Undone from the last change to the first. Membership is tested before the pointer is used,
    // since an object may have left the drawing meanwhile.
    for (auto it = journal.shown.rbegin(); it != journal.shown.rend(); ++it)
        if (ObjList->IsMember(*it))
            (*it)->WriteShowsAlways(false);
    // Only the steps from the first executed one on lose their objects; the start objects given
    // before it stay bound.
    for (int i = firstRunStep; i < Count(); ++i)
        Cmd(i)->SetNewObj(nullptr);
    m_inputFrom = std::min(m_inputFrom, static_cast<size_t>(std::max(firstRunStep, 0)));
    // What the run made goes in one sweep over the drawing. An object that the run brought back
    // from the deleted ones goes back there afterwards (only made objects can depend on it), so
    // the undo history stays whole.
    std::vector<TGeoObj*> made;
    std::vector<TGeoObj*> restored;
    // Collected from the end of the list down to L + 1, so the objects made last come first in
    // both lists.
    for (int i = ObjList->LastValidObjIndex; i > L; --i) {
        TGeoObj* GO = ObjList->Items(i);
        const bool back = std::find(journal.restored.begin(), journal.restored.end(), GO) != journal.restored.end();
        (back ? restored : made).push_back(GO);
    }
    ObjList->FreeObjects(made);
    for (TGeoObj* GO : restored)
        ObjList->InvalidateObject(GO);
}

bool TMakro::ResultIsValid() const
{
    if (m_cmds.empty() || m_cmds.back()->pNewObj() == nullptr)
        return false;
    // Searches from the back, so with several targets the last one decides.
    int t = -1;
    for (int i = Count() - 1; i >= 0 && t < 0; --i)
        if (Cmd(i)->CmdType() == mcTarget)
            t = i;
    if (t < 0)
        return false;
    const TMakroCmd* T = Cmd(t);
    const TGeoObj* N = T->pNewObj();
    if (N && N->DataValid())
        return true;
    // Not a pure test: when it succeeds it also switches the auxiliary point to being shown
    // always, so that the user sees a result although the target is undefined.
    const auto showLegacy = [](const TMakroCmd* c, const ClassInfo& cls) {
        if (c->ProtoTyp()->IsExactlyNamed(cls.name) && c->CmdType() == mcAuxiliary && c->pNewObj() &&
            c->pNewObj()->DataValid()) {
            c->pNewObj()->WriteShowsAlways(true);
            return true;
        }
        return false;
    };
    // Of the two points of an intersection, one can be undefined while its partner exists. For an
    // undefined second point the step directly before is tried; for an undefined double point, all
    // the steps after it.
    if (T->ProtoTyp()->IsExactly<TGSecondPt>() && t > 0 && showLegacy(Cmd(t - 1), TGDoublePt::StaticClassInfo()))
        return true;
    if (T->ProtoTyp()->IsExactly<TGDoublePt>())
        for (int i = t + 1; i < Count(); ++i)
            if (showLegacy(Cmd(i), TGSecondPt::StaticClassInfo()))
                return true;
    // A segment that is undefined itself still counts as a result while its first two parents are
    // valid.
    if (T->ProtoTyp()->IsExactly<TGShortLine>() && N && N->Parent.Count() >= 2 && N->Parent[0] &&
        N->Parent[0]->DataValid() && N->Parent[1] && N->Parent[1]->DataValid())
        return true;
    return false;
}

QString TMakro::ErrorText(int MaCmdNum) const
{
    switch (MakroStatus) {
    case msNotDerivable: return ResStr(MK_NotDerivable);
    case msStartIsTarget: return ResStr(MK_StartIsTarget);
    case msRunFailed: return ResStr(MK_RunFailed);
    case msTermFailed: return ResStr(MK_TermFailed);
    case msVertexCount: {
        const TMakroCmd* c = MaCmdNum >= 0 && MaCmdNum < Count() ? Cmd(MaCmdNum) : nullptr;
        // The new object is asked for its parents only while it is still in the drawing; otherwise
        // 0 is reported. A polygon with 4 parents run against a recorded one with 3 gives the
        // numbers 4 and 3.
        const int have = c && c->pNewObj() && ObjList && ObjList->IsMember(c->pNewObj()) ? c->pNewObj()->Parent.Count() : 0;
        const int want = c ? c->ProtoTyp()->Parent.Count() : 0;
        return Format(ResStr(MK_VertexCount), {have, want});
    }
    case msNoStart: return ResStr(MK_NoStart);
    case msNoTarget: return ResStr(MK_NoTarget);
    case msBadStart: return ResStr(MK_BadStart);
    // Status 0 has no text, so the caller gets an empty string.
    default: return QString();
    }
}

void TMakro::ShowErrorMsg(int MaCmdNum) const
{
    if (MakroStatus < 0)
        Ui().ShowError(ErrorText(MaCmdNum));
}

void TMakro::GetCmdList(QStringList& SL) const
{
    for (const auto& c : m_cmds) {
        QString line = QStringLiteral("OldNum=") + QString::asprintf("%3d", c->OldNum());
        // A run's objects may have been deleted since: only a member is asked for its number.
        if (c->pNewObj() && ObjList && ObjList->IsMember(c->pNewObj()))
            line += QStringLiteral(";  NewObjNum= ") + QString::asprintf("%3d", c->pNewObj()->GeoNum());
        else
            line += QStringLiteral(";  NewObjNum= (keine)");
        line += QStringLiteral(";  CmdType= ") + QString::asprintf("%3d", c->CmdType());
        line += QStringLiteral(";  ObjektTyp= ") + c->ProtoTyp()->ClassName();
        // Parents are listed only for steps that a replay makes, the same steps for which
        // StepsFaultOf checks them.
        if (c->CmdType() > mcStart) {
            line += QStringLiteral(";  Eltern: ");
            for (int i = 0; i < c->ProtoTyp()->Parent.Count(); ++i)
                line += QString::asprintf("%2d", c->ProtoTyp()->Parent.SafeGetGeoNum(i)) + QLatin1Char(' ');
        }
        SL.append(line);
    }
}

// --------------------------------------------------------------------- XML

std::unique_ptr<TMakro> TMakro::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    const pugi::xml_node nameNode = DE.child("name");
    // Only a missing name element is refused; an empty name passes.
    if (!nameNode)
        throw EStreamError(QStringLiteral("macro without name"));
    QString help;
    // The help text is not needed for a replay, so an error in it costs the text but not the
    // macro.
    try {
        // The parser gives line ends as LF; the texts of this program end lines with CR LF.
        QString text = QString::fromUtf8(DE.child("helptext").text().get());
        // Existing CR LF pairs are first reduced to LF; otherwise the second replacement would
        // turn them into CR CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        help = NormalizeLineBreaks(text);
    } catch (const std::exception&) {
        help.clear();
    }
    auto M = std::make_unique<TMakro>(iObjList, QString::fromUtf8(nameNode.text().get()), help);
    // Append is used, not AddCmd, which would silently merge steps with the same number. This way
    // CheckSteps sees the repetition and refuses the macro.
    for (pugi::xml_node cmd = DE.child("cmd_list").child("cmd"); cmd; cmd = cmd.next_sibling("cmd"))
        M->Append(TMakroCmd::CreateFromDomData(iObjList, cmd));
    M->CheckSteps();
    M->MakroStatus = 0;
    M->NotYetSaved = false;
    return M;
}

bool TMakro::CreateCmdsNode(pugi::xml_node parent, QString* error)
{
    // A macro its own reader would refuse is not written.
    if (const QString fault = StepsFault(); !fault.isEmpty()) {
        // The error text is optional, but the return value tells of the failure in any case.
        if (error)
            *error = QStringLiteral("macro \"%1\" not written: %2").arg(Name, fault);
        return false;
    }
    pugi::xml_node list = parent.append_child("cmd_list");
    for (const auto& c : m_cmds)
        if (!c->CreateCmdNode(list)) {
            // A macro with a hole could not be replayed: none is written.
            parent.remove_child(list);
            if (error)
                *error = QStringLiteral("step %1 (%2) of macro \"%3\" cannot be written")
                             .arg(c->OldNum())
                             .arg(c->ProtoTyp()->ClassName(), Name);
            return false;
        }
    // Reached only when every step has been written.
    WarnLevel = 0;
    return true;
}

// ===================================================================== TMakroList

TMakro* TMakroList::Add(std::unique_ptr<TMakro> M)
{
    // The list owns the macro. The returned pointer survives later additions, because only the
    // owning pointers move when the vector grows, and ends with DeleteMakro or Clear.
    m_macros.push_back(std::move(M));
    return m_macros.back().get();
}

void TMakroList::DeleteMakro(int nr)
{
    if (nr < 0 || nr >= Count())
        return;
    // The macros behind it move up by one, so numbers kept elsewhere for them no longer fit.
    m_macros.erase(m_macros.begin() + nr);
}

void TMakroList::Clear()
{
    while (!m_macros.empty())
        DeleteMakro(0);
}

TMakroList& MakroListOf(TGeoObjListe& Drawing)
{
    // The list is made on first use. The cast below relies on every MakroList of a drawing being a
    // TMakroList, as it is here.
    if (!Drawing.MakroList)
        Drawing.MakroList = std::make_unique<TMakroList>();
    return static_cast<TMakroList&>(*Drawing.MakroList);
}

void RegisterMakroUnit()
{
    // Must run before a message or a term in a macro is needed: it supplies the default texts and
    // gives the term code its two ways into a running macro, reading a new object and setting the
    // status.
    ResourceStrings::RegisterDefaults(kTexts);
    TermMacroAccess access;
    access.newObj = &RunObjOf;
    access.setStatus = &SetRunStatus;
    SetTermMacroAccess(access);
}

} // namespace planora
