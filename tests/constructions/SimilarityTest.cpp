// Similarities: one table over the types checks images of points, lines, circles and conics
// against the geometric meaning of each mapping; then orientation, the recomputation from moving
// parents, and the placeholders for elements without a usable type.
#include "support_main/TestPaths.h"
#include "MappingTestDrawing.h"

#include "math/LineCircle.h"
#include "model/ModelTexts.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <numbers>

namespace conictest {
namespace {

// Builds small drawings of mappings and checks them against closed formulas, German description
// texts and damaged input. Parents such as points, lines and numbers come first, Sim combines a
// type number with them into a mapping, and an image then takes its pre-image and the mapping as
// its two parents. The types built here are 1 line reflection, 2 point reflection, 3 translation,
// 4 rotation and 7 dilation. The reading tests start from a document instead: they announce the
// expected message, read, and look objects up by number.
constexpr double Pi = std::numbers::pi;

class SimilarityTest : public MappingDrawing {};

// make is a function so that a row's objects enter the drawing when the row runs, under its trace.
// invertible predicts more than GetInvMapPoint: it also decides whether an image line and an image
// conic must exist. In a new row, expected has to come from the geometry and not from Mat, or the
// code would be compared with itself.
struct SimCase {
    const char* name;
    std::function<TGSimiliarity*()> make;
    std::function<TFloatPoint(TFloatPoint)> expected;   // the mapping's meaning, point by point
    bool invertible;
    bool reversing;
};

TEST_F(SimilarityTest, EveryTypeMapsPointsLinesCirclesAndConicsAsItsMeaningSays)
{
    auto onLine = [](const TVector3& g) {
        return [g](TFloatPoint q) { return std::abs(g.X * q.x + g.Y * q.y + g.Z) < 1e-9; };
    };
    // Rotation by pi/2 sends an offset (a, b) from the centre to (-b, a): (2, 1) lies at (1, 1)
    // from (1, 0) and goes to (0, 1). Dilation sends p to Z + k(p - Z), so k = 2 at (-1, 1) gives
    // (2x + 1, 2y - 1). With k = 0 all points fall on Z, while a zero vector still gives a valid,
    // invertible mapping.
    const SimCase cases[] = {
        {"reflection in y = x", [this] { return Sim(1, Add<TGLongLine>(Pt(0, 0), Pt(1, 1), true)); },
         [](TFloatPoint p) { return TFloatPoint{p.y, p.x}; }, true, true},
        {"rotation about (1, 0) by pi/2", [this] { return Sim(4, Pt(1, 0), Value(Pi / 2)); },
         [](TFloatPoint p) { return TFloatPoint{1 - p.y, p.x - 1}; }, true, false},
        {"point reflection in (1, 2)", [this] { return Sim(2, Pt(1, 2)); },
         [](TFloatPoint p) { return TFloatPoint{2 - p.x, 4 - p.y}; }, true, false},
        {"dilation by -1 at (1, 2)", [this] { return Sim(7, Pt(1, 2), Value(-1)); },
         [](TFloatPoint p) { return TFloatPoint{2 - p.x, 4 - p.y}; }, true, false},
        {"dilation by 2 at (-1, 1)", [this] { return Sim(7, Pt(-1, 1), Value(2)); },
         [](TFloatPoint p) { return TFloatPoint{2 * p.x + 1, 2 * p.y - 1}; }, true, false},
        {"dilation by 0 at (1, 2)", [this] { return Sim(7, Pt(1, 2), Value(0)); },
         [](TFloatPoint) { return TFloatPoint{1, 2}; }, false, false},
        {"translation by (2, -1)", [this] { return Sim(3, Add<TGVector>(Pt(1, 1), Pt(3, 0), true)); },
         [](TFloatPoint p) { return TFloatPoint{p.x + 2, p.y - 1}; }, true, false},
        {"zero translation", [this] { return Sim(3, Add<TGVector>(Pt(1, 1), Pt(1, 1), true)); },
         [](TFloatPoint p) { return p; }, true, false},
    };
    // An ellipse x^2/4 + y^2 = 1 moved to (0.5, -0.5) and its parametrisation.
    const TCoeff6 ellipse{0.25, 0, 1, -0.125, 0.5, 0.0625 + 0.25 - 1};
    // The coefficients above hold the linear terms halved: (x - 0.5)^2/4 contributes -0.25x,
    // stored as -0.125, and (y + 0.5)^2 contributes y, stored as 0.5. One turn of the curve is t
    // from 0 to 1; t = 0 gives (2.5, -0.5), where the equation is 0.
    auto ellipseAt = [](double t) { return TFloatPoint{0.5 + 2 * std::cos(2 * Pi * t), -0.5 + std::sin(2 * Pi * t)}; };
    // With tag 1 the vector is a circle with centre (X, Y) and radius Z; with tag 0 the same
    // fields mean the line X*x + Y*y + Z = 0.
    const TVector3 circle(0.5, -0.5, 1.5, 1);
    auto circleAt = [&](double t) {
        return TFloatPoint{circle.X + circle.Z * std::cos(2 * Pi * t), circle.Y + circle.Z * std::sin(2 * Pi * t)};
    };
    const TFloatPoint A{-1, 2}, B{3, 0.5};
    auto lineAt = [&](double t) { return TFloatPoint{A.x + t * (B.x - A.x), A.y + t * (B.y - A.y)}; };

    for (const SimCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGSimiliarity* map = c.make();
        ASSERT_TRUE(map->DataValid());
        EXPECT_EQ(map->IsReversing(), c.reversing);
        for (TFloatPoint p : {TFloatPoint{0, 0}, TFloatPoint{2, 1}, TFloatPoint{-1.5, 3}}) {
            TFloatPoint q, back;
            ASSERT_TRUE(map->GetMappedPoint(p, q));
            EXPECT_NEAR(q.x, c.expected(p).x, 1e-12);
            EXPECT_NEAR(q.y, c.expected(p).y, 1e-12);
            EXPECT_EQ(map->GetInvMapPoint(q, back), c.invertible);
            if (c.invertible) {
                EXPECT_NEAR(back.x, p.x, 1e-12);
                EXPECT_NEAR(back.y, p.y, 1e-12);
            }
        }
        TVector3 g, gImage;
        ASSERT_TRUE(HesseLineByPointDir(A.x, A.y, B.x - A.x, B.y - A.y, g));
        // A singular map squeezes the line into a point: no image line.
        ASSERT_EQ(map->GetMappedLine(g, gImage), c.invertible);
        if (c.invertible) {
            EXPECT_EQ(gImage.tag, 0);
            ExpectImagesOn(map, lineAt, onLine(gImage), "line");
        }
        TVector3 k;
        // Unlike line and conic, the circle must have an image in the singular row too: each
        // sample lands on (1, 2), which fits centre (1, 2) and radius 0. The distance compared
        // below cannot be negative, so a factor of -1 must give radius 1.5 and not -1.5. Factor 2
        // gives centre (2, -2) and radius 3.
        ASSERT_TRUE(map->GetMappedCircle(circle, k));
        ASSERT_EQ(k.tag, 1);
        ExpectImagesOn(map, circleAt,
                       [&](TFloatPoint q) { return std::abs(std::hypot(q.x - k.X, q.y - k.Y) - k.Z) < 1e-9; }, "circle");
        TCoeff6 e{};
        ASSERT_EQ(map->GetMappedConic(ellipse, e), c.invertible);
        if (c.invertible)
            ExpectImagesOn(map, ellipseAt, [&](TFloatPoint q) { return std::abs(ConicValue(e, q.x, q.y)) < 1e-9; },
                           "conic");
    }
}

TEST_F(SimilarityTest, DilationByMinusOneIsThePointReflectionAndKeepsRadii)
{
    TGPoint* Z = Pt(1, 2);
    auto* half = Sim(7, Z, Value(-1));
    auto* point = Sim(2, Z);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(half->Mat[i], point->Mat[i], 1e-12) << i;
    TVector3 k;
    ASSERT_TRUE(half->GetMappedCircle(TVector3(3, 3, 1.25, 1), k));
    EXPECT_NEAR(k.Z, 1.25, 1e-12);
    EXPECT_FALSE(half->IsReversing()) << "a half turn keeps the orientation";
    // Both are similarities of their own type: the same matrix does not make them the same object.
    EXPECT_FALSE(half->HasSameDataAs(point));
    EXPECT_EQ(Sim(2, Z), point) << "the same type and parents merge";
}

// IsReverse and IsReversing answer different questions. The first follows the sign of the angle,
// the sense of the turn; the second says whether the mapping swaps left- and right-handed figures,
// which a rotation does for no angle.
TEST_F(SimilarityTest, MatrixFollowsTheParentsAndTheOrientationOfTheTurn)
{
    TGPoint* C = Pt(0, 0);
    TGNumberObj* angle = Value(Pi / 2);
    auto* rot = Sim(4, C, angle);
    auto* P = Pt(1, 0);
    auto* img = Add<TGMappedPoint>(P, rot, true);
    EXPECT_NEAR(img->X, 0, 1e-12);
    EXPECT_NEAR(img->Y, 1, 1e-12);
    EXPECT_FALSE(rot->IsReverse());
    // No update is called by hand here: the new value has to reach rot and then img by itself. (1,
    // 0) now turns to (0, -1).
    angle->WriteValue(-Pi / 2);
    EXPECT_TRUE(rot->IsReverse()) << "a clockwise turn";
    EXPECT_FALSE(rot->IsReversing()) << "a turn never reverses the orientation";
    EXPECT_NEAR(img->Y, -1, 1e-12) << "the image follows the angle";
    // With the centre at (1, 1), P = (1, 0) has the offset (0, -1); the clockwise quarter turn
    // makes it (-1, 0), so the image is (0, 1).
    Drag(C, {{1, 1}});
    EndDrag();
    EXPECT_NEAR(img->X, 0, 1e-12);
    EXPECT_NEAR(img->Y, 1, 1e-12) << "and the centre";

    // A mirror line that is not valid makes the mapping and its images not valid.
    auto* g = Add<TGLongLine>(Pt(0, -1), Pt(1, -1), true);
    auto* refl = Sim(1, g);
    auto* Q = Add<TGMappedPoint>(P, refl, true);
    EXPECT_NEAR(Q->Y, -2, 1e-12);
    // The flag is set directly and the dependants are recomputed by hand, mapping before image: Q
    // takes its validity from refl and would still find it valid in the other order.
    g->WriteDataValid(false);
    refl->UpdateParams();
    Q->UpdateParams();
    EXPECT_FALSE(refl->DataValid());
    EXPECT_FALSE(Q->DataValid());
}

TEST_F(SimilarityTest, MappedImagesTakeTheOrientationOfTheMapping)
{
    auto* k = Circle(1, 1, 1);
    auto* g = Add<TGLongLine>(Pt(0, -1), Pt(1, -1), true);
    auto* mirrored = Add<TGMappedCircle>(k, Sim(1, g), true);
    auto* moved = Add<TGMappedCircle>(k, Sim(3, Add<TGVector>(Pt(0, 0), Pt(1, 0), true)), true);
    EXPECT_TRUE(mirrored->IsReversed());
    EXPECT_FALSE(moved->IsReversed());
    EXPECT_NEAR(mirrored->X1, 1, 1e-12);
    EXPECT_NEAR(mirrored->Y1, -3, 1e-12);
    // A line given to the circle image stays a line (its normal is no point to be mapped).
    TVector3 line(0, 1, -2, 0), image;   // y = 2
    // Parent[0] of an image is its pre-image, Parent[1] the mapping. Tag 0 has to select the line
    // rule: treated as a centre, the normal (0, 1) would go to (0, -3).
    ASSERT_TRUE(static_cast<TGSimiliarity*>(mirrored->Parent[1])->GetMappedCircle(line, image));
    EXPECT_EQ(image.tag, 0);
    EXPECT_NEAR(std::abs(image.X * 5 + image.Y * (-4) + image.Z), 0, 1e-12) << "y = -4 is the mirror image";

    // For a macro the image provides its centre as the image of the pre-image's centre.
    TGeoObj* centre = moved->ProvideParent(0);
    // The centre has to be a mapped point that shares the mapping as parent, not a free point at
    // the same place, so that it depends on the same objects as the image. Here (1, 1) moved by
    // (1, 0) is (2, 1).
    ASSERT_NE(centre, nullptr);
    ASSERT_TRUE(centre->IsA<TGMappedPoint>());
    EXPECT_EQ(centre->Parent[1], moved->Parent[1]);
    EXPECT_NEAR(centre->X, moved->X1, 1e-12);
    EXPECT_NEAR(centre->Y, moved->Y1, 1e-12);
}

// w runs from S = (-1, 2) to its image (1, 3), so it equals v = (2, 1) by construction, and the
// search may pass through the translation to v. A mapped end point alone is not enough: w2 ends in
// the image (7, 4) under a point reflection and is its own ancestor.
TEST_F(SimilarityTest, ACopyOfAVectorByItsTranslationLeadsBackToTheVector)
{
    TGPoint* A = Pt(0, 0);
    auto* v = Add<TGVector>(A, Pt(2, 1), true);
    auto* T = Sim(3, v);
    TGPoint* S = Pt(-1, 2);
    auto* S2 = Add<TGMappedPoint>(S, T, true);
    auto* w = Add<TGVector>(S, S2, true);
    EXPECT_EQ(w->GetAncestorVector(), v);
    auto* R = Sim(2, Pt(3, 3));   // a point reflection is no translation
    auto* w2 = Add<TGVector>(S, Add<TGMappedPoint>(S, R, true), true);
    EXPECT_EQ(w2->GetAncestorVector(), w2);
}

// A damaged mapping must not stop the read. It is replaced by an object that keeps its number, so
// the reference from the later element still resolves, and that element stays in the drawing
// marked as not valid.
TEST_F(SimilarityTest, ElementsWithoutAUsableTypeBecomePlaceholders)
{
    const QByteArray point = "<Point id=\"7\" name=\"A\"><position x=\"1\" y=\"2\"/></Point>";
    struct Bad {
        const char* what;
        const char* element;
    };
    const Bad bads[] = {
        {"missing", "<Similiarity id=\"9\" name=\"Abb1\"><parents>7</parents></Similiarity>"},
        {"empty", "<Similiarity id=\"9\" name=\"Abb1\" map_type=\"\"><parents>7</parents></Similiarity>"},
        {"not a number", "<Similiarity id=\"9\" name=\"Abb1\" map_type=\"x4\"><parents>7</parents></Similiarity>"},
        {"an affinity's type", "<Similiarity id=\"9\" name=\"Abb1\" map_type=\"10\"><parents>7</parents></Similiarity>"},
        {"an unused type", "<Similiarity id=\"9\" name=\"Abb1\" map_type=\"5\"><parents>7</parents></Similiarity>"},
        {"a rotation without its angle", "<Similiarity id=\"9\" name=\"Abb1\" map_type=\"4\"><parents>7</parents></Similiarity>"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        const QByteArray doc = Doc(point + b.element +
                                   "<MappedPoint id=\"10\" name=\"A'\"><parents>7;9</parents>"
                                   "<position x=\"0\" y=\"0\"/></MappedPoint>");
        ui.ExpectMessage(ModalResult::OK);   // objects depend on the unreadable one
        const TGeoReadResult r = Read(doc);
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        // One placeholder, not two: the mapped point 10 is not replaced and merely loses its
        // validity, although the file gives it a position.
        EXPECT_EQ(r.placeholders, 1);
        TGeoObj* map = read->GetObj(9);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->IsA<TGUnknown>());
        TGeoObj* image = read->GetObj(10);
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->DataValid());
    }
}

} // namespace
} // namespace conictest

namespace conictest {
namespace {

class SimilarityTexts : public MappingDrawing {
protected:
    template <class T>
    T* Named(T* GO, const char* name)
    {
        GO->PatchName(QString::fromUtf8(name));
        return GO;
    }
};

TEST_F(SimilarityTexts, DescriptionsAndPhrasesInBothDecimalSeparators)
{
    TGPoint* Z = Named(Pt(0, 0), "Z");
    auto* g = Named(Add<TGLongLine>(Pt(0, -1), Pt(1, -1), true), "g");
    auto* v = Named(Add<TGVector>(Pt(1, 1), Pt(2, 1), true), "v");
    struct Row {
        TGSimiliarity* map;
        const char* info;   // with "." as separator; the "," form swaps it
        const char* phrase;
    };
    // The order counts, since the sentences further down pick rows by index. Angles are given in
    // radians and shown in degrees: Pi * 100 / 3 / 180 is 100/3 degrees, printed as 33.333°. The
    // phrase of a dilation says "zentrischen" because it has to fit after "bei der"; the other
    // phrases read the same in both places.
    const Row rows[] = {
        {Named(Sim(1, g), "Ma"), "Ma  ist eine Achsenspiegelung an g", "Achsenspiegelung an g"},
        {Named(Sim(2, Z), "Mb"), "Mb  ist eine Punktspiegelung an Z", "Punktspiegelung an Z"},
        {Named(Sim(3, v), "Mc"), "Mc  ist eine Verschiebung um den Vektor v", "Verschiebung um den Vektor v"},
        {Named(Sim(4, Z, Value(Pi / 2)), "Md"), "Md  ist eine Drehung um den Punkt Z um 90°",
         "Drehung um den Punkt Z um 90°"},
        {Named(Sim(4, Z, Value(Pi * 100 / 3 / 180)), "Me"), "Me  ist eine Drehung um den Punkt Z um 33.333°",
         "Drehung um den Punkt Z um 33.333°"},
        {Named(Sim(7, Z, Value(2)), "Mf"), "Mf  ist eine zentrische Streckung an Z mit dem Streckfaktor 2.",
         "zentrischen Streckung an Z mit dem Streckfaktor 2."},
        {Named(Sim(7, Z, Value(-2.5)), "Mg"), "Mg  ist eine zentrische Streckung an Z mit dem Streckfaktor -2.5.",
         "zentrischen Streckung an Z mit dem Streckfaktor -2.5."},
    };
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        const DecimalSeparatorGuard guard(sep);
        for (const Row& row : rows) {
            // Both literals are converted to the current separator: "-2.5." becomes "-2,5."
            // because the first dot has a digit on each side. The bounds of i keep both neighbours
            // inside the string.
            QString info = QString::fromUtf8(row.info), phrase = QString::fromUtf8(row.phrase);
            // Only the numbers change with the separator; the sentence's full stop stays.
            for (QString* s : {&info, &phrase})
                for (int i = 1; i + 1 < s->size(); ++i)
                    if ((*s)[i] == u'.' && (*s)[i - 1].isDigit() && (*s)[i + 1].isDigit())
                        (*s)[i] = sep;
            EXPECT_EQ(row.map->GetInfo(), info);
            EXPECT_EQ(row.map->GetLinkableInfo(), phrase);
        }
    }
    // The mapped objects complete their sentences with the phrase.
    TGSimiliarity* dilation = rows[5].map;
    auto* P2 = Named(Add<TGMappedPoint>(Named(Pt(1, 2), "P"), dilation, true), "P'");
    EXPECT_EQ(P2->GetInfo(), QStringLiteral("P'  ist das Bild des Punktes P bei der zentrischen Streckung an Z mit dem "
                                            "Streckfaktor 2."));
    auto* g2 = Named(Add<TGMappedLine>(g, rows[0].map, true), "g'");
    EXPECT_EQ(g2->GetInfo(), QStringLiteral("g'  ist das Bild der Geraden g bei der Achsenspiegelung an g"));
    auto* k = Named(Circle(1, 1, 1), "k");
    auto* k2 = Named(Add<TGMappedCircle>(k, rows[3].map, true), "k'");
    EXPECT_EQ(k2->GetInfo(), QStringLiteral("k'  ist das Bild des Kreises k bei der Drehung um den Punkt Z um 90°"));
    auto* c = Named(Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0), Pt(0, 1), true), "c");
    auto* c2 = Named(Add<TGMappedConic>(c, rows[2].map, true), "c'");
    EXPECT_EQ(c2->GetInfo(), QStringLiteral("c'  ist das Bild des Kegelschnitts c bei der Verschiebung um den Vektor v"));
    auto* inv = Named(Add<TGInversion>(Named(Circle(0, 0, 2), "m")), "Mh");
    EXPECT_EQ(inv->GetInfo(), QStringLiteral("Mh  ist eine Kreisspiegelung an m"));
    EXPECT_EQ(inv->GetLinkableInfo(), QStringLiteral("Kreisspiegelung an m"));
}

// A language file translates the descriptions: the phrase is cut at the translated marker, and a
// description without any marker is kept whole rather than losing its first characters.
TEST_F(SimilarityTexts, ThePhraseIsCutAtTheMarkerOfTheLanguageFile)
{
    auto* g = Add<TGLongLine>(Pt(0, -1), Pt(1, -1), true);
    g->PatchName(QStringLiteral("g"));
    auto* refl = Sim(1, g);
    refl->PatchName(QStringLiteral("Ms"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto language = [&](const QByteArray& lines) {
        QFile f(dir.filePath(QStringLiteral("planora.en")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines);
        f.close();
        return ResourceStrings::LoadLanguageFile(f.fileName());
    };
    const QByteArray info = QByteArray::number(RS_InfoLineReflection);
    const QByteArray marker = QByteArray::number(RS_MapInfoMarker);
    // Entries have the form number=text, and the question marks are filled in order with the
    // mapping's name and its mirror line: "Ms  is a reflection in g". The phrase is what follows
    // the marker "is a ", whose trailing blank belongs to it.
    ASSERT_TRUE(language(info + "=?  is a reflection in ?\n" + marker + "=is a \n"));
    EXPECT_EQ(refl->GetLinkableInfo(), QStringLiteral("reflection in g"));
    ASSERT_TRUE(language(info + "=?  spiegelt an ?\n"));
    EXPECT_EQ(refl->GetLinkableInfo(), QStringLiteral("Ms  spiegelt an g"));
    // The language is set by a static call and not held by the fixture, so it has to be cleared
    // here; the last check shows the built-in German text in use again.
    ResourceStrings::ClearLanguage();
    EXPECT_EQ(refl->GetLinkableInfo(), QStringLiteral("Achsenspiegelung an g"));
}

} // namespace
} // namespace conictest

namespace conictest {
namespace {

// The fuzz corpus holds the drawing of every mapping with broken types: a type that is no number,
// an empty one, one out of range, and a rotation that lost its angle.
TEST_F(SimilarityTest, TheCorpusDrawingWithBrokenTypesKeepsPlaceholders)
{
    QFile f((planora::test::FixturesDir() + QStringLiteral("/fuzz/fuzz_read_geo_file/mappings_bad_map_type.geo")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ui.ExpectMessage(ModalResult::OK);
    const TGeoReadResult r = Read(f.readAll());
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    // The count and the three numbers below belong together: they account for all placeholders, so
    // no dependent object was replaced as well. A change to the drawing has to keep both in step.
    EXPECT_EQ(r.placeholders, 3);
    for (int num : {23, 26, 29})
        EXPECT_TRUE(read->GetObj(num)->IsA<TGUnknown>()) << num;
    const TGeoObj* inv = read->GetObj(32);
    ASSERT_TRUE(inv->IsA<TGInversion>());
    EXPECT_TRUE(inv->DataValid()) << "the inversion needs no type in the file";
}

} // namespace
} // namespace conictest
