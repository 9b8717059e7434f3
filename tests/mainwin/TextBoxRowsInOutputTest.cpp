// Text boxes in every picture in the rows the screen shows them in: each row holds the words it
// holds on the screen and is as long as there times the picture's scale, and a box taller than its
// area shows what the screen shows of it, nothing below. Read back from the metafiles (saved, and
// copied at two scales), from pictures at three resolutions, from a printed PDF and from the print
// preview's page, at several box widths and two font sizes; a box beside one that wraps keeps its
// own size.
#include "files/MetafileRecords.h"
#include "mainwin/ReproScreen.h"

#include "files/PictureExport.h"
#include "mainwin/ClipboardCopy.h"
#include "model/GComment.h"
#include "platform/Metafile.h"

#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace planora;
using planora::test::InkBox;
using planora::test::TReproScreen;

constexpr int kWidth = TReproScreen::Width, kHeight = TReproScreen::Height;
const TRect kWhole{0, 0, kWidth, kHeight};

struct Case {
    const char* name;
    const char* fixture;
    int width;   // the area width of the box "tb1" in pixels; 0: as the file gives it
    bool expanded = false;  // all paragraphs of "tb1" shown
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The text of a 25-word box in four widths at 12 points and three at 20; a word wider than its
// box; a box whose text reaches below its area; a short box above one that wraps.
const Case kCases[] = {
    {"Font12Width328", "textbox-wraps-font12-width328.geo", 0},
    {"Font12Width180", "textbox-wraps-font12-width328.geo", 180},
    {"Font12Width250", "textbox-wraps-font12-width328.geo", 250},
    {"Font12Width450", "textbox-wraps-font12-width328.geo", 450},
    {"Font20Width268", "textbox-wraps-font20-width268.geo", 0},
    {"Font20Width330", "textbox-wraps-font20-width268.geo", 330},
    {"Font20Width388", "textbox-wraps-font20-width388.geo", 0},
    {"LongWordWidth150", "textbox-long-word-width150.geo", 0},
    {"TallerThanItsArea", "textbox-taller-than-its-render-area.geo", 0},
    {"TwoBoxesOneWraps", "two-textboxes-one-wraps.geo", 0},
    // Paragraphs parted by a rule between their words, not on a line of its own.
    {"InlineRuleCollapsed", "inline-rule-long.geo", 0},
    {"InlineRuleExpanded", "inline-rule-long.geo", 0, true},
    {"InlineRuleShortExpanded", "inline-rule-paragraph.geo", 0, true},
};

// A row of text: its words and where it lies (on the screen: its cells, cut at the box's area).
struct Row {
    QStringList words;
    QRect place;
};

QStringList Words(const QString& s) { return s.split(u' ', Qt::SkipEmptyParts); }

std::vector<Row> SortedByTop(std::vector<Row> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.place.top() < b.place.top(); });
    return rows;
}

QRect Scaled(const QRect& r, double s, QPoint offset = {})
{
    return QRect(QPoint(qRound(r.left() * s), qRound(r.top() * s)) + offset,
                 QPoint(qRound((r.right() + 1) * s) - 1, qRound((r.bottom() + 1) * s) - 1) + offset);
}

// The rows of metafile text records: records whose tops lie within a few pixels make one row, its
// words read from left to right, its place from the first record's start to the last one's end.
std::vector<Row> RecordRows(std::vector<metatest::TextRecord> records, double s)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::vector<Row> rows;
    std::vector<const metatest::TextRecord*> row;
    const auto close = [&] {
        if (row.empty())
            return;
        std::stable_sort(row.begin(), row.end(), [](const auto* a, const auto* b) { return a->x < b->x; });
        QString text;
        int right = row.front()->x;
        for (const metatest::TextRecord* r : row) {
            text += r->text;
            int end = r->x;
            for (const int d : r->dx)
                end += d;
            right = std::max(right, end);
        }
        rows.push_back({Words(text), QRect(QPoint(row.front()->x, row.front()->y), QPoint(right - 1, row.front()->y))});
        row.clear();
    };
    for (const metatest::TextRecord& r : records) {
        if (!row.empty() && r.y - row.front()->y > 3 * s)
            close();
        row.push_back(&r);
    }
    close();
    return rows;
}

QString Joined(const std::vector<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << r.words.join(u' ');
    return out.join(QStringLiteral(" | "));
}

class TextBoxRowsInOutput : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        onScreen.Load(GetParam().fixture);
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 5; i <= list->LastValidObjIndex; ++i)
            if (list->Items(i)->IsA<TGComment>() && list->Items(i)->IsVisible())
                boxes.push_back(static_cast<TGComment*>(list->Items(i)));
        ASSERT_FALSE(boxes.empty());
        if (GetParam().width > 0) {
            boxes.front()->RenderWin.x = GetParam().width;
            boxes.front()->RenderToBitmaps();
        }
        if (GetParam().expanded)
            while (boxes.front()->paraVisNum < boxes.front()->paraCount)
                boxes.front()->Expand();
        list->UpdateAllObjects();
        list->Repaint();
        for (const TGComment* box : boxes)
            for (Row& r : ScreenRowsOf(*box))
                screenRows.push_back(r);
        screenRows = SortedByTop(screenRows);
        ASSERT_FALSE(screenRows.empty());
    }
    void TearDown() override { list.reset(); }

    // The rows the screen shows of a box: those that begin above the end of its area.
    static std::vector<Row> ScreenRowsOf(const TGComment& box)
    {
        std::vector<Row> rows;
        const TFormatText* text = box.ScreenLayout();
        int top = 0;
        for (int i = 0; text && i < text->Lines(); ++i) {
            const TLine& line = *text->GetLine(i);
            for (const TRowInfo& r : line.Rows()) {
                QString s;
                // The paragraph marker and the rule are the screen's only: no output draws them as text.
                for (int k = r.first; k <= r.last; ++k) {
                    const TCharacter& c = *line.GetCharacter(k);
                    const int tag = c.Font().Tag;
                    if (!c.IsRule() && tag != LinkTagExpand && tag != LinkTagCollapse)
                        s += c.Character();
                }
                const int bottom = std::min(top + r.height, box.RenderWin.y);
                if (top < box.RenderWin.y && !Words(s).isEmpty())
                    rows.push_back({Words(s), QRect(box.OutRect.Left, box.OutRect.Top + top, r.width, bottom - top)});
                top += r.height;
            }
        }
        return rows;
    }

    // The picture's rows hold the screen's words, row by row; with places, each begins and ends
    // where the screen's does times s.
    void ExpectScreenRows(const std::vector<Row>& picture, double s, bool withPlaces, const std::string& what) const
    {
        SCOPED_TRACE(what);
        ASSERT_EQ(picture.size(), screenRows.size())
            << "screen: " << Joined(screenRows).toStdString() << "\n" << what << ": " << Joined(picture).toStdString();
        for (std::size_t i = 0; i < picture.size(); ++i) {
            EXPECT_EQ(picture[i].words, screenRows[i].words) << "row " << i;
            if (!withPlaces)
                continue;
            EXPECT_NEAR(picture[i].place.left(), screenRows[i].place.left() * s, 2.0) << "row " << i;
            EXPECT_NEAR(picture[i].place.right() + 1, (screenRows[i].place.right() + 1) * s, 2.0) << "row " << i;
        }
    }

    // The ink of each row in a picture of the drawing at scale s, drawn from offset, is the ink of the
    // screen's row times s; below a box's area, where the screen shows nothing of it, nothing shows
    // down to the next box.
    void ExpectInkRows(const QImage& picture, double s, QPoint offset, const std::string& what) const
    {
        SCOPED_TRACE(what);
        for (const TGComment* box : boxes) {
            int next = kHeight;
            for (const TGComment* other : boxes)
                if (other->OutRect.Top > box->OutRect.Top)
                    next = std::min(next, other->OutRect.Top);
            for (const Row& r : ScreenRowsOf(*box)) {
                const QRect band(r.place.left(), r.place.top(), box->RenderWin.x, r.place.height());
                const QRect shown = InkBox(screen, band);
                const QRect ink = InkBox(picture, Scaled(band, s, offset));
                const double tolerance = std::max(3.0, 0.015 * shown.width() * s);
                EXPECT_NEAR(ink.width(), shown.width() * s, tolerance) << r.words.join(u' ').toStdString();
                EXPECT_NEAR(ink.left() - offset.x(), shown.left() * s, tolerance) << r.words.join(u' ').toStdString();
            }
            const int areaBottom = box->OutRect.Top + box->RenderWin.y;
            const QRect below(box->OutRect.Left, areaBottom + 2, box->RenderWin.x, next - areaBottom - 4);
            EXPECT_TRUE(InkBox(screen, below).isEmpty());
            const QRect inkBelow = InkBox(picture, Scaled(below, s, offset));
            EXPECT_TRUE(inkBelow.isEmpty()) << inkBelow.top() << " .. " << inkBelow.bottom() << " below the area's end "
                                            << areaBottom * s;
        }
    }

    TReproScreen onScreen;
    const QImage& screen = onScreen.screen;
    std::unique_ptr<TGeoObjListe>& list = onScreen.list;
    std::vector<TGComment*> boxes;
    std::vector<Row> screenRows;
    QTemporaryDir dir;
};

// The screen shows every character of the paragraphs a box shows, in their order; a box taller
// than its area shows their start.
TEST_P(TextBoxRowsInOutput, TheScreenShowsEveryCharacterOfTheShownParagraphs)
{
    const auto withoutBlanks = [](QString t) { return t.remove(u' '); };
    for (const TGComment* box : boxes) {
        QString plain = box->GetVisibleText(box->paraVisNum);
        plain.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QString());
        plain = withoutBlanks(plain);
        QString shown;
        for (const Row& r : ScreenRowsOf(*box))
            shown += r.words.join(QString());
        if (box->ScreenLayout()->GetHeight() <= box->RenderWin.y)
            EXPECT_EQ(shown.toStdString(), plain.toStdString());
        else
            EXPECT_TRUE(plain.startsWith(shown)) << shown.toStdString();
    }
}

TEST_P(TextBoxRowsInOutput, MetafilesSavedAndCopiedHoldTheScreensRows)
{
    for (const bool enhanced : {true, false}) {
        QByteArray bytes;
        ASSERT_EQ(BuildMetafile(kWhole, *list, enhanced, bytes), ExportOk);
        ExpectScreenRows(RecordRows(enhanced ? metatest::EmfTextRecords(bytes) : metatest::WmfTextRecords(bytes), 1.0),
                         1.0, true, enhanced ? "EMF" : "WMF");
    }
    for (const double scale : {1.0, 2.0}) {
        Settings().ClipboardScaleX = scale;
        const std::unique_ptr<QMimeData> data =
            BuildCopyData(*list, CopyAreaOf(false, {}, kWidth, kHeight), QStringLiteral("Texte"));
        ASSERT_NE(data, nullptr);
        ExpectScreenRows(RecordRows(metatest::EmfTextRecords(data->data(QString::fromLatin1(EmfMimeType))), scale),
                         scale, true, "Kopieren mal " + std::to_string(scale));
    }
}

TEST_P(TextBoxRowsInOutput, PicturesAtEveryResolutionShowTheScreensRows)
{
    for (const int dpi : {150, 192, 300}) {
        QByteArray png;
        ASSERT_EQ(EncodeBitmap(kWhole, QStringLiteral("png"), *list, dpi, png), ExportOk);
        ExpectInkRows(QImage::fromData(png).convertToFormat(QImage::Format_RGB32), dpi / 96.0, {},
                      std::to_string(dpi) + " dpi");
    }
}

// The preview draws the page into a picture of its own at the page's scale.
TEST_P(TextBoxRowsInOutput, ThePrintPreviewShowsTheScreensRows)
{
    for (const double s : {0.75, 1.5}) {
        QImage page(qRound(kWidth * s), qRound(kHeight * s), QImage::Format_RGB32);
        page.fill(Qt::white);
        const TPrintPage geometry =
            PrintPageGeometry(page.width(), page.height(), 0.0, PrintPortrait, s * 96.0 / 2.54, 1.0, 96.0 / 2.54);
        {
            QPainter painter(&page);
            PaintPrintPage(*list, painter, geometry, TOutputStatus::outPreview);
        }
        ExpectInkRows(page, s, QPoint(geometry.bx, geometry.by), "Vorschau mal " + std::to_string(s));
    }
}

// Printed to a PDF and read back by poppler: its text lines are the screen's rows.
TEST_P(TextBoxRowsInOutput, APrintedPdfHoldsTheScreensRows)
{
    const QString pdf = dir.filePath(QStringLiteral("druck.pdf"));
    planora::test::PrintToPdf(*list, pdf);
    ASSERT_FALSE(HasFatalFailure());
    const QString words = QString::fromUtf8(planora::test::RunReader("pdftotext", {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    // Words whose tops lie within two points make one line, read from left to right.
    std::vector<std::pair<QPointF, QString>> found;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString w = m.captured(3);
        w.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        found.push_back({QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), w});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first.y() < b.first.y(); });
    std::vector<Row> lines;
    double lineTop = -100.0;
    std::vector<std::pair<QPointF, QString>> line;
    const auto close = [&] {
        std::stable_sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.first.x() < b.first.x(); });
        QStringList ws;
        for (const auto& w : line)
            ws << w.second;
        if (!ws.isEmpty())
            lines.push_back({ws, QRect(qRound(line.front().first.x()), qRound(lineTop), 1, 1)});
        line.clear();
    };
    for (const auto& w : found) {
        if (w.first.y() - lineTop > 2.0) {
            close();
            lineTop = w.first.y();
        }
        line.push_back(w);
    }
    close();
    ExpectScreenRows(lines, 1.0, false, "PDF");
}

INSTANTIATE_TEST_SUITE_P(Boxes, TextBoxRowsInOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
