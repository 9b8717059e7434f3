// Name labels of real points: the data text on the screen and in output, hiding, invalidation,
// the context menu.
#include "TextObjTestDrawing.h"

namespace namelabeltest {

using namespace planora;

// The fixture hangs one label on one point: P sits at (1.5, -0.5), so the data text can be told by
// its "1.5" and the name by its letter.
class NameLabelDataTest : public textdrawing::RealDrawing {
protected:
    void SetUp() override
    {
        RealDrawing::SetUp();
        list->StartFont.Name = QStringLiteral("DejaVu Sans");
        P = Pt(1.5, -0.5);
        P->SetNewName(QStringLiteral("P"));
        P->WriteShowNameInNameObj(true);
    }
    // Asks the point afresh on each call and gives null when it has no label or the label is of
    // another class, so a test can see a label go away; check the result before using it.
    TGName* Label() const
    {
        TGeoObj* label = nullptr;
        return P->HasNameObj(label) && label && label->IsA<TGName>() ? static_cast<TGName*>(label) : nullptr;
    }
    // Everything written by TextOut since the canvas was cleared, joined.
    QString WrittenText() const
    {
        QString all;
        for (const TCanvasCall& c : rec.CallsOf(TCanvasOp::TextOut))
            all += c.Text;
        return all;
    }
    TGPoint* P = nullptr;
};

TEST_F(NameLabelDataTest, DataOnlyLabelShowsTheNameInOutputOnly)
{
    ASSERT_NE(Label(), nullptr);
    // Data goes on before the name goes off, so the label has something to show throughout.
    P->WriteShowDataInNameObj(true);
    P->WriteShowNameInNameObj(false);
    TGName* label = Label();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->IsVisible());
    EXPECT_EQ(label->ShownText(), P->GetDataStr());

    rec.Clear();
    label->DrawIt();
    EXPECT_TRUE(WrittenText().contains(QStringLiteral("1.5")));
    EXPECT_FALSE(WrittenText().contains(u'P'));
    // Checked before DrawForOutput is called, so the output rectangle must not depend on that
    // call.
    EXPECT_GT(label->ExportRect.Width(), 0);

    rec.Clear();
    label->DrawForOutput();
    const QString out = WrittenText();
    EXPECT_TRUE(out.contains(u'P')) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1.5"))) << out.toStdString();

    // With name and data both, the screen shows both.
    P->WriteShowNameInNameObj(true);
    EXPECT_EQ(label->ShownText(), label->HTMLText() + u' ' + P->GetDataStr());
}

TEST_F(NameLabelDataTest, HidingTheLabelSwitchesOffTheDataAndWithoutTheNameFreesIt)
{
    P->WriteShowDataInNameObj(true);
    TGName* label = Label();
    ASSERT_NE(label, nullptr);
    label->WriteShowsAlways(false);
    EXPECT_FALSE(P->ShowDataInNameObj());
    EXPECT_EQ(Label(), label);   // the name still shows (for the moment only)

    // Hiding has just switched the data off, so it has to be set again before the name may go.
    P->WriteShowDataInNameObj(true);
    P->WriteShowNameInNameObj(false);
    label = Label();
    ASSERT_NE(label, nullptr);
    label->WriteShowsAlways(false);
    EXPECT_FALSE(P->ShowDataInNameObj());
    // The label is looked up through the point and the old pointer left alone, since it may no
    // longer lead to a live object.
    EXPECT_EQ(Label(), nullptr);
    EXPECT_FALSE(P->Status() & gsHasNameObj);
}

TEST_F(NameLabelDataTest, InvalidatedLabelReleasesItsOwnerUntilRevalidated)
{
    TGName* label = Label();
    ASSERT_NE(label, nullptr);
    // Copied beforehand, because Invalidate puts an underscore in front of the label's name.
    const QString labelName = label->Name();
    label->Invalidate();
    EXPECT_FALSE(P->Status() & gsHasNameObj);
    EXPECT_EQ(label->Name(), u'_' + labelName);
    // Moved while the label is detached: had Revalidate kept the old place, the label would still
    // be at 1.5 + rConst, not 2.5 + rConst.
    P->X = 2.5;
    label->Revalidate();
    EXPECT_TRUE(P->Status() & gsHasNameObj);
    EXPECT_EQ(Label(), label);
    EXPECT_EQ(label->Name(), u'_' + labelName);   // the label keeps the mark of its deletion
    EXPECT_TRUE(label->DataValid());
    EXPECT_NEAR(label->X, 2.5 + label->rConst, 1e-12);   // placed again by its owner
}

TEST_F(NameLabelDataTest, ContextMenuHasTheThreeLabelCommands)
{
    TPopupMenu menu;
    Label()->LoadContextMenuEntriesInto(menu);
    // Asserted, since the loop below indexes three entries without looking at the size again.
    ASSERT_EQ(menu.items.size(), 3u);
    const std::pair<const char*, int> expected[] = {
        {"Name verbergen", CMD_HIDE_OBJECT}, {"Name editieren...", CMD_NAME_OBJECT}, {"Farbe...", CMD_CHOOSE_COLOUR}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.items[i].caption, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(menu.items[i].tag, expected[i].second);
        EXPECT_TRUE(menu.items[i].onClick);
    }
}

} // namespace namelabeltest
