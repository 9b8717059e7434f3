// The correctness check by clicks, without widgets: its three results with their result windows
// and links, the drawing left as it stood, and variables beyond the row's three asked for one by
// one.
#include "ExecutorTestEnv.h"

#include "constructions/GCheckControl.h"
#include "primitives/GCircle.h"
#include "support/TextHelpers.h"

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
