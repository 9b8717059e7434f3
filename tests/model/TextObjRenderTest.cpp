// The bitmap of a rendered text is exactly the whole layout area painted and cropped: whatever
// shortcut the rendering takes, every pixel and the size (and so OutRect) stay the same.
#include "ModelTestClasses.h"

#include "model/GName.h"
#include "support/DrawPrimitives.h"

namespace modeltest {

namespace {
// The text laid out in the full area, painted on bg, cropped and given the text's colour.
QImage PaintWholeArea(const TGTextObj& t, const TFormatFont& base, TColor bg)
{
    TQtFontMetrics metrics(96);
    TFormatText text(QStringList{t.HTMLText()}, TRect(0, 0, t.RenderWin.x, t.RenderWin.y), &metrics, &base);
    QImage painted(t.RenderWin.x, t.RenderWin.y, QImage::Format_RGB32);
    {
        TPainterCanvas canvas(painted);
        canvas.SetBrush({bg, bsSolid});
        canvas.SetPen({bg, 1, psSolid});
        canvas.FillRect(TRect(0, 0, painted.width(), painted.height()));
        text.Paint(canvas, false);
    }
    QImage cropped;
    CropToContent(&painted, cropped, bg);
    RecolorBitmap(&cropped, bg, clBlack, t.MyColour());
    return cropped;
}
} // namespace

class TextObjRenderTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        list->StartFont.Name = QStringLiteral("DejaVu Sans");
        list->StartFont.Size = 12;
    }
    planora::TGName* MakeLabel(const QString& html, TColor colour)
    {
        auto* owner = static_cast<TestObj*>(list->InsertObject(NewGeoObj<TestObj>(list.get(), true)));
        owner->WriteMyColour(colour);   // a new label takes its owner's colour
        auto* label = static_cast<planora::TGName*>(list->InsertObject(NewGeoObj<planora::TGName>(list.get(), owner, 0.2, 0.3)));
        label->WriteHTMLText(html);
        label->RenderToBitmaps();
        return label;
    }
};

TEST_F(TextObjRenderTest, BitmapEqualsTheWholeAreaPaintedAndCropped)
{
    const struct {
        const char* html;
        TColor colour;
        TColor background;
    } cases[] = {
        {"P1", clBlack, clWhite},
        {"P1000", 0x0000C0, clWhite},
        {"<i>f</i>", clBlack, clWhite},                       // italic overhang at the end
        {"<b><i>Wj</i></b>", 0x008000, 0xE0F0FF},              // on a coloured background
        {"<font face=\"Symbol\">abg</font><sub>12</sub>", clBlack, clWhite},
        {"x<sup>2</sup> + <u>gjy</u>", 0x800080, clWhite},
        {"<font size=\"36\">Wg</font>", clBlack, clWhite},      // taller than the margin of a small text
        {"<font size=\"20\">Ein langer Name, der in der Breite des Labels umbricht</font>", clBlack, clWhite},
        {"", clBlack, clWhite},
    };
    for (const auto& c : cases) {
        list->BackgroundColor = c.background;
        planora::TGName* label = MakeLabel(QString::fromUtf8(c.html), c.colour);
        const TFormatFont base = TFormatFont::FromFont(&list->StartFont);
        const QImage expected = PaintWholeArea(*label, base, c.background);
        ASSERT_EQ(label->MyColour(), c.colour) << c.html;
        const QImage& actual = label->TextBitmap();
        ASSERT_EQ(actual.size(), expected.size()) << c.html;
        EXPECT_EQ(actual.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32))
            << c.html;
        EXPECT_EQ(label->OutRect.Width(), expected.width()) << c.html;
        EXPECT_EQ(label->OutRect.Height(), expected.height()) << c.html;
    }
}

} // namespace modeltest
