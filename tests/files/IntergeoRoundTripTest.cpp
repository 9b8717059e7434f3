// Drawings of the engine's classes through an Intergeo archive: read back from the private entry
// they are the same drawing; without it, points and lines (the classes with an Intergeo form)
// come back with their coordinates and parents, which is what another program sees.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"
#include "files/IntergeoFile.h"
#include "files/IntergeoImport.h"
#include "support_main/HangLimit.h"

#include "mainwin/shared/EngineStartup.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "platform/ZipArchive.h"
#include "primitives/GIntersection.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace planora;

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7));

// Drawings saved by the tests of the classes: together they hold every class family built.
const char* const kDrawings[] = {"primitives_drawing.geo", "mappings_drawing.geo", "locus_drawing.geo",
                                 "graphs_areas.geo",       "pictures.geo",         "exercise_check_group.geo",
                                 "escapes.geo",            "geo_small.geo"};

struct IntergeoRoundTripTest : filetest::EngineFileTest {
    static std::unique_ptr<TGeoObjListe> ReadGolden(const char* name)
    {
        QFile f((planora::test::FixturesDir() + QStringLiteral("/golden/")) + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(f.readAll(), D, vt);
        EXPECT_LE(r.Code(), 0) << name << " " << r.error.toStdString();
        return D;
    }
    static QByteArray Xml(TGeoObjListe& D, const TValTabData* vt)
    {
        QByteArray out;
        EXPECT_TRUE(BuildGeoFileBytes(D, vt, false, 0, out, kNow));
        return out;
    }
    static QByteArray Entry(const QByteArray& archive, const QString& name)
    {
        ZipReader zip;
        QByteArray bytes;
        EXPECT_TRUE(zip.OpenBytes(archive));
        EXPECT_EQ(zip.ExtractEntry(name, bytes), ZipReader::Extract::Ok) << name.toStdString();
        return bytes;
    }
    // The archive of D, which leaves nothing out, and its construction document in doc.
    static QByteArray Exported(TGeoObjListe& D, pugi::xml_document& doc)
    {
        QByteArray archive;
        QStringList leftOut;
        EXPECT_TRUE(BuildI2GArchive(D, nullptr, QByteArray(), leftOut, archive));
        EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join(QLatin1Char(',')).toStdString();
        const QByteArray xml = Entry(archive, QStringLiteral("construction/intergeo.xml"));
        EXPECT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
        return archive;
    }
    static QStringList ElementIds(const pugi::xml_document& doc)
    {
        QStringList ids;
        for (pugi::xml_node el : doc.child("construction").child("elements").children())
            ids << QString::fromUtf8(el.attribute("id").value());
        return ids;
    }
};

// A name lookup of the drawing stops at a blank; these names hold blanks.
const TGeoObj* ExactlyNamed(const TGeoObjListe& D, const QString& name)
{
    for (int i = 0; i < D.Count(); ++i)
        if (D.Items(i)->Name() == name)
            return D.Items(i);
    return nullptr;
}

// The archive without its private entry, as another program would write it.
QByteArray WithoutPrivateEntry(const QByteArray& archive)
{
    ZipReader zip;
    EXPECT_TRUE(zip.OpenBytes(archive));
    ZipWriter out;
    for (const QString& name : zip.EntryNames()) {
        QByteArray bytes;
        if (name == QLatin1String(kI2GPrivateEntryPath) || zip.ExtractEntry(name, bytes) != ZipReader::Extract::Ok)
            continue;
        EXPECT_TRUE(out.Add(name, bytes));
    }
    return out.Finish();
}

// Another zip reader, when the system has one, lists the three entries in their order.
void ExpectUnzipListsInOrder(const QByteArray& archive)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.i2g"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(archive);
    f.close();
    QProcess p;
    p.start(unzip, {QStringLiteral("-l"), path});
    ASSERT_TRUE(p.waitForFinished(planora::test::kHangLimitMs));
    EXPECT_EQ(p.exitCode(), 0);
    const QString listing = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype a = listing.indexOf(QLatin1String("construction/intergeo.xml"));
    const qsizetype b = listing.indexOf(QLatin1String("construction/preview.png"));
    const qsizetype c = listing.indexOf(QLatin1String(kI2GPrivateEntryPath));
    EXPECT_TRUE(a >= 0 && a < b && b < c) << listing.toStdString();
}

} // namespace

TEST_F(IntergeoRoundTripTest, PrivateEntryGivesTheSameDrawingWithItsValueTable)
{
    TValTabData vt;
    vt.vis = true;
    vt.xmin = QStringLiteral("-2");
    vt.xmax = QStringLiteral("3,5");
    vt.dx = QStringLiteral("0.25");
    vt.rect = TRect(10, 20, 210, 320);
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        std::unique_ptr<TGeoObjListe> D = ReadGolden(name);
        // What a read of the drawing file gives, to compare with.
        std::unique_ptr<TGeoObjListe> expected = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> expectedVt;
        ASSERT_LE(ReadGeoData(Xml(*D, &vt), expected, expectedVt).Code(), 0);
        QByteArray archive;
        QStringList leftOut;
        ASSERT_TRUE(BuildI2GArchive(*D, &vt, QByteArray("png"), leftOut, archive));
        ZipReader zip;
        ASSERT_TRUE(zip.OpenBytes(archive));
        EXPECT_EQ(zip.EntryNames(), (QStringList{QStringLiteral("construction/intergeo.xml"),
                                                 QStringLiteral("construction/preview.png"),
                                                 QString::fromLatin1(kI2GPrivateEntryPath)}));
        EXPECT_EQ(Entry(archive, QStringLiteral("construction/preview.png")), QByteArray("png"));
        ExpectUnzipListsInOrder(archive);

        std::unique_ptr<TGeoObjListe> back = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> backVt;
        TI2GImportReport report;
        ASSERT_EQ(LoadI2GData(archive, back, backVt, &report), 0);
        EXPECT_TRUE(report.fromPrivateEntry);
        ASSERT_TRUE(backVt);
        EXPECT_EQ(Xml(*back, backVt.get()), Xml(*expected, expectedVt.get()));
        // The same drawing gives the same archive.
        QByteArray again, reference;
        ASSERT_TRUE(BuildI2GArchive(*back, backVt.get(), QByteArray("png"), leftOut, again));
        ASSERT_TRUE(BuildI2GArchive(*expected, expectedVt.get(), QByteArray("png"), leftOut, reference));
        EXPECT_EQ(again, reference);
    }
}

TEST_F(IntergeoRoundTripTest, WithoutPrivateEntryPointsAndLinesComeBackWithTheirParents)
{
    int compared = 0;
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        std::unique_ptr<TGeoObjListe> D = ReadGolden(name);
        QByteArray archive;
        QStringList leftOut;
        ASSERT_TRUE(BuildI2GArchive(*D, nullptr, QByteArray(), leftOut, archive));
        std::unique_ptr<TGeoObjListe> back = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        TI2GImportReport report;
        // A free line's constraint has no object of its own (its element makes the line): each
        // counts as one failure.
        // A drawing with nothing in Intergeo form gives no object.
        const QByteArray construction = Entry(archive, QStringLiteral("construction/intergeo.xml"));
        const int freeLines = static_cast<int>(construction.count("<free_line>"));
        const bool empty = construction.contains("<elements />");
        ASSERT_EQ(LoadI2GData(WithoutPrivateEntry(archive), back, vt, &report), empty ? 1 : -freeLines)
            << report.lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(report.fromPrivateEntry);
        const auto counterpart = [&](const TGeoObj* GO) -> const TGeoObj* {
            const QString id = I2GIdOf(GO->Name());
            return report.names.contains(id) ? back->GetGeoObjByName(report.names.value(id)) : nullptr;
        };
        for (int i = 5; i <= D->LastValidObjIndex; ++i) {
            const TGeoObj* GO = D->Items(i);
            if (!dynamic_cast<const TI2GWriter*>(GO) || leftOut.contains(GO->Name()))
                continue;
            pugi::xml_document probe;
            pugi::xml_node elements = probe.append_child("elements");
            if (!dynamic_cast<const TI2GWriter*>(GO)->CreateI2GElementNode(elements))
                continue;
            SCOPED_TRACE(GO->Name().toStdString());
            const TGeoObj* B = counterpart(GO);
            ASSERT_NE(B, nullptr);
            ++compared;
            EXPECT_EQ(B->IsA<TGPoint>(), GO->IsA<TGPoint>());
            if (GO->IsA<TGPoint>()) {
                EXPECT_NEAR(B->X, GO->X, 1e-9);
                EXPECT_NEAR(B->Y, GO->Y, 1e-9);
            } else {
                const TVector3 g = static_cast<const TGStraightLine*>(GO)->HesseEq();
                const TVector3 h = static_cast<const TGStraightLine*>(B)->HesseEq();
                const double s = g.X * h.X + g.Y * h.Y < 0 ? -1.0 : 1.0;
                EXPECT_NEAR(h.X * s, g.X, 1e-9);
                EXPECT_NEAR(h.Y * s, g.Y, 1e-9);
                EXPECT_NEAR(h.Z * s, g.Z, 1e-9);
            }
            ASSERT_EQ(B->Parent.Count(), GO->IsA<TGPoint>() || GO->Parent.Count() >= 2 ? GO->Parent.Count() : 0);
            // In the same order: the constraint lists them so.
            for (int k = 0; k < B->Parent.Count(); ++k)
                EXPECT_EQ(B->Parent[k], counterpart(GO->Parent[k])) << k;
        }
    }
    EXPECT_GT(compared, 10);
}

// Names that are no XML names become ids other readers take (unique, readable); this program
// gets the names back from its private entry.
TEST_F(IntergeoRoundTripTest, IdsAreUniqueXmlNamesAndNamesComeBackFromThePrivateEntry)
{
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    D->InitCoordSys(300, 200, TRect(0, 0, 600, 400), -1, true);
    const QString names[] = {QStringLiteral("P 1"), QStringLiteral("P_1"), QStringLiteral("it's"),
                             QStringLiteral("1A"), QStringLiteral("Ä<b>")};
    std::vector<TGeoObj*> points;
    for (int i = 0; i < 5; ++i) {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(D.get(), i * 0.75, 1.0 - i, true);
        P->PatchName(names[i]);
        points.push_back(D->InsertObject(std::move(P)));
    }
    TGeoObj* g = D->InsertObject(NewGeoObj<planora::TGLongLine>(D.get(), points[0], points[2], true));
    g->PatchName(QStringLiteral("g (A)"));
    pugi::xml_document doc;
    const QByteArray archive = Exported(*D, doc);
    const QStringList ids = ElementIds(doc);
    ASSERT_EQ(ids.size(), 6);
    const QRegularExpression xmlName(QStringLiteral("^[\\p{L}_][\\p{L}0-9._-]*$"));
    for (const QString& id : ids)
        EXPECT_TRUE(xmlName.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    // References in the constraints are ids too.
    for (pugi::xml_node c : doc.child("construction").child("constraints").children())
        for (pugi::xml_node a : c.children())
            EXPECT_TRUE(ids.contains(QString::fromUtf8(a.child_value()))) << a.child_value();

    std::unique_ptr<TValTabData> vt;
    std::unique_ptr<TGeoObjListe> own = filetest::NewTestDrawing();
    ASSERT_EQ(LoadI2GData(archive, own, vt), 0);
    std::unique_ptr<TGeoObjListe> other = filetest::NewTestDrawing();
    TI2GImportReport report;
    ASSERT_EQ(LoadI2GData(WithoutPrivateEntry(archive), other, vt, &report), 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const TGeoObj* mine = ExactlyNamed(*own, names[i]);
        ASSERT_NE(mine, nullptr);
        EXPECT_DOUBLE_EQ(mine->Y, 1.0 - i);
        const TGeoObj* theirs = other->GetGeoObjByName(report.names.value(ids[i]));
        ASSERT_NE(theirs, nullptr);
        EXPECT_DOUBLE_EQ(theirs->X, i * 0.75);
    }
    const TGeoObj* line = other->GetGeoObjByName(report.names.value(ids[5]));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Parent.Count(), 2);
    EXPECT_DOUBLE_EQ(line->Parent[1]->X, 1.5);
}

// A name that is an id already keeps it: only a name that had to change takes a number, and
// never one that an unchanged name holds. Another program finds each object under its own name.
TEST_F(IntergeoRoundTripTest, NamesThatAreIdsKeepThemAndOnlyChangedNamesTakeANumber)
{
    QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/i2g-id-collision.geo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoData(f.readAll(), D, vt).Code(), 0);
    pugi::xml_document doc;
    const QByteArray archive = Exported(*D, doc);
    EXPECT_EQ(ElementIds(doc), (QStringList{QStringLiteral("A__2"), QStringLiteral("A_"), QStringLiteral("_1x_2"),
                                QStringLiteral("_1x"), QStringLiteral("gerade_ä"), QStringLiteral("h"),
                                QStringLiteral("Sx"), QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("l3"),
                                QStringLiteral("S"), QStringLiteral("senk"), QStringLiteral("par"), QStringLiteral("G")}));
    // The constraints refer to the same ids.
    QStringList lineInputs;
    for (pugi::xml_node c : doc.child("construction").child("constraints").children("line_through_two_points"))
        for (pugi::xml_node a = c.first_child().next_sibling(); a; a = a.next_sibling())
            lineInputs << QString::fromUtf8(a.child_value());
    EXPECT_EQ(lineInputs, (QStringList{QStringLiteral("A__2"), QStringLiteral("A_"), QStringLiteral("_1x_2"),
                                       QStringLiteral("_1x"), QStringLiteral("P"), QStringLiteral("Q")}));

    std::unique_ptr<TGeoObjListe> other = filetest::NewTestDrawing();
    ASSERT_EQ(LoadI2GData(WithoutPrivateEntry(archive), other, vt), 0);
    const struct {
        const char* name;
        double x, y;
    } kept[] = {{"A_", 4, 0}, {"_1x", 4, 2}, {"A__2", 0, 0}, {"_1x_2", 0, 2}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.name);
        const TGeoObj* P = ExactlyNamed(*other, QString::fromUtf8(k.name));
        ASSERT_NE(P, nullptr);
        EXPECT_DOUBLE_EQ(P->X, k.x);
        EXPECT_DOUBLE_EQ(P->Y, k.y);
    }
}

// Letters outside ASCII are name characters of XML: an id keeps them, and another program (here
// this one without the private entry) shows the object under its own name. Only what an XML name
// cannot hold, and signs only the newest rules allow, become "_".
TEST_F(IntergeoRoundTripTest, IdsKeepTheLettersAnXmlNameAllows)
{
    const struct {
        QString name;
        QString id;
    } cases[] = {
        {QStringLiteral("Ä"), QStringLiteral("Ä")},
        {QStringLiteral("Bö"), QStringLiteral("Bö")},
        {QStringLiteral("Mß"), QStringLiteral("Mß")},
        {QStringLiteral("αβ2"), QStringLiteral("αβ2")},
        {QStringLiteral("P·Q"), QStringLiteral("P·Q")},
        {QStringLiteral("e\u0301"), QStringLiteral("e\u0301")},   // a combining accent
        {QString::fromUcs4(U"\U0001D49C"), QString::fromUcs4(U"\U0001D49C")},   // beyond the first plane
        {QStringLiteral("α₁"), QStringLiteral("α_")},   // a subscript is no letter nor digit
        {QStringLiteral("·A"), QStringLiteral("_·A")},   // a name character that cannot start one
        {QStringLiteral("a×b"), QStringLiteral("a_b")},
        {QStringLiteral("x:y"), QStringLiteral("x_y")},
        {QStringLiteral("Ä<b>"), QStringLiteral("Ä_b_")},
        {QStringLiteral("P") + QChar(0xD800), QStringLiteral("P_")},   // a lone surrogate
    };
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    D->InitCoordSys(300, 200, TRect(0, 0, 600, 400), -1, true);
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(I2GIdOf(c.name), c.id) << c.name.toStdString();
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(D.get(), i * 0.5, 1.0, true);
        P->PatchName(c.name);
        D->InsertObject(std::move(P));
        ++i;
    }
    pugi::xml_document doc;
    const QByteArray archive = Exported(*D, doc);
    const QStringList ids = ElementIds(doc);
    QStringList expected;
    for (const auto& c : cases)
        expected << c.id;
    EXPECT_EQ(ids, expected);

    std::unique_ptr<TGeoObjListe> other = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(LoadI2GData(WithoutPrivateEntry(archive), other, vt), 0);
    for (const auto& c : cases)
        EXPECT_NE(ExactlyNamed(*other, c.id), nullptr) << c.id.toStdString();
}

// Two parallels meet nowhere: their intersection and the line through it are written without
// coordinates (an empty coordinates element, which leaves them undefined), never at the origin.
// Read back without the private entry they are built from their constraints, not valid, and
// take their places once the lines meet.
TEST_F(IntergeoRoundTripTest, InvalidObjectsAreWrittenWithoutCoordinates)
{
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    D->InitCoordSys(300, 200, TRect(0, 0, 600, 400), -1, true);
    const auto point = [&D](double x, double y, const char* name) {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(D.get(), x, y, true);
        P->PatchName(QString::fromLatin1(name));
        return D->InsertObject(std::move(P));
    };
    const auto named = [&D](std::unique_ptr<TGeoObj> GO, const char* name) {
        GO->PatchName(QString::fromLatin1(name));
        return D->InsertObject(std::move(GO));
    };
    TGeoObj* A = point(1, 1, "A");
    TGeoObj* B = point(3, 1, "B");
    TGeoObj* C = point(1, 2, "C");
    TGeoObj* E = point(3, 2, "E");
    TGeoObj* g = named(NewGeoObj<TGLongLine>(D.get(), A, B, true), "g");
    TGeoObj* h = named(NewGeoObj<TGLongLine>(D.get(), C, E, true), "h");
    TGeoObj* S = named(NewGeoObj<TGLxLPt>(D.get(), g, h, true), "S");
    TGeoObj* l = named(NewGeoObj<TGLongLine>(D.get(), S, A, true), "l");
    ASSERT_FALSE(S->DataValid());
    ASSERT_FALSE(l->DataValid());

    pugi::xml_document doc;
    const QByteArray archive = Exported(*D, doc);
    const pugi::xml_node elements = doc.child("construction").child("elements");
    for (const char* id : {"S", "l"}) {
        SCOPED_TRACE(id);
        const pugi::xml_node el = elements.find_child_by_attribute("id", id);
        ASSERT_TRUE(el);
        ASSERT_TRUE(el.first_child());   // the coordinates element
        EXPECT_FALSE(el.first_child().first_child()) << "no coordinate values";
    }
    EXPECT_TRUE(elements.find_child_by_attribute("id", "g").first_child().first_child());

    std::unique_ptr<TGeoObjListe> other = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    TI2GImportReport report;
    ASSERT_EQ(LoadI2GData(WithoutPrivateEntry(archive), other, vt, &report), 0)
        << report.lines.join(QLatin1Char('\n')).toStdString();
    TGeoObj* S2 = other->GetGeoObjByName(QStringLiteral("S"));
    TGeoObj* l2 = other->GetGeoObjByName(QStringLiteral("l"));
    ASSERT_NE(S2, nullptr);
    ASSERT_NE(l2, nullptr);
    EXPECT_TRUE(S2->IsExactly<TGLxLPt>());
    EXPECT_FALSE(S2->DataValid());
    EXPECT_FALSE(l2->DataValid());
    ASSERT_EQ(l2->Parent.Count(), 2);
    EXPECT_EQ(l2->Parent[0], S2);
    // The second parallel turned: the lines meet at (5, 1) and the line through it follows.
    TGeoObj* E2 = other->GetGeoObjByName(QStringLiteral("E"));
    ASSERT_NE(E2, nullptr);
    E2->X = 3;
    E2->Y = 1.5;
    other->UpdateAllObjects();
    ASSERT_TRUE(S2->DataValid());
    EXPECT_NEAR(S2->X, 5, 1e-12);
    EXPECT_NEAR(S2->Y, 1, 1e-12);
    EXPECT_TRUE(l2->DataValid());
}

// Archives that cannot be read give the code of their cause and keep the drawing.
TEST_F(IntergeoRoundTripTest, UnreadableArchivesGiveTheCodeOfTheirCauseAndKeepTheDrawing)
{
    ZipWriter big;
    ASSERT_TRUE(big.Add(QStringLiteral("construction/intergeo.xml"),
                        QByteArray("<construction>") + QByteArray(kMaxZipEntrySize + 1, ' ') + "</construction>"));
    ZipWriter noConstruction;
    ASSERT_TRUE(noConstruction.Add(QStringLiteral("readme.txt"), "no construction"));
    ZipWriter badXml;
    ASSERT_TRUE(badXml.Add(QStringLiteral("construction/a.xml"), "<construction><elements>"));
    const struct {
        QByteArray bytes;
        int code;
    } inputs[] = {
        {big.Finish(), i2gDamaged},
        {noConstruction.Finish(), i2gUnknownFormat},
        {badXml.Finish(), i2gXmlSyntax},
        {QByteArray("not a zip"), i2gNoArchive},
        {QByteArray(), i2gNoArchive},
    };
    for (const auto& in : inputs) {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        const TGeoObjListe* before = D.get();
        std::unique_ptr<TValTabData> vt;
        EXPECT_EQ(LoadI2GData(in.bytes, D, vt), in.code);
        EXPECT_EQ(D.get(), before);
    }
}
