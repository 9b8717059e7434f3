// The correctness check by clicks, without widgets: its three results with their result windows
// and links, the drawing left as it stood, and variables beyond the row's three asked for one by
// one.
#include "ExecutorTestEnv.h"

#include "constructions/GCheckControl.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GLongLine.h"
#include "support/TextHelpers.h"

#include <map>

namespace exectest {
namespace {

const QString kMidpoint = QStringLiteral("abs(x(@3)-(x(@1)+x(@2))/2) < 0.000001 and abs(y(@3)-(y(@1)+y(@2))/2) < "
                                         "0.000001");
const QString kThreePoints = QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt");

class CheckCommandTest : public ExecutorTest {
protected:
    void SetUp() override
    {
        ExecutorTest::SetUp();
        A = AddPoint(-2, 0);
        B = AddPoint(2, 1);
        M = Add<TGMiddlePt>(A, B);
        Other = AddPoint(1, -2);
    }
    void Check(const QString& condition, const QString& vars)
    {
        drawing->InsertObject(NewGeoObj<TGCheckControl>(drawing.get(), condition, vars, QString()));
        mode.CommandTable().RewriteCheckSolutionRow(vars.split(QStringLiteral("\r\n")));
    }
    TGPoint *A = nullptr, *B = nullptr, *Other = nullptr;
    TGeoObj* M = nullptr;
};

struct ResultCase {
    const char* name;
    bool rightAnswer;       // the midpoint, else a point beside it
    bool unusable;          // a condition that does not compile
    bool linked;            // the drawing names a drawing to go on to or back to
    bool goOn;              // the link option is checked
    int windows;            // result windows shown
    const char* openedLink; // "" when none
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class CheckResults : public CheckCommandTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(CheckResults, ShowTheirWindowFollowTheLinkAndLeaveTheDrawingAsItStood)
{
    const ResultCase& c = GetParam();
    Check(c.unusable ? QStringLiteral("abs(x(@1) <") : kMidpoint, kThreePoints);
    if (c.linked) {
        drawing->LinkForward = QStringLiteral("weiter.geo");
        drawing->LinkBack = QStringLiteral("zurueck.geo");
    }
    host.goOnChecked = c.goOn;
    const double ax = A->X, ay = A->Y, bx = B->X, by = B->Y;
    if (c.unusable)
        ui.ExpectMessage(ModalResult::OK);
    Run(CMD_CHECK_SOLUTION, {A, B, c.rightAnswer ? M : Other});

    ASSERT_EQ(int(host.resultWindows.size()), c.windows);
    if (c.windows > 0) {
        EXPECT_EQ(host.resultWindows[0].first, c.rightAnswer);
        EXPECT_EQ(host.resultWindows[0].second, c.linked);
    }
    EXPECT_EQ(host.openedLinks, c.openedLink[0] ? QStringList{QString::fromUtf8(c.openedLink)} : QStringList());
    if (c.unusable) {
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(MessageTexts()[0].startsWith(QStringLiteral("Der Korrektheits-Test für die Konstruktion")));
        EXPECT_EQ(ui.Messages()[0].helpContext, 30);
    }
    EXPECT_FALSE(drawing->SimIsOpen());
    if (!c.openedLink[0]) {
        EXPECT_DOUBLE_EQ(A->X, ax);
        EXPECT_DOUBLE_EQ(A->Y, ay);
        EXPECT_DOUBLE_EQ(B->X, bx);
        EXPECT_DOUBLE_EQ(B->Y, by);
    }
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.MacroState, 0);
}

const ResultCase kResultCases[] = {
    {"Right", true, false, false, false, 1, ""},
    {"RightGoesOn", true, false, true, true, 1, "weiter.geo"},
    {"RightStays", true, false, true, false, 1, ""},
    {"Wrong", false, false, false, false, 1, ""},
    {"WrongGoesBack", false, false, true, true, 1, "zurueck.geo"},
    {"WrongStays", false, false, true, false, 1, ""},
    {"NotSetUp", true, true, true, true, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, CheckResults, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A condition measures what a variable stands for as it measures an object by its name: the
// distances and angles of the chosen objects, each with a right and a wrong choice (a condition
// that measured nothing would be judged wrong every time). The points P1 and P2, their
// perpendicular bisector g1, the line h through both, the line k through P1 and Q, and M, the
// midpoint of A and B.
struct MeasureCase {
    const char* name;
    const char* condition;
    const char* vars;
    std::vector<const char*> chosen;
    bool right;
};

void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class CheckMeasures : public CheckCommandTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(CheckMeasures, AVariableIsMeasuredAsTheObjectItStandsFor)
{
    const MeasureCase& c = GetParam();
    std::map<QString, TGeoObj*> named;
    const auto name = [&](TGeoObj* o, const char* n) {
        o->PatchName(QString::fromLatin1(n));
        named[QString::fromLatin1(n)] = o;
    };
    TGPoint* P1 = AddPoint(-3, 0.03);
    TGPoint* P2 = AddPoint(2.78, 0.24);
    TGPoint* Q = AddPoint(1, 2);
    name(P1, "P1");
    name(P2, "P2");
    name(Q, "Q");
    name(Add<TGMSenkr>(P1, P2), "g1");
    name(Add<TGLongLine>(P1, P2), "h");
    name(Add<TGLongLine>(P1, Q), "k");
    name(A, "A");
    name(B, "B");
    name(M, "M");
    Check(QString::fromLatin1(c.condition), QString::fromLatin1(c.vars));
    host.goOnChecked = false;
    ASSERT_TRUE(Enter(CMD_CHECK_SOLUTION));
    for (const char* n : c.chosen)
        Feed(named.at(QString::fromLatin1(n)));
    ex.ExecuteCommand();
    ASSERT_EQ(host.resultWindows.size(), 1u) << "no verdict on " << c.condition;
    EXPECT_EQ(host.resultWindows[0].first, c.right)
        << c.condition << " judged " << (host.resultWindows[0].first ? "right" : "wrong");
    EXPECT_FALSE(drawing->SimIsOpen());
}

const MeasureCase kMeasureCases[] = {
    {"SameDistanceTwice", "d(P1; @1) = d(P1; @1)", "@1=Gerade", {"g1"}, true},
    {"DistanceFromALine", "d(P1;@1) > 0", "@1=Gerade", {"g1"}, true},
    {"DistanceFromALineThrough", "d(P1;@1) > 0", "@1=Gerade", {"h"}, false},
    {"Equidistant", "abs(d(P1;@1)-d(P2;@1)) < 0.01", "@1=Gerade", {"g1"}, true},
    {"NotEquidistant", "abs(d(P1;@1)-d(P2;@1)) < 0.01", "@1=Gerade", {"k"}, false},
    {"DistancesBetweenVariables", "abs(d(@1;@3)-d(@2;@3)) < 0.01", "@1=Punkt\r\n@2=Punkt\r\n@3=Gerade",
     {"P1", "P2", "g1"}, true},
    {"AngleAtAVariable", "abs(w(P1; @1; P2) - 180) < 0.01", "@1=Punkt", {"M"}, false},
    {"AngleAtTheMidpoint", "abs(w(A; @1; B) - 180) < 0.01", "@1=Punkt", {"M"}, true},
};
INSTANTIATE_TEST_SUITE_P(Conditions, CheckMeasures, ::testing::ValuesIn(kMeasureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckCommandTest, AFourthVariableIsAskedForAfterTheRowsThree)
{
    auto* k = Add<TGCircle>(M, A);
    Check(kMidpoint + QStringLiteral(" and incid(@1,@4)"), kThreePoints + QStringLiteral("\r\n@4=Kreis"));
    host.goOnChecked = false;
    Run(CMD_CHECK_SOLUTION, {A, B, M});
    EXPECT_EQ(mode.Modus(), CMD_CHECK_SOLUTION);
    EXPECT_EQ(mode.MacroState, 1);
    EXPECT_EQ(mode.Start.ExpectedCount, 4);
    EXPECT_EQ(mode.Start.ExpectedType, CheckVarTypeCode(QStringLiteral("Kreis")));
    EXPECT_TRUE(host.resultWindows.empty());
    Feed(k);
    ex.ExecuteCommand();
    ASSERT_EQ(host.resultWindows.size(), 1u);
    EXPECT_TRUE(host.resultWindows[0].first);
    EXPECT_EQ(mode.Modus(), 0);
}

} // namespace
} // namespace exectest
