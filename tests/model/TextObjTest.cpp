// Text objects: rendering into a cropped bitmap, white as the transparent colour, hit tests, the
// render cache and the text box's XML element.
#include "ModelTestClasses.h"

#include "model/GComment.h"
#include "model/GTextObj.h"
#include "support/TextHelpers.h"

namespace modeltest {

// Renders small HTML texts into bitmaps inside a drawing and compares the bitmap, the output
// rectangle and the pixels of the screen image with each other. MakeText brings a text object to
// the state the plain text tests start from: inserted, placed, filled, rendered and updated, in
// that order. Each test then changes what it is about, such as the area, the colour or the
// validity, and repeats the steps that depend on it. The text box test builds its own object and
// sends it through XML instead.
class TextObjTest : public ModelTest {
protected:
    TGTextObj* MakeText(const QString& html)
    {
        auto* t = static_cast<TGTextObj*>(list->InsertObject(NewGeoObj<TGTextObj>(list.get(), true)));
        t->X = -2.0;
        t->Y = 2.0;
        t->WriteHTMLText(html);
        t->RenderToBitmaps();
        // Comes after the rendering, because the tests expect OutRect to match the finished
        // bitmap.
        t->UpdateParams();
        return t;
    }
};

TEST_F(TextObjTest, FirstRenderingSizesTheAreaAndCropsTheBitmap)
{
    TGTextObj* t = MakeText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"14\">Hallo</font>"));
    ASSERT_TRUE(t->DataValid());
    const QImage& bmp = t->TextBitmap();
    ASSERT_FALSE(bmp.isNull());
    EXPECT_GT(t->RenderWin.x, 10);
    EXPECT_GT(t->RenderWin.y, 6);
    EXPECT_LT(bmp.width(), t->RenderWin.x);   // the empty right margin is cropped
    EXPECT_LT(bmp.height(), t->RenderWin.y);
    // Cropping keeps one spare column behind the last inked one.
    bool lastColumnInked = false;
    // In a bitmap 50 pixels wide this looks at column 48, as column 49 is the spare one. The mask
    // drops the alpha byte, so only the colour decides.
    for (int y = 0; y < bmp.height(); ++y)
        lastColumnInked |= (bmp.pixel(bmp.width() - 2, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(lastColumnInked);
    EXPECT_EQ(t->OutRect.Width(), bmp.width());
}

// In a scaled picture a text shows the rows the screen shows, each as long as there times the
// scale: it is painted in the screen's layout, not laid out anew in the picture's fonts.
TEST_F(TextObjTest, ScaledOutputPaintsTheScreensRowsScaled)
{
    TGTextObj* t = MakeText(QStringLiteral("<font face=\"DejaVu Sans\" size=\"12\">eins zwei drei vier fuenf</font>"));
    // An area 90 pixels wide is too narrow for the five words in one row. The new size takes
    // effect with the next rendering, so both steps are repeated.
    t->RenderWin = {90, 200};
    t->RenderToBitmaps();
    t->UpdateParams();
    // Bounding box of the pixels darker than middle grey. Faint smoothed edges do not count, and a
    // picture without ink gives an empty rectangle.
    const auto inkOf = [](const QImage& img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    screen.fill(Qt::white);
    list->Repaint();
    const QRect shown = inkOf(screen);
    ASSERT_FALSE(shown.isEmpty());
    // With a single row the comparison below would pass without testing any line break.
    ASSERT_GT(shown.height(), 30) << "the text wraps on the screen";
    for (const double s : {1.5, 2.0, 2.5}) {
        SCOPED_TRACE(s);
        QImage out(qRound(400 * s), qRound(300 * s), QImage::Format_RGB32);
        out.fill(Qt::white);
        TPainterCanvas canvas(out);
        // The window of 10 by 7.5 world units is 400 by 300 pixels on the screen, 40 per unit. At
        // s = 1.5 it fills the image of 600 by 450.
        list->ExportScaled_To(canvas, TOutputStatus::outFile, -5.0, 3.75, 5.0, -3.75, s, 1.0);
        const QRect ink = inkOf(out);
        // Three percent of the scaled width, but at least 3 pixels: a width of 80 allows 3.6 at s
        // = 1.5 and 6 at s = 2.5.
        const double tolerance = std::max(3.0, 0.03 * shown.width() * s);
        EXPECT_NEAR(ink.left(), shown.left() * s, tolerance);
        EXPECT_NEAR(ink.top(), shown.top() * s, tolerance);
        EXPECT_NEAR(ink.width(), shown.width() * s, tolerance);
        EXPECT_NEAR(ink.height(), shown.height() * s, tolerance);
    }
}

TEST_F(TextObjTest, PureWhiteIsTransparentOnTheDrawing)
{
    TGTextObj* t = MakeText(QStringLiteral("W"));
    TCanvas* target = list->TargetCanvas();
    ASSERT_NE(target, nullptr);
    // Grey differs from the white under test, and its equal channels read the same in TColor and
    // QRgb byte order.
    target->SetBrush({0x808080, bsSolid});
    target->FillRect(TRect(0, 0, screen.width(), screen.height()));
    ASSERT_TRUE(t->IsVisible());
    t->DrawIt();
    // The pixels are read from screen, so whatever was drawn into a back buffer has to arrive
    // there first.
    list->FlushBackBuffer();
    const QImage& bmp = t->TextBitmap();
    int transparent = 0, opaque = 0;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) {
            const QRgb src = bmp.pixel(x, y) & 0xFFFFFF;
            const QRgb dst = screen.pixel(t->OutRect.Left + x, t->OutRect.Top + y) & 0xFFFFFF;
            if (src == 0xFFFFFF) {
                EXPECT_EQ(dst, 0x808080u);
                ++transparent;
            } else {
                EXPECT_EQ(dst, src);
                ++opaque;
            }
        }
    // Both kinds must occur, or one branch of the loop would have checked nothing.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
}

TEST_F(TextObjTest, DistAndNearnessOnlyInsideTheValidRectangle)
{
    TGTextObj* t = MakeText(QStringLiteral("Abc"));
    const TRect r = t->OutRect;
    double lx = 0, ly = 0;
    // Dist takes world coordinates, so the pixel just inside the corner is converted first. The
    // result is 0 inside and 1e300 outside, not a graded distance.
    list->GetLogCoords(r.Left + 1, r.Top + 1, lx, ly);
    EXPECT_EQ(t->Dist(lx, ly), 0.0);
    list->GetLogCoords(r.Right + 5, r.Top + 1, lx, ly);
    EXPECT_EQ(t->Dist(lx, ly), 1e300);
    list->WriteLastMousePos({r.Left + 1, r.Top + 1});
    EXPECT_TRUE(t->IsNearMouse());
    // The mouse stays where it was, so the changed answer comes from the validity alone.
    t->WriteDataValid(false);
    EXPECT_FALSE(t->IsNearMouse());
}

TEST_F(TextObjTest, UnchangedTextIsNotRenderedAgainAndRecolouringNeedsNoLayout)
{
    TGTextObj* t = MakeText(QStringLiteral("Cache"));
    // MakeText has already rendered once, so the test counts from here.
    const int first = t->RenderCount();
    t->RenderToBitmaps();
    t->WriteMyColour(clRed);
    t->RenderToBitmaps();
    EXPECT_EQ(t->RenderCount(), first);
    EXPECT_EQ(t->MyColour(), clRed);
    t->WriteHTMLText(QStringLiteral("Anders"));
    t->RenderToBitmaps();
    EXPECT_EQ(t->RenderCount(), first + 1);
}

TEST_F(TextObjTest, ColourOfAnInvalidTextStays)
{
    TGTextObj* t = MakeText(QStringLiteral("x"));
    t->WriteDataValid(false);
    // Read after the invalidation, so that the comparison covers the colour change and nothing
    // else.
    const TColor before = t->MyColour();
    t->WriteMyColour(clRed);
    EXPECT_EQ(t->MyColour(), before);
}

TEST_F(TextObjTest, TextBoxElementKeepsWorldSizeAndCDataText)
{
    auto* box = static_cast<TGComment*>(
        list->InsertObject(NewGeoObj<TGComment>(list.get(), 0, TPoint{40, 50})));
    // The text contains the sequence that ends a CDATA section. It must be escaped when written
    // and come back unchanged when read.
    const QString html = QStringLiteral("a ]]> b<br><a href=\"https://example.org\">x</a>");
    box->WriteHTMLText(html);
    pugi::xml_document doc;
    pugi::xml_node objlist = doc.append_child("objlist");
    pugi::xml_node node = box->CreateObjNode(objlist);
    ASSERT_TRUE(node);
    EXPECT_EQ(node.child("text").first_child().type(), pugi::node_cdata);
    EXPECT_STREQ(node.child("text").first_child().value(), EscapeCDataEnd(html).toUtf8().constData());
    const double w = node.child("position").attribute("width").as_double();
    // The file holds pixels divided by pixels per unit: 200 pixels at 40 per unit are stored as 5,
    // which gives 400 pixels at 80 per unit.
    EXPECT_NEAR(w, box->RenderWin.x / list->e1x(), 1e-9);

    // Read back at twice the scale: the area keeps its world size.
    list->InitScale(80.0, 80.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
    TGComment back;
    back.CreateFromDomData(list.get(), node);
    EXPECT_EQ(back.HTMLText(), html);
    EXPECT_DOUBLE_EQ(back.X, box->X);
    EXPECT_DOUBLE_EQ(back.Y, box->Y);
    // One pixel of tolerance covers rounding to whole pixels. The factor 2 relies on InitScale
    // leaving the RenderWin of the existing box alone.
    EXPECT_NEAR(back.RenderWin.x, 2 * box->RenderWin.x, 1);
}

} // namespace modeltest
