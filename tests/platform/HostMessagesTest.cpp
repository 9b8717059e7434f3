/*
 * Checks how numbered messages with two parameters reach a handler. send calls the handler at once
 * and returns its result, while post queues the message as a Qt event for later. The same Receiver
 * serves the Qt window and the recording window, which keeps posted messages until DeliverPosted
 * is called. The tests empty the Qt queue themselves with sendPostedEvents, so they need no
 * running event loop and know when each delivery happens.
 */
#include "platform/Errors.h"
#include "platform/HostMessages.h"
#include "platform/UiService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

using namespace planora;

namespace {

constexpr unsigned MSG_OBJ_COMMAND = 0x84BB;
constexpr unsigned MSG_GEO_COMMAND = 0x84BC;
constexpr unsigned MSG_GEO_LOADING = 0x8066;

// Records what it handles; can post from inside its handler, as a window does for menu clicks.
class Receiver : public HostMessageHandler {
public:
    std::vector<RecordingHostWindow::Message> handled;
    // Not owned; null means that the handler posts nothing.
    HostWindow* postBackTo = nullptr;
    bool throwError = false;

    MsgResult HandleHostMessage(unsigned msg, MsgParam w, MsgParam l) override
    {
        // Recorded before the throw and the post below, so a message whose handling fails is
        // counted too.
        handled.push_back({msg, w, l, false});
        if (throwError)
            throw EInvalidOperation(QStringLiteral("Befehl nicht möglich"));
        // Only MSG_OBJ_COMMAND is answered. The MSG_GEO_COMMAND posted here triggers no further
        // post, so delivery comes to an end.
        if (postBackTo && msg == MSG_OBJ_COMMAND)
            postBackTo->post(MSG_GEO_COMMAND, 0, 212);
        // The sum shows the sender that both parameters arrived and that the result came back: 259
        // + 3 = 262.
        return w + l;
    }
};

TEST(HostMessages, MessageNumbersMapIntoTheUserEventRange)
{
    for (unsigned msg : {MSG_GEO_LOADING, 0x84BAu, MSG_OBJ_COMMAND, 0x84C2u, 0u}) {
        const QEvent::Type type = HostMessageEventType(msg);
        EXPECT_GE(int(type), int(QEvent::User));
        EXPECT_LE(int(type), int(QEvent::MaxUser));
        // Mapping there and back has to give the same number, otherwise two messages could share
        // one event type.
        EXPECT_EQ(HostMessageFromEventType(type), int(msg));
    }
    // An event type outside the mapped messages gives -1, which no message number can be, as they
    // are unsigned.
    EXPECT_EQ(HostMessageFromEventType(QEvent::Paint), -1);
    // The limit itself is still valid; the first number above it throws.
    EXPECT_THROW(static_cast<void>(HostMessageEventType(MaxHostMessage + 1)), EInvalidOperation);
    EXPECT_NO_THROW(static_cast<void>(HostMessageEventType(MaxHostMessage)));
}

TEST(HostMessages, SendIsADirectCallPostRunsLater)
{
    Receiver receiver;
    QtHostWindow window(receiver);
    EXPECT_EQ(window.send(MSG_GEO_COMMAND, 259, 3), 262);
    ASSERT_EQ(receiver.handled.size(), 1u);

    ASSERT_TRUE(window.post(MSG_OBJ_COMMAND, 61, 0));
    ASSERT_TRUE(window.post(MSG_GEO_COMMAND, 0, 1));
    EXPECT_EQ(receiver.handled.size(), 1u);   // not inside the sender
    // Given the window, Qt sends only the events waiting for that window, in the order they were
    // posted.
    QCoreApplication::sendPostedEvents(&window);
    ASSERT_EQ(receiver.handled.size(), 3u);
    EXPECT_EQ(receiver.handled[1], (RecordingHostWindow::Message{MSG_OBJ_COMMAND, 61, 0, false}));
    EXPECT_EQ(receiver.handled[2], (RecordingHostWindow::Message{MSG_GEO_COMMAND, 0, 1, false}));
}

TEST(HostMessages, PostFromAHandlerDoesNotReenter)
{
    Receiver receiver;
    QtHostWindow window(receiver);
    receiver.postBackTo = &window;
    window.post(MSG_OBJ_COMMAND, 61, 0);
    QCoreApplication::sendPostedEvents(&window);
    // Picks up the follow-up message in case the first call left it in the queue.
    QCoreApplication::sendPostedEvents(&window);
    ASSERT_EQ(receiver.handled.size(), 2u);
    EXPECT_EQ(receiver.handled[1].msg, MSG_GEO_COMMAND);
    EXPECT_EQ(receiver.handled[1].lParam, 212);
}

TEST(HostMessages, MessagesToAClosedWindowAreDropped)
{
    Receiver receiver;
    auto window = std::make_unique<QtHostWindow>(receiver);
    window->post(MSG_OBJ_COMMAND, 61, 0);
    // Qt removes the pending events of an object when it is destroyed. The receiver outlives the
    // window, so a message that still came through would be recorded.
    window.reset();
    // Without an argument the events for all receivers are sent, so a message left behind would
    // show.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(receiver.handled.empty());
}

TEST(HostMessages, ErrorOfAPostedMessageBecomesAMessageBox)
{
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    // The answer must be set before the delivery, because the box is asked for inside
    // sendPostedEvents.
    ui.ExpectMessage(ModalResult::OK);
    Receiver receiver;
    receiver.throwError = true;
    QtHostWindow window(receiver);
    window.post(MSG_OBJ_COMMAND, 61, 0);
    QCoreApplication::sendPostedEvents(&window);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Befehl nicht möglich"));
    EXPECT_THROW(window.send(MSG_OBJ_COMMAND, 61, 0), EInvalidOperation);   // a sender sees it
}

TEST(HostMessages, RecordingWindowKeepsOrderAndDeliversOnRequest)
{
    RecordingHostWindow host;
    host.SetSendResult(5);
    // No handler is set yet; the result is the 5 given above, not the sum a Receiver would return.
    EXPECT_EQ(host.send(MSG_GEO_COMMAND, 259, 4), 5);
    host.post(MSG_OBJ_COMMAND, 113, 0);
    EXPECT_EQ(host.Messages().size(), 2u);
    EXPECT_TRUE(host.Messages()[1].posted);
    // Both messages are recorded, but only the posted one waits for delivery.
    EXPECT_EQ(host.Pending().size(), 1u);

    Receiver receiver;
    receiver.postBackTo = &host;
    host.SetHandler(&receiver);
    EXPECT_EQ(host.DeliverPosted(), 2);   // the message posted while delivering comes too
    ASSERT_EQ(receiver.handled.size(), 2u);
    // 113 belongs to the posted message; the earlier send with 259 is not delivered again.
    EXPECT_EQ(receiver.handled[0].wParam, 113);
    EXPECT_EQ(receiver.handled[1].msg, MSG_GEO_COMMAND);
    EXPECT_TRUE(host.Pending().empty());
    EXPECT_THROW(host.post(MaxHostMessage + 1, 0, 0), EInvalidOperation);
}

TEST(HostMessages, AbsentHostIgnoresMessages)
{
    // With no host the result is 0 for send and false for post, so callers need no null test of
    // their own.
    EXPECT_EQ(SendHostMessage(nullptr, MSG_GEO_COMMAND, 259, 3), 0);
    EXPECT_FALSE(PostHostMessage(nullptr, MSG_OBJ_COMMAND, 61, 0));
    RecordingHostWindow host;
    host.SetSendResult(9);
    EXPECT_EQ(SendHostMessage(&host, MSG_GEO_COMMAND, 259, 3), 9);
    EXPECT_TRUE(PostHostMessage(&host, MSG_OBJ_COMMAND, 61, 0));
    EXPECT_EQ(host.Messages().size(), 2u);
}

} // namespace
