// Files that no reader should trust: pipes, devices and huge files behind ordinary names, elements
// that the reader drops, and a file size limit while saving.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"
#include "files/HtmlPage.h"
#include "files/IntergeoImport.h"
#include "files/LegacyGeoFile.h"
#include "files/MakroFile.h"

#include "constructions/GImage.h"
#include "constructions/Makro.h"
#include "platform/IniFile.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/ZipArchive.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

using namespace planora;

namespace {

// Every few seconds opens the pipe for writing and closes it again, which lets a reader that
// waits in open() go on with an empty pipe: the test then fails instead of hanging.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& pipe) : m_pipe(QFile::encodeName(pipe)), m_thread([this] { Run(); }) {}
    ~PipeWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;
    // Whether a reader had to be let through.
    [[nodiscard]] bool Fired() const { return m_fired; }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(3), [this] { return m_done; })) {
            // Succeeds only while a reader has the pipe open, that is waits in open().
            const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_fired = true;
                ::close(fd);
            }
        }
    }
    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

struct HostileFilesTest : filetest::EngineFileTest {
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

} // namespace

// A pipe, a link to /dev/zero and a sparse file far beyond every cap, each under the names the
// readers expect: every reader refuses at once, with its own result, and a drawing it was given
// stays as it was.
TEST_F(HostileFilesTest, EveryReaderRefusesPipesDevicesAndFilesBeyondItsCap)
{
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<TGeoObjListe> old = filetest::NewTestDrawing();
    TGeoObjListe* const oldDrawing = old.get();
    using Read = std::function<void(const QString&)>;
    const struct {
        const char* reader;
        Read read;
    } readers[] = {
        {"drawing",
         [&](const QString& path) {
             std::unique_ptr<TValTabData> vt;
             const TGeoReadResult r = ReadGeoFileResult(path, old, vt);
             EXPECT_GE(r.Code(), 1);
             const QString message = ReadFaultMessage(r, path);
             EXPECT_TRUE(message.contains(QStringLiteral("ist keine Planora-Zeichnung")) ||
                         message.contains(QStringLiteral("ist beschädigt")))
                 << message.toStdString();
         }},
        {"old drawing", [&](const QString& path) { EXPECT_EQ(LoadLegacyGeoFile(path, old), lgNoFile); }},
        {"intergeo",
         [&](const QString& path) {
             std::unique_ptr<TValTabData> vt;
             const int code = LoadI2GFile(path, old, vt);
             EXPECT_TRUE(code == i2gNoArchive || code == i2gDamaged) << code;
         }},
        {"macro",
         [&](const QString& path) {
             EXPECT_EQ(LoadMakroFile(path, *old), mfNotFound);
             EXPECT_NE(LoadLegacyMakroFile(path, *old), mfLoaded);
             EXPECT_EQ(MakroListOf(*old).Count(), 0);
         }},
        {"html page",
         [&](const QString& path) {
             QStringList lines;
             EXPECT_FALSE(ReadHtmlPageLines(path, lines));
         }},
        {"ini", [&](const QString& path) { EXPECT_FALSE(IniFile(path).Reload()); }},
        {"language", [&](const QString& path) { EXPECT_FALSE(ResourceStrings::LoadLanguageFile(path)); }},
        {"zip",
         [&](const QString& path) {
             ZipReader zip;
             EXPECT_FALSE(zip.OpenFile(path));
         }},
        {"picture",
         [&](const QString& path) {
             TGImage picture;
             picture.Init(old.get(), path);
             EXPECT_FALSE(picture.LoadError().isEmpty());
         }},
    };
    const QString pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = Path("zero");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = Path("huge");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 30));   // sparse: it takes no room on the disk
    }
    for (const QString& special : {pipe, zero, huge}) {
        for (const auto& r : readers) {
            SCOPED_TRACE(special.toStdString() + " read as " + r.reader);
            for (const char* name : {"x.geo", "x.i2g", "x.html", "x.mak", "x.ini", "x.png"}) {
                const QString path = Path(name);
                QFile::remove(path);
                ASSERT_TRUE(QFile::link(special, path));
            }
            const QString path = Path(r.reader == std::string("intergeo") ? "x.i2g" : "x.geo");
            const PipeWatchdog watchdog(pipe);
            const auto start = std::chrono::steady_clock::now();
            r.read(path);
            EXPECT_FALSE(watchdog.Fired()) << "the reader waited for the pipe";
            // Reading a pipe, /dev/zero or a gigabyte to its end takes far longer than this.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
            EXPECT_EQ(old.get(), oldDrawing);
        }
    }
}

// Elements that the reader cannot keep as they stand (an object number already taken, not
// positive or above the range; a parent list naming the object itself or one point twice, which
// would leave a midpoint or a line with one parent; objects left with fewer parents than their
// kind needs by a cycle, a number not read before them or a short list, and what hangs on them)
// are dropped and counted: the file loads as a partly invalid one with its warning, and what
// remains saves and reads back whole. A point whose curve is dropped stays as a free point.
TEST_F(HostileFilesTest, ObjectsDroppedOnReadingMakeThePartlyInvalidResult)
{
    const struct {
        const char* name;
        int dropped;
        int kept;
    } cases[] = {
        {"duplicate-id-silently-dropped.geo", 1, 6},
        {"bad-ids-silently-dropped.geo", 3, 6},
        {"midpoint-self-parent.geo", 1, 7},
        {"line-same-point-twice.geo", 1, 6},
        {"midpoints-in-a-parent-cycle.geo", 2, 7},
        {"line-in-a-parent-cycle.geo", 1, 7},
        {"segment-one-parent.geo", 1, 7},
        {"segment-unknown-parent.geo", 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r =
            ReadGeoFileResult((planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(c.name), D, vt);
        EXPECT_EQ(r.Code(), -c.dropped);
        // Every row is judged on its own: a row that keeps too much does not hide the rows after it.
        EXPECT_EQ(D->Count(), c.kept);
        if (D->Count() != c.kept)
            continue;
        for (int i = 0; i < D->Count(); ++i)
            EXPECT_TRUE(D->Items(i)->IsExactly<TGPoint>()) << D->Items(i)->ClassName().toStdString();
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
        const QString message = ui.Messages()[0].text;
        EXPECT_TRUE(message.contains(QStringLiteral("teilweise ungültige Daten"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("nur %1 von %2 Objekten").arg(c.kept).arg(c.kept + c.dropped)))
            << message.toStdString();
        QByteArray saved;
        ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
        std::unique_ptr<TGeoObjListe> R = filetest::NewTestDrawing();
        ASSERT_EQ(ReadGeoData(saved, R, vt).Code(), 0);
        EXPECT_EQ(R->Count(), c.kept);
    }
}

namespace {

// A compressed drawing whose text is head, then blanks spaces, then tail; deflated in steps, so
// that a body of hundreds of megabytes is never held.
QByteArray CompressedDrawing(const QByteArray& head, long long blanks, const QByteArray& tail)
{
    const QByteArray header = QString::fromUtf16(CurrentFileHeader).toLatin1();
    QByteArray out;
    out.append(static_cast<char>(header.size())).append('\0').append(header);
    const std::uint64_t len = static_cast<std::uint64_t>(head.size() + blanks + tail.size());
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((len >> (8 * i)) & 0xFF));
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, Z_BEST_COMPRESSION), Z_OK);
    QByteArray chunk(1 << 20, '\0');
    const QByteArray spaces(1 << 20, ' ');
    const auto feed = [&](const QByteArray& in, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        zs.avail_in = static_cast<uInt>(in.size());
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
            zs.avail_out = static_cast<uInt>(chunk.size());
            deflate(&zs, flush);
            out.append(chunk.constData(), chunk.size() - static_cast<qsizetype>(zs.avail_out));
        } while (zs.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (long long left = blanks; left > 0; left -= spaces.size())
        feed(spaces.left(static_cast<qsizetype>(std::min<long long>(left, spaces.size()))), Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&zs);
    return out;
}

} // namespace

// A document element without content gives no drawing, not even the coordinate system: the file
// is damaged, with the reader's message, and the current drawing stays. A compressed body that
// inflates to hundreds of megabytes of blanks is refused on its declared length, before anything
// is inflated.
TEST_F(HostileFilesTest, ADrawingWithoutContentIsDamagedAndKeepsTheCurrentOne)
{
    const QByteArray open = QByteArray("<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"") + kGeoNamespace + "\">";
    const QByteArray empty = QByteArray("<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"") + kGeoNamespace + "\"/>";
    const QByteArray close = "</qv:drawing>\n";
    const long long kHuge = 500LL * 1000 * 1000;
    const QByteArray huge = CompressedDrawing(open, kHuge, close);
    const struct {
        const char* what;
        QByteArray bytes;
    } inputs[] = {
        {"empty element", empty},
        {"blanks", open + QByteArray(1 << 20, ' ') + close},
        {"compressed empty element", CompressedDrawing(empty, 0, {})},
        {"compressed blanks", CompressedDrawing(open, 1 << 20, close)},
        {"compressed 500 MB of blanks", huge},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        ui.Reset();
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(D.get(), 1.0, 1.0, true);
        D->InsertObject(std::move(P));
        const TGeoObjListe* before = D.get();
        const int count = D->Count();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(in.bytes, D, vt);
        EXPECT_GE(r.Code(), 1);
        EXPECT_EQ(r.fault, TGeoReadResult::Fault::Damaged);
        EXPECT_TRUE(ReadFaultMessage(r, QStringLiteral("x.geo")).contains(QStringLiteral("ist beschädigt")));
        EXPECT_EQ(D.get(), before);
        EXPECT_EQ(D->Count(), count);
        EXPECT_TRUE(ui.Messages().empty());
    }
    QByteArray inflated;
    QString error;
    EXPECT_FALSE(InflateGeoBody(huge.mid(12), inflated, error));
    EXPECT_EQ(error, QStringLiteral("implausible uncompressed length"));
    EXPECT_EQ(inflated.capacity(), 0);
}

// An Intergeo archive nested far deeper than any construction, or whose own drawing has no
// content, is a damaged archive, and the current drawing stays.
TEST_F(HostileFilesTest, IntergeoArchivesNestedTooDeeplyOrWithoutContentAreDamaged)
{
    ZipWriter emptyOwn;
    ASSERT_TRUE(emptyOwn.Add(QString::fromLatin1(kI2GPrivateEntryPath),
                             QByteArray("<?xml version=\"1.0\"?><qv:drawing xmlns:qv=\"") + kGeoNamespace + "\"/>"));
    QFile nested((planora::test::FixturesDir() + QStringLiteral("/repro/intergeo-nested-deep.i2g")));
    ASSERT_TRUE(nested.open(QIODevice::ReadOnly));
    const struct {
        const char* what;
        QByteArray bytes;
    } inputs[] = {
        {"nested 100,000 deep", nested.readAll()},
        {"own drawing without content", emptyOwn.Finish()},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        const TGeoObjListe* before = D.get();
        std::unique_ptr<TValTabData> vt;
        EXPECT_EQ(LoadI2GData(in.bytes, D, vt), i2gDamaged);
        EXPECT_EQ(D.get(), before);
    }
}

// Under a file size limit a save beyond it fails with the writer's code; the program that started
// as both programs do is not ended by the signal the limit sends.
TEST_F(HostileFilesTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = Path("gross.geo");
    const auto saveUnderLimit = [&] {
        std::signal(SIGXFSZ, SIG_DFL);   // as a fresh process has it
        InitEngine();
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        for (int i = 0; i < 200; ++i) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(D.get(), i * 0.01, 0.0, true);
            D->InsertObject(std::move(P));
        }
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        const int code = WriteGeoFile(path, *D, nullptr, false, 0);
        std::fprintf(stderr, "save result %d\n", code);
        std::_Exit(code == wgWriteFailed ? 0 : 1);
    };
    EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(0), "save result 1");
}
