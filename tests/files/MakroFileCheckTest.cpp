// A macro file is checked as a drawing is: numbers positive and unique, every parent a step
// before its child, as many parents as the kind needs, known step types, start and target steps.
// A file that fails is refused as a file of unknown format and adds no macro.
#include "support_main/TestPaths.h"
#include "constructions/MacroTestDrawing.h"
#include "files/MakroFile.h"
#include "platform/Errors.h"

#include <cctype>
#include <gtest/gtest.h>
#include <vector>

namespace macrotest {
namespace {

class MacroFileCheck : public MacroDrawing {};

struct ReproCase {
    const char* file;
};
void PrintTo(const ReproCase& c, std::ostream* os) { *os << c.file; }

class MacroFileRepro : public MacroFileCheck, public ::testing::WithParamInterface<ReproCase> {};

TEST_P(MacroFileRepro, IsRefusedAndAddsNoMacro)
{
    const QString path = (planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(GetParam().file);
    EXPECT_EQ(LoadMakroFile(path, *list), mfNotAMacro);
    EXPECT_EQ(Macros().Count(), 0);
}

const ReproCase kRepros[] = {
    {"macro-midpoint-one-parent.mak"},
    {"macro-duplicate-id.mak"},
    {"macro-unknown-command.mak"},
    {"macro-no-parents.mak"},
    // The two binary forms of older versions are checked as the XML form is.
    {"oldmak-midpoint-one-parent.mak"},
    {"oldmak-no-target.mak"},
    {"mak32-midpoint-one-parent.mak"},
};
INSTANTIATE_TEST_SUITE_P(Files, MacroFileRepro, ::testing::ValuesIn(kRepros), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.file; *c && *c != '.'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
});

// A step list: each step is "type:element" with the element's XML.
struct StepsCase {
    const char* name;
    std::vector<const char*> steps;
    int code;
};
void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

QByteArray MacroXml(const std::vector<const char*>& steps)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<qv:macro><name>m</name><helptext>h</helptext><cmd_list>";
    for (const char* s : steps) {
        const QByteArray step(s);
        const qsizetype colon = step.indexOf(':');
        xml += "<cmd cmd_type=\"" + step.left(colon) + "\">" + step.mid(colon + 1) + "</cmd>";
    }
    return xml + "</cmd_list></qv:macro>";
}

#define PT(id) "<Point id=\"" #id "\"><position x=\"0\" y=\"0\"/></Point>"
#define MID(id, parents) "<MidPoint id=\"" #id "\"><parents>" parents "</parents><position x=\"0\" y=\"0\"/></MidPoint>"
#define SEG(id, parents)                                                                                            \
    "<Segment id=\"" #id "\"><parents>" parents "</parents><position x1=\"0\" y1=\"0\" x2=\"0\" y2=\"0\"/></Segment>"

const StepsCase kStepsCases[] = {
    {"Sound", {"0:" PT(6), "0:" PT(7), "2:" MID(8, "6;7")}, mfLoaded},
    {"SoundMidpointOfASegment", {"-1:" PT(6), "-1:" PT(7), "0:" SEG(9, "6;7"), "2:" MID(10, "9")}, mfLoaded},
    {"SoundAuxiliaryStep", {"0:" PT(6), "0:" PT(7), "1:" MID(8, "6;7"), "2:" SEG(9, "6;8")}, mfLoaded},
    {"NumberZero", {"0:" PT(6), "0:" PT(0), "2:" MID(8, "6;7")}, mfNotAMacro},
    {"NumberTwice", {"0:" PT(6), "0:" PT(7), "1:" PT(7), "2:" MID(8, "6;7")}, mfNotAMacro},
    {"ParentWithoutStep", {"0:" PT(6), "0:" PT(7), "2:" MID(8, "6;9")}, mfNotAMacro},
    {"ParentAfterChild", {"0:" PT(6), "2:" MID(8, "6;7"), "0:" PT(7)}, mfNotAMacro},
    {"ParentIsItself", {"0:" PT(6), "0:" PT(7), "2:" MID(8, "6;8")}, mfNotAMacro},
    {"ParentNamedTwice", {"0:" PT(6), "0:" PT(7), "1:" SEG(8, "6;7"), "2:" MID(9, "8;8")}, mfNotAMacro},
    {"SegmentOfOnePoint", {"0:" PT(6), "2:" SEG(9, "6")}, mfNotAMacro},
    {"MidpointOfOnePoint", {"0:" PT(6), "0:" PT(7), "2:" MID(8, "6")}, mfNotAMacro},
    {"MidpointOfNothing", {"0:" PT(6), "0:" PT(7), "2:" MID(8, "")}, mfNotAMacro},
    {"TypeAboveTarget", {"0:" PT(6), "0:" PT(7), "3:" MID(8, "6;7")}, mfNotAMacro},
    {"TypeBelowBound", {"-2:" PT(6), "0:" PT(7), "2:" MID(8, "6;7")}, mfNotAMacro},
    {"NoStartStep", {"-1:" PT(6), "-1:" PT(7), "2:" MID(8, "6;7")}, mfNotAMacro},
    {"NoTargetStep", {"0:" PT(6), "0:" PT(7), "1:" MID(8, "6;7")}, mfNotAMacro},
    {"NoStepAtAll", {}, mfNotAMacro},
};

class MacroFileSteps : public MacroFileCheck, public ::testing::WithParamInterface<StepsCase> {};

TEST_P(MacroFileSteps, AreCheckedAsADrawingsObjectsAre)
{
    EXPECT_EQ(LoadMakroData(MacroXml(GetParam().steps), QStringLiteral("m.mak"), *list), GetParam().code);
    EXPECT_EQ(Macros().Count(), GetParam().code == mfLoaded ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, MacroFileSteps, ::testing::ValuesIn(kStepsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing file's macro list is read by the same reader: a broken macro is not taken into it.
TEST_F(MacroFileCheck, ADrawingsBrokenMacroIsNotTakenIntoItsList)
{
    pugi::xml_document doc;
    const QByteArray macro = MacroXml({"0:" PT(6), "0:" PT(7), "2:" MID(8, "6")});
    ASSERT_TRUE(doc.load_buffer(macro.constData(), static_cast<size_t>(macro.size())));
    EXPECT_THROW((void)TMakro::CreateFromDomData(list.get(), doc.document_element()), EStreamError);
}

} // namespace
} // namespace macrotest
