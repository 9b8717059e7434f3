// Texts of a whole drawing through the construction file: name labels of real objects keep their
// offsets and stay their owners' first children, text boxes keep text, place and binding.
#include "TextObjTestDrawing.h"

#include "model/GComment.h"

namespace textfiletest {

using namespace planora;

// Builds a drawing with labels and text boxes, sends it through RoundTrip() and compares the
// result with the original. RoundTrip() yields the saved bytes, the bytes of a second save and the
// loaded drawing. Objects are found again by name, so each one that is looked up needs its name
// before saving.
class TextObjFileTest : public textdrawing::RealDrawing {
protected:
    TGComment* Box(const QString& html, TPoint at)
    {
        auto* box = static_cast<TGComment*>(list->InsertObject(NewGeoObj<TGComment>(list.get(), 0, at)));
        box->WriteHTMLText(html);
        box->UpdateParams();
        return box;
    }
    static TGName* LabelOf(TGeoObj* GO)
    {
        TGeoObj* label = nullptr;
        // Gives null when there is no label or when it is of another type, so callers check the
        // pointer before use.
        return GO->HasNameObj(label) && label && label->IsA<TGName>() ? static_cast<TGName*>(label) : nullptr;
    }
    template <class T>
    static T* Find(TGeoObjListe& d, const QString& name)
    {
        // A missing name and an object of the wrong type both give null.
        TGeoObj* GO = d.GetGeoObjByName(name);
        return GO && GO->IsA<T>() ? static_cast<T*>(GO) : nullptr;
    }
};

TEST_F(TextObjFileTest, LabelsAndTextBoxesComeBackWithTheirPlaces)
{
    TGPoint* A = Pt(1, 1);
    A->SetNewName(QStringLiteral("A"));
    A->WriteShowNameInNameObj(true);
    TGName* label = LabelOf(A);
    ASSERT_NE(label, nullptr);
    // The offsets are relative to the point: with A at x = 1, the offset 0.75 puts the label at
    // 1.75, which is checked after loading.
    label->rConst = 0.75;
    label->sConst = -0.5;
    label->UpdateParams();
    TGCircle* k = Circle(Pt(-2, 0), Pt(-1, 0));
    k->SetNewName(QStringLiteral("k"));
    k->WriteShowNameInNameObj(true);
    // A child made before the label: after reading, the label is still the first child.
    Dist(A, k);
    // The text contains the sequence that ends a CDATA section in XML, so a writer that copied it
    // unchanged into such a section would cut the text short.
    TGComment* free = Box(QStringLiteral("Frei <b>fett</b> ]]> Ende"), TPoint{40, 30});
    free->PatchName(QStringLiteral("tb1"));
    // The rule divides the text into two paragraphs, which the loaded box must count again.
    TGComment* bound = Box(QStringLiteral("A<hr>B"), TPoint{300, 200});
    bound->PatchName(QStringLiteral("tb2"));
    bound->BecomesChildOf(k);
    ASSERT_TRUE(Find<TGComment>(*list, QStringLiteral("tb2")));

    QByteArray first, second;
    std::unique_ptr<TGeoObjListe> back;
    RoundTrip(first, second, back);
    // A fatal failure inside a helper only leaves the helper, so the test has to stop here itself
    // before it uses the loaded drawing.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(ObjectsPart(second), ObjectsPart(first));

    TGPoint* A2 = Find<TGPoint>(*back, QStringLiteral("A"));
    ASSERT_NE(A2, nullptr);
    ASSERT_GT(A2->Children.Count(), 1);
    EXPECT_TRUE(A2->Children[0]->IsA<TGName>());
    TGName* label2 = LabelOf(A2);
    ASSERT_NE(label2, nullptr);
    EXPECT_NEAR(label2->rConst, 0.75, 1e-12);
    EXPECT_NEAR(label2->sConst, -0.5, 1e-12);
    EXPECT_NEAR(label2->X, 1.75, 1e-12);
    EXPECT_TRUE(label2->IsVisible());
    EXPECT_FALSE(label2->TextBitmap().isNull());

    TGComment* free2 = Find<TGComment>(*back, QStringLiteral("tb1"));
    ASSERT_NE(free2, nullptr);
    EXPECT_EQ(free2->HTMLText(), free->HTMLText());
    EXPECT_EQ(free2->WinPos(), free->WinPos());
    TGComment* bound2 = Find<TGComment>(*back, QStringLiteral("tb2"));
    ASSERT_NE(bound2, nullptr);
    ASSERT_EQ(bound2->Parent.Count(), 1);
    // The parent must be the circle of the loaded drawing, not the one the box was bound to
    // originally.
    EXPECT_EQ(bound2->Parent[0], Find<TGCircle>(*back, QStringLiteral("k")));
    EXPECT_EQ(bound2->paraCount, 2);
    EXPECT_EQ(bound2->paraVisNum, 1);
    EXPECT_NEAR(bound2->X, bound->X, 1e-9);
    EXPECT_NEAR(bound2->Y, bound->Y, 1e-9);
}

// A text box's font sizes from a file are held to the sizes the text-box editor offers.
TEST_F(TextObjFileTest, TextBoxFontSizesFromAFileAreThoseTheEditorOffers)
{
    TGComment* box = Box(QStringLiteral("<font size=1000000000>riesig</font> <font face=\"Arial\" size=\"2\">klein</font> "
                                        "<font size=24>mittel</font>"),
                         TPoint{40, 30});
    box->PatchName(QStringLiteral("tb1"));
    QByteArray first, second;
    std::unique_ptr<TGeoObjListe> back;
    RoundTrip(first, second, back);
    if (HasFatalFailure())
        return;
    TGComment* box2 = Find<TGComment>(*back, QStringLiteral("tb1"));
    ASSERT_NE(box2, nullptr);
    // The huge size drops to 99, the 2 rises to 6 and 24 stays. Only the numbers change; quotes
    // and the other attributes remain as written.
    EXPECT_EQ(box2->HTMLText(), QStringLiteral("<font size=99>riesig</font> <font face=\"Arial\" size=\"6\">klein</font> "
                                               "<font size=24>mittel</font>"));
}

} // namespace textfiletest
