// Macros by clicks, without widgets: the recording's clicks register start and target objects
// (a wrong target ends the recording with its German reasons), and a run takes its start objects
// one click each and then makes the macro's objects from them.
#include "ExecutorTestEnv.h"

#include "constructions/Makro.h"

namespace exectest {
namespace {

class MacroRecordRunTest : public ExecutorTest {
protected:
    void SetUp() override
    {
        ExecutorTest::SetUp();
        A = AddPoint(-2, 0);
        B = AddPoint(2, 1);
        M = Add<TGMiddlePt>(A, B);
    }
    TMakroList& Macros() { return MakroListOf(*drawing); }
    // A recording in its start state, as the menu item leaves it.
    void StartRecording()
    {
        ASSERT_TRUE(Enter(CMD_NEW_MACRO));
        Macros().Add(std::make_unique<TMakro>(drawing.get(), QStringLiteral("m"), QStringLiteral("h")));
        mode.MacroState = 1;
    }
    void Click(TGeoObj* GO)
    {
        mode.Start.Clear();
        Feed(GO);
        ex.ExecuteCommand();
    }

    TGPoint *A = nullptr, *B = nullptr;
    TGeoObj* M = nullptr;
};

TEST_F(MacroRecordRunTest, RecordedClicksMakeAMacroThatRunsOnNewStartObjects)
{
    StartRecording();
    Click(A);
    EXPECT_EQ(mode.Modus(), CMD_NEW_MACRO);
    Click(B);
    EXPECT_TRUE(A->IsMakMarked() && B->IsMakMarked());
    mode.MacroState = 2;   // the done button moves on to the targets
    Click(M);
    EXPECT_EQ(mode.Modus(), CMD_NEW_MACRO);
    EXPECT_EQ(mode.MacroState, 2);
    EXPECT_TRUE(M->IsFlagged());
    TMakro* macro = Macros().Last();
    ASSERT_TRUE(macro->NewMakroIsOkay());
    mode.MacroState = 0;
    mode.Reset2DragMode();

    // The run: two new points, one click each; the second click makes their midpoint.
    TGPoint* P = AddPoint(4, 4);
    TGPoint* Q = AddPoint(6, 2);
    host.macroNum = 0;
    host.macroStep = 0;
    macro->Reset(drawing.get());
    PrepareRunMacroRow(mode.CommandTable(), *drawing, 0, host.macroStep);
    ASSERT_TRUE(Enter(CMD_RUN_MACRO));
    mode.MacroState = 1;
    const int before = ValidCount();
    Click(P);
    EXPECT_EQ(mode.Modus(), CMD_RUN_MACRO);
    EXPECT_EQ(ValidCount(), before);
    Click(Q);
    EXPECT_EQ(mode.MacroState, 0);
    EXPECT_EQ(mode.Modus(), 0);
    std::vector<TGMiddlePt*> mids = ValidOf<TGMiddlePt>();
    ASSERT_EQ(mids.size(), 2u);
    EXPECT_NEAR(mids[1]->X, 5.0, 1e-9);
    EXPECT_NEAR(mids[1]->Y, 3.0, 1e-9);
    EXPECT_TRUE(ui.Messages().empty());
}

struct TargetCase {
    const char* name;
    int target;   // 0 a start object, 1 a free point no start object leads to, 2 the midpoint of a
                  // macro already in error
    const char* reason;
    const char* unknown;   // "" when the reason is all that is said
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class MacroTargetRefused : public MacroRecordRunTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(MacroTargetRefused, EndsTheRecordingWithItsReason)
{
    const TargetCase& c = GetParam();
    TGPoint* C = AddPoint(0, 3);
    StartRecording();
    Click(A);
    Click(B);
    mode.MacroState = 2;
    if (c.target == 2)
        Macros().Last()->MakroStatus = msBadStart;
    // The macro's own word on its fault comes first ("" in the table: that status's message).
    QStringList expected{c.reason[0] ? QString::fromUtf8(c.reason) : Macros().Last()->ErrorText(0)};
    if (c.unknown[0])
        expected << QString::fromUtf8(c.unknown);
    for (int i = 0; i < expected.size(); ++i)
        ui.ExpectMessage(ModalResult::OK);
    TGeoObj* const targets[] = {A, C, M};
    Click(targets[c.target]);
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.MacroState, 0);
    EXPECT_EQ(MessageTexts(), expected);
}

const TargetCase kTargetCases[] = {
    {"StartObject", 0, "Ein Objekt kann nicht gleichzeitig Start- und Zielobjekt sein !", ""},
    {"NotDerivable", 1,
     "Dieses Zielobjekt lässt sich nicht aus den Startobjekten ableiten !\r\nDie Makro-Aufzeichnung wird "
     "abgebrochen.",
     ""},
    {"OtherError", 2, "", "Es ist ein Makrofehler unbekannter Art aufgetreten.\r\nLöschen Sie das Makro und "
                          "erstellen Sie es neu !"},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroTargetRefused, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace exectest
