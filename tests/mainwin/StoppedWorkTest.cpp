// Long work stopped at any of its steps: a load, a picture, a metafile, a copy or a print leaves
// the drawing as it was (every object valid as before, computed for the screen's view and drawn
// so again) and the file, the clipboard and the printer untouched; a recomputation leaves what it
// did not reach not valid, and the next one gives the drawing back whole.
#include "PrintToPdfEnv.h"

#include "dialogs/PrinterCfgDlg.h"
#include "files/FileIO.h"
#include "mainwin/DrawingArea.h"
#include "model/GeoObjListe.h"
#include "platform/LongWork.h"
#include "primitives/GPoint.h"
#include "support_main/PdfPage.h"
#include "support_main/ScriptedProgress.h"
#include "support_main/TestPaths.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>

#include <functional>
#include <vector>

namespace mainwintest {

namespace {

// What the user has of the drawing: which objects are valid, what a save writes, what the area
// shows now and after a repaint.
struct TDrawingState {
    std::vector<bool> valid;
    QByteArray saved;
    QImage shown;
    QImage repainted;
};

QString Differences(const TDrawingState& a, const TDrawingState& b)
{
    QStringList d;
    if (a.valid != b.valid) {
        QString v;
        for (size_t i = 0; i < std::min(a.valid.size(), b.valid.size()); ++i)
            if (a.valid[i] != b.valid[i])
                v += QStringLiteral(" %1").arg(i);
        d << QStringLiteral("validity of%1").arg(v);
    }
    if (a.saved != b.saved)
        d << QStringLiteral("the saved file");
    if (a.shown != b.shown)
        d << QStringLiteral("the picture shown");
    if (a.repainted != b.repainted)
        d << QStringLiteral("the picture repainted");
    return d.join(QStringLiteral(", "));
}

struct TKind {
    const char* name;
    QString saveAs;              // the file named in the save dialog, if the command asks for one
    int filter;                  // and the filter chosen there
    std::function<void()> run;   // the command, as the user gives it
    QString stoppedText;         // what the user is told of a stop (empty: nothing)
    bool untouched;              // the drawing stays as it was (else: whole after the next update)
    std::function<void()> undo = {};   // after the work ran to its end: the drawing of before again
};

// A progress that, at its first step, lets another window take the focus, as the progress window
// does when it shows: the main window gives its back buffer up while the work goes on.
class FocusTakingProgress : public ScriptedProgress {
public:
    explicit FocusTakingProgress(QWidget& other) : m_other(other) {}
    bool ProgressStep(long long done, long long total) override
    {
        if (!m_taken) {
            m_taken = true;
            m_other.show();
            QApplication::setActiveWindow(&m_other);
        }
        return ScriptedProgress::ProgressStep(done, total);
    }

private:
    QWidget& m_other;
    bool m_taken = false;
};

} // namespace

class StoppedWork : public PrintToPdfTest {
protected:
    void SetUp() override
    {
        PrintToPdfTest::SetUp();
        StartPrintingTo(Path(QStringLiteral("druck.pdf")));
        // A window of a fixed size, so that each picture compared is of the same view.
        window->resize(1000, 600);
        QApplication::processEvents();
        window->Windows().PrinterCfgDlg->Printer().setResolution(100);
        Settings().ExportBitmapDpi = 150;
        // A second drawing to open: the one shown plus a point.
        window->DoLoadGeoFile(Fixture());
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), -1.0, -1.0, true);
        window->Drawing()->InsertObject(std::move(P));
        ASSERT_EQ(window->DoSaveGeoFile(Path(QStringLiteral("andere.geo"))), 0);
        window->Drawing()->IsDirty = false;
        window->DoLoadGeoFile(Fixture());
        QApplication::processEvents();
        ASSERT_TRUE(ui.Messages().empty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
    }

    TGeoObjListe& D() const { return *window->Drawing(); }
    static QString Fixture() { return planora::test::FixturesDir() + QStringLiteral("/work/small-mixed.geo"); }
    // The texts of the message boxes shown since the first'th.
    [[nodiscard]] QStringList MessagesSince(size_t first) const { return MessageTexts().mid(qsizetype(first)); }

    [[nodiscard]] TDrawingState Now() const
    {
        TDrawingState s;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            s.valid.push_back(D().Items(i)->DataValid());
        EXPECT_TRUE(BuildGeoFileBytes(D(), nullptr, false, 0, s.saved, QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
        QApplication::processEvents();
        s.shown = window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32);
        window->RepaintDrawing();
        s.repainted = window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32);
        return s;
    }

    std::vector<TKind> Kinds()
    {
        const QString stoppedExport = QStringLiteral("Der Export wurde abgebrochen. Es wurde keine Datei geschrieben.");
        const auto saveAs = [this] { window->Speichernunter1Click(); };
        return {
            {"load", {}, 0, [this] { window->DoLoadGeoFile(Path(QStringLiteral("andere.geo"))); },
             QStringLiteral("Das Laden wurde abgebrochen. Die bisherige Zeichnung bleibt geöffnet."), true,
             [this] { window->DoLoadGeoFile(Fixture()); }},
            {"recomputation", {}, 0, [this] { D().UpdateAllObjects(); }, QString(), false},
            {"png", Path(QStringLiteral("bild.png")), 3, saveAs, stoppedExport, true},
            {"emf", Path(QStringLiteral("bild.emf")), 5, saveAs, stoppedExport, true},
            {"copy", {}, 0, [this] { window->RunMenuCommand(201); },
             QStringLiteral("Das Kopieren wurde abgebrochen. Die Zwischenablage bleibt unverändert."), true},
            {"print", {}, 0, [this] { window->SB_FilePrintClick(); }, QStringLiteral("Das Drucken wurde abgebrochen."),
             true},
        };
    }
    // The kind's command with its dialog answered, and the message of a stop, if told, acknowledged.
    void Run(const TKind& kind, bool told)
    {
        if (!kind.saveAs.isEmpty())
            ui.ExpectSaveFile(kind.saveAs, kind.filter);
        if (told)
            ui.ExpectMessage(ModalResult::OK);
        kind.run();
    }

    // Nothing written anywhere: no picture, no PDF, the clipboard as it was.
    void ExpectNothingWritten(const char* kind)
    {
        for (const char* name : {"bild.png", "bild.emf", "druck.pdf"})
            EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(name)))) << kind << " wrote " << name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher")) << kind;
    }
};

TEST_F(StoppedWork, AtEveryStepLeavesTheDrawingAsItWas)
{
    const TDrawingState before = Now();
    for (const TKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind from the drawing as read, whatever the kind before left.
        window->DoLoadGeoFile(Fixture());
        QApplication::processEvents();
        ui.Reset();
        int steps = 0;
        {
            // Unstopped: as many steps as there are, and the drawing as before.
            ScriptedProgress progress;
            const ProgressServiceGuard guard(progress);
            Run(kind, false);
            ASSERT_EQ(progress.Runs().size(), 1u) << "one piece of work";
            steps = int(progress.Runs()[0].steps);
            ASSERT_GT(steps, 5);
        }
        ASSERT_TRUE(ui.Messages().empty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
        if (kind.undo)
            kind.undo();
        const QString differs = Differences(Now(), before);
        EXPECT_TRUE(differs.isEmpty()) << "the work run to its end changed " << differs.toStdString();
        for (const char* name : {"bild.png", "bild.emf", "druck.pdf"})
            QFile::remove(Path(QString::fromLatin1(name)));
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        for (int stop = 1; stop <= steps; ++stop) {
            const size_t told = ui.Messages().size();
            {
                ScriptedProgress progress;
                const ProgressServiceGuard guard(progress);
                progress.ExpectStop(stop);
                Run(kind, !kind.stoppedText.isEmpty());
                ASSERT_FALSE(progress.Runs().empty());
                EXPECT_TRUE(progress.Runs()[0].stopped) << "at step " << stop;
            }
            EXPECT_EQ(MessagesSince(told), kind.stoppedText.isEmpty() ? QStringList{} : QStringList{kind.stoppedText})
                << "at step " << stop;
            ExpectNothingWritten(kind.name);
            if (!kind.untouched) {
                // Stopped before object stop - 1: what it did not reach is not valid until the next.
                for (int i = stop - 1; i <= D().LastValidObjIndex; ++i)
                    EXPECT_FALSE(D().Items(i)->DataValid()) << "object " << i << " at step " << stop;
                D().UpdateAllObjects();
            }
            const QString changed = Differences(Now(), before);
            EXPECT_TRUE(changed.isEmpty()) << "stopped at step " << stop << " of " << steps << ": "
                                           << changed.toStdString();
        }
    }
    EXPECT_EQ(window->ActGeoFileName(), Fixture());
}

// An output during which the window goes into the background (the progress window takes the
// focus) writes what it writes without and leaves the screen as it was, painted again.
TEST_F(StoppedWork, AnOutputWhileTheWindowIsInTheBackgroundLeavesTheScreenWhole)
{
    const TDrawingState before = Now();
    QWidget other;
    // What the output wrote: the picture's pixels, the file's bytes, the printed page as drawn
    // (a PDF file holds its time of making) or the copied picture's pixels.
    const auto written = [this](const TKind& kind) -> QByteArray {
        const bool print = kind.name == std::string("print");
        const QString file = print ? Path(QStringLiteral("druck.pdf")) : kind.saveAs;
        QImage picture = file.isEmpty() ? QGuiApplication::clipboard()->image() : QImage();
        if (kind.name == std::string("png"))
            picture = QImage(file);
        if (print && QFile::exists(file))
            picture = planora::test::PdfPage(file, Path(QStringLiteral("seite")), 50);
        if (!picture.isNull()) {
            picture = picture.convertToFormat(QImage::Format_RGB32);
            return QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()) +
                   QByteArray::number(picture.width());
        }
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    };
    for (const TKind& kind : Kinds()) {
        if (!kind.untouched || kind.undo)
            continue;   // the outputs
        SCOPED_TRACE(kind.name);
        ui.Reset();
        for (const char* name : {"bild.png", "bild.emf", "druck.pdf"})
            QFile::remove(Path(QString::fromLatin1(name)));
        QGuiApplication::clipboard()->clear();
        Run(kind, false);
        const QByteArray alone = written(kind);
        ASSERT_FALSE(alone.isEmpty());
        for (const char* name : {"bild.png", "bild.emf", "druck.pdf"})
            QFile::remove(Path(QString::fromLatin1(name)));
        QGuiApplication::clipboard()->clear();
        {
            FocusTakingProgress progress(other);
            const ProgressServiceGuard guard(progress);
            Run(kind, false);
        }
        other.hide();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        EXPECT_TRUE(ui.Messages().empty()) << MessageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(written(kind) == alone) << "not the same output";
        const QString changed = Differences(Now(), before);
        EXPECT_TRUE(changed.isEmpty()) << changed.toStdString();
    }
}

} // namespace mainwintest
