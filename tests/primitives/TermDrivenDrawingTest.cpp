// A drawing whose terms name other objects: a slider drives a term point and a term-radius circle,
// a distance term follows a dragged point, renames reach every term, a deleted slider makes its
// terms not valid until undo brings it back, and the whole drawing reads back to the same bytes.
#include "PrimTestUtil.h"

#include "files/FileIO.h"
#include "figures/GMeasurement.h"
#include "model/GNumber.h"
#include "primitives/GCircle.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"

#include <QDateTime>

namespace primtest {
namespace {

const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);

class TermDrivenDrawing : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterCircleClasses();
        RegisterTermPrimitiveClasses();
        RegisterNumberClasses();
        RegisterMeasurementClasses();   // the hidden distance of d( )
        RegisterFileTexts();
        A = Named(Pt(0, 0), "A");
        B = Named(Pt(3, 0), "B");
        auto s = std::make_unique<TGNumberObj>();
        s->Init(list.get(), 200, 0.0, 2.0, 10.0, true);
        S = static_cast<TGNumberObj*>(list->InsertObject(std::move(s)));
        S->PatchName(QStringLiteral("s"));
        P = Add<TGXPoint>(QStringLiteral("val(s)"), QStringLiteral("d(A;B)"), true);
        K = Add<TGXCircle>(A, QStringLiteral("val(s)/2"), true);
    }
    template <class T>
    T* Named(T* GO, const char* name)
    {
        GO->PatchName(QString::fromLatin1(name));
        return GO;
    }
    QByteArray FileBytes(TGeoObjListe& drawing)
    {
        QByteArray bytes;
        EXPECT_TRUE(BuildGeoFileBytes(drawing, nullptr, false, 0, bytes, kNow));
        return bytes;
    }

    TGPoint* A = nullptr;
    TGPoint* B = nullptr;
    TGNumberObj* S = nullptr;
    TGXPoint* P = nullptr;
    TGXCircle* K = nullptr;
};

TEST_F(TermDrivenDrawing, SliderAndDraggedPointDriveTheTerms)
{
    ASSERT_TRUE(P && K && S);
    ASSERT_TRUE(P->DataValid());
    EXPECT_NEAR(P->X, 2.0, 1e-9);
    EXPECT_NEAR(P->Y, 3.0, 1e-9);
    EXPECT_NEAR(K->GetValue(gvRadius), 1.0, 1e-9);
    // The terms made the slider and the points parents of the term objects.
    EXPECT_TRUE(S->IsAncestorOf(P));
    EXPECT_TRUE(S->IsAncestorOf(K));
    EXPECT_TRUE(B->IsAncestorOf(P));

    S->WriteValue(5.0);
    EXPECT_NEAR(P->X, 5.0, 1e-9);
    EXPECT_NEAR(K->GetValue(gvRadius), 2.5, 1e-9);

    Drag(B, {{4.0, 0.0}, {6.0, 0.0}});
    EXPECT_NEAR(P->Y, 6.0, 1e-6);
    EXPECT_NEAR(P->X, 5.0, 1e-9);
}

// A circle of radius 0 is valid and gives its points no direction: a point on a term circle keeps
// its angle while the radius passes through 0 and back.
TEST_F(TermDrivenDrawing, APointOnATermCircleKeepsItsAngleThroughRadiusZero)
{
    auto z = std::make_unique<TGNumberObj>();
    z->Init(list.get(), 200, -2.0, 1.0, 3.0, true);
    auto* Z = static_cast<TGNumberObj*>(list->InsertObject(std::move(z)));
    Z->PatchName(QStringLiteral("Z"));
    TGPoint* M = Pt(2, 0);
    auto* k = Add<TGXCircle>(M, QStringLiteral("val(Z)"), true);
    ASSERT_TRUE(k->DataValid());
    struct Case {
        const char* name;
        double x, y;   // on the circle of radius 1 about M
    };
    for (const Case& c : {Case{"at angle 0", 3, 0}, Case{"at a right angle", 2, 1}, Case{"at 225 degrees", 2 - 0.6, -0.8}}) {
        SCOPED_TRACE(c.name);
        Z->WriteValue(1.0);
        TGPoint* K = BoundPt(k, c.x, c.y);
        ASSERT_TRUE(K->DataValid());
        for (double r : {0.5, 0.0, 1.0, 1.9}) {
            Z->WriteValue(r);
            ASSERT_TRUE(K->DataValid()) << r;
            EXPECT_NEAR(K->X, 2 + r * (c.x - 2), 1e-9) << r;
            EXPECT_NEAR(K->Y, r * c.y, 1e-9) << r;
        }
    }
}

TEST_F(TermDrivenDrawing, RenamesReachEveryTermAndDeletionIsUndone)
{
    S->SetNewName(QStringLiteral("t"));
    list->RebuildTermStrings();
    EXPECT_EQ(P->GetOwnedTerm(0)->Source(), QStringLiteral("val(t)"));
    EXPECT_EQ(K->GetOwnedTerm(0)->Source(), QStringLiteral("val(t)/2"));

    list->InvalidateObject(S);
    EXPECT_FALSE(list->IsValidMember(P));
    EXPECT_FALSE(list->IsValidMember(K));
    EXPECT_TRUE(list->IsValidMember(A));

    list->RevalidateObject(S);
    list->RevalidateObject(P);
    list->RevalidateObject(K);
    list->UpdateAllObjects();
    ASSERT_TRUE(list->IsValidMember(P) && list->IsValidMember(K));
    EXPECT_TRUE(P->DataValid());
    S->WriteValue(4.0);
    EXPECT_NEAR(P->X, 4.0, 1e-9);
    EXPECT_NEAR(K->GetValue(gvRadius), 2.0, 1e-9);
}

TEST_F(TermDrivenDrawing, ReadsBackToTheSameBytesAndStillFollows)
{
    const QByteArray bytes = FileBytes(*list);
    auto read = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    read->InitScale(50.0, 50.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
    std::unique_ptr<TValTabData> vt;
    const TGeoReadResult r = ReadGeoData(bytes, read, vt);
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    EXPECT_EQ(FileBytes(*read), bytes);

    auto* s = dynamic_cast<TGNumberObj*>(read->GetGeoObjByName(QStringLiteral("s")));
    ASSERT_NE(s, nullptr);
    TGXPoint* p = nullptr;
    for (int i = 0; i <= read->LastValidObjIndex; ++i)
        if (auto* x = dynamic_cast<TGXPoint*>(read->Items(i)))
            p = x;
    ASSERT_NE(p, nullptr);
    s->WriteValue(7.0);
    EXPECT_NEAR(p->X, 7.0, 1e-9);
    EXPECT_TRUE(read->CheckLinks().isEmpty());
}

} // namespace
} // namespace primtest
