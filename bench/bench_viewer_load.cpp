// The viewer's load of a drawing of 2,000 objects over loopback: DataFile put, the deferred load
// stepped, the library's own download from a local server, the read and the first paint, as a
// multiple of ReadGeoFile plus one full paint of the same file (the baseline), in one run.
#include "BenchScene.h"
#include "files/FileIO.h"
#include "mainwin/shared/ScreenCanvas.h"
#include "model/GeoObjListe.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "support/GlobVars.h"
#include "viewer/PlanoraX.h"

#include <QApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

using namespace planora;

namespace {

// Both benchmarks work from one drawing: main writes it to g_file, reads the bytes back into
// g_bytes and lets a local server send them, so one side opens the file while the other downloads
// the same content. The server's handlers run from the event loop that the viewer benchmark turns,
// so a request is answered only while that loop runs. All three globals must be set before
// app.Run, because the benchmark functions receive nothing but their state.
QString g_file;
QByteArray g_bytes;
QTcpServer* g_server = nullptr;

// Pairs of free points joined by segments, 2,000 objects in all, saved compressed.
void WriteDrawing(const QString& path)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
    D->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    GlobalRandom().Seed(7);
    // The bound admits whole triples only: i runs from 0 to 1995, so 666 passes insert 1,998
    // points and segments.
    for (int i = 0; i + 3 <= 2000; i += 3) {
        auto a = std::make_unique<TGPoint>();
        a->InitAtWorld(D.get(), GlobalRandom().Random() * 8 - 4, GlobalRandom().Random() * 6 - 3, true);
        auto b = std::make_unique<TGPoint>();
        b->InitAtWorld(D.get(), GlobalRandom().Random() * 8 - 4, GlobalRandom().Random() * 6 - 3, true);
        // After the moves a and b are empty, so the segment has to be built from the pointers
        // InsertObject returns.
        TGeoObj* A = D->InsertObject(std::move(a));
        TGeoObj* B = D->InsertObject(std::move(b));
        auto s = std::make_unique<TGShortLine>();
        s->Init(D.get(), A, B, true);
        D->InsertObject(std::move(s));
    }
    D->CmdString = QStringLiteral("797A");
    WriteGeoFile(path, *D, nullptr, false, 1);
}

// Answers every request with the drawing.
void Serve()
{
    QObject::connect(g_server, &QTcpServer::newConnection, [] {
        // One signal may stand for several waiting connections, so sockets are taken until
        // nextPendingConnection returns null.
        while (QTcpSocket* s = g_server->nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                // The request is thrown away unread, so each path and query gets the same drawing.
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(g_bytes.size()) +
                         "\r\nConnection: close\r\n\r\n" + g_bytes);
                // Qt closes the socket only once the bytes still queued by write have gone out.
                s->disconnectFromHost();
            });
            // The socket is still emitting here, so its deletion waits for the event loop.
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void BM_ReadGeoFileAndPaint2000(benchmark::State& state)
{
    TScreenCanvas canvas(400, 300, nullptr);
    for (auto _ : state) {
        // Each pass reads into a new list, whose construction and destruction are timed too; the
        // canvas is shared by the passes.
        auto D = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 400, 300});
        std::unique_ptr<TValTabData> vt;
        if (ReadGeoFile(g_file, D, vt) > 0) {
            state.SkipWithError("read failed");
            return;
        }
        D->WriteIsDoubleBuffered(true);
        D->UpdateAllObjects();
        D->DrawFirstObjects(D->LastValidObjIndex, true);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}

void BM_ViewerPutToFirstPaint2000(benchmark::State& state)
{
    TPlanoraX control;
    control.resize(450, 300);
    // Painting once before the loop keeps the control's very first paint out of the timing.
    control.DrawWin()->PaintNow();
    const QString base = QStringLiteral("http://127.0.0.1:%1/d.geo?n=").arg(g_server->serverPort());
    int n = 0;
    for (auto _ : state) {
        // The counter makes each address new (n=1, n=2, ...), so a copy cached under an earlier
        // address does not match.
        control.Set_DataFile(base + QString::number(++n));
        // Calling the timer's handler directly leaves the timer's delay out of the measurement.
        control.CommandExecuter()->GeoTimer().TimerEventProc();
        QCoreApplication::sendPostedEvents();
        // Waiting for events blocks instead of spinning, and the same turns of the loop let the
        // local server accept and answer.
        while (control.Downloading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!control.CommandExecuter()->GeoListe()) {
            state.SkipWithError("load failed");
            return;
        }
        control.DrawWin()->PaintNow();
    }
}

} // namespace

BENCHMARK(BM_ReadGeoFileAndPaint2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerPutToFirstPaint2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    // Set before BenchApp is made, so that caches placed by this variable land in the temporary
    // folder and vanish with it.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    BenchApp app(argc, argv);
    // 96 / 2.54 is about 37.8 pixels per centimetre, fixed here so that the figures do not depend
    // on the screen.
    Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 96 / 2.54;
    Settings().PixPerCmX = Settings().PixPerCmY = 96 / 2.54;
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    g_file = dir.filePath(QStringLiteral("d.geo"));
    WriteDrawing(g_file);
    QFile f(g_file);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    g_bytes = f.readAll();
    QTcpServer server;
    // Port 0 lets the system choose a free port, which the viewer benchmark reads back with
    // serverPort.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    g_server = &server;
    Serve();
    BenchReport report("BM_ReadGeoFileAndPaint2000");
    app.Run(report);
    report.PrintRatios();
    // The floor: reading the same file from disk and painting it once.
    report.Ratio("viewer: loopback put to first paint / reading and painting the file",
                 "BM_ViewerPutToFirstPaint2000", {"BM_ReadGeoFileAndPaint2000"});
    return report.Finish();
}
