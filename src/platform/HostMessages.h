#pragma once
// Private window messages between the drawing, the timer, the dialogs and the window that hosts a
// drawing (the editor's main window or the viewer control). A sender holds a HostWindow* (the
// drawing's HostWinHandle) and either sends (a direct call that returns the handler's result) or
// posts (queued; the handler runs later from the event loop, never inside the sender).
//
// Posting uses QCoreApplication::postEvent with a HostMessageEvent whose QEvent::Type is
// QEvent::User + message number. The message numbers of this system (0x8066, 0x84BA..0x84C2) all
// fit below QEvent::MaxUser that way; a number that does not fit is refused with EInvalidOperation.
#include <QEvent>
#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

namespace planora {

using MsgParam = std::intptr_t;   // wParam and lParam
using MsgResult = std::intptr_t;

// The receiving side: the window's message handler.
class HostMessageHandler {
public:
    virtual ~HostMessageHandler() = default;
    virtual MsgResult HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam lParam) = 0;
};

// The sending side, as the drawing and the dialogs see their host window.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // Calls the handler now and returns its result.
    virtual MsgResult send(unsigned msg, MsgParam wParam, MsgParam lParam) = 0;
    // Queues the message; the handler runs later. Returns false when it could not be queued.
    virtual bool post(unsigned msg, MsgParam wParam, MsgParam lParam) = 0;
};

// Send and post to a host window that may be absent (a drawing without a window, in tests or
// while it is built): nothing happens, send answers 0 and post false.
inline MsgResult SendHostMessage(HostWindow* host, unsigned msg, MsgParam wParam, MsgParam lParam)
{
    return host ? host->send(msg, wParam, lParam) : 0;
}
inline bool PostHostMessage(HostWindow* host, unsigned msg, MsgParam wParam, MsgParam lParam)
{
    return host && host->post(msg, wParam, lParam);
}

// Largest message number that maps into the user event range.
inline constexpr unsigned MaxHostMessage = unsigned(QEvent::MaxUser) - unsigned(QEvent::User);
// The event type a posted message travels as; throws EInvalidOperation above MaxHostMessage.
[[nodiscard]] QEvent::Type HostMessageEventType(unsigned msg);
// The message number an event type in the user range stands for; -1 outside that range.
[[nodiscard]] int HostMessageFromEventType(QEvent::Type type) noexcept;

class HostMessageEvent : public QEvent {
public:
    HostMessageEvent(unsigned msg, MsgParam wParam, MsgParam lParam);
    [[nodiscard]] unsigned message() const noexcept { return m_msg; }
    [[nodiscard]] MsgParam wParam() const noexcept { return m_wParam; }
    [[nodiscard]] MsgParam lParam() const noexcept { return m_lParam; }

private:
    unsigned m_msg;
    MsgParam m_wParam;
    MsgParam m_lParam;
};

// A host window on the Qt event loop: send calls the handler directly, post queues a
// HostMessageEvent to this object. Posted messages still queued when the object is destroyed are
// dropped by Qt. An exception thrown by the handler of a posted message is caught here and shown
// through Ui() (no exception leaves a Qt event handler); for send it reaches the sender.
class QtHostWindow : public QObject, public HostWindow {
public:
    explicit QtHostWindow(HostMessageHandler& handler, QObject* parent = nullptr);
    MsgResult send(unsigned msg, MsgParam wParam, MsgParam lParam) override;
    bool post(unsigned msg, MsgParam wParam, MsgParam lParam) override;

protected:
    bool event(QEvent* e) override;

private:
    HostMessageHandler& m_handler;
};

// Test double: records every message; send answers with SendResult (or the handler, when one is
// set); posted messages wait in Pending() until DeliverPosted() hands them to the handler.
class RecordingHostWindow : public HostWindow {
public:
    struct Message {
        unsigned msg;
        MsgParam wParam;
        MsgParam lParam;
        bool posted;
        bool operator==(const Message&) const = default;
    };

    MsgResult send(unsigned msg, MsgParam wParam, MsgParam lParam) override;
    bool post(unsigned msg, MsgParam wParam, MsgParam lParam) override;

    void SetHandler(HostMessageHandler* handler) { m_handler = handler; }
    void SetSendResult(MsgResult result) { m_sendResult = result; }
    // Every message in the order sent or posted.
    [[nodiscard]] const std::vector<Message>& Messages() const noexcept { return m_messages; }
    // Posted messages not yet delivered.
    [[nodiscard]] const std::vector<Message>& Pending() const noexcept { return m_pending; }
    // Delivers the pending messages to the handler (also those posted while delivering); returns
    // how many were delivered. Without a handler they are dropped.
    int DeliverPosted();
    void Clear();

private:
    HostMessageHandler* m_handler = nullptr;
    MsgResult m_sendResult = 0;
    std::vector<Message> m_messages;
    std::vector<Message> m_pending;
};

} // namespace planora
