// The host's fetcher against a server in the test: caps, redirects within the origin, the page
// budget, a stalled transfer, downloads into the viewer's cache folder and cancelled fetches.
#include "HostTestServer.h"
#include "support_main/HangLimit.h"

#include "viewer/host/HostFetcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using namespace hosttest;
using namespace planora;

namespace {

// Two servers on the same address are two origins, because their ports differ. The pages set in
// these tests belong to server; other stands for the foreign site.
class PlanoraXHostFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(other.Start());
    }
    // Makes the callback's answer a return value. A refused fetch (id 0) gives a default result at
    // once, so an empty optional means that no answer came within the hang limit.
    std::optional<THostFetchResult> Fetch(THostFetcher& fetcher, const QUrl& url, qint64 limit)
    {
        std::optional<THostFetchResult> result;
        if (fetcher.Fetch(url, limit, [&](const THostFetchResult& r) { result = r; }) == 0)
            return THostFetchResult{};
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(WaitFor([&] { return result.has_value(); })) << url.toString().toStdString();
        return result;
    }

    THostTestServer server;
    THostTestServer other;
};

QByteArray Bytes(int n) { return QByteArray(n, 'x'); }

} // namespace

TEST_F(PlanoraXHostFetch, FetchesWithinItsCapsFromThePagesOriginOnly)
{
    server.Serve(QStringLiteral("/small"), {200, Bytes(100)});
    // One byte above the limit of 1000 used below.
    server.Serve(QStringLiteral("/big"), {200, Bytes(1001)});
    server.Serve(QStringLiteral("/lying"), {200, Bytes(10), "text/html", {}, 5000});
    server.Serve(QStringLiteral("/missing"), {404, "weg"});
    // Builds the chain /r0 to /r1 and so on up to /r6. Starting at /r1 takes five redirects to
    // reach the end, starting at /r0 takes six.
    for (int i = 0; i < 6; ++i)
        server.Serve(QStringLiteral("/r%1").arg(i), {302, {}, "text/html", QStringLiteral("/r%1").arg(i + 1).toLatin1()});
    server.Serve(QStringLiteral("/r6"), {200, "end"});
    server.Serve(QStringLiteral("/away"), {302, {}, "text/html", other.Url(QStringLiteral("/small")).toEncoded()});
    // The foreign server has a good answer ready, so /away cannot fail merely because its target
    // is missing.
    other.Serve(QStringLiteral("/small"), {200, Bytes(100)});

    THostFetcher fetcher;
    fetcher.SetPage(server.Url(QStringLiteral("/seite.html")));
    struct Case { const char* path; qint64 limit; bool ok; QByteArray body; };
    const Case cases[] = {
        {"/small", 1000, true, Bytes(100)},
        {"/big", 1000, false, {}},
        {"/lying", 1000, false, {}},     // a declared length above the cap ends it at once
        {"/missing", 1000, false, {}},
        {"/r1", 1000, true, "end"},      // five redirects within the origin
        {"/r0", 1000, false, {}},        // six
        {"/away", 1000, false, {}},      // a redirect to another origin
    };
    for (const Case& c : cases) {
        const auto r = Fetch(fetcher, server.Url(QString::fromLatin1(c.path)), c.limit);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->ok, c.ok) << c.path;
        EXPECT_EQ(r->data, c.body) << c.path;
    }
    // The redirect has to be refused before a request goes out, not after the foreign answer came
    // in.
    EXPECT_TRUE(other.Requests().isEmpty());
    // An id of 0 means that the fetch was refused at the call and nothing was started.
    EXPECT_EQ(fetcher.Fetch(other.Url(QStringLiteral("/small")), 1000, [](const THostFetchResult&) {}), 0u);
    EXPECT_EQ(fetcher.Fetch(QUrl(QStringLiteral("file:///etc/passwd")), 1000, [](const THostFetchResult&) {}), 0u);
    // With no page set there is no origin to compare with, so even the address that worked above
    // is refused.
    THostFetcher noPage;
    EXPECT_EQ(noPage.Fetch(server.Url(QStringLiteral("/small")), 1000, [](const THostFetchResult&) {}), 0u);
}

TEST_F(PlanoraXHostFetch, APageStaysWithinItsBudgetUntilTheNextPage)
{
    server.Serve(QStringLiteral("/a"), {200, Bytes(600)});
    THostFetchLimits limits;
    // Both fetches ask for 600 bytes with a limit of 1000 each, which either would pass alone.
    // Together they need 1200, so the second one breaks the page's budget.
    limits.perPage = 1000;
    THostFetcher fetcher(nullptr, limits);
    fetcher.SetPage(server.Url(QStringLiteral("/seite.html")));
    EXPECT_TRUE(Fetch(fetcher, server.Url(QStringLiteral("/a")), 1000)->ok);
    EXPECT_FALSE(Fetch(fetcher, server.Url(QStringLiteral("/a")), 1000)->ok);
    std::optional<QString> drawing;   // the control's drawings are not the page's
    ASSERT_NE(fetcher.Download(server.Url(QStringLiteral("/a")), [&](const QString& p) { drawing = p; }), 0u);
    ASSERT_TRUE(WaitFor([&] { return drawing.has_value(); }));
    EXPECT_FALSE(drawing->isEmpty());
    // The cache folder is shared by the tests of this process, and some of them expect it to be
    // empty.
    QFile::remove(*drawing);
    // Same origin, new page: the 600 bytes are counted from zero again and fit.
    fetcher.SetPage(server.Url(QStringLiteral("/seite2.html")));
    EXPECT_TRUE(Fetch(fetcher, server.Url(QStringLiteral("/a")), 1000)->ok);
}

TEST_F(PlanoraXHostFetch, AStalledTransferTimesOut)
{
    server.Serve(QStringLiteral("/stall"), {200, {}, "text/html", {}, -1, true});
    THostFetchLimits limits;
    limits.timeoutMs = 300;
    THostFetcher fetcher(nullptr, limits);
    fetcher.SetPage(server.Url(QStringLiteral("/")));
    const auto r = Fetch(fetcher, server.Url(QStringLiteral("/stall")), 1000);
    // Two separate checks: that an answer came at all, and then that it reports failure.
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
}

// One byte at a time keeps the transfer timeout from firing; the drawing's deadline ends it.
TEST_F(PlanoraXHostFetch, ATricklingDownloadEndsAtItsDeadline)
{
    TServed slow{200, QByteArray(2000, 'x'), "application/octet-stream"};
    slow.trickleMs = 50;   // a hundred seconds for the whole body
    server.Serve(QStringLiteral("/langsam.geo"), slow);
    THostFetchLimits limits;
    // Forty times the 50 ms between two bytes, so the transfer never looks stalled and the 500 ms
    // deadline is what has to end it.
    limits.timeoutMs = 2000;
    limits.drawingDeadlineMs = 500;
    THostFetcher fetcher(nullptr, limits);
    fetcher.SetPage(server.Url(QStringLiteral("/seite.html")));
    std::optional<QString> path;
    QElapsedTimer clock;
    clock.start();
    ASSERT_NE(fetcher.Download(server.Url(QStringLiteral("/langsam.geo")), [&](const QString& p) { path = p; }), 0u);
    ASSERT_TRUE(WaitFor([&] { return path.has_value(); }, planora::test::kHangLimitMs));
    // An empty path is how a download reports failure.
    EXPECT_EQ(*path, QString());
    if (!path->isEmpty())
        QFile::remove(*path);
    // A little below the 500 ms deadline, to leave room for timer inaccuracy. The upper bound is
    // far below the 100 seconds the whole body would take, so a download that ran to its end fails
    // here.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(fetcher.Running(), 0);
    // Some bytes had arrived before the deadline; no partial file may stay behind.
    EXPECT_TRUE(QDir(HostCacheFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(PlanoraXHostFetch, DownloadsGoIntoTheCacheFolderAndCancelledOnesNeverAnswer)
{
    server.Serve(QStringLiteral("/d.geo"), {200, "<drawing/>", "application/octet-stream"});
    server.Serve(QStringLiteral("/stall"), {200, {}, "text/html", {}, -1, true});
    THostFetcher fetcher;
    fetcher.SetPage(server.Url(QStringLiteral("/seite.html")));
    std::optional<QString> path;
    ASSERT_NE(fetcher.Download(server.Url(QStringLiteral("/d.geo")), [&](const QString& p) { path = p; }), 0u);
    ASSERT_TRUE(WaitFor([&] { return path.has_value(); }));
    // Both sides are made absolute, so that the comparison does not depend on how the folder is
    // written.
    EXPECT_EQ(QFileInfo(*path).absolutePath(), QFileInfo(HostCacheFolder()).absoluteFilePath());
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<drawing/>"));
    // Has to go before the check further down that the folder is empty.
    file.remove();

    // Without the reset the next wait would end at once on the first download's path.
    path.reset();
    // No route has this name, so the server answers 404; that gives an empty path and leaves no
    // file.
    ASSERT_NE(fetcher.Download(server.Url(QStringLiteral("/none.geo")), [&](const QString& p) { path = p; }), 0u);
    ASSERT_TRUE(WaitFor([&] { return path.has_value(); }));
    EXPECT_EQ(*path, QString());
    EXPECT_TRUE(QDir(HostCacheFolder()).entryList(QDir::Files).isEmpty());

    bool called = false;
    const quint64 id = fetcher.Download(server.Url(QStringLiteral("/stall")), [&](const QString&) { called = true; });
    // Waits until the request has reached the server, so that Cancel meets a transfer under way
    // and not one still to be sent.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().contains(QStringLiteral("/stall")); }));
    fetcher.Cancel(id);
    EXPECT_EQ(fetcher.Running(), 0);
    // Gives an answer that was already queued the chance to arrive; without these passes the check
    // below would hold even if Cancel let it through.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
