// Every export leaves the drawing as it found it: pictures at the screen's and at twice the
// screen's resolution, enhanced and placeable metafiles and a printed PDF, made in every order
// on one drawing, each come out as the first export of its kind made from the fresh drawing
// (a text box stays where it is, the screen keeps its back buffer or none).
#include "files/MetafileRecords.h"
#include "files/OutputTestDrawing.h"
#include "support_main/HangLimit.h"

#include "dialogs/PrintPage.h"
#include "files/PictureExport.h"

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

enum class Kind { Png96, Png192, Emf, Wmf, Pdf };

QString KindName(Kind k)
{
    switch (k) {
    case Kind::Png96: return QStringLiteral("PNG 96 dpi");
    case Kind::Png192: return QStringLiteral("PNG 192 dpi");
    case Kind::Emf: return QStringLiteral("EMF");
    case Kind::Wmf: return QStringLiteral("WMF");
    case Kind::Pdf: return QStringLiteral("PDF");
    }
    return {};
}

class ExportOrder : public exporttest::OutputDrawing {
protected:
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
        }
        return {};
    }
    QByteArray PrintedWords()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = Path("order.pdf");
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(PrintDrawing(*list, printer, 10.0, PrintPortrait, 1.0, TOutputStatus::outPrinter));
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
    std::array<Kind, 5> order{Kind::Png96, Kind::Png192, Kind::Emf, Kind::Wmf, Kind::Pdf};
    // The first of each kind, each from the fresh drawing (built anew before each).
    std::map<Kind, QByteArray> first;
    for (Kind k : order) {
        TearDown();
        SetUp();
        first[k] = Output(k);
        ASSERT_FALSE(first[k].isEmpty()) << KindName(k).toStdString();
    }
    EXPECT_EQ(metatest::EmfTextRecords(first[Kind::Emf]).size(), 4u) << Texts(Kind::Emf, first[Kind::Emf]).toStdString();
    do {
        QStringList done;
        for (Kind k : order) {
            done << KindName(k);
            const QByteArray now = Output(k);
            EXPECT_TRUE(now == first[k]) << done.join(QStringLiteral(", ")).toStdString() << ": "
                                         << Texts(k, now).toStdString() << " against "
                                         << Texts(k, first[k]).toStdString();
        }
    } while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
}

} // namespace
