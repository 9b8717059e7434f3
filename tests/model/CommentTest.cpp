// Text boxes: colour index checks, paragraphs shown step by step behind the marker, links.
#include "ModelTestClasses.h"

#include "model/GComment.h"

namespace modeltest {

class CommentTest : public ModelTest {
protected:
    TGComment* MakeBox(int colour = 0)
    {
        return static_cast<TGComment*>(list->InsertObject(NewGeoObj<TGComment>(list.get(), colour, TPoint{20, 30})));
    }
};

TEST_F(CommentTest, ColourIndexOutsideTheTableGivesBlack)
{
    struct Case { int index; TColor colour; };
    const Case cases[] = {{2, StdColours[2]}, {8, StdColours[8]}, {9, clBlack}, {-1, clBlack}, {65535, clBlack}};
    for (const Case& c : cases)
        EXPECT_EQ(MakeBox(c.index)->MyColour(), c.colour) << c.index;
}

TEST_F(CommentTest, ParagraphsAreShownStepByStep)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("A<hr>B"));
    EXPECT_EQ(box->HTMLText(), QStringLiteral("A<hr>B<br><hr><br>"));
    EXPECT_EQ(box->paraCount, 2);
    EXPECT_EQ(box->paraVisNum, 1);
    EXPECT_EQ(box->GetVisibleText(1), QStringLiteral("A<hr>"));
    EXPECT_TRUE(box->IsDynamic());
    const int collapsedHeight = box->TextBitmap().height();

    box->Expand();
    EXPECT_EQ(box->paraVisNum, 2);
    EXPECT_GT(box->TextBitmap().height(), collapsedHeight);
    box->Expand();   // nothing more to show
    EXPECT_EQ(box->paraVisNum, 2);
    box->Collapse();
    EXPECT_EQ(box->paraVisNum, 1);
    EXPECT_EQ(box->TextBitmap().height(), collapsedHeight);
}

TEST_F(CommentTest, MarkerCarriesItsLinkTag)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("A<hr>B"));
    box->UpdateParams();
    bool sawExpand = false;
    for (int y = box->OutRect.Top; y < box->OutRect.Bottom && !sawExpand; ++y)
        for (int x = box->OutRect.Left; x < box->OutRect.Right && !sawExpand; ++x)
            sawExpand = box->GetLinkTagFromWinPos({x, y}) == LinkTagExpand;
    EXPECT_TRUE(sawExpand);
}

TEST_F(CommentTest, SingleRuleWithNothingBehindIsNotADivision)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("A<hr>"));
    EXPECT_EQ(box->paraCount, 0);
    EXPECT_EQ(box->paraVisNum, 0);
    EXPECT_FALSE(box->HTMLText().contains(QStringLiteral("<hr>")));
}

TEST_F(CommentTest, LinkAddressesComeFromTheText)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("<a href=\"https://example.org\">x</a>"));
    EXPECT_TRUE(box->IsDynamic());
    EXPECT_EQ(box->GetLinkAddressFromTag(1), QStringLiteral("https://example.org"));
    EXPECT_TRUE(TGComment().GetLinkAddressFromTag(1).isEmpty());
}

} // namespace modeltest
