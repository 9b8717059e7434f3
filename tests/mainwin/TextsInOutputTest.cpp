// Texts in every picture as on the screen: text boxes and name labels keep the size the screen
// shows them at, times the picture's scale, and a free box keeps its place relative to the
// drawing, in pictures at other resolutions, in the saved and copied metafiles and in a printed
// PDF; also in drawings that hold a measurement or an empty text box (whose empty rectangles
// fit no text).
#include "files/MetafileRecords.h"
#include "mainwin/ReproScreen.h"

#include "files/PictureExport.h"
#include "mainwin/ClipboardCopy.h"
#include "model/GComment.h"
#include "model/GName.h"
#include "platform/Metafile.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace planora;
using planora::test::InkBox;
using planora::test::TReproScreen;

constexpr int kWidth = TReproScreen::Width, kHeight = TReproScreen::Height;
const TRect kWhole{0, 0, kWidth, kHeight};

// A text's rectangle with room for its ink around it, but for the left, where a label's point lies.
QRect Grown(const QRect& r, int by) { return r.adjusted(-1, -by, by, by); }

QRect Scaled(const QRect& r, double s)
{
    return QRect(QPoint(qRound(r.left() * s), qRound(r.top() * s)), QSize(qRound(r.width() * s), qRound(r.height() * s)));
}

// A shown text on the screen: what it says, where it lies, the ink it has there.
struct ShownText {
    QString text;   // the start of its first run
    QRect place;    // its rectangle on the screen
    QRect ink;
};

class TextsInOutput : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        onScreen.Load(GetParam());
        ASSERT_FALSE(HasFatalFailure());
        // A labelled point beside the texts, where the drawing has points.
        for (int i = 5; i <= list->LastValidObjIndex; ++i)
            if (list->Items(i)->Name() == QLatin1String("w1"))
                list->Items(i)->WriteShowNameInNameObj(true);
        list->UpdateAllObjects();
        list->Repaint();
        for (int i = 5; i <= list->LastValidObjIndex; ++i) {
            TGeoObj* GO = list->Items(i);
            if (!GO->IsVisible())
                continue;
            QString text;
            if (GO->IsA<TGComment>())
                text = static_cast<TGComment*>(GO)->HTMLText().section(u' ', 0, 0);
            else if (GO->IsA<TGName>())
                text = GO->Parent[0]->Name().left(1);   // the digit is a subscript, a run of its own
            if (text.isEmpty())
                continue;
            const TRect r = static_cast<TGTextObj*>(GO)->OutRect;
            const QRect place(r.Left, r.Top, r.Width(), r.Height());
            shown.push_back({text, place, InkBox(screen, Grown(place, 1))});
            ASSERT_FALSE(shown.back().ink.isEmpty()) << text.toStdString();
        }
        ASSERT_GE(shown.size(), 2u);
    }
    void TearDown() override { list.reset(); }

    // The ink of each shown text in a picture of the whole drawing area at scale s is the ink on the
    // screen times s, where the screen's rectangle times s lies.
    void ExpectInkScaled(const QImage& picture, double s, const char* what)
    {
        for (const ShownText& t : shown) {
            SCOPED_TRACE(std::string(what) + " " + t.text.toStdString());
            const QRect ink = InkBox(picture, Grown(Scaled(t.place, s), qRound(3 * s)));
            EXPECT_NEAR(ink.width(), t.ink.width() * s, std::max(3.0, 0.05 * t.ink.width() * s))
                << ink.width() << " x " << ink.height() << " for " << t.ink.width() << " x " << t.ink.height();
            EXPECT_NEAR(ink.height(), t.ink.height() * s, std::max(3.0, 0.1 * t.ink.height() * s));
            EXPECT_NEAR(ink.left(), t.ink.left() * s, 3 * s);
        }
    }
    // Each shown text's first record in a metafile of the area from (0, 0) at scale s: in the font of
    // the screen's height times s, where the screen's rectangle times s lies.
    void ExpectRecordsScaled(const std::vector<metatest::TextRecord>& records, double s, const char* what)
    {
        const int screenHeight = -16;   // the 12-point start font on a 96-dpi screen
        for (const ShownText& t : shown) {
            SCOPED_TRACE(std::string(what) + " " + t.text.toStdString());
            const metatest::TextRecord* found = nullptr;
            for (const metatest::TextRecord& r : records)
                if (!found && r.text.startsWith(t.text))
                    found = &r;
            QStringList all;
            for (const metatest::TextRecord& r : records)
                all << QStringLiteral("%1@%2,%3/%4").arg(r.text).arg(r.x).arg(r.y).arg(r.height);
            ASSERT_NE(found, nullptr) << all.join(u' ').toStdString();
            EXPECT_NEAR(found->height, screenHeight * s, 1.0);
            EXPECT_NEAR(found->x, t.place.left() * s, 3 * s);
            EXPECT_GE(found->y, t.place.top() * s - 1);
            EXPECT_LE(found->y, (t.place.bottom() + 4) * s);
        }
    }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    TReproScreen onScreen;
    const QImage& screen = onScreen.screen;
    std::unique_ptr<TGeoObjListe>& list = onScreen.list;
    std::vector<ShownText> shown;
    QTemporaryDir dir;
};

TEST_P(TextsInOutput, PicturesAtHigherResolutionsScaleTheTextsWithThePicture)
{
    for (const int dpi : {150, 192, 300}) {
        QByteArray png;
        ASSERT_EQ(EncodeBitmap(kWhole, QStringLiteral("png"), *list, dpi, png), ExportOk);
        const QImage picture = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
        ExpectInkScaled(picture, dpi / 96.0, (std::to_string(dpi) + " dpi").c_str());
    }
}

TEST_P(TextsInOutput, MetafilesWriteTheTextsInTheScreensFontAtTheirPlaces)
{
    for (const bool enhanced : {true, false}) {
        QByteArray bytes;
        ASSERT_EQ(BuildMetafile(kWhole, *list, enhanced, bytes), ExportOk);
        ExpectRecordsScaled(enhanced ? metatest::EmfTextRecords(bytes) : metatest::WmfTextRecords(bytes), 1.0,
                            enhanced ? "EMF" : "WMF");
    }
    // Copy at the default factor and at twice the size.
    for (const double scale : {1.0, 2.0}) {
        Settings().ClipboardScaleX = scale;
        const TCopyArea area = CopyAreaOf(false, {}, kWidth, kHeight);
        const std::unique_ptr<QMimeData> data = BuildCopyData(*list, area, QStringLiteral("Texte"));
        ASSERT_NE(data, nullptr);
        ExpectRecordsScaled(metatest::EmfTextRecords(data->data(QString::fromLatin1(EmfMimeType))), scale,
                            scale == 1.0 ? "Kopieren" : "Kopieren, doppelt");
    }
}

// Printed to a PDF at 300 dpi and drawn back at 96 dpi by poppler, the texts are as large as on
// the screen (one screen pixel is a 96th of an inch on paper).
TEST_P(TextsInOutput, APrintedPdfShowsTheTextsAtTheScreensSize)
{
    const QString pdf = Path("druck.pdf");
    planora::test::PrintToPdf(*list, pdf);
    ASSERT_FALSE(HasFatalFailure());
    const auto run = planora::test::RunReader;
    // Where each text's first word lies, in pixels of the page at 96 dpi.
    const QString words = QString::fromUtf8(run("pdftotext", {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    run("pdftoppm", {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                     pdf, Path("druck")});
    const QImage page = QImage(Path("druck.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (const ShownText& t : shown) {
        SCOPED_TRACE(t.text.toStdString());
        QPointF at(-1, -1);
        for (auto it = word.globalMatch(words); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(3) == t.text.toHtmlEscaped() && at.x() < 0)
                at = QPointF(m.captured(1).toDouble() * 96.0 / 72.0, m.captured(2).toDouble() * 96.0 / 72.0);
        }
        ASSERT_GE(at.x(), 0) << words.toStdString();
        // The text's ink on the page, about its first word's corner.
        const QRect ink = InkBox(page, Grown(QRect(at.toPoint(), t.place.size()), 6));
        EXPECT_NEAR(ink.width(), t.ink.width(), std::max(3.0, 0.04 * t.ink.width()))
            << ink.width() << " x " << ink.height() << " for " << t.ink.width() << " x " << t.ink.height();
        EXPECT_NEAR(ink.height(), t.ink.height(), 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, TextsInOutput,
                         ::testing::Values("textbox-after-angle-measurement.geo", "textbox-beside-empty-box.geo"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "AfterAngleMeasurement" : "BesideEmptyBox");
                         });

} // namespace
