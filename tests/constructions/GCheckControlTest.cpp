#include "CheckTestDrawing.h"

#include "primitives/GCircle3P.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"

namespace checktest {
namespace {

// Conditions compare with a tolerance: the constructions are computed in floating point.
const QString kEq = QStringLiteral(") < 0.000001");

struct Built {
    QString condition;
    QString vars;
    std::vector<TGeoObj*> objects;
};

class ExerciseCheckTable;
struct TableCase {
    const char* name;
    Built (*build)(ExerciseCheckTable&);
    int answer;   // 0 correct, 2 wrong
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ExerciseCheckTable : public CheckDrawing, public ::testing::WithParamInterface<TableCase> {
public:
    using CheckDrawing::Add;
    using CheckDrawing::BoundPt;
    using CheckDrawing::FreeLine;
    using CheckDrawing::Pt;
    void TestBody() override {}
};

QString Midpoint(const char* a, const char* b, const char* m)
{
    return QStringLiteral("abs(x(%3)-(x(%1)+x(%2))/2%4 and abs(y(%3)-(y(%1)+y(%2))/2%4")
        .arg(QLatin1String(a), QLatin1String(b), QLatin1String(m), kEq);
}

Built Circumcircle(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(-2, -1);
    TGPoint* B = t.Pt(2, -1.2);
    TGPoint* C = t.Pt(0.5, 2);
    auto* m1 = t.Add<TGMSenkr>(A, B, true);
    auto* m2 = t.Add<TGMSenkr>(B, C, true);
    auto* M = t.Add<TGLxLPt>(m1, m2, true);
    auto* k = t.Add<TGCircle>(M, A, true);
    return {QStringLiteral("incid(@1,@4) and incid(@2,@4) and incid(@3,@4)"),
            QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt\r\n@4=Kreis"), {A, B, C, k}};
}

Built MidpointCase(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(-2, -1);
    TGPoint* B = t.Pt(1.5, 1);
    auto* M = t.Add<TGMiddlePt>(A, B, true);
    return {Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"), {A, B, M}};
}

Built Perpendicular(ExerciseCheckTable& t)
{
    auto* g = t.Add<TGLongLine>(t.Pt(-3, -1), t.Pt(2, 0.5), true);
    TGPoint* P = t.Pt(0, 2);
    auto* l = t.Add<TGLot>(P, g, true);
    return {QStringLiteral("ortho(@1,@2) and incid(@3,@2)"), QStringLiteral("@1=Gerade\r\n@2=Gerade\r\n@3=Punkt"),
            {g, l, P}};
}

Built Parallel(ExerciseCheckTable& t)
{
    auto* g = t.Add<TGLongLine>(t.Pt(-3, -1), t.Pt(2, 0.5), true);
    TGPoint* P = t.Pt(0, 2);
    auto* l = t.Add<TGParall>(P, g, true);
    return {QStringLiteral("parall(@1,@2) and incid(@3,@2)"), QStringLiteral("@1=Gerade\r\n@2=Gerade\r\n@3=Punkt"),
            {g, l, P}};
}

Built AngleBisector(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(2, 2);
    TGPoint* B = t.Pt(-1, -1);
    TGPoint* C = t.Pt(3, -0.5);
    auto* w = t.Add<TGWHalb>(A, B, C, true);
    // Twice the line's direction is the sum of the sides' directions (modulo 180 degrees).
    return {QStringLiteral("incid(@2,@4) and abs(sin(2*arctan(slope(@4)) - arctan((y(@1)-y(@2))/(x(@1)-x(@2))) - "
                           "arctan((y(@3)-y(@2))/(x(@3)-x(@2))))") + kEq,
            QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt\r\n@4=Gerade"), {A, B, C, w}};
}

Built Tangent(ExerciseCheckTable& t)
{
    TGPoint* M = t.Pt(-1, 0);
    TGPoint* P = t.Pt(1, 1);
    auto* k = t.Add<TGCircle>(M, P, true);
    auto* l = t.Add<TGLot>(P, t.Add<TGLongLine>(M, P, true), true);
    return {QStringLiteral("incid(@2,@3) and incid(@2,@4) and ortho(@4,@1,@2)"),
            QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Kreis\r\n@4=Gerade"), {M, P, k, l}};
}

// arcsin is undefined for |y(A)| > 2.5: about one position in six gives no value.
Built SometimesUndefined(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(-2, -1);
    TGPoint* B = t.Pt(1.5, 1);
    auto* M = t.Add<TGMiddlePt>(A, B, true);
    return {Midpoint("@1", "@2", "@3") + QStringLiteral(" and arcsin(y(@1)/2.5) > -1000"),
            QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"), {A, B, M}};
}

Built PointPlacedOnCircle(ExerciseCheckTable& t)
{
    auto* k = t.Add<TGCircle>(t.Pt(0, 0), t.Pt(2, 0), true);
    TGPoint* Q = t.Pt(0, 2);
    return {QStringLiteral("incid(@1,@2)"), QStringLiteral("@1=Punkt\r\n@2=Kreis"), {Q, k}};
}

Built LineAlmostPerpendicular(ExerciseCheckTable& t)
{
    auto* g = t.Add<TGLongLine>(t.Pt(-2, 0), t.Pt(2, 0), true);
    TGLine* l = t.FreeLine(0.5, -2, 0.5000001, 2);
    return {QStringLiteral("ortho(@1,@2)"), QStringLiteral("@1=Gerade\r\n@2=Gerade"), {g, l}};
}

Built CircleNearThirdPoint(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(-2, -1);
    TGPoint* B = t.Pt(2, -1.2);
    TGPoint* C = t.Pt(0.5, 2);
    auto* k = t.Add<TGCircle3P>(A, B, t.Pt(0.5000001, 2.0000001), true);
    return {QStringLiteral("incid(@1,@4) and incid(@2,@4) and incid(@3,@4)"),
            QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt\r\n@4=Kreis"), {A, B, C, k}};
}

Built PointNearSegmentMidpoint(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(-2, 0);
    TGPoint* B = t.Pt(2, 0);
    auto* s = t.Add<TGShortLine>(A, B, true);
    TGPoint* M = t.BoundPt(s, 0.0000001, 0);
    return {Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"), {A, B, M}};
}

// The median of an isosceles triangle is its perpendicular bisector only for that shape.
Built MedianOfIsoscelesTriangle(ExerciseCheckTable& t)
{
    TGPoint* A = t.Pt(-2, -1);
    TGPoint* B = t.Pt(2, -1);
    TGPoint* C = t.Pt(0, 2);
    auto* m = t.Add<TGLongLine>(C, t.Add<TGMiddlePt>(A, B, true), true);
    return {QStringLiteral("ortho(@3,@1,@2)"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Gerade"), {A, B, m}};
}

Built ParallelByEye(ExerciseCheckTable& t)
{
    auto* g = t.Add<TGLongLine>(t.Pt(-3, -1), t.Pt(2, 0.5), true);
    TGPoint* P = t.Pt(0, 2);
    auto* l = t.Add<TGLongLine>(P, t.Pt(5, 3.5), true);
    return {QStringLiteral("parall(@1,@2) and incid(@3,@2)"), QStringLiteral("@1=Gerade\r\n@2=Gerade\r\n@3=Punkt"),
            {g, l, P}};
}

const TableCase kCases[] = {
    {"Circumcircle", &Circumcircle, 0},
    {"Midpoint", &MidpointCase, 0},
    {"Perpendicular", &Perpendicular, 0},
    {"Parallel", &Parallel, 0},
    {"AngleBisector", &AngleBisector, 0},
    {"Tangent", &Tangent, 0},
    {"SometimesUndefined", &SometimesUndefined, 0},
    {"PointPlacedOnCircle", &PointPlacedOnCircle, 2},
    {"LineAlmostPerpendicular", &LineAlmostPerpendicular, 2},
    {"CircleNearThirdPoint", &CircleNearThirdPoint, 2},
    {"PointNearSegmentMidpoint", &PointNearSegmentMidpoint, 2},
    {"MedianOfIsoscelesTriangle", &MedianOfIsoscelesTriangle, 2},
    {"ParallelByEye", &ParallelByEye, 2},
};

// Each construction looks right where it was drawn; over 50 seeds the check never errs, and
// every position comes back bit for bit once the check (or its caller) is done.
TEST_P(ExerciseCheckTable, FiftySeedsGiveNoFalseVerdict)
{
    const Built b = GetParam().build(*this);
    Check(b.condition, b.vars);
    const auto start = Positions();
    int falseVerdicts = 0;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        GlobalRandom().Seed(seed);
        const int answer = list->CheckSolution(b.objects);
        falseVerdicts += answer != GetParam().answer;
        EXPECT_EQ(list->SimIsOpen(), answer == 2);
        list->EndSimulation();
        ASSERT_EQ(Positions(), start) << "seed " << seed;
    }
    EXPECT_EQ(falseVerdicts, 0);
}

INSTANTIATE_TEST_SUITE_P(Constructions, ExerciseCheckTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the counting rule

struct TallyCase {
    const char* name;
    int n;
    int invalid;   // evaluations without a value, before the true ones
    int trues;
    bool falseLast;
    bool wrong;
    int evaluations;
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

class ExerciseCheckTally : public ::testing::TestWithParam<TallyCase> {};

TEST_P(ExerciseCheckTally, CountsToTheVerdict)
{
    const TallyCase& c = GetParam();
    TCheckTally tally(c.n);
    using O = TCheckTally::Outcome;
    std::vector<O> seq(static_cast<size_t>(c.invalid), O::Invalid);
    seq.insert(seq.end(), static_cast<size_t>(c.trues), O::True);
    if (c.falseLast)
        seq.push_back(O::False);
    for (O o : seq) {
        ASSERT_FALSE(tally.Done());
        tally.Add(o);
    }
    EXPECT_TRUE(tally.Done());
    EXPECT_EQ(tally.Wrong(), c.wrong);
    EXPECT_EQ(tally.Count(), c.evaluations);
}

const TallyCase kTally[] = {
    {"AllTrue", 10, 0, 11, false, false, 11},
    {"FalseInTheEleventh", 10, 0, 10, true, true, 11},
    {"FalseFirstEndsAtOnce", 10, 0, 0, true, true, 1},
    {"EightInvalidThreeTrue", 10, 8, 3, false, true, 11},
    {"SevenInvalidFourTrue", 10, 7, 4, false, false, 11},
    {"SingleTrue", 0, 0, 1, false, false, 1},
    {"SingleInvalid", 0, 1, 0, false, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Rule, ExerciseCheckTally, ::testing::ValuesIn(kTally),
                         [](const ::testing::TestParamInfo<TallyCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ binding and answers

class ExerciseCheck : public CheckDrawing {};

// Without free points or numbers the condition is evaluated once, where the drawing stands.
TEST_F(ExerciseCheck, WithoutFreeObjectsOneEvaluationInPlace)
{
    // Points given by coordinates are no free points: a check never moves them.
    list = MakeTemplate();
    TGeoObj* A = Add<TGXPoint>(QStringLiteral("1"), QStringLiteral("1"), true);
    TGeoObj* B = Add<TGXPoint>(QStringLiteral("3"), QStringLiteral("-1"), true);
    auto* M = Add<TGMiddlePt>(A, B, true);
    Check(Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"));
    EXPECT_EQ(list->CheckSolution({A, B, M}), 0);
    EXPECT_EQ(list->CheckSolution({A, M, B}), 2);
    list->EndSimulation();
    EXPECT_EQ(list->CheckSolution({A, B, Pt(2, 0)}), 2);
}

// A condition that names no variable is evaluated as it stands.
TEST_F(ExerciseCheck, ConditionWithoutVariables)
{
    TGPoint* A = Pt(1, 1);
    A->SetNewName(QStringLiteral("A"));
    TGCheckControl* first = Check(QStringLiteral("x(A) > -10"), QString());
    EXPECT_EQ(list->CheckSolution({}), 0);
    list->FreeObject(first);
    Check(QStringLiteral("x(A) > 0"), QString());
    GlobalRandom().Seed(5);
    EXPECT_EQ(list->CheckSolution({}), 2);
    list->EndSimulation();
}

// A drawing without the coordinate system's objects (written by hand or by another program): its
// first points are the user's and the check drags them as any other, so a condition that holds only
// where the drawing stands is found wrong wherever the point stands in the list.
TEST_F(ExerciseCheck, TheFirstPointsOfADrawingWithoutCoordinateSystemAreDragged)
{
    for (const bool midpointFirst : {false, true}) {
        list = MakeTemplate();
        if (midpointFirst)
            Add<TGMiddlePt>(Pt(-1, 0), Pt(1, 0), true);
        ASSERT_EQ(list->CoSysCount(), 0);
        TGPoint* A = Pt(1, 1);
        A->SetNewName(QStringLiteral("A"));
        Check(QStringLiteral("x(A) > 0"), QString());
        GlobalRandom().Seed(5);
        EXPECT_EQ(list->CheckSolution({}), 2) << "index of A " << list->IndexOf(A);
        list->EndSimulation();
    }
}

// The check of a drawing without the coordinate system's objects may be its first object: it is
// found and deleted as anywhere else.
TEST_F(ExerciseCheck, TheCheckAsFirstObjectOfADrawingWithoutCoordinateSystemIsDeleted)
{
    list = MakeTemplate();
    TGCheckControl* check = Check(QStringLiteral("1 > 0"), QString());
    ASSERT_EQ(list->IndexOf(check), 0);
    ASSERT_EQ(list->CheckControl(), check);
    list->DeleteCorrectnessCheck();
    EXPECT_EQ(list->CheckControl(), nullptr);
    EXPECT_EQ(list->Count(), 0);
}

// Objects that do not fit their variables, a condition that cannot be used: answer 1 and not one
// bit of the drawing moved.
TEST_F(ExerciseCheck, UnusableAnswersOneAndMovesNothing)
{
    TGPoint* A = Pt(-2, -1);
    TGPoint* B = Pt(1.5, 1);
    auto* M = Add<TGMiddlePt>(A, B, true);
    auto* k = Add<TGCircle>(A, B, true);
    const QString vars = QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt");
    struct Case {
        QString condition;
        QString vars;
        std::vector<TGeoObj*> objects;
    };
    const Case cases[] = {
        {Midpoint("@1", "@2", "@3"), vars, {A, B}},                      // too few objects
        {Midpoint("@1", "@2", "@3"), vars, {A, B, M, M}},                // too many
        {Midpoint("@1", "@2", "@3"), vars, {A, B, k}},                   // a circle for a point
        {Midpoint("@1", "@2", "@3"), vars, {A, B, nullptr}},             // none chosen
        {Midpoint("@1", "@2", "@4"), vars, {A, B, M}},                   // @4 has no line
        {Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Dreieck"), {A, B, M}},
        {QStringLiteral("x(@1) <"), vars, {A, B, M}},                    // does not compile
        {QString(), vars, {A, B, M}},
    };
    for (const Case& c : cases) {
        TGCheckControl* check = Check(c.condition, c.vars);
        const auto start = Positions();
        EXPECT_EQ(list->CheckSolution(c.objects), 1) << c.condition.toStdString();
        EXPECT_FALSE(list->SimIsOpen());
        EXPECT_EQ(Positions(), start);
        list->FreeObject(check);
    }
}

// A name in a file cannot redirect a variable: the check evaluates the chosen objects even when
// another object carries a name that the condition would take for them.
TEST_F(ExerciseCheck, ChosenObjectIsEvaluatedWhateverTheNames)
{
    TGPoint* A = Pt(-2, -1);
    TGPoint* B = Pt(1.5, 1);
    Add<TGMiddlePt>(A, B, true);
    TGPoint* lure = Pt(0, 0);
    lure->SetNewName(QStringLiteral("Q"));
    TGPoint* Q = Pt(-0.25, 0);   // placed at the midpoint by hand
    Q->SetNewName(QStringLiteral("Qx"));
    Check(Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"));
    GlobalRandom().Seed(7);
    EXPECT_EQ(list->CheckSolution({A, B, Q}), 2);
    list->EndSimulation();
}

// A wrong answer leaves the failing position open; saving, undo and the next check end it first.
TEST_F(ExerciseCheck, OpenSimulationEndsBeforeSaveUndoAndNextCheck)
{
    TGPoint* A = Pt(-2, -1);
    TGPoint* B = Pt(1.5, 1);
    TGPoint* Q = Pt(-0.25, 0);
    Check(Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"));
    const auto start = Positions();
    const QByteArray saved = Bytes(*list);
    GlobalRandom().Seed(3);
    ASSERT_EQ(list->CheckSolution({A, B, Q}), 2);
    ASSERT_NE(Positions(), start);
    EXPECT_EQ(Bytes(*list), saved);
    EXPECT_EQ(Positions(), start);

    ASSERT_EQ(list->CheckSolution({A, B, Q}), 2);
    list->InvalidateObject(Q);   // undo of the last step
    EXPECT_FALSE(list->SimIsOpen());
    list->RevalidateObject(Q);
    EXPECT_EQ(Positions(), start);

    ASSERT_EQ(list->CheckSolution({A, B, Q}), 2);
    EXPECT_EQ(list->CheckSolution({A, B, Q, Q}), 1);
    EXPECT_FALSE(list->SimIsOpen());
    EXPECT_EQ(Positions(), start);
}

TEST_F(ExerciseCheck, ValidationTable)
{
    const QString brackets = QStringLiteral(
        "Die Korrektheits-Bedingung enthält noch einen Fehler:\r\ndie Anzahl der schließenden Klammern stimmt "
        "nicht mit\r\nder Zahl der öffnenden Klammern überein.");
    const QString syntax = QStringLiteral("Die Korrektheits-Bedingung enthält noch einen Syntax-Fehler");
    struct Case {
        const char* condition;
        int code;   // 0 fine, 1 brackets, -1 a syntax error (its negative position, or 2 without one)
    };
    const Case cases[] = {
        {"incid(@1,@2) and x(@1) > 0", 0}, {"x(@1) > (1", 1}, {"[x(@1) > 1", 1}, {"x(@1) > 1}", 1},
        {"x(@1) > 1 and", -1}, {"x(@1) > 1 +", -1},
    };
    for (const Case& c : cases) {
        int code = 99;
        QString msg = QStringLiteral("old");
        const bool ok =
            TGCheckControl::CheckValidationCondition(list.get(), QString::fromUtf8(c.condition), QString(), code, msg);
        EXPECT_EQ(ok, c.code == 0) << c.condition;
        if (c.code < 0) {
            EXPECT_TRUE(code < 0 || code == 2) << c.condition;
            EXPECT_TRUE(msg.startsWith(syntax + QStringLiteral(":\r\n")) || msg == syntax + u'.') << c.condition;
        } else {
            EXPECT_EQ(code, c.code) << c.condition;
            EXPECT_EQ(msg, c.code == 1 ? brackets : QString()) << c.condition;
        }
    }
}

} // namespace
} // namespace checktest

namespace checktest {
namespace {

class ExerciseCheckFile : public CheckDrawing {};

// Condition with "<", ">" and "&" (escaped twice in the file; "&" is no operator, so the text is
// kept as written), a hint of two lines and a group:
// the file reads back into the same objects and writes the same bytes.
TEST_F(ExerciseCheckFile, GoldenReadsAndWritesTheSameBytes)
{
    TGPoint* A = Pt(-2, -1);
    A->SetNewName(QStringLiteral("A"));
    TGPoint* B = Pt(1.5, 1);
    auto* M = Add<TGMiddlePt>(A, B, true);
    Check(QStringLiteral("x(A) < x(@1) & x(@1) > -5"), QStringLiteral("@1=Punkt\r\n@2=Kreis"),
          QStringLiteral("Erst die Mitte,\r\ndann der Kreis."));
    Add<TGObjGroup>(std::vector<TGeoObj*>{A, B, M});
    const QByteArray bytes = Bytes(*list);
    EXPECT_EQ(bytes, primtest::Golden("exercise_check_group.geo", bytes));
    ExpectSameBytesAfterReading();
    auto* check = static_cast<TGCheckControl*>(read->CheckControl());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->VTermStr(), QStringLiteral("x(A) < x(@1) & x(@1) > -5"));
    EXPECT_EQ(check->VarLines(), (QStringList{QStringLiteral("@1=Punkt"), QStringLiteral("@2=Kreis")}));
    EXPECT_EQ(check->VHint(), QStringLiteral("Erst die Mitte,\r\ndann der Kreis."));
}

TEST_F(ExerciseCheckFile, VarsReadInBothForms)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"@1=Punkt@2=Kreis", {QStringLiteral("@1=Punkt"), QStringLiteral("@2=Kreis")}},
        {"@1=Punkt;  @2=Kreis; @3=Gerade", {QStringLiteral("@1=Punkt"), QStringLiteral("@2=Kreis"), QStringLiteral("@3=Gerade")}},
        {"@1=Punkt", {QStringLiteral("@1=Punkt")}},
    };
    for (const auto& [vars, lines] : cases) {
        QByteArray coordSys;   // items 0..4
        for (int i = 1; i <= 5; ++i)
            coordSys += "<Point id=\"" + QByteArray::number(i) + "\" name=\"P" + QByteArray::number(i) +
                        "\"><position x=\"0\" y=\"0\"/></Point>";
        const QByteArray doc = Doc(coordSys + QByteArray("<CheckControl id=\"6\" name=\"cc\"><cc_data term=\"x(@1) &amp;gt; 0\" vars=\"") +
                                   vars + "\" hint=\"\"/></CheckControl>");
        ASSERT_EQ(Read(doc).Code(), 0) << vars;
        auto* check = static_cast<TGCheckControl*>(read->CheckControl());
        ASSERT_NE(check, nullptr) << vars;
        EXPECT_EQ(check->VarLines(), lines) << vars;
        EXPECT_EQ(check->VTermStr(), QStringLiteral("x(@1) > 0"));
    }
    EXPECT_EQ(TGCheckControl::JoinVarLines(QStringLiteral("@1=Punkt\r\n\r\n@2=Kreis\r\n ; ")),
              QStringLiteral("@1=Punkt; @2=Kreis"));
}

// A rename reaches the condition; deleting a named object takes the check with it, and undo
// brings both back.
TEST_F(ExerciseCheckFile, RenameDeleteAndUndo)
{
    TGPoint* A = Pt(-2, -1);
    A->SetNewName(QStringLiteral("A"));
    TGCheckControl* check = Check(QStringLiteral("x(A) < x(@1)"), QStringLiteral("@1=Punkt"));
    A->SetNewName(QStringLiteral("Q"));
    check->RebuildTermStrings();
    EXPECT_EQ(check->VTermStr(), QStringLiteral("x(Q) < x(@1)"));
    EXPECT_EQ(check->Parent.Count(), 1);
    list->InvalidateObject(A);
    EXPECT_EQ(list->CheckControl(), nullptr);
    list->RevalidateObject(A);   // undo, one object a step
    list->RevalidateObject(check);
    EXPECT_EQ(list->CheckControl(), check);
    EXPECT_EQ(check->VTermStr(), QStringLiteral("x(Q) < x(@1)"));
}

} // namespace
} // namespace checktest

namespace checktest {
namespace {

// Follows a point and fails once when armed: the check ends its simulation on the way out.
class FailingFollower : public TGeoObj {
    PLANORA_CLASS(FailingFollower, TGeoObj)
public:
    void Init(TGeoObjListe* iObjList, TGeoObj* P)
    {
        TGeoObj::Init(iObjList, false);
        BecomesChildOf(P);
    }
    void UpdateParams() override
    {
        if (armed) {
            armed = false;
            throw std::runtime_error("failed");
        }
    }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e300; }
    QString GetInfo() const override { return {}; }
    bool armed = false;
};

TEST_F(ExerciseCheck, ExceptionInsideTheCheckEndsTheSimulation)
{
    TGPoint* A = Pt(-2, -1);
    TGPoint* B = Pt(1.5, 1);
    auto* M = Add<TGMiddlePt>(A, B, true);
    auto* F = Add<FailingFollower>(A);
    Check(Midpoint("@1", "@2", "@3"), QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"));
    const auto start = Positions();
    F->armed = true;
    EXPECT_THROW(list->CheckSolution({A, B, M}), std::runtime_error);
    EXPECT_FALSE(list->SimIsOpen());
    EXPECT_EQ(Positions(), start);
}

} // namespace
} // namespace checktest
