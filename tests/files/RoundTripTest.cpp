// Drawings of the engine's own classes through a save and a read: texts that hold entities
// literally ("&amp;lt;") in names, text boxes, term objects and groups, and the orientation of a
// three-point circle, come back as they were and are saved again to the same bytes.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"

#include "mainwin/shared/EngineStartup.h"
#include "model/GComment.h"
#include "model/GTermObj.h"
#include "model/GeoGroup.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle3P.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace planora;

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7));
const QString kTexts[] = {QStringLiteral("&"), QStringLiteral("&amp;"), QStringLiteral("&lt;"),
                          QStringLiteral("&amp;lt;")};

struct RoundTripTest : filetest::EngineFileTest {
    static QByteArray Bytes(TGeoObjListe& D)
    {
        QByteArray out;
        EXPECT_TRUE(BuildGeoFileBytes(D, nullptr, false, 0, out, kNow));
        return out;
    }
    // code: what the read answers (0, or minus what it dropped).
    std::unique_ptr<TGeoObjListe> Read(const QByteArray& bytes, int code = 0)
    {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, D, vt);
        EXPECT_EQ(r.Code(), code) << r.error.toStdString();
        return D;
    }
    template <class T>
    static std::vector<const T*> All(const TGeoObjListe& D)
    {
        std::vector<const T*> found;
        for (int i = 0; i < D.Count(); ++i)
            if (D.Items(i)->IsExactly<T>())
                found.push_back(static_cast<const T*>(D.Items(i)));
        return found;
    }
};

} // namespace

TEST_F(RoundTripTest, TextsWithEntitiesComeBackAsTyped)
{
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    auto* groups = static_cast<TGeoGroupList*>(D->GroupList.get());
    std::vector<QString> termTexts;
    int i = 0;
    for (const QString& text : kTexts) {
        auto* P = static_cast<TGPoint*>(D->InsertObject(NewGeoObj<TGPoint>(D.get(), i - 2.0, 1.0, true)));
        P->PatchName(QStringLiteral("P") + text);
        auto* box = static_cast<TGComment*>(D->InsertObject(NewGeoObj<TGComment>(D.get(), 0, TPoint{20, 30 + 40 * i})));
        box->WriteHTMLText(QStringLiteral("Kasten ") + text);
        auto* term = static_cast<TGTermObj*>(
            D->InsertObject(NewGeoObj<TGTermObj>(D.get(), QStringLiteral("%1*3").arg(i + 1),
                                                 QStringLiteral("Term ") + text, true, true)));
        ASSERT_NE(term, nullptr);
        termTexts.push_back(term->GetTermString());
        auto g = std::make_unique<TGeoGroup>(D.get(), i);
        g->SetComment(QStringLiteral("Gruppe ") + text);
        ASSERT_TRUE(groups->Add(std::move(g)));
        ++i;
    }
    const QByteArray saved = Bytes(*D);
    EXPECT_EQ(saved, filetest::Golden("escapes.geo", saved));
    std::unique_ptr<TGeoObjListe> R = Read(saved);
    const auto points = All<TGPoint>(*R);
    const auto boxes = All<TGComment>(*R);
    const auto terms = All<TGTermObj>(*R);
    ASSERT_EQ(points.size(), 4u);
    ASSERT_EQ(boxes.size(), 4u);
    ASSERT_EQ(terms.size(), 4u);
    const auto* readGroups = static_cast<const TGeoGroupList*>(R->GroupList.get());
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(kTexts[k].toStdString());
        EXPECT_EQ(points[k]->Name(), QStringLiteral("P") + kTexts[k]);
        EXPECT_EQ(boxes[k]->HTMLText(), QStringLiteral("Kasten ") + kTexts[k]);
        EXPECT_EQ(terms[k]->Comment(), QStringLiteral("Term ") + kTexts[k]);
        EXPECT_EQ(terms[k]->GetTermString(), termTexts[k]);
        EXPECT_TRUE(readGroups->GetCommentFrom(1 << k).contains(QStringLiteral("Gruppe ") + kTexts[k]))
            << readGroups->GetCommentFrom(1 << k).toStdString();
    }
    EXPECT_EQ(Bytes(*R), saved);
}

TEST_F(RoundTripTest, ThreePointCircleKeepsItsOrientation)
{
    for (bool reversed : {false, true}) {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        TGeoObj* A = D->InsertObject(NewGeoObj<TGPoint>(D.get(), 1.0, 0.0, true));
        TGeoObj* B = D->InsertObject(NewGeoObj<TGPoint>(D.get(), 0.0, 1.0, true));
        TGeoObj* C = D->InsertObject(NewGeoObj<TGPoint>(D.get(), -1.0, 0.0, true));
        TGeoObj* k = D->InsertObject(NewGeoObj<TGCircle3P>(D.get(), A, B, C, true));
        ASSERT_NE(k, nullptr);
        k->SetIsReversed(reversed);
        const QByteArray saved = Bytes(*D);
        std::unique_ptr<TGeoObjListe> R = Read(saved);
        const auto circles = All<TGCircle3P>(*R);
        ASSERT_EQ(circles.size(), 1u) << reversed;
        EXPECT_EQ(circles[0]->IsReversed(), reversed);
        EXPECT_EQ(Bytes(*R), saved) << reversed;
    }
}

// The drawings the class tests save, read by the engine's own classes and saved three times: each
// save gives the same bytes. The primitives' drawing holds an intersection point that these
// classes cannot place (its intersection object stands on two points): its age is written once
// and no read or save adds to it.
TEST_F(RoundTripTest, ReadingAndSavingAgainGivesTheSameBytesEveryTime)
{
    for (const char* name : {"primitives_drawing.geo", "mappings_drawing.geo", "locus_drawing.geo",
                             "graphs_areas.geo", "pictures.geo", "exercise_check_group.geo", "escapes.geo"}) {
        SCOPED_TRACE(name);
        QFile f(planora::test::FixturesDir() + QStringLiteral("/golden/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        std::vector<QByteArray> saves;
        for (int round = 0; round < 3; ++round) {
            std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
            std::unique_ptr<TValTabData> vt;
            ASSERT_LE(ReadGeoData(bytes, D, vt).Code(), 0);
            bytes.clear();
            ASSERT_TRUE(BuildGeoFileBytes(*D, vt.get(), false, 0, bytes, kNow));
            saves.push_back(bytes);
        }
        EXPECT_EQ(saves[1], saves[0]);
        EXPECT_EQ(saves[2], saves[0]);
        if (QLatin1String(name) == QLatin1String("primitives_drawing.geo")) {
            EXPECT_TRUE(saves[0].contains(" z=\"1\"")) << "the intersection point is not placed";
        }
    }
}

// The view as a file holds it: at the screen's scale, zoomed or not, with the origin anywhere, a
// drawing read back in a window of the same size has exactly the scale and the window it was
// written with, and is written again to the same bytes.
TEST_F(RoundTripTest, ViewReadsBackExactlyAsItWasWritten)
{
    const double screen = 96.0 / 2.54;
    int cases = 0, differentQuotient = 0;
    for (const double zoom : {1.0, 1.25, 0.8, 2.0, 1.1 * 1.1 * 1.1, 1.0 / 3.0})
        for (const TRect rect : {TRect(0, 0, 640, 480), TRect(0, 0, 883, 611), TRect(0, 0, 1357, 977)})
            for (const TPoint origin : {TPoint(320, 240), TPoint(17, 593), TPoint(-2411, 7304), TPoint(901, -3)}) {
                SCOPED_TRACE(testing::Message() << zoom << " " << rect.Width() << " " << origin.x << "," << origin.y);
                const auto drawing = [&rect] {
                    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, rect);
                    D->GroupList = std::make_unique<TGeoGroupList>();
                    D->CreationProg = QStringLiteral("TARVIK Planora");
                    D->CreationVers = QStringLiteral("3.8.0.0");
                    D->CreationDate = QStringLiteral("2026-01-02T03:04:05");
                    return D;
                };
                std::unique_ptr<TGeoObjListe> D = drawing();
                D->InitScale(screen * zoom, screen * zoom, origin, rect);
                const QByteArray first = Bytes(*D);
                std::unique_ptr<TGeoObjListe> R = drawing();
                std::unique_ptr<TValTabData> vt;
                ASSERT_EQ(ReadGeoData(first, R, vt).Code(), 0);
                EXPECT_EQ(R->e1x(), D->e1x());
                EXPECT_EQ(R->e2y(), D->e2y());
                EXPECT_EQ(R->WindowOrigin(), D->WindowOrigin());
                EXPECT_EQ(R->xMin(), D->xMin());
                EXPECT_EQ(R->yMax(), D->yMax());
                EXPECT_EQ(Bytes(*R), first);
                // The plain quotient of the written window is often not the scale the drawing kept.
                differentQuotient += rect.Width() / (R->xMax() - R->xMin()) != R->e1x() ? 1 : 0;
                ++cases;
            }
    EXPECT_GT(differentQuotient, 0) << "of " << cases;
}

// Group 31 owns the mask's sign bit: an object in it keeps every group it is in through a save,
// whether the group came from a file or was made and filled in the editor.
TEST_F(RoundTripTest, MembersOfTheLastGroupKeepTheirGroupsThroughASave)
{
    // groups31.geo has a group whose condition does not compile: the read names it (no object
    // is lost).
    const auto readRepro = [this](const char* name, int code) {
        QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return Read(f.readAll(), code);
    };
    const auto named = [](const TGeoObjListe& D, const char* name) -> TGeoObj* {
        for (int i = 0; i < D.Count(); ++i)
            if (D.Items(i)->Name() == QLatin1String(name))
                return D.Items(i);
        return nullptr;
    };
    const int bit31 = static_cast<int>(1u << 31);
    {
        SCOPED_TRACE("groups31.geo");
        ui.ExpectMessage(ModalResult::OK);
        std::unique_ptr<TGeoObjListe> D = readRepro("groups31.geo", 0);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.endsWith(QStringLiteral(":\r\n\"Kaputt\""))) << ui.Messages()[0].text.toStdString();
        ASSERT_NE(named(*D, "A"), nullptr);
        EXPECT_EQ(named(*D, "A")->Groups(), bit31);
        EXPECT_EQ(named(*D, "C")->Groups(), bit31 | 1);
        EXPECT_FALSE(named(*D, "A")->IsVisible());
        EXPECT_FALSE(named(*D, "C")->IsVisible());
        EXPECT_TRUE(named(*D, "B")->IsVisible());
        const QByteArray saved = Bytes(*D);
        std::unique_ptr<TGeoObjListe> R = Read(saved);
        EXPECT_EQ(named(*R, "A")->Groups(), bit31);
        EXPECT_EQ(named(*R, "C")->Groups(), bit31 | 1);
        EXPECT_FALSE(named(*R, "A")->IsVisible());
        EXPECT_FALSE(named(*R, "C")->IsVisible());
        EXPECT_EQ(Bytes(*R), saved);
    }
    {
        SCOPED_TRACE("groups-32-made-in-the-editor.geo");
        std::unique_ptr<TGeoObjListe> D = readRepro("groups-32-made-in-the-editor.geo", 0);
        auto* groups = static_cast<TGeoGroupList*>(D->GroupList.get());
        ASSERT_EQ(groups->GetFreeGroupId(), 31);
        auto made = std::make_unique<TGeoGroup>(D.get(), groups->GetFreeGroupId());
        made->SetComment(QStringLiteral("G31"));
        TGeoGroup* g = made.get();
        ASSERT_TRUE(groups->Add(std::move(made)));
        named(*D, "A")->WriteIsGrouped(true);
        EXPECT_EQ(g->RegisterAllGroupMembers(), 1);
        groups->UpdateConditions();
        EXPECT_FALSE(named(*D, "A")->IsVisible());
        std::unique_ptr<TGeoObjListe> R = Read(Bytes(*D));
        EXPECT_EQ(named(*R, "A")->Groups(), bit31);
        EXPECT_FALSE(named(*R, "A")->IsVisible());
        EXPECT_TRUE(named(*R, "B")->IsVisible());
    }
}

// A group id of 32 or more (another program's file, or one written by hand) holds the bit of its id
// mod 32, which its members carry: the group keeps its members, shown and hidden with it, through
// a save, and a new group never takes that bit.
TEST_F(RoundTripTest, AGroupIdAbove31KeepsItsMembers)
{
    QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/groups31.geo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray doc = f.readAll();
    doc.replace("groups=\"-2147483648\"", "groups=\"256\"");
    const int from = doc.indexOf("<grouplist>");
    const int to = doc.indexOf("</grouplist>");
    ASSERT_TRUE(from > 0 && to > from);
    doc.replace(from, to - from,
                "<grouplist><group id=\"0\" comment=\"Null\" visible=\"false\" />"
                "<group id=\"40\" comment=\"Vierzig\" visible=\"true\" />");
    std::unique_ptr<TGeoObjListe> D = Read(doc);
    ASSERT_TRUE(D);
    const auto A = [](const TGeoObjListe& L) { return L.GetGeoObjByName(QStringLiteral("A")); };
    ASSERT_NE(A(*D), nullptr);
    auto* groups = static_cast<TGeoGroupList*>(D->GroupList.get());
    ASSERT_EQ(groups->Count(), 2);
    EXPECT_EQ(groups->Items(1)->Id(), 40);
    EXPECT_TRUE(A(*D)->IsVisible());
    EXPECT_EQ(groups->GetCommentFrom(A(*D)->Groups()), QStringLiteral("Vierzig"));
    groups->ToggleGroupVis(1);
    EXPECT_FALSE(A(*D)->IsVisible());
    groups->ToggleGroupVis(1);
    const QByteArray saved = Bytes(*D);
    EXPECT_TRUE(saved.contains("<group id=\"40\" comment=\"Vierzig\" visible=\"true\" />"));
    std::unique_ptr<TGeoObjListe> R = Read(saved);
    EXPECT_TRUE(A(*R)->IsVisible());
    EXPECT_EQ(A(*R)->Groups(), 256);
    // Ids 1 to 7 are free; id 8 would share the bit of group 40.
    auto* readGroups = static_cast<TGeoGroupList*>(R->GroupList.get());
    for (int id = 1; id <= 7; ++id) {
        auto g = std::make_unique<TGeoGroup>(R.get(), readGroups->GetFreeGroupId());
        EXPECT_EQ(g->Id(), id);
        ASSERT_TRUE(readGroups->Add(std::move(g)));
    }
    EXPECT_EQ(readGroups->GetFreeGroupId(), 9);
}
