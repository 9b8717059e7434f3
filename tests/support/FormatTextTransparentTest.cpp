// Formatted text painted without background shows what the opaque painting shows on a background
// of the text's own paper colour, glyphs reaching into their neighbours' cells included, each
// glyph once, blanks on the letters' baseline.
#include "support/FormatText.h"

#include "platform/RecordingCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace planora {
namespace {

std::unique_ptr<TFormatText> MakeText(const QString& stored, const TRect& client, TFontMetricsProvider& metrics)
{
    TFormatFont base;
    base.Name = QStringLiteral("DejaVu Sans");
    base.Size = 14;
    base.Color = clBlack;
    return std::make_unique<TFormatText>(QStringList{stored}, client, &metrics, &base);
}

// Texts with glyphs that reach beyond their advance: f, r, italic runs.
const char16_t* const kTexts[] = {u"Grüße Äpfel Öl", u"Griff <i>kursiv fff</i> ffr", u"<i>Wolf</i>f <b>r</b>f"};

TEST(FormatTextTransparent, PaintsWhatTheOpaquePaintingShowsOnItsPaper)
{
    TQtFontMetrics metrics(96);
    const TRect client{4, 4, 300, 40};
    for (const char16_t* stored : kTexts) {
        SCOPED_TRACE(QString::fromUtf16(stored).toStdString());
        const auto text = MakeText(QString::fromUtf16(stored), client, metrics);
        QImage opaque(310, 50, QImage::Format_RGB32), transparent(310, 50, QImage::Format_RGB32);
        opaque.fill(Qt::white);
        transparent.fill(Qt::white);
        {
            TPainterCanvas canvas(opaque);
            canvas.SetBrush(TBrush{clWhite, bsSolid});
            text->Paint(canvas, client, false);
        }
        {
            TPainterCanvas canvas(transparent);
            text->PaintTransparent(canvas, client, clBlack, false);
        }
        int differing = 0, ink = 0;
        for (int y = 0; y < opaque.height(); ++y)
            for (int x = 0; x < opaque.width(); ++x) {
                const int a = qGray(opaque.pixel(x, y)), b = qGray(transparent.pixel(x, y));
                ink += a < 128 ? 1 : 0;
                differing += std::abs(a - b) > 100 ? 1 : 0;
            }
        EXPECT_GT(ink, 100);
        // The opaque painting paints a glyph over its own edge pixels again at the end of a line,
        // which darkens them; no ink is missing or added.
        EXPECT_LE(differing, 3);
    }
}

TEST(FormatTextTransparent, EachGlyphOnceAndBlanksOnTheBaseline)
{
    TQtFontMetrics metrics(96);
    const TRect client{0, 0, 400, 40};
    const auto text = MakeText(QStringLiteral("Grüße Äpfel <b>Öl</b>"), client, metrics);
    TRecordingCanvas canvas(TRect{0, 0, 400, 40});
    text->PaintTransparent(canvas, client, clBlack, false);
    QStringList drawn;
    QList<int> tops;
    for (const TCanvasCall& call : canvas.CallsOf(TCanvasOp::TextOut)) {
        drawn << call.Text;
        tops << call.Args[1];
    }
    // Drawn unit by unit (the canvas keeps no text), each letter once, blanks on the baseline.
    EXPECT_EQ(drawn.join(QString()).toStdString(), "Grüße Äpfel Öl");
    ASSERT_EQ(tops.size(), 14);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tops[i], tops[0]) << drawn[i].toStdString();
}

} // namespace
} // namespace planora
