// Evaluation of compiled terms. A failing node yields 0 and leaves its message; a node whose value
// is not finite, or a missing operand of a partial tree, is an arithmetic fault that ends the whole
// evaluation with "Bereichsüberschreitung !". Evaluation allocates nothing unless it reports an error.
#include "math/BoolTerm.h"
#include "math/MathBasics.h"
#include "math/TermLimits.h"
#include "math/TermProgram.h"
#include "math/TermTree.h"
#include "platform/Random.h"
#include "platform/ScopedChange.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace planora {

namespace {

// An object number stored as a double; 0 for anything that is not a representable integer.
int ObjNumOf(const TKnoten* n) noexcept
{
    if (n == nullptr)
        return 0;
    const double v = n->value();
    return (std::isfinite(v) && std::abs(v) < 2147483647.0) ? int(v) : 0;
}

constexpr double IntLimit = 2147483647.0;
// The objects that d( ) and val( ) read.
constexpr std::uint32_t DistKinds = TermKindBit(TermObjKind::DistLine);
constexpr std::uint32_t ValKinds = TermKindBit(TermObjKind::Number) | TermKindBit(TermObjKind::ShortLine);

// The side of a comparison: the same as Calculate, with a leaf read in place (the common "x < 0").
void CalculateOperand(TTBaum& t, double x, double& y)
{
    const TKnoten* n = t.baum;
    if (n != nullptr && t.status != tbCompError && (n->token == tkX || n->token == tkNumber)) {
        t.status = tbOkay;
        if (!t.error_str.isEmpty())
            t.error_str.clear();
        y = n->token == tkX ? x : n->value();
        return;
    }
    t.Calculate(x, y);
}

// The arithmetic fault that ends an evaluation: its message at the term's start.
void MarkRangeOverflow(TTBaum& t)
{
    t.error_spot = 1;
    t.error_str = TermMessage(RS_RangeOverflow);
    t.status = tbCalcError;
}

// Holds a count of the drawing's call state up for one scope: a user-function call in depth, or a
// term walked inside one in levels.
using CallCharge = TScopedAdd<int>;

// What the probes of a graph's term saw of the arguments of its periodic and step functions, for
// the sample count: each function's argument at the last probe, and the count that the change of
// an argument between two neighbouring probes asks for (three samples per period over the window,
// at most MaxGraphSteps). Every probe walks the same nodes in the same order, so the functions
// are told apart by their place in the walk; a place that holds another node than before (a walk
// cut short) starts afresh.
class ArgumentTrace {
public:
    static constexpr int MaxGraphSteps = 350;

    ArgumentTrace(int& steps, double width) noexcept : m_steps(steps), m_width(width) {}

    // No change can ask for more.
    [[nodiscard]] bool Full() const noexcept { return m_steps >= MaxGraphSteps; }
    void BeginProbe() noexcept
    {
        ++m_probe;
        m_place = 0;
    }
    // A function's argument; not valid when the walk has failed (it is no value then).
    void Note(const TKnoten& fn, double arg, bool valid)
    {
        if (m_place == m_seen.size())
            m_seen.push_back(Seen{&fn, arg, -1});
        Seen& seen = m_seen[m_place++];
        if (valid && seen.fn == &fn && seen.probe == m_probe - 1) [[likely]] {
            // Most changes ask for no more than the count has: those are told by one comparison.
            const double change = std::abs(arg - seen.arg);
            if (!(change < m_below)) [[unlikely]]
                Raise(fn, change);
        }
        seen = Seen{&fn, arg, valid ? m_probe : -1};
    }

private:
    [[gnu::noinline]] void Raise(const TKnoten& fn, double change)
    {
        const bool step = fn.token == tkFloor || fn.token == tkCeil || fn.token == tkRnd;
        const double period = step ? 1.0 : 2.0 * std::numbers::pi;
        const double m = std::round(change * (3.0 / period * m_width));
        if (std::isfinite(m) && double(m_steps) < m)
            m_steps = int(std::min(m, double(MaxGraphSteps)));
        // Below this change neither kind of function asks for more (a step function's period is
        // the shorter), with a margin for the rounding.
        m_below = (double(m_steps) + 0.5) / (3.0 * m_width) * 0.999;
    }

    struct Seen {
        const TKnoten* fn;
        double arg;
        int probe;
    };
    std::vector<Seen> m_seen;
    std::size_t m_place = 0;
    int& m_steps;
    const double m_width;
    double m_below = 0.0;   // a change below it asks for no more samples; 0 until the first is seen
    int m_probe = 0;
};

} // namespace

class TermEvaluator {
public:
    // With a trace, the walk notes the argument of every periodic and step function it meets,
    // walks both branches of each if( ) and the terms its condition compares, and builds no
    // message: it probes the term, its value serves nothing else.
    TermEvaluator(TTBaum& t, double x, ArgumentTrace* trace = nullptr) noexcept
        : m_t(t), m_x(x), m_deg(t.FAngleMode == Deg), m_trace(trace)
    {
    }

    // One walk of t at x within the bounds of an evaluation's user-function calls (inside a call
    // the walk's levels count towards the bound of the stack that nested calls may take; outside
    // one the term's own height bounds it); false on an arithmetic fault.
    static bool WalkTerm(TTBaum& t, double x, double& y, ArgumentTrace* trace);

    // The small hot part of the walk: leaves, arithmetic and the sign stay in this
    // function; everything else goes to EvalNode, so that the recursion keeps few registers.
    double Eval(const TKnoten* n)
    {
        if (n == nullptr) [[unlikely]] {
            m_fault = true;
            return 0.0;
        }
        double r;
        switch (n->token) {
        case tkNumber: return n->value();   // a non-finite number shows in its parent's result
        case tkX: return m_x;
        case tkPlus: r = Operand(n->left_ch) + Operand(n->right_ch); break;
        case tkMinus: r = Operand(n->left_ch) - Operand(n->right_ch); break;
        case tkTimes: r = Operand(n->left_ch) * Operand(n->right_ch); break;
        case tkParen: return Eval(n->right_ch);
        case tkChangeSign: return -Operand(n->right_ch);
        case tkDivide: {
            const double l = Operand(n->left_ch);
            const double d = Operand(n->right_ch);
            r = std::abs(d) < Eps ? DivisionByZero() : l / d;
            break;
        }
        case tkPower: {
            const double b = Operand(n->left_ch);
            const double e = Operand(n->right_ch);
            // Small whole exponents by multiplication: the common polynomial case, without pow.
            r = e == 2.0 ? b * b : e == 3.0 ? b * b * b : Power(b, e);
            break;
        }
        // The cheap and the most frequent functions; the rest, and the angle conversions of
        // degree mode, in EvalNode.
        case tkAbs: r = std::abs(Operand(n->right_ch)); break;
        case tkSqr: {
            const double a = Operand(n->right_ch);
            r = a * a;
            break;
        }
        case tkSgn: {
            const double a = Operand(n->right_ch);
            r = TermSgn(a);
            break;
        }
        case tkSin: r = m_deg ? EvalNode(*n) : std::sin(Traced(*n, Operand(n->right_ch))); break;
        case tkCos: r = m_deg ? EvalNode(*n) : std::cos(Traced(*n, Operand(n->right_ch))); break;
        case tkExp: r = std::exp(Operand(n->right_ch)); break;
        case tkIf: r = EvalIf(*n); break;
        // Object values straight from the walker: they need none of EvalNode's frame.
        case tkDist: case tkVal: r = ObjectLeaf(*n); break;
        case tkXCoord: case tkYCoord: r = EvalObjectNode(*n); break;
        default: r = EvalNode(*n); break;
        }
        if (!std::isfinite(r)) [[unlikely]] {
            m_fault = true;
            return 0.0;
        }
        return r;
    }

    [[nodiscard]] bool Fault() const noexcept { return m_fault; }

    // A comparison node of condition c at x; a failing side makes c not okay.
    static bool Compare(TBoolBaum& c, const TKnoten& node, double x);

private:
    // A leaf operand is read in place, without a call: about half of all nodes are leaves.
    [[gnu::always_inline]] double Operand(const TKnoten* c)
    {
        static_assert(tkNumber == 0 && tkX == 1);
        if (c != nullptr && c->token <= tkX) [[likely]]
            return c->token == tkX ? m_x : c->value();
        // Object values are leaves of the drawing: read without a walker frame of their own (a
        // non-finite value still shows in the parent's result).
        if (c != nullptr && (c->token == tkDist || c->token == tkVal))
            return ObjectLeaf(*c);
        return Eval(c);
    }

    // d( ) and val( ), the most frequent object values, in a small frame of their own: one call
    // into the drawing when all is well; a NaN sends the node the full way, which finds the reason.
    [[gnu::noinline]] double ObjectLeaf(const TKnoten& n)
    {
        if (n.right_ch != nullptr && Drawing() != nullptr) [[likely]] {
            const double v = Drawing()->ValidObjectValue(ObjNumOf(n.right_ch), n.token == tkDist ? DistKinds : ValKinds,
                                                         TermValueSel::Value);
            if (!std::isnan(v)) [[likely]]
                return v;
        }
        return EvalObjectNode(n);
    }

    void Fail(int id)
    {
        if (m_trace == nullptr) [[likely]]
            m_t.error_str = TermMessage(id);
    }

    // The argument of a periodic or step function, noted where the walk traces.
    [[gnu::always_inline]] double Traced(const TKnoten& fn, double arg)
    {
        if (m_trace != nullptr) [[unlikely]]
            m_trace->Note(fn, arg, !m_fault);
        return arg;
    }

    [[gnu::noinline]] double DivisionByZero()
    {
        Fail(RS_DivisionByZero);
        return 0.0;
    }

    [[gnu::noinline]] double Power(double b, double e)
    {
        double p = 0.0;
        if (!TryPower(b, e, p)) {
            Fail(RS_InvalidArgument);
            return 0.0;
        }
        return p;
    }

    double TrigArg(const TKnoten& n)
    {
        const double a = Traced(n, Operand(n.right_ch));
        return m_deg ? Deg2Rad(a) : a;
    }
    double TrigResult(double r) const noexcept { return m_deg ? Rad2Deg(r) : r; }

    TermDrawing* Drawing() const noexcept { return m_t.Drawing; }
    TGeoObj* ValidObj(int num) const { return Drawing() ? Drawing()->GetValidObj(num) : nullptr; }

    // Functions outside the hot walker (and sine and cosine in degree mode).
    [[gnu::noinline]] double EvalNode(const TKnoten& n)
    {
        switch (n.token) {
        case tkSin: return std::sin(TrigArg(n));
        case tkCos: return std::cos(TrigArg(n));
        case tkTan: {
            const double a = TrigArg(n);
            const double c = std::cos(a);
            if (std::abs(c) < Eps) {
                Fail(RS_InvalidArgument);
                return 0.0;
            }
            return std::sin(a) / c;
        }
        case tkSqrt: {
            const double a = Operand(n.right_ch);
            if (a < 0.0)
                Fail(RS_NegativeRadicand);
            return std::sqrt(std::abs(a));
        }
        case tkLn:
        case tkLog: {
            const double a = Operand(n.right_ch);
            if (a <= 0.0) {
                Fail(n.token == tkLn ? RS_LnArgument : RS_LogArgument);
                return 0.0;
            }
            return n.token == tkLn ? std::log(a) : std::log(a) / std::numbers::ln10;
        }
        case tkArctan: return TrigResult(std::atan(Operand(n.right_ch)));
        case tkInt: return std::trunc(Operand(n.right_ch));
        case tkFrac: {
            const double a = Operand(n.right_ch);
            return a - std::trunc(a);
        }
        case tkNormal: {
            const double a = Operand(n.right_ch);
            return TermNormal(a);
        }
        case tkArcsin:
        case tkArccos: {
            const double a = Operand(n.right_ch);
            if (std::abs(a) > 1.0) {
                Fail(RS_InvalidArgument);
                return 0.0;
            }
            return TrigResult(n.token == tkArcsin ? std::asin(a) : std::acos(a));
        }
        case tkFloor:
        case tkCeil:
        case tkRnd: {
            const double a = Traced(n, Operand(n.right_ch));
            if (std::abs(a) >= IntLimit) {
                Fail(RS_InvalidArgument);
                return 0.0;
            }
            // std::round rounds halves away from zero, in the full range.
            return n.token == tkFloor ? std::floor(a) : n.token == tkCeil ? std::ceil(a) : std::round(a);
        }
        case tkGrad: return Rad2Deg(Operand(n.right_ch));
        case tkBogen: return Deg2Rad(Operand(n.right_ch));
        case tkDegree: return Deg2Rad(Operand(n.left_ch));
        case tkRandom: {
            const int k = ClampedRound(Operand(n.right_ch));
            return k < 2 ? GlobalRandom().Random() : double(GlobalRandom().RandomInt(k));
        }
        default: return EvalObjectNode(n);
        }
    }

    // Outside EvalNode: its large frame is not needed for the branch terms.
    [[gnu::noinline]] double EvalIf(const TKnoten& n)
    {
        TBoolBaum* cond = n.condition();
        const TKnoten* holder = n.right_ch;
        if (holder == nullptr || holder->leftTerm() == nullptr || holder->rightTerm() == nullptr) {
            m_fault = true;
            return 0.0;
        }
        if (m_trace != nullptr) [[unlikely]]
            return TracedIf(cond, *holder->leftTerm(), *holder->rightTerm());
        TTBaum* branch = (cond != nullptr && cond->Calculate(m_x)) ? holder->leftTerm() : holder->rightTerm();
        double v = 0.0;
        branch->Calculate(m_x, v);
        if (branch->status != tbOkay) {
            m_t.error_str = branch->error_str;
            return 0.0;
        }
        return v;
    }

    // Traced, the walk goes through both branches, so that each of their functions is seen at
    // every probe as the term's own are; the value is that of the branch taken.
    double TracedIf(TBoolBaum* cond, TTBaum& yes, TTBaum& no)
    {
        const bool taken = cond != nullptr && cond->Calculate(m_x);
        if (cond != nullptr)
            TraceCompared(cond->Tree());
        double a = 0.0, b = 0.0;
        const bool okYes = WalkTerm(yes, m_x, a, m_trace);
        const bool okNo = WalkTerm(no, m_x, b, m_trace);
        return taken ? (okYes ? a : 0.0) : (okNo ? b : 0.0);
    }

    // The terms that a condition compares, traced (their values are the condition's business).
    void TraceCompared(const TKnoten* c)
    {
        if (c == nullptr)
            return;
        if (c->HoldsTerms()) {
            for (TTBaum* t : {c->leftTerm(), c->rightTerm()}) {
                double v = 0.0;
                if (t != nullptr)
                    (void)WalkTerm(*t, m_x, v, m_trace);
            }
            return;
        }
        TraceCompared(c->left_ch);
        TraceCompared(c->right_ch);
    }

    double EvalMeasurement(const TKnoten& n, std::uint32_t kinds, int message)
    {
        if (n.right_ch == nullptr) {
            m_fault = true;
            return 0.0;
        }
        double v = 0.0;
        if (Drawing() == nullptr
            || !Drawing()->ReadObjectValue(ObjNumOf(n.right_ch), kinds, true, TermValueSel::Value, v)) {
            Fail(message);
            return 0.0;
        }
        return v;
    }

    // The value of an object-bound function of one object; a kinds mask 0 accepts any object.
    double EvalObjectValue(const TKnoten& n, TermValueSel sel, bool needsValid, std::uint32_t kinds)
    {
        if (n.right_ch == nullptr) {
            m_fault = true;
            return 0.0;
        }
        double v = 0.0;
        if (Drawing() == nullptr || !Drawing()->ReadObjectValue(ObjNumOf(n.right_ch), kinds, needsValid, sel, v)) {
            Fail(RS_NoFittingObject);
            return 0.0;
        }
        return v;
    }

    [[gnu::noinline]] double EvalObjectNode(const TKnoten& n)
    {
        switch (n.token) {
        case tkDist: return EvalMeasurement(n, DistKinds, RS_DistNotFound);
        case tkAngleWidth:
            return TrigResult(EvalMeasurement(n, TermKindBit(TermObjKind::AngleWidth), RS_AngleWidthNotFound));
        case tkXCoord: return EvalObjectValue(n, TermValueSel::X, true, 0);
        case tkYCoord: return EvalObjectValue(n, TermValueSel::Y, true, 0);
        case tkLen: return EvalObjectValue(n, TermValueSel::Length, false, 0);
        case tkRadius: return EvalObjectValue(n, TermValueSel::Radius, true, TermKindBit(TermObjKind::Circle));
        case tkArea:
            return EvalObjectValue(n, TermValueSel::Area, true,
                                   TermKindBit(TermObjKind::Area) | TermKindBit(TermObjKind::Polygon)
                                       | TermKindBit(TermObjKind::Circle) | TermKindBit(TermObjKind::Conic));
        case tkVal:
            return EvalObjectValue(n, TermValueSel::Value, true, ValKinds);
        case tkDivRatio: return EvalDivisionRatio(n);
        case tkSlope: return EvalSlope(n);
        case tkUserFunc: return EvalUserFunction(n);
        default:
            Fail(RS_UnknownOperator);
            return 0.0;
        }
    }

    // tv(A; B; C): the parameter t of the foot F of A on the line B C with F = B + t (C - B).
    double EvalDivisionRatio(const TKnoten& n)
    {
        const TKnoten* packed = n.right_ch;
        if (packed == nullptr) {
            m_fault = true;
            return 0.0;
        }
        double px[3], py[3];
        for (int i = 0; i < 3; ++i) {
            const TGeoObj* o = ValidObj(packed->GetVInt(i));
            if (o == nullptr || !Drawing()->IsKind(o, TermObjKind::Point) || !Drawing()->ReadDataValid(o)) {
                Fail(RS_NoFittingObject);
                return 0.0;
            }
            px[i] = Drawing()->GetValue(o, TermValueSel::X);
            py[i] = Drawing()->GetValue(o, TermValueSel::Y);
        }
        const double dx = px[2] - px[1], dy = py[2] - py[1];
        const double len2 = dx * dx + dy * dy;
        if (len2 <= Settings().DistEps) {
            Fail(RS_NoFittingObject);
            return 0.0;
        }
        return ((px[0] - px[1]) * dx + (py[0] - py[1]) * dy) / len2;
    }

    double EvalSlope(const TKnoten& n)
    {
        const TGeoObj* o = ValidObj(ObjNumOf(n.right_ch));
        double v = 0.0;
        bool ok = o != nullptr;
        if (ok && Drawing()->IsKind(o, TermObjKind::FunctionGraph))
            ok = CallGraph(o, m_x, 1, v);
        else if (ok)
            v = Drawing()->GetValue(o, TermValueSel::Slope);
        if (!ok || !std::isfinite(v)) {
            Fail(RS_ValueNotAvailable);
            return 0.0;
        }
        return v;
    }

    double EvalUserFunction(const TKnoten& n)
    {
        const TKnoten* packed = n.right_ch;
        if (packed == nullptr) {
            m_fault = true;
            return 0.0;
        }
        const TGeoObj* f = ValidObj(packed->GetVInt(0));
        const double a = Eval(packed->right_ch);
        const int order = n.GetVInt(0);
        double v = 0.0;
        if (f == nullptr || (order != 0 && order != 1) || !CallGraph(f, a, order, v) || !std::isfinite(v)) {
            Fail(RS_UserFuncFailed);
            return 0.0;
        }
        return v;
    }

    // A graph's value or slope asked by this term, within the bounds of one evaluation: a call
    // beyond them, and every call that returns from beyond them, is an arithmetic fault.
    bool CallGraph(const TGeoObj* f, double a, int order, double& v)
    {
        TermCallState& s = Drawing()->CallState();
        if (s.exceeded || s.depth >= MaxUserFunctionDepth || s.calls >= MaxUserFunctionCalls) {
            s.exceeded = true;
            m_fault = true;
            return false;
        }
        ++s.calls;
        bool ok = false;
        {
            const CallCharge inCall(s.depth, 1);
            ok = Drawing()->GetDerivationValue(f, a, order, v);
        }
        if (s.exceeded) {
            m_fault = true;
            return false;
        }
        return ok;
    }

    TTBaum& m_t;
    const double m_x;
    const bool m_deg;
    ArgumentTrace* const m_trace;
    bool m_fault = false;
};

int TTBaum::WalkHeight()
{
    return m_program != nullptr && m_program->Matches(*this) ? m_program->TreeHeight() : TermTreeHeight(baum);
}

bool TermEvaluator::WalkTerm(TTBaum& t, double x, double& y, ArgumentTrace* trace)
{
    TermCallState* calls = t.Drawing != nullptr ? &t.Drawing->CallState() : nullptr;
    if (calls != nullptr && calls->walks == 0)
        *calls = TermCallState{};
    std::optional<CallCharge> walking, walked;
    if (calls != nullptr) {
        walking.emplace(calls->walks, 1);
        const int levels = calls->depth > 0 ? t.WalkHeight() : 0;
        if (calls->levels + levels > MaxNestedTermLevels)
            calls->exceeded = true;
        if (!calls->exceeded)
            walked.emplace(calls->levels, levels);
    }
    if (calls != nullptr && calls->exceeded)
        return false;
    TermEvaluator ev(t, x, trace);
    y = ev.Eval(t.baum);
    return !ev.Fault();
}

bool TTBaum::Evaluate(double x, double& y)
{
    double v = 0.0;
    if (!TermEvaluator::WalkTerm(*this, x, v, nullptr)) {
        MarkRangeOverflow(*this);
        return false;
    }
    y = v;
    if (!error_str.isEmpty())
        status = tbCalcError;
    return true;
}

bool TTBaum::PrepareCalculation()
{
    // A failed compile keeps its message and position: its partial tree is never evaluated.
    if (status == tbCompError)
        return false;
    status = tbOkay;
    if (!error_str.isEmpty())
        error_str.clear();
    if (baum == nullptr) [[unlikely]] {
        if (source_str.isEmpty())
            return false;
        BuildTree(source_str);
        if (status == tbEmpty)
            status = tbOkay;
        if (status != tbOkay)
            return false;
    }
    return true;
}

void TTBaum::Calculate(double x, double& y)
{
    if (!PrepareCalculation())
        return;
    if (m_program == nullptr || !m_program->Matches(*this)) [[unlikely]]
        m_program = std::make_unique<TermProgram>(*this);
    // Beyond the update's work the value is a fault, as beyond a bound of one evaluation.
    if (Drawing != nullptr && !Drawing->ChargeWork(m_program->UnitsBeforeRun())) [[unlikely]] {
        MarkRangeOverflow(*this);
        return;
    }
    const bool ran = m_program->Run(x, y);
    // The branches of if( ) the run took cost what they hold, the others nothing.
    if (const std::int64_t branches = m_program->BranchUnitsOfRun();
        branches > 0 && Drawing != nullptr && !Drawing->ChargeWork(branches, false)) [[unlikely]] {
        MarkRangeOverflow(*this);
        return;
    }
    if (ran) [[likely]]
        return;
    // No result of the compiled form: the tree walk computes it and writes the message, and it
    // costs the walk's work besides.
    if (m_program->Usable() && Drawing != nullptr && !Drawing->ChargeWork(m_program->TreeWalkUnits(), false)) [[unlikely]] {
        MarkRangeOverflow(*this);
        return;
    }
    (void)Evaluate(x, y);
    m_program->NoteTreeWalk();
}

void TTBaum::CalculateByTreeWalk(double x, double& y)
{
    if (PrepareCalculation())
        (void)Evaluate(x, y);
}

bool TTBaum::HasEvaluationProgram() const noexcept
{
    return m_program != nullptr && m_program->Matches(*this) && m_program->Usable();
}

// ---------------------------------------------------------------------------------------------
// Conditions (here, so that the terms they compare are evaluated without call overhead)

bool TermEvaluator::Compare(TBoolBaum& c, const TKnoten& node, double x)
{
    TTBaum* lt = node.leftTerm();
    TTBaum* rt = node.rightTerm();
    double a = 0.0, b = 0.0;
    if (lt == nullptr || rt == nullptr) {
        c.FOkay = false;
        return false;
    }
    CalculateOperand(*lt, x, a);
    CalculateOperand(*rt, x, b);
    if (lt->status != tbOkay || rt->status != tbOkay) {
        c.FOkay = false;
        return false;
    }
    const double code = node.value();
    const int rc = (code > rcEqual - 1 && code < rcNotEqual + 1) ? int(code) : 0;
    if (!IsRelationCode(rc)) {
        c.FOkay = false;
        return false;
    }
    return HoldsRelation(rc, a, b);
}

bool TBoolBaum::Calculate(double x)
{
    // A condition that never compiled is false; it is not recompiled here.
    if (FBaum == nullptr) {
        FOkay = false;
        return false;
    }
    FOkay = true;
    // A single comparison, the usual condition of if( ), without the general walk.
    if (FBaum->token == tkCompare)
        return TermEvaluator::Compare(*this, *FBaum, x);
    return EvaluateCondition(FBaum, x);
}

bool TBoolBaum::EvaluateCondition(const TKnoten* node, double x)
{
    if (node == nullptr) {
        FOkay = false;
        return false;
    }
    switch (node->token) {
    case tkEquiv: {
        const bool l = EvaluateCondition(node->left_ch, x);
        return l == EvaluateCondition(node->right_ch, x);
    }
    case tkAntivalence: {
        const bool l = EvaluateCondition(node->left_ch, x);
        return l != EvaluateCondition(node->right_ch, x);
    }
    case tkOr: return EvaluateCondition(node->left_ch, x) || EvaluateCondition(node->right_ch, x);
    case tkAnd: return EvaluateCondition(node->left_ch, x) && EvaluateCondition(node->right_ch, x);
    case tkXor: {
        const bool l = EvaluateCondition(node->left_ch, x);
        return l != EvaluateCondition(node->right_ch, x);
    }
    case tkNot: return !EvaluateCondition(node->left_ch, x);
    case tkTrue: return true;
    case tkFalse: return false;
    case tkBoolParen: return EvaluateCondition(node->left_ch, x);
    case tkCompare: return TermEvaluator::Compare(*this, *node, x);
    case tkParall:
    case tkOrtho:
    case tkIncid:
    case tkValid: {
        const bool r = EvaluatePredicate(node);
        return r;
    }
    default:
        FOkay = false;
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Sample count of function graphs

namespace {

constexpr int MaxSampleProbes = 1000;

// What the sample count asks of the term's structure: whether it holds a periodic or step
// function whose argument the probes must follow, and the floor that int( ), frac( ) and random( )
// set (their jumps lie between any probes).
struct SampleNeeds {
    bool probe = false;
    int floor = 0;

    void Walk(const TKnoten* n)
    {
        if (n == nullptr)
            return;
        switch (n->token) {
        case tkSin: case tkCos: case tkTan: case tkFloor: case tkCeil: case tkRnd: probe = true; break;
        case tkInt: case tkFrac: case tkRandom: floor = 100; break;
        default: break;
        }
        if (n->token == tkIf) {
            if (n->condition() != nullptr)
                Walk(n->condition()->Tree());
            Walk(n->right_ch);
        } else if (n->HoldsTerms()) {
            for (const TTBaum* t : {n->leftTerm(), n->rightTerm()})
                if (t != nullptr)
                    Walk(t->baum);
        } else {
            Walk(n->left_ch);
            Walk(n->right_ch);
        }
    }
};

} // namespace

bool EstimateGraphSampleCount(const TTBaum& term, int& StepCount, double xmin, double xmax)
{
    SampleNeeds needs;
    needs.Walk(term.baum);
    StepCount = std::max(StepCount, needs.floor);
    if (!needs.probe || !std::isfinite(xmin) || !std::isfinite(xmax))
        return true;
    // One traced walk of the whole term per probe, one unit step apart, sees every argument at
    // once; each walk is an evaluation of the update like any other, and once the budget refuses
    // one the estimate ends with what it found.
    TTBaum& t = const_cast<TTBaum&>(term);   // a traced walk changes nothing of the term
    const std::int64_t units = TermWork(t.baum, false);
    ArgumentTrace trace(StepCount, xmax - xmin);
    double x = xmin;
    for (int probe = 0; probe <= MaxSampleProbes && !trace.Full(); ++probe, x += 1.0) {
        if (t.Drawing != nullptr && !t.Drawing->ChargeWork(units))
            break;
        trace.BeginProbe();
        double y = 0.0;
        (void)TermEvaluator::WalkTerm(t, x, y, &trace);
        if (x >= xmax)
            break;
    }
    return true;
}

} // namespace planora
