/*
 * Checks how TBoolBaum compiles a condition text into a tree, evaluates it for a value of x and
 * prints it back. The text is compiled on construction, so a test first looks at IsOkay, ErrorMsg
 * and ErrorSpot, then calls Calculate and looks at IsOkay again, because evaluation can clear it
 * too. Names and predicates refer to objects of a FakeDrawing, which have to be added before the
 * text is compiled but can be changed afterwards. RebuildSourceStr comes before SourceStr wherever
 * the normalised text is compared.
 */
#include "math/BoolTerm.h"
#include "platform/ResourceStrings.h"
#include "TermFakeDrawing.h"
#include "TermTestUtil.h"

namespace planora {
namespace {

using testing::FakeDrawing;
using testing::FakeObj;
using K = TermObjKind;

// Without a drawing only x, numbers and truth constants are used in the texts. The drawing is
// handed over as a plain pointer and stays with the caller.
std::unique_ptr<TBoolBaum> Cond(const QString& text, TermDrawing* d = nullptr)
{
    // The engine is set up before the tree is built, since the constructor already compiles the
    // text.
    InitTermEngine();
    return std::make_unique<TBoolBaum>(d, Rad, text);
}

// The value 1 + 1e-13 pins the tolerance: "=", "==" and "<=" treat it as equal to 1 and "<>" gives
// false, while ">" still gives true. Between two conditions "=" and "<>" compare truth values: at
// 1.5, "x < 1 = x < 2" is false = true, hence false.
TEST(BoolTermTest, TruthValuesAndTolerance)
{
    const struct {
        const char* text;
        double x;
        bool value;
    } cases[] = {
        {"x < 1 AND x > -1", 0.5, true},  {"NOT x < 1", 0.5, false},     {"TRUE OR FALSE", 0, true},
        {"true and false", 0, false},     {"x = 1", 1 + 1e-13, true},    {"x == 1", 1 + 1e-13, true},
        {"x <= 1", 1 + 1e-13, true},      {"x > 1", 1 + 1e-13, true},    {"x <> 1", 1 + 1e-13, false},
        {"x >< 2", 1, true},              {"x => 1", 1, true},           {"x =< 0", 1, false},
        {"x < 1 XOR x < 2", 1.5, true},   {"x < 1 XOR x < 2", 0, false}, {"x < 1 = x < 2", 1.5, false},
        {"x < 1 <> x < 2", 1.5, true},    {"(x < 1 OR x > 3) AND x > 0", 4, true},
        {"[x < 1]", 0, true},             {"NOT(x > 0)", -1, true},      {"x + 1 < 2", 0.5, true},
        {"x < 1 OR x > 2 AND x < 0", 2.5, false},
    };
    for (const auto& c : cases) {
        auto b = Cond(QString::fromLatin1(c.text));
        // Stops at the first text that does not compile, as its value would mean nothing.
        ASSERT_TRUE(b->IsOkay()) << c.text << ": " << b->ErrorMsg().toStdString();
        EXPECT_EQ(b->Calculate(c.x), c.value) << c.text;
        // A false result and a failed evaluation both return false; only IsOkay tells them apart.
        EXPECT_TRUE(b->IsOkay()) << c.text;
    }
}

// Positions count from 0. An incomplete comparison is reported where it starts ("x <" gives 0), a
// missing operand at the end of the text ("x < 1 AND" has 9 characters and gives 9), and surplus
// text at its first character ("x < 1 OOPS" gives 6). "(x + 1) < 2" fails because an opening
// bracket at the start of a condition has to enclose a condition.
TEST(BoolTermTest, CompileErrorsWithZeroBasedPositions)
{
    const struct {
        const char* text;
        int message;
        int spot;
    } cases[] = {
        {"x <", RS_BoolExpected, 0},
        {"x < 1 AND", RS_BoolExpected, 9},
        {"(x + 1) < 2", RS_BoolExpected, 0},
        {"x < 1 OOPS", RS_SyntaxError, 6},
        {"x < 1 ORX", RS_SyntaxError, 6},
        {"x =! 1", RS_BoolExpected, 0},
        {"x < 1 < 2", RS_UnexpectedOperator, 6},
        {"(x < 1", RS_BracketExpectedFmt, 6},
        {"x < 1 junk", RS_SyntaxError, 6},
    };
    for (const auto& c : cases) {
        auto b = Cond(QString::fromLatin1(c.text));
        EXPECT_FALSE(b->IsOkay()) << c.text;
        QString expected = ResStr(c.message);
        // Only the bracket message is a format; the replacement fills in the bracket that is
        // missing and leaves texts without "%s" as they are.
        expected.replace(QLatin1String("%s"), QLatin1String(")"));
        EXPECT_EQ(b->ErrorMsg(), expected) << c.text;
        EXPECT_EQ(b->ErrorSpot(), c.spot) << c.text;
        // Evaluating a condition that failed to compile gives false and must not turn it okay
        // again.
        EXPECT_FALSE(b->Calculate(0)) << c.text;
        EXPECT_FALSE(b->IsOkay()) << c.text;
    }
}

// Any run of "<", "=", ">" is a relation whose code says which of the signs it holds: ">>" is ">",
// "=<" is "<=", and "<=>" (all three) compiles to a relation that never holds, false with the
// condition not okay. The printed form reads back to the same relation.
TEST(BoolTermTest, RelationsAreAnyRunOfTheThreeSigns)
{
    const struct {
        const char* text;
        double x;
        bool value;
        bool okay;
        const char* printed;
    } cases[] = {
        {"x <=> 1", 1, false, false, "x <=> 1"},  {"x =<> 1", 5, false, false, "x <=> 1"},
        {"x >=< 1", 0, false, false, "x <=> 1"},  {"x >> 1", 2, true, true, "x > 1"},
        {"x >> 1", 1, false, true, "x > 1"},      {"x << 1", 0, true, true, "x < 1"},
        {"x =< 1", 1, true, true, "x <= 1"},      {"x >=> 1", 1, true, true, "x >= 1"},
        {"x === 1", 1, true, true, "x = 1"},      {"x <<>> 1", 1, false, true, "x <> 1"},
        {"x <<>> 1", 2, true, true, "x <> 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto b = Cond(QString::fromLatin1(c.text));
        ASSERT_TRUE(b->IsOkay()) << b->ErrorMsg().toStdString();
        // Replaces the typed text by one printed from the tree, so that "x >> 1" comes out as "x >
        // 1".
        b->RebuildSourceStr();
        EXPECT_EQ(b->SourceStr(), QString::fromLatin1(c.printed));
        EXPECT_EQ(b->Calculate(c.x), c.value);
        // Compilation succeeded above, so a false here comes from Calculate alone. That is why
        // okay is compared only after the evaluation.
        EXPECT_EQ(b->IsOkay(), c.okay);
        // Compiles the printed form afresh and expects the same value and the same state, so
        // printing loses nothing of the relation.
        auto again = Cond(QString::fromLatin1(c.printed));
        ASSERT_TRUE(again->IsOkay()) << again->ErrorMsg().toStdString();
        EXPECT_EQ(again->Calculate(c.x), c.value);
        EXPECT_EQ(again->IsOkay(), c.okay);
    }
    // Works without blanks as well. The HTML form escapes the signs, the GeoNum form keeps them
    // plain.
    auto never = Cond(QStringLiteral("x<=>1"));
    EXPECT_EQ(never->GetHTMLString(), QStringLiteral("x &lt;=&gt; 1"));
    EXPECT_EQ(never->GeoNumStr(), QStringLiteral("x <=> 1"));
}

// Keywords are accepted in lower case too, so "Note" starts with the letters of NOT and "ANDy"
// with those of AND. Both have to be read as object names because a name character follows the
// keyword's letters.
TEST(BoolTermTest, KeywordsNeedANonNameCharacterBehindThem)
{
    FakeDrawing d;
    FakeObj& note = d.Add(QStringLiteral("Note"), {K::ParentObj, K::Number});
    note.value = 2;
    FakeObj& andy = d.Add(QStringLiteral("ANDy"), {K::ParentObj, K::Number});
    andy.value = 1;
    auto b = Cond(QStringLiteral("Note < 3"), &d);
    ASSERT_TRUE(b->IsOkay()) << b->ErrorMsg().toStdString();
    EXPECT_TRUE(b->Calculate(0));
    // The first AND is the operator and the second belongs to the name: at x = 0 this is 0 < 1 and
    // 1 > 0, hence true.
    auto c = Cond(QStringLiteral("x < 1 AND ANDy > 0"), &d);
    ASSERT_TRUE(c->IsOkay()) << c->ErrorMsg().toStdString();
    EXPECT_TRUE(c->Calculate(0));
}

// One level takes a single equivalence, so "x < 1 = x < 2" is compiled and the second "=" ends it.
TEST(BoolTermTest, CompileAndReturnLeavesTheRestAndEquivalenceIsSingle)
{
    InitTermEngine();
    TBoolBaum b(nullptr, Rad);
    QString s = QStringLiteral("x < 1 = x < 2 = x < 3");
    // The string is changed by the call: the compiled part is cut off its front and the rest is
    // left for the caller. The blank before the rest stays with the compiled part, which is why
    // SourceStr ends in one.
    EXPECT_TRUE(b.BuildTreeAndReturn(s));
    EXPECT_EQ(s, QStringLiteral("= x < 3"));
    EXPECT_EQ(b.SourceStr(), QStringLiteral("x < 1 = x < 2 "));
}

// Printing sets uniform blanks, writes TRUE as True and keeps the brackets around the OR.
TEST(BoolTermTest, PrintedForms)
{
    auto b = Cond(QStringLiteral("NOT x<1 AND (x>=2 OR TRUE) <> x=3"));
    ASSERT_TRUE(b->IsOkay()) << b->ErrorMsg().toStdString();
    b->RebuildSourceStr();
    EXPECT_EQ(b->SourceStr(), QStringLiteral("NOT x < 1 AND (x >= 2 OR True) <> x = 3"));
    EXPECT_EQ(b->GetHTMLString(), QStringLiteral("NOT x &lt; 1 AND (x &gt;= 2 OR True) &lt;&gt; x = 3"));
    EXPECT_EQ(b->GeoNumStr(), QStringLiteral("NOT x < 1 AND (x >= 2 OR True) <> x = 3"));
    auto again = Cond(b->SourceStr());
    EXPECT_TRUE(again->IsOkay());
    // These values reach both results: the condition is false at 0, true at 2.5, where only the
    // left side of "<>" holds, and false at 3, where both sides hold.
    for (double x : {0.0, 2.5, 3.0})
        EXPECT_EQ(again->Calculate(x), b->Calculate(x));
}

// Built without a text, so there is nothing to evaluate: Calculate gives false, clears the okay
// state and leaves the tree null.
TEST(BoolTermTest, ConditionWithoutTreeIsFalseAndNotRecompiled)
{
    InitTermEngine();
    TBoolBaum b(nullptr, Rad);
    EXPECT_FALSE(b.Calculate(0));
    EXPECT_FALSE(b.IsOkay());
    EXPECT_EQ(b.Tree(), nullptr);
}

// Supplies a small drawing for the predicates. The lines g, from (0, 0) to (1, 0), and h, from (2,
// 1) to (0, 1), are parallel; k lies at (0, 0) with value 1, so B is on it and E is not.
class BoolTermPredicateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitTermEngine();
        A = &d.Point(QStringLiteral("A"), 0, 0);
        B = &d.Point(QStringLiteral("B"), 1, 0);
        C = &d.Point(QStringLiteral("C"), 2, 1);
        D = &d.Point(QStringLiteral("D"), 0, 1);
        E = &d.Point(QStringLiteral("E"), 5, 5);
        g = &Line(QStringLiteral("g"), A, B);
        h = &Line(QStringLiteral("h"), C, D);
        k = &d.Add(QStringLiteral("k"), {K::ParentObj, K::Circle, K::Line, K::Curve}, 0, 0);
        k->value = 1;
    }
    FakeObj& Line(const QString& name, FakeObj* p, FakeObj* q)
    {
        // A straight line also carries the wider kinds Line and Curve. The circle k has those two
        // but not StraightLine, which is what lets ortho refuse it.
        FakeObj& l = d.Add(name, {K::ParentObj, K::StraightLine, K::Line, K::Curve});
        // The parents make the line a descendant of both points, which the cycle check relies on.
        l.parents = {p, q};
        return l;
    }
    // Hides the free function of the same name, hence the qualified call, and binds the fixture's
    // drawing.
    std::unique_ptr<TBoolBaum> Cond(const char* text) { return planora::Cond(QString::fromLatin1(text), &d); }

    FakeDrawing d;
    // These point to objects held by d, so they have to stay valid while further objects are
    // added.
    FakeObj *A, *B, *C, *D, *E, *g, *h, *k;
};

// A direction is given by a straight line or by two points, in either order, and "," separates
// arguments as well as ";". Placeholders such as @1 compile without an object behind them.
TEST_F(BoolTermPredicateTest, KindsAreCheckedWhenCompiling)
{
    for (const char* ok : {"parall(g; h)", "parall(A; B; g)", "parall(g, A, B)", "parall(A; B; C; D)",
                           "parall(A; B; C; D; E)", "incid(A; k)", "incid(A; g)", "valid(A)", "ortho(@1; @2; g)"}) {
        auto b = Cond(ok);
        EXPECT_TRUE(b->IsOkay()) << ok << ": " << b->ErrorMsg().toStdString();
    }
    const QString closeExpected = ResStr(RS_BracketExpectedFmt).replace(QLatin1String("%s"), QLatin1String(")"));
    // Arguments that fit no accepted pattern end the list early, so each of these reports a
    // missing ")": a single point gives no direction, valid takes one object, incid wants the
    // point first, and k is no straight line.
    for (const char* bad : {"parall(A; g)", "valid(A; B)", "incid(g; A)", "ortho(g; k)"}) {
        auto b = Cond(bad);
        EXPECT_FALSE(b->IsOkay()) << bad;
        EXPECT_EQ(b->ErrorMsg(), closeExpected) << bad;
    }
    auto none = Cond("valid(Zzz)");
    EXPECT_EQ(none->ErrorMsg(), ResStr(RS_NoFittingObject));
}

// Compiled conditions read the objects anew on each Calculate, so moving a point changes the
// result without compiling again.
TEST_F(BoolTermPredicateTest, Evaluation)
{
    auto four = Cond("parall(A; B; C; D)");
    EXPECT_TRUE(four->Calculate(0)) << "opposite directions are parallel";
    // The direction from C to D turns from (-2, 0) to (1, 0); both are parallel to (1, 0) from A
    // to B.
    D->x = 3;
    EXPECT_TRUE(four->Calculate(0));
    auto ortho = Cond("ortho(A; B; C; D)");
    C->x = 0;
    C->y = 0;
    // C to D is now (-1, 1), whose scalar product with (1, 0) is -1, so not orthogonal. With D->x
    // = 0 below it becomes (0, 1) and the product 0.
    D->x = -1;
    D->y = 1;
    EXPECT_FALSE(ortho->Calculate(0));
    D->x = 0;
    EXPECT_TRUE(ortho->Calculate(0));
    EXPECT_TRUE(Cond("ortho(g; A; D)")->Calculate(0));
    EXPECT_TRUE(Cond("parall(A; B; g)")->Calculate(0));
    EXPECT_TRUE(Cond("incid(B; k)")->Calculate(0));
    EXPECT_FALSE(Cond("incid(E; k)")->Calculate(0));
    auto valid = Cond("valid(E) AND x < 1");
    EXPECT_TRUE(valid->Calculate(0));
    // An invalid object is an ordinary false for valid, not an error, so the condition stays okay.
    E->valid = false;
    EXPECT_FALSE(valid->Calculate(0));
    EXPECT_TRUE(valid->IsOkay());
    // The placeholder compiles but has no object when evaluated, which is an error and clears the
    // okay state.
    auto missing = Cond("valid(@1)");
    EXPECT_FALSE(missing->Calculate(0));
    EXPECT_FALSE(missing->IsOkay());
}

TEST_F(BoolTermPredicateTest, PrintsParentLinksAndCycleCheck)
{
    auto b = Cond("parall(A; B; g) AND x(C) < 1");
    ASSERT_TRUE(b->IsOkay());
    b->RebuildSourceStr();
    EXPECT_EQ(b->SourceStr(), QStringLiteral("parall (A; B; g) AND x(C) < 1"));
    // The GeoNum form names an object by "%" and its number instead of by its name.
    auto ref = [](const FakeObj* o) { return u'%' + QString::number(o->num); };
    EXPECT_EQ(b->GeoNumStr(), QStringLiteral("parall (") + ref(A) + QStringLiteral("; ") + ref(B) + QStringLiteral("; ")
                                  + ref(g) + QStringLiteral(") AND X(") + ref(C) + QStringLiteral(") < 1"));
    FakeObj owner;
    // The links are pairs of child and parent number, so the owner needs a number unlike those of
    // the objects in the term.
    owner.num = 500;
    b->RegisterTermParentsIn(FakeDrawing::G(&owner));
    // Links come from the predicate's arguments as well as from x(C), and unregistering has to
    // remove the same ones.
    EXPECT_EQ(d.links, (std::set<std::pair<int, int>>{{500, A->num}, {500, B->num}, {500, g->num}, {500, C->num}}));
    b->UnregisterTermParentsIn(FakeDrawing::G(&owner));
    EXPECT_TRUE(d.links.empty());
    int si = 0;
    // Nothing else in the term descends from g, so this also shows that an object counts as its
    // own descendant.
    EXPECT_TRUE(b->ContainsADescendentOf(FakeDrawing::G(g), si)) << "predicate objects take part in the cycle check";
    EXPECT_TRUE(b->ContainsADescendentOf(FakeDrawing::G(A), si)) << "g descends from A";
    EXPECT_FALSE(b->ContainsADescendentOf(FakeDrawing::G(E), si));
}

} // namespace
} // namespace planora
