// Releasing a drawing and freeing objects never reaches an object that is already gone, whatever
// its links say: the friend links of points read from a file name points of the drawing that name
// them back, and the release paths clear links before any object is freed.
#include "support_main/TestPaths.h"
#include "files/DrawingXml.h"
#include "files/FileIO.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace releasetest {
namespace {

using namespace planora;

class GeoObjListeReleaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
        ui.SetFailureHandler([](const QString&) {});
        guard = std::make_unique<UiServiceGuard>(ui);
        canvas = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
    }
    void TearDown() override { ResetSettings(); }

    std::unique_ptr<TGeoObjListe> NewDrawing() const
    {
        return std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    }
    std::unique_ptr<TGeoObjListe> Read(const QByteArray& bytes, TGeoReadResult& r) const
    {
        auto D = NewDrawing();
        std::unique_ptr<TValTabData> vt;
        r = ReadGeoData(bytes, D, vt);
        return D;
    }
    static QByteArray Fixture(const char* name)
    {
        QFile f((planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }
    static QByteArray Doc(const QByteArray& objects) { return drawingxml::DrawingDoc(objects); }
    // Every friend of every point is another point of the drawing that names it back.
    static QStringList FriendFaults(const TGeoObjListe& D)
    {
        QStringList faults;
        for (int i = 0; i < D.Count(); ++i) {
            const auto* P = D.Items(i)->IsA<TGPoint>() ? static_cast<const TGPoint*>(D.Items(i)) : nullptr;
            for (int k = 0; P && k < P->friends.Count(); ++k) {
                const TGeoObj* f = P->friends[k];
                if (f == nullptr || f == P || !D.IsMember(f) || !f->IsA<TGPoint>())
                    faults << QStringLiteral("%1: friend %2 is no other point").arg(P->Name()).arg(P->friends.SafeGetGeoNum(k));
                else if (!static_cast<const TGPoint*>(f)->IsFriendOf(P))
                    faults << QStringLiteral("%1: friend %2 does not name it back").arg(P->Name(), f->Name());
            }
        }
        return faults;
    }
    static TGPoint* PointNamed(const TGeoObjListe& D, const char* name)
    {
        TGeoObj* o = D.GetGeoObjByName(QString::fromLatin1(name));
        return o && o->IsA<TGPoint>() ? static_cast<TGPoint*>(o) : nullptr;
    }

    ScriptedUiService ui;
    std::unique_ptr<UiServiceGuard> guard;
    std::unique_ptr<TRecordingCanvas> canvas;
};

// Files whose friend links are one-sided, name the point itself, a line, a placeholder or no
// object: after reading, friendship is mutual between points only, and the drawing is released
// (and, under the address sanitizer, without a read of freed memory).
TEST_F(GeoObjListeReleaseTest, FriendLinksFromFilesAreMutualBetweenPoints)
{
    const QByteArray A1 = "<Point id=\"1\" name=\"A\"><position x=\"1\" y=\"1\"/>";
    const QByteArray B2 = "<Point id=\"2\" name=\"B\"><position x=\"2\" y=\"1\"/>";
    struct Case {
        const char* what;
        QByteArray file;
        std::vector<std::pair<const char*, const char*>> friends;   // mutual pairs after reading
        std::vector<const char*> lonely;                             // points without friends
    };
    const Case cases[] = {
        {"one-sided, the friend after", Fixture("friend-one-sided.geo"), {{"A", "B"}}, {}},
        {"one-sided, the friend before", Doc(A1 + "</Point>" + B2 + "<friends>1</friends></Point>"), {{"A", "B"}}, {}},
        {"a friend that is a placeholder", Fixture("release-after-placeholder.geo"), {}, {"P7"}},
        {"the point itself and unknown numbers", Doc(A1 + "<friends>1;77;2</friends></Point>" + B2 + "</Point>"),
         {{"A", "B"}}, {}},
        {"a line", Doc(A1 + "</Point>" + B2 + "</Point><Line id=\"3\" name=\"g\"><parents>1;2</parents>"
                       "<position x1=\"1\" y1=\"1\" x2=\"2\" y2=\"1\"/></Line><Point id=\"4\" name=\"C\"><position "
                       "x=\"0\" y=\"0\"/><friends>3;1</friends></Point>"),
         {{"C", "A"}}, {"B"}},
    };
    // Long friend lists: a point that names twenty points after it, and twenty points that name
    // one point after them.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const bool hubFirst : {true, false}) {
        static const std::vector<QByteArray> names = [] {
            std::vector<QByteArray> n;
            for (int i = 0; i < 20; ++i)
                n.push_back("Q" + QByteArray::number(i));
            return n;
        }();
        QByteArray hubFriends, points;
        Case c{hubFirst ? "one point names many" : "many points name one", {}, {}, {}};
        for (int i = 0; i < 20; ++i) {
            hubFriends += (i > 0 ? ";" : "") + QByteArray::number(2 + i);
            points += "<Point id=\"" + QByteArray::number(2 + i) + "\" name=\"" + names[static_cast<size_t>(i)] +
                      "\"><position x=\"0\" y=\"0\"/>" + (hubFirst ? "" : "<friends>1</friends>") + "</Point>";
            c.friends.emplace_back("H", names[static_cast<size_t>(i)].constData());
        }
        const QByteArray hub = "<Point id=\"1\" name=\"H\"><position x=\"0\" y=\"0\"/>" +
                               (hubFirst ? "<friends>" + hubFriends + "</friends>" : QByteArray()) + "</Point>";
        // The hub's number is 1 either way; standing last, it is read after the points.
        c.file = hubFirst ? Doc(hub + points) : Doc(points + hub);
        all.push_back(c);
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        TGeoReadResult r;
        auto D = Read(c.file, r);
        ASSERT_LE(r.Code(), 0) << r.error.toStdString();
        EXPECT_TRUE(FriendFaults(*D).isEmpty()) << FriendFaults(*D).join(u'\n').toStdString();
        EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(u'\n').toStdString();
        for (const auto& [p, q] : c.friends) {
            TGPoint* P = PointNamed(*D, p);
            TGPoint* Q = PointNamed(*D, q);
            ASSERT_TRUE(P && Q) << p << " " << q;
            EXPECT_TRUE(P->IsFriendOf(Q)) << p << " " << q;
        }
        for (const char* p : c.lonely) {
            ASSERT_TRUE(PointNamed(*D, p)) << p;
            EXPECT_TRUE(PointNamed(*D, p)->friends.IsEmpty()) << p;
        }
        D.reset();
    }
}

// Links made one-sided in memory (by code that forgets the other side): freeing one object takes
// it out of every list of the others, and releasing the drawing touches no freed object.
TEST_F(GeoObjListeReleaseTest, FreeingAndReleasingWithOneSidedFriendLinks)
{
    for (const bool freeFirst : {false, true}) {
        SCOPED_TRACE(freeFirst ? "free B, then release" : "release");
        auto D = NewDrawing();
        auto add = [&D](double x) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(D.get(), x, 0, true);
            return static_cast<TGPoint*>(D->InsertObject(std::move(P)));
        };
        TGPoint* A = add(0);
        TGPoint* B = add(1);
        TGPoint* C = add(2);
        A->friends.Add(B);   // B does not name A
        C->friends.Add(A);   // nor A C
        C->friends.Add(B);
        if (freeFirst) {
            D->FreeObject(B);
            ASSERT_FALSE(D->IsMember(B));
            EXPECT_FALSE(A->friends.Contains(B));
            EXPECT_FALSE(C->friends.Contains(B));
            EXPECT_TRUE(C->friends.Contains(A));
        }
        D.reset();
    }
}

// Freeing the placeholders of elements this version cannot read takes what hangs on them along
// (a plain point stays, as a free point) and answers 0 when there were none, 1 when nothing but
// placeholders hung on them and 2 when other objects did.
TEST_F(GeoObjListeReleaseTest, KillUnknownObjectsFreesPlaceholdersWithWhatHangsOnThem)
{
    auto unknown = [](int id, const QByteArray& parents = {}) {
        const QByteArray links = parents.isEmpty() ? QByteArray() : "<parents>" + parents + "</parents>";
        return "<FutureThing id=\"" + QByteArray::number(id) + "\">" + links + "</FutureThing>";
    };
    const struct {
        const char* name;
        QByteArray objects;
        int result;
        std::vector<int> left;   // the numbers of the objects that stay
    } cases[] = {
        {"none", drawingxml::PointXml(1, 0, 0) + drawingxml::PointXml(2, 1, 1), 0, {1, 2}},
        {"alone", drawingxml::PointXml(1, 0, 0) + unknown(2) + unknown(3), 1, {1}},
        {"on placeholders only", drawingxml::PointXml(1, 0, 0) + unknown(2) + unknown(3, "2") + unknown(4, "2;3"), 1, {1}},
        {"a plain point on one", unknown(1) + drawingxml::PointXml(2, 1, 1, "1") + unknown(3), 2, {2}},
        {"a midpoint on one", drawingxml::PointXml(1, 0, 0) + unknown(2) +
                                   drawingxml::PointXml(3, 0, 0, "1;2", "MidPoint") + drawingxml::PointXml(4, 1, 1),
         2, {1, 4}},
        {"on a placeholder on one", drawingxml::PointXml(1, 0, 0) + unknown(2) + unknown(3, "2") +
                                         drawingxml::PointXml(4, 0, 0, "1;3", "MidPoint") + drawingxml::PointXml(5, 1, 1),
         2, {1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGeoReadResult r;
        auto D = Read(Doc(c.objects), r);
        ASSERT_TRUE(r.Succeeded());
        EXPECT_EQ(D->KillUnknownObjects(), c.result);
        std::vector<int> left;
        for (int i = 0; i < D->Count(); ++i) {
            left.push_back(D->Items(i)->GeoNum());
            EXPECT_TRUE(D->Items(i)->Parent.IsEmpty()) << left.back();
        }
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(D->CheckLinks().isEmpty());
    }
}

} // namespace
} // namespace releasetest
