// fuzz-entry: TermText
// Arbitrary text as a numeric term and as a condition, without a drawing: compiled, and when it
// compiles printed, evaluated by its tree and its compiled form, copied, derived and compiled again
// from its print. No tree that comes out may be higher than the walks over it allow.
#include "FuzzEntries.h"
#include "math/BoolTerm.h"
#include "math/TermLimits.h"
#include "math/TermTree.h"

#include <cstdlib>
#include <memory>

namespace planora::fuzz {

namespace {

void CheckHeight(const TKnoten* tree)
{
    if (TermTreeHeight(tree) > MaxTermHeight)
        std::abort();
}

void WalkTerm(TTBaum& t)
{
    CheckHeight(t.baum);
    if (!t.is_okay())
        return;
    double y = 0.0;
    t.Calculate(0.5, y);
    t.CalculateByTreeWalk(0.5, y);
    (void)t.is_const();
    (void)t.GetHTMLString(false);
    TTBaum copy(nullptr, Rad);
    copy.CopyFrom(t);
    (void)copy.HasSameDataAs(t);
    const std::unique_ptr<TTBaum> derivative(TTBaum::CreateDerivationOf(t));
    CheckHeight(derivative->baum);
    if (derivative->is_okay())
        derivative->Calculate(0.5, y);
    TTBaum again(nullptr, Rad);
    again.BuildTree(t.source_str);
    CheckHeight(again.baum);
}

} // namespace

int TermText(const std::uint8_t* data, std::size_t size)
{
    InitTermEngine();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (AngleModeTyp mode : {Rad, Deg}) {
        TTBaum t(nullptr, mode);
        t.BuildTree(text);
        WalkTerm(t);
    }
    TBoolBaum condition(nullptr, Rad, text);
    CheckHeight(condition.Tree());
    if (condition.IsOkay()) {
        (void)condition.Calculate(0.5);
        (void)condition.GetHTMLString();
        const std::unique_ptr<TBoolBaum> copy(condition.Clone());
        (void)copy->Calculate(0.5);
    }
    return 0;
}

} // namespace planora::fuzz
