#pragma once
// What the term engine needs of the drawing that its terms name. Terms hold object numbers and ask
// the drawing for names, kinds and values; this interface is the one seam between the two, so the
// term engine never includes the drawing model. The drawing (TGeoObjListe) implements it; tests use
// a small fake. Objects are opaque here: the engine only hands them back to these calls.
#include "math/TermLimits.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace planora {

class TGeoObj;

// Class tests the terms make. "Exact" kinds test the exact class, all others "class or descendant".
enum class TermObjKind : std::uint8_t {
    ParentObj,      // TGParentObj
    Point,          // TGPoint
    Vector,         // TGVector
    Circle,         // TGCircle
    Conic,          // TGConic
    Ellipse,        // TGConic whose ReadIsEllipse is true
    ShortLine,      // TGShortLine
    Polygon,        // TGPolygon
    Area,           // TGArea
    IntArea,        // TGIntArea
    Number,         // TGNumber
    Function,       // TGFunktion
    FunctionGraph,  // IsCompatibleWith(CG_FUNCTION_GRAPH)
    Angle,          // TGAngle
    AngleWidth,     // exactly TGAngleWidth
    DistLine,       // exactly TGDistLine
    StraightLine,   // TGStraightLine
    Line,           // TGLine
    ClosedLine,     // TGLine whose IsClosedLine is true
    Curve,          // TGCurve
    TermObj,        // TGTermObj
};

[[nodiscard]] constexpr std::uint32_t TermKindBit(TermObjKind k) noexcept
{
    return std::uint32_t{1} << static_cast<unsigned>(k);
}

// The user-function calls of the evaluation under way in a drawing (a graph's term calling a graph,
// perhaps itself): the tree walks under way, how deep the calls nest, the tree levels the terms
// walked inside them hold on the stack, how many calls the evaluation has made, and whether it ran
// past a bound. The outermost walk starts a new count.
struct TermCallState {
    int walks = 0;
    int depth = 0;
    int levels = 0;
    int calls = 0;
    bool exceeded = false;
};

// The evaluation work of the update under way in a drawing (TermLimits.h, MaxUpdateUnits): every
// term evaluation charges it while an update is open (TermWorkScope), what the evaluation costs
// (TermWork), user-function calls included, since each evaluates the called graph's term. Past the
// bound every further evaluation of the update is refused, as a value beyond the bound per value
// is; the objects whose updates met a refusal are kept, by number, until the user is told.
struct TermWorkBudget {
    std::int64_t spent = 0;       // units charged since the outermost open update began (kept after it ends)
    std::int64_t evaluated = 0;   // evaluations that ran, ever, in updates or not (the tests' tally)
    std::int64_t charged = 0;     // units those evaluations cost, ever (the tests' tally)
    std::int64_t refused = 0;     // evaluations refused, ever
    std::int64_t compiled = 0;    // term texts compiled for this drawing, ever (the tests' tally)
    int open = 0;               // updates open, nested ones counted
    bool unpainted = false;     // an outermost update ended, and no paint has begun since
    std::set<int> cut;          // numbers of the objects the budget cut, until taken
};

// Value selectors of GetValue (the drawing's gv* numbers).
enum class TermValueSel : int { Value = 0, X = 1, Y = 2, Length = 3, Radius = 4, Area = 5, Slope = 9 };

// The status of a macro run one of whose steps' terms does not compile on the run's objects.
inline constexpr int MacroTermFailed = -4;

class TermDrawing {
public:
    virtual ~TermDrawing() = default;

    // --- the object list ---
    // Objects are indexed 0..; those behind LastValidObjIndex are kept for undo.
    [[nodiscard]] virtual int LastValidObjIndex() const = 0;
    [[nodiscard]] virtual TGeoObj* ObjAt(int index) const = 0;
    // By object number: GetObj finds objects kept for undo too, GetValidObj only live ones.
    [[nodiscard]] virtual TGeoObj* GetObj(int num) const = 0;
    [[nodiscard]] virtual TGeoObj* GetValidObj(int num) const = 0;
    [[nodiscard]] virtual TGeoObj* GetGeoObjByName(const QString& name) const = 0;
    // The valid object that reads as name and whose kind fits (any kind without one); of several,
    // the one latest in the list. What a term's name stands for: drawings answer it through their
    // name index, the default walks the list.
    [[nodiscard]] TGeoObj* FindNamedObj(const QString& name, std::optional<TermObjKind> kind) const;
    // The same with what the object must be said by a test of it.
    [[nodiscard]] virtual TGeoObj* FindNamedObjWhere(const QString& name,
                                                     const std::function<bool(const TGeoObj*)>& fits) const;

    // --- one object ---
    [[nodiscard]] virtual int ObjNum(const TGeoObj* obj) const = 0;
    [[nodiscard]] virtual QString ReadName(const TGeoObj* obj) const = 0;
    [[nodiscard]] virtual QString GetFormattedName(const TGeoObj* obj) const = 0;
    [[nodiscard]] virtual bool IsKind(const TGeoObj* obj, TermObjKind kind) const = 0;
    [[nodiscard]] virtual bool ReadDataValid(const TGeoObj* obj) const = 0;
    [[nodiscard]] virtual double GetValue(const TGeoObj* obj, TermValueSel sel) const = 0;
    [[nodiscard]] virtual int ParentCount(const TGeoObj* obj) const = 0;
    [[nodiscard]] virtual TGeoObj* Parent(const TGeoObj* obj, int i) const = 0;
    [[nodiscard]] virtual bool IsAncestorOf(const TGeoObj* ancestor, const TGeoObj* obj) const = 0;
    virtual void BecomesChildOf(TGeoObj* child, TGeoObj* parent) = 0;
    virtual void Stops2BeChildOf(TGeoObj* child, TGeoObj* parent) = 0;
    // The evaluator's read of one object-bound value: v := GetValue(sel) of the valid object numbered
    // num. False when there is no such object, when kinds (a mask of TermKindBit, 0 for any class)
    // names none of its kinds, or when needsValid and its data are not valid. Drawings answer it in
    // one call; the default asks the calls above.
    virtual bool ReadObjectValue(int num, std::uint32_t kinds, bool needsValid, TermValueSel sel, double& v) const;
    // The evaluator's hot read in one call with nothing to write back: GetValue(sel) of the valid
    // object numbered num whose kinds fit (kinds as above), NaN otherwise. A NaN says no more than
    // "ask ReadObjectValue", which tells a missing object from a value that is NaN itself.
    [[nodiscard]] virtual double ValidObjectValue(int num, std::uint32_t kinds, TermValueSel sel) const;
    // TGTermObj.IsEstimated.
    [[nodiscard]] virtual bool IsEstimated(const TGeoObj* termObj) const = 0;
    // TGFunktion.GetDerivationValue: value (n = 0) or first derivative (n = 1) at x.
    [[nodiscard]] virtual bool GetDerivationValue(const TGeoObj* func, double x, int n, double& y) const = 0;

    // --- line predicates of conditions ---
    [[nodiscard]] virtual bool LiesParallel(const TGeoObj* line, const TGeoObj* other) const = 0;
    [[nodiscard]] virtual bool LiesParallel(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const = 0;
    [[nodiscard]] virtual bool LiesOrthogonal(const TGeoObj* line, const TGeoObj* other) const = 0;
    [[nodiscard]] virtual bool LiesOrthogonal(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const = 0;
    [[nodiscard]] virtual bool Includes(const TGeoObj* line, double x, double y) const = 0;

    // --- hidden measurements of d( ) and w( ) ---
    // Each creates the invisible measurement and inserts it (InsertObject keeps an equal existing one
    // instead) and returns the number of the object that the drawing holds afterwards (0 on failure).
    virtual int InsertDistMeasurement(int p1, int p2) = 0;
    virtual int InsertAngle(int a, int vertex, int c) = 0;
    // The first exact TGAngleWidth whose first parent is the angle, or a new invisible one.
    virtual int FindOrInsertAngleWidth(int angle) = 0;
    // Removes the measurement numbered num, which a compile inserted, when nothing depends on it;
    // false when it stays. A drawing that keeps no record of insertions removes nothing.
    virtual bool RemoveUnusedHidden(int /*num*/) { return false; }
    // Implementations note each measurement that an insertion made anew (not an equal one kept).
    void NoteInsertedHidden(int num);
    // The record of a HiddenMeasurementScope, for a scope that spans more than one function (a
    // read): opening answers where it starts; closing removes, unless kept, what it recorded.
    [[nodiscard]] std::size_t OpenHiddenRecord() noexcept;
    void CloseHiddenRecord(std::size_t start, bool keep);
    // The numbers of the measurements the open records hold, oldest first.
    [[nodiscard]] const std::vector<int>& HiddenRecord() const noexcept { return m_insertedHidden; }

    // --- old drawings and macros ---
    [[nodiscard]] virtual bool IsOldDegRadProblemVersion() const = 0;
    virtual void IncOldAngleTermCount() = 0;
    // TMakro.GetNewObj of MakroList[makNum]: the object the current run made for a recorded number.
    [[nodiscard]] virtual TGeoObj* MacroNewObj(int makNum, int recordedNum) const = 0;
    virtual void SetMacroStatus(int makNum, int status) = 0;

    // --- macro steps ---
    // While a macro step's term compiles, the objects of the run are spelled by stand-in names of
    // the step's own making: their own names need not be term names ("P 1", "Q;R", "x"). The
    // parser asks here first; 0 when name stands in for none.
    [[nodiscard]] int StandInObject(QStringView name) const;
    // The stand-in name of the run's object numbered num.
    [[nodiscard]] static QString StandInName(int num);
    void SetStandIns(std::vector<int> objects) { m_standIns = std::move(objects); }

    // --- the evaluator's count of user-function calls ---
    [[nodiscard]] TermCallState& CallState() noexcept { return m_callState; }

    // --- the work of one update ---
    [[nodiscard]] const TermWorkBudget& WorkBudget() const noexcept { return m_work; }
    // Charges one evaluation (or, with evaluation false, more of the one under way) of so many
    // units to the open update; false (the evaluation refused) once the update has spent its
    // bound. Outside an update only the bounds per value hold.
    [[nodiscard]] bool ChargeWork(std::int64_t units, bool evaluation = true) noexcept
    {
        if (m_work.open != 0) {
            if (m_work.spent + units > MaxUpdateUnits) [[unlikely]]
                return OverBudget(units);
            m_work.spent += units;
        }
        m_work.evaluated += evaluation ? 1 : 0;
        m_work.charged += units;
        return true;
    }
    // A term text was compiled for this drawing (counted only).
    void CountCompile() noexcept { ++m_work.compiled; }
    // The names of the objects cut since they were last taken (in object-number order, those
    // deleted since left out), and the record emptied.
    [[nodiscard]] QStringList TakeCutObjectNames();

private:
    friend class TermWorkScope;
    // The measurements inserted anew while a HiddenMeasurementScope is open, oldest first.
    std::vector<int> m_insertedHidden;
    std::vector<int> m_standIns;   // object numbers of the macro step compiling
    int m_hiddenScopes = 0;
    // An evaluation past the open update's bound: refused and counted.
    [[nodiscard]] bool OverBudget(std::int64_t units) noexcept;
    TermCallState m_callState;
    TermWorkBudget m_work;
};

// A compile that is not accepted leaves the drawing as it was: the hidden measurements that the
// terms compiled inside the scope inserted (d( ) and w( ) of names no measurement held yet) are
// removed when the scope ends, last first, each that nothing depends on by then, unless the scope
// was kept. A reader opens one over the whole read and keeps nothing: what the terms it kept
// need has them as children; what a refused term made goes with it. Scopes nest; a kept inner
// scope hands its measurements to the outer one. A null drawing records nothing.
class HiddenMeasurementScope {
public:
    explicit HiddenMeasurementScope(TermDrawing* drawing) noexcept;
    ~HiddenMeasurementScope();
    HiddenMeasurementScope(const HiddenMeasurementScope&) = delete;
    HiddenMeasurementScope& operator=(const HiddenMeasurementScope&) = delete;
    // The term was accepted: its measurements stay.
    void Keep() noexcept { m_kept = true; }

private:
    TermDrawing* m_drawing;
    std::size_t m_start = 0;
    bool m_kept = false;
};

// What a scope is: an update, or a paint, which shows the update before it and so shares its
// budget.
enum class TermWorkKind { Update, Paint };

// One update of the drawing for as long as it lives: the outermost one starts the budget afresh,
// inner ones share it; the first outermost paint after an update goes on with what the update
// left (a later paint, one for a resize say, starts afresh). With an owner (the object that an
// update loop recomputes, or an object recomputing itself), an owner whose evaluations the budget
// refused inside the scope is noted among the cut objects. A null drawing makes no update.
class TermWorkScope {
public:
    explicit TermWorkScope(TermDrawing* drawing, const TGeoObj* owner = nullptr,
                           TermWorkKind kind = TermWorkKind::Update) noexcept;
    ~TermWorkScope();
    TermWorkScope(const TermWorkScope&) = delete;
    TermWorkScope& operator=(const TermWorkScope&) = delete;

private:
    TermDrawing* m_drawing;
    const TGeoObj* m_owner;
    std::int64_t m_refusedBefore = 0;
    TermWorkKind m_kind;
};

} // namespace planora
