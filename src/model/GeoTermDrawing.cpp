/*
 * Answers the term engine's questions about a drawing by passing them on to its object list,
 * mostly turning null objects and unknown numbers into 0, false or nullptr. Evaluation asks for
 * values by object number and goes through a small cache of found objects, which is valid for one
 * generation of the list's number index, and a second cache of the kinds that each class fulfils.
 * Compiling a term may insert hidden measurements, made by factories that have to be installed
 * first. While a file is read, the list brackets the terms with BeginTermsOfRead and
 * EndTermsOfRead, so that measurements left without a use can go again.
 */
#include "model/GeoTermDrawing.h"

#include "model/DerivedInterfaces.h"
#include "model/GParentObj.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "model/GeoGroup.h"
#include "model/OwnedTerm.h"
#include "model/TermCycles.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"

namespace planora {

namespace {
// Installed by the units of the measurement, angle, line and macro classes at start-up.
HiddenDistFactory g_distFactory = nullptr;
HiddenAngleFactory g_angleFactory = nullptr;
HiddenAngleWidthFactory g_angleWidthFactory = nullptr;
// Both tables start with null entries, and each entry is tested before its call, so a table may be
// installed in part. Like the factories, they serve every drawing of the process.
TermLinePredicates g_linePredicates;
TermMacroAccess g_macroAccess;
} // namespace

void SetHiddenDistFactory(HiddenDistFactory f) { g_distFactory = f; }
void SetHiddenAngleFactory(HiddenAngleFactory f) { g_angleFactory = f; }
void SetHiddenAngleWidthFactory(HiddenAngleWidthFactory f) { g_angleWidthFactory = f; }
void SetTermLinePredicates(const TermLinePredicates& p) { g_linePredicates = p; }
void SetTermMacroAccess(const TermMacroAccess& access) { g_macroAccess = access; }

const char* TermKindClassName(TermObjKind kind) noexcept
{
    switch (kind) {
    case TermObjKind::ParentObj: return "TGParentObj";
    case TermObjKind::Point: return "TGPoint";
    case TermObjKind::Vector: return "TGVector";
    case TermObjKind::Circle: return "TGCircle";
    // Conic and Ellipse share a class name, as do Line and ClosedLine further down. The name alone
    // cannot tell them apart, so IsKind also asks the object's state.
    case TermObjKind::Conic:
    case TermObjKind::Ellipse: return "TGConic";
    case TermObjKind::ShortLine: return "TGShortLine";
    case TermObjKind::Polygon: return "TGPolygon";
    case TermObjKind::Area: return "TGArea";
    case TermObjKind::IntArea: return "TGIntArea";
    case TermObjKind::Number: return "TGNumber";
    case TermObjKind::Function: return "TGFunktion";
    case TermObjKind::FunctionGraph: return "";
    case TermObjKind::Angle: return "TGAngle";
    case TermObjKind::AngleWidth: return "TGAngleWidth";
    case TermObjKind::DistLine: return "TGDistLine";
    case TermObjKind::StraightLine: return "TGStraightLine";
    case TermObjKind::Line:
    case TermObjKind::ClosedLine: return "TGLine";
    case TermObjKind::Curve: return "TGCurve";
    case TermObjKind::TermObj: return "TGTermObj";
    }
    return "";
}

// ===== the object list =====

int TGeoTermDrawing::LastValidObjIndex() const { return m_list.LastValidObjIndex; }

TGeoObj* TGeoTermDrawing::ObjAt(int index) const
{
    ++m_list.WorkTally().listItemsSearched;   // only searches of the list ask by place
    // The bound is the whole list, so deleted objects behind LastValidObjIndex are handed out too.
    // A search for live objects has to stop at LastValidObjIndex.
    return index >= 0 && index < m_list.Count() ? m_list.Items(index) : nullptr;
}

TGeoObj* TGeoTermDrawing::GetObj(int num) const { return m_list.GetObj(num); }
TGeoObj* TGeoTermDrawing::GetValidObj(int num) const { return m_list.GetValidObj(num); }
TGeoObj* TGeoTermDrawing::GetGeoObjByName(const QString& name) const { return m_list.GetGeoObjByName(name); }

TGeoObj* TGeoTermDrawing::FindNamedObjWhere(const QString& name, const std::function<bool(const TGeoObj*)>& fits) const
{
    return m_list.ValidNamed(name, TGeoObjListe::TNamedPick::Last, fits);
}

// ===== one object =====

int TGeoTermDrawing::ObjNum(const TGeoObj* obj) const { return obj ? obj->GeoNum() : 0; }
QString TGeoTermDrawing::ReadName(const TGeoObj* obj) const { return obj ? obj->ReadName() : QString(); }
QString TGeoTermDrawing::GetFormattedName(const TGeoObj* obj) const { return obj ? obj->GetFormattedName() : QString(); }

namespace {
// Kinds that need more than the class: they are asked of the object each time.
constexpr std::uint32_t ObjectStateKinds =
    TermKindBit(TermObjKind::FunctionGraph) | TermKindBit(TermObjKind::Ellipse) | TermKindBit(TermObjKind::ClosedLine);
// These two match their own class only. An object of a derived class does not get the bit, whereas
// the other class kinds accept derived classes.
constexpr std::uint32_t ExactKinds = TermKindBit(TermObjKind::AngleWidth) | TermKindBit(TermObjKind::DistLine);
// Relies on TermObj being the last enumerator. A kind added behind it would never be tested by
// ClassKinds.
constexpr unsigned KindCount = static_cast<unsigned>(TermObjKind::TermObj) + 1;
} // namespace

// Gives one bit for each kind that the object's class fulfils. The names are compared once per
// class, on the first object of it that turns up; later objects of the class reuse the stored
// bits. This is right only for tests that depend on the class alone.
std::uint32_t TGeoTermDrawing::ClassKinds(const TGeoObj* obj) const
{
    const ClassInfo* info = &obj->GetClassInfo();
    // Shortcut for runs of objects of one class, which saves the map lookup. It cannot hit before
    // the first fill, because m_lastClass starts as null and info is the address of a real object.
    if (info == m_lastClass)
        return m_lastBits;
    auto [it, added] = m_kindCache.try_emplace(info, 0u);
    if (added)
        for (unsigned k = 0; k < KindCount; ++k) {
            // Has to give the same bit as TermKindBit for this kind, since callers test the result
            // with masks built by TermKindBit.
            const std::uint32_t bit = 1u << k;
            if ((bit & ObjectStateKinds) != 0)
                continue;
            const char* name = TermKindClassName(static_cast<TermObjKind>(k));
            if ((bit & ExactKinds) != 0 ? obj->IsExactlyNamed(name) : obj->IsKindOf(name))
                it->second |= bit;
        }
    m_lastClass = info;
    m_lastBits = it->second;
    return m_lastBits;
}

// Three kinds are asked of the object on each call because their answer can change while the
// object lives; the rest are read from the class bits. A null object is of no kind.
bool TGeoTermDrawing::IsKind(const TGeoObj* obj, TermObjKind kind) const
{
    if (obj == nullptr)
        return false;
    switch (kind) {
    case TermObjKind::FunctionGraph:
        return obj->IsCompatibleWith(CG_FUNCTION_GRAPH);
    case TermObjKind::Ellipse: {
        if (!obj->IsKindOf("TGConic"))
            return false;
        const IConic* conic = AsConic(const_cast<TGeoObj*>(obj));
        return conic != nullptr && conic->ReadIsEllipse();
    }
    case TermObjKind::ClosedLine: {
        if (!obj->IsKindOf("TGLine"))
            return false;
        // The class name was only compared as text, so the cast is still checked before
        // IsClosedLine is called.
        const auto* line = dynamic_cast<const TGParentObj*>(obj);
        return line != nullptr && line->IsClosedLine();
    }
    default:
        return (ClassKinds(obj) & TermKindBit(kind)) != 0;
    }
}

[[gnu::noinline]] void TGeoTermDrawing::Refill(CachedRef& slot, int num) const
{
    // The clearing has to come before the slot is filled: slot refers into m_refCache, and a later
    // fill would wipe the new entry. One change of the index drops all 64 entries, since any of
    // their pointers may be out of date.
    if (m_refGeneration != m_list.IndexGeneration) {
        m_refCache.fill(CachedRef{});
        m_refGeneration = m_list.IndexGeneration;
    }
    slot.num = num;
    // GetObj also finds deleted objects, which LiveOfKinds sorts out later. A number that is not
    // found leaves a null object in the slot; Remembered takes that as a miss, so the number is
    // looked up again next time.
    slot.obj = m_list.GetObj(num);
    slot.kinds = slot.obj ? ClassKinds(slot.obj) : 0;
}

[[gnu::always_inline]] inline const TGeoTermDrawing::CachedRef* TGeoTermDrawing::Remembered(int num) const
{
    // Each number has one possible slot: 3, 67 and 131 all share slot 3 and push each other out,
    // hence the comparison with slot.num. The cast keeps the index in range for negative numbers
    // as well.
    const CachedRef& slot = m_refCache[static_cast<unsigned>(num) % RefCacheSize];
    if (m_refGeneration != m_list.IndexGeneration || slot.num != num || slot.obj == nullptr)
        return nullptr;
    return &slot;
}

// The result is never null, but its obj is null when the number was not found. The pointer is good
// only until the next Refill, which may overwrite the slot.
const TGeoTermDrawing::CachedRef* TGeoTermDrawing::CachedObj(int num) const
{
    if (const CachedRef* ref = Remembered(num))
        return ref;
    CachedRef& slot = m_refCache[static_cast<unsigned>(num) % RefCacheSize];
    Refill(slot, num);
    return &slot;
}

[[gnu::always_inline]] inline const TGeoObj* TGeoTermDrawing::LiveOfKinds(const CachedRef* ref,
                                                                          std::uint32_t kinds) const
{
    // A deleted object stays in the index for undo; it stands behind the valid part.
    const TGeoObj* o = ref ? ref->obj : nullptr;
    // The place in the list is compared on each call and not remembered, so an object counts as
    // deleted as soon as it stands behind LastValidObjIndex. One common bit is enough: a mask of
    // Point and Vector accepts either.
    if (o == nullptr || o->ListIndex() > m_list.LastValidObjIndex || (kinds != 0 && (ref->kinds & kinds) == 0))
        return nullptr;
    return o;
}

namespace {
// Kinds that depend on the object's state, and the check control's numbers (num <= 0), are not
// remembered: they take the full way.
[[nodiscard]] constexpr bool Rememberable(int num, std::uint32_t kinds) noexcept
{
    return (kinds & ObjectStateKinds) == 0 && num > 0;
}
} // namespace

// Fetches a value through the cache and fills the cache on a miss. For remembered kinds, v is left
// untouched when the answer is false. With needsValid false, the value is read even if the
// object's data are not valid at the moment.
bool TGeoTermDrawing::ReadObjectValue(int num, std::uint32_t kinds, bool needsValid, TermValueSel sel,
                                      double& v) const
{
    if (!Rememberable(num, kinds))
        return TermDrawing::ReadObjectValue(num, kinds, needsValid, sel, v);
    const TGeoObj* o = LiveOfKinds(CachedObj(num), kinds);
    if (o == nullptr) {
        // Not found, of another class, or deleted (or a damaged file's repeated number, which
        // only the full lookup resolves).
        o = m_list.GetValidObj(num);
        // The kinds are worked out afresh here, because the cached bits belong to the object that
        // the slot holds, which may be a different one.
        if (o == nullptr || (kinds != 0 && (ClassKinds(o) & kinds) == 0))
            return false;
    }
    if (needsValid && !o->ReadDataValid())
        return false;
    v = o->GetValue(static_cast<int>(sel));
    return true;
}

// Fast path for evaluation. It reads the cache but never fills it; that happens in CachedObj, on
// the way through ReadObjectValue.
double TGeoTermDrawing::ValidObjectValue(int num, std::uint32_t kinds, TermValueSel sel) const
{
    // Only loads and compares before the object's own calls: anything else (a first lookup, a
    // changed index, a failure) goes the full way.
    const TGeoObj* o = Rememberable(num, kinds) ? LiveOfKinds(Remembered(num), kinds) : nullptr;
    if (o != nullptr && o->ReadDataValid()) [[likely]]
        return o->GetValue(static_cast<int>(sel));
    return TermDrawing::ValidObjectValue(num, kinds, sel);
}

bool TGeoTermDrawing::ReadDataValid(const TGeoObj* obj) const { return obj && obj->ReadDataValid(); }

double TGeoTermDrawing::GetValue(const TGeoObj* obj, TermValueSel sel) const
{
    // A missing object gives 0.0, which cannot be told from a real zero. Callers who need the
    // difference have to ask ReadDataValid, which is false for null.
    return obj ? obj->GetValue(static_cast<int>(sel)) : 0.0;
}

int TGeoTermDrawing::ParentCount(const TGeoObj* obj) const { return obj ? obj->Parent.Count() : 0; }

TGeoObj* TGeoTermDrawing::Parent(const TGeoObj* obj, int i) const
{
    return obj && i >= 0 && i < obj->Parent.Count() ? obj->Parent[i] : nullptr;
}

bool TGeoTermDrawing::IsAncestorOf(const TGeoObj* ancestor, const TGeoObj* obj) const
{
    return ancestor && ancestor->IsAncestorOf(obj);
}

void TGeoTermDrawing::BecomesChildOf(TGeoObj* child, TGeoObj* parent)
{
    if (child && parent)
        child->BecomesChildOf(parent);
}

void TGeoTermDrawing::Stops2BeChildOf(TGeoObj* child, TGeoObj* parent)
{
    if (child && parent)
        child->Stops2BeChildOf(parent);
}

bool TGeoTermDrawing::IsEstimated(const TGeoObj* termObj) const
{
    if (termObj == nullptr || !termObj->IsKindOf("TGTermObj"))
        return false;
    // The cast only serves AsTermOwner, which takes a non-const object. Only the first owned term
    // decides; an object without terms is not estimated.
    ITermOwner* owner = AsTermOwner(const_cast<TGeoObj*>(termObj));
    OwnedTerm* term = owner && owner->OwnedTermCount() > 0 ? owner->GetOwnedTerm(0) : nullptr;
    return term != nullptr && term->Term().is_estimated();
}

bool TGeoTermDrawing::GetDerivationValue(const TGeoObj* func, double x, int n, double& y) const
{
    const IFunctionGraph* graph = func ? AsFunctionGraph(const_cast<TGeoObj*>(func)) : nullptr;
    // When func is null or no function graph, the answer is false and y keeps its old value.
    return graph != nullptr && graph->GetDerivationValue(x, n, y);
}

// ===== line predicates =====

bool TGeoTermDrawing::LiesParallel(const TGeoObj* line, const TGeoObj* other) const
{
    // False also stands for a predicate that is not installed or a missing operand, so a caller
    // must not read it as proof that the lines are not parallel. The same holds for the four tests
    // below.
    return g_linePredicates.liesParallel && line && other && g_linePredicates.liesParallel(line, other);
}

bool TGeoTermDrawing::LiesParallel(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const
{
    return g_linePredicates.liesParallelTo && line && p1 && p2 && g_linePredicates.liesParallelTo(line, p1, p2);
}

bool TGeoTermDrawing::LiesOrthogonal(const TGeoObj* line, const TGeoObj* other) const
{
    return g_linePredicates.liesOrthogonal && line && other && g_linePredicates.liesOrthogonal(line, other);
}

bool TGeoTermDrawing::LiesOrthogonal(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const
{
    return g_linePredicates.liesOrthogonalTo && line && p1 && p2 &&
           g_linePredicates.liesOrthogonalTo(line, p1, p2);
}

bool TGeoTermDrawing::Includes(const TGeoObj* line, double x, double y) const
{
    return g_linePredicates.includes && line && g_linePredicates.includes(line, x, y);
}

// ===== hidden measurements =====

int TGeoTermDrawing::InsertHidden(std::unique_ptr<TGeoObj> obj)
{
    if (!obj)
        return 0;
    // InsertObject keeps an equal existing measurement (a deleted one comes back) and never
    // touches the rest of the undo area: the redo history survives the compile.
    int err = 0;
    // Kept for comparison only. After the move the new object may already be gone, if the list
    // held an equal one, so this pointer must not be followed.
    const TGeoObj* made = obj.get();
    const TGeoObj* held = m_list.InsertObject(std::move(obj), err);
    // Only a measurement that is really new is noted. One that was there before, or came back from
    // the deleted part, belongs to something else and must not be removed along with the term.
    if (held != nullptr && held == made)
        NoteInsertedHidden(held->GeoNum());
    return held ? held->GeoNum() : 0;
}

bool TGeoTermDrawing::RemoveUnusedHidden(int num)
{
    TGeoObj* o = m_list.GetValidObj(num);
    // Children mean that another object still depends on the measurement. m_named protects those
    // that terms name without a parent link; it is filled only while EndTermsOfRead closes its
    // record.
    if (o == nullptr || o->Children.Count() > 0 || m_named.contains(o))
        return false;
    m_list.FreeObject(o);
    return true;
}

int TGeoTermDrawing::InsertDistMeasurement(int p1, int p2)
{
    TGeoObj* a = m_list.GetValidObj(p1);
    TGeoObj* b = m_list.GetValidObj(p2);
    if (g_distFactory == nullptr || a == nullptr || b == nullptr)
        return 0;
    // The number may be that of an equal measurement which already existed. 0 means that none
    // could be had.
    return InsertHidden(g_distFactory(m_list, a, b));
}

int TGeoTermDrawing::InsertAngle(int a, int vertex, int c)
{
    TGeoObj* pa = m_list.GetValidObj(a);
    TGeoObj* pv = m_list.GetValidObj(vertex);
    TGeoObj* pc = m_list.GetValidObj(c);
    if (g_angleFactory == nullptr || pa == nullptr || pv == nullptr || pc == nullptr)
        return 0;
    return InsertHidden(g_angleFactory(m_list, pa, pv, pc));
}

// Looks for an existing width before making one, so asking twice for the same angle gives the same
// number. This also works without a factory if the width is already there.
int TGeoTermDrawing::FindOrInsertAngleWidth(int angle)
{
    TGeoObj* ang = m_list.GetValidObj(angle);
    if (ang == nullptr)
        return 0;
    // The first measurement of that angle, from the start of the valid part.
    for (int i = 0; i <= m_list.LastValidObjIndex; ++i) {
        const TGeoObj* o = m_list.Items(i);
        if (o->IsExactlyNamed("TGAngleWidth") && o->Parent.Count() > 0 && o->Parent[0] == ang)
            return o->GeoNum();
    }
    if (g_angleWidthFactory == nullptr)
        return 0;
    return InsertHidden(g_angleWidthFactory(m_list, ang));
}

// ===== old drawings and macros =====

bool TGeoTermDrawing::IsOldDegRadProblemVersion() const
{
    // Two separate grounds: the drawing's program version is before 2.7, or the named program last
    // edited the list in a version before 3.2.0.240. The editor's name is compared without regard
    // to case.
    if (IsOlderVersion(Settings().DrawingProgVersion, QStringLiteral("2.7")))
        return true;
    return m_list.LastEditProg.toUpper() == QLatin1String("TARVIK PLANORA") &&
           IsOlderVersion(m_list.LastEditVers, QStringLiteral("3.2.0.240"));
}

void TGeoTermDrawing::IncOldAngleTermCount() { ++m_list.OldAngleTermCount; }

TGeoObj* TGeoTermDrawing::MacroNewObj(int makNum, int recordedNum) const
{
    return g_macroAccess.newObj ? g_macroAccess.newObj(m_list, makNum, recordedNum) : nullptr;
}

void TGeoTermDrawing::SetMacroStatus(int makNum, int status)
{
    if (g_macroAccess.setStatus)
        g_macroAccess.setStatus(m_list, makNum, status);
}

// ===== the drawing's view =====

TermDrawing& TGeoObjListe::Terms()
{
    // Made on first use and then kept, so the caches and the hidden record last from call to call.
    // EndTermsOfRead casts the result to TGeoTermDrawing and relies on this type.
    if (!m_termDrawing)
        m_termDrawing = std::make_unique<TGeoTermDrawing>(*this);
    return *m_termDrawing;
}

void TGeoObjListe::BeginTermsOfRead()
{
    // Calls do not nest: a second begin keeps the first start mark, and the first end closes the
    // record for both.
    if (m_readRecordOpen)
        return;
    m_readRecordStart = Terms().OpenHiddenRecord();
    m_readRecordOpen = true;
}

void TGeoObjListe::EndTermsOfRead()
{
    if (!m_readRecordOpen)
        return;
    m_readRecordOpen = false;
    if (Terms().HiddenRecord().size() <= m_readRecordStart) {   // no term inserted one: none to remove
        Terms().CloseHiddenRecord(m_readRecordStart, false);
        return;
    }
    // A measurement that a refused term inserted first may serve a later term that holds no
    // parent links (a group's condition): what any term names stays.
    std::vector<TGeoObj*> named;
    for (TGeoObj* GO : ObjectsNow(*this))
        if (ITermOwner* owner = IsMember(GO) ? AsTermOwner(GO) : nullptr)
            owner->CollectNamedObjects(named);
    // The groups' conditions are not reached by the loop over the objects, so their names are
    // collected separately.
    if (const auto* groups = dynamic_cast<const TGeoGroupList*>(GroupList.get()))
        groups->CollectNamedObjects(named);
    auto& terms = static_cast<TGeoTermDrawing&>(Terms());
    // Has to be filled before the record closes, because RemoveUnusedHidden looks here. It is
    // emptied right after: the raw pointers may go stale, and leftovers would block later
    // removals.
    terms.m_named.insert(named.begin(), named.end());
    Terms().CloseHiddenRecord(m_readRecordStart, false);
    terms.m_named.clear();
}

void TGeoObjListe::UpdateWithinBudget(TGeoObj* GO)
{
    // Named so that it lives until UpdateParams has returned or thrown; an unnamed temporary would
    // end before the update starts.
    const TermWorkScope one(&Terms(), GO);
    GO->UpdateParams();
}

} // namespace planora
