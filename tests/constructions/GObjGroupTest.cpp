#include "CheckTestDrawing.h"

namespace checktest {
namespace {

class ObjGroup : public CheckDrawing {
protected:
    std::vector<TGeoObj*> Points(int n)
    {
        std::vector<TGeoObj*> out;
        for (int i = 0; i < n; ++i) {
            TGPoint* P = Pt(-3 + i, 1);
            P->SetNewName(QString(QChar(u'A' + i)));
            out.push_back(P);
        }
        return out;
    }
};

TEST_F(ObjGroup, DescribesByCountFromFiveMembersElseByNames)
{
    auto* six = Add<TGObjGroup>(Points(6));
    EXPECT_EQ(six->Name(), QStringLiteral("Gr1"));
    EXPECT_EQ(six->GetInfo(), six->GetFormattedName() + QStringLiteral("  ist eine Gruppe aus 6 einzelnen Objekten."));
    auto* four = Add<TGObjGroup>(Points(4));
    EXPECT_EQ(four->GetInfo(), four->GetFormattedName() + QStringLiteral("  ist die Gruppe aus den Objekten A, B, C, D."));
}

// The members keep their own parents: a grouped free point is still dragged and moved by the
// check's simulation; the group itself reaches the mouse through any member.
TEST_F(ObjGroup, GroupedFreePointStaysFree)
{
    const std::vector<TGeoObj*> members = Points(3);
    auto* g = Add<TGObjGroup>(members);
    auto* P = static_cast<TGPoint*>(members[0]);
    EXPECT_TRUE(P->Parent.IsEmpty());
    EXPECT_TRUE(g->Children.IsEmpty());
    Drag(P, {{0.5, -1.0}});
    EndDrag();
    EXPECT_NEAR(P->X, 0.5, 0.03);
    EXPECT_NEAR(P->Y, -1.0, 0.03);

    const double x = P->X;
    list->SimInit();
    GlobalRandom().Seed(11);
    list->SimDrag(false, 0);
    EXPECT_NE(P->X, x);
    list->SimClose();
    EXPECT_EQ(P->X, x);

    EXPECT_NEAR(g->Dist(P->X, P->Y), 0.0, 1e-9);
    EXPECT_GT(g->Dist(P->X + 0.5, P->Y + 3.0), 0.4);
}

// Deleting the group keeps its members; deleting a member leaves the group with the others.
TEST_F(ObjGroup, DeletingGroupOrMember)
{
    const std::vector<TGeoObj*> members = Points(3);
    auto* g = Add<TGObjGroup>(members);
    list->InvalidateObject(g);
    for (TGeoObj* M : members)
        EXPECT_TRUE(list->IsValidMember(M));
    list->RevalidateObject(g);
    list->InvalidateObject(members[1]);
    EXPECT_TRUE(list->IsValidMember(g));
    EXPECT_EQ(g->Members(), (std::vector<TGeoObj*>{members[0], members[2]}));
    EXPECT_EQ(g->GetInfo(), g->GetFormattedName() + QStringLiteral("  ist die Gruppe aus den Objekten A, C."));
    EXPECT_EQ(Add<TGObjGroup>(std::vector<TGeoObj*>{})->Dist(0, 0), 1e10);
}

// A group written by an older program as the parent of its members reads as a member list.
TEST_F(ObjGroup, ParentLinksOfAnOlderFileBecomeMembers)
{
    QByteArray objects;
    for (int i = 1; i <= 5; ++i)
        objects += "<Point id=\"" + QByteArray::number(i) + "\" name=\"P" + QByteArray::number(i) +
                   "\"><position x=\"0\" y=\"0\"/></Point>";
    objects += "<ObjGroup id=\"6\" name=\"Gr1\"/>"
               "<Point id=\"7\" name=\"A\"><parents>6</parents><position x=\"1\" y=\"1\"/></Point>"
               "<Point id=\"8\" name=\"B\"><parents>6</parents><position x=\"2\" y=\"1\"/></Point>";
    ASSERT_EQ(Read(Doc(objects)).Code(), 0);
    auto* g = static_cast<TGObjGroup*>(read->GetObj(6));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Children.IsEmpty());
    ASSERT_EQ(g->Members().size(), 2u);
    EXPECT_TRUE(g->Members()[0]->Parent.IsEmpty());
    EXPECT_EQ(g->GetInfo(), g->GetFormattedName() + QStringLiteral("  ist die Gruppe aus den Objekten A, B."));
}

} // namespace
} // namespace checktest
