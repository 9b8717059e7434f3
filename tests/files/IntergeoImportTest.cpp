// The Intergeo reader on constructions written by hand (its edge cases and faults) and on the
// samples of another dynamic-geometry system.
#include "support_main/TestPaths.h"
#include "files/IntergeoImport.h"

#include "constructions/GDoubleIntersection.h"
#include "constructions/GLocLine.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"
#include "files/FileIO.h"
#include "files/IntergeoExport.h"
#include "support/GlobVars.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoGroup.h"
#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "platform/ZipArchive.h"
#include "primitives/GIntersection.h"
#include "primitives/GPoint.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using namespace planora;

namespace {

// The fixture owns the drawing under test in D. Read and the tests put a new drawing there, so a
// pointer obtained from Obj is valid only until the next read.
struct IntergeoImportTest : filetest::EngineFileTest {
    // The result is 0 when everything was built, minus the number of failures when something was
    // left out, and positive when the construction could not be read. The report is optional and
    // collects the log lines.
    int Read(const std::string& xml, TI2GImportReport* report = nullptr)
    {
        D = filetest::NewTestDrawing();
        return ReadI2GConstruction(QByteArray::fromStdString(xml), D, report);
    }
    // Looks the name up in the current D and gives null for an unknown one, which the tests use to
    // check that an object was not made. The name is the drawing's, which can differ from the id
    // in the file.
    TGeoObj* Obj(const char* name) const { return D->GetGeoObjByName(QString::fromUtf8(name)); }
    std::unique_ptr<TGeoObjListe> D;
};

// Both parts are pasted in as raw XML, so a test can also pass malformed or unknown elements. The
// construction element is the root here, without the wrapper that some files have.
std::string Doc(const std::string& elements, const std::string& constraints)
{
    return "<construction><elements>" + elements + "</elements><constraints>" + constraints +
           "</constraints></construction>";
}

// std::to_string writes six decimals, so 0.0001 arrives as 0.000100, but anything finer than a
// millionth would be lost before the reader sees it.
std::string Pt(const char* id, double x, double y)
{
    return std::string("<point id=\"") + id + "\"><euclidean_coordinates><double>" + std::to_string(x) +
           "</double><double>" + std::to_string(y) + "</double></euclidean_coordinates></point>";
}

// Marks a point as its own output with no inputs. The coordinates still come from the element with
// the same id.
std::string Free(const char* id) { return std::string("<free_point><point out=\"true\">") + id + "</point></free_point>"; }

std::string Circle(const char* id, double cx, double cy, double r)
{
    // x^2 + y^2 - 2 cx x - 2 cy y + cx^2 + cy^2 - r^2 = 0, row by row.
    const double m[9] = {1, 0, -cx, 0, 1, -cy, -cx, -cy, cx * cx + cy * cy - r * r};
    std::string s = std::string("<circle id=\"") + id + "\"><matrix>";
    for (double v : m)
        s += "<double>" + std::to_string(v) + "</double>";
    return s + "</matrix></circle>";
}

// Writes the coordinates directly and then recomputes only what depends on the point. It is meant
// for points without parents, since a dependent point would get its coordinates from its
// construction again at its next update.
void MoveFreePoint(TGeoObjListe& D, TGeoObj& P, double x, double y)
{
    P.X = x;
    P.Y = y;
    D.UpdateAllDescendentsOf(&P);
}

struct Case {
    const char* name;
    std::string xml;
    // The exact return value of the read, so a case also fixes how many failures are counted, not
    // just that there were some.
    int code;
    // name -> expected (x, y) of a point, or NaN for "exists, not a point check".
    std::vector<std::tuple<const char*, double, double>> points;
    // Names that must not exist in the drawing afterwards, such as a point with invalid
    // coordinates or an output that only became an alias of another object.
    std::vector<const char*> absent;
    const char* logged;   // a line of the report contains this, when set
};

} // namespace

// The cases run through one loop, each in a new drawing, and check the code, the objects present
// with their coordinates, the objects absent and the log.
TEST_F(IntergeoImportTest, EdgeCasesGiveTheirObjectsCodesAndLogLines)
{
    // NaN switches off a single coordinate check: (0.5, any) tests x alone, and (any, any) tests
    // only that the object exists and is valid.
    const double any = std::nan("");
    const std::string homPt = R"(<point id="H"><homogeneous_coordinates><double>2</double><double>4</double><double>2</double></homogeneous_coordinates></point>)";
    // Dividing by a last value of 0 has no finite result, so no point may be made.
    const std::string homZero = R"(<point id="Z"><homogeneous_coordinates><double>2</double><double>4</double><double>0</double></homogeneous_coordinates></point>)";
    // The nan entry is dropped, which leaves one coordinate where two are needed.
    const std::string nanPt = R"(<point id="N"><euclidean_coordinates><double>1</double><double>nan</double></euclidean_coordinates></point>)";
    // 1e999 is beyond the range of a double, so it cannot give a finite coordinate.
    const std::string infPt = R"(<point id="I"><euclidean_coordinates><double>1</double><double>1e999</double></euclidean_coordinates></point>)";
    const std::string commaPt = R"(<point id="C"><euclidean_coordinates><double>1,5</double><double>-2.25</double></euclidean_coordinates></point>)";
    // Radius 2 at an angle of a quarter turn is the point (0, 2).
    const std::string polarPt = R"(<point id="R"><polar_coordinates><double>2</double><double>1.5707963267948966</double></polar_coordinates></point>)";
    // The values are complex numbers with imaginary part 0. Their real parts 3, 6 and 3 are
    // divided like plain homogeneous ones: 3/3 = 1 and 6/3 = 2.
    const std::string complexPt = R"(<point id="X"><homogeneous_coordinates><complex><double>3</double><double>0</double></complex><complex><double>6</double><double>0</double></complex><complex><double>3</double><double>0</double></complex></homogeneous_coordinates></point>)";
    // The coefficients 0, 1 and -2 describe the line y = 2.
    const std::string freeLine = R"(<line id="l"><homogeneous_coordinates><double>0</double><double>1</double><double>-2</double></homogeneous_coordinates></line>)";
    // S and T are stored at the origin, which lies on neither intersection, so they pass only if
    // the constraint moves them. The circles of radius 1 around (0, 0) and (1, 0) meet at x = 0.5
    // with opposite y values; y is left open because the order of the two is not fixed.
    const std::string twoCircles = Pt("A", 0, 0) + Pt("B", 1, 0) + Circle("c", 0, 0, 1) + Circle("d", 1, 0, 1) +
                                   Pt("S", 0, 0) + Pt("T", 0, 0);
    // Where no usable object remains, the code is 1, as for an empty construction or a single
    // invalid point. The long number is 69 zeros after the point, then 1e70, which is 1e-70 times
    // 1e70 and so 1. In the cycle only one constraint fails: C keeps its stored (4, 0) and does
    // not move to (1, 0), the midpoint of A and B.
    const std::vector<Case> cases = {
        {"root is construction", Doc(Pt("A", 1, 2), Free("A")), 0, {{"A", 1, 2}}, {}, nullptr},
        {"construction as child", "<intergeo>" + Doc(Pt("A", 1, 2), Free("A")) + "</intergeo>", 0, {{"A", 1, 2}}, {}, nullptr},
        {"no construction", "<intergeo/>", 4, {}, {}, nullptr},
        {"not XML", "<construction>", i2gXmlSyntax, {}, {}, nullptr},
        {"missing parts read as empty", "<construction/>", 1, {}, {}, nullptr},
        {"elements without constraints", "<construction><elements>" + Pt("A", 3, 4) + "</elements></construction>", 0,
         {{"A", 3, 4}}, {}, nullptr},
        {"homogeneous divided by w", Doc(homPt, ""), 0, {{"H", 1, 2}}, {}, nullptr},
        {"homogeneous z = 0 invalid", Doc(homZero, ""), 1, {}, {"Z"}, nullptr},
        {"nan skipped, point invalid", Doc(nanPt, ""), 1, {}, {"N"}, nullptr},
        {"infinite coordinate invalid", Doc(infPt, ""), 1, {}, {"I"}, nullptr},
        {"comma as separator", Doc(commaPt, ""), 0, {{"C", 1.5, -2.25}}, {}, nullptr},
        {"polar", Doc(polarPt, ""), 0, {{"R", 0, 2}}, {}, nullptr},
        {"blanks around values, output flag in capitals",
         Doc(R"(<point id="A"><euclidean_coordinates><double> -1.5
</double><double>	2 </double></euclidean_coordinates></point>)" + Pt("B", 3.5, 0) + Pt("M", 0, 0),
             R"(<midpoint_of_two_points><point out="TRUE"> M </point><point>A</point><point>B</point></midpoint_of_two_points>)"),
         0, {{"A", -1.5, 2}, {"M", 1, 1}}, {}, nullptr},
        {"NaN in capitals skipped", Doc(R"(<point id="N"><euclidean_coordinates><double>1</double><double> NaN </double></euclidean_coordinates></point>)", ""),
         1, {}, {"N"}, nullptr},
        {"non-ASCII blank and a long number",
         Doc("<point id=\"L\"><euclidean_coordinates><double>\u00a02.5</double><double>0." + std::string(69, '0') +
                 "1e70</double></euclidean_coordinates></point>", ""),
         0, {{"L", 2.5, 1}}, {}, nullptr},
        {"number that does not parse", Doc(R"(<point id="W"><euclidean_coordinates><double>1.5x</double><double>2</double></euclidean_coordinates></point>)", ""),
         1, {}, {"W"}, nullptr},
        {"complex values", Doc(complexPt, ""), 0, {{"X", 1, 2}}, {}, nullptr},
        {"free_line counted once, line made", Doc(freeLine, R"(<free_line><line out="true">l</line></free_line>)"), -1,
         {{"l", any, any}}, {}, "Failed to process the constraint \"free_line\"!"},
        {"circle by centre and radius", Doc(Pt("M", 0, 0) + Circle("k", 0, 0, 2),
             R"(<circle_by_center_and_radius><circle out="true">k</circle><point>M</point><double>2</double></circle_by_center_and_radius>)"),
         -1, {{"M", 0, 0}, {"k", any, any}}, {}, "Unknown GeoTypeName \"TGXCircle\"!"},
        {"unknown constraint named", Doc(Pt("A", 0, 0), "<frobnicate><point out=\"true\">A</point></frobnicate>"), -1,
         {{"A", 0, 0}}, {}, "\"frobnicate\""},
        {"two circles, two outputs", Doc(twoCircles,
             R"(<intersection_points_of_two_circles><point out="true">S</point><point out="true">T</point><circle>c</circle><circle>d</circle></intersection_points_of_two_circles>)"),
         0, {{"S", 0.5, any}, {"T", 0.5, any}}, {}, nullptr},
        {"starting point of ray resolves later references",
         Doc(Pt("A", 0, 0) + Pt("B", 2, 0) + Pt("Q", 0, 0) + R"(<ray id="r"/><point id="M"><euclidean_coordinates><double>0</double><double>0</double></euclidean_coordinates></point>)",
             R"(<ray_from_point_through_point><ray out="true">r</ray><point>A</point><point>B</point></ray_from_point_through_point>)"
             R"(<starting_point_of_ray><point out="true">Q</point><ray>r</ray></starting_point_of_ray>)"
             R"(<midpoint_of_two_points><point out="true">M</point><point>Q</point><point>B</point></midpoint_of_two_points>)"),
         0, {{"M", 1, 0}}, {"Q"}, nullptr},
        {"old export spellings", Doc(R"(<point id="A"><euclidian_coordinates><double>0</double><double>0</double></euclidian_coordinates></point>)" +
                                         Pt("B", 2, 2) + Pt("C", 0, 2) + Pt("E", 2, 0) + R"(<line id="f"/><line id="g"/>)" + Pt("S", 0, 0),
             R"(<line_through_two_points><line out="true">f</line><point>A</point><point>B</point></line_through_two_points>)"
             R"(<line_through_two_points><line out="true">g</line><point>C</point><point>E</point></line_through_two_points>)"
             R"(<point_intersection_of_lines><point out="true">S</point><line>f</line><line>g</line></point_intersection_of_lines>)"),
         0, {{"A", 0, 0}, {"S", 1, 1}}, {}, nullptr},
        {"id with a blank finds its own object", Doc(Pt("P", 5, 5) + Pt("P 1", 1, 1) + Pt("Q", 3, 1) + Pt("M", 0, 0),
             R"(<midpoint_of_two_points><point out="true">M</point><point>P 1</point><point>Q</point></midpoint_of_two_points>)"),
         0, {{"M", 2, 1}, {"P", 5, 5}}, {}, nullptr},
        {"id given twice", Doc(Pt("A", 1, 1) + Pt("A", 5, 5), ""), -1, {{"A", 1, 1}}, {}, "\"A\""},
        {"output is its own input", Doc(Pt("A", 1, 1) + Pt("B", 2, 2),
             R"(<midpoint_of_two_points><point out="true">A</point><point>A</point><point>B</point></midpoint_of_two_points>)"),
         -1, {{"A", 1, 1}}, {}, "\"A\""},
        {"cycle of two constraints", Doc(Pt("A", 0, 0) + Pt("B", 2, 0) + Pt("C", 4, 0),
             R"(<midpoint_of_two_points><point out="true">B</point><point>A</point><point>C</point></midpoint_of_two_points>)"
             R"(<midpoint_of_two_points><point out="true">C</point><point>A</point><point>B</point></midpoint_of_two_points>)"),
         -1, {{"B", 2, 0}, {"C", 4, 0}}, {}, "\"C\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TI2GImportReport report;
        EXPECT_EQ(Read(c.xml, &report), c.code) << report.lines.join(QLatin1Char('\n')).toStdString();
        for (const auto& [name, x, y] : c.points) {
            const TGeoObj* GO = Obj(name);
            // An ASSERT ends the whole test, not just this case, because the lines below
            // dereference the object. The cases after it then do not run.
            ASSERT_NE(GO, nullptr) << name;
            EXPECT_TRUE(GO->DataValid()) << name;
            if (!std::isnan(x)) {
                EXPECT_NEAR(GO->X, x, 1e-9) << name;
            }
            if (!std::isnan(y)) {
                EXPECT_NEAR(GO->Y, y, 1e-9) << name;
            }
        }
        for (const char* name : c.absent)
            EXPECT_EQ(Obj(name), nullptr) << name;
        // The log is joined into one text first, so the expected words may stand in any line of
        // it.
        if (c.logged) {
            EXPECT_TRUE(report.lines.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.logged)))
                << report.lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The other intersection is the point that is not the known one, whichever index that has; an
// id that names an object of the new drawing (the origin "O") gets its own name and keeps its
// references.
TEST_F(IntergeoImportTest, OtherIntersectionAndTakenIdsFindTheirOwnObjects)
{
    // The unit circle and the line x = 0 meet at (0, 1) and (0, -1). Taking each of them once as
    // the known point K means that a reader which always picked the same index would fail one of
    // the two rounds.
    for (const double knownY : {1.0, -1.0}) {
        SCOPED_TRACE(knownY);
        // The ids K and k differ only in case and name a point and a circle, so ids have to be
        // compared exactly. The circle k has no entry among the elements and is created by its
        // constraint alone.
        const std::string xml = Doc(Pt("O", 0, 0) + Pt("K", 0, knownY) + Pt("F", 1, 0) + Circle("c", 0, 0, 1) +
                                        R"(<line id="l"/>)" + Pt("E", 0, 0),
                                    R"(<line_through_two_points><line out="true">l</line><point>O</point><point>K</point></line_through_two_points>)"
                                    R"(<circle_by_center_and_point><circle out="true">k</circle><point>O</point><point>F</point></circle_by_center_and_point>)"
                                    R"(<other_intersection_point_of_circle_and_line><point out="true">E</point><point>K</point><circle>c</circle><line>l</line></other_intersection_point_of_circle_and_line>)");
        ASSERT_EQ(Read(xml), 0);
        const TGeoObj* E = Obj("E");
        ASSERT_NE(E, nullptr);
        EXPECT_NEAR(E->X, 0.0, 1e-9);
        // The other intersection mirrors K on the x axis; the stored (0, 0) of E would fail here.
        EXPECT_NEAR(E->Y, -knownY, 1e-9);
        const TGeoObj* line = Obj("l");
        ASSERT_NE(line, nullptr);
        // Checked with ASSERT because both parents are read by index below.
        ASSERT_EQ(line->Parent.Count(), 2);
        // The file's "O" is a point at (0, 0) of its own, not the drawing's origin.
        EXPECT_NE(line->Parent[0], D->Items(0));
        EXPECT_TRUE(line->Parent[0]->IsExactly<TGPoint>());
        // The name O is taken by the drawing's origin, so the imported point has to be given
        // another one while the line still refers to it.
        EXPECT_NE(line->Parent[0]->Name(), QStringLiteral("O"));
        EXPECT_EQ(line->Parent[1], Obj("K"));
    }
}

// A read the user stops, among the elements, among the constraints or in the first update, is
// one piece of work: the drawing before stays as it was, and the stop is told as such.
TEST_F(IntergeoImportTest, AStoppedReadLeavesTheDrawingAsItWas)
{
    // Thirty points, each with an element and a free_point constraint, make the work long enough
    // to be stopped in each of its phases.
    std::string elements, constraints;
    for (int i = 0; i < 30; ++i) {
        const std::string id = "P" + std::to_string(i);
        elements += Pt(id.c_str(), i, 1);
        constraints += Free(id.c_str());
    }
    const QByteArray xml = QByteArray::fromStdString(Doc(elements, constraints));
    // Step 5 falls among the elements, 40 is the tenth constraint after the 30 elements, and 70
    // lies behind the 60 steps of both.
    for (const int stopAt : {5, 40, 70}) {   // 30 elements, 30 constraints, then the update
        SCOPED_TRACE(stopAt);
        D = filetest::NewTestDrawing();
        // The address shows that the drawing was not exchanged, and the count shows that nothing
        // was added to it; either check alone would miss the other fault.
        const TGeoObjListe* before = D.get();
        const int count = D->Count();
        ScriptedProgress progress;
        // The guard is declared after the progress object, so it is destroyed first and the
        // service never outlives its registration.
        const ProgressServiceGuard guard(progress);
        progress.ExpectStop(stopAt);
        // A stop has a code of its own, so it is not mistaken for a faulty file or a partly read
        // one.
        EXPECT_EQ(ReadI2GConstruction(xml, D), kReadStopped);
        EXPECT_EQ(D.get(), before);
        EXPECT_EQ(D->Count(), count);
        // One run for the whole read means that elements, constraints and update share a single
        // progress display, which one stop ends.
        ASSERT_EQ(progress.Runs().size(), 1u);
        EXPECT_TRUE(progress.Runs()[0].stopped);
        EXPECT_EQ(progress.Runs()[0].label, QStringLiteral("Zeichnung wird geladen ..."));
    }
    // The same text read without a stop has to succeed, so the failures above came from the stop
    // and not from the XML.
    ScriptedProgress progress;
    const ProgressServiceGuard guard(progress);
    ASSERT_EQ(ReadI2GConstruction(xml, D), 0);
    EXPECT_NE(Obj("P29"), nullptr);
    ASSERT_EQ(progress.Runs().size(), 1u);
    // More than 70 steps shows that the last stop above fell inside the work and not behind its
    // end.
    EXPECT_GT(progress.Runs()[0].steps, 70);
}

// An imported drawing compiles its groups' conditions over its own objects, not over those of the
// drawing it replaced (which is freed once the import is in place).
TEST_F(IntergeoImportTest, AConditionGroupOfAnImportedDrawingNamesItsObjects)
{
    D = filetest::NewTestDrawing();
    ASSERT_EQ(ReadI2GConstruction(QByteArray::fromStdString(Doc(Pt("A", 2, 1) + Pt("B", -3, 1),
                                                                Free("A") + Free("B"))),
                                  D),
              0);
    // The drawing holds its group list through a base type, so the cast is needed to reach the
    // functions for conditions.
    auto* groups = dynamic_cast<TGeoGroupList*>(D->GroupList.get());
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->ConditionDrawing(), &D->Terms()) << "the conditions are compiled in another drawing";
    auto group = std::make_unique<TGeoGroup>(D.get(), groups->GetFreeGroupId(), groups->ConditionDrawing());
    // The plain pointer is taken before the move, because the list owns the group afterwards and
    // the unique_ptr is empty.
    TGeoGroup* G = group.get();
    ASSERT_TRUE(groups->Add(std::move(group)));
    // The group is made non-static so that its condition, and not a fixed state, is what the
    // visibility check below sees.
    G->SetIsStatic(false);
    Obj("B")->AddToGroup(G->Mask());
    // A lies at x = 2 and B at x = -3, so the first condition holds and the second does not.
    // Testing both rules out a group that is simply always shown or always hidden.
    for (const auto& [condition, shown] : {std::pair{"x(A) > x(B)", true}, std::pair{"x(A) < x(B)", false}}) {
        SCOPED_TRACE(condition);
        G->SetCondition(QString::fromUtf8(condition));
        // The conditions are evaluated here, so this call has to come between setting a new
        // condition and asking for the visibility.
        groups->UpdateConditions();
        EXPECT_EQ(groups->IsGroupVis(Obj("B")->Groups()), shown);
    }
}

// A point on a line keeps its exact coordinates (not the nearest pixel) and follows its line.
TEST_F(IntergeoImportTest, BoundPointSitsExactlyOnItsLineAndFollowsIt)
{
    // P is stored halfway between A and B: (0.0001 + 3.3337) / 2 = 1.6669 and (0.0003 + 1.1113) /
    // 2 = 0.5558. It therefore lies on the line already and binding it should hardly move it.
    const std::string xml = Doc(Pt("A", 0.0001, 0.0003) + Pt("B", 3.3337, 1.1113) + R"(<line id="g"/>)" +
                                    Pt("P", 1.6669, 0.5558),
                                Free("A") + Free("B") +
                                    R"(<line_through_two_points><line out="true">g</line><point>A</point><point>B</point></line_through_two_points>)"
                                    R"(<point_on_line><point out="true">P</point><line>g</line></point_on_line>)");
    ASSERT_EQ(Read(xml), 0);
    TGeoObj* A = Obj("A");
    TGeoObj* P = Obj("P");
    ASSERT_NE(A, nullptr);
    ASSERT_NE(P, nullptr);
    // Coordinates this small would be lost in any rounding to screen pixels, so an almost exact
    // comparison shows that none took place.
    EXPECT_DOUBLE_EQ(A->X, 0.0001);
    EXPECT_DOUBLE_EQ(A->Y, 0.0003);
    // The line must be the only parent; that is what makes the point follow it.
    ASSERT_EQ(P->Parent.Count(), 1);
    EXPECT_EQ(P->Parent[0], Obj("g"));
    EXPECT_NEAR(P->X, 1.6669, 1e-3);
    TGeoObj* B = Obj("B");
    // Turns the line from a gentle slope to nearly vertical, far enough that a point left in place
    // would be clearly off it.
    MoveFreePoint(*D, *B, 0.0, 2.0);
    // Still on the line A B that turned with B.
    EXPECT_NEAR((B->X - A->X) * (P->Y - A->Y) - (B->Y - A->Y) * (P->X - A->X), 0.0, 1e-9);
    // P started at y = 0.5558, so this shows that it was really moved.
    EXPECT_GT(P->Y, 0.6);
}

// Each constraint's object takes its inputs as parents in the file's order, so a re-export writes
// them as read and the object's description names them in that order.
TEST_F(IntergeoImportTest, ParentsKeepTheOrderOfTheFile)
{
    // Two lines b (A E) and d (B C) crossing at (1, 1), built before each case's constraint.
    const std::string elements = Pt("A", 0, 0) + Pt("B", 2, 0) + Pt("C", 0, 2) + Pt("E", 2, 2) +
                                 R"(<line id="b"/><line id="d"/>)";
    // These constraints come before the one under test, so b and d are already built when it
    // refers to them.
    const std::string lines =
        R"(<line_through_two_points><line out="true">b</line><point>A</point><point>E</point></line_through_two_points>)"
        R"(<line_through_two_points><line out="true">d</line><point>B</point><point>C</point></line_through_two_points>)";
    // The table gives the inputs in file order. The first two rows swap b and d, so a reader that
    // sorts its parents would fail one of them.
    const struct {
        const char* constraint;
        const char* outTag;
        std::vector<std::pair<const char*, const char*>> inputs;   // tag, id
        // False skips the second half of the loop, the re-export; the order of the parents is
        // checked in either case.
        bool exported;   // the object writes a constraint of its own
    } cases[] = {
        {"point_intersection_of_two_lines", "point", {{"line", "b"}, {"line", "d"}}, true},
        {"point_intersection_of_two_lines", "point", {{"line", "d"}, {"line", "b"}}, true},
        {"point_intersection_of_lines", "point", {{"line", "b"}, {"line", "d"}}, true},
        {"line_through_two_points", "line", {{"point", "C"}, {"point", "A"}}, true},
        {"line_parallel_to_line_through_point", "line", {{"point", "C"}, {"line", "b"}}, true},
        {"line_perpendicular_to_line_through_point", "line", {{"point", "B"}, {"line", "d"}}, true},
        {"line_angular_bisector_of_three_points", "line", {{"point", "B"}, {"point", "A"}, {"point", "E"}}, true},
        {"line_segment_by_points", "line_segment", {{"point", "C"}, {"point", "B"}}, false},
        {"ray_from_point_through_point", "ray", {{"point", "E"}, {"point", "C"}}, false},
        {"midpoint_of_two_points", "point", {{"point", "E"}, {"point", "B"}}, false},
        {"circle_by_center_and_point", "circle", {{"point", "C"}, {"point", "A"}}, false},
        {"circle_by_three_points", "circle", {{"point", "E"}, {"point", "A"}, {"point", "B"}}, false},
    };
    for (const auto& c : cases) {
        // X has no entry among the elements, so the constraint alone must create it, and the
        // lookup by name below cannot find some other object.
        std::string constraint = std::string("<") + c.constraint + "><" + c.outTag + " out=\"true\">X</" + c.outTag + ">";
        QStringList expected;
        // The XML and the expected order are built in the same pass, so they cannot disagree.
        for (const auto& [tag, id] : c.inputs) {
            constraint += std::string("<") + tag + ">" + id + "</" + tag + ">";
            expected << QString::fromLatin1(id);
        }
        constraint += std::string("</") + c.constraint + ">";
        SCOPED_TRACE(constraint);
        TI2GImportReport report;
        ASSERT_EQ(Read(Doc(elements, lines + constraint), &report), 0) << report.lines.join(QLatin1Char('\n')).toStdString();
        const TGeoObj* X = Obj("X");
        ASSERT_NE(X, nullptr);
        EXPECT_TRUE(X->DataValid());
        QStringList parents;
        for (int k = 0; k < X->Parent.Count(); ++k)
            parents << X->Parent[k]->Name();
        // The names are joined to one text so that a failure prints both orders in full.
        EXPECT_EQ(parents.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        if (!c.exported)
            continue;
        pugi::xml_document doc;
        QStringList leftOut;
        CreateI2GDocument(*D, doc, leftOut);
        // The list takes up what the export could not write. It must be empty, which covers the
        // points and the lines b and d as well as X.
        EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join(QLatin1Char(',')).toStdString();
        QStringList written;
        bool found = false;
        for (pugi::xml_node w : doc.child("construction").child("constraints").children()) {
            // The written constraint is recognised by its first child, so this relies on the
            // export putting the output in front of the inputs.
            if (QString::fromUtf8(w.first_child().child_value()) != QLatin1String("X"))
                continue;
            found = true;
            // What follows the output are the inputs, in the order in which they were written.
            for (pugi::xml_node a = w.first_child().next_sibling(); a; a = a.next_sibling())
                written << QString::fromUtf8(a.child_value());
        }
        // Tells a constraint that was not written at all from one written in the wrong order,
        // which the comparison below would report alike.
        ASSERT_TRUE(found);
        EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    }
    // The description of the intersection names its lines as the file gives them.
    ASSERT_EQ(Read(Doc(elements, lines + R"(<point_intersection_of_two_lines><point out="true">S</point><line>d</line><line>b</line></point_intersection_of_two_lines>)")), 0);
    ASSERT_NE(Obj("S"), nullptr);
    // The line d comes first although it was built after b and follows it in the alphabet, so only
    // the order of the file can give this wording.
    EXPECT_TRUE(Obj("S")->GetInfo().contains(QStringLiteral("Linien d und b"))) << Obj("S")->GetInfo().toStdString();
}

namespace {

// A file that cannot be opened gives empty bytes, which then fail when they are parsed as XML.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The construction XML of a sample: the file itself, or the entry of an archive.
QByteArray SampleXml(const QString& path)
{
    const QByteArray bytes = FileBytes(path);
    // Only the .i2g samples are archives; the others are already the construction XML and are
    // returned as they are.
    if (!path.endsWith(QLatin1String(".i2g")))
        return bytes;
    ZipReader zip;
    QByteArray xml;
    // The result is ignored because a failure shows later: if the archive does not open, xml stays
    // empty and loading the document in the test fails.
    if (zip.OpenBytes(bytes))
        (void)zip.ExtractEntry(zip.FindFirst(QStringLiteral("construction/*.xml")), xml);
    return xml;
}

// The point an element stores, read here on its own: Euclidean, or homogeneous divided by w.
bool StoredPoint(const pugi::xml_node& el, double& x, double& y)
{
    // Only direct double children are collected. Points stored in polar form or with complex
    // values leave v empty and return false, so the test skips them instead of judging them.
    std::vector<double> v;
    pugi::xml_node coords = el.child("euclidean_coordinates");
    if (!coords)
        coords = el.child("homogeneous_coordinates");
    for (pugi::xml_node d = coords.child("double"); d; d = d.next_sibling("double"))
        v.push_back(QString::fromUtf8(d.child_value()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    if (v.size() == 2) {
        x = v[0];
        y = v[1];
        return true;
    }
    // The homogeneous form needs three values and a last one other than 0; (2, 4, 2) then gives
    // (1, 2). On false, x and y are left untouched.
    if (v.size() != 3 || v[2] == 0.0)
        return false;
    x = v[0] / v[2];
    y = v[1] / v[2];
    return true;
}

// Walks up from GO through its parents and looks for the object given first, so the order of the
// arguments matters. GO does not count as its own ancestor. The depth limit of 64 ends the
// recursion even if the parents formed a loop.
bool IsAncestor(const TGeoObj* of, const TGeoObj* GO, int depth = 0)
{
    if (GO == nullptr || depth > 64)
        return false;
    for (int i = 0; i < GO->Parent.Count(); ++i)
        if (GO->Parent[i] == of || IsAncestor(of, GO->Parent[i], depth + 1))
            return true;
    return false;
}

} // namespace

// Every sample is read without a crash; free points come out at their stored coordinates, each
// built object depends on the inputs its constraint names, and whatever is not built is named
// in the report. Dragging a free point recomputes what depends on it.
TEST_F(IntergeoImportTest, SamplesOfOtherSystemsAreReadAndWhatIsLeftOutIsNamed)
{
    QStringList table;
    int files = 0;
    QDirIterator it((planora::test::FixturesDir() + QStringLiteral("/i2g")), {QStringLiteral("*.xml"), QStringLiteral("*.i2g")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        ++files;
        TI2GImportReport report;
        // Each sample gets a new drawing, so names from the previous file cannot make a missing
        // object look present.
        D = filetest::NewTestDrawing();
        // Needed only as an argument for loading an archive; the test does not look at it.
        std::unique_ptr<TValTabData> vt;
        const int code = path.endsWith(QLatin1String(".i2g")) ? LoadI2GFile(path, D, vt, &report)
                                                               : ReadI2GConstruction(FileBytes(path), D, &report);
        // A code of 1, where nothing could be built, is still accepted for a sample. Higher codes,
        // such as 4 for a file without a construction, are not.
        EXPECT_LE(code, 1);
        if (code <= 0) {
            // A code of -3, for instance, has to go with exactly three counted failures.
            EXPECT_EQ(report.failures, -code);
        }
        table << QStringLiteral("%1: %2 (%3)")
                     .arg(path.section(QLatin1String("/i2g/"), 1),
                          code == 0 ? QStringLiteral("whole") : code < 0 ? QStringLiteral("partly") : QStringLiteral("not at all"))
                     .arg(code);
        const QString log = report.lines.join(QLatin1Char('\n'));

        pugi::xml_document doc;
        const QByteArray xml = SampleXml(path);
        // The sample is parsed a second time here, so the expectations come from the file itself
        // and not from what the reader made of it.
        ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
        pugi::xml_node construction = doc.document_element();
        // As in the reader, the construction may be the root or a child of it.
        if (std::strcmp(construction.name(), "construction") != 0)
            construction = construction.child("construction");
        // Goes from an id in the file to the object through the report's table of names, because
        // an id that was already taken has been renamed in the drawing. It gives null when the id
        // was not imported.
        const auto object = [&](const QString& id) -> TGeoObj* {
            return report.names.contains(id) ? D->GetGeoObjByName(report.names.value(id)) : nullptr;
        };
        for (pugi::xml_node c = construction.child("constraints").first_child(); c; c = c.next_sibling()) {
            std::vector<QString> outs, ins;
            for (pugi::xml_node a = c.first_child(); a; a = a.next_sibling()) {
                // References marked out="true", in any case, are outputs and the others are
                // inputs. Elements named double are plain numbers such as a radius and refer to
                // nothing.
                if (std::strcmp(a.name(), "double") != 0)
                    (QString::fromUtf8(a.attribute("out").value()).toLower() == QLatin1String("true") ? outs : ins)
                        .push_back(QString::fromUtf8(a.child_value()).trimmed());
            }
            // A constraint the reader could not follow is named in the report (its outputs may
            // still exist as free objects made from their elements).
            bool named = log.contains(QLatin1Char('"') + QString::fromUtf8(c.name()) + QLatin1Char('"'));
            // A constraint counts as reported when its own name or the id of one of its outputs or
            // inputs appears in the log, since a failure may be logged under any of them.
            for (const QString& id : outs)
                named = named || log.contains(QLatin1Char('"') + id + QLatin1Char('"'));
            for (const QString& id : ins)
                named = named || log.contains(QLatin1Char('"') + id + QLatin1Char('"'));
            // A constraint without outputs does not count as built. This also means that outs[0]
            // exists wherever it is used below.
            bool built = !outs.empty();
            for (const QString& id : outs)
                built = built && object(id) != nullptr;
            // Reported constraints get no further checks, because their outputs may be free
            // objects without the expected parents.
            if (named)
                continue;
            // The central demand on the samples: whatever is neither built nor mentioned in the
            // log fails here.
            EXPECT_TRUE(built) << c.name() << " left out without a word:\n" << log.toStdString();
            if (!built)
                continue;
            if (std::strcmp(c.name(), "free_point") == 0) {
                // A free point has no inputs to check, so its coordinates are compared with those
                // of the element carrying the same id.
                for (pugi::xml_node el = construction.child("elements").first_child(); el; el = el.next_sibling()) {
                    double x = 0, y = 0;
                    if (QString::fromUtf8(el.attribute("id").value()) == outs[0] && StoredPoint(el, x, y)) {
                        EXPECT_NEAR(object(outs[0])->X, x, 1e-9) << outs[0].toStdString();
                        EXPECT_NEAR(object(outs[0])->Y, y, 1e-9) << outs[0].toStdString();
                    }
                }
                continue;
            }
            // Built by this constraint (not an alias of an input): it depends on every input.
            for (const QString& out : outs) {
                const TGeoObj* O = object(out);
                for (const QString& in : ins) {
                    const TGeoObj* I = object(in);
                    // An alias names a part of its input; a locus follows the point on a locus,
                    // not the locus itself.
                    if (I == O || I == nullptr || IsAncestor(O, I) || I->IsA<TGLocLine>())
                        continue;
                    // The input may be a parent of a parent, because the reader can put helper
                    // objects between it and the output.
                    EXPECT_TRUE(IsAncestor(I, O))
                            << c.name() << ": " << out.toStdString() << " without parent " << in.toStdString();
                }
            }
        }
        // Dragging every free point keeps the drawing computable.
        for (int i = 5; i < D->Count(); ++i)
            if (TGeoObj* P = D->Items(i); P->IsExactly<TGPoint>() && P->Parent.IsEmpty())
                MoveFreePoint(*D, *P, P->X + 0.25, P->Y - 0.125);
    }
    // Without a lower bound, a wrong or empty folder would let the test pass without reading a
    // single file.
    EXPECT_GE(files, 30);
    // Printed on success as well, so a run shows for each sample whether it was read whole, partly
    // or not at all.
    std::printf("%s\n", table.join(QLatin1Char('\n')).toUtf8().constData());
}
