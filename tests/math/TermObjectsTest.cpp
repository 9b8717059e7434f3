// Terms that name drawing objects, through the engine's drawing seam (a fake drawing here).
#include "platform/ResourceStrings.h"
#include "math/TermOutput.h"
#include "platform/Settings.h"
#include "TermFakeDrawing.h"
#include "TermTestUtil.h"

#include <cmath>
#include <numbers>

namespace planora {
namespace {

using testing::Eval;
using testing::FakeDrawing;
using testing::FakeObj;
using K = TermObjKind;

// Sets up a small drawing afresh for every test. The points are chosen for easy figures: A, B and
// C form a right angle at A with legs 3 and 4, and P at (1, 2) projects onto AB a third of the way
// along. Objects are numbered as they are added, so the order in SetUp matters to expected texts
// that spell out a number.
class TermObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitTermEngine();
        ResetSettings();
        // The drawing owns the objects and these are plain pointers into it. Tests go on using
        // them after adding more objects, so adding must not move the earlier ones.
        A = &d.Point(QStringLiteral("A"), 0, 0);
        B = &d.Point(QStringLiteral("B"), 3, 0);
        P = &d.Point(QStringLiteral("P"), 1, 2);
        C = &d.Point(QStringLiteral("C"), 0, 4);
        s = &d.Add(QStringLiteral("s"), {K::ParentObj, K::ShortLine, K::Line});
        s->value = 3.14159;
        s->parents = {A, B};
        k = &d.Add(QStringLiteral("k"), {K::ParentObj, K::Circle, K::Line, K::Curve}, 1, 1);
        k->value = 2;
        n1 = &d.Add(QStringLiteral("n1"), {K::ParentObj, K::Number});
        n1->value = 5;
        alpha = &d.Add(QStringLiteral("alpha"), {K::ParentObj, K::Angle});
        alpha->parents = {B, A, C};
        f = &d.Add(QStringLiteral("f"), {K::ParentObj, K::Function, K::FunctionGraph});
        // Order 0 gives the square and any other order gives 2x, so f(3) is 9 and f'(3) is 6.
        f->func = [](double x, int n, double& y) {
            y = n == 0 ? x * x : 2 * x;
            return true;
        };
        g = &d.Add(QStringLiteral("g"), {K::ParentObj, K::StraightLine, K::Line});
        g->parents = {A, B};
        g->value = 0.5;
    }

    // Hides the shared helper of the same name and ties each term to the fixture's drawing, in
    // radians unless told otherwise.
    std::unique_ptr<TTBaum> Compile(const char16_t* text, AngleModeTyp mode = Rad)
    {
        return testing::Compile(QString::fromUtf16(text), mode, &d);
    }

    // Terms keep working with this drawing, so it has to outlive them; as a fixture member it
    // outlives the locals of each test.
    FakeDrawing d;
    FakeObj *A, *B, *P, *C, *s, *k, *n1, *alpha, *f, *g;
};

TEST_F(TermObjectsTest, DistanceInsertsOneHiddenMeasurementAfterTheWholeTermCompiled)
{
    const std::size_t before = d.objs.size();
    // Both distances name the same pair, so they share one measurement object and add up to 3 + 3.
    // The comma is accepted as a separator but printed back as a semicolon.
    auto t = Compile(u"d(A;B) + d(A,B)");
    ASSERT_TRUE(t->is_okay()) << t->error_str.toStdString();
    EXPECT_EQ(d.objs.size(), before + 1);
    EXPECT_EQ(Eval(*t, 0), 6.0);
    EXPECT_EQ(t->source_str, QStringLiteral("d(A;B) + d(A;B)"));

    // d(A;P) is valid and would need a new measurement, but the error comes after it. Inserting
    // while still parsing would leave an orphan in the drawing.
    auto failed = Compile(u"d(A;P) + )");
    EXPECT_EQ(failed->status, tbCompError);
    EXPECT_EQ(d.objs.size(), before + 1) << "a failed compile inserts no measurement";

    // Check variables name no objects yet, so there is nothing to measure. The right child holds
    // the measurement's number, and 0 means none.
    auto check = Compile(u"d(@1;@2)");
    ASSERT_TRUE(check->is_okay());
    EXPECT_EQ(d.objs.size(), before + 1);
    EXPECT_EQ(check->baum->right_ch->value(), 0.0);
    EXPECT_EQ(check->source_str, QStringLiteral("d(@1;@2)"));

    EXPECT_EQ(Compile(u"d(A;Q)")->error_str, ResStr(RS_UnknownObject));
    EXPECT_EQ(Compile(u"d(A B)")->error_str, ResStr(RS_SeparatorExpected));
}

TEST_F(TermObjectsTest, AngleWidthInBothFormsAndModes)
{
    auto three = Compile(u"w(B;A;C)");
    ASSERT_TRUE(three->is_okay()) << three->error_str.toStdString();
    EXPECT_NEAR(Eval(*three, 0), std::numbers::pi / 2, 1e-12);
    // The named angle is resolved to its three parent points B, A, C, and that is what the source
    // text then shows.
    auto named = Compile(u"w(alpha)", Deg);
    ASSERT_TRUE(named->is_okay()) << named->error_str.toStdString();
    EXPECT_NEAR(Eval(*named, 0), 90, 1e-12);
    EXPECT_EQ(named->source_str, QStringLiteral("w(B;A;C)"));
    // One term is in degrees and the other in radians, so the comparison covers the tree and not
    // the angle mode.
    EXPECT_TRUE(named->HasSameDataAs(*three));
    // Two arguments match neither form, which takes one angle or three points.
    auto wrong = Compile(u"w(A;B)");
    EXPECT_EQ(wrong->error_str, ResStr(RS_InvalidAngleObject));
    // A check variable stands where a point can; unbound (the syntax check) it names no object,
    // so no angle is made for it.
    const std::size_t before = d.objs.size();
    auto variable = Compile(u"w(B;@1;C)");
    ASSERT_TRUE(variable->is_okay()) << variable->error_str.toStdString();
    EXPECT_EQ(d.objs.size(), before);
    EXPECT_EQ(variable->source_str, QStringLiteral("w(B;@1;C)"));
}

TEST_F(TermObjectsTest, ObjectFunctionsCheckKindsWhenCompiling)
{
    // All are evaluated at x = 2, which is why slope(f) is 4. The area of k is the value 2 stored
    // in the fake, not one worked out from a radius. tv(P;A;B) is the position of P's projection
    // along AB: 1 of 3.
    const struct {
        const char16_t* text;
        double value;
    } ok[] = {{u"x(P)", 1}, {u"y(P)", 2}, {u"len(k)", 2}, {u"radius(k)", 2}, {u"area(k)", 2},
              {u"val(n1)", 5}, {u"2*n1", 10}, {u"s", 3.14159}, {u"tv(P;A;B)", 1.0 / 3},
              {u"f(3)", 9}, {u"f'(3)", 6}, {u"slope(f)", 4}, {u"slope(g)", 0.5}, {u"x(k)", 1}};
    for (const auto& c : ok) {
        auto t = Compile(c.text);
        ASSERT_TRUE(t->is_okay()) << QString::fromUtf16(c.text).toStdString() << ": " << t->error_str.toStdString();
        EXPECT_NEAR(Eval(*t, 2), c.value, 1e-12) << QString::fromUtf16(c.text).toStdString();
    }
    // Spots count characters from 1 and point at the offending name, as in x(s) at 3. For tv(P;A)
    // it is the bracket found instead of a separator, at 7; for the unclosed f(x it is one past
    // the end.
    const struct {
        const char16_t* text;
        int message;
        int spot;
    } bad[] = {{u"val(k)", RS_WrongObjectType, 5}, {u"x(s)", RS_WrongObjectType, 3},
               {u"2*A", RS_UnknownIdentifier, 3}, {u"x(Q)", RS_UnknownObject, 3},
               {u"f''(x)", RS_UnknownIdentifier, 1}, {u"f x", RS_OpenBracketExpected, 3},
               {u"f(x", RS_CloseBracketExpected, 4}, {u"tv(P;A)", RS_SeparatorExpected, 7}};
    for (const auto& c : bad) {
        auto t = Compile(c.text);
        EXPECT_EQ(t->status, tbCompError) << QString::fromUtf16(c.text).toStdString();
        QString expected = ResStr(c.message);
        // This message is put together: the missing bracket goes in front of the resource text.
        if (c.message == RS_CloseBracketExpected)
            expected = QStringLiteral("')") + expected;
        EXPECT_EQ(t->error_str, expected) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(t->error_spot, c.spot) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(TermObjectsTest, ObjectsWinOverVariablesAndUndoObjectsAreSkipped)
{
    // Compiled and evaluated before an object called e exists, so the name still means Euler's
    // number.
    auto before = Compile(u"x + e");
    EXPECT_EQ(Eval(*before, 1), 1 + std::numbers::e);
    FakeObj& e = d.Add(QStringLiteral("e"), {K::ParentObj, K::Number});
    e.value = 100;
    auto after = Compile(u"x + e");
    EXPECT_EQ(Eval(*after, 1), 101);
    // An object kept for undo behind the last valid index is never named; the search goes on.
    FakeObj& hidden = d.Add(QStringLiteral("n1"), {K::ParentObj, K::Number});
    hidden.value = -1;
    // size() - 2 is the index just before the last object, so only the one added a moment ago
    // falls outside.
    d.lastValid = int(d.objs.size()) - 2;
    auto t = Compile(u"n1");
    ASSERT_TRUE(t->is_okay());
    EXPECT_EQ(Eval(*t, 0), 5);
}

TEST_F(TermObjectsTest, EvaluationOfMissingAndInvalidObjects)
{
    // Both terms have to be compiled while their objects are still valid, so that what follows
    // shows evaluation at work. A length goes on giving the stored value of an invalid object,
    // whereas a coordinate reports an error.
    auto len = Compile(u"len(s)");
    auto xp = Compile(u"x(P)");
    s->valid = false;
    P->valid = false;
    EXPECT_EQ(Eval(*len, 0), 3.14159);
    EXPECT_EQ(len->status, tbOkay);
    Eval(*xp, 0);
    EXPECT_EQ(xp->status, tbCalcError);
    EXPECT_EQ(xp->error_str, ResStr(RS_NoFittingObject));
    auto dist = Compile(u"d(A;B)");
    // Compiling the distance appended its hidden measurement, so the last object is that
    // measurement and not one of the fixture's.
    d.objs.back()->valid = false;
    Eval(*dist, 0);
    EXPECT_EQ(dist->error_str, ResStr(RS_DistNotFound));
    // A call and a slope both run into this failing function, but each reports it with a message
    // of its own.
    f->func = [](double, int, double&) { return false; };
    auto call = Compile(u"f(1)");
    Eval(*call, 0);
    EXPECT_EQ(call->error_str, ResStr(RS_UserFuncFailed));
    auto slope = Compile(u"slope(f)");
    Eval(*slope, 0);
    EXPECT_EQ(slope->error_str, ResStr(RS_ValueNotAvailable));
}

TEST_F(TermObjectsTest, PrintedFormsFollowRenamesAndKeepTextOnFailure)
{
    testing::PointSeparator sep;
    auto t = Compile(u"d(A;B) + 2*x(P) + val(s) + s + f'(x)");
    ASSERT_TRUE(t->is_okay()) << t->error_str.toStdString();
    EXPECT_EQ(t->source_str, QStringLiteral("d(A;B) + 2*x(P) + val(s) + s + f'(x)"));
    // The tree refers to objects by number, so a rename reaches the text only when BuildString
    // prints it again.
    A->name = QStringLiteral("Q");
    t->BuildString();
    EXPECT_EQ(t->source_str, QStringLiteral("d(Q;B) + 2*x(P) + val(s) + s + f'(x)"));
    auto reread = testing::Compile(t->source_str, Rad, &d);
    ASSERT_TRUE(reread->is_okay()) << reread->error_str.toStdString();
    EXPECT_TRUE(reread->HasSameDataAs(*t));

    const QString kept = t->source_str;
    // x(P) can no longer be printed. BuildString then has to keep the last good text and set the
    // error, since a half-printed term would lose what the user entered.
    d.lastValid = d.IndexOf(P) - 1;   // P and everything after it leave the drawing
    t->BuildString();
    EXPECT_EQ(t->source_str, kept);
    EXPECT_FALSE(t->error_str.isEmpty());
}

// Every form prints a term into one text: graph calls nested in their arguments and if( ) nested
// in their branches build as many characters per character of the text at eight times the depth
// as at one time (a text of its own per call or per branch would copy the text below it once for
// each level above). The texts are those each form gave: a fixed one at depth two, and the
// source text reads back to the same term.
TEST_F(TermObjectsTest, NestedCallsAndConditionsPrintIntoOneText)
{
    testing::PointSeparator sep;
    // Builds from the inside out: calls(2) is f(f(x)).
    const auto calls = [](int depth) {
        QString s = QStringLiteral("x");
        for (int i = 0; i < depth; ++i)
            s = QStringLiteral("f(") + s + u')';
        return s;
    };
    // The innermost condition gets number 0 and the outermost depth - 1, which is why the texts
    // for depth two start with x < 1.
    const auto conditions = [](int depth) {
        QString s = QStringLiteral("x(P)");
        for (int i = 0; i < depth; ++i)
            s = QStringLiteral("if(x < ") + QString::number(i) + QStringLiteral("; sin(x); ") + s + u')';
        return s;
    };
    using Form = TermPrintForm;
    // The %3 in the object number form is P, the third object that SetUp adds. Putting another one
    // before it changes that text.
    const struct {
        const char* what;
        bool nestedCalls;
        int depth;
        Form form;
        const char16_t* atTwo;
    } cases[] = {
        {"graph calls, source", true, 20, Form::Source, u"f(f(x))"},
        {"graph calls, HTML", true, 20, Form::Html, u"<i>f</i>(<i>f</i>(x))"},
        {"graph calls, information", true, 20, Form::Info, u"<i>f</i>(<i>f</i>(x))"},
        {"conditions, source", false, 10, Form::Source, u"if(x < 1; sin(x); if(x < 0; sin(x); x(P)))"},
        {"conditions, HTML", false, 10, Form::Html, u"if(x &lt; 1; sin(x); if(x &lt; 0; sin(x); x(<i>P</i>)))"},
        {"conditions, information", false, 10, Form::Info, u"IF(x < 1; SIN ( x ); IF(x < 0; SIN ( x ); X(<i>P</i>)))"},
        {"conditions, object numbers", false, 10, Form::GeoNum, u"IF(x < 1; SIN ( x ); IF(x < 0; SIN ( x ); X(%3)))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compiles and prints one nested term. A tally passed in collects the characters built on
        // the way; null does without the count. Only the source form is meant to be read back, so
        // only that one is compiled again and compared.
        const auto print = [&](int depth, TWorkTally* work) {
            const QString text = c.nestedCalls ? calls(depth) : conditions(depth);
            auto t = Compile(reinterpret_cast<const char16_t*>(text.utf16()));
            EXPECT_TRUE(t->is_okay()) << t->error_str.toStdString();
            QString err;
            TermPrinter p(&d, c.form, err);
            p.CountWorkIn(work);
            const QString printed = p.Print(t->baum);
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            if (c.form == Form::Source) {
                auto reread = testing::Compile(printed, Rad, &d);
                EXPECT_TRUE(reread->is_okay() && reread->HasSameDataAs(*t)) << printed.toStdString();
            }
            return printed;
        };
        EXPECT_EQ(print(2, nullptr).toStdString(), QString::fromUtf16(c.atTwo).toStdString());
        // Work divided by the length of the result. The lower bound of 1 avoids dividing by zero
        // if nothing was printed.
        const auto perChar = [&](int depth) {
            TWorkTally work;
            const QString text = print(depth, &work);
            return double(work.charsPrinted) / double(std::max<qsizetype>(text.size(), 1));
        };
        const double few = perChar(c.depth);
        const double many = perChar(8 * c.depth);
        // Without this a tally that was not counting would give 0 on both sides and pass the next
        // check.
        EXPECT_GT(few, 0);
        // Printing in one go keeps the ratio level whatever the depth. Copying the inner text once
        // per level would make it grow with the depth, towards eight times as much here, far above
        // the 1.5 allowed.
        EXPECT_LE(many, 1.5 * few) << few << " characters built per character at depth " << c.depth << ", " << many
                                   << " at " << 8 * c.depth;
    }
}

TEST_F(TermObjectsTest, HtmlFormWithValues)
{
    testing::PointSeparator sep;
    auto t = Compile(u"2*val(s)");
    // With values on, the object's value 3.14159 appears in square brackets, rounded to three
    // decimals; with values off its name is shown in italics.
    EXPECT_EQ(t->GetHTMLString(true), QStringLiteral("2*[3.142]"));
    EXPECT_EQ(t->GetHTMLString(false), QStringLiteral("2*<i>s</i>"));
    EXPECT_EQ(Compile(u"x(P)")->GetHTMLString(false), QStringLiteral("x(<i>P</i>)"));
    // A term that did not compile has no tree to print, so its text is returned as entered.
    auto bad = Compile(u"2pi");
    EXPECT_EQ(bad->GetHTMLString(true), QStringLiteral("2pi"));
}

TEST_F(TermObjectsTest, ObjectNumberFormAndMacroReplay)
{
    auto t = Compile(u"2*d(A;B) + x(P) - pi*tv(P;A;B) + sin(x) + floor(x)");
    ASSERT_TRUE(t->is_okay());
    const QString a = u'%' + QString::number(A->num), b = u'%' + QString::number(B->num),
                  p = u'%' + QString::number(P->num);
    // Objects appear as % and their number, which a rename cannot break, and pi is written out
    // with all its digits.
    const QString gns = QStringLiteral("2 * d(") + a + u';' + b + QStringLiteral(") + X(") + p
                        + QStringLiteral(") - 3.141592653589793 * TV(") + p + u';' + a + u';' + b
                        + QStringLiteral(") + SIN ( x ) + FLOOR(x)");
    EXPECT_EQ(t->GeoNumString(), gns);
    // A small number has to stay in plain decimals, neither rounded to zero nor given an exponent.
    EXPECT_EQ(Compile(u"0.0004*x")->GeoNumString(), QStringLiteral("0.0004 * x"));
    EXPECT_EQ(Compile(u"x(@3)")->GeoNumString(), QStringLiteral("X(@3)"));
    // Calls of a drawn function have no object number form: the result is empty and the error says
    // so.
    auto call = Compile(u"f(x)");
    EXPECT_TRUE(call->GeoNumString().isEmpty());
    EXPECT_EQ(call->error_str, ResStr(RS_UnknownOperator));

    // The run maps recorded numbers to new objects; the term compiles in radians.
    FakeObj& A2 = d.Point(QStringLiteral("A2"), 1, 1);
    FakeObj& B2 = d.Point(QStringLiteral("B2"), 4, 5);
    // Maps recorded numbers to those of the new run. P is entered as itself because every number
    // used needs an entry, as the end of this test shows.
    d.macroMap = {{A->num, A2.num}, {B->num, B2.num}, {P->num, P->num}};
    std::unique_ptr<TTBaum> replay(TTBaum::CreateFromGeoNumString(gns, 0, &d));
    ASSERT_TRUE(replay->is_okay()) << replay->error_str.toStdString();
    EXPECT_EQ(replay->AngleMode(), Rad);
    EXPECT_TRUE(replay->source_str.startsWith(QStringLiteral("2*d(A2;B2) + x(P)")));
    // d(A2;B2) = 5, x(P) = 1, tv(P;A2;B2) = 4/25.
    EXPECT_NEAR(Eval(*replay, 0), 2 * 5 + 1 - std::numbers::pi * 0.16, 1e-12);
    // With one number unmapped the whole replay must fail and leave no tree, rather than a term
    // that points at the old object.
    d.macroMap.erase(P->num);
    std::unique_ptr<TTBaum> missing(TTBaum::CreateFromGeoNumString(gns, 0, &d));
    EXPECT_EQ(missing->status, tbCompError);
    EXPECT_EQ(missing->baum, nullptr);
}

TEST_F(TermObjectsTest, NumbersThatDoNotFitSixteenBitsStayOutOfPackedNodes)
{
    // Pushes the next number beyond 32767, the largest a packed word can hold. x( ) takes a single
    // number and still works; d( ) and tv( ) pack several numbers into one node and have to refuse
    // it, or the number would wrap and name another object.
    d.nextNum = 40000;
    d.Point(QStringLiteral("Far"), 5, 5);
    EXPECT_TRUE(Compile(u"x(Far)")->is_okay());
    EXPECT_EQ(Compile(u"d(A;Far)")->error_str, ResStr(RS_UnknownObject));
    EXPECT_EQ(Compile(u"tv(A;B;Far)")->error_str, ResStr(RS_UnknownObject));
}

TEST_F(TermObjectsTest, ParentLinksAndDescendants)
{
    // Not added to the drawing; it only lends its number to the links.
    FakeObj owner;
    owner.num = 999;
    // Places objects in a packed node, in the condition and in both branches of the if, so that
    // registering has to reach each of these.
    auto t = Compile(u"tv(A;B;C) + if(x(P) < 1; radius(k); f(x))");
    ASSERT_TRUE(t->is_okay()) << t->error_str.toStdString();
    t->RegisterTermParentsIn(FakeDrawing::G(&owner));
    const std::set<std::pair<int, int>> expected = {
        {999, A->num}, {999, B->num}, {999, C->num}, {999, P->num}, {999, k->num}, {999, f->num}};
    EXPECT_EQ(d.links, expected);
    t->UnregisterTermParentsIn(FakeDrawing::G(&owner));
    EXPECT_TRUE(d.links.empty());

    FakeObj& Q = d.Point(QStringLiteral("Q"), 0, 0);
    // Makes Q depend on A, so a term that uses Q would close a circle if it in turn defined A.
    Q.parents = {A};
    auto u = Compile(u"2 + x(Q)");
    int si = 0;
    EXPECT_TRUE(u->ContainsADescendentOf(FakeDrawing::G(A), si));
    // si receives the place of the name that led to the hit: Q is the seventh character of the
    // text, counted from 1.
    EXPECT_EQ(si, 7);
    EXPECT_FALSE(u->ContainsADescendentOf(FakeDrawing::G(B), si));
    EXPECT_FALSE(u->ContainsADescendentOf(nullptr, si));
}

TEST_F(TermObjectsTest, Predicates)
{
    // A sum is an angle only if both parts are. A plain factor or divisor keeps the angle, as do a
    // sign, abs and brackets, but an angle used as an exponent does not give one.
    const struct {
        const char16_t* text;
        bool angle;
    } angles[] = {{u"w(B;A;C) + 30\u00b0", true}, {u"w(B;A;C) + 1", false}, {u"2*w(B;A;C)", true},
                  {u"2^w(B;A;C)", false}, {u"w(B;A;C)/2", true}, {u"-abs(( 30\u00b0 ))", true}};
    for (const auto& c : angles)
        EXPECT_EQ(Compile(c.text)->is_angle(), c.angle) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(Compile(u"-3\u00b0")->is_const());
    // Brackets alone are enough to stop a number from counting as a constant.
    EXPECT_FALSE(Compile(u"-(3)")->is_const());
    // frac counts here as well, and it is found although it sits in a branch of the if.
    EXPECT_TRUE(Compile(u"if(x<0; 1; frac(x))")->is_trig());
    EXPECT_FALSE(Compile(u"sqrt(x)")->is_trig());
    EXPECT_TRUE(Compile(u"2*random(3)")->is_random());
    EXPECT_TRUE(Compile(u"2^3\u00b0")->containsToken(tkDegree));

    FakeObj& region = d.Add(QStringLiteral("F"), {K::ParentObj, K::Area});
    // An area is exact only when its boundary is a closed line. s is not one, so the area counts
    // as estimated until k takes its place and is marked as closed.
    region.parents = {s};
    FakeObj& term = d.Add(QStringLiteral("T"), {K::ParentObj, K::TermObj, K::Number});
    EXPECT_TRUE(Compile(u"area(F)")->is_estimated()) << "its only parent is not a closed line";
    k->kinds.insert(K::ClosedLine);
    region.parents = {k};
    EXPECT_FALSE(Compile(u"area(F)")->is_estimated());
    EXPECT_FALSE(Compile(u"T")->is_estimated());
    // The estimate is inherited: a term that uses T is estimated as soon as T itself is.
    term.estimated = true;
    EXPECT_TRUE(Compile(u"1 + T")->is_estimated());
}

TEST_F(TermObjectsTest, MacroRenumberingAndMeasurementLinks)
{
    auto t = Compile(u"d(A;B) + x(P)");
    FakeObj& A2 = d.Point(QStringLiteral("A2"), 0, 1);
    // A and P both go to A2, which shows that each reference is looked up on its own. B keeps its
    // number.
    d.macroMap = {{A->num, A2.num}, {B->num, B->num}, {P->num, A2.num}};
    t->SetNewNames(0);
    EXPECT_EQ(d.macroStatus, 0);
    // SetNewNames changes the numbers in the tree only; the text follows here.
    t->BuildString();
    EXPECT_EQ(t->source_str, QStringLiteral("d(A2;B) + x(A2)"));
    auto u = Compile(u"tv(A;B;P)");
    // The map that served d( ) and x( ) above does not help tv( ): the drawing's macro status goes
    // from 0 to -4.
    u->SetNewNames(0);
    EXPECT_EQ(d.macroStatus, -4);

    auto v = Compile(u"d(A;B)");
    // Clears the link to the measurement object but leaves the two point numbers, so the term can
    // still be printed in object numbers.
    v->KillDirectMOLinks();
    EXPECT_EQ(v->baum->right_ch->value(), 0.0);
    EXPECT_EQ(v->GeoNumString(), QStringLiteral("d(%") + QString::number(A->num) + QStringLiteral(";%")
                                     + QString::number(B->num) + u')');
}

TEST_F(TermObjectsTest, ChangeSign)
{
    auto five = Compile(u"5");
    // Evaluates once before the sign changes, so that anything kept from this first run would show
    // up as a wrong result afterwards.
    EXPECT_EQ(Eval(*five, 0), 5.0);
    five->ChangeSign();
    EXPECT_EQ(Eval(*five, 0), -5.0) << "evaluation sees the negated number";
    EXPECT_EQ(five->source_str, QStringLiteral("-5"));
    // A bare number is negated in place, as with -5 above. Anything else is put in brackets behind
    // a minus, which gives -(1 + 1) = -2 at x = 1.
    auto sum = Compile(u"x+1");
    sum->ChangeSign();
    EXPECT_EQ(sum->source_str, QStringLiteral("-( x + 1 )"));
    EXPECT_EQ(Eval(*sum, 1), -2.0);
    // A term in error has no tree to negate and keeps its text.
    auto bad = Compile(u"2pi");
    bad->ChangeSign();
    EXPECT_EQ(bad->source_str, QStringLiteral("2pi"));
}

} // namespace
} // namespace planora
