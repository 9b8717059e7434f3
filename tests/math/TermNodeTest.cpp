/*
 * Checks the tree nodes that terms are made of: how a node's 64 bits serve either as a double or
 * as four packed words, how nodes are compared and copied, and how a node takes over a child's
 * contents. The later cases go through whole compiled terms, where a copy must own its complete
 * tree and carry over status, error, text and angle mode.
 */
#include "math/BoolTerm.h"
#include "math/TermNode.h"
#include "TermTestUtil.h"

#include <cmath>
#include <limits>

namespace planora {
namespace {

using testing::Compile;
using testing::Eval;

TEST(TermNodeTest, PackedWordsAreSignedSixteenBitInMemoryOrder)
{
    TKnoten n;
    n.Write4Int(1, -2, 300, 0);
    int a, b, c, d;
    n.Read4Int(a, b, c, d);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 300);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(n.GetVInt(1), -2);
    EXPECT_EQ(n.bits & 0xFFFF, 1u);          // word 0 in the lowest bytes
    // 70000 does not fit and wraps to 4464, which is why callers have FitsPackedWord to ask first.
    n.Write4Int(32767, -32768, 70000, -1);   // only the low 16 bits are kept
    EXPECT_EQ(n.GetVInt(0), 32767);
    EXPECT_EQ(n.GetVInt(1), -32768);
    EXPECT_EQ(n.GetVInt(2), 70000 - 65536);
    EXPECT_EQ(n.GetVInt(3), -1);
    EXPECT_TRUE(FitsPackedWord(-32768));
    EXPECT_FALSE(FitsPackedWord(32768));
}

TEST(TermNodeTest, EqualityIsBitwiseAndSurvivesNaNPatterns)
{
    // The two doubles differ in their last bits, and no tolerance is applied.
    TKnoten a(tkNumber, 0.1 + 0.2), b(tkNumber, 0.3);
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));
    // A packed value that reads as a NaN double must still compare equal to itself and copy exactly.
    TKnotenPtr packed(TKnoten::Init4Int(tkNumber, 1, 2, -1, -1));
    // The top word 0xFFFF fills the exponent with ones, so a comparison as doubles would call the
    // node unequal to itself.
    ASSERT_TRUE(std::isnan(packed->value()));
    TKnotenPtr copy(CopyNodes(packed.get()));
    EXPECT_EQ(copy->bits, packed->bits);
    EXPECT_TRUE(copy->IsEqual(packed.get()));
    // Equal as doubles, but the sign bit differs.
    TKnoten zero(tkNumber, 0.0), minusZero(tkNumber, -0.0);
    EXPECT_FALSE(zero.IsEqual(&minusZero));
}

TEST(TermNodeTest, OverwriteWithChildTakesItsContentsAndFreesTheRest)
{
    // The tree is x*2 + 5. Taking the left child leaves x*2 and drops the 5; taking the right
    // child then leaves the bare 2.
    TKnotenPtr n(new TKnoten(tkPlus, 0.0, new TKnoten(tkTimes, 0.0, new TKnoten(tkX, 0.0), new TKnoten(tkNumber, 2.0)),
                             new TKnoten(tkNumber, 5.0)));
    n->OverwriteWithLeftChild();
    EXPECT_EQ(n->token, tkTimes);
    ASSERT_NE(n->right_ch, nullptr);
    EXPECT_EQ(n->right_ch->value(), 2.0);
    n->OverwriteWithRightChild();
    EXPECT_EQ(n->token, tkNumber);
    EXPECT_EQ(n->value(), 2.0);
    n->OverwriteWithLeftChild();             // no child: nothing happens
    EXPECT_EQ(n->value(), 2.0);
    n->left_ch = new TKnoten(tkX, 0.0);
    n->SwitchChildren();
    EXPECT_EQ(n->left_ch, nullptr);
    EXPECT_EQ(n->right_ch->token, tkX);
}

TEST(TermNodeTest, CopyOwnsConditionAndBranchesOfIfNodes)
{
    auto t = Compile(QStringLiteral("if(x < 0; -x; 2*x)"));
    ASSERT_TRUE(t->is_okay());
    TTBaum copy(nullptr, Rad);
    copy.CopyFrom(*t);
    t.reset();   // the copy must not share anything with the freed original
    EXPECT_EQ(Eval(copy, -3), 3.0);
    EXPECT_EQ(Eval(copy, 4), 8.0);
    EXPECT_EQ(copy.source_str, QStringLiteral("if(x < 0; -x; 2*x)"));
}

TEST(TermNodeTest, CopyFromTakesStatusTextAndModeButNotTheDrawing)
{
    // The text fails to compile at its second character, which gives the copy an error to take
    // over.
    auto t = Compile(QStringLiteral("2pi"), Deg);
    TTBaum copy(nullptr, Rad);
    copy.CopyFrom(*t);
    EXPECT_EQ(copy.status, tbCompError);
    EXPECT_EQ(copy.error_spot, 2);
    EXPECT_EQ(copy.error_str, t->error_str);
    EXPECT_EQ(copy.AngleMode(), Deg);
    EXPECT_EQ(copy.source_str, QStringLiteral("2pi"));
}

} // namespace
} // namespace planora
