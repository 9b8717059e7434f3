// Every export leaves the drawing as it found it: pictures at the screen's and at twice the
// screen's resolution, enhanced and placeable metafiles, a printed PDF and the clipboard's picture
// and metafile, made in every order on one drawing, each come out as the first export of its kind
// made from the fresh drawing (a text box stays where it is, the screen keeps its back buffer or
// none, a filled area leaves nothing on the screen that a later picture of it would copy).
#include "files/MetafileRecords.h"
#include "files/OutputTestDrawing.h"
#include "support_main/HangLimit.h"

#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "dialogs/PrintPage.h"
#include "files/FileIO.h"
#include "files/PictureExport.h"
#include "mainwin/ClipboardCopy.h"
#include "support_main/TestPaths.h"

#include <QMimeData>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <map>

namespace {

using namespace planora;
using exporttest::kArea;

enum class Kind { Png96, Png192, Emf, Wmf, Pdf, Clipboard };

QString KindName(Kind k)
{
    switch (k) {
    case Kind::Png96: return QStringLiteral("PNG 96 dpi");
    case Kind::Png192: return QStringLiteral("PNG 192 dpi");
    case Kind::Emf: return QStringLiteral("EMF");
    case Kind::Wmf: return QStringLiteral("WMF");
    case Kind::Pdf: return QStringLiteral("PDF");
    case Kind::Clipboard: return QStringLiteral("Kopieren");
    }
    return {};
}

// The drawings: the export drawing (a hatched triangle) with every other filled kind beside it (an
// integral area between two graphs, an upper and a lower Riemann sum, a circle's area), and the
// drawing of an integral area over a circle that showed a white block.
enum class Drawing { Filled, IntegralArea };

class ExportOrder : public exporttest::OutputDrawing {
protected:
    // The drawing built anew, painted on the screen.
    void Fresh(Drawing d)
    {
        TearDown();
        SetUp();
        if (d == Drawing::Filled)
            AddFilledKinds();
        if (d == Drawing::IntegralArea) {
            QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/integral-area-export-order.geo"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            std::unique_ptr<TValTabData> vt;
            ASSERT_EQ(ReadGeoData(f.readAll(), list, vt).Code(), 0);
            list->WriteIsDoubleBuffered(false);
            list->WriteOutputStatus(TOutputStatus::outScreen);
            list->InitScale(list->e1x(), list->e2y(), TPoint{200, 150}, TRect{0, 0, 400, 300});
        }
        list->UpdateAllObjects();
        list->Repaint();
    }
    void AddFilledKinds()
    {
        auto graph = [this](const char* term) {
            auto* F = Add<TGFunktion>(QString::fromLatin1(term));
            F->WriteShowsAlways(true);
            return F;
        };
        TGFunktion* low = graph("x^2/4 - 3");
        TGFunktion* high = graph("x/2 + 1");
        Add<TGIntArea>(high, low, Pt(-3.0, 0), Pt(-1.0, 0));
        TGPoint* C = Pt(0.5, 0);
        TGPoint* D = Pt(3.5, 0);
        Add<TGRiemannArea>(low, C, D, TGRiemannArea::UpperSum, QStringLiteral("6"));
        Add<TGRiemannArea>(low, C, D, TGRiemannArea::LowerSum, QStringLiteral("6"));
        auto* k = Add<TGCircle>(Pt(3.0, -2.0), Pt(3.8, -2.0), true);
        Add<TGArea>(k, true, true)->WriteMyColour(0x0000C0);
    }
    // What an export of that kind shows: the picture's pixels, the metafile's bytes, the printed
    // page's words with their boxes.
    QByteArray Output(Kind k)
    {
        switch (k) {
        case Kind::Png96:
        case Kind::Png192: {
            QByteArray png;
            EXPECT_EQ(EncodeBitmap(kArea, QStringLiteral("png"), *list, k == Kind::Png96 ? 96 : 192, png), ExportOk);
            const QImage image = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
            return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        }
        case Kind::Emf:
        case Kind::Wmf: {
            QByteArray bytes;
            EXPECT_EQ(BuildMetafile(kArea, *list, k == Kind::Emf, bytes), ExportOk);
            return bytes;
        }
        case Kind::Pdf: return PrintedWords();
        case Kind::Clipboard: {
            // What Copy puts on the clipboard for the exported area: its picture, then its metafile.
            const TCopyArea area{TPoint{kArea.Left, kArea.Top}, kArea.Right - kArea.Left - 1, kArea.Bottom - kArea.Top - 1};
            const std::unique_ptr<QMimeData> data = BuildCopyData(*list, area, QStringLiteral("Reihenfolge"));
            EXPECT_NE(data, nullptr);
            if (!data)
                return {};
            const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
            return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) +
                   data->data(QString::fromLatin1(EmfMimeType));
        }
        }
        return {};
    }
    // The first of each kind, each from the fresh drawing; the clipboard's picture is the screen's,
    // as the picture at the screen's resolution is.
    std::map<Kind, QByteArray> FirstOfEachKind(Drawing d, const std::vector<Kind>& kinds)
    {
        std::map<Kind, QByteArray> first;
        for (Kind k : kinds) {
            Fresh(d);
            first[k] = Output(k);
            EXPECT_FALSE(first[k].isEmpty()) << KindName(k).toStdString();
        }
        if (first.count(Kind::Clipboard) && first.count(Kind::Png96)) {
            EXPECT_TRUE(first[Kind::Clipboard].startsWith(first[Kind::Png96]))
                << "the clipboard's picture is not the screen's";
        }
        return first;
    }
    // Each export of the sequence against the first of its kind.
    void ExpectEachAsTheFirst(const std::vector<Kind>& sequence, std::map<Kind, QByteArray>& first)
    {
        QStringList done;
        for (Kind k : sequence) {
            done << KindName(k);
            const QByteArray now = Output(k);
            EXPECT_TRUE(now == first[k]) << done.join(QStringLiteral(", ")).toStdString() << ": "
                                         << Texts(k, now).toStdString() << " against "
                                         << Texts(k, first[k]).toStdString();
            if (HasFailure())
                return;
        }
    }
    QByteArray PrintedWords()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = Path("order.pdf");
        printer.setOutputFileName(pdf);
        EXPECT_EQ(PrintDrawing(*list, printer, 10.0, PrintPortrait, 1.0, TOutputStatus::outPrinter), TPrintResult::Printed);
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        EXPECT_FALSE(exe.isEmpty()) << "pdftotext is missing (./dev setup installs poppler-utils)";
        QProcess p;
        p.start(exe, {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(planora::test::kHangLimitMs));
        QByteArray words;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.trimmed().startsWith("<word"))
                words += line.trimmed() + '\n';
        return words;
    }
    // The texts of a metafile, for a message that says what went missing.
    static QString Texts(Kind k, const QByteArray& bytes)
    {
        if (k != Kind::Emf && k != Kind::Wmf)
            return {};
        QStringList out;
        for (const metatest::TextRecord& r : k == Kind::Emf ? metatest::EmfTextRecords(bytes) : metatest::WmfTextRecords(bytes))
            out << QStringLiteral("%1@%2,%3").arg(r.text).arg(r.x).arg(r.y);
        return out.join(u' ');
    }
};

TEST_F(ExportOrder, EveryExportInEveryOrderIsTheFirstOfItsKind)
{
    // Every order of the file and print kinds on the drawing with every filled kind (the clipboard
    // too would make six times the orders: it follows every kind in the next test).
    std::vector<Kind> order{Kind::Png96, Kind::Png192, Kind::Emf, Kind::Wmf, Kind::Pdf};
    std::map<Kind, QByteArray> first = FirstOfEachKind(Drawing::Filled, order);
    EXPECT_EQ(metatest::EmfTextRecords(first[Kind::Emf]).size(), 4u) << Texts(Kind::Emf, first[Kind::Emf]).toStdString();
    Fresh(Drawing::Filled);
    do
        ExpectEachAsTheFirst(order, first);
    while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
}

TEST_F(ExportOrder, EveryKindAfterEveryKindIsTheFirstOfItsKind)
{
    // Every kind right after every kind (and after itself), with and without a repaint of the
    // screen between, on the drawing with every filled kind and the one with the integral area alone.
    const std::vector<Kind> kinds{Kind::Png96, Kind::Png192, Kind::Emf, Kind::Wmf, Kind::Pdf, Kind::Clipboard};
    for (Drawing d : {Drawing::Filled, Drawing::IntegralArea}) {
        SCOPED_TRACE(d == Drawing::Filled ? "every filled kind" : "integral area");
        std::map<Kind, QByteArray> first = FirstOfEachKind(d, kinds);
        for (bool repaint : {false, true}) {
            Fresh(d);
            for (Kind before : kinds)
                for (Kind after : kinds) {
                    if (HasFailure())
                        return;
                    SCOPED_TRACE(KindName(before).toStdString() + " then " + KindName(after).toStdString());
                    ExpectEachAsTheFirst({before}, first);
                    if (repaint)
                        list->Repaint();
                    ExpectEachAsTheFirst({after}, first);
                }
            ASSERT_FALSE(HasFailure());
        }
    }
}

} // namespace
