/*
 * Turns canned replies into HTTP traffic for a client under test. Start has to succeed before Url
 * gives a usable address, and Serve fills the table of replies by path. Accept ties a connection
 * to Read, which gathers bytes until the header is complete, logs the path, looks up the reply and
 * then writes it whole, hands it to Trickle or leaves it unanswered. The server works only while
 * events run, which WaitFor sees to.
 */
#pragma once
// A small HTTP server for the host's tests: on 127.0.0.1 only, a port the system picks, a bounded
// number of requests of bounded size. It answers the paths it was given and logs every request.
#include "support_main/HangLimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <utility>

namespace hosttest {

// Fields go by position: {200, "abc", "text/html", {}, 5000} sends three bytes under a declared
// length of 5000. A negative declaredLength stands for the body's own size.
struct TServed {
    // A constructor with defaults, so that a route names only the fields it needs.
    TServed(int status_ = 200, QByteArray body_ = {}, QByteArray type_ = "text/html", QByteArray location_ = {},
            qint64 declaredLength_ = -1, bool stall_ = false, int trickleMs_ = 0)
        : status(status_), body(std::move(body_)), type(std::move(type_)), location(std::move(location_)),
          declaredLength(declaredLength_), stall(stall_), trickleMs(trickleMs_)
    {
    }
    int status;
    QByteArray body;
    QByteArray type;
    QByteArray location;    // a redirect's target
    qint64 declaredLength;  // a Content-Length other than the body's
    bool stall;             // never answers
    int trickleMs;          // sends the body one byte every trickleMs
};

class THostTestServer : public QObject {
public:
    THostTestServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { Accept(); });
    }
    bool Start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    [[nodiscard]] QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void Serve(const QString& path, TServed reply) { m_routes.insert(path, std::move(reply)); }
    [[nodiscard]] const QStringList& Requests() const { return m_requests; }

private:
    // Counts logged requests over the server's whole life; once 200 are logged, a further one is
    // aborted and not logged.
    static constexpr int kMaxRequests = 200;
    static constexpr int kMaxHeader = 16 * 1024;

    void Accept()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }
    void Read(QTcpSocket* s)
    {
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        if (buffer.size() > kMaxHeader || m_requests.size() >= kMaxRequests) {
            s->abort();
            return;
        }
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // words holds copies, so the entry behind buffer can go now, but not before the line was
        // split.
        m_buffers.remove(s);
        // The query is dropped: /a?x=1 finds the route /a.
        const QString path = words.size() >= 2 ? QUrl(QString::fromLatin1(words[1])).path() : QString();
        m_requests.append(path);
        const auto it = m_routes.constFind(path);
        TServed reply = it != m_routes.constEnd() ? *it : TServed{404, "nicht da"};
        // The path is logged by now, so a test can wait for it in Requests() while the connection
        // stays open.
        if (reply.stall)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.type +
                          "\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size()) +
                          "\r\n";
        if (!reply.location.isEmpty())
            head += "Location: " + reply.location + "\r\n";
        if (reply.trickleMs > 0) {
            s->write(head + "\r\n");
            Trickle(s, reply.body, reply.trickleMs);
            return;
        }
        s->write(head + "\r\n" + reply.body);
        // Closes only once the pending bytes are written.
        s->disconnectFromHost();
    }
    static void Trickle(QTcpSocket* s, const QByteArray& body, int ms)
    {
        // A child of the socket, so the timer goes with it when the client hangs up early.
        auto* drip = new QTimer(s);
        QObject::connect(drip, &QTimer::timeout, s, [s, body, drip, sent = qsizetype(0)]() mutable {
            if (sent < body.size())
                s->write(body.mid(sent++, 1));
            // Checked in the same tick as the last byte; an empty body closes on the first tick.
            if (sent == body.size()) {
                drip->stop();
                s->disconnectFromHost();
            }
        });
        drip->start(ms);
    }

    QTcpServer m_server;
    QHash<QString, TServed> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_requests;
};

// Lets events run until done() holds or ms passed; the result of done().
inline bool WaitFor(const std::function<bool()>& done, int ms = planora::test::kHangLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked again, so that a condition met in the last pass before the limit still counts.
    return done();
}

} // namespace hosttest
