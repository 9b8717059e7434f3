// Formatted text rendered offscreen with real fonts and compared to golden images with a small
// tolerance (text antialiasing differs a little between font library versions).
#include "support/FormatText.h"
#include "support_main/CasePrinters.h"
#include "support_main/Golden.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <tuple>

namespace planora {
namespace {

using test::PrintTo;

struct RenderCase {
    const char* name;
    QString font;
    int size;
    QString stored;
    TRect client;
    bool transparent;
    bool fit;
    TSelection selection;
};

constexpr TSelection kNoSelection{{-1, -1}, {-1, -1}};

std::unique_ptr<TFormatText> MakeText(const RenderCase& c, TQtFontMetrics& metrics)
{
    TFormatFont base;
    base.Name = c.font;
    base.Size = c.size;
    return std::make_unique<TFormatText>(QStringList{c.stored}, c.client, &metrics, &base);
}

QImage Paint(const RenderCase& c, TFormatText& text)
{
    QImage image(c.client.Right + 10, c.client.Bottom + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    TPainterCanvas canvas(image);
    canvas.SetBrush(TBrush{RGBColor(255, 255, 224), bsSolid});
    if (c.transparent)
        text.PaintTransparent(canvas, c.client, clRed, c.fit);
    else
        text.Paint(canvas, c.selection, c.client, c.fit);
    return image;
}

QImage Render(const RenderCase& c, TQtFontMetrics& metrics) { return Paint(c, *MakeText(c, metrics)); }

class FormatTextRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(FormatTextRender, MatchesGoldenImage)
{
    TQtFontMetrics metrics;
    const QImage image = Render(GetParam(), metrics);
    // Pixels whose channels differ by more than 64 count; at most 1 % of them may differ.
    planora::test::ExpectGoldenImage(QStringLiteral("ftext_%1.png").arg(QString::fromLatin1(GetParam().name)), image,
                                     0.01, 64);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextRender,
    ::testing::Values(
        RenderCase{"styles", u"DejaVu Sans"_qs, 12,
                   u"Planora <b>fett</b> <i>kursiv</i> x<sup>2</sup> a<sub>1</sub> <u>unter</u>"_qs,
                   TRect{5, 5, 300, 45}, false, false, TSelection{{0, 0}, {4, 0}}},
        RenderCase{"wrapped", u"Liberation Sans"_qs, 11,
                   u"Ein l&auml;ngerer Text, der umbricht, mit <a href=\"x.geo\">Link</a><br><hr><br>"
                   u"<font face=\"Symbol\">abgdp</font> = <i>f</i>(x)"_qs,
                   TRect{5, 5, 165, 125}, true, false, kNoSelection},
        RenderCase{"fitted", u"DejaVu Sans"_qs, 12, u"<b>Fit</b> <i>it</i>"_qs, TRect{5, 5, 125, 65}, false,
                   true, kNoSelection}),
    [](const auto& info) { return std::string(info.param.name); });

// Measuring and painting agree: the provider's numbers are those the canvas paints with.
TEST(FormatTextRenderMetrics, ProviderMatchesTheCanvasFont)
{
    TQtFontMetrics metrics;
    QImage image(10, 10, QImage::Format_RGB32);
    TPainterCanvas canvas(image);
    for (const auto& [name, size, style] : {std::tuple{u"DejaVu Sans"_qs, 12, 0u},
                                            std::tuple{u"Liberation Sans"_qs, 9, unsigned(fsBold)},
                                            std::tuple{u"DejaVu Sans"_qs, 20, unsigned(fsItalic)}}) {
        TFont font;
        font.Name = name;
        font.Size = size;
        font.Style = style;
        canvas.SetFont(font);
        const TFontKey key{name, size, (style & fsBold) != 0, (style & fsItalic) != 0};
        EXPECT_EQ(metrics.Glyph(key, U'W').Width, canvas.TextWidth(u"W"_qs)) << name.toStdString();
        EXPECT_EQ(metrics.FontInfo(key).Ascent, canvas.TextMetrics().Ascent) << name.toStdString();
        EXPECT_EQ(metrics.FontInfo(key).Height, canvas.TextHeight(u"W"_qs)) << name.toStdString();
    }
    // Asked again, nothing is measured anew.
    const auto measured = metrics.Measurements();
    (void)metrics.Glyph(TFontKey{u"DejaVu Sans"_qs, 12, false, false}, U'W');
    EXPECT_EQ(metrics.Measurements(), measured);
    // An italic glyph of a real font reaches beyond its cell on at least one side.
    const TGlyphMetrics f = metrics.Glyph(TFontKey{u"DejaVu Sans"_qs, 20, false, true}, U'f');
    EXPECT_TRUE(f.A < 0 || f.C < 0);
}

// The same text gives the same picture however often it is painted (the fit is cached, the
// factor returns to 1).
TEST(FormatTextRenderRepeat, RepeatedFittedPaintsAreIdentical)
{
    TQtFontMetrics metrics;
    const RenderCase c{"repeat", u"DejaVu Sans"_qs, 12, u"a<sup>2</sup>+b<sup>2</sup>"_qs,
                       TRect{0, 0, 80, 30}, false, true, kNoSelection};
    auto text = MakeText(c, metrics);
    const QImage first = Paint(c, *text);
    const QImage second = Paint(c, *text);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Render(c, metrics), first);
}

} // namespace
} // namespace planora
