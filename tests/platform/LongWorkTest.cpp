// Long work: one progress run per piece of work however its scopes nest, a stop that holds until
// the work ends, the way back that is work of its own after a stop, and the host messages and
// calls that wait for the end instead of acting on a drawing in the middle of it.
#include "platform/HostMessages.h"
#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

using namespace planora;

namespace {

class LongWorkTest : public ::testing::Test {
protected:
    ScriptedProgress ui;
    ProgressServiceGuard guard{ui};
};

// Steps until the first that answers false; their number (limit when none does).
int StepsUntilStopped(int limit)
{
    for (int i = 0; i < limit; ++i)
        if (!LongWorkStep(i, limit))
            return i + 1;
    return limit;
}

TEST_F(LongWorkTest, NestedScopesAreOneWorkAndAStopHoldsUntilItsEnd)
{
    EXPECT_TRUE(LongWorkStep(0, 1));   // no work: nothing to stop
    ui.ExpectStop(3);
    {
        const TLongWorkScope load(LongWorkKind::Load);
        {
            const TLongWorkScope update(LongWorkKind::Update);
            EXPECT_EQ(StepsUntilStopped(10), 3);
        }
        EXPECT_TRUE(LongWorkStopped());
        EXPECT_FALSE(LongWorkStep(0, 1));   // the rest of the load leaves off as well
    }
    EXPECT_FALSE(LongWorkRunning());
    EXPECT_FALSE(LongWorkStopped());
    ASSERT_EQ(ui.Runs().size(), 1u);
    const ScriptedProgress::Run& run = ui.Runs()[0];
    EXPECT_EQ(run.label, QStringLiteral("Zeichnung wird geladen ..."));
    EXPECT_EQ(run.steps, 3);
    EXPECT_TRUE(run.stopped);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(ui.PendingStops(), 0);
}

TEST_F(LongWorkTest, TheWayBackAfterAStopIsWorkOfItsOwn)
{
    ui.ExpectStop(2);
    const TLongWorkScope exporting(LongWorkKind::Export);
    EXPECT_EQ(StepsUntilStopped(10), 2);
    {
        // Inside running work an afresh scope joins it; after the stop it goes on by itself.
        const TLongWorkScope back(LongWorkKind::Update, TLongWorkScope::Start::Afresh);
        EXPECT_EQ(StepsUntilStopped(10), 10);
        EXPECT_FALSE(LongWorkStopped());
    }
    EXPECT_TRUE(LongWorkStopped());   // the export stays stopped
    ASSERT_EQ(ui.Runs().size(), 2u);
    EXPECT_EQ(ui.Runs()[0].label, QStringLiteral("Bild wird exportiert ..."));
    EXPECT_EQ(ui.Runs()[1].label, QStringLiteral("Zeichnung wird berechnet ..."));
    EXPECT_EQ(ui.Runs()[1].steps, 10);
    EXPECT_TRUE(ui.Runs()[1].ended);
}

class Receiver : public HostMessageHandler {
public:
    std::vector<unsigned> handled;
    MsgResult HandleHostMessage(unsigned msg, MsgParam, MsgParam) override
    {
        handled.push_back(msg);
        return 0;
    }
};

TEST_F(LongWorkTest, PostedMessagesAndDeferredCallsWaitForTheEndOfTheWork)
{
    Receiver receiver;
    QtHostWindow host(receiver);
    std::vector<int> calls;
    {
        const TLongWorkScope update(LongWorkKind::Update);
        host.post(0x84BC, 0, 1);
        host.post(0x84BB, 0, 2);
        EXPECT_TRUE(DeferWhileLongWork(&host, [&calls] { calls.push_back(1); }));
        // The progress window lets events run: the messages arrive and are kept.
        QCoreApplication::processEvents();
        EXPECT_TRUE(receiver.handled.empty());
        EXPECT_TRUE(calls.empty());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.handled, (std::vector<unsigned>{0x84BC, 0x84BB}));
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_FALSE(DeferWhileLongWork(&host, [&calls] { calls.push_back(2); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, std::vector<int>{1});   // with no work the caller goes on itself
}

} // namespace
