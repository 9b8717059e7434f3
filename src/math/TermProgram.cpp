/*
 * Compiles the tree of a term into a flat list of accumulator operations and runs that list for a
 * given x. The constructor has the builder walk the tree once, folding constants, giving waiting
 * values registers and turning if( ) into forward jumps; one node it can't translate leaves the
 * whole program unusable. Run then works through the list with the same operation rules that
 * folding used. It returns false on a domain error, a non-finite result or an unusable program,
 * and the value must then come from the tree. Registers and branch units belong to the program, so
 * two runs of one program must not overlap.
 */
#include "math/TermProgram.h"

#include "math/BoolTerm.h"
#include "math/TermTree.h"
#include "math/TermLimits.h"
#include "math/TermNode.h"

#include <utility>

namespace planora {

namespace {

// Bound for floor, ceil and rnd: an operand of this magnitude or more counts as a domain error.
constexpr double IntLimit = 2147483647.0;
// Register 0 receives x at the start of each run. Register 1 is set aside as scratch, so constants
// and spilled values begin at register 2.
constexpr std::uint16_t XReg = 0;
constexpr std::uint16_t ScratchReg = 1;
// Register numbers and jump targets are held in 16 bits. The limit stays below 65536 so that
// BuildTerm can refuse a program before an accepted index could have wrapped.
constexpr std::size_t MaxRegs = 60000;


[[nodiscard, gnu::always_inline]] inline bool NonFinite(double v) noexcept
{
    // Written as a negated comparison because comparisons with NaN are false: NaN is caught here
    // together with both infinities.
    return !(std::abs(v) <= DBL_MAX);
}

// The rules of the single operations, shared by the run and by folding constants at build time so
// that both compute the same bits. A domain condition sets bad.

// The power rule of the tree walk: small whole exponents by multiplication; bad when pow fails.
[[nodiscard, gnu::always_inline]] inline double OpPow(double b, double e, bool& bad) noexcept
{
    // The squares and cubes are not checked here: an overflow gives infinity, which later
    // operations keep or check and the end of the run refuses.
    if (e == 2.0)
        return b * b;
    if (e == 3.0)
        return b * b * b;
    double p = 0.0;
    // bad is only ever or-ed, so an error noted by an earlier operation survives later successful
    // ones.
    bad |= !TryPower(b, e, p);
    return p;
}
[[nodiscard, gnu::always_inline]] inline double OpDiv(double l, double d, bool& bad) noexcept
{
    // A NaN divisor passes this comparison but makes the quotient NaN. An infinite one would give
    // a finite 0, so Run passes divisors through Checked first.
    bad |= std::abs(d) < Eps;
    return l / d;
}
[[nodiscard, gnu::always_inline]] inline double OpTan(double a, bool& bad) noexcept
{
    // The cosine is computed once, for the pole test and for the quotient.
    const double c = std::cos(a);
    bad |= std::abs(c) < Eps;
    return std::sin(a) / c;
}
[[nodiscard, gnu::always_inline]] inline double OpSqrt(double a, bool& bad) noexcept
{
    // The root of the absolute value keeps the arithmetic defined for a negative operand; the
    // result is void all the same, as bad is set.
    bad |= a < 0.0;
    return std::sqrt(std::abs(a));
}
[[nodiscard, gnu::always_inline]] inline double OpLn(double a, bool& bad) noexcept
{
    // The negated form refuses zero, negative numbers and NaN in one test.
    bad |= !(a > 0.0);
    return std::log(a);
}
[[nodiscard, gnu::always_inline]] inline double OpLog(double a, bool& bad) noexcept
{
    bad |= !(a > 0.0);
    return std::log(a) / std::numbers::ln10;
}
[[nodiscard, gnu::always_inline]] inline double OpArc(double a, bool sine, bool& bad) noexcept
{
    // Infinities fail this test too. NaN passes it but stays NaN in the result, so the final check
    // finds it.
    bad |= std::abs(a) > 1.0;
    return sine ? std::asin(a) : std::acos(a);
}
[[nodiscard, gnu::always_inline]] inline double OpWhole(TermOpCode c, double a, bool& bad) noexcept
{
    // Infinities are caught by the bound. Rnd rounds halves away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    bad |= std::abs(a) >= IntLimit;
    return c == TermOpCode::Floor ? std::floor(a) : c == TermOpCode::Ceil ? std::ceil(a) : std::round(a);
}

// A value read by an operation that could turn a non-finite operand into a finite result: such
// operands are checked where they are read, and the final value at the end; every other operation
// keeps a non-finite operand non-finite, so that nothing slips through unchecked.
[[nodiscard, gnu::always_inline]] inline double Checked(double v, bool& bad) noexcept
{
    bad |= NonFinite(v);
    return v;
}

// One operation on constant operands (acc = a, r = b), for folding at build time.
double Apply(TermOpCode c, double a, double b, double k, bool& bad) noexcept
{
    // The operands need no Checked here: the builder makes constants only from finite numbers and
    // from folded results it has tested. A code that is missing from the switch sets bad, so it is
    // never folded.
    switch (c) {
    case TermOpCode::AddRR: return a + b;
    case TermOpCode::SubRR: return a - b;
    case TermOpCode::MulRR: return a * b;
    case TermOpCode::DivRR: return OpDiv(a, b, bad);
    case TermOpCode::PowRR: return OpPow(a, b, bad);
    case TermOpCode::MulK: return a * k;
    case TermOpCode::PowK: return OpPow(a, k, bad);
    case TermOpCode::Cube: return a * a * a;
    case TermOpCode::Neg: return -a;
    case TermOpCode::Abs: return std::abs(a);
    case TermOpCode::Sqr: return a * a;
    case TermOpCode::Sgn: return TermSgn(a);
    case TermOpCode::Sin: return std::sin(a);
    case TermOpCode::Cos: return std::cos(a);
    case TermOpCode::Tan: return OpTan(a, bad);
    case TermOpCode::Sqrt: return OpSqrt(a, bad);
    case TermOpCode::Ln: return OpLn(a, bad);
    case TermOpCode::Log: return OpLog(a, bad);
    case TermOpCode::Exp: return std::exp(a);
    case TermOpCode::Atan: return std::atan(a);
    case TermOpCode::Int: return std::trunc(a);
    case TermOpCode::Frac: return a - std::trunc(a);
    case TermOpCode::Normal: return TermNormal(a);
    case TermOpCode::Asin: return OpArc(a, true, bad);
    case TermOpCode::Acos: return OpArc(a, false, bad);
    case TermOpCode::Floor: case TermOpCode::Ceil: case TermOpCode::Rnd: return OpWhole(c, a, bad);
    case TermOpCode::ToRad: return Deg2Rad(a);
    case TermOpCode::ToDeg: return Rad2Deg(a);
    default: bad = true; return 0.0;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

class TermProgramBuilder {
public:
    // Walks the tree recursively and appends operations in evaluation order. Each step reports
    // where its value is, so that constants and x cost no operation until something needs them. A
    // false from any step abandons the whole build; what was already appended is cleared by the
    // TermProgram constructor.
    explicit TermProgramBuilder(TermProgram& p) : m_p(p) {}

    bool BuildTerm(const TTBaum& term)
    {
        Val v;
        if (!EmitTerm(term, v))
            return false;
        // A term that is just a constant or x has emitted nothing yet, but Run takes its result
        // from the accumulator. The term "x" becomes the single operation Load of register 0.
        if (v.kind != Val::Acc)
            Emit(TermOpCode::Load, Reg(v));
        // Checked once at the end: indices that were clamped or wrapped during an oversized build
        // do no harm, because the program is then refused.
        return m_p.m_regs.size() < MaxRegs && m_p.m_ops.size() < MaxRegs;
    }

private:
    // Where a compiled node's value is: a constant, a register, or the accumulator (which the op
    // that produced it also stored in register reg when reg is not the scratch one).
    struct Val {
        // Const and Register mean that no operation was emitted for the value. Acc means that the
        // last operation in the list produced it. Spill and EmitBinary rely on both.
        enum Kind { Const, Register, Acc } kind = Const;
        double k = 0.0;
        std::uint16_t reg = ScratchReg;
    };

    // dst is not set here. Spill fills it with a register for value operations, PatchTarget with a
    // target index for jumps.
    TermOp& Emit(TermOpCode c, std::uint16_t a = 0, std::uint16_t b = 0, double k = 0.0)
    {
        TermOp op;
        op.code = c;
        op.a = a;
        op.b = b;
        op.k = k;
        m_p.m_ops.push_back(op);
        return m_p.m_ops.back();
    }

    std::uint16_t NewReg(double v = 0.0)
    {
        m_p.m_regs.push_back(v);
        // The clamp keeps the cast to 16 bits from wrapping round to a low register; reaching it
        // means that BuildTerm refuses the program.
        return std::uint16_t(std::min(m_p.m_regs.size() - 1, MaxRegs));
    }

    // The register of a constant or register value; equal constants share one.
    std::uint16_t Reg(const Val& v)
    {
        if (v.kind != Val::Const)
            return v.reg;
        // Constants are compared by their bits, not with ==, so that 0.0 and -0.0 keep separate
        // registers and the sign of zero is not lost.
        for (const auto& [bits, reg] : m_constRegs)
            if (bits == DoubleBits(v.k))
                return reg;
        const std::uint16_t r = NewReg(v.k);
        m_constRegs.emplace_back(DoubleBits(v.k), r);
        return r;
    }

    static Val Constant(double k) { return Val{Val::Const, k, ScratchReg}; }
    static Val InReg(std::uint16_t r) { return Val{Val::Register, 0.0, r}; }
    static Val InAcc() { return Val{Val::Acc, 0.0, ScratchReg}; }

    // Keeps the accumulator's value in a register of its own as well.
    Val Spill(const Val& v)
    {
        if (v.kind != Val::Acc)
            return v;
        const std::uint16_t r = NewReg();
        // Works only directly after the operation that produced v, since it redirects the last one
        // in the list. Anything emitted in between would have its own result stored instead. Every
        // spill takes a fresh register, so constants are never overwritten.
        m_p.m_ops.back().dst = r;
        return Val{Val::Acc, 0.0, r};
    }

    bool EmitTerm(const TTBaum& t, Val& out)
    {
        if (t.baum == nullptr || t.status == tbCompError)
            return false;
        // A nested term, such as a branch of if( ) or a side of a comparison, has its own angle
        // mode. The outer one is put back afterwards, also when the build fails.
        const bool saved = m_deg;
        m_deg = t.AngleMode() == Deg;
        const bool ok = EmitNode(t.baum, out);
        m_deg = saved;
        return ok;
    }

    // Translates one node by its token. Brackets cost nothing, as they hand on the value of their
    // content. Angle mode matters only to the trigonometric functions and their inverses; the
    // explicit conversions below ignore it.
    bool EmitNode(const TKnoten* n, Val& out)
    {
        if (n == nullptr)
            return false;
        switch (n->token) {
        case tkNumber:
            if (NonFinite(n->value()))
                return false;
            out = Constant(n->value());
            return true;
        case tkX: out = InReg(XReg); return true;
        case tkParen: return EmitNode(n->right_ch, out);
        case tkPlus: return EmitBinary(TermOpCode::AddRR, n->left_ch, n->right_ch, out);
        case tkMinus: return EmitBinary(TermOpCode::SubRR, n->left_ch, n->right_ch, out);
        case tkTimes: return EmitBinary(TermOpCode::MulRR, n->left_ch, n->right_ch, out);
        case tkDivide: return EmitBinary(TermOpCode::DivRR, n->left_ch, n->right_ch, out);
        case tkPower: return EmitBinary(TermOpCode::PowRR, n->left_ch, n->right_ch, out);
        case tkChangeSign: return EmitUnary(TermOpCode::Neg, n->right_ch, out);
        case tkAbs: return EmitUnary(TermOpCode::Abs, n->right_ch, out);
        case tkSqr: return EmitUnary(TermOpCode::Sqr, n->right_ch, out);
        case tkSgn: return EmitUnary(TermOpCode::Sgn, n->right_ch, out);
        case tkSin: return EmitTrig(TermOpCode::Sin, n->right_ch, out);
        case tkCos: return EmitTrig(TermOpCode::Cos, n->right_ch, out);
        case tkTan: return EmitTrig(TermOpCode::Tan, n->right_ch, out);
        case tkSqrt: return EmitUnary(TermOpCode::Sqrt, n->right_ch, out);
        case tkLn: return EmitUnary(TermOpCode::Ln, n->right_ch, out);
        case tkLog: return EmitUnary(TermOpCode::Log, n->right_ch, out);
        case tkExp: return EmitUnary(TermOpCode::Exp, n->right_ch, out);
        case tkArctan: return EmitArc(TermOpCode::Atan, n->right_ch, out);
        case tkArcsin: return EmitArc(TermOpCode::Asin, n->right_ch, out);
        case tkArccos: return EmitArc(TermOpCode::Acos, n->right_ch, out);
        case tkInt: return EmitUnary(TermOpCode::Int, n->right_ch, out);
        case tkFrac: return EmitUnary(TermOpCode::Frac, n->right_ch, out);
        case tkNormal: return EmitUnary(TermOpCode::Normal, n->right_ch, out);
        case tkFloor: return EmitUnary(TermOpCode::Floor, n->right_ch, out);
        case tkCeil: return EmitUnary(TermOpCode::Ceil, n->right_ch, out);
        case tkRnd: return EmitUnary(TermOpCode::Rnd, n->right_ch, out);
        case tkGrad: return EmitUnary(TermOpCode::ToDeg, n->right_ch, out);
        case tkBogen: return EmitUnary(TermOpCode::ToRad, n->right_ch, out);
        // The degree sign stands behind its operand, which is therefore the left child, unlike the
        // function arguments around it.
        case tkDegree: return EmitUnary(TermOpCode::ToRad, n->left_ch, out);
        case tkIf: return EmitIf(*n, out);
        default: return false;   // drawing objects, random( ), unknown tokens: the tree walk
        }
    }

    bool Fold(TermOpCode c, const Val& a, double k, Val& out)
    {
        bool bad = false;
        const double v = Apply(c, a.k, 0.0, k, bad);
        // A failed fold isn't an error of the term. The operation is emitted instead and fails
        // only when it is run, so 1/0 in a branch of if( ) does no harm while the other branch is
        // taken.
        if (bad || NonFinite(v))
            return false;
        out = Constant(v);
        return true;
    }

    // op applied to the value v; constants fold when the operation succeeds on them.
    void ApplyUnary(TermOpCode c, const Val& v, Val& out, double k = 0.0)
    {
        if (v.kind == Val::Const && Fold(c, v, k, out))
            return;
        // A value that isn't in the accumulator uses the register form of the operation, which
        // loads and computes in one step.
        if (v.kind != Val::Acc)
            Emit(FromRegister(c), Reg(v), 0, k);
        else
            Emit(c, 0, 0, k);
        // Set last, because callers pass the same object as v and out.
        out = InAcc();
    }

    bool EmitUnary(TermOpCode c, const TKnoten* arg, Val& out)
    {
        Val v;
        if (!EmitNode(arg, v))
            return false;
        ApplyUnary(c, v, out);
        return true;
    }

    bool EmitTrig(TermOpCode c, const TKnoten* arg, Val& out)
    {
        Val v;
        if (!EmitNode(arg, v))
            return false;
        // The argument is converted before the function. For sin(30) in degrees both steps fold,
        // and no operation is emitted at all.
        if (m_deg)
            ApplyUnary(TermOpCode::ToRad, v, v);
        ApplyUnary(c, v, out);
        return true;
    }

    bool EmitArc(TermOpCode c, const TKnoten* arg, Val& out)
    {
        Val v;
        if (!EmitNode(arg, v))
            return false;
        ApplyUnary(c, v, out);
        // For the inverse functions the angle is the result, so the conversion follows the
        // function.
        if (m_deg)
            ApplyUnary(TermOpCode::ToDeg, out, out);
        return true;
    }

    // Whether 1 / d is exact, so that a division by d is the multiplication by it, bit for bit.
    static bool ExactReciprocal(double d, double& inv)
    {
        int e = 0;
        // frexp gives a mantissa of exactly 0.5 in magnitude only for powers of two: 8 is 0.5 *
        // 2^4 and passes, 10 is 0.625 * 2^4 and does not. Divisors below Eps are refused so that
        // they stay divisions and report their domain error.
        if (std::abs(d) < Eps || std::frexp(d, &e) != 0.5 * (d < 0 ? -1.0 : 1.0))
            return false;
        inv = 1.0 / d;
        int e2 = 0;
        // The reciprocal must be a normal number as well: 2^1023 is refused, because 2^-1023 is
        // subnormal.
        return std::isnormal(inv) && std::abs(std::frexp(inv, &e2)) == 0.5;
    }

    // Evaluates left, then right, and picks the form of the operation by where the two values are.
    // With 3 - x*2, the product is emitted first as MulRR, the 3 stays a constant, and RSub
    // computes register minus accumulator: for x = 5 that is 3 - 10 = -7.
    bool EmitBinary(TermOpCode rr, const TKnoten* ln, const TKnoten* rn, Val& out)
    {
        Val l, r;
        if (!EmitNode(ln, l))
            return false;
        // Must come before the right side is emitted, whose operations would overwrite the
        // accumulator.
        l = Spill(l);
        if (!EmitNode(rn, r))
            return false;
        if (l.kind == Val::Const && r.kind == Val::Const) {
            bool bad = false;
            const double v = Apply(rr, l.k, r.k, 0.0, bad);
            if (!bad && !NonFinite(v)) {
                out = Constant(v);
                return true;
            }
        }
        // From here on each path emits at least one operation, and the last one leaves the result
        // in the accumulator.
        out = InAcc();
        if (rr == TermOpCode::PowRR && r.kind == Val::Const)
            return EmitConstPower(l, r.k);
        double inv = 0.0;
        // Division by 8 becomes multiplication by 0.125. If the left side was in the accumulator
        // it still is, as a constant right side emitted nothing.
        if (rr == TermOpCode::DivRR && r.kind == Val::Const && ExactReciprocal(r.k, inv)) {
            ApplyUnary(TermOpCode::MulK, l, out, inv);
            return true;
        }
        if (r.kind == Val::Acc) {
            // The left value waits in its register; the right one is in the accumulator.
            Emit(ReversedForm(rr), Reg(l.kind == Val::Acc ? InReg(l.reg) : l));
            return true;
        }
        // The right side is a constant or a register here and emitted no operation, so the
        // accumulator still holds the left value and its spilled copy isn't needed.
        if (l.kind == Val::Acc) {
            Emit(AccForm(rr), Reg(r));
            return true;
        }
        Emit(rr, Reg(l), Reg(r));
        return true;
    }

    // b ^ k for a constant exponent, with the multiplications of the tree walk for 2 and 3.
    bool EmitConstPower(const Val& b, double k)
    {
        // With the base in a register, x^3 becomes x*x and then times x, the same order of
        // multiplication as in OpPow; x = 2 gives 4, then 8.
        if ((k == 2.0 || k == 3.0) && b.kind != Val::Acc) {
            const std::uint16_t rb = Reg(b);
            Emit(TermOpCode::MulRR, rb, rb);
            if (k == 3.0)
                Emit(TermOpCode::Mul, rb);
            return true;
        }
        // This result is dropped, since the caller has already set the accumulator as the place of
        // the value. That holds because a constant base comes here only after the same power
        // failed to fold, so ApplyUnary can't fold it either and does emit an operation.
        Val out;
        if (k == 2.0)
            ApplyUnary(TermOpCode::Sqr, b, out);
        else if (k == 3.0)
            ApplyUnary(TermOpCode::Cube, b, out);
        else
            ApplyUnary(TermOpCode::PowK, b, out, k);
        return true;
    }

    // The form that computes accumulator op register, for a left value still in the accumulator.
    static TermOpCode AccForm(TermOpCode rr)
    {
        switch (rr) {
        case TermOpCode::AddRR: return TermOpCode::Add;
        case TermOpCode::SubRR: return TermOpCode::Sub;
        case TermOpCode::MulRR: return TermOpCode::Mul;
        case TermOpCode::DivRR: return TermOpCode::Div;
        default: return TermOpCode::Pow;
        }
    }

    // The form that computes register op accumulator, for a right value in the accumulator while
    // the left one waits in a register.
    static TermOpCode ReversedForm(TermOpCode rr)
    {
        switch (rr) {
        case TermOpCode::AddRR: return TermOpCode::Add;   // sums and products commute bit for bit
        case TermOpCode::SubRR: return TermOpCode::RSub;
        case TermOpCode::MulRR: return TermOpCode::Mul;
        case TermOpCode::DivRR: return TermOpCode::RDiv;
        default: return TermOpCode::RPow;
        }
    }

    // ---- if( ) and its condition

    std::size_t Here() const { return m_p.m_ops.size(); }
    // Points a jump at the next operation to be emitted. A jump uses dst as its target, so it has
    // no register to store into.
    void PatchTarget(std::size_t jump) { m_p.m_ops[jump].dst = std::uint16_t(Here()); }

    // Lays out: jump to else unless the condition holds, first branch, jump to end, second branch,
    // Join. Both branches leave their value in the accumulator, and only the one taken is run, so
    // errors in the other don't count.
    bool EmitIf(const TKnoten& n, Val& out)
    {
        TBoolBaum* cond = n.condition();
        const TKnoten* holder = n.right_ch;
        if (cond == nullptr || cond->Tree() == nullptr || holder == nullptr || holder->leftTerm() == nullptr
            || holder->rightTerm() == nullptr)
            return false;
        // Recorded for NoteTreeWalk, which checks the state of all conditions in the tree.
        m_p.m_conditions.push_back(cond);
        std::size_t toElse = 0;
        if (!EmitJumpUnless(cond->Tree(), toElse))
            return false;
        if (!EmitBranch(*holder->leftTerm()))
            return false;
        const std::size_t toEnd = Here();
        Emit(TermOpCode::Jump);
        // Only after the Jump is emitted, so that the else target lies behind it and the first
        // branch can't be entered by mistake.
        PatchTarget(toElse);
        if (!EmitBranch(*holder->rightTerm()))
            return false;
        PatchTarget(toEnd);
        // Gives both paths a common last operation. A later Spill sets the dst of that one;
        // without it, only the second branch would store its value in the register.
        Emit(TermOpCode::Join);
        out = InAcc();
        return true;
    }

    bool EmitBranch(TTBaum& t)
    {
        m_p.m_nestedTerms.push_back(&t);
        // Only the branch taken costs: its own nodes (its inner branches charge theirs).
        TermOp charge;
        charge.code = TermOpCode::Charge;
        // The fixed amount per evaluation is taken off, leaving the branch's own share. Run adds
        // it to m_branchUnits when it passes this operation.
        charge.k = double(TermWork(t.baum, true) - WorkPerEvaluation);
        m_p.m_ops.push_back(charge);
        Val v;
        if (!EmitTerm(t, v))
            return false;
        // Both branches have to end in the accumulator, so a plain constant or x is loaded here.
        if (v.kind != Val::Acc)
            Emit(TermOpCode::Load, Reg(v));
        return true;
    }

    // A jump taken when the condition is false; its index is left in jump for patching.
    bool EmitJumpUnless(const TKnoten* c, std::size_t& jump)
    {
        if (c->token == tkCompare) {
            std::uint16_t a = 0, b = 0;
            int rc = 0;
            if (!EmitComparedValues(*c, a, b, rc))
                return false;
            jump = Here();
            // The six jump codes must stand in the same order as the relation codes 101 to 106:
            // 103 gives offset 2 and so JumpUnlessLe.
            Emit(TermOpCode(int(TermOpCode::JumpUnlessEq) + rc - 101), a, b);
            return true;
        }
        if (!EmitCondition(c))
            return false;
        jump = Here();
        Emit(TermOpCode::JumpIfZero);
        return true;
    }

    bool EmitComparedValues(const TKnoten& c, std::uint16_t& a, std::uint16_t& b, int& rc)
    {
        const double code = c.value();
        // Tested before the cast to int. The negated range test also refuses NaN, and a fractional
        // code is refused by the second test.
        if (!(code >= 101.0 && code <= 106.0) || code != std::trunc(code))
            return false;
        rc = int(code);
        TTBaum* lt = c.leftTerm();
        TTBaum* rt = c.rightTerm();
        if (lt == nullptr || rt == nullptr)
            return false;
        m_p.m_nestedTerms.push_back(lt);
        m_p.m_nestedTerms.push_back(rt);
        Val l, r;
        if (!EmitTerm(*lt, l))
            return false;
        // Both sides are spilled, the left one before the right is emitted, because the comparing
        // operations read their operands from registers only.
        l = Spill(l);
        if (!EmitTerm(*rt, r))
            return false;
        r = Spill(r);
        a = l.kind == Val::Acc ? l.reg : Reg(l);
        b = r.kind == Val::Acc ? r.reg : Reg(r);
        return true;
    }

    // The truth value of a condition tree as 0 or 1 in the accumulator.
    bool EmitCondition(const TKnoten* c)
    {
        if (c == nullptr)
            return false;
        switch (c->token) {
        case tkCompare: {
            std::uint16_t a = 0, b = 0;
            int rc = 0;
            if (!EmitComparedValues(*c, a, b, rc))
                return false;
            Emit(TermOpCode(int(TermOpCode::CmpEq) + rc - 101), a, b);
            return true;
        }
        case tkTrue: Emit(TermOpCode::Load, Reg(Constant(1.0))); return true;
        case tkFalse: Emit(TermOpCode::Load, Reg(Constant(0.0))); return true;
        // Brackets in a condition keep their content in the left child, those in a term in the
        // right one.
        case tkBoolParen: return EmitCondition(c->left_ch);
        case tkNot:
            if (!EmitCondition(c->left_ch))
                return false;
            Emit(TermOpCode::Not);
            return true;
        case tkAnd:
        case tkOr: {
            if (!EmitCondition(c->left_ch))
                return false;
            // Short circuit: when the left side decides, its 0 or 1 is already the result and the
            // right side is jumped over, together with any domain error in it. Otherwise the value
            // of the right side is the result.
            const std::size_t skip = Here();
            Emit(c->token == tkAnd ? TermOpCode::JumpIfZero : TermOpCode::JumpIfNonZero);
            if (!EmitCondition(c->right_ch))
                return false;
            PatchTarget(skip);
            // As in EmitIf, Join lets a later Spill store the value whichever way it was reached.
            Emit(TermOpCode::Join);
            return true;
        }
        case tkEquiv:
        case tkAntivalence:
        case tkXor: {
            if (!EmitCondition(c->left_ch))
                return false;
            // The left truth value has to wait in a register while the right one is computed.
            // Since both are exactly 0 or 1, equality of the numbers is equality of the truth
            // values.
            const Val l = Spill(InAcc());
            if (!EmitCondition(c->right_ch))
                return false;
            Emit(c->token == tkEquiv ? TermOpCode::BoolEq : TermOpCode::BoolNe, l.reg);
            return true;
        }
        default: return false;   // predicates over drawing objects: the tree walk
        }
    }

    TermProgram& m_p;
    std::vector<std::pair<std::uint64_t, std::uint16_t>> m_constRegs;
    bool m_deg = false;
};

// ---------------------------------------------------------------------------------------------

TermProgram::TermProgram(const TTBaum& term)
    : m_root(term.baum), m_mode(std::uint8_t(term.AngleMode()))
{
    // The registers for x and scratch must exist before the builder asks for its first one. The
    // program keeps pointers into the tree, so the tree has to outlive it.
    m_regs = {0.0, 0.0};
    TermProgramBuilder builder(*this);
    m_usable = term.status != tbCompError && builder.BuildTerm(term);
    // A build that failed halfway leaves operations and pointers behind; they are dropped so that
    // NoteTreeWalk has nothing to check for them.
    if (!m_usable) {
        m_ops.clear();
        m_nestedTerms.clear();
        m_conditions.clear();
    }
    NoteTreeWalk();
    m_treeWalkUnits = TermWork(m_root, false);
    // A usable program counts its branches only as they are run, by the Charge operations;
    // otherwise the tree-walk figure stands here too.
    m_unitsBeforeRun = m_usable ? TermWork(m_root, true) : m_treeWalkUnits;
}

int TermProgram::TreeHeight()
{
    // Computed on the first call and kept; a negative height means not yet known.
    if (m_height < 0)
        m_height = TermTreeHeight(m_root);
    return m_height;
}

// Gathers the state of all nested terms and conditions into one flag, so that Run needn't visit
// them. Run sees a change in their state only after this is called again.
void TermProgram::NoteTreeWalk() noexcept
{
    bool clean = true;
    for (const TTBaum* t : m_nestedTerms)
        clean = clean && t->status == tbOkay && t->error_str.isEmpty();
    for (const TBoolBaum* c : m_conditions)
        clean = clean && c->IsOkay();
    m_nestedClean = clean;
}

// Threaded dispatch: every operation jumps straight to the next one's code, which branch
// predictors follow far better than one shared switch.
bool TermProgram::Run(double x, double& y) noexcept
{
    // On this exit y and m_branchUnits keep their former values.
    if (!m_usable || !m_nestedClean || m_ops.empty())
        return false;
    // Indexed by the operation code, so the labels must follow the order of TermOpCode exactly.
    static void* const code[] = {
        &&DoLoad,
        &&DoAdd,
        &&DoAddRR,
        &&DoSub,
        &&DoRSub,
        &&DoSubRR,
        &&DoMul,
        &&DoMulRR,
        &&DoDiv,
        &&DoRDiv,
        &&DoDivRR,
        &&DoPow,
        &&DoRPow,
        &&DoPowRR,
        &&DoMulK,
        &&DoPowK,
        &&DoCube,
        &&DoNeg,
        &&DoAbs,
        &&DoSqr,
        &&DoSgn,
        &&DoSin,
        &&DoCos,
        &&DoTan,
        &&DoSqrt,
        &&DoLn,
        &&DoLog,
        &&DoExp,
        &&DoAtan,
        &&DoInt,
        &&DoFrac,
        &&DoNormal,
        &&DoAsin,
        &&DoAcos,
        &&DoFloor,
        &&DoCeil,
        &&DoRnd,
        &&DoToRad,
        &&DoToDeg,
        &&DoMulKR,
        &&DoPowKR,
        &&DoCubeR,
        &&DoNegR,
        &&DoAbsR,
        &&DoSqrR,
        &&DoSgnR,
        &&DoSinR,
        &&DoCosR,
        &&DoTanR,
        &&DoSqrtR,
        &&DoLnR,
        &&DoLogR,
        &&DoExpR,
        &&DoAtanR,
        &&DoIntR,
        &&DoFracR,
        &&DoNormalR,
        &&DoAsinR,
        &&DoAcosR,
        &&DoFloorR,
        &&DoCeilR,
        &&DoRndR,
        &&DoToRadR,
        &&DoToDegR,
        &&DoJoin,
        &&DoCmpEq,
        &&DoCmpLt,
        &&DoCmpLe,
        &&DoCmpGt,
        &&DoCmpGe,
        &&DoCmpNe,
        &&DoJumpUnlessEq,
        &&DoJumpUnlessLt,
        &&DoJumpUnlessLe,
        &&DoJumpUnlessGt,
        &&DoJumpUnlessGe,
        &&DoJumpUnlessNe,
        &&DoNot,
        &&DoBoolEq,
        &&DoBoolNe,
        &&DoJumpIfZero,
        &&DoJumpIfNonZero,
        &&DoJump,
        &&DoCharge};
    // Guards only the number of entries, not their order; a new code needs its label at the
    // matching place.
    static_assert(std::size(code) == std::size_t(TermOpCode::Charge) + 1);
    m_branchUnits = 0;
    double* r = m_regs.data();
    // Only x is set anew. Constants keep the values from the build, and spilled registers are
    // written before they are read.
    r[XReg] = x;
    const TermOp* const ops = m_ops.data();
    const TermOp* const end = ops + m_ops.size();
    const TermOp* pc = ops;
    double acc = 0.0;
    // Errors are collected rather than ending the run at once, so the operations need no exit of
    // their own. Jumps lead only forward, so the run ends even when a bad value picked the branch.
    bool bad = false;
    using C = TermOpCode;
// The value step stores acc and goes on.
#define NEXT                                                                                          \
    do {                                                                                              \
        if (++pc == end)                                                                              \
            goto done;                                                                                \
        goto* code[int(pc->code)];                                                                    \
    } while (false)
// Each value operation stores the accumulator in its dst, which is how a spill costs no operation
// of its own.
#define NEXT_VALUE                                                                                    \
    do {                                                                                              \
        r[pc->dst] = acc;                                                                             \
        NEXT;                                                                                         \
    } while (false)
    goto* code[int(pc->code)];
        DoLoad: acc = r[pc->a]; NEXT_VALUE;
        DoAdd: acc = acc + r[pc->a]; NEXT_VALUE;
        DoAddRR: acc = r[pc->a] + r[pc->b]; NEXT_VALUE;
        DoSub: acc = acc - r[pc->a]; NEXT_VALUE;
        DoRSub: acc = r[pc->a] - acc; NEXT_VALUE;
        DoSubRR: acc = r[pc->a] - r[pc->b]; NEXT_VALUE;
        DoMul: acc = acc * r[pc->a]; NEXT_VALUE;
        DoMulRR: acc = r[pc->a] * r[pc->b]; NEXT_VALUE;
        // The register forms load the accumulator and fall through into the accumulator form
        // below, so each pair must stay together in this order.
        DoMulKR: acc = r[pc->a];
        DoMulK: acc = acc * pc->k; NEXT_VALUE;
        DoDiv: acc = OpDiv(acc, Checked(r[pc->a], bad), bad); NEXT_VALUE;
        DoRDiv: acc = OpDiv(r[pc->a], Checked(acc, bad), bad); NEXT_VALUE;
        DoDivRR: acc = OpDiv(r[pc->a], Checked(r[pc->b], bad), bad); NEXT_VALUE;
        // pow can turn a non-finite operand into a finite result, as with infinity to the power 0,
        // which is 1; hence both operands are checked.
        DoPow: acc = OpPow(Checked(acc, bad), Checked(r[pc->a], bad), bad); NEXT_VALUE;
        DoRPow: acc = OpPow(Checked(r[pc->a], bad), Checked(acc, bad), bad); NEXT_VALUE;
        DoPowRR: acc = OpPow(Checked(r[pc->a], bad), Checked(r[pc->b], bad), bad); NEXT_VALUE;
        DoPowKR: acc = r[pc->a];
        DoPowK: acc = OpPow(Checked(acc, bad), pc->k, bad); NEXT_VALUE;
        DoCubeR: acc = r[pc->a];
        DoCube: acc = acc * acc * acc; NEXT_VALUE;
        DoNegR: acc = r[pc->a];
        DoNeg: acc = -acc; NEXT_VALUE;
        DoAbsR: acc = r[pc->a];
        DoAbs: acc = std::abs(acc); NEXT_VALUE;
        DoSqrR: acc = r[pc->a];
        DoSqr: acc = acc * acc; NEXT_VALUE;
        DoSgnR: acc = r[pc->a];
        DoSgn: acc = TermSgn(Checked(acc, bad)); NEXT_VALUE;
        DoSinR: acc = r[pc->a];
        DoSin: acc = std::sin(acc); NEXT_VALUE;
        DoCosR: acc = r[pc->a];
        DoCos: acc = std::cos(acc); NEXT_VALUE;
        DoTanR: acc = r[pc->a];
        DoTan: acc = OpTan(acc, bad); NEXT_VALUE;
        DoSqrtR: acc = r[pc->a];
        DoSqrt: acc = OpSqrt(acc, bad); NEXT_VALUE;
        DoLnR: acc = r[pc->a];
        DoLn: acc = OpLn(acc, bad); NEXT_VALUE;
        DoLogR: acc = r[pc->a];
        DoLog: acc = OpLog(acc, bad); NEXT_VALUE;
        DoExpR: acc = r[pc->a];
        // exp of minus infinity would be a plain 0, and atan of infinity a finite angle, so both
        // check their operand.
        DoExp: acc = std::exp(Checked(acc, bad)); NEXT_VALUE;
        DoAtanR: acc = r[pc->a];
        DoAtan: acc = std::atan(Checked(acc, bad)); NEXT_VALUE;
        DoIntR: acc = r[pc->a];
        DoInt: acc = std::trunc(acc); NEXT_VALUE;
        DoFracR: acc = r[pc->a];
        DoFrac: acc = acc - std::trunc(acc); NEXT_VALUE;
        DoNormalR: acc = r[pc->a];
        DoNormal: acc = TermNormal(Checked(acc, bad)); NEXT_VALUE;
        DoAsinR: acc = r[pc->a];
        DoAsin: acc = OpArc(acc, true, bad); NEXT_VALUE;
        DoAcosR: acc = r[pc->a];
        DoAcos: acc = OpArc(acc, false, bad); NEXT_VALUE;
        DoFloorR:
        DoCeilR:
        DoRndR:
            // The register forms follow the order of the accumulator forms, so shifting by the
            // distance of the two blocks turns FloorR into Floor, which OpWhole understands.
            acc = OpWhole(TermOpCode(int(pc->code) - int(C::MulKR) + int(C::MulK)), r[pc->a], bad);
            NEXT_VALUE;
        DoFloor:
        DoCeil:
        DoRnd:
            acc = OpWhole(pc->code, acc, bad);
            NEXT_VALUE;
        DoToRadR: acc = r[pc->a];
        DoToRad: acc = Deg2Rad(acc); NEXT_VALUE;
        DoToDegR: acc = r[pc->a];
        DoToDeg: acc = Rad2Deg(acc); NEXT_VALUE;
        DoJoin: NEXT_VALUE;
        DoCmpEq:
        DoCmpLt:
        DoCmpLe:
        DoCmpGt:
        DoCmpGe:
        DoCmpNe:
            // The distance from CmpEq gives the relation, undoing the offset added by the builder.
            // A non-finite operand sets bad, since the 0 or 1 would hide it.
            acc = HoldsRelation(rcEqual + (int(pc->code) - int(C::CmpEq)), Checked(r[pc->a], bad),
                                Checked(r[pc->b], bad))
                      ? 1.0
                      : 0.0;
            NEXT_VALUE;
        DoJumpUnlessEq:
        DoJumpUnlessLt:
        DoJumpUnlessLe:
        DoJumpUnlessGt:
        DoJumpUnlessGe:
        DoJumpUnlessNe:
            // The target is set one short because NEXT steps forward before it dispatches; the
            // other jumps do the same.
            if (!HoldsRelation(rcEqual + (int(pc->code) - int(C::JumpUnlessEq)), Checked(r[pc->a], bad),
                               Checked(r[pc->b], bad)))
                pc = ops + pc->dst - 1;
            NEXT;
        DoNot: acc = acc == 0.0 ? 1.0 : 0.0; NEXT_VALUE;
        DoBoolEq: acc = r[pc->a] == acc ? 1.0 : 0.0; NEXT_VALUE;
        DoBoolNe: acc = r[pc->a] != acc ? 1.0 : 0.0; NEXT_VALUE;
        DoJumpIfZero:
            if (acc == 0.0)
                pc = ops + pc->dst - 1;
            NEXT;
        DoJumpIfNonZero:
            if (acc != 0.0)
                pc = ops + pc->dst - 1;
            NEXT;
        DoJump: pc = ops + pc->dst - 1; NEXT;
        DoCharge: m_branchUnits += std::int64_t(pc->k); NEXT;
#undef NEXT_VALUE
#undef NEXT
done:
    // The one place where errors take effect: y is written only when no operation failed and the
    // result is finite.
    if (bad || NonFinite(acc))
        return false;
    y = acc;
    return true;
}

} // namespace planora
