/*
 * Compiles a condition into a tree of nodes, evaluates its geometric predicates, prints it back as
 * text and links the objects it names to a dependent object. CompileAndReturn runs the parser and
 * stores tree, source text, message and error position; BuildTreeAndReturn adds the hidden
 * measurements, and the constructor also insists that nothing is left unread. Printing, evaluation
 * and the parent functions then read the tree in FBaum, which the condition owns. FOkay is shared
 * state: compiling sets it, while a predicate that lacks an object or a node that cannot be
 * printed clears it later.
 */
#include "math/BoolTerm.h"

#include "math/MathBasics.h"
#include "math/TermOutput.h"
#include "math/TermParser.h"
#include "platform/Settings.h"

#include <QStringList>

#include <cmath>

namespace planora {

// Each character kind sets one bit, whatever its order or number: "<=" gives 100 + 1 + 2 = 103,
// "<>" gives 106 and "<=>" gives 107. The tables in PrintComparison are in the order of these bit
// sums.
int RelationCode(const QString& relation)
{
    return 100 + (relation.contains(u'=') ? 1 : 0) + (relation.contains(u'<') ? 2 : 0)
           + (relation.contains(u'>') ? 4 : 0);
}

// Position by position, "_" on either side fits any kind, so "Pg" and "P_" match, but "Pg" and "P"
// differ in length and do not.
bool MatchKindPattern(const QString& kinds, const QString& pattern)
{
    if (kinds.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < kinds.size(); ++i)
        if (kinds[i] != u'_' && pattern[i] != u'_' && kinds[i] != pattern[i])
            return false;
    return true;
}

TBoolBaum::TBoolBaum(TermDrawing* iDrawing, AngleModeTyp iAngleMode, const QString& s)
    : FAngleMode(iAngleMode), Drawing(iDrawing)
{
    // Leading blanks go before the length is taken, so that FErrSpot counts from the first real
    // character. Blank text leaves an empty condition with FOkay false.
    QString text = s;
    while (!text.isEmpty() && text[0] == u' ')
        text.remove(0, 1);
    if (text.isEmpty())
        return;
    // A condition given as a whole must be read to its end.
    const int length = int(text.size());
    if (BuildTreeAndReturn(text) && !text.isEmpty()) {
        // The tree of a front part that compiled is dropped, otherwise the condition would pass as
        // valid with its tail ignored. With 5 characters of which 1 is unread, FErrSpot becomes 4.
        FreeNodes(FBaum);
        FBaum = nullptr;
        FOkay = false;
        FErrMsg = TermMessage(RS_SyntaxError);
        FErrSpot = length - int(text.size());
    }
}

TBoolBaum::~TBoolBaum()
{
    FreeNodes(FBaum);
}

// The caller owns the result. No text is passed to the constructor, so nothing is parsed again;
// the nodes are copied because both destructors free their own tree.
TBoolBaum* TBoolBaum::Clone() const
{
    auto* c = new TBoolBaum(Drawing, FAngleMode);
    c->FBaum = CopyNodes(FBaum);
    c->FOkay = FOkay;
    c->FSourceStr = FSourceStr;
    c->FErrMsg = FErrMsg;
    c->FErrSpot = FErrSpot;
    return c;
}

// Frees the former tree first, so pointers got from Tree() earlier are dead after this call, even
// when it fails. On return s holds only what lies behind the condition, which lets an enclosing
// parse go on from there.
bool TBoolBaum::CompileAndReturn(QString& s, int depth)
{
    FreeNodes(FBaum);
    FBaum = nullptr;
    if (!s.isEmpty()) {
        while (!s.isEmpty() && s[0] == u' ')
            s.remove(0, 1);
        FSourceStr = s;
    }
    FOkay = true;
    TermParser p(s, FErrMsg, Drawing, FAngleMode, depth);
    FBaum = p.ParseEquivalence();
    p.RefuseIfTooHigh(FBaum);   // the message is set, the position is where the parse stopped
    const int rest = p.Rest();
    s = s.mid(p.Pos());
    if (FBaum != nullptr) {
        // The source text keeps just the part that was read: 10 characters with a rest of 3 leave
        // the first 7. On failure it stays whole, and the same subtraction gives the error
        // position.
        FSourceStr.chop(rest);
        FOkay = true;
    } else {
        FOkay = false;
        FErrSpot = int(FSourceStr.size()) - rest;
        if (FErrMsg.isEmpty())
            FErrMsg = TermMessage(RS_SyntaxError);
    }
    return FOkay;
}

bool TBoolBaum::BuildTreeAndReturn(QString& s)
{
    const bool ok = CompileAndReturn(s, 0);
    if (ok)
        InsertHiddenMeasurements(Drawing, FBaum);
    return ok;
}

namespace {

// Tests line o[0]o[1] against line o[2]o[3]. A missing object or two coinciding points, which have
// no direction, give plain false and leave FOkay alone.
bool FourPoints(TermDrawing& d, const TGeoObj* const o[4], bool parallel)
{
    for (int i = 0; i < 4; ++i)
        if (o[i] == nullptr)
            return false;
    auto x = [&](int i) { return d.GetValue(o[i], TermValueSel::X); };
    auto y = [&](int i) { return d.GetValue(o[i], TermValueSel::Y); };
    double ux = x(1) - x(0), uy = y(1) - y(0), vx = x(3) - x(2), vy = y(3) - y(2);
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (!(lu > Eps) || !(lv > Eps))
        return false;
    // With unit vectors the cross product is the sine and the dot product the cosine of the angle,
    // so Eps bounds the angle whatever the distances. Directions (3,4) and (6,8) both become (0.6,
    // 0.8), with cross product 0: parallel.
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    return parallel ? std::abs(ux * vy - uy * vx) < Eps : std::abs(ux * vx + uy * vy) < Eps;
}

} // namespace

// Looks up the objects by number at each call, so the result follows the drawing's present state.
// A missing operand returns false and clears FOkay, which tells it apart from a relation that
// merely does not hold; nothing here sets FOkay again.
bool TBoolBaum::EvaluatePredicate(const TKnoten* node)
{
    const TGeoObj* o[4] = {nullptr, nullptr, nullptr, nullptr};
    if (Drawing != nullptr)
        for (int i = 0; i < 4; ++i)
            if (const int n = node->GetVInt(i); n != 0)
                o[i] = Drawing->GetValidObj(n);
    auto fail = [this] {
        FOkay = false;
        return false;
    };
    // This also covers a null Drawing, since then no slot was filled; the dereference below
    // depends on it.
    if (o[0] == nullptr)
        return fail();
    TermDrawing& d = *Drawing;
    auto isLine = [&](int i) { return o[i] != nullptr && d.IsKind(o[i], TermObjKind::StraightLine); };
    switch (node->token) {
    case tkParall:
    case tkOrtho: {
        const bool par = node->token == tkParall;
        // Four operand forms are told apart by where a straight line stands: line and line, line
        // and two points, two points and line, four points. Slot 0 must be tested first, because
        // the later forms assume that it holds no line.
        if (isLine(0)) {
            if (isLine(1))
                return par ? d.LiesParallel(o[0], o[1]) : d.LiesOrthogonal(o[0], o[1]);
            if (o[1] == nullptr || o[2] == nullptr)
                return fail();
            return par ? d.LiesParallel(o[0], o[1], o[2]) : d.LiesOrthogonal(o[0], o[1], o[2]);
        }
        if (isLine(2)) {
            if (o[1] == nullptr)
                return fail();
            // The drawing's three-object tests take the line first, so the operands are reordered
            // here.
            return par ? d.LiesParallel(o[2], o[0], o[1]) : d.LiesOrthogonal(o[2], o[0], o[1]);
        }
        if (o[1] == nullptr || o[2] == nullptr || o[3] == nullptr)
            return fail();
        return FourPoints(d, o, par);
    }
    // The order of operands matters: the point comes first, the line second. The swapped form
    // fails.
    case tkIncid:
        if (d.IsKind(o[0], TermObjKind::Point) && o[1] != nullptr && d.IsKind(o[1], TermObjKind::Line))
            return d.Includes(o[1], d.GetValue(o[0], TermValueSel::X), d.GetValue(o[0], TermValueSel::Y));
        return fail();
    default:
        return d.ReadDataValid(o[0]);
    }
}

// ---------------------------------------------------------------------------------------------
// Printed forms

namespace {

// Source and Html write object names, Html with the relation signs escaped; GeoNum writes object
// numbers, so its predicates do not depend on names.
enum class CondForm { Source, Html, GeoNum };

// Prints a tree recursively, left before right. It holds a reference to the condition's FOkay, so
// a null or unknown node anywhere clears that flag while the rest is still printed. It adds no
// brackets by precedence; grouping shows only where the tree has a tkBoolParen node.
class ConditionPrinter {
public:
    ConditionPrinter(TermDrawing* d, CondForm form, bool& okay) : m_d(d), m_form(form), m_okay(okay) {}

    QString Print(const TKnoten* n)
    {
        if (n == nullptr) {
            m_okay = false;
            return QString();
        }
        switch (n->token) {
        case tkEquiv: return Print(n->left_ch) + QStringLiteral(" = ") + Print(n->right_ch);
        case tkAntivalence:
            return Print(n->left_ch) + (m_form == CondForm::Html ? QStringLiteral(" &lt;&gt; ") : QStringLiteral(" <> ")) + Print(n->right_ch);
        case tkOr: return Print(n->left_ch) + QStringLiteral(" OR ") + Print(n->right_ch);
        case tkXor: return Print(n->left_ch) + QStringLiteral(" XOR ") + Print(n->right_ch);
        case tkAnd: return Print(n->left_ch) + QStringLiteral(" AND ") + Print(n->right_ch);
        case tkNot: return QStringLiteral("NOT ") + Print(n->left_ch);
        case tkTrue: return QStringLiteral("True");
        case tkFalse: return QStringLiteral("False");
        case tkBoolParen: {
            // The value is the index of the closing bracket, its opening one standing just before:
            // 3 takes characters 2 and 3. Any other value falls back to the first pair.
            int c = int(n->value());
            if (c != 1 && c != 3 && c != 5)
                c = 1;
            const QStringView br(BracketChars);
            return br[c - 1] + Print(n->left_ch) + br[c];
        }
        case tkParall: case tkOrtho: case tkIncid: case tkValid: return PrintPredicate(*n);
        case tkCompare: return PrintComparison(*n);
        default:
            m_okay = false;
            return QString();
        }
    }

private:
    QString PrintPredicate(const TKnoten& n)
    {
        // Indexed by token, so tkParall, tkOrtho, tkIncid and tkValid must stay consecutive and in
        // this order. WalkPredicateObjects relies on the same range.
        static const char16_t* const words[] = {u"parall (", u"ortho (", u"incid (", u"valid ("};
        QStringList refs;
        for (int i = 0; i < 4; ++i) {
            const int num = n.GetVInt(i);
            if (num == 0)
                continue;
            // Negative numbers are check variables, printed as "@" and the positive number: -2
            // gives "@2". An object no longer found prints as question marks without clearing
            // FOkay.
            if (num < 0) {
                refs << u'@' + QString::number(-num);
            } else if (m_form == CondForm::GeoNum) {
                const bool present = m_d != nullptr && m_d->GetValidObj(num) != nullptr;
                refs << (present ? u'%' + QString::number(num) : QStringLiteral("???"));
            } else {
                const TGeoObj* o = m_d ? m_d->GetValidObj(num) : nullptr;
                refs << (o ? m_d->ReadName(o) : QStringLiteral("?"));
            }
        }
        return QString::fromUtf16(words[n.token - tkParall]) + refs.join(QStringLiteral("; ")) + u')';
    }

    QString PrintComparison(const TKnoten& n)
    {
        TTBaum* l = n.leftTerm();
        TTBaum* r = n.rightTerm();
        const double v = n.value();
        // The range is checked before the conversion, as int() of a huge double is undefined; NaN
        // fails both comparisons and also ends as 0, which is refused below.
        const int code = v >= rcEqual && v <= rcNever ? int(v) : 0;   // a file's value may be anything
        // The code of "<=>" too: it never holds, but the condition reads back as it was typed.
        static const char16_t* const plain[] = {u" = ", u" < ", u" <= ", u" > ", u" >= ", u" <> ", u" <=> "};
        static const char16_t* const html[] = {u" = ", u" &lt; ", u" &lt;= ", u" &gt; ", u" &gt;= ", u" &lt;&gt; ",
                                               u" &lt;=&gt; "};
        // A term with a calculation error still has its text, so it prints; a missing term or one
        // in another state does not.
        auto printable = [](const TTBaum* t) { return t && (t->status == tbOkay || t->status == tbCalcError); };
        if (!printable(l) || !printable(r) || code < rcEqual || code > rcNever) {
            m_okay = false;
            return QString();
        }
        const int i = code - rcEqual;
        switch (m_form) {
        case CondForm::Source:
            // Rebuilds the text of both terms from their trees, so printing also changes their
            // stored source_str.
            l->BuildString();
            r->BuildString();
            return l->source_str + QString::fromUtf16(plain[i]) + r->source_str;
        case CondForm::Html:
            return l->GetHTMLString(false) + QString::fromUtf16(html[i]) + r->GetHTMLString(false);
        case CondForm::GeoNum:
            // Emptied first so that text from an earlier call cannot get into the result.
            l->fgeonum_str.clear();
            r->fgeonum_str.clear();
            return l->GeoNumString() + QString::fromUtf16(plain[i]) + r->GeoNumString();
        }
        return QString();
    }

    TermDrawing* m_d;
    CondForm m_form;
    bool& m_okay;
};

} // namespace

void TBoolBaum::RebuildSourceStr()
{
    ConditionPrinter p(Drawing, CondForm::Source, FOkay);
    FSourceStr = p.Print(FBaum);
}

QString TBoolBaum::GetHTMLString()
{
    ConditionPrinter p(Drawing, CondForm::Html, FOkay);
    return p.Print(FBaum);
}

QString TBoolBaum::GeoNumStr()
{
    ConditionPrinter p(Drawing, CondForm::GeoNum, FOkay);
    return p.Print(FBaum);
}

// ---------------------------------------------------------------------------------------------
// Parent links

namespace {

// Visits the terms of the comparisons from left to right and stops at the first for which onTerm
// returns true; that is also the result. Callers that want every term return false.
template <class F>
bool WalkConditionTerms(const TKnoten* n, F&& onTerm)
{
    if (n == nullptr)
        return false;
    if (n->token == tkCompare) {
        for (TTBaum* t : {n->leftTerm(), n->rightTerm()})
            if (t != nullptr && onTerm(*t))
                return true;
        return false;
    }
    return WalkConditionTerms(n->left_ch, onTerm) || WalkConditionTerms(n->right_ch, onTerm);
}

// Calls onObject for every object of the predicates (in their order, valid ones only).
template <class F>
bool WalkPredicateObjects(TermDrawing& d, const TKnoten* n, F&& onObject)
{
    if (n == nullptr || n->token == tkCompare)
        return false;
    if (n->token >= tkParall && n->token <= tkValid) {
        // Only positive numbers name objects; 0 is an empty slot and negative ones are check
        // variables, which have no parent to report.
        for (int i = 0; i < 4; ++i)
            if (TGeoObj* o = n->GetVInt(i) > 0 ? d.GetValidObj(n->GetVInt(i)) : nullptr)
                if (onObject(o))
                    return true;
        return false;
    }
    return WalkPredicateObjects(d, n->left_ch, onObject) || WalkPredicateObjects(d, n->right_ch, onObject);
}

} // namespace

// Without a drawing nothing is collected, not even from the comparisons. An object named by two
// predicates is added twice, so callers must cope with duplicates.
void TBoolBaum::CollectTermParents(std::vector<TGeoObj*>& out) const
{
    if (Drawing == nullptr)
        return;
    WalkConditionTerms(FBaum, [&out](TTBaum& t) {
        t.CollectTermParents(out);
        return false;
    });
    WalkPredicateObjects(*Drawing, FBaum, [&out](TGeoObj* o) {
        out.push_back(o);
        return false;
    });
}

void TBoolBaum::RegisterTermParentsIn(TGeoObj* GO)
{
    if (Drawing == nullptr || GO == nullptr)
        return;
    std::vector<TGeoObj*> parents;
    CollectTermParents(parents);
    for (TGeoObj* o : parents)
        Drawing->BecomesChildOf(GO, o);
}

// The parents are read from the present tree, so call this before compiling another condition;
// afterwards the links of the old one can no longer be found.
void TBoolBaum::UnregisterTermParentsIn(TGeoObj* GO)
{
    if (Drawing == nullptr || GO == nullptr)
        return;
    std::vector<TGeoObj*> parents;
    CollectTermParents(parents);
    for (TGeoObj* o : parents)
        Drawing->Stops2BeChildOf(GO, o);
}

bool TBoolBaum::ContainsADescendentOf(const TGeoObj* GO, int& si, bool withGO) const
{
    if (GO == nullptr)
        return false;
    if (WalkConditionTerms(FBaum, [&](TTBaum& t) { return t.ContainsADescendentOf(GO, si, withGO); }))
        return true;
    // The objects of predicates count too, so that a cycle through a predicate is refused.
    if (Drawing == nullptr)
        return false;
    TermDrawing& d = *Drawing;
    return WalkPredicateObjects(d, FBaum, [&](const TGeoObj* o) {
        // GO itself counts only with withGO, other objects only when GO is among their ancestors.
        if (o == GO ? !withGO : !d.IsAncestorOf(GO, o))
            return false;
        // Adding 1 makes the position 1-based and turns a name that is not in the source text into
        // 0.
        si = int(FSourceStr.indexOf(d.ReadName(o))) + 1;
        return true;
    });
}

} // namespace planora
