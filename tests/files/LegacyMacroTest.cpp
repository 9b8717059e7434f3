// Macro files of the two old binary forms: the steps of the oldest form, the component stream,
// the file's result codes, the replacement of legacy intersection prototypes and replays of what
// was read.
#include "LegacyMacroBuilder.h"
#include "constructions/MacroTestDrawing.h"
#include "files/MakroFile.h"
#include "math/TermNode.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GTermLine.h"

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace legacymacro {
namespace {

// x( ) of object number 7 (the second start point of the fixtures).
const TermNode kSeven{tkNumber, 7.0};
// The number node hangs on the right; the null left child is written as 0. The text stored beside
// a term is x(B), so the 7 in the expected X(%7) stands in the tree alone.
const TermNode kXOfSeven{tkXCoord, 0.0, nullptr, &kSeven};

// The oldest form of an intersection macro: two start circles about the bound centres 6 and 7,
// their legacy double point (auxiliary) and its second point (target).
const std::vector<OldStep> kIntersectionSteps = {
    {6, -1, 29}, {8, 0, 49, {6}}, {7, -1, 29}, {9, 0, 49, {7}}, {10, 1, 12, {8, 9}}, {11, 2, 13, {10}},
};

// Collects the parents' numbers in stored order, so that one EXPECT_EQ against a literal list
// checks count, order and numbers together.
std::vector<int> ParentNums(const TGeoObj* P)
{
    std::vector<int> nums;
    for (int i = 0; i < P->Parent.Count(); ++i)
        nums.push_back(P->Parent.SafeGetGeoNum(i));
    return nums;
}

// Fixture on one drawing: the macros that Read appends stay in its list for the whole test, so a
// test that loops over cases sees the list grow.
class LegacyMacro : public macrotest::MacroDrawing {
protected:
    // Reads bytes as a macro file; the new macro (null when none was appended).
    TMakro* Read(const QByteArray& bytes, int expected = mfLoaded)
    {
        // Taken before the load, because earlier cases of the same test may have left macros in
        // the list.
        const int before = Macros().Count();
        // EXPECT and not ASSERT: a fatal assertion returns without a value and so does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(LoadMakroData(bytes, QStringLiteral("alt.mak"), *list), expected);
        // A loaded file adds exactly one macro and a refused one adds none, so every caller gets
        // this check as well, even one that drops the pointer.
        EXPECT_EQ(Macros().Count(), before + (expected == mfLoaded ? 1 : 0));
        // Without the comparison, a refused file would hand back the macro of an earlier case as
        // if it were new.
        return Macros().Count() > before ? Macros().Last() : nullptr;
    }
    // Compares the distance from the centre with the radius, to 1e-9. Parent 0 of the circle must
    // be its centre point, since the cast is unchecked.
    bool OnCircle(const TGPoint* P, const TGCircle* C)
    {
        const auto* M = static_cast<const TGPoint*>(C->Parent[0]);
        return std::abs(std::hypot(P->X - M->X, P->Y - M->Y) - C->Radius) < 1e-9;
    }
};

// Each step is followed by a start point 99: a value or term that was not read whole would put
// that step out of step.
TEST_F(LegacyMacro, OldestStepsTakeTheirClassParentsNumberAndData)
{
    struct Case {
        const char* name;
        OldStep step;
        const char* cls;
        std::function<void(const TGeoObj&)> data = {};
    };
    // Exact comparison holds here and in the next two checks: 2.5, 0.75 and 1.25 have exact binary
    // values, so reading a stored double must return the same number.
    auto length = [](const TGeoObj& P) { EXPECT_EQ(static_cast<const TGFixLine&>(P).MyLength, 2.5); };
    auto angle = [](const TGeoObj& P) { EXPECT_EQ(static_cast<const TGDirLine&>(P).dAngle, 0.75); };
    auto radius = [](const TGeoObj& P) { EXPECT_EQ(static_cast<const TGFixCircle&>(P).Radius, 1.25); };
    auto rTerm = [](const TGeoObj& P) {
        // The cast takes the const away because RTerm() is called on a prototype that the check
        // receives as const; the term is only read. The lambda for WTerm() does the same.
        EXPECT_EQ(const_cast<TGXCircle&>(static_cast<const TGXCircle&>(P)).RTerm().GeoNumString(), "X(%7)");
    };
    auto wTerm = [](const TGeoObj& P) {
        EXPECT_EQ(const_cast<TGXLine&>(static_cast<const TGXLine&>(P)).WTerm().GeoNumString(), "X(%7)");
    };
    // The class depends on the step's type as well as its code: code 37 gives a TGShortLine as a
    // start step (type 0) but a TGFixLine as a target (type 2), and code 43 gives a plain TGeoObj
    // or a TGXCircle. The step under test has number 6 throughout and names only parents 1, 4 and
    // 5, which the bound steps supply.
    const Case cases[] = {
        {"start segment: value read and dropped", {6, 0, 37, {4, 5}, 2.5}, "TGShortLine"},
        {"fixed segment", {6, 2, 37, {4, 5}, 2.5}, "TGFixLine", length},
        {"line by its direction", {6, 1, 38, {4, 1}, 0.75}, "TGDirLine", angle},
        {"fixed circle", {6, 2, 42, {1}, 1.25}, "TGFixCircle", radius},
        {"circle with a term radius", {6, 2, 43, {1}, 0.0, &kXOfSeven}, "TGXCircle", rTerm},
        {"line with a term direction", {6, 2, 48, {4, 1}, 0.0, &kXOfSeven}, "TGXLine", wTerm},
        {"start circle with a term: term read and dropped", {6, 0, 43, {1}, 0.0, &kXOfSeven}, "TGeoObj"},
        {"bound point", {6, -1, 29}, "TGPoint"},
        {"start line", {6, 0, 39, {4, 5}}, "TGLongLine"},
        {"start circle", {6, 0, 49, {1}}, "TGCircle"},
        {"start of another kind", {6, 0, 51, {4, 5, 1}}, "TGeoObj"},
        {"circle by centre and point", {6, 2, 41, {1, 4}}, "TGCircle"},
        {"midpoint, no parent 0", {6, 2, 14, {0, 4, 5}}, "TGMiddlePt"},
    };
    // Bound steps for the coordinate system's objects that the steps name, and a target.
    const std::vector<OldStep> bound = {{1, -1, 29}, {4, -1, 29}, {5, -1, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OldStep> steps = bound;
        // Positions are fixed by this order: bound steps at 0 to 2, the step under test at 3,
        // point 99 at 4 and the midpoint 100 at 5. Steps 99 and 100 also give each file a start
        // and a target step, which it needs to load even when the tested step is bound or
        // auxiliary.
        steps.insert(steps.end(), {c.step, {99, 0, 29}, {100, 2, 14, {99, 1}}});
        TMakro* M = Read(OldMakroFile(steps));
        ASSERT_NE(M, nullptr);
        ASSERT_EQ(M->Count(), 6);
        const TGeoObj* P = M->Cmd(3)->ProtoTyp();
        EXPECT_EQ(M->Cmd(3)->OldNum(), 6);
        EXPECT_EQ(P->GeoNum(), 6);
        EXPECT_EQ(M->Cmd(3)->CmdType(), c.step.type);
        EXPECT_STREQ(P->ClassName().toLatin1().constData(), c.cls);
        // A parent of 0 marks an unused slot and is not stored, wherever it stands: {0, 4, 5} must
        // come out as {4, 5}, and {6, 0, 0} would come out as {6}.
        std::vector<int> stored;
        for (int p : c.step.parents)
            if (p != 0)
                stored.push_back(p);
        EXPECT_EQ(ParentNums(P), stored);
        // Rows without a data check leave the function empty, and calling an empty std::function
        // throws.
        if (c.data)
            c.data(*P);
        EXPECT_EQ(M->Cmd(4)->OldNum(), 99);
        EXPECT_EQ(M->Name, QStringLiteral("Alter Kreis"));
        EXPECT_EQ(M->HelpText, QStringLiteral("Hilfe zum Makro"));
        EXPECT_FALSE(M->NotYetSaved);
    }
}

TEST_F(LegacyMacro, ResultCodesOfTheBinaryForms)
{
    const std::vector<Step32> midpoint = {
        {0, {"TGPoint", 6, {}}}, {0, {"TGPoint", 7, {}}}, {2, {"TGMiddlePt", 8, {6, 7}}}};
    const QByteArray good1 = OldMakroFile(kIntersectionSteps);
    const QByteArray good2 = MakroFile32(midpoint);
    std::vector<OldStep> wrongTag = kIntersectionSteps;
    // Only the third step gets the wrong tag, so the refusal has to come after two good steps have
    // been read.
    wrongTag[2].tag = 147;
    struct Case {
        const char* name;
        QByteArray bytes;
        int result;
        int steps = 0;
    };
    // The six stored steps load as seven, because the conversion of the legacy double point
    // inserts one. A count of 30000 still loads when the data ends between two steps. The last
    // step is eight 16-bit values, 16 bytes, so taking 5 bytes off ends the data inside it and the
    // file is refused.
    const Case cases[] = {
        {"oldest form", good1, mfLoaded, 7},
        {"oldest form, first tag 144", OldMakroFile(kIntersectionSteps, {.tag = 144}), mfNotAMacro},
        {"a step with tag 147", OldMakroFile(wrongTag), mfNotAMacro},
        {"header below 0.9", OldMakroFile(kIntersectionSteps, {.head = "TARVIK 0.8"}), mfNotAMacro},
        {"a negative step count: no step, no macro", OldMakroFile(kIntersectionSteps, {.count = -3}), mfNotAMacro},
        {"a count beyond the data", OldMakroFile(kIntersectionSteps, {.count = 30000}), mfLoaded, 7},
        {"oldest form cut inside a step", good1.left(good1.size() - 5), mfNotAMacro},
        {"component stream", good2, mfLoaded, 3},
        {"component stream, class name in capitals", MakroFile32(midpoint, "TMAKRO"), mfLoaded, 3},
        {"component stream of another class", MakroFile32(midpoint, "TGeoObjListe"), mfNotAMacro},
        {"component stream of version 2.0", MakroFile32(midpoint, "TMakro", "TARVIK 2.0"), mfLoaded, 3},
        {"component stream cut before the end marker", good2.left(good2.size() - 1), mfNotAMacro},
        {"a prototype of no drawing class", MakroFile32({{2, {"TMakro", 8, {}}}}), mfNotAMacro},
        {"a prototype of the root class", MakroFile32({{2, {"TGeoObj", 8, {}}}}), mfNotAMacro},
        {"only the header", good1.left(12), mfNotAMacro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a refused file Read returns null after checking that nothing was added, so the step
        // count is compared for loaded files only.
        if (TMakro* M = Read(c.bytes, c.result)) {
            EXPECT_EQ(M->Count(), c.steps);
        }
    }
}

// Both binary forms make the step checks of the XML form: a step list that one refuses is
// refused by each, with the result of a file that holds no macro.
TEST_F(LegacyMacro, BothBinaryFormsCheckTheirStepsAsTheXmlFormDoes)
{
    // A neutral step from which both binary forms are written, so that the two readers judge the
    // same list.
    struct Step {
        int num;
        int type;
        bool midpoint;   // else a point
        std::vector<int> parents = {};
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        // False by default: a row has to load only where it says so.
        bool sound = false;
    } cases[] = {
        {"sound", {{6, 0, false}, {7, 0, false}, {8, 2, true, {6, 7}}}, true},
        {"midpoint of one point", {{6, 0, false}, {7, 0, false}, {8, 2, true, {6}}}},
        {"midpoint of nothing", {{6, 0, false}, {7, 0, false}, {8, 2, true}}},
        {"a parent no step has", {{6, 0, false}, {7, 0, false}, {8, 2, true, {6, 9}}}},
        {"a parent after its child", {{6, 0, false}, {8, 2, true, {6, 7}}, {7, 0, false}}},
        {"a step its own parent", {{6, 0, false}, {7, 0, false}, {8, 2, true, {6, 8}}}},
        {"a type above the target's", {{6, 0, false}, {7, 0, false}, {8, 3, true, {6, 7}}}},
        {"a type below the bound steps'", {{6, -2, false}, {7, 0, false}, {8, 2, true, {6, 7}}}},
        {"no start step", {{6, -1, false}, {7, -1, false}, {8, 2, true, {6, 7}}}},
        {"no target step", {{6, 0, false}, {7, 0, false}, {8, 1, true, {6, 7}}}},
        {"a number twice", {{6, 0, false}, {7, 0, false}, {7, 1, false}, {8, 2, true, {6, 7}}}},
        {"number 0", {{6, 0, false}, {0, 0, false}, {7, 0, false}, {8, 2, true, {6, 7}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OldStep> oldest;
        std::vector<Step32> stream;
        for (const Step& st : c.steps) {
            // Slots that are not filled stay 0, which the oldest form takes as no parent. The
            // array has three places and std::copy checks no bounds, so a row may name at most
            // three parents.
            std::array<int, 3> parents = {};
            std::copy(st.parents.begin(), st.parents.end(), parents.begin());
            // Code 14 is the midpoint and code 29 the point, matching the two class names used for
            // the stream below.
            oldest.push_back({st.num, st.type, st.midpoint ? 14 : 29, parents});
            stream.push_back({st.type, {st.midpoint ? "TGMiddlePt" : "TGPoint", st.num, st.parents}});
        }
        const int expected = c.sound ? mfLoaded : mfNotAMacro;
        (void)Read(OldMakroFile(oldest), expected);
        (void)Read(MakroFile32(stream), expected);
    }
    // A legacy second point whose double point has no step would name a parent no step has.
    std::vector<OldStep> orphan(kIntersectionSteps.begin(), kIntersectionSteps.begin() + 4);
    // Step 10 is missing from the four steps copied above, so parent 10 has no step to refer to.
    orphan.push_back({11, 2, 13, {10}});
    EXPECT_EQ(Read(OldMakroFile(orphan), mfNotAMacro), nullptr);
}

TEST_F(LegacyMacro, FilesOnDiskGiveTheirPathOrNotFound)
{
    // The directory and the files in it are removed when this object is destroyed, also after a
    // failed assertion.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("fehlt.mak"));
    EXPECT_EQ(LoadLegacyMakroFile(missing, *list), mfNotFound);
    EXPECT_EQ(LoadMakroFile(missing, *list), mfNotFound);

    const QString path = dir.filePath(QStringLiteral("mitte.mak"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(MakroFile32({{0, {"TGPoint", 6, {}}}, {0, {"TGPoint", 7, {}}}, {2, {"TGMiddlePt", 8, {6, 7}}}}));
    // QFile buffers what is written; closing flushes it, so that the loads below find the whole
    // file on disk.
    f.close();
    EXPECT_EQ(LoadMakroFile(path, *list), mfLoaded);
    // The same file goes through both entry points, and each appends its own macro, hence the two
    // macros expected next.
    EXPECT_EQ(LoadLegacyMakroFile(path, *list), mfLoaded);
    ASSERT_EQ(Macros().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Macros().Items(i)->FilePath, path);
        EXPECT_EQ(Macros().Items(i)->Name, QStringLiteral("Mitte"));
        EXPECT_EQ(Macros().Items(i)->HelpText, QStringLiteral("Die Mitte\r\nzweier Punkte"));
    }
}

TEST_F(LegacyMacro, ConvertOldObjectsReplacesDoubleAndSecondPoints)
{
    struct Step {
        int num;
        const char* cls;
        int type;
        std::vector<int> parents;
        // Set only for intersection points; -1 means that the row has no index to check.
        int ptIndex = -1;
    };
    struct Case {
        const char* name;
        std::vector<OldStep> steps;
        int warnLevel;
        std::vector<Step> converted;   // from the first step of type above 0
    };
    const std::vector<OldStep> starts(kIntersectionSteps.begin(), kIntersectionSteps.begin() + 4);
    // Appends to a copy of the four start steps, so each row begins from the same unchanged list.
    auto with = [&starts](std::vector<OldStep> more) {
        std::vector<OldStep> all = starts;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The inserted TGDoubleIntersection gets the number after the highest one in use, 12 after 11
    // or 11 after 10, and the type of the double point's step. The points keep their old numbers
    // 10 and 11, now with the inserted object as their parent. Index 0 belongs to the former
    // double point and index 1 to the second point.
    const Case cases[] = {
        {"double and second point", kIntersectionSteps, 3,
         {{12, "TGDoubleIntersection", 1, {8, 9}},
          {10, "TGIntersectPt", 1, {12}, 0},
          {11, "TGIntersectPt", 2, {12}, 1}}},
        {"a double point as target", with({{10, 2, 12, {8, 9}}}), 1,
         {{11, "TGDoubleIntersection", 2, {8, 9}}, {10, "TGIntersectPt", 2, {11}, 0}}},
        {"no legacy point", with({{10, 2, 41, {6, 7}}}), 0, {{10, "TGCircle", 2, {6, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMakro* M = Read(OldMakroFile(c.steps));
        ASSERT_NE(M, nullptr);
        EXPECT_EQ(M->WarnLevel, c.warnLevel);
        // A converted macro no longer matches its file, so its path is expected empty; an
        // unchanged one keeps the path given to Read.
        EXPECT_EQ(M->FilePath, c.warnLevel > 0 ? QString() : QStringLiteral("alt.mak"));
        // The four bound and start steps stay in front untouched, so the converted part begins at
        // index 4.
        ASSERT_EQ(M->Count(), 4 + int(c.converted.size()));
        for (size_t k = 0; k < c.converted.size(); ++k) {
            const Step& want = c.converted[k];
            const TMakroCmd* S = M->Cmd(4 + int(k));
            EXPECT_EQ(S->OldNum(), want.num);
            EXPECT_EQ(S->ProtoTyp()->GeoNum(), want.num);
            EXPECT_STREQ(S->ProtoTyp()->ClassName().toLatin1().constData(), want.cls);
            EXPECT_EQ(S->CmdType(), want.type);
            EXPECT_EQ(ParentNums(S->ProtoTyp()), want.parents);
            // The cast below fits only a TGIntersectPt, and the rows with an index are the ones
            // that name this class.
            if (want.ptIndex >= 0) {
                EXPECT_EQ(static_cast<const TGIntersectPt*>(S->ProtoTyp())->PtIndex, want.ptIndex);
            }
        }
    }
}

// The converted macro makes both common points of two new circles: the target shown, the other
// made hidden.
TEST_F(LegacyMacro, AConvertedIntersectionMacroReplaysOnTwoCircles)
{
    TMakro* M = Read(OldMakroFile(kIntersectionSteps));
    ASSERT_NE(M, nullptr);
    // The centres are about 2.69 apart, between the radii's difference 0.5 and their sum 3.5, so
    // the circles cross in two points.
    TGCircle* c1 = Circle(-1, 0.5, 2);
    TGCircle* c2 = Circle(1.5, -0.5, 1.5);
    // Marks the end of the drawing before the replay, so that MadeSince picks up just what the
    // replay adds.
    const int L = list->LastValidObjIndex;
    // Two circles are enough: steps 6 and 7 are bound, so the centres are not asked for as start
    // objects.
    Replay(M, {c1, c2});
    ASSERT_EQ(M->MakroStatus, 0);
    const std::vector<TGIntersectPt*> made = MadeSince<TGIntersectPt>(L);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(MadeSince<TGDoubleIntersection>(L).size(), 1u);
    for (const TGIntersectPt* X : made) {
        EXPECT_TRUE(X->DataValid());
        EXPECT_TRUE(OnCircle(X, c1));
        EXPECT_TRUE(OnCircle(X, c2));
    }
    // Both points could pass the checks above and still be the same one; the true crossings lie
    // about 2.2 apart.
    EXPECT_GT(std::hypot(made[0]->X - made[1]->X, made[0]->Y - made[1]->Y), 0.1);
    // The two flags add up as 0 or 1 each, so a sum of 1 means that exactly one point is shown.
    EXPECT_EQ(made[0]->ShowsAlways() + made[1]->ShowsAlways(), 1);
}

// The radius term names the second start point: the replayed circle's radius is that point's x.
TEST_F(LegacyMacro, AnOldTermCircleReplaysWithTheNewStartObjects)
{
    TMakro* M = Read(OldMakroFile({{6, 0, 29}, {7, 0, 29}, {8, 2, 43, {6}, 0.0, &kXOfSeven}}));
    ASSERT_NE(M, nullptr);
    TGPoint* P = Pt(-1, 1);
    TGPoint* Q = Pt(2.5, 0);
    const int L = list->LastValidObjIndex;
    // The order matters: P stands for step 6, the centre, and Q for step 7, which the term names.
    // With P's x of -1 in its place the radius could not be 2.5.
    Replay(M, {P, Q});
    ASSERT_EQ(M->MakroStatus, 0);
    const std::vector<TGXCircle*> made = MadeSince<TGXCircle>(L);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Parent[0], P);
    EXPECT_NEAR(made[0]->Radius, 2.5, 1e-12);
}

TEST_F(LegacyMacro, AComponentStreamMacroReplaysItsMidpoint)
{
    TMakro* M = Read(MakroFile32(
        {{0, {"TGPoint", 6, {}}}, {0, {"TGPoint", 7, {}}}, {2, {"TGMiddlePt", 8, {6, 7}, 0, 0, 0, 0, {9}}}}, "TMAKRO"));
    ASSERT_NE(M, nullptr);
    // The record of step 8 lists a child 9 that no step has; the prototype must not keep it.
    EXPECT_TRUE(M->Cmd(2)->ProtoTyp()->Children.IsEmpty());
    TGPoint* P = Pt(-1, 2);
    TGPoint* Q = Pt(3, -1);
    const int L = list->LastValidObjIndex;
    Replay(M, {P, Q});
    ASSERT_EQ(M->MakroStatus, 0);
    const std::vector<TGMiddlePt*> made = MadeSince<TGMiddlePt>(L);
    ASSERT_EQ(made.size(), 1u);
    // Midpoint of (-1, 2) and (3, -1): x is (-1 + 3) / 2 = 1 and y is (2 - 1) / 2 = 0.5.
    EXPECT_NEAR(made[0]->X, 1.0, 1e-12);
    EXPECT_NEAR(made[0]->Y, 0.5, 1e-12);
    EXPECT_TRUE(made[0]->ShowsAlways());
}

} // namespace
} // namespace legacymacro
