// The command table, its prompts and the command sets.
#include "mainwin/shared/CommandTable.h"

#include "platform/Errors.h"
#include "support/GlobVars.h"

#include <gtest/gtest.h>
#include <set>

namespace planora {
namespace {

// Holds the command table to its own rules: sound rows, the number and kinds of inputs, the
// prompts, and the rows that are rewritten at run time. googletest builds a new fixture for each
// TEST_F, so a row rewritten in one test does not carry over through the table member. SetUp loads
// the texts after that member is built; rows carry a prompt number, which HintText turns into text
// at lookup. The command sets need no table and use a plain TEST.
class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override { InitCommandTexts(); }
    TCommandTable table;
};

TEST_F(CommandTableTest, EveryRowIsSound)
{
    std::set<int> commands;
    for (int i = 0; i < table.RowCount(); ++i) {
        const TCmdRow& row = table.Row(i);
        EXPECT_TRUE(commands.insert(row.Cmd).second) << "command twice: " << row.Cmd;
        EXPECT_EQ(table.FindRow(row.Cmd), i);
        EXPECT_TRUE(row.HintId >= 0 && row.HintId < HintTextCount) << "row " << i;
        EXPECT_FALSE(HintText(row.HintId).isEmpty()) << "row " << i << " has no prompt";
        // Inputs fill a row from the front: with n = 2 the first two entries are above zero and
        // the rest are 0, so the first zero marks the end.
        const int n = ExpectedInputCount(row);
        for (int k = 0; k < CommandInputCount; ++k) {
            if (k < n)
                EXPECT_GT(row.Input[std::size_t(k)], 0) << "row " << i;
            else
                EXPECT_EQ(row.Input[std::size_t(k)], 0) << "row " << i << ": input after a missing one";
        }
    }
    // A command without a row gives -1, whereas Row throws on an index outside the table.
    EXPECT_EQ(table.FindRow(101), -1);
    EXPECT_EQ(table.GetTermPickCmdRow(), 72);
    EXPECT_THROW((void)table.Row(99), EConsistencyError);
}

TEST_F(CommandTableTest, InputsOfRows)
{
    const TCmdRow& circle3 = table.Row(table.FindRow(CMD_CIRCLE_3P));
    EXPECT_EQ(ExpectedInputCount(circle3), 3);
    const TCmdRow& vector = table.Row(table.FindRow(CMD_VECTOR));
    EXPECT_EQ(ExpectedInputCount(vector), 2);
    // Positions count from 0, so 1 asks for the second input. Position 2 is past the vector's two
    // inputs and 3 is past the row's three entries; both must answer 0.
    EXPECT_EQ(NextInputKind(vector, 1), CG_VECTOR_OR_POINT);
    EXPECT_EQ(NextInputKind(vector, 2), 0);
    EXPECT_EQ(NextInputKind(vector, 3), 0);
    EXPECT_EQ(ExpectedInputCount(table.Row(table.FindRow(CMD_BASE_POINT))), 0);
}

TEST_F(CommandTableTest, PromptsByHintId)
{
    EXPECT_EQ(HintText(table.Row(table.FindRow(CMD_SEGMENT)).HintId),
              QStringLiteral("Anfangs- und Endpunkt der Strecke angeben."));
    EXPECT_EQ(HintText(0), QStringLiteral("Zugmodus"));
    EXPECT_EQ(HintText(60), QStringLiteral(" (%s vorselektiert)"));
    EXPECT_EQ(HintText(54), QStringLiteral("Den Fußpunkt und die Spitze angeben, oder: den Fußpunkt und "
                                           "einen \"Vatervektor\" angeben."));
    // Out of range: nothing, never another table's text.
    for (int id : {120, 1000, -8, -14, -16, -120})
        EXPECT_TRUE(HintText(id).isEmpty()) << id;
    // The extra arguments go into the text: first the number of the start object, then the number
    // of corners.
    EXPECT_EQ(HintText(HINT_MACRO_POINT, 2), QStringLiteral("2. Startobjekt: Geben Sie einen Punkt ein !"));
    EXPECT_EQ(HintText(HINT_MACRO_POLYGON, 1, 5), QStringLiteral("1. Startobjekt: Geben Sie ein 5-Eck ein !"));
}

TEST_F(CommandTableTest, RunMacroRowFollowsTheStartObject)
{
    const int row = table.FindRow(CMD_RUN_MACRO);
    table.RewriteRunMacroRow(TCommandTable::MacroStartKind::Circle);
    EXPECT_EQ(table.Row(row).Input[0], CG_CIRCLE);
    EXPECT_EQ(table.Row(row).HintId, HINT_MACRO_CIRCLE);
    // Another class keeps the previous kind and shows the general prompt.
    table.RewriteRunMacroRow(TCommandTable::MacroStartKind::Other);
    EXPECT_EQ(table.Row(row).Input[0], CG_CIRCLE);
    EXPECT_EQ(HintText(table.Row(row).HintId), QStringLiteral("Die Startobjekte angeben."));
    table.RewriteRunMacroRow(TCommandTable::MacroStartKind::NumberObj);
    EXPECT_EQ(table.Row(row).Input[0], CG_NUMBER_OBJECT);
    EXPECT_EQ(table.Row(row).HintId, HINT_MACRO_NUMBER);
}

TEST_F(CommandTableTest, CheckRowFromItsVariables)
{
    const int row = table.FindRow(CMD_CHECK_SOLUTION);
    // Four variables go in, but a row has room for three kinds.
    table.RewriteCheckSolutionRow({QStringLiteral("k=Kreis"), QStringLiteral("g=Gerade"),
                                   QStringLiteral("P=Punkt"), QStringLiteral("s=Strecke")});
    EXPECT_EQ(table.Row(row).Input, (std::array<int, 3>{49, 39, 29}));
    // An empty list must clear the three kinds left by the previous call, or the row would still
    // ask for them.
    table.RewriteCheckSolutionRow({});
    EXPECT_EQ(ExpectedInputCount(table.Row(row)), 0);
    table.RewriteCheckSolutionRow({QStringLiteral("x=Zahl")});
    EXPECT_EQ(ExpectedInputCount(table.Row(row)), 0);
}

TEST(CommandSets, Members)
{
    struct Case {
        const TCmdSet& set;
        int cmd;
        bool member;
    };
    // 259 and 401 would turn into the members 3 and 145 if cut to a byte, so these cases show that
    // Contains tests the whole number.
    const Case cases[] = {
        {AutoRepeatCmds, 34, true},  {AutoRepeatCmds, 37, false}, {AutoRepeatCmds, 244, true},
        {AutoRepeatCmds, 245, false}, {FreePointCmds, 145, true}, {FreePointCmds, 140, false},
        {HighlightPickCmds, 238, true}, {HighlightPickCmds, 32, false}, {RepaintKeepCmds, 207, true},
        {StayInModeCmds, 3, true},   {StayInModeCmds, 4, false},
        {StayInModeCmds, 256 + 3, false}, {AutoRepeatCmds, -1, false}, {FreePointCmds, 256 + 145, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.set.Contains(c.cmd), c.member) << c.cmd;
}

} // namespace
} // namespace planora
