// Drawings of the engine's own classes through a save and a read: texts that hold entities
// literally ("&amp;lt;") in names, text boxes, term objects and groups, and the orientation of a
// three-point circle, come back as they were and are saved again to the same bytes.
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
    std::unique_ptr<TGeoObjListe> Read(const QByteArray& bytes)
    {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, D, vt);
        EXPECT_EQ(r.Code(), 0) << r.error.toStdString();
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
