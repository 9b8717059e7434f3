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
    bool startAsTarget;   // else a free point no start object leads to
    const char* reason;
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
    ui.ExpectMessage(ModalResult::OK);
    ui.ExpectMessage(ModalResult::OK);
    Click(c.startAsTarget ? static_cast<TGeoObj*>(A) : C);
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.MacroState, 0);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(MessageTexts()[0], Macros().Last()->ErrorText(0));
    EXPECT_EQ(MessageTexts()[1], QString::fromUtf8(c.reason));
}

const TargetCase kTargetCases[] = {
    {"StartObject", true, "Ein Objekt kann nicht gleichzeitig Start- und Zielobjekt sein !"},
    {"NotDerivable", false,
     "Dieses Zielobjekt lässt sich nicht aus den Startobjekten ableiten !\r\nDie Makro-Aufzeichnung wird "
     "abgebrochen."},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroTargetRefused, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace exectest
