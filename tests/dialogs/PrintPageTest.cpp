// The page routine of printing and preview: where the drawing lands on a page for each layout and
// margin, the preview's size from the screen, and the drawing's screen state after painting.
#include "TermFormTestHost.h"

#include "dialogs/PrintPage.h"
#include "dialogs/PrintPreview.h"

#include <QPainter>

namespace termformtest {
namespace {

// One row of the geometry table: page size, margin in percent of each side and layout go in. Clip
// is expected in page pixels, output is the same area moved to the origin, and bx, by repeat the
// clip's left top corner.
struct PageCase {
    int W, H;
    double border;
    int format;
    TRect clip, output;
    int bx, by;
};

TEST(PrintPage, GeometryByLayoutAndMargin)
{
    // In the last row half of 4801 is 2400.5 and rounds up to 2401, which leaves 4801 - 2401 =
    // 2400 for the right edge. The rectangle comes out inverted, one pixel below zero, and is
    // expected so, not clamped to empty.
    const PageCase cases[] = {
        // upper half: half the vertical margin, half the height
        {4800, 6600, 10.0, PrintUpperHalf, {480, 330, 4320, 2970}, {0, 0, 3840, 2640}, 480, 330},
        {4800, 6600, 10.0, PrintPortrait, {480, 660, 4320, 5940}, {0, 0, 3840, 5280}, 480, 660},
        {6600, 4800, 10.0, PrintLandscape, {660, 480, 5940, 4320}, {0, 0, 5280, 3840}, 660, 480},
        {4800, 6600, 0.0, PrintUpperHalf, {0, 0, 4800, 3300}, {0, 0, 4800, 3300}, 0, 0},
        {4801, 6601, 50.0, PrintPortrait, {2401, 3301, 2400, 3300}, {0, 0, -1, -1}, 2401, 3301},   // rounded margins
    };
    for (const PageCase& c : cases) {
        const TPrintPage page = PrintPageGeometry(c.W, c.H, c.border, c.format, 100.0, 1.0, 40.0);
        EXPECT_EQ(page.Clip, c.clip) << c.W << "x" << c.H << " format " << c.format;
        EXPECT_EQ(page.Output, c.output) << c.W << "x" << c.H << " format " << c.format;
        EXPECT_EQ(page.bx, c.bx);
        EXPECT_EQ(page.by, c.by);
    }
    // The scale: the user's factor times printer pixels per centimetre over the screen's.
    EXPECT_DOUBLE_EQ(PrintPageGeometry(4800, 6600, 10, 1, 236.22, 2.0, 37.795).ScaleF, 2.0 * 236.22 / 37.795);
}

TEST(PrintPage, PreviewSizeFollowsTheScreenAndThePagesAspect)
{
    // One side comes from the screen, the other from the page's aspect, both cut to whole pixels:
    // 768 gives 718 * 5 / 6 = 598, and 598 * 4800 / 6600 = 434.9 gives 434.
    const struct {
        QSize screen;
        int pageW, pageH;
        bool landscape;
        QSize size;
    } cases[] = {
        {{1920, 1080}, 4800, 6600, false, {624, 858}},    // (1080 - 50) * 5 / 6 = 858
        {{1920, 1080}, 6600, 4800, true, {1488, 1082}},   // (1920 - 60) * 4 / 5 = 1488
        {{1024, 768}, 4800, 6600, false, {434, 598}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewPageSize(c.screen, c.pageW, c.pageH, c.landscape), c.size) << c.screen.width();
    // A page width of zero must give the invalid default size.
    EXPECT_EQ(PreviewPageSize({1024, 768}, 0, 6600, false), QSize());
}

// A suite of its own, since googletest does not let TEST and TEST_F share one suite name.
class PrintPagePaint : public TermFormTest {};

TEST_F(PrintPagePaint, PaintsTheDrawingAndGivesItsScreenStateBack)
{
    list->WriteOutputStatus(TOutputStatus::outScreen);
    Pt(0, 0, QStringLiteral("A"));
    Pt(1, 1, QStringLiteral("B"));
    // The two flags differ on purpose: were they equal, a print style left active after painting
    // would go unnoticed.
    Settings().IntLineStylePrn = true;
    Settings().IntLineStyleActive = false;
    list->RescaleDrawing(1.0);
    const TRect rect = list->WindowRect();
    const double ppcm = Settings().PixPerCmX;
    for (const int format : {PrintUpperHalf, PrintPortrait}) {
        QImage pageImage(800, 1100, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and the count below takes everything that is not
        // pure white for ink.
        pageImage.fill(Qt::white);
        QPainter painter(&pageImage);
        const TPrintPage page = PrintPageGeometry(800, 1100, 10.0, format, 80.0, 1.0, Settings().ScreenPixPerCmX);
        PaintPrintPage(*list, painter, page, TOutputStatus::outPreview);
        painter.end();
        EXPECT_EQ(list->OutputStatus(), TOutputStatus::outScreen);
        EXPECT_EQ(list->WindowRect(), rect);
        EXPECT_FALSE(Settings().IntLineStyleActive);
        EXPECT_DOUBLE_EQ(Settings().PixPerCmX, ppcm);
        // Something was painted inside the clip and nothing in the margin.
        int inside = 0, margin = 0;
        for (int y = 0; y < pageImage.height(); ++y)
            for (int x = 0; x < pageImage.width(); ++x) {
                const bool ink = pageImage.pixel(x, y) != qRgb(255, 255, 255);
                // Right and bottom are exclusive. For the upper half the clip is 80, 55 to 720,
                // 495, so the whole lower half of the page counts as margin and must stay white.
                const bool inClip = x >= page.Clip.Left && x < page.Clip.Right && y >= page.Clip.Top &&
                                    y < page.Clip.Bottom;
                (inClip ? inside : margin) += ink ? 1 : 0;
            }
        EXPECT_GT(inside, 100) << format;
        EXPECT_EQ(margin, 0) << format;
    }
}

} // namespace
} // namespace termformtest
