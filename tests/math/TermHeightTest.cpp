// Term trees are at most MaxTermHeight levels high, whatever their shape: every walk over a tree
// recurses once per level, and a chain of operators is as high as it is long.
#include "math/BoolTerm.h"
#include "math/TermLimits.h"
#include "math/TermParser.h"
#include "TermTestUtil.h"

#include <QStringList>

namespace planora {
namespace {

using testing::Compile;
using testing::Eval;

// first, then links times op and operand: a chain of links operators.
QString Chain(const QString& first, const QString& op, const QString& operand, int links)
{
    QString s = first;
    s.reserve(first.size() + links * (op.size() + operand.size()));
    for (int i = 0; i < links; ++i)
        s += op + operand;
    return s;
}

// A chain of 50,000 links in every shape the grammar builds (sums, products and powers lean left,
// OR and AND to the right), also inside the terms of an if( ), and a tree that is too high only
// through a chain within a chain, is a faulty term with the parser's message; nothing walks it.
TEST(TermHeightTest, TermsHigherThanTheLimitAreRefusedWhateverTheirShape)
{
    constexpr int Long = 50000;
    constexpr int LongCondition = 5000;   // each comparison is a term of its own, read from the rest
    const QString inner = Chain(QStringLiteral("x"), QStringLiteral("+"), QStringLiteral("x"), 600);
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"sum", Chain(QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("1"), Long)},
        {"difference", Chain(QStringLiteral("1"), QStringLiteral(" - "), QStringLiteral("x"), Long)},
        {"product", Chain(QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("1"), Long)},
        {"quotient", Chain(QStringLiteral("x"), QStringLiteral("/"), QStringLiteral("2"), Long)},
        {"power", Chain(QStringLiteral("1"), QStringLiteral("^"), QStringLiteral("1"), Long)},
        {"power of a negative base", Chain(QStringLiteral("-1"), QStringLiteral("^"), QStringLiteral("1"), Long)},
        {"OR in a condition", Chain(QStringLiteral("if(x<1"), QStringLiteral(" OR "), QStringLiteral("x<1"), LongCondition) +
                                  QStringLiteral(";1;2)")},
        {"AND in a condition", Chain(QStringLiteral("if(x<1"), QStringLiteral(" AND "), QStringLiteral("x<1"), LongCondition) +
                                   QStringLiteral(";1;2)")},
        {"sum in a branch", QStringLiteral("if(x<1;") + Chain(QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("1"), Long) +
                                QStringLiteral(";2)")},
        {"sum in a comparison", QStringLiteral("if(") + Chain(QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("1"), Long) +
                                    QStringLiteral("<1;1;2)")},
        {"chain in a chain", QStringLiteral("(") + inner + QStringLiteral(")") + inner.mid(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Compile(c.text);
        EXPECT_EQ(t->status, tbCompError);
        // A term nested in a condition or a branch passes its failure up as the condition's message.
        if (!c.text.startsWith(QLatin1String("if("))) {
            EXPECT_EQ(t->error_str, TermMessage(RS_SyntaxError));
        }
        EXPECT_FALSE(t->error_str.isEmpty());
        EXPECT_GE(t->error_spot, 1);
        EXPECT_EQ(t->baum, nullptr);   // the refused tree is freed as it stands: nothing walks it
    }
    // The flat sum is refused at its first operator beyond the limit.
    auto sum = Compile(cases[0].text);
    EXPECT_EQ(sum->error_spot, 2 * MaxTermHeight);
}

// A condition on its own is read under the same limit.
TEST(TermHeightTest, LongConditionsAreRefused)
{
    InitTermEngine();
    for (const char* op : {" OR ", " XOR ", " AND "}) {
        SCOPED_TRACE(op);
        TBoolBaum c(nullptr, Rad, Chain(QStringLiteral("x<1"), QLatin1String(op), QStringLiteral("x<1"), 5000));
        EXPECT_FALSE(c.IsOkay());
        EXPECT_EQ(c.Tree(), nullptr);
        EXPECT_EQ(c.ErrorMsg(), TermMessage(RS_SyntaxError));
        TBoolBaum fits(nullptr, Rad, Chain(QStringLiteral("x<1"), QLatin1String(op), QStringLiteral("x<1"), 200));
        EXPECT_TRUE(fits.IsOkay());
    }
}

// A tree of exactly the limit passes every walk: compile, print, evaluate by the tree and by its
// compiled form, copy, compare, derive and free.
TEST(TermHeightTest, TermsAtTheLimitPassEveryWalk)
{
    testing::PointSeparator sep;
    const QString text = Chain(QStringLiteral("x"), QStringLiteral("+"), QStringLiteral("x"), MaxTermHeight - 1);
    auto t = Compile(text);
    ASSERT_EQ(t->status, tbOkay) << t->error_str.toStdString();
    EXPECT_EQ(TermTreeHeight(t->baum), MaxTermHeight);
    EXPECT_EQ(t->source_str, Chain(QStringLiteral("x"), QStringLiteral(" + "), QStringLiteral("x"), MaxTermHeight - 1));
    EXPECT_DOUBLE_EQ(Eval(*t, 0.5), 0.5 * MaxTermHeight);
    EXPECT_TRUE(t->HasEvaluationProgram());
    double y = 0.0;
    t->CalculateByTreeWalk(0.5, y);
    EXPECT_DOUBLE_EQ(y, 0.5 * MaxTermHeight);
    TTBaum copy(nullptr, Rad);
    copy.CopyFrom(*t);
    EXPECT_TRUE(copy.HasSameDataAs(*t));
    EXPECT_FALSE(copy.is_const());
    std::unique_ptr<TTBaum> d(TTBaum::CreateDerivationOf(*t));
    ASSERT_EQ(d->status, tbOkay) << d->error_str.toStdString();
    EXPECT_DOUBLE_EQ(Eval(*d, 0.5), double(MaxTermHeight));
    EXPECT_EQ(Compile(text + QStringLiteral("+x"))->status, tbCompError);
}

// A derivative higher than the limit (a product's is about twice as high as the product) is not
// made: the term is not derivable.
TEST(TermHeightTest, DerivativesAboveTheLimitAreNotMade)
{
    auto t = Compile(Chain(QStringLiteral("x"), QStringLiteral("*"), QStringLiteral("x"), MaxTermHeight * 6 / 10));
    ASSERT_EQ(t->status, tbOkay);
    std::unique_ptr<TTBaum> d(TTBaum::CreateDerivationOf(*t));
    EXPECT_EQ(d->status, tbCompError);
    EXPECT_EQ(d->baum, nullptr);
    auto small = Compile(Chain(QStringLiteral("x"), QStringLiteral("*"), QStringLiteral("x"), 99));
    std::unique_ptr<TTBaum> ds(TTBaum::CreateDerivationOf(*small));
    EXPECT_EQ(ds->status, tbOkay);
}

// The height counts the nested terms of if( ) and of comparisons, and stops counting above its limit.
TEST(TermHeightTest, HeightCountsNestedTermsAndStopsAboveTheLimit)
{
    auto t = Compile(QStringLiteral("if(x<1+x; x+x; x)"));
    ASSERT_EQ(t->status, tbOkay);
    // if, holder, then-term's sum, x; if, comparison, left term's sum, x.
    EXPECT_EQ(TermTreeHeight(t->baum), 4);
    EXPECT_EQ(TermTreeHeight(nullptr), 0);
    EXPECT_EQ(TermTreeHeight(t->baum, 2), 3);
}

// A chain far higher than any walk could recurse is freed without a deep stack (a tree built by
// hand: the parser makes none so high).
TEST(TermHeightTest, FreeingAVeryHighTreeNeedsNoDeepStack)
{
    TKnoten* chain = new TKnoten(tkX, 0.0);
    for (int i = 0; i < 500000; ++i)
        chain = new TKnoten(i % 2 ? tkPlus : tkChangeSign, 0.0, i % 2 ? chain : nullptr, i % 2 ? new TKnoten(tkX, 0.0) : chain);
    EXPECT_EQ(TermTreeHeight(chain), MaxTermHeight + 1);
    FreeNodes(chain);
}

} // namespace
} // namespace planora
