// Symbolic derivative of terms, its simplification, and numeric integration (adaptive Simpson).
#include "math/BoolTerm.h"
#include "math/MathBasics.h"
#include "math/TermLimits.h"
#include "math/TermTree.h"
#include "platform/DebugLog.h"

#include <array>
#include <cmath>
#include <numbers>

namespace planora {

namespace {

bool IsNum(const TKnoten* n) noexcept
{
    return n != nullptr && n->token == tkNumber;
}

bool IsSumLike(const TKnoten* n) noexcept
{
    return n != nullptr && (n->token == tkPlus || n->token == tkMinus);
}

bool IsProductLike(const TKnoten* n) noexcept
{
    return n != nullptr && (n->token == tkTimes || n->token == tkDivide);
}

TKnoten* Num(double v)
{
    return new TKnoten(tkNumber, v);
}

// Unary nodes, brackets and functions alike, carry their operand in right_ch and leave left_ch
// nil; Derive and the passes further down read it there.
TKnoten* Bracket(TKnoten* inner)
{
    return new TKnoten(tkParen, 1.0, nullptr, inner);
}

// Wraps an operand in a bracket node where the printed form would group it differently, so that
// the printed derivative compiles back to a tree of the same value.
TKnoten* Group(TKnoten* operand, int parentToken, bool isRight)
{
    if (operand == nullptr)
        return nullptr;
    bool wrap = false;
    // The right operand needs more care than the left: a / (b * c) and a - (b + c) change value
    // without their brackets, while (a * b) / c and (a + b) - c do not. A power brackets a power
    // on either side and, as its base, also a sign or a negative number, so that (-2)^x does not
    // turn into -2^x.
    switch (parentToken) {
    case tkTimes: wrap = IsSumLike(operand); break;
    case tkDivide: wrap = IsSumLike(operand) || (isRight && IsProductLike(operand)); break;
    case tkPower:
        wrap = IsSumLike(operand) || IsProductLike(operand) || operand->token == tkPower
               || (!isRight && (operand->token == tkChangeSign || (IsNum(operand) && operand->value() < 0)));
        break;
    case tkChangeSign: wrap = IsSumLike(operand); break;
    case tkMinus: wrap = isRight && IsSumLike(operand); break;
    default: break;
    }
    return wrap ? Bracket(operand) : operand;
}

// Takes over both operands and brackets them for this token, so the derivation rules need no Group
// call of their own. An operand that is already a bracket node meets none of Group's tests and is
// not wrapped twice.
TKnoten* Op(std::uint8_t token, TKnoten* l, TKnoten* r)
{
    return new TKnoten(token, 0.0, Group(l, token, false), Group(r, token, true));
}

TKnoten* Neg(TKnoten* u)
{
    return new TKnoten(tkChangeSign, 0.0, nullptr, Group(u, tkChangeSign, true));
}

TKnoten* Fn(std::uint8_t token, TKnoten* arg)
{
    return new TKnoten(token, 1.0, nullptr, arg);
}

} // namespace

// Builds the derivative as a new tree by recursion over the source tree, which is only read:
// whatever a rule needs of the source goes through Copy, so the two trees share no nodes. Nil
// means "cannot be derived" and travels up to the root; a rule that already holds a finished part
// frees it on the way. The caller owns the result and must ask TooLarge before using it, because a
// tree beyond the bound contains placeholder zeros.
class TermDeriver {
public:
    explicit TermDeriver(const TTBaum& source)
        : m_src(source), m_copyLimit(DerivativeNodesPerNode * TermNodeCount(source.baum) + DerivativeNodesFree)
    {
    }

    // Whether the derivative would have held more copied nodes than its bound: the rules of a
    // chain of functions copy each inner term once per level, so a derivative may grow with the
    // square of its term's height.
    [[nodiscard]] bool TooLarge() const noexcept { return m_copied > m_copyLimit; }

    // The derivative of a subtree, nil when it cannot be derived.
    TKnoten* Derive(const TKnoten* n)
    {
        if (n == nullptr)
            return nullptr;
        const TKnoten* u = n->right_ch;
        switch (n->token) {
        // Constants with respect to x, and step functions whose slope is 0 between their jumps.
        // The operand is not visited, so floor of a term that cannot be derived still gives 0.
        case tkNumber: case tkInt: case tkDist: case tkAngleWidth: case tkXCoord: case tkYCoord: case tkLen:
        case tkRadius: case tkArea: case tkVal: case tkDivRatio: case tkFloor: case tkCeil: case tkSgn:
        case tkRnd:
            return Num(0.0);
        // An x node also carries a number: 0 marks the variable of the derivation, and a node with
        // another number counts as a constant.
        case tkX: return Num(std::round(n->value()) == 0.0 ? 1.0 : 0.0);
        case tkPlus:
        // Both sides are derived before Binary looks at either, so Binary has to free the one that
        // succeeded when the other is nil.
        case tkMinus: return Binary(n->token, Derive(n->left_ch), Derive(n->right_ch));
        case tkTimes: return Product(*n);
        case tkDivide: return Quotient(*n);
        case tkPower: return Power(*n);
        case tkParen: return Unary(Derive(u), [](TKnoten* d) { return Bracket(d); });
        case tkSin: return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkTimes, d, Fn(tkCos, Copy(u))); });
        case tkCos:
            return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkTimes, d, Neg(Fn(tkSin, Copy(u)))); });
        case tkTan:
            return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkDivide, d, Fn(tkSqr, Fn(tkCos, Copy(u)))); });
        case tkSqrt:
            // (sqrt u)' = u' / (2 * sqrt(u)); Op brackets the product because it stands to the
            // right of a division.
            return Unary(Derive(u),
                         [this, u](TKnoten* d) { return Op(tkDivide, d, Op(tkTimes, Num(2.0), Fn(tkSqrt, Copy(u)))); });
        case tkLn: return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkDivide, d, Copy(u)); });
        case tkExp: return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkTimes, d, Fn(tkExp, Copy(u))); });
        case tkLog:
            return Unary(Derive(u), [this, u](TKnoten* d) {
                // log is the decimal logarithm, hence the constant factor 1 / ln 10, about 0.4343.
                return Op(tkTimes, Num(1.0 / std::numbers::ln10), Op(tkDivide, d, Copy(u)));
            });
        case tkArctan:
            return Unary(Derive(u), [this, u](TKnoten* d) {
                return Op(tkDivide, d, Op(tkPlus, Num(1.0), Fn(tkSqr, Copy(u))));
            });
        case tkChangeSign: return Unary(Derive(u), [](TKnoten* d) { return Neg(d); });
        case tkAbs: return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkTimes, d, Fn(tkSgn, Copy(u))); });
        case tkSqr:
            return Unary(Derive(u), [this, u](TKnoten* d) { return Op(tkTimes, Num(2.0), Op(tkTimes, d, Copy(u))); });
        // Between its jumps the fractional part differs from u by a constant, so it has the slope
        // of u.
        case tkFrac: return Derive(u);
        case tkNormal:
            return Unary(Derive(u), [this, u](TKnoten* d) {
                // Uses f' = -u * f * u', which holds for a bell curve proportional to exp(-u^2 /
                // 2), whatever its constant factor.
                return Op(tkTimes, Fn(tkNormal, Copy(u)), Op(tkTimes, Num(-1.0), Op(tkTimes, d, Copy(u))));
            });
        case tkArcsin:
        case tkArccos: {
            const bool neg = n->token == tkArccos;
            return Unary(Derive(u), [this, u, neg](TKnoten* d) {
                TKnoten* q = Op(tkDivide, d, Fn(tkSqrt, Op(tkMinus, Num(1.0), Fn(tkSqr, Copy(u)))));
                return neg ? Neg(q) : q;
            });
        }
        case tkGrad:
        case tkBogen: {
            const std::uint8_t t = n->token;
            // The same function is put around u', which is right for a function that only
            // multiplies by a constant: (c * u)' = c * u'.
            return Unary(Derive(u), [t](TKnoten* d) { return Fn(t, d); });
        }
        case tkIf: return IfNode(*n);
        case tkUserFunc: return UserFunction(*n);
        default: return nullptr;   // random( ), slope( ), the degree sign and unknown tokens
        }
    }

private:
    // A copy of a subtree for the derivative, or a zero in its place once the bound is passed
    // (the derivative is then not made, so the zeros never show).
    TKnoten* Copy(const TKnoten* n)
    {
        // The nodes are counted before they are copied, so the copy that would cross the bound is
        // not made: with a bound of 100 and 90 nodes counted, a subtree of 20 gives 110 and a zero
        // node. The count then stays above the bound and later calls cost next to nothing.
        if (!TooLarge())
            m_copied += TermNodeCount(n);
        return TooLarge() ? Num(0.0) : CopyNodes(n);
    }

    // Runs build only when the inner derivative exists, so a failure leaves no half-built nodes
    // behind. build takes over d.
    template <class F>
    static TKnoten* Unary(TKnoten* d, F&& build)
    {
        return d == nullptr ? nullptr : build(d);
    }

    static TKnoten* Binary(std::uint8_t token, TKnoten* a, TKnoten* b)
    {
        if (a == nullptr || b == nullptr) {
            FreeNodes(a);
            FreeNodes(b);
            return nullptr;
        }
        return Op(token, a, b);
    }

    TKnoten* Product(const TKnoten& n)
    {
        const TKnoten* u = n.left_ch;
        const TKnoten* v = n.right_ch;
        // A constant factor needs no product rule: 3 * x^2 gives 3 * (2 * x) instead of a sum with
        // a zero part. The number is put on the left in both cases, where the simplification looks
        // for it.
        if (IsNum(u))
            return Unary(Derive(v), [this, u](TKnoten* d) { return Op(tkTimes, Copy(u), d); });
        if (IsNum(v))
            return Unary(Derive(u), [this, v](TKnoten* d) { return Op(tkTimes, Copy(v), d); });
        TKnoten* du = Derive(u);
        TKnoten* dv = Derive(v);
        if (du == nullptr || dv == nullptr) {
            FreeNodes(du);
            FreeNodes(dv);
            return nullptr;
        }
        return Op(tkPlus, Op(tkTimes, du, Copy(v)), Op(tkTimes, dv, Copy(u)));
    }

    TKnoten* Quotient(const TKnoten& n)
    {
        const TKnoten* u = n.left_ch;
        const TKnoten* v = n.right_ch;
        if (IsNum(v))
            return Unary(Derive(u), [this, v](TKnoten* d) { return Op(tkDivide, d, Copy(v)); });
        TKnoten* du = Derive(u);
        TKnoten* dv = Derive(v);
        if (du == nullptr || dv == nullptr) {
            FreeNodes(du);
            FreeNodes(dv);
            return nullptr;
        }
        // (u / v)' = (u' v - v' u) / v^2; the order of the two products matters here, unlike in
        // Product.
        TKnoten* num = Bracket(Op(tkMinus, Op(tkTimes, du, Copy(v)), Op(tkTimes, dv, Copy(u))));
        return Op(tkDivide, num, Fn(tkSqr, Copy(v)));
    }

    TKnoten* Power(const TKnoten& n)
    {
        const TKnoten* u = n.left_ch;
        const TKnoten* v = n.right_ch;
        if (u == nullptr || v == nullptr)
            return nullptr;
        // Constant base: (c^v)' = c^v * (v' * ln c).
        if (IsNum(u))
            return Unary(Derive(v), [&](TKnoten* d) { return Op(tkTimes, Copy(&n), Op(tkTimes, d, Fn(tkLn, Copy(u)))); });
        const bool baseIsX = u->token == tkX;
        if (IsNum(v)) {
            const double r = v->value();
            if (baseIsX) {
                // x^3 gives 3 * x^2, x^2 gives 2 * x and x^1 gives 1. The last two are built
                // directly so that no power with exponent 1 or 0 arises.
                if (std::abs(r - 1.0) < Eps)
                    return Num(1.0);
                if (std::abs(r - 2.0) < Eps)
                    return Op(tkTimes, Num(r), Copy(u));
                return Op(tkTimes, Num(r), Op(tkPower, Copy(u), Num(r - 1.0)));
            }
            TKnoten* du = Derive(u);
            if (du == nullptr)
                return nullptr;
            if (std::abs(r - 1.0) < Eps)
                return du;
            if (std::abs(r - 2.0) < Eps)
                return Op(tkTimes, Num(r), Op(tkTimes, Copy(u), du));
            // Chain rule for a constant exponent r: r * (u^(r - 1) * u').
            return Op(tkTimes, Num(r), Op(tkTimes, Op(tkPower, Copy(u), Num(r - 1.0)), du));
        }
        TKnoten* dv = Derive(v);
        if (dv == nullptr)
            return nullptr;
        if (baseIsX)
            return Op(tkTimes, Copy(&n), Bracket(Op(tkPlus, Op(tkDivide, Copy(v), Copy(u)), Op(tkTimes, dv, Fn(tkLn, Copy(u))))));
        TKnoten* du = Derive(u);
        if (du == nullptr) {
            FreeNodes(dv);
            return nullptr;
        }
        // With u^v written as exp(v ln u), the derivative is u^v * (v * (u' / u) + v' * ln u).
        TKnoten* sum = Op(tkPlus, Op(tkTimes, Copy(v), Op(tkDivide, du, Copy(u))), Op(tkTimes, dv, Fn(tkLn, Copy(u))));
        return Op(tkTimes, Copy(&n), Bracket(sum));
    }

    TKnoten* IfNode(const TKnoten& n)
    {
        const TBoolBaum* cond = n.condition();
        const TKnoten* holder = n.right_ch;
        if (cond == nullptr || holder == nullptr || holder->leftTerm() == nullptr || holder->rightTerm() == nullptr)
            return nullptr;
        // The branches are terms of their own, so each gets a complete derivation with its own
        // node bound, check and simplification. CreateDerivationOf does not return nil; failure
        // shows in the status alone.
        TTBaum* a = TTBaum::CreateDerivationOf(*holder->leftTerm());
        TTBaum* b = TTBaum::CreateDerivationOf(*holder->rightTerm());
        // Only a compile error counts as failure. A branch whose derivative merely has no value at
        // the test point x = 1 is kept, since the condition may exclude that point.
        if (a->status == tbCompError || b->status == tbCompError) {
            delete a;
            delete b;
            return nullptr;
        }
        // The condition is not derived. It is made anew from its source text, so that the
        // derivative has a condition object of its own.
        auto* c = new TBoolBaum(cond->GetDrawing(), cond->AngleMode(), cond->SourceStr());
        auto* h = new TKnoten(tkCompare, 0.0);
        h->setTerms(a, b);
        auto* r = new TKnoten(tkIf, 1.0, nullptr, h);
        r->setCondition(c);
        return r;
    }

    TKnoten* UserFunction(const TKnoten& n)
    {
        const TKnoten* packed = n.right_ch;
        // Only the function itself can be derived, not its derivative: the node built below gets 1
        // as its first integer, so a further derivation stops here.
        if (packed == nullptr || n.GetVInt(0) != 0)
            return nullptr;
        return Unary(Derive(packed->right_ch), [this, packed](TKnoten* d) {
            // The packed node stores its content as raw bits beside the argument, so the bits are
            // carried over unchanged instead of passing through a number.
            TKnoten* p = TKnoten::WithBits(tkNumber, packed->bits, nullptr, Copy(packed->right_ch));
            return Op(tkTimes, d, TKnoten::Init4Int(tkUserFunc, 1, 0, 0, 0, nullptr, p));
        });
    }

    const TTBaum& m_src;
    const std::int64_t m_copyLimit;
    // Nodes requested so far, including those of the first copy that was refused.
    std::int64_t m_copied = 0;
};

// ---------------------------------------------------------------------------------------------
// Simplification passes

namespace {

bool IsZero(const TKnoten* n) noexcept
{
    return IsNum(n) && std::abs(n->value()) < Eps;
}

// The argument by must already be detached from the old node, normally through Take; otherwise
// FreeNodes would delete it along with the rest.
void Replace(TKnoten*& slot, TKnoten* by)
{
    TKnoten* old = slot;
    slot = by;
    FreeNodes(old);
}

// Detaches a child from its parent so that freeing the parent leaves it alone.
TKnoten* Take(TKnoten*& child)
{
    TKnoten* c = child;
    child = nullptr;
    return c;
}

// Visits a node before its children. The node is passed as a reference to the parent's own
// pointer, so a pass can exchange it in place. The walk stops at if nodes and at nodes holding
// terms, whose branches are separate terms simplified on their own.
template <class Pass>
void Walk(TKnoten*& n, Pass&& pass)
{
    if (n == nullptr)
        return;
    if (!pass(n) || n == nullptr || n->token == tkIf || n->HoldsTerms())
        return;
    Walk(n->left_ch, pass);
    Walk(n->right_ch, pass);
}

// Each pass returns whether the walk descends below the (possibly replaced) node.
bool MoveNumberLeft(TKnoten*& n)
{
    // x * 3 becomes 3 * x, so the later passes need to look for a factor on the left only. Two
    // numbers are left for FoldNumbers.
    if (n->token == tkTimes && IsNum(n->right_ch) && n->left_ch != nullptr && !IsNum(n->left_ch))
        n->SwitchChildren();
    return true;
}

bool FoldNumbers(TKnoten*& n)
{
    if (n->token == tkTimes && IsNum(n->left_ch)) {
        if (IsNum(n->right_ch)) {
            Replace(n, Num(n->left_ch->value() * n->right_ch->value()));
            return false;
        }
        TKnoten* r = n->right_ch;
        if (r != nullptr && r->token == tkTimes && IsNum(r->left_ch) && r->right_ch != nullptr) {
            // 2 * (3 * X) becomes 6 * X. X is taken out of the inner product before that product
            // is freed.
            n->left_ch->setValue(n->left_ch->value() * r->left_ch->value());
            n->right_ch = Take(r->right_ch);
            FreeNodes(r);
        }
        return true;
    }
    if (n->token == tkDivide) {
        TKnoten* r = n->right_ch;
        TKnoten* a = n->left_ch;
        if (r != nullptr && r->token == tkTimes && IsNum(r->left_ch) && r->right_ch != nullptr
            && std::abs(r->left_ch->value()) > Eps && a != nullptr) {
            const double k = r->left_ch->value();
            // Moves the factor of the divisor into the numerator: 6 over 2 * X becomes 3 over X,
            // and 6 * Y over 2 * X becomes 3 * Y over X. Without a number in the numerator nothing
            // may change, so that case returns before the divisor is touched.
            if (IsNum(a))
                a->setValue(a->value() / k);
            else if (a->token == tkTimes && IsNum(a->left_ch))
                a->left_ch->setValue(a->left_ch->value() / k);
            else
                return true;
            n->right_ch = Take(r->right_ch);
            FreeNodes(r);
        }
    }
    return true;
}

bool NegateIntoNumber(TKnoten*& n)
{
    if (n->token == tkTimes && IsNum(n->left_ch) && n->right_ch != nullptr && n->right_ch->token == tkChangeSign
        && n->right_ch->right_ch != nullptr) {
        // 3 * -X becomes -3 * X. Group puts the brackets back if the freed operand is a bare sum.
        n->left_ch->setValue(-n->left_ch->value());
        TKnoten* neg = n->right_ch;
        n->right_ch = Group(Take(neg->right_ch), tkTimes, true);
        FreeNodes(neg);
    }
    return true;
}

bool UnwrapNumber(TKnoten*& n)
{
    // Only a bracket directly around a number goes: ((5)) loses its inner bracket in this round
    // and the outer one in the next.
    if (n->token == tkParen && IsNum(n->right_ch)) {
        Replace(n, Take(n->right_ch));
        return false;
    }
    return true;
}

// 1 * X becomes X and -1 * X becomes -X, in children only.
void DropUnitFactor(TKnoten*& child)
{
    if (child == nullptr || child->token != tkTimes || !IsNum(child->left_ch) || child->right_ch == nullptr)
        return;
    const double c = child->left_ch->value();
    if (std::abs(c - 1.0) < Eps)
        Replace(child, Take(child->right_ch));
    else if (std::abs(c + 1.0) < Eps)
        Replace(child, Neg(Take(child->right_ch)));
}

bool DropUnitFactors(TKnoten*& n)
{
    DropUnitFactor(n->left_ch);
    DropUnitFactor(n->right_ch);
    return true;
}

bool NegativeSummands(TKnoten*& n)
{
    // a + -3 becomes a - 3, and a - -3 becomes a + 3.
    if ((n->token == tkPlus || n->token == tkMinus) && IsNum(n->right_ch) && n->right_ch->value() < 0) {
        n->token = n->token == tkPlus ? tkMinus : tkPlus;
        n->right_ch->setValue(std::abs(n->right_ch->value()));
    }
    return true;
}

bool ZeroProducts(TKnoten*& n)
{
    // 0 * X, X * 0 and 0 / X become 0; a zero divisor is not matched and stays visible to the
    // calculation.
    if ((n->token == tkTimes && (IsZero(n->left_ch) || IsZero(n->right_ch)))
        || (n->token == tkDivide && IsZero(n->left_ch))) {
        Replace(n, Num(0.0));
        return false;
    }
    return true;
}

bool ZeroSummands(TKnoten*& n)
{
    if (n->token != tkPlus && n->token != tkMinus)
        return true;
    // X + 0 and X - 0 become X, 0 + X becomes X and 0 - X becomes -X. The walk goes on with the
    // children of the new node, not with the node itself, so (0 + X) + 0 needs a second round.
    if (IsZero(n->right_ch) && n->left_ch != nullptr) {
        Replace(n, Take(n->left_ch));
    } else if (IsZero(n->left_ch) && n->right_ch != nullptr) {
        Replace(n, n->token == tkPlus ? Take(n->right_ch) : Neg(Take(n->right_ch)));
    }
    return true;
}

} // namespace

// One bounded rewrite loop over the term's tree; undone when it does not settle in 20 rounds.
static void Simplify(TTBaum& t)
{
    if (t.baum == nullptr)
        return;
    t.TreeChanged();   // the rewrites below edit the nodes in place
    // An if at the root has no sum or product of its own to rewrite; only its two branches are
    // simplified.
    if (t.baum->token == tkIf) {
        if (TKnoten* holder = t.baum->right_ch)
            for (TTBaum* branch : {holder->leftTerm(), holder->rightTerm()})
                if (branch != nullptr)
                    Simplify(*branch);
        return;
    }
    t.BuildString();
    const QString start = t.source_str;
    int n = 0;
    // n counts finished rounds, and a round that leaves the printed text unchanged ends the loop.
    // Settling by round 20 keeps the result; reaching round 21 gives n = 21 and the undo below.
    while (n <= 20) {
        const QString before = t.source_str;
        try {
            // The order matters: numbers must stand on the left before they are folded, and zero
            // products must be gone before the zero summands they leave are dropped. The
            // derivative 3 * (2 * x) of 3 * x^2 becomes 6 * x in the first round.
            Walk(t.baum, MoveNumberLeft);
            t.BuildString();
            Walk(t.baum, FoldNumbers);
            Walk(t.baum, NegateIntoNumber);
            Walk(t.baum, UnwrapNumber);
            Walk(t.baum, DropUnitFactors);
            Walk(t.baum, NegativeSummands);
            Walk(t.baum, ZeroProducts);
            Walk(t.baum, ZeroSummands);
            t.BuildString();
        } catch (...) {
            // An exception can leave the tree half rewritten, so it takes the same undo path as a
            // loop that does not settle.
            n = 21;
            break;
        }
        ++n;
        if (t.source_str == before)
            break;
    }
    if (n > 20) {
        // The nodes were edited in place, so the only way back is to compile the saved text again.
        // This relies on the brackets set by Group.
        t.BuildTree(start);
        DebugLog("TTBaum.Simplify() failed: f(x) = %s, n = %d", start, n);
    }
}

// Returns a new term owned by the caller, with the drawing and angle mode of the source, even on
// failure: status is then tbCompError. Exceptions during the derivation end in the same status, so
// callers test only that.
TTBaum* TTBaum::CreateDerivationOf(const TTBaum& source)
{
    auto* t = new TTBaum(source.Drawing, source.FAngleMode);
    try {
        if (source.status == tbCompError || source.baum == nullptr) {
            t->status = tbCompError;
            return t;
        }
        TermDeriver deriver(source);
        t->baum = deriver.Derive(source.baum);
        // A derivative may be higher than its term (a product's is twice as high): one above the
        // limit is not made, so that no later walk meets it; nor is one beyond its bound of nodes.
        if (deriver.TooLarge() || TermTreeHeight(t->baum) > MaxTermHeight) {
            FreeNodes(t->baum);
            t->baum = nullptr;
        }
        if (t->baum == nullptr) {
            t->status = tbCompError;
            return t;
        }
        t->status = tbOkay;
        double y1 = 0.0;
        // The value at x = 1 before simplification is the reference for the check after it.
        t->Calculate(1.0, y1);
        if (t->status != tbOkay) {
            // Without a reference value the simplification could not be checked, so the derivative
            // stays as derived. Status and message of the failed calculation are carried past
            // BuildString so that the caller sees them.
            const tbStatTyp st = t->status;
            const QString err = t->error_str;
            t->BuildString();
            t->status = st;
            t->error_str = err;
            return t;
        }
        t->BuildString();
        const QString kept = t->source_str;
        Simplify(*t);
        double y2 = 0.0;
        t->Calculate(1.0, y2);
        // The two values are compared at x = 1 only, so a new rewrite rule must be valid for every
        // x by its own logic. On a mismatch the unsimplified text is compiled again.
        if (t->status != tbOkay || !NearlyEqual(y1, y2)) {
            t->BuildTree(kept);
            DebugLog("Failed to simplify f' with f'(x) = %s", kept);
        }
    } catch (...) {
        t->status = tbCompError;
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Integration

void TTBaum::Integrate(double aa, double bb, double& ss)
{
    if (status != tbOkay) {
        ss = 0.0;
        return;
    }
    // A piece from a to a + 2h: h is half its width, fa, fc and fb are the values at its start,
    // middle and end, and s is its Simpson value.
    struct Interval {
        double a, fa, fc, fb, h, tol, s;
        int level;
    };
    auto f = [this](double t, double& y) {
        Calculate(t, y);
        return status == tbOkay;
    };
    double sum = 0.0;
    double fa = 0.0, fc = 0.0, fb = 0.0;
    const double h = (bb - aa) / 2.0;
    if (!f(aa, fa) || !f(aa + h, fc) || !f(bb, fb)) {
        ss = 0.0;
        return;
    }
    // For x^2 from 0 to 2, h = 1 and the values 0, 1, 4 give s = 8/3. The halves computed in the
    // loop give 1/3 and 7/3, the same sum.
    const double s = h * (fa + 4.0 * fc + fb) / 3.0;
    // Relative to the size of the integral (halved with each split) plus a small absolute floor per
    // interval, so that large integrals and integrands with a steep end converge too.
    const double tol = 1e-10 * std::abs(s);
    constexpr double AbsTol = 1e-12;
    constexpr int MaxLevel = 40;
    // A split replaces one entry by two of the next level and the left one is finished first, so
    // the stack grows by at most one entry per level and MaxLevel + 2 places suffice.
    std::array<Interval, MaxLevel + 2> stack;
    int top = 0;
    stack[top++] = Interval{aa, fa, fc, fb, h, tol, s, 1};
    bool failed = false;
    while (top > 0 && status == tbOkay) {
        // Taken as a copy, because the pushes below overwrite this stack place.
        const Interval iv = stack[top - 1];
        double fd = 0.0, fe = 0.0;
        if (!f(iv.a + iv.h / 2.0, fd))
            break;
        const bool lastRound = !f(iv.a + 3.0 * iv.h / 2.0, fe);
        const double s1 = iv.h * (iv.fa + 4.0 * fd + iv.fc) / 6.0;
        const double s2 = iv.h * (iv.fc + 4.0 * fe + iv.fb) / 6.0;
        --top;
        // Agreement counts only from level 4 on, that is with at least 8 pieces. Otherwise a
        // periodic integrand that happens to be 0 at the first few sample points would be accepted
        // as 0.
        if (std::abs(s1 + s2 - iv.s) < iv.tol + AbsTol && iv.level >= 4) {
            sum += s1 + s2;
        } else if (iv.level < MaxLevel) {
            // The halves reuse the known values, the middle fc serving as the end of one and the
            // start of the other, so a piece costs only two new evaluations.
            stack[top++] = Interval{iv.a + iv.h, iv.fc, fe, iv.fb, iv.h / 2.0, iv.tol / 2.0, s2, iv.level + 1};
            stack[top++] = Interval{iv.a, iv.fa, fd, iv.fc, iv.h / 2.0, iv.tol / 2.0, s1, iv.level + 1};
        } else {
            // A piece at level 40 that still does not agree, as near a pole, gives up the whole
            // integral.
            failed = true;
            break;
        }
        if (lastRound)
            break;
    }
    if (failed) {
        status = tbCalcError;
        error_str = TermMessage(RS_IntegrationFailed);
        return;
    }
    ss = sum;
}

} // namespace planora
