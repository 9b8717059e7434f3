#include "platform/HostMessages.h"
#include "platform/LongWork.h"

#include "platform/Errors.h"
#include "platform/PlatformTexts.h"
#include "platform/UiService.h"

#include <QCoreApplication>

namespace planora {

QEvent::Type HostMessageEventType(unsigned msg)
{
    if (msg > MaxHostMessage)
        throw EInvalidOperation(QStringLiteral("Host message %1 outside the event range").arg(msg));
    return static_cast<QEvent::Type>(QEvent::User + static_cast<int>(msg));
}

int HostMessageFromEventType(QEvent::Type type) noexcept
{
    const int t = static_cast<int>(type);
    return t >= QEvent::User && t <= QEvent::MaxUser ? t - QEvent::User : -1;
}

HostMessageEvent::HostMessageEvent(unsigned msg, MsgParam wParam, MsgParam lParam)
    : QEvent(HostMessageEventType(msg)), m_msg(msg), m_wParam(wParam), m_lParam(lParam)
{
}

// ---- QtHostWindow ----

namespace {
// Shows the error of a posted message's handler. A scripted UI in a test has recorded an
// unexpected call already; it must not escape the event loop.
void ReportHandlerError(const QString& text)
{
    try {
        Ui().ShowError(text);
    } catch (const UnexpectedUiCall&) {
    }
}
} // namespace

QtHostWindow::QtHostWindow(HostMessageHandler& handler, QObject* parent) : QObject(parent), m_handler(handler) {}

MsgResult QtHostWindow::send(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    return m_handler.HandleHostMessage(msg, wParam, lParam);
}

bool QtHostWindow::post(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    QCoreApplication::postEvent(this, new HostMessageEvent(msg, wParam, lParam));
    return true;
}

namespace {
// Long work lets events run from its progress window: a message that acts on the drawing waits
// for the work's end, in the order it came.
void HandleWhenNoLongWork(QObject* window, HostMessageHandler& handler, unsigned msg, MsgParam wParam,
                          MsgParam lParam)
{
    if (DeferWhileLongWork(window, [window, &handler, msg, wParam, lParam] {
            HandleWhenNoLongWork(window, handler, msg, wParam, lParam);
        }))
        return;
    try {
        handler.HandleHostMessage(msg, wParam, lParam);
    } catch (const PlanoraError& error) {
        ReportHandlerError(error.message());
    } catch (const UnexpectedUiCall&) {
        // recorded by the scripted UI of the test
    } catch (const std::exception& error) {
        ReportHandlerError(PlatformText(PT_UNEXPECTED_ERROR).replace(QStringLiteral("%s"),
                                                                     QString::fromLocal8Bit(error.what())));
    }
}
} // namespace

// A message that arrives while long work runs is handled after the work.
bool QtHostWindow::event(QEvent* e)
{
    auto* message = dynamic_cast<HostMessageEvent*>(e);
    if (!message)
        return QObject::event(e);
    HandleWhenNoLongWork(this, m_handler, message->message(), message->wParam(), message->lParam());
    return true;
}

// ---- RecordingHostWindow ----

MsgResult RecordingHostWindow::send(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    m_messages.push_back(Message{msg, wParam, lParam, false});
    return m_handler ? m_handler->HandleHostMessage(msg, wParam, lParam) : m_sendResult;
}

bool RecordingHostWindow::post(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    static_cast<void>(HostMessageEventType(msg));   // the same range check as the Qt window
    m_messages.push_back(Message{msg, wParam, lParam, true});
    m_pending.push_back(m_messages.back());
    return true;
}

int RecordingHostWindow::DeliverPosted()
{
    int delivered = 0;
    while (!m_pending.empty()) {
        const Message m = m_pending.front();
        m_pending.erase(m_pending.begin());
        if (m_handler) {
            m_handler->HandleHostMessage(m.msg, m.wParam, m.lParam);
            ++delivered;
        }
    }
    return delivered;
}

void RecordingHostWindow::Clear()
{
    m_messages.clear();
    m_pending.clear();
}

} // namespace planora
