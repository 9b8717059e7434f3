// The road from DataFile to a drawing with a fake downloader and the timer stepped: the page
// parameter, which names are fetched, read or refused, the cache file's end, bounded retries,
// another origin, a put or a destruction during a download, the reader's results.
#include "PlanoraXTestEnv.h"
#include "support_main/TestPaths.h"

#include "constructions/GImage.h"
#include "model/GTermObj.h"
#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"
#include "viewer/planorax3.h"
#include "mainwin/shared/CommandTable.h"
#include "math/TermLimits.h"
#include "support_main/TestPaths.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QFileInfo>
#include <QUrl>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>

using namespace viewertest;

namespace {

class PlanoraXLoad : public PlanoraXEnv {
protected:
    // A drawing with an element the reader does not know: it tells so in a box.
    QString DrawingWithABox()
    {
        QFile f(WriteDrawing(QStringLiteral("alt.geo"), 2));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        text.replace("</objlist>", "<Zauberding id=\"40\" name=\"Z\" /></objlist>");
        return WriteBytes(QStringLiteral("alt2.geo"), text);
    }
};

// Runs whileOpen once when the first box opens.
class BoxUi : public ScriptedUiService {
public:
    std::function<void()> whileOpen;
    ModalResult ShowMessage(const MessageBoxRequest& request) override
    {
        if (auto f = std::exchange(whileOpen, nullptr))
            f();
        return ScriptedUiService::ShowMessage(request);
    }
};

} // namespace

TEST_F(PlanoraXLoad, PageParameterIsLookedForInThePagesFolder)
{
    struct Case {
        const char* page;
        const char* param;
        const char* dataFile;
    };
    const Case cases[] = {
        {"http://schule.example/kurs/seite.html", "sub/aufgabe1.geo", "http://schule.example/kurs/aufgabe1.geo"},
        {"http://schule.example/kurs/seite.html", "aufgabe1.geo", "http://schule.example/kurs/aufgabe1.geo"},
        {"file:///srv/kurs/seite.html", "..\\geheim\\a.geo", "file:///srv/kurs/a.geo"},
        {"", "sub/aufgabe1.geo", ""},   // not in a browser: unchanged
    };
    for (const Case& c : cases) {
        site.page = QString::fromLatin1(c.page);
        MakeControl();
        control->LoadPropertyBag({{QStringLiteral("DataFile"), QString::fromLatin1(c.param)}});
        EXPECT_TRUE(control->IsInsideIE()) << c.param;
        EXPECT_EQ(control->Get_DataFile(), QString::fromLatin1(c.dataFile)) << c.page;
        EXPECT_EQ(control->HTMLPage(), QString::fromLatin1(c.page));
    }
}

TEST_F(PlanoraXLoad, NamesAreClassifiedBySchemeInAnyCase)
{
    struct Case {
        const char* name;
        const char* page;
        TDataSourceKind kind;
    };
    const Case cases[] = {
        {"http://h/a.geo", "", TDataSourceKind::Web},
        {"HTTP://h/a.geo", "", TDataSourceKind::Web},
        {"https://h/a.geo", "", TDataSourceKind::Web},
        {"file:///tmp/a.geo", "", TDataSourceKind::Local},
        {"FILE:///tmp/a.geo", "", TDataSourceKind::Local},
        {"/tmp/http:/a.geo", "", TDataSourceKind::Local},   // a path that only holds "http:"
        {"a.geo", "", TDataSourceKind::Local},
        {"C:\\kurs\\a.geo", "", TDataSourceKind::Local},
        {"ftp://h/a.geo", "", TDataSourceKind::Refused},
        {"javascript:alert(1)", "", TDataSourceKind::Refused},
        {"http:///a.geo", "", TDataSourceKind::Refused},    // no host
        {"", "", TDataSourceKind::None},
        // On a web page: its origin only, and no local file.
        {"http://h/b/a.geo", "http://h/a/seite.html", TDataSourceKind::Web},
        {"http://h:80/b/a.geo", "http://H/a/seite.html", TDataSourceKind::Web},
        {"http://h:8080/a.geo", "http://h/seite.html", TDataSourceKind::Refused},
        {"https://h/a.geo", "http://h/seite.html", TDataSourceKind::Refused},
        {"http://other/a.geo", "http://h/seite.html", TDataSourceKind::Refused},
        {"/etc/passwd", "http://h/seite.html", TDataSourceKind::Refused},
        {"file:///etc/passwd", "https://h/seite.html", TDataSourceKind::Refused},
        // On a file page: no web address.
        {"http://h/a.geo", "file:///srv/seite.html", TDataSourceKind::Refused},
        {"file:///srv/a.geo", "file:///srv/seite.html", TDataSourceKind::Local},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDataFile(QString::fromLatin1(c.name), QString::fromLatin1(c.page)).kind, c.kind)
            << c.name << " on " << c.page;
    EXPECT_EQ(ClassifyDataFile(QStringLiteral("file:///tmp/a%20b.geo"), QString()).localPath,
              QStringLiteral("/tmp/a b.geo"));
}

// A first "save as" starts beside the drawing read in place, else beside a page on this computer,
// never in the folder of the program that hosts the control.
TEST(PlanoraXSaveFolder, IsTheDrawingsOrThePagesFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QFileInfo(dir.path()).absoluteFilePath();
    const QString page = QUrl::fromLocalFile(folder + QStringLiteral("/seite.html")).toString();
    const QString file = QUrl::fromLocalFile(folder + QStringLiteral("/a.geo")).toString();
    struct Case {
        QString name;
        QString page;
        QString folder;
    };
    const Case cases[] = {
        {folder + QStringLiteral("/a.geo"), QString(), folder},
        {file, page, folder},
        {file, QString(), folder},
        {QStringLiteral("http://h/a.geo"), page, folder},                    // refused there: the page's
        {QStringLiteral("http://h/a.geo"), QStringLiteral("http://h/s.html"), QString()},
        {QStringLiteral("/gibt/es/nicht/a.geo"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFolderFor(c.name, c.page), c.folder) << c.name.toStdString() << " on " << c.page.toStdString();
}

TEST_F(PlanoraXLoad, ADownloadedFileIsReadAndRemovedALocalOneKept)
{
    const QString file = WriteDrawing(QStringLiteral("d.geo"), 4, QStringLiteral("797A"));
    Load(QStringLiteral("http://schule.example/d.geo"));
    ASSERT_EQ(site.downloads.size(), std::size_t(1));
    EXPECT_EQ(site.downloads[0].url, QStringLiteral("http://schule.example/d.geo"));
    EXPECT_TRUE(control->Downloading());
    EXPECT_EQ(Drawing(), nullptr);
    const QString cached = site.Deliver(0, file);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_EQ(Drawing()->Count() > 4, true);
    EXPECT_FALSE(QFile::exists(cached));
    EXPECT_TRUE(CacheFiles().isEmpty());
    EXPECT_EQ(ButtonTags(), (std::vector<int>{121, 122}));
    EXPECT_TRUE(control->ErrorMessage().isEmpty());

    // file: and a plain path read in place and keep the file.
    for (const QString& name : {QUrl::fromLocalFile(file).toString(), file}) {
        control->Set_DataFile(QString());
        Load(name);
        ASSERT_NE(Drawing(), nullptr) << name.toStdString();
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_EQ(site.downloads.size(), std::size_t(1));
}

TEST_F(PlanoraXLoad, AFailedReadRemovesTheDownloadAndIsNotRetried)
{
    const QString broken = WriteBytes(QStringLiteral("x.geo"), QByteArray("keine Zeichnung"));
    Load(QStringLiteral("http://h/x.geo"));
    const QString cached = site.Deliver(0, broken);
    EXPECT_FALSE(QFile::exists(cached));
    EXPECT_EQ(Drawing(), nullptr);
    EXPECT_EQ(control->ErrCode(), 8);
    EXPECT_EQ(control->ErrorMessage(), QStringLiteral("Die Datei \"http://h/x.geo\"\r\nkonnte nicht gefunden werden!"));
    EXPECT_FALSE(control->RetryTimer().isActive());
    // Later paints do not arm another load.
    control->DrawWin()->repaint();
    EXPECT_NE(control->CommandExecuter()->GeoTimer().Status(), TGeoTimer::tsLoading);
}

TEST_F(PlanoraXLoad, RetriesAreBoundedThenTheNoDataTextStays)
{
    struct Case {
        const char* name;
        bool web;
    };
    for (const Case& c : {Case{"fehlt.geo", false}, Case{"http://h/fehlt.geo", true}}) {
        MakeControl();
        site.downloads.clear();
        const QString name = c.web ? QString::fromLatin1(c.name) : dir.filePath(QString::fromLatin1(c.name));
        Load(name);
        std::vector<int> delays;
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (c.web && !site.downloads.empty() && site.downloads.back().done)
                site.Deliver(site.downloads.size() - 1, QString());   // the download fails
            const int d = Retry();
            if (d == 0)
                break;
            delays.push_back(d);
        }
        if (c.web && !site.downloads.empty() && site.downloads.back().done)
            site.Deliver(site.downloads.size() - 1, QString());
        EXPECT_EQ(delays, (std::vector<int>{250, 1000, 4000})) << c.name;
        EXPECT_EQ(control->ErrorMessage(), QStringLiteral("Keine Daten gefunden!")) << c.name;
        EXPECT_FALSE(control->RetryTimer().isActive());
        if (c.web) {
            EXPECT_EQ(site.downloads.size(), std::size_t(4));
        }
        // A paint does not start the attempts again; a new name does.
        control->DrawWin()->repaint();
        EXPECT_NE(control->CommandExecuter()->GeoTimer().Status(), TGeoTimer::tsLoading) << c.name;
        Load(WriteDrawing(QStringLiteral("da.geo")));
        EXPECT_NE(Drawing(), nullptr) << c.name;
    }
}

TEST_F(PlanoraXLoad, ResetTriesAgainAfterTheAttemptsGaveUp)
{
    const QString name = dir.filePath(QStringLiteral("spaeter.geo"));
    Load(name);
    while (Retry() != 0) {
    }
    EXPECT_EQ(Drawing(), nullptr);
    QFile::copy(WriteDrawing(QStringLiteral("vorlage.geo")), name);
    control->MainMenuItems().Zurcksetzen1->trigger();
    EXPECT_NE(Drawing(), nullptr);
    EXPECT_TRUE(control->ErrorMessage().isEmpty());
}

TEST_F(PlanoraXLoad, AnotherOriginIsNotFetched)
{
    site.page = QStringLiteral("http://schule.example/kurs/seite.html");
    MakeControl();
    const QString local = WriteDrawing(QStringLiteral("l.geo"));
    for (const QString& name : {QStringLiteral("http://boese.example/a.geo"), QStringLiteral("https://schule.example/a.geo"),
                                local, QUrl::fromLocalFile(local).toString()}) {
        control->Set_DataFile(name);
        Tick();
        EXPECT_TRUE(site.downloads.empty()) << name.toStdString();
        EXPECT_EQ(Drawing(), nullptr) << name.toStdString();
        EXPECT_EQ(control->ErrorMessage(),
                  QStringLiteral("Die Datei \"%1\"\r\nkonnte nicht geladen werden.").arg(name)) << name.toStdString();
        EXPECT_FALSE(control->RetryTimer().isActive());
    }
    Load(QStringLiteral("http://schule.example/kurs/a.geo"));
    EXPECT_EQ(site.downloads.size(), std::size_t(1));
}

TEST_F(PlanoraXLoad, APutDuringADownloadCancelsIt)
{
    for (const bool hostCancels : {true, false}) {
        site.withCancel = hostCancels;
        site.downloads.clear();
        site.cancels = 0;
        MakeControl();
        const QString first = WriteDrawing(QStringLiteral("eins.geo"), 2);
        const QString second = WriteDrawing(QStringLiteral("zwei.geo"), 5);
        Load(QStringLiteral("http://h/eins.geo"));
        Load(QStringLiteral("http://h/zwei.geo"));
        ASSERT_EQ(site.downloads.size(), std::size_t(2));
        EXPECT_EQ(site.cancels, hostCancels ? 1 : 0);
        // A late completion of the first goes nowhere, and its file goes.
        const QString late = site.Deliver(0, first);
        EXPECT_EQ(Drawing(), nullptr);
        EXPECT_FALSE(QFile::exists(late));
        site.Deliver(1, second);
        ASSERT_NE(Drawing(), nullptr);
        EXPECT_EQ(control->Get_DataFile(), QStringLiteral("http://h/zwei.geo"));
        EXPECT_TRUE(CacheFiles().isEmpty());
    }
}

TEST_F(PlanoraXLoad, DestructionUnderADownload)
{
    for (const bool hostCancels : {true, false}) {
        site.withCancel = hostCancels;
        site.downloads.clear();
        site.cancels = 0;
        MakeControl();
        Load(QStringLiteral("http://h/eins.geo"));
        ASSERT_EQ(site.downloads.size(), std::size_t(1));
        control.reset();
        EXPECT_EQ(site.cancels, hostCancels ? 1 : 0);
        const QString late = site.Deliver(0, WriteDrawing(QStringLiteral("eins.geo")));
        EXPECT_FALSE(QFile::exists(late));
        MakeControl();
    }
}

TEST_F(PlanoraXLoad, TheReadersResultsDecideTheText)
{
    struct Case {
        int code;
        const char* starts;
    };
    const Case cases[] = {
        {1, "Die automatische Größenkorrektur"},
        {2, "Die Datei \"n.geo\"\r\nkonnte nicht geladen werden."},
        {4, "Die Datei \"n.geo\"\r\nhat ein unbekanntes Format."},
        {8, "Die Datei \"n.geo\"\r\nkonnte nicht gefunden werden!"},
        {64, "Die Datei \"n.geo\"\r\nenthält keine korrekten Planora-Daten (Header unlesbar)!"},
        {3, "Die Datei \"n.geo\"\r\nenthält keine korrekten"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(LoadErrorText(c.code, QStringLiteral("n.geo")).startsWith(QString::fromUtf8(c.starts))) << c.code;
    // The format text names the product's web site.
    EXPECT_TRUE(LoadErrorText(4, QStringLiteral("n.geo"))
                    .contains(QStringLiteral("\r\nhttps://planora.example.org nach, ob es dort nicht ein Update für")));
    EXPECT_TRUE(LoadErrorText(0, QStringLiteral("n.geo")).isEmpty());
}

TEST_F(PlanoraXLoad, ADrawingWithATermThatDoesNotCompileKeepsItAndSaysSo)
{
    // A term that does not compile stays, invalid, and the reader's box names it; the rest is
    // shown with its tool bar.
    const QString path = WriteDrawing(QStringLiteral("faulty.geo"), 3, QStringLiteral("79"), [](TGeoObjListe& D) {
        TGeoObj* T = D.InsertObject(NewGeoObj<TGTermObj>(&D, QStringLiteral("2+"), QString(), true, true));
        T->PatchName(QStringLiteral("T9"));
    });
    ui.ExpectMessage(ModalResult::OK);
    Load(path);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_EQ(control->ErrCode(), 0);
    EXPECT_TRUE(control->ErrorMessage().isEmpty());
    EXPECT_EQ(ButtonTags(), std::vector<int>{121});
    const TGeoObj* T = Drawing()->GetGeoObjByName(QStringLiteral("T9"));
    ASSERT_NE(T, nullptr);
    EXPECT_FALSE(T->DataValid());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral("Der Term dieses Objekts"))) << ui.Messages()[0].text.toStdString();
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\nT9\r\n"))) << ui.Messages()[0].text.toStdString();
}

// A macro or a group condition that cannot be read is named in the reader's box, never counted as
// an object that was not read; the drawing loads whole.
TEST_F(PlanoraXLoad, AnUnreadableMacroOrGroupConditionIsNamed)
{
    const struct {
        const char* file;
        const char* named;
        int objects;
    } cases[] = {
        {"unreadable-macro-in-a-drawing.geo", ":\r\nM1", 7},
        {"group-condition-that-does-not-compile.geo", ":\r\n\"Kaputt\"", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        Load(planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(c.file));
        ASSERT_NE(Drawing(), nullptr);
        EXPECT_EQ(control->ErrCode(), 0);
        EXPECT_EQ(Drawing()->Count(), c.objects);
        ASSERT_EQ(ui.Messages().size(), 1u);
        const QString& shown = ui.Messages()[0].text;
        EXPECT_TRUE(shown.contains(QLatin1String(c.named))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Objekten erfolgreich"))) << shown.toStdString();
    }
}

// The reader's first update is the one for the window: a loaded drawing is computed once.
TEST_F(PlanoraXLoad, ALoadedDrawingIsComputedOnce)
{
    const QString path = WriteDrawing(QStringLiteral("terme.geo"), 2, QString(), [](TGeoObjListe& D) {
        for (int i = 0; i < 6; ++i)
            D.InsertObject(NewGeoObj<TGTermObj>(&D, QStringLiteral("sin(%1)+%1^2").arg(i), QString(), true, true));
    });
    std::unique_ptr<TGeoObjListe> probe = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoFile(path, probe, vt), 0);
    const std::int64_t reading = probe->Terms().WorkBudget().evaluated;   // a new drawing counts from 0
    ASSERT_GT(reading, 0);
    Load(path);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_EQ(Drawing()->Terms().WorkBudget().evaluated, reading);
}

// Drawings whose term or graphs name a distance or an angle without the measurement the file would
// hold load as the editor reads them: no fault, the term valid.
TEST_F(PlanoraXLoad, TermsWithoutTheirMeasurementsLoadValid)
{
    const struct {
        const char* name;
        const char* owner;
    } cases[] = {{"term-distance-without-its-measurement.geo", "T1"},
                 {"graph-distance-without-its-measurement.geo", "g2"},
                 {"graph-angle-without-its-measurement.geo", "g1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(c.name));
        ASSERT_NE(Drawing(), nullptr);
        EXPECT_EQ(control->ErrCode(), 0);
        const TGeoObj* owner = Drawing()->GetGeoObjByName(QLatin1String(c.owner));
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(owner->DataValid());
    }
}

TEST_F(PlanoraXLoad, OversizedAndNonHexToolStrings)
{
    // Beyond the size limit nothing is read and nothing retried.
    const QString big = dir.filePath(QStringLiteral("gross.geo"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxDrawingBytes + 1));
    }
    Load(big);
    EXPECT_EQ(Drawing(), nullptr);
    EXPECT_EQ(control->ErrCode(), 8);
    EXPECT_FALSE(control->RetryTimer().isActive());
    // A tool string with pairs that are no numbers still loads.
    Load(WriteDrawing(QStringLiteral("hex.geo"), 2, QStringLiteral("797AG1")));
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_TRUE(control->ErrorMessage().isEmpty());
    EXPECT_EQ(ButtonTags(), (std::vector<int>{121, 122}));
}

TEST_F(PlanoraXLoad, SetSquareIsDroppedOnLoad)
{
    const QString path = WriteDrawing(QStringLiteral("sq.geo"), 2, QString(), [](TGeoObjListe& D) {
        auto S = std::make_unique<TGSetsquare>();
        S->Init(&D, true);
        D.InsertObject(std::move(S));
    });
    std::unique_ptr<TGeoObjListe> probe = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoFile(path, probe, vt), 0);
    TGeoObj* square = nullptr;
    ASSERT_TRUE(probe->HasSetsquare(square));
    Load(path);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_FALSE(Drawing()->HasSetsquare(square));
    EXPECT_EQ(Drawing()->Count(), probe->Count() - 1);
}

// The library's own download over loopback, when the site offers none.
TEST_F(PlanoraXLoad, OwnDownloaderFetchesWithinTheOrigin)
{
    site.page.clear();
    control = std::make_unique<TPlanoraX>();
    control->resize(400, 300);
    const QString file = WriteDrawing(QStringLiteral("netz.geo"), 3);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray body = f.readAll();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    std::vector<QByteArray> requests;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&, s] {
            const QByteArray req = s->readAll();
            requests.push_back(req.left(req.indexOf("\r\n")));
            QByteArray answer;
            if (req.startsWith("GET /weg.geo"))
                answer = "HTTP/1.1 302 Found\r\nLocation: http://example.invalid/netz.geo\r\nContent-Length: 0\r\n\r\n";
            else if (req.startsWith("GET /netz.geo"))
                answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
            else
                answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            s->write(answer);
            s->disconnectFromHost();
        });
    });
    // The loopback transfer is waited for by its events, bounded.
    const auto waitFor = [&](const std::function<bool()>& done) {
        const QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    };
    Load(base + QStringLiteral("/netz.geo"));
    waitFor([&] { return !control->Downloading(); });
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_TRUE(CacheFiles().isEmpty());

    // A redirect out of the origin ends the download.
    control->Set_DataFile(base + QStringLiteral("/weg.geo"));
    Tick();
    waitFor([&] { return !control->Downloading(); });
    EXPECT_EQ(control->ErrorMessage(), QStringLiteral("Keine Daten gefunden!"));
    EXPECT_TRUE(control->RetryTimer().isActive());
    EXPECT_TRUE(CacheFiles().isEmpty());
    for (const QByteArray& r : requests)
        EXPECT_FALSE(r.contains("example.invalid"));
}

// A server that sends one byte at a time keeps resetting the transfer timeout: the download's
// own deadline ends it, and the bounded retries follow as after any failed download.
TEST_F(PlanoraXLoad, ATricklingDownloadEndsAtItsDeadlineAndTheRetriesFollow)
{
    site.page.clear();
    control = std::make_unique<TPlanoraX>();
    control->resize(400, 300);
    constexpr int deadline = 300;
    control->OwnDownload().SetDeadline(deadline);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int requests = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&, s] {
            s->readAll();
            ++requests;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            auto* drip = new QTimer(s);
            QObject::connect(drip, &QTimer::timeout, s, [s] { s->write("x"); });
            drip->start(20);
        });
    });
    const auto waitForEnd = [&] {
        QElapsedTimer clock;
        clock.start();
        while (control->Downloading() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return clock.elapsed();
    };
    Load(QStringLiteral("http://127.0.0.1:%1/langsam.geo").arg(server.serverPort()));
    ASSERT_TRUE(control->Downloading());
    const qint64 took = waitForEnd();
    EXPECT_FALSE(control->Downloading());
    EXPECT_GE(took, deadline - 50);
    EXPECT_LT(took, 30000);   // the whole body would take half an hour
    EXPECT_EQ(control->ErrorMessage(), QStringLiteral("Keine Daten gefunden!"));
    EXPECT_TRUE(CacheFiles().isEmpty());
    std::vector<int> delays;
    for (int d = Retry(); d != 0; d = Retry()) {
        delays.push_back(d);
        waitForEnd();
        ASSERT_FALSE(control->Downloading());
    }
    EXPECT_EQ(delays, (std::vector<int>{250, 1000, 4000}));
    EXPECT_EQ(requests, 4);
    EXPECT_EQ(Drawing(), nullptr);
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST_F(PlanoraXLoad, APutWhileTheReadersBoxIsOpenLoadsTheNewName)
{
    // The reader tells of an element it does not know in a box; the host puts a new name then.
    BoxUi boxUi;
    UiServiceGuard guard(boxUi);
    const QString plain = WriteDrawing(QStringLiteral("neu.geo"), 5);
    const QString odd = DrawingWithABox();

    boxUi.ExpectMessage(ModalResult::OK);
    boxUi.whileOpen = [&] {
        control->Set_DataFile(plain);
        Tick();   // the timer's message arrives while the box is open
    };
    Load(odd);
    EXPECT_EQ(boxUi.Messages().size(), std::size_t(1));
    EXPECT_EQ(control->Get_DataFile(), plain);
    Tick();
    ASSERT_NE(Drawing(), nullptr);
    std::unique_ptr<TGeoObjListe> probe = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoFile(plain, probe, vt), 0);
    EXPECT_EQ(Drawing()->Count(), probe->Count());
}

TEST_F(PlanoraXLoad, ADestructionWhileTheReadersBoxIsOpen)
{
    BoxUi boxUi;
    UiServiceGuard guard(boxUi);
    boxUi.ExpectMessage(ModalResult::OK);
    QPointer<TPlanoraX> watch(control.get());
    boxUi.whileOpen = [&] { control.reset(); };
    control->Set_DataFile(DrawingWithABox());
    TGeoTimer& timer = control->CommandExecuter()->GeoTimer();
    timer.TimerEventProc();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(boxUi.Messages().size(), std::size_t(1));
    MakeControl();
}

// The C interface passes a download's cancel to the host, or frees a completion that comes late.
TEST_F(PlanoraXLoad, CInterfaceCancelsTheHostsDownload)
{
    struct Host {
        void (*done)(void*, const char*) = nullptr;
        void* doneContext = nullptr;
        void* cancelled = nullptr;
    };
    for (const bool hostCancels : {true, false}) {
        Host host;
        PXSite s{};
        s.context = &host;
        s.download = [](void* c, const char*, void (*done)(void*, const char*), void* dc) {
            static_cast<Host*>(c)->done = done;
            static_cast<Host*>(c)->doneContext = dc;
            return 1;
        };
        if (hostCancels)
            s.cancelDownload = [](void* c, void* dc) { static_cast<Host*>(c)->cancelled = dc; };
        PXFactory* factory = nullptr;
        ASSERT_EQ(DllGetClassObject(PXControlClassId(), &factory), PX_S_OK);
        PXControl* handle = nullptr;
        ASSERT_EQ(PXFactoryCreateControl(factory, nullptr, 0, &s, &handle), PX_S_OK);
        void* widget = nullptr;
        ASSERT_EQ(PXGetWidget(handle, &widget), PX_S_OK);
        char name[] = "http://h/a.geo";
        const PXValue value{PX_VT_BSTR, 0, name};
        ASSERT_EQ(PXPutProperty(handle, "DataFile", &value), PX_S_OK);
        static_cast<TPlanoraX*>(widget)->CommandExecuter()->GeoTimer().TimerEventProc();
        QCoreApplication::sendPostedEvents();
        ASSERT_NE(host.doneContext, nullptr) << hostCancels;
        EXPECT_EQ(PXControlDestroy(handle), PX_S_OK);
        EXPECT_EQ(PXFactoryRelease(factory), PX_S_OK);
        if (hostCancels) {
            EXPECT_EQ(host.cancelled, host.doneContext);
        } else {
            // The completion still comes; its file is removed and nothing else happens.
            const QString late = WriteDrawing(QStringLiteral("spaet.geo"));
            host.done(host.doneContext, late.toUtf8().constData());
            EXPECT_FALSE(QFile::exists(late));
        }
    }
}

namespace {

// A load the user stops in the progress window: the drawing shown before stays and the user is
// told; with none before, the area says that the file was not loaded, and no retry follows.
TEST_F(PlanoraXLoad, AStoppedLoadKeepsTheDrawingBeforeOrSaysNoneWasLoaded)
{
    const QString small = WriteDrawing(QStringLiteral("klein.geo"), 3);
    const QString big = WriteDrawing(QStringLiteral("gross.geo"), 60);
    ScriptedProgress progress;
    const ProgressServiceGuard guard(progress);
    progress.ExpectStop(10);
    Load(big);
    EXPECT_EQ(Drawing(), nullptr);
    EXPECT_EQ(control->ErrorMessage(), QStringLiteral("Das Laden der Datei \"") + big +
                                           QStringLiteral("\"\r\nwurde abgebrochen."));
    EXPECT_FALSE(control->RetryTimer().isActive());
    Tick();
    EXPECT_EQ(Drawing(), nullptr);   // not tried again by itself

    Load(small);
    ASSERT_NE(Drawing(), nullptr);
    const int shown = Drawing()->Count();
    progress.ExpectStop(10);
    ui.ExpectMessage(ModalResult::OK);
    Load(big);
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_EQ(Drawing()->Count(), shown);
    EXPECT_TRUE(control->ErrorMessage().isEmpty());
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back().text,
              QStringLiteral("Das Laden wurde abgebrochen. Die bisherige Zeichnung bleibt geöffnet."));
    const auto& runs = progress.Runs();
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [](const ScriptedProgress::Run& r) {
        return r.label == QStringLiteral("Zeichnung wird geladen ...") && r.stopped;
    }));
}

} // namespace

namespace {

// Notes each long work as it begins.
class BeginNotes : public TProgressService {
public:
    std::function<void()> onBegin;
    void BeginProgress(const QString&) override
    {
        if (onBegin)
            onBegin();
    }
    [[nodiscard]] bool ProgressStep(long long, long long) override { return true; }
    void EndProgress() override {}
};

// Two controls of one page, each with a drawing at the bound of an update's work, load one after
// another: each load is a piece of work of its own, a control is drawn when its own load ends,
// before the next one's begins, and its load and its first paint share one budget.
TEST_F(PlanoraXLoad, EachControlOfAPageIsDrawnWhenItsOwnLoadEnds)
{
    const QString path = WriteBytes(QStringLiteral("tief.geo"), [] {
        QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/deep-term-wide-sums.geo"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }());
    std::unique_ptr<TPlanoraX> first = std::move(control);
    MakeControl();
    std::unique_ptr<TPlanoraX> second = std::move(control);
    auto drawnOf = [](TPlanoraX& c) {
        TGeoObjListe* D = c.CommandExecuter()->GeoListe();
        return D != nullptr ? D->WorkTally().objectsDrawn : -1;
    };
    BeginNotes notes;
    const ProgressServiceGuard guard(notes);
    std::vector<std::int64_t> firstDrawnAtBegin;
    notes.onBegin = [&] { firstDrawnAtBegin.push_back(drawnOf(*first)); };
    ui.ExpectMessage(ModalResult::OK);   // each reading names the sums it cut
    ui.ExpectMessage(ModalResult::OK);
    first->Set_DataFile(path);
    second->Set_DataFile(path);
    for (TPlanoraX* c : {first.get(), second.get()}) {
        TGeoTimer& timer = c->CommandExecuter()->GeoTimer();
        ASSERT_EQ(timer.Status(), TGeoTimer::tsLoading);
        timer.TimerEventProc();
    }
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(firstDrawnAtBegin.size(), 2u);
    EXPECT_EQ(firstDrawnAtBegin[0], -1);   // nothing loaded yet
    // A count of the objects drawn, not a time: the timer events are driven one by one above.
    EXPECT_GT(firstDrawnAtBegin[1], 0) << "the first control is not drawn before the second one loads";
    for (TPlanoraX* c : {first.get(), second.get()}) {
        TGeoObjListe* D = c->CommandExecuter()->GeoListe();
        ASSERT_NE(D, nullptr);
        EXPECT_GT(D->WorkTally().objectsDrawn, 0);
        // A new drawing counts from 0: what the load and its first paint charged is one budget's.
        const TermWorkBudget& work = D->Terms().WorkBudget();
        EXPECT_LE(work.charged, MaxUpdateUnits);
        EXPECT_GT(work.spent, 0) << "the load spent nothing";
        EXPECT_EQ(work.spent, work.charged) << "the first paint did not go on with the load's budget";
    }
    second.reset();
    control = std::move(first);
}

} // namespace
