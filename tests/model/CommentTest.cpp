// Text boxes: colour index checks, paragraphs shown step by step behind the marker, links,
// binding to an object, free placement, the context menu and the output drawing.
#include "ModelTestClasses.h"
#include "TextObjTestDrawing.h"

#include "model/GComment.h"

namespace modeltest {

// Each test inserts a TGComment into the list, gives it HTML and then reads back its counters,
// text, link tags or place. UpdateParams runs between a change of text, owner or view and most
// reads of geometry. Two kinds of placement are checked: a free box holds its window pixel while
// its world coordinates change, and a bound box sits at a fixed pixel offset from its owner. The
// output tests at the end use another fixture and look at recorded canvas calls instead.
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
    // Index 8 is the last one expected to read the table; 9 is the first beyond it, and negative
    // or very large values must fall back to black too.
    const Case cases[] = {{2, StdColours[2]}, {8, StdColours[8]}, {9, clBlack}, {-1, clBlack}, {65535, clBlack}};
    for (const Case& c : cases)
        EXPECT_EQ(MakeBox(c.index)->MyColour(), c.colour) << c.index;
}

TEST_F(CommentTest, ParagraphsAreShownStepByStep)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("A<hr>B"));
    // The stored text gains a closing "<br><hr><br>", so both A and B end in a rule and paraCount
    // comes to 2.
    EXPECT_EQ(box->HTMLText(), QStringLiteral("A<hr>B<br><hr><br>"));
    EXPECT_EQ(box->paraCount, 2);
    EXPECT_EQ(box->paraVisNum, 1);
    EXPECT_EQ(box->GetVisibleText(1), QStringLiteral("A<hr>"));
    EXPECT_TRUE(box->IsDynamic());
    // Taken while only the first paragraph shows; Collapse must bring back exactly this height.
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
    // Tries pixel after pixel within OutRect, right and bottom edges excluded, and stops at the
    // first hit, so the test does not depend on where in the box the marker is drawn.
    for (int y = box->OutRect.Top; y < box->OutRect.Bottom && !sawExpand; ++y)
        for (int x = box->OutRect.Left; x < box->OutRect.Right && !sawExpand; ++x)
            sawExpand = box->GetLinkTagFromWinPos({x, y}) == LinkTagExpand;
    EXPECT_TRUE(sawExpand);
}

TEST_F(CommentTest, SingleRuleWithNothingBehindIsNotADivision)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("A<hr>"));
    // Undivided text counts as 0 paragraphs, not 1.
    EXPECT_EQ(box->paraCount, 0);
    EXPECT_EQ(box->paraVisNum, 0);
    EXPECT_FALSE(box->HTMLText().contains(QStringLiteral("<hr>")));
}

TEST_F(CommentTest, LinkAddressesComeFromTheText)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("<a href=\"https://example.org\">x</a>"));
    // A link alone makes the box dynamic, even with no paragraphs to expand.
    EXPECT_TRUE(box->IsDynamic());
    EXPECT_EQ(box->GetLinkAddressFromTag(1), QStringLiteral("https://example.org"));
    // A box without any text answers an empty address for the same tag instead of failing.
    EXPECT_TRUE(TGComment().GetLinkAddressFromTag(1).isEmpty());
}

TEST_F(CommentTest, BoundBoxFollowsItsOwnerAndReleasingMovesItAside)
{
    auto* owner = Add<TestObj>(*list, {}, true, 0.0, 0.0);
    owner->X = 1.0;
    owner->Y = 1.0;
    owner->UpdateParams();
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("Notiz"));
    box->UpdateParams();
    // Fills a fresh menu on every call, so the tags reflect the binding at that moment: the last
    // one is 245 for a free box and 246 for a bound one.
    auto menuTags = [&] {
        TPopupMenu menu;
        box->LoadContextMenuEntriesInto(menu);
        std::vector<int> tags;
        for (const TPopupMenuItem& i : menu.items)
            tags.push_back(i.tag);
        return tags;
    };
    EXPECT_EQ(menuTags(), (std::vector<int>{CMD_HIDE_OBJECT, CMD_CHOOSE_COLOUR, 0, CMD_NAME_OBJECT, 245}));

    box->BecomesChildOf(owner);
    ASSERT_EQ(box->Parent.Count(), 1);
    EXPECT_EQ(box->WinPos(), (TPoint{owner->scrx + 10, owner->scry + 10}));   // the owner's anchor
    EXPECT_EQ(menuTags().back(), 246);
    owner->X = 2.0;
    owner->UpdateParams();
    // The box takes over the owner's new place, and below its validity, in its own update, so the
    // owner has to be updated first.
    box->UpdateParams();
    EXPECT_EQ(box->WinPos(), (TPoint{owner->scrx + 10, owner->scry + 10}));
    owner->WriteDataValid(false);
    box->UpdateParams();
    EXPECT_FALSE(box->DataValid());
    owner->WriteDataValid(true);
    box->UpdateParams();
    ASSERT_TRUE(box->IsVisible());

    const TPoint before = box->WinPos();
    box->Stops2BeChildOf(owner);
    EXPECT_TRUE(box->Parent.IsEmpty());
    // Released, the box moves from 10 to 25 pixels right of and below the owner's screen point.
    EXPECT_EQ(box->WinPos(), (TPoint{before.x + 15, before.y + 15}));
    EXPECT_EQ(menuTags().back(), 245);
    ExpectSound();
}

TEST_F(CommentTest, FreeBoxKeepsItsScreenPlaceWhenTheViewMoves)
{
    TGComment* box = MakeBox();
    box->WriteHTMLText(QStringLiteral("frei"));
    const double x = box->X;
    list->WriteWindowOrigin(TPoint{240, 150});
    box->UpdateParams();
    EXPECT_EQ(box->WinPos(), (TPoint{20, 30}));
    // With x = 20 fixed, moving the origin from 200 to 240 takes the world X from -180/40 = -4.5
    // to -220/40 = -5.5.
    EXPECT_NEAR(box->X, x - 1.0, 1e-12);   // 40 pixels are one world unit
    box->Rescale();
    EXPECT_EQ(box->WinPos(), (TPoint{20, 30}));
}

TEST_F(CommentTest, ExpandingNearTheBottomKeepsTheBoxInTheWindow)
{
    // Starts 15 pixels above the lower edge of a window 300 high, too low for the expanded text to
    // fit.
    auto* box = static_cast<TGComment*>(list->InsertObject(NewGeoObj<TGComment>(list.get(), 0, TPoint{20, 285})));
    box->WriteHTMLText(QStringLiteral("eins<hr>zwei<br>drei<br>vier"));
    box->UpdateParams();
    box->Expand();
    ASSERT_EQ(box->paraVisNum, 2);
    EXPECT_LE(box->scry + box->TextBitmap().height(), 300 + 20);   // within half a unit of the edge
    // The same limit in world units: the bitmap height in pixels divided by the size of e2y gives
    // the box's world height, taken off Y because world Y grows upwards.
    EXPECT_GT(box->Y - box->TextBitmap().height() / std::fabs(list->e2y()), list->yMin() - 1e-9);
    EXPECT_LT(box->scry, 285);
}

// The output drawing lays the visible paragraphs out anew, without the marker.
class CommentOutputTest : public textdrawing::RealDrawing {};

TEST_F(CommentOutputTest, OutputShowsTheVisibleParagraphsWithoutTheMarker)
{
    auto* box = static_cast<TGComment*>(list->InsertObject(NewGeoObj<TGComment>(list.get(), 0, TPoint{20, 30})));
    box->WriteHTMLText(QStringLiteral("Erster<hr>Zweiter"));
    box->UpdateParams();
    auto output = [&] {
        // Drops the calls of the previous drawing, so the collapsed text cannot leak into the
        // expanded result.
        rec.Clear();
        box->DrawForOutput();
        QString all;
        for (const TCanvasCall& c : rec.CallsOf(TCanvasOp::TextOut))
            all += c.Text;
        return all;
    };
    // Glyphs are painted one by one (overhanging ones twice): the first letters tell the lines.
    const QString collapsed = output();
    EXPECT_TRUE(collapsed.contains(u'E')) << collapsed.toStdString();
    EXPECT_FALSE(collapsed.contains(u'Z'));
    EXPECT_FALSE(collapsed.contains(u'['));
    box->Expand();
    const QString expanded = output();
    EXPECT_TRUE(expanded.contains(u'E')) << expanded.toStdString();
    EXPECT_FALSE(expanded.contains(u'['));
}

} // namespace modeltest
