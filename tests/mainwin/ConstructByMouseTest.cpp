// A construction made as a person makes it: tool buttons and mouse events on the real drawing
// area at positions from the world-to-screen transform. A triangle, its midpoints, two
// perpendicular bisectors, their intersection and the circumcircle; a vertex dragged; undo and
// redo through the menu; saved, closed, opened again and compared.
#include "ByMouseTestEnv.h"

#include "primitives/GCircle.h"
#include "primitives/GPoint.h"

#include <QFileInfo>

namespace mainwintest {

namespace {

// What a drawing holds, for comparing it after a round trip.
struct Snapshot {
    QString cls, name;
    double x, y;
    bool operator==(const Snapshot&) const = default;
};

} // namespace

class ConstructByMouseTest : public ByMouseTest {
protected:
    std::vector<Snapshot> Objects() const
    {
        std::vector<Snapshot> all;
        for (int i = 5; i <= D().LastValidObjIndex; ++i) {
            const TGeoObj* GO = D().Items(i);
            all.push_back({QString::fromLatin1(GO->GetClassInfo().name), GO->Name(), GO->X, GO->Y});
        }
        return all;
    }
};

TEST_F(ConstructByMouseTest, CircumcircleFollowsADraggedVertexAndSurvivesSaveAndLoad)
{
    THauptfenster& w = *window;
    const World a{-3.0, -2.0}, b{3.0, -2.0}, c{0.5, 3.0};
    const int before = D().LastValidObjIndex;

    // The triangle's sides: free points on empty space, then the existing vertices.
    Tool(CMD_SEGMENT);
    Click(a);
    Click(b);
    TGeoObj* AB = Made("TGShortLine");
    TGeoObj* A = AB->Parent[0];
    TGeoObj* B = AB->Parent[1];
    Tool(CMD_SEGMENT);
    Click(b);
    Click(c);
    TGeoObj* BC = Made("TGShortLine");
    TGeoObj* C = BC->Parent[1];
    EXPECT_EQ(BC->Parent[0], B);
    Tool(CMD_SEGMENT);
    Click(c);
    Click(a);
    TGeoObj* CA = Made("TGShortLine");
    EXPECT_EQ(CA->Parent[0], C);
    EXPECT_EQ(CA->Parent[1], A);
    EXPECT_EQ(D().LastValidObjIndex, before + 6);   // three points, three segments

    // Midpoints and bisectors: a click on a side takes both of its end points.
    Tool(CMD_MIDPOINT);
    Click(Along(a, b, 0.3));
    TGeoObj* Mab = Made("TGMiddlePt");
    Tool(CMD_MIDPOINT);
    Click(Along(b, c, 0.3));
    TGeoObj* Mbc = Made("TGMiddlePt");
    EXPECT_NEAR(Dist(At(Mab), Mid(a, b)), 0.0, 0.02);
    EXPECT_NEAR(Dist(At(Mbc), Mid(b, c)), 0.0, 0.02);
    Tool(CMD_PERP_BISECTOR);
    Click(Along(a, b, 0.2));
    TGeoObj* mAB = Made("TGMSenkr");
    Tool(CMD_PERP_BISECTOR);
    Click(Along(b, c, 0.2));
    TGeoObj* mBC = Made("TGMSenkr");
    EXPECT_EQ(mAB->Parent.Count() >= 2 && mAB->Parent[0] == A && mAB->Parent[1] == B, true);

    // The bisectors' intersection: one click on each, away from every other object.
    const World o{0.0, (0.5 * 0.5 + 3.0 * 3.0 - 9.0 - 4.0) / (2 * 5.0)};   // circumcentre of a, b, c
    const World onAB{0.0, -5.0};
    const World bc = Mid(b, c);
    const double len = Dist(b, c);
    const World onBC{bc.x + 3.0 * (c.y - b.y) / len, bc.y - 3.0 * (c.x - b.x) / len};
    Tool(CMD_INTERSECTION);
    Click(onAB);
    Click(onBC);
    TGeoObj* O = Made("TGPoint");
    EXPECT_NEAR(Dist(At(O), o), 0.0, 0.02);

    // The circumcircle around the intersection through a vertex passes through the other two.
    Tool(CMD_CIRCLE);
    Click(o);
    Click(a);
    TGeoObj* k = Made("TGCircle");
    EXPECT_EQ(k->Parent[0], O);
    EXPECT_EQ(k->Parent[1], A);
    const double r = static_cast<TGCircle*>(k)->Radius;
    EXPECT_NEAR(r, Dist(o, a), 0.02);
    EXPECT_NEAR(r, Dist(o, b), 0.02);
    EXPECT_NEAR(r, Dist(o, c), 0.02);
    EXPECT_EQ(w.Mode().Modus(), 0);

    // Dragging vertex C moves everything that depends on it.
    const World c2{1.5, 4.0};
    Drag(c, c2);
    EXPECT_NEAR(Dist(At(C), c2), 0.0, 0.05);
    EXPECT_NEAR(Dist(At(Mbc), Mid(At(B), At(C))), 0.0, 1e-6);
    EXPECT_NEAR(Dist(At(Mab), Mid(At(A), At(B))), 0.0, 1e-6);
    const double r2 = static_cast<TGCircle*>(k)->Radius;
    EXPECT_NEAR(Dist(At(O), At(A)), r2, 1e-6);
    EXPECT_NEAR(Dist(At(O), At(B)), r2, 1e-6);
    EXPECT_NEAR(Dist(At(O), At(C)), r2, 1e-6);
    EXPECT_GT(std::abs(r2 - r), 0.05);
    (void)mBC;

    // Saved, closed and opened again: the same objects, names and positions.
    const std::vector<Snapshot> made = Objects();
    const QString file = Path(QStringLiteral("umkreis.geo"));
    ui.ExpectSaveFile(file);
    w.Speichernunter1Click();
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(D().IsDirty);
    w.Neu1Click();
    EXPECT_EQ(D().LastValidObjIndex, before);
    w.DoLoadGeoFile(file);
    const std::vector<Snapshot> loaded = Objects();
    ASSERT_EQ(loaded.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(loaded[i].cls, made[i].cls) << i;
        EXPECT_EQ(loaded[i].name, made[i].name) << i;
        EXPECT_NEAR(loaded[i].x, made[i].x, 1e-9) << i;
        EXPECT_NEAR(loaded[i].y, made[i].y, 1e-9) << i;
    }

    // Undo through the menu takes the circle back, then its centre with the circle gone already;
    // redo brings both back under their names.
    const int full = D().LastValidObjIndex;
    const QString circleName = D().Items(full)->Name();
    w.RunMenuCommand(CMD_UNDO);
    EXPECT_EQ(D().LastValidObjIndex, full - 1);
    w.RunMenuCommand(CMD_UNDO);
    EXPECT_LT(D().LastValidObjIndex, full - 1);
    while (D().LastValidObjIndex < full)
        w.RunMenuCommand(CMD_REDO);
    EXPECT_EQ(D().Items(full)->Name(), circleName);
    EXPECT_TRUE(ui.Messages().empty());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(Objects()[i].name, made[i].name) << i;

    // With nothing but the coordinate system left, undo says so; redo with nothing deleted too.
    ui.ExpectMessage(ModalResult::No);   // the changed drawing is not saved
    w.Neu1Click();
    ui.ExpectMessage(ModalResult::OK);
    ui.ExpectMessage(ModalResult::OK);
    w.RunMenuCommand(CMD_UNDO);
    w.RunMenuCommand(CMD_REDO);
    auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 3u);
    messages.erase(messages.begin());
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Es ist kein gültiger Konstruktionsschritt")));
    EXPECT_EQ(messages[1].text, QStringLiteral("Es sind keine gelöschten Objekte (mehr) vorhanden."));
}

} // namespace mainwintest
