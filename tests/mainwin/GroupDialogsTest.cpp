// The group window and the member window on the real main window: a new dynamic group whose
// condition is picked from two sliders, its members taken over; an existing group renamed and
// made static; an empty member set deleting the group; cancelling leaving the group list alone.
#include "AssistDialogsTestEnv.h"

#include "dialogs/GroupDialogs.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoGroup.h"

#include <QLineEdit>
#include <QRadioButton>

namespace mainwintest {
namespace {

// Presses the buttons of the two group windows and checks the group list, the objects and the
// messages sent to the host. BtnAddObjs hands the group to the member window, which the test then
// opens itself, and a new group enters the list only with BtnOkay there. Membership is the bit of
// the group's mask in an object's Groups(), while IsGrouped() is a passing mark for the current
// choice and is gone once the window closes.
class GroupTest : public AssistDialogsTest {
protected:
    TGeoGroupList& Groups() const { return *dynamic_cast<TGeoGroupList*>(D().GroupList.get()); }
    TEditGroupWin& GroupWin() const { return openers->EditGroupWin(); }
    TAddMemberWin& MemberWin() const { return openers->AddMemberWin(); }
    // A group of the list named name with the objects as members.
    TGeoGroup* ListGroup(const QString& name, const std::vector<TGeoObj*>& members)
    {
        auto group = std::make_unique<TGeoGroup>(&D(), Groups().GetFreeGroupId(), Groups().ConditionDrawing());
        // The raw pointer is taken before the move because the unique_ptr is given away to the
        // list; callers may use it as long as the list keeps the group.
        TGeoGroup* G = group.get();
        G->SetComment(name);
        EXPECT_TRUE(Groups().Add(std::move(group)));
        for (TGeoObj* GO : members)
            GO->AddToGroup(G->Mask());
        return G;
    }
    // Counts from index 0 up to and including LastValidObjIndex, so a group holding all objects
    // gives LastValidObjIndex + 1.
    int MemberCount(const TGeoGroup& G) const
    {
        int n = 0;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            n += (D().Items(i)->Groups() & G.Mask()) != 0 ? 1 : 0;
        return n;
    }
};

class EditGroupWin : public GroupTest {};
class AddMemberWin : public GroupTest {};

TEST_F(EditGroupWin, NewDynamicGroupFromTwoSlidersThenAllObjectsTakenOver)
{
    TGNumberObj* a = Slider(QStringLiteral("a"), 1);
    TGNumberObj* b = Slider(QStringLiteral("b"), 2);
    AddFreePoint(1, 1);
    const int groupsBefore = Groups().Count();
    window->Mode().SetNewModus(CMD_EDIT_GROUP, TSpBtn::None, true, true);
    ASSERT_TRUE(openers->OpenEditGroupWin(nullptr));
    TEditGroupWin& win = GroupWin();
    ASSERT_TRUE(win.isVisible());
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Neue Gruppe anlegen"));
    EXPECT_TRUE(win.Edit1->text().isEmpty());
    EXPECT_FALSE(win.BtnClose->isEnabled());
    EXPECT_TRUE(win.RB_static->isChecked());
    EXPECT_FALSE(win.FormatEdit1->isEnabled());
    EXPECT_EQ(window->TermDialogs().ActiveTermWin(), &win);

    QTest::keyClicks(win.Edit1, QStringLiteral("Vergleich"));
    win.RB_dynamic->click();
    EXPECT_TRUE(win.FormatEdit1->isEnabled());
    EXPECT_FALSE(win.RG_visible->isEnabled());
    // A click on a slider's box puts its MeasureText into the condition editor, so the editor gets
    // the focus first.
    FocusIn(*win.FormatEdit1);
    ClickBox(*a);
    QTest::keyClicks(win.FormatEdit1, QStringLiteral("<"));
    ClickBox(*b);
    EXPECT_EQ(win.FormatEdit1->LineText(0), a->MeasureText() + u'<' + b->MeasureText());
    Press(win, "BtnAddObjs");
    EXPECT_FALSE(win.isVisible());
    // The group has left this window and waits in the member window, still outside the list:
    // Count() is unchanged until BtnOkay there.
    EXPECT_EQ(win.ActGroup(), nullptr);
    EXPECT_EQ(Sent(MSG_GROUP_DIALOG), (std::vector<HostMsg>{{MSG_GROUP_DIALOG, GD_ADD_MEMBERS, 0}}));
    TGeoGroup* G = MemberWin().Group();
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->comment(), QStringLiteral("Vergleich"));
    EXPECT_FALSE(G->IsStatic());
    EXPECT_EQ(QString(G->condition()).remove(QLatin1Char(' ')), QStringLiteral("a<b"));
    EXPECT_EQ(Groups().Count(), groupsBefore);

    openers->OpenAddMemberWin();
    ASSERT_TRUE(MemberWin().isVisible());
    Press(MemberWin(), "BtnSelectAll");
    Press(MemberWin(), "BtnOkay");
    EXPECT_FALSE(MemberWin().isVisible());
    ASSERT_EQ(Groups().Count(), groupsBefore + 1);
    EXPECT_EQ(Groups().Items(Groups().Count() - 1), G);
    EXPECT_EQ(MemberCount(*G), D().LastValidObjIndex + 1);
    EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_GROUP_MEMBERS, 1}}));
    for (int i = 0; i <= D().LastValidObjIndex; ++i)
        EXPECT_FALSE(D().Items(i)->IsGrouped()) << i;

    // The members are shown while a < b.
    Groups().UpdateConditions();
    // All objects are members, so the Groups() of a and of b both contain this group's bit. With 1
    // < 2 the group shows; once a is 3, 3 < 2 fails, and UpdateConditions runs before the state is
    // asked for again.
    EXPECT_TRUE(Groups().IsGroupVis(a->Groups()));
    a->WriteValue(3);
    Groups().UpdateConditions();
    EXPECT_FALSE(Groups().IsGroupVis(b->Groups()));
}

TEST_F(EditGroupWin, ExistingGroupIsRenamedAndMadeStaticAndInvisibleByClose)
{
    TGNumberObj* a = Slider(QStringLiteral("a"), 1);
    Slider(QStringLiteral("b"), 2);
    TGPoint* P = AddFreePoint(1, 1);
    TGeoGroup* G = ListGroup(QStringLiteral("Alt"), {P});
    G->SetIsStatic(false);
    G->SetCondition(QStringLiteral("a<b"));
    Groups().UpdateConditions();
    ASSERT_TRUE(Groups().IsGroupVis(P->Groups()));
    ASSERT_TRUE(openers->OpenEditGroupWin(G));
    TEditGroupWin& win = GroupWin();
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Gruppe \"Alt\" editieren"));
    EXPECT_EQ(win.Edit1->text(), QStringLiteral("Alt"));
    EXPECT_TRUE(win.BtnClose->isEnabled());
    EXPECT_TRUE(win.RB_dynamic->isChecked());
    EXPECT_FALSE(win.RG_visible->isEnabled());
    EXPECT_EQ(win.FormatEdit1->LineText(0).remove(QLatin1Char(' ')), QStringLiteral("a<b"));

    // An empty name and a condition that does not compile keep the window open.
    struct Case {
        const char* name;
        const char* condition;
        const char* message;
    };
    // Each case breaks one thing only: the first has a valid condition and no name, the second a
    // name and a condition cut off after the operator.
    for (const Case& c : {Case{"", "a<b", "Bitte geben Sie der Gruppe eine eindeutige Bezeichnung!"},
                          Case{"Neu", "a<", "Ungültige Boolsche Bedingung!"}}) {
        SCOPED_TRACE(c.message);
        ui.Reset();
        win.Edit1->setText(QString::fromLatin1(c.name));
        win.FormatEdit1->SetPlainText(QString::fromLatin1(c.condition));
        ui.ExpectMessage(ModalResult::OK);
        Press(win, "BtnClose");
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(win.isVisible());
        EXPECT_TRUE(host->sent.empty());
    }
    // Both refusals leave the group's own condition untouched, although the editor was last given
    // "a<".
    EXPECT_EQ(QString(G->condition()).remove(QLatin1Char(' ')), QStringLiteral("a<b"));

    win.Edit1->setText(QStringLiteral("Neu"));
    // The unfinished "a<" was the last text set in the editor, yet Close now succeeds: the
    // condition does not hold back a group that is made static.
    win.RB_static->click();
    win.RG_visible1->click();
    // Cleared here so that the later check shows that closing the window marks the drawing as
    // changed.
    D().IsDirty = false;
    Press(win, "BtnClose");
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(G->comment(), QStringLiteral("Neu"));
    EXPECT_TRUE(G->IsStatic());
    EXPECT_FALSE(G->IsVisible());
    EXPECT_FALSE(Groups().IsGroupVis(P->Groups()));
    // The slider a is not a member, so hiding the group leaves it visible.
    EXPECT_TRUE(Groups().IsGroupVis(a->Groups()));
    EXPECT_TRUE(D().IsDirty);
    EXPECT_EQ(Sent(MSG_GROUP_DIALOG), (std::vector<HostMsg>{{MSG_GROUP_DIALOG, GD_CLOSE, 0}}));
}

// The members of a hidden group show while the user chooses them, and hide again with the window.
TEST_F(AddMemberWin, AHiddenGroupsMembersShowWhileTheWindowIsOpen)
{
    TGPoint* P = AddFreePoint(1, 1);
    TGPoint* Q = AddFreePoint(2, 1);
    TGeoGroup* G = ListGroup(QStringLiteral("Versteckt"), {P});
    G->SetIsVisible(false);
    Groups().UpdateConditions();
    ASSERT_FALSE(P->IsVisible());
    ASSERT_TRUE(Q->IsVisible());
    // The second round builds on the first: after BtnOkay, P must still be a member and hidden
    // again, or BtnCancel would start from another state.
    for (const char* button : {"BtnOkay", "BtnCancel"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(openers->OpenEditGroupWin(G));
        Press(GroupWin(), "BtnAddObjs");
        openers->OpenAddMemberWin();
        EXPECT_TRUE(P->IsVisible());
        EXPECT_TRUE(P->IsGrouped());
        EXPECT_TRUE(Q->IsVisible());
        Press(MemberWin(), button);
        EXPECT_FALSE(MemberWin().isVisible());
        EXPECT_FALSE(P->IsVisible());
        EXPECT_TRUE(Q->IsVisible());
    }
    EXPECT_EQ(P->Groups(), G->Mask());
}

TEST_F(AddMemberWin, NoMembersAsksAndYesDeletesTheGroup)
{
    TGPoint* P = AddFreePoint(1, 1);
    TGPoint* Q = AddFreePoint(2, 1);
    TGeoGroup* G = ListGroup(QStringLiteral("Leer"), {P, Q});
    const int before = Groups().Count();
    ASSERT_TRUE(openers->OpenEditGroupWin(G));
    Press(GroupWin(), "BtnAddObjs");
    openers->OpenAddMemberWin();
    // The present members come up already marked, so the user changes an existing choice instead
    // of starting from nothing.
    EXPECT_TRUE(P->IsGrouped());
    EXPECT_TRUE(Q->IsGrouped());
    Press(MemberWin(), "BtnUnselectAll");
    EXPECT_FALSE(P->IsGrouped());

    // Answering No keeps the window open and the group in the list, so the same window can be
    // confirmed again.
    ui.ExpectMessage(ModalResult::No);
    Press(MemberWin(), "BtnOkay");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.endsWith(QStringLiteral("Wollen Sie die Gruppe \"Leer\" löschen?")));
    EXPECT_TRUE(MemberWin().isVisible());
    EXPECT_EQ(Groups().Count(), before);

    ui.ExpectMessage(ModalResult::Yes);
    Press(MemberWin(), "BtnOkay");
    EXPECT_FALSE(MemberWin().isVisible());
    // Deleting the group also clears its bit in the former member P; G is not used past this
    // point.
    EXPECT_EQ(Groups().Count(), before - 1);
    EXPECT_EQ(P->Groups(), 0);
    // The value 2 ends the member window without a group taken over, as cancelling does in the
    // next test; BtnOkay with members reports 1. The single entry also shows that the attempt
    // answered with No sent nothing.
    EXPECT_EQ(Sent(MSG_GEO_COMMAND), (std::vector<HostMsg>{{MSG_GEO_COMMAND, CMD_GROUP_MEMBERS, 2}}));
}

TEST_F(AddMemberWin, CancelLeavesTheGroupListAsItWas)
{
    TGPoint* P = AddFreePoint(1, 1);
    TGeoGroup* old = ListGroup(QStringLiteral("Alt"), {P});
    const int before = Groups().Count();
    struct Case {
        bool inMemberWin;   // else the group window cancels
        // Compared with the last parameter of the member window's message, but with the first
        // parameter of the group window's message.
        MsgParam expected;
    };
    for (const Case& c : {Case{true, 2}, Case{false, GD_CANCEL}}) {
        SCOPED_TRACE(c.inMemberWin);
        host->sent.clear();
        ASSERT_TRUE(openers->OpenEditGroupWin(nullptr));
        GroupWin().Edit1->setText(QStringLiteral("Neu"));
        if (c.inMemberWin) {
            Press(GroupWin(), "BtnAddObjs");
            openers->OpenAddMemberWin();
            // Marks all objects, P included, so that cancelling has something to undo: afterwards
            // P carries no mark and only the old group's bit.
            Press(MemberWin(), "BtnSelectAll");
            Press(MemberWin(), "BtnCancel");
            EXPECT_EQ(MemberWin().Group(), nullptr);
            EXPECT_EQ(host->sent.back(), (HostMsg{MSG_GEO_COMMAND, CMD_GROUP_MEMBERS, c.expected}));
        } else {
            Press(GroupWin(), "BtnCancel");
            EXPECT_EQ(host->sent.back(), (HostMsg{MSG_GROUP_DIALOG, c.expected, 0}));
        }
        EXPECT_EQ(Groups().Count(), before);
        EXPECT_EQ(Groups().Items(0), old);
        EXPECT_EQ(P->Groups(), old->Mask());
        EXPECT_FALSE(P->IsGrouped());
    }
}

} // namespace
} // namespace mainwintest
