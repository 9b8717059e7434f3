// Labels (with Symbol-face Greek names) and a divided text box with a link, painted offscreen and
// compared with golden images.
#include "ModelTestClasses.h"

#include "model/GComment.h"
#include "model/GName.h"
#include "support_main/Golden.h"

namespace modeltest {

namespace {
// Paints text objects offscreen into the screen image and compares it with a stored picture,
// allowing a small tolerance of 0.005. The fixture fixes the start font, since any other face or
// size would change the pixels. Each test creates its texts, makes sure they are visible, and then
// calls Paint() before comparing.
void ExpectGolden(const QImage& picture, const char* name)
{
    planora::test::ExpectGoldenImage(QString::fromLatin1(name), picture, 0.005);
}
} // namespace

class TextObjGoldenTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        list->StartFont.Name = QStringLiteral("DejaVu Sans");
        list->StartFont.Size = 12;
    }
    void Paint()
    {
        // The whole area is filled with white first, so nothing painted earlier can show up in the
        // comparison.
        TCanvas* target = list->TargetCanvas();
        target->SetBrush({clWhite, bsSolid});
        target->FillRect(TRect(0, 0, screen.width(), screen.height()));
        // The cast skips objects that are not texts, so the labels' owners leave no marks in the
        // picture.
        for (int i = 0; i < list->Count(); ++i)
            if (auto* t = dynamic_cast<TGTextObj*>(list->Items(i)))
                t->DrawIt();
        // The comparison reads the screen image, so the back buffer has to be copied out first.
        list->FlushBackBuffer();
    }
};

TEST_F(TextObjGoldenTest, LabelsWithGreekNames)
{
    const char* names[] = {"A", "<font face=\"Symbol\">a</font>", "<font face=\"Symbol\">b</font><sub>1</sub>",
                           "<font face=\"DejaVu Sans\">Punkt <font face=\"Symbol\">g</font></font>"};
    // The four owners stand 2 units apart, at -4, -2, 0 and 2, which keeps the labels side by
    // side.
    double x = -4.0;
    for (const char* n : names) {
        auto* owner = static_cast<TestObj*>(list->InsertObject(NewGeoObj<TestObj>(list.get(), true)));
        owner->X = x;
        owner->Y = 1.0;
        x += 2.0;
        auto* label = static_cast<planora::TGName*>(
            list->InsertObject(NewGeoObj<planora::TGName>(list.get(), owner, 0.2, 0.3)));
        label->WriteHTMLText(QString::fromUtf8(n));
        label->RenderToBitmaps();
        // A label is switched on through its owner. UpdateParams() follows, and visibility is
        // checked after it.
        owner->WriteShowNameInNameObj(true);
        label->UpdateParams();
        ASSERT_TRUE(label->IsVisible());
    }
    Paint();
    ExpectGolden(screen, "text_labels.png");
}

TEST_F(TextObjGoldenTest, DividedTextBoxWithLinkAndGreekLetters)
{
    auto* box = static_cast<TGComment*>(list->InsertObject(NewGeoObj<TGComment>(list.get(), 0, TPoint{30, 40})));
    box->WriteHTMLText(QStringLiteral(
        "<font face=\"DejaVu Sans\" size=\"12\">Winkel <font face=\"Symbol\">a</font> + "
        "<font face=\"Symbol\">b</font> = 180°<br><a href=\"https://example.org\">Mehr dazu</a>"
        "<hr>Zweiter Absatz</font>"));
    box->UpdateParams();
    // An invisible box would leave a blank picture, so the test stops here with a clearer message
    // than a failed image comparison.
    ASSERT_TRUE(box->IsVisible());
    Paint();
    ExpectGolden(screen, "text_box.png");
}

} // namespace modeltest
