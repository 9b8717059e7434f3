// Labels read from a file put their rendering off until their bitmap or rectangle is first needed;
// whichever reader comes first, the label then looks exactly as if it had been rendered at once.
#include "TextObjTestDrawing.h"

namespace labelrendering {

using namespace planora;

class NameLabelRenderingTest : public textdrawing::RealDrawing {
protected:
    // Keeps the order of the drawing's list, so two drawings read from the same bytes give
    // matching labels at the same index.
    static std::vector<TGName*> Labels(TGeoObjListe& d)
    {
        std::vector<TGName*> labels;
        for (int i = 0; i < d.Count(); ++i)
            if (auto* label = dynamic_cast<TGName*>(d.Items(i)))
                labels.push_back(label);
        return labels;
    }
    // Builds a drawing of its own on each call. A failed read marks the test as failed but does
    // not stop it, and the drawing is returned all the same.
    std::unique_ptr<TGeoObjListe> Read(const QByteArray& bytes)
    {
        auto d = MakeDrawing();
        std::unique_ptr<TValTabData> vt;
        EXPECT_TRUE(ReadGeoData(bytes, d, vt).Succeeded());
        return d;
    }
};

TEST_F(NameLabelRenderingTest, APutOffRenderingLooksLikeOneDoneAtOnce)
{
    // The first reader differs from case to case: drawing, hit test, marking, recolouring and
    // direct access to the bitmap. The labels are later matched to the cases by index, so the
    // points must be created in this order.
    const struct {
        const char* name;
        TColor colour;
        std::function<void(TGName&)> firstReader;
    } cases[] = {
        {"A", clBlack, [](TGName& l) { l.DrawIt(); }},
        {"Pkt12", 0x0000C0, [](TGName& l) { (void)l.Dist(0.0, 0.0); }},
        {"Wy", 0x008000, [](TGName& l) { l.WriteIsMarked(true); }},
        {"Q", 0x800080, [](TGName& l) { l.WriteMyColour(0x00C0C0); }},
        {"f", clBlack, [](TGName& l) { (void)l.TextBitmap(); }},
    };
    double x = -4.0;
    for (const auto& c : cases) {
        TGPoint* P = Pt(x, 1.0);
        x += 2.0;
        P->WriteMyColour(c.colour);
        P->SetNewName(QString::fromUtf8(c.name));
        P->WriteShowNameInNameObj(true);
    }
    QByteArray bytes;
    ASSERT_TRUE(BuildGeoFileBytes(*list, nullptr, false, 0, bytes, FixedTime()));

    auto atOnce = Read(bytes);
    auto putOff = Read(bytes);
    std::vector<TGName*> rendered = Labels(*atOnce);
    std::vector<TGName*> owed = Labels(*putOff);
    ASSERT_EQ(rendered.size(), std::size(cases));
    ASSERT_EQ(owed.size(), rendered.size());
    // One set is rendered here, before the update; the other is left alone, and both then go
    // through the same steps.
    for (TGName* label : rendered)
        label->RenderToBitmaps();
    for (TGName* label : owed)
        EXPECT_TRUE(label->RenderingPutOff());
    atOnce->UpdateAllObjects();
    putOff->UpdateAllObjects();

    for (size_t i = 0; i < owed.size(); ++i) {
        const char* name = cases[i].name;
        ASSERT_EQ(owed[i]->HTMLText(), rendered[i]->HTMLText());
        // Run on both labels, because marking and recolouring change the label and would otherwise
        // make a difference of their own.
        cases[i].firstReader(*rendered[i]);
        cases[i].firstReader(*owed[i]);
        // Must come before the bitmaps are compared: TextBitmap itself ends the putting off, which
        // is how the last case uses it.
        EXPECT_FALSE(owed[i]->RenderingPutOff()) << name;
        EXPECT_EQ(owed[i]->OutRect, rendered[i]->OutRect) << name;
        EXPECT_EQ(owed[i]->MyColour(), rendered[i]->MyColour()) << name;
        EXPECT_EQ(owed[i]->DataValid(), rendered[i]->DataValid()) << name;
        EXPECT_EQ(owed[i]->IsVisible(), rendered[i]->IsVisible()) << name;
        EXPECT_EQ(owed[i]->TextBitmap(), rendered[i]->TextBitmap()) << name;
        // Without this, two equally empty rectangles would pass the comparison above.
        EXPECT_GT(owed[i]->OutRect.Width(), 1) << name;
    }
}

// Marking an object (the eraser over it) marks its name label as well, and the label shows the
// mark's colour as the object does; unmarked, it is black again.
TEST_F(NameLabelRenderingTest, AMarkedObjectsLabelShowsTheMarkColourUntilUnmarked)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(3, 0);
    const struct {
        const char* name;
        TGeoObj* owner;
    } cases[] = {{"s", Segment(A, B)}, {"k", Circle(Pt(0, 2), Pt(1, 2))}, {"P", Pt(-3, -2)}};
    auto shows = [](const QImage& image, auto colourTest) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (colourTest(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    // The two tests cannot both hold for one pixel, as green would have to be above 150 and below
    // 60; a blend between the colours, such as green at 100, counts as neither.
    auto green = [](const QColor& c) { return c.green() > 150 && c.red() < 100 && c.blue() < 100; };
    auto black = [](const QColor& c) { return c.green() < 60 && c.red() < 60 && c.blue() < 60; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.owner->SetNewName(QString::fromUtf8(c.name));
        c.owner->WriteShowNameInNameObj(true);
        TGeoObj* found = nullptr;
        ASSERT_TRUE(c.owner->HasNameObj(found));
        auto* label = static_cast<TGName*>(found);
        // Black has to be seen before marking, or its absence afterwards would prove nothing. The
        // bitmap is fetched anew for each look, as marking changes it.
        ASSERT_TRUE(shows(label->TextBitmap(), black));
        c.owner->WriteIsMarked(true);
        EXPECT_TRUE(label->IsMarked());
        EXPECT_TRUE(shows(label->TextBitmap(), green));
        EXPECT_FALSE(shows(label->TextBitmap(), black));
        c.owner->WriteIsMarked(false);
        EXPECT_FALSE(label->IsMarked());
        EXPECT_TRUE(shows(label->TextBitmap(), black));
        EXPECT_FALSE(shows(label->TextBitmap(), green));
    }
}

} // namespace labelrendering
