/*
 * Manages the node tree of a term: freeing and copying it, building it from the object-number text
 * of macros, rewriting degree-mode terms to radians and answering questions about its structure.
 * Most of the work is recursion over the nodes, with if( ) as the special case, since its
 * condition and branches are terms with trees of their own. A compiled program points into the
 * tree, so it is dropped before the nodes it was built from are freed. The degree conversion
 * parses text into a temporary tree, wraps and simplifies that, and prints it back to text, which
 * is then parsed as the term's real tree.
 */
#include "math/TermTree.h"

#include "math/BoolTerm.h"
#include "math/TermDrawing.h"
#include "math/TermLimits.h"
#include "math/TermParser.h"
#include "math/TermProgram.h"

#include <cmath>
#include <functional>
#include <vector>

namespace planora {

TTBaum::TTBaum(TermDrawing* iDrawing, AngleModeTyp iAngleMode) : Drawing(iDrawing), FAngleMode(iAngleMode) {}

TTBaum::~TTBaum()
{
    Reset();
}

namespace {

// The branch terms of if( ) and the compared terms of its condition evaluate with programs of their
// own: an edit below a term may have changed any of them.
void DropNestedPrograms(const TKnoten* n) noexcept
{
    if (n == nullptr)
        return;
    if (n->token == tkIf) {
        if (const TBoolBaum* c = n->condition())
            DropNestedPrograms(c->Tree());
        // The right child of an if-node is the holder of the two branch terms, so this call ends
        // in the HoldsTerms case below.
        DropNestedPrograms(n->right_ch);
        return;
    }
    if (n->HoldsTerms()) {
        // TreeChanged calls back into this walk for the nested term's own tree, so a nested if( )
        // is reached at any depth.
        for (TTBaum* t : {n->leftTerm(), n->rightTerm()})
            if (t != nullptr)
                t->TreeChanged();
        return;
    }
    DropNestedPrograms(n->left_ch);
    DropNestedPrograms(n->right_ch);
}

} // namespace

// Clears this term and the terms nested below it, but not a term that encloses it. After an edit
// the call must therefore start at the outermost term affected.
void TTBaum::TreeChanged() noexcept
{
    m_program.reset();
    DropNestedPrograms(baum);
}

// Returns the term to empty while keeping its drawing and angle mode, so it can be built again.
void TTBaum::Reset()
{
    m_program.reset();   // the nested terms go with the tree
    FreeNodes(baum);
    baum = nullptr;
    source_str.clear();
    error_str.clear();
    error_spot = 0;
    status = tbEmpty;
}

void TTBaum::CopyFrom(const TTBaum& source)
{
    // Without this test a self-assignment would free the very nodes that are copied next.
    if (&source == this)
        return;
    m_program.reset();   // the nested terms go with the tree
    FreeNodes(baum);
    // The nodes are duplicated, so each term frees its own tree. The drawing is not taken over
    // from the source, and the program is left to be built anew.
    baum = CopyNodes(source.baum);
    source_str = source.source_str;
    error_str = source.error_str;
    error_spot = source.error_spot;
    status = source.status;
    FAngleMode = source.FAngleMode;
}

// ---------------------------------------------------------------------------------------------
// Object-number form of macros

TTBaum* TTBaum::CreateFromGeoNumString(const QString& gns, int MakNum, TermDrawing* iDrawing)
{
    // Macros replay terms of drawings in radian mode.
    auto* t = new TTBaum(iDrawing, Rad);
    QString s = gns;
    qsizetype from = 0;
    // The run's objects are spelled by stand-in names: their own need not be term names.
    std::vector<int> runObjects;
    while (true) {
        const qsizetype p = s.indexOf(u'%', from);
        if (p < 0)
            break;
        qsizetype e = p + 1;
        long n = 0;
        while (e < s.size() && IsTermDigit(s[e])) {
            // Once n has reached 10000000 further digits are skipped but not added, so n stays at
            // or below 99999999 and fits an int.
            if (n < 10000000)
                n = n * 10 + (s[e].unicode() - u'0');
            ++e;
        }
        s.remove(p, e - p);
        const TGeoObj* o = iDrawing ? iDrawing->MacroNewObj(MakNum, int(n)) : nullptr;
        if (o == nullptr) {
            t->status = tbCompError;
            return t;
        }
        const int num = iDrawing->ObjNum(o);
        runObjects.push_back(num);
        const QString name = TermDrawing::StandInName(num);
        s.insert(p, name);
        // The search goes on behind the inserted name, so its characters are never scanned as a
        // reference.
        from = p + name.size();
    }
    // Without a drawing, any "%" has already ended in tbCompError above, so only text without
    // references gets here.
    if (iDrawing == nullptr) {
        t->BuildTree(s);
        return t;
    }
    struct StandIns {
        TermDrawing& d;
        ~StandIns() { d.SetStandIns({}); }
    } standIns{*iDrawing};
    iDrawing->SetStandIns(std::move(runObjects));
    t->BuildTree(s);   // printed back with the objects' own names
    return t;
}

// ---------------------------------------------------------------------------------------------
// Conversion of terms of old drawings in degree mode

namespace {

TKnoten* Wrap(std::uint8_t token, TKnoten* arg)
{
    return new TKnoten(token, 1.0, nullptr, arg);
}

void WrapDegreeArguments(TKnoten*& node, TermDrawing* drawing);

void WrapTermArguments(TTBaum* t, TermDrawing* drawing)
{
    if (t != nullptr)
        WrapDegreeArguments(t->baum, drawing);
}

void WrapConditionArguments(TKnoten* node, TermDrawing* drawing)
{
    if (node == nullptr)
        return;
    if (node->token == tkCompare) {
        WrapTermArguments(node->leftTerm(), drawing);
        WrapTermArguments(node->rightTerm(), drawing);
        return;
    }
    WrapConditionArguments(node->left_ch, drawing);
    WrapConditionArguments(node->right_ch, drawing);
}

void CountRewrite(TermDrawing* drawing)
{
    if (drawing != nullptr)
        drawing->IncOldAngleTermCount();
}

// The pointer is taken by reference because a node may be replaced by its wrapper. Functions that
// take an angle get their argument wrapped: sin(30) becomes sin(tkBogen(30)). Those that yield one
// are wrapped themselves: arctan(1) becomes tkGrad(arctan(1)). Each wrapper is counted in the
// drawing.
void WrapDegreeArguments(TKnoten*& node, TermDrawing* drawing)
{
    if (node == nullptr)
        return;
    TKnoten* n = node;
    switch (n->token) {
    case tkSin: case tkCos: case tkTan:
        n->right_ch = Wrap(tkBogen, n->right_ch);
        CountRewrite(drawing);
        // Goes on below the new wrapper with the old argument. For sin(arctan(x)) this gives
        // sin(tkBogen(tkGrad(arctan(x)))), which CancelGradBogen turns back into sin(arctan(x)).
        WrapDegreeArguments(n->right_ch->right_ch, drawing);
        return;
    case tkArctan: case tkAngleWidth: case tkArcsin: case tkArccos:
        node = Wrap(tkGrad, n);
        CountRewrite(drawing);
        if (n->token != tkAngleWidth)
            WrapDegreeArguments(n->right_ch, drawing);
        return;
    case tkIf:
        if (n->condition() != nullptr)
            WrapConditionArguments(n->condition()->Tree(), drawing);
        if (n->right_ch != nullptr) {
            WrapTermArguments(n->right_ch->leftTerm(), drawing);
            WrapTermArguments(n->right_ch->rightTerm(), drawing);
        }
        return;
    default:
        WrapDegreeArguments(n->left_ch, drawing);
        WrapDegreeArguments(n->right_ch, drawing);
    }
}

bool IsGradBogenPair(const TKnoten* n)
{
    const TKnoten* inner = n->right_ch;
    return inner != nullptr
           && ((n->token == tkGrad && inner->token == tkBogen) || (n->token == tkBogen && inner->token == tkGrad));
}

void CancelGradBogen(TKnoten*& node)
{
    if (node == nullptr || node->token == tkIf)
        return;
    if (IsGradBogenPair(node)) {
        TKnoten* outer = node;
        TKnoten* inner = outer->right_ch;
        node = inner->right_ch;
        // The operand that is kept must be detached first, otherwise FreeNodes would free it along
        // with the two wrappers.
        inner->right_ch = nullptr;
        FreeNodes(outer);
        return;
    }
    if (!node->HoldsTerms()) {
        CancelGradBogen(node->left_ch);
        CancelGradBogen(node->right_ch);
    }
}

} // namespace

// Returns the text rewritten for radians, or st unchanged if it cannot be parsed, grows too high
// or fails to print. A term in degree mode leaves here in radian mode in each of these cases, so a
// second call returns its text as it is.
QString TTBaum::ConvertDegreeSource(const QString& st, bool isAngleTerm)
{
    if (FAngleMode != Deg)
        return st;
    TreeChanged();
    QString result = st;
    // Parse messages go to a local string and leave the term's own error_str alone; the later
    // BuildTree parses the returned text anew.
    QString err;
    TermParser p(st, err, Drawing, FAngleMode);
    p.SkipBlanks();
    TKnoten* tree = p.ParseSum();
    if (!p.RefuseIfTooHigh(tree) && tree != nullptr) {
        WrapDegreeArguments(tree, Drawing);
        // The value of an angle term is itself an angle, so the whole tree is wrapped too. For
        // arctan(1) that gives tkBogen(tkGrad(arctan(1))), and both wrappers cancel again.
        if (isAngleTerm) {
            tree = Wrap(tkBogen, tree);
            CountRewrite(Drawing);
        }
        CancelGradBogen(tree);
        TTBaum printer(Drawing, Rad);
        // The printer owns the tree from here on, and its destructor frees it whether or not the
        // text is used.
        printer.baum = tree;
        printer.status = tbOkay;
        // The conversion may raise a tree above the limit; the text then stays as it was.
        if (TermTreeHeight(tree) <= MaxTermHeight) {
            printer.BuildString();
            if (printer.error_str.isEmpty())
                result = printer.source_str;
        }
    }
    FAngleMode = Rad;
    return result;
}

void TTBaum::UpdateDegSourceAndBuildTree(const QString& st, bool isAngleTerm)
{
    // The old tree is printed before BuildTree replaces it, since its text is the fallback if the
    // new one does not compile.
    BuildString();
    const QString fallback = source_str;
    const AngleModeTyp startMode = FAngleMode;
    const bool oldDrawing = Drawing != nullptr && Drawing->IsOldDegRadProblemVersion();
    const QString text = oldDrawing ? ConvertDegreeSource(st, isAngleTerm) : st;
    BuildTree(text);
    if ((status == tbEmpty || status == tbCompError) && !fallback.isEmpty()) {
        // The first conversion has switched the mode to radians; unless it is set back, the
        // fallback would be returned unconverted.
        FAngleMode = startMode;
        const QString second = oldDrawing ? ConvertDegreeSource(fallback, isAngleTerm) : fallback;
        BuildTree(second);
    }
}

// ---------------------------------------------------------------------------------------------
// Predicates

namespace {

// Whether pred holds for some node; if-nodes are entered through their branch terms only.
bool AnyNode(const TKnoten* n, const std::function<bool(const TKnoten*)>& pred)
{
    if (n == nullptr)
        return false;
    // The node itself is tested before its children, so a search for tkIf finds the if-node too.
    if (pred(n))
        return true;
    if (n->token == tkIf) {
        const TKnoten* holder = n->right_ch;
        if (holder == nullptr)
            return false;
        for (const TTBaum* t : {holder->leftTerm(), holder->rightTerm()})
            if (t != nullptr && AnyNode(t->baum, pred))
                return true;
        return false;
    }
    if (n->HoldsTerms())
        return false;
    return AnyNode(n->left_ch, pred) || AnyNode(n->right_ch, pred);
}

// Accepts only a number with signs or degree marks around it, such as -30°; a sum like 2+3 is not
// constant here although its value is fixed.
bool IsConstNode(const TKnoten* n)
{
    if (n == nullptr)
        return false;
    switch (n->token) {
    case tkNumber: return true;
    case tkChangeSign: return IsConstNode(n->right_ch);
    case tkDegree: return IsConstNode(n->left_ch);
    default: return false;
    }
}

// A sum is an angle only if both sides are, a product if one side is, and a quotient or power if
// its left operand is. With an angle w, 2*w and w/2 count, but w+5 and 2/w do not.
bool IsAngleNode(const TKnoten* n)
{
    if (n == nullptr)
        return false;
    switch (n->token) {
    case tkAngleWidth: case tkDegree: return true;
    case tkPlus: case tkMinus: return IsAngleNode(n->left_ch) && IsAngleNode(n->right_ch);
    case tkTimes: return IsAngleNode(n->left_ch) || IsAngleNode(n->right_ch);
    case tkDivide: case tkPower: return IsAngleNode(n->left_ch);
    case tkParen: case tkChangeSign: case tkAbs: return IsAngleNode(n->right_ch);
    default: return false;
    }
}

bool SameTreeAs(const TKnoten* a, const TKnoten* b);

bool SameTermTree(const TTBaum* a, const TTBaum* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return SameTreeAs(a->baum, b->baum);
}

bool SameTreeAs(const TKnoten* a, const TKnoten* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->token != b->token)
        return false;
    switch (a->token) {
    case tkNumber:
        // Numbers match if either bits or values agree: equal bits let a NaN match itself, equal
        // values let 0 and -0 match.
        if (a->bits != b->bits && a->value() != b->value())
            return false;
        return SameTreeAs(a->left_ch, b->left_ch) && SameTreeAs(a->right_ch, b->right_ch);
    case tkDist:
    case tkAngleWidth: {
        // Only the bits of the node two steps down the right side decide; if it is absent on both
        // sides the nodes count as equal.
        const TKnoten* pa = a->right_ch ? a->right_ch->right_ch : nullptr;
        const TKnoten* pb = b->right_ch ? b->right_ch->right_ch : nullptr;
        if (pa == nullptr || pb == nullptr)
            return pa == pb;
        return pa->bits == pb->bits;
    }
    case tkIf: {
        const TBoolBaum* ca = a->condition();
        const TBoolBaum* cb = b->condition();
        if ((ca == nullptr) != (cb == nullptr))
            return false;
        if (ca != nullptr && !SameTreeAs(ca->Tree(), cb->Tree()))
            return false;
        return SameTreeAs(a->right_ch, b->right_ch);
    }
    case tkCompare:
        return a->bits == b->bits && SameTermTree(a->leftTerm(), b->leftTerm())
               && SameTermTree(a->rightTerm(), b->rightTerm());
    default:
        return SameTreeAs(a->left_ch, b->left_ch) && SameTreeAs(a->right_ch, b->right_ch);
    }
}

} // namespace

bool TTBaum::is_const() const
{
    return IsConstNode(baum);
}

bool TTBaum::is_angle() const
{
    return IsAngleNode(baum);
}

bool TTBaum::is_trig() const
{
    return AnyNode(baum, [](const TKnoten* n) {
        return n->token == tkSin || n->token == tkCos || n->token == tkTan || n->token == tkFrac;
    });
}

bool TTBaum::is_random() const
{
    return containsToken(tkRandom);
}

bool TTBaum::containsToken(int t_id) const
{
    return AnyNode(baum, [t_id](const TKnoten* n) { return n->token == t_id; });
}

bool TTBaum::is_estimated() const
{
    if (Drawing == nullptr)
        return false;
    TermDrawing& d = *Drawing;
    return AnyNode(baum, [&d](const TKnoten* n) {
        if ((n->token != tkArea && n->token != tkVal) || n->right_ch == nullptr)
            return false;
        const double v = n->right_ch->value();
        // The range test comes before the cast, because converting a NaN or a value too large for
        // int is undefined in C++.
        const TGeoObj* o = (std::isfinite(v) && std::abs(v) < 2147483647.0) ? d.GetObj(int(v)) : nullptr;
        if (o == nullptr)
            return false;
        if (n->token == tkVal)
            return d.IsKind(o, TermObjKind::TermObj) && d.IsEstimated(o);
        if (!d.IsKind(o, TermObjKind::Area) || d.IsKind(o, TermObjKind::IntArea))
            return false;
        // With no parent the area is exact, with several it is estimated. A single parent makes it
        // estimated unless that parent is a closed line.
        if (d.ParentCount(o) != 1)
            return d.ParentCount(o) > 1;
        const TGeoObj* p = d.Parent(o, 0);
        return p == nullptr || !d.IsKind(p, TermObjKind::ClosedLine);
    });
}

bool TTBaum::HasSameDataAs(const TTBaum& vb) const
{
    // Compares the trees alone: source text, messages, drawing and angle mode play no part, and
    // two empty terms are equal.
    return SameTreeAs(vb.baum, baum);
}

} // namespace planora
