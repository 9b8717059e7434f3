// The attribute readers every object element uses: the quick path for the plain numbers this
// program writes must agree with the general text path on every other form.
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace xmlattrtest {
namespace {

using namespace planora;

pugi::xml_node Element(pugi::xml_document& doc, const char* value)
{
    pugi::xml_node n = doc.append_child("e");
    n.append_attribute("v").set_value(value);
    return n;
}

TEST(XmlAttrTest, IntegersReadPlainPaddedAndHexFormsAndRefuseTheRest)
{
    struct Row {
        const char* text;
        bool ok;
        int value;
    } rows[] = {
        {"12", true, 12},           {"-7", true, -7},
        {"007", true, 7},           {" 12 ", true, 12},
        {"+5", true, 5},            {"$FF", true, 255},
        {"$FFFFFFFF", true, -1},    {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},   {"99999999999999999999", false, 0},
        {"1e3", false, 0},          {"1.0", false, 0},
        {"abc", false, 0},          {"", false, 0},
        {"-", false, 0},            {"12x", false, 0},
    };
    for (const Row& r : rows) {
        pugi::xml_document doc;
        const pugi::xml_node n = Element(doc, r.text);
        if (r.ok)
            EXPECT_EQ(xml::AttrInt(n, "v", 99), r.value) << r.text;
        else
            EXPECT_THROW((void)xml::AttrInt(n, "v", 99), EConvertError) << r.text;
    }
    pugi::xml_document doc;
    EXPECT_EQ(xml::AttrInt(doc.append_child("e"), "v", 99), 99);
}

TEST(XmlAttrTest, FloatsReadPlainAndPaddedFormsAndRefuseTheRest)
{
    struct Row {
        const char* text;
        bool ok;
        double value;
    } rows[] = {
        {"1.5", true, 1.5},        {"-0.25", true, -0.25},  {"3", true, 3.0},
        {"1.5E-7", true, 1.5e-7},  {"2e+3", true, 2000.0},  {" 2.5", true, 2.5},
        {"+4", true, 4.0},         {"1e-400", true, 0.0},   {"1e400", false, 0},
        {"1,5", false, 0},         {"inf", false, 0},       {"nan", false, 0},
        {"1.", true, 1.0},           {"", false, 0},          {"0x10", false, 0},
    };
    for (const Row& r : rows) {
        pugi::xml_document doc;
        const pugi::xml_node n = Element(doc, r.text);
        if (r.ok)
            EXPECT_DOUBLE_EQ(xml::AttrFloat(n, "v", 99.0), r.value) << r.text;
        else
            EXPECT_THROW((void)xml::AttrFloat(n, "v", 99.0), EConvertError) << r.text;
    }
}

TEST(XmlAttrTest, AttrIsIgnoresAsciiCaseAndTreatsAbsentAsEmpty)
{
    pugi::xml_document doc;
    const pugi::xml_node n = Element(doc, "FaLsE");
    EXPECT_TRUE(xml::AttrIs(n, "v", "false"));
    EXPECT_FALSE(xml::AttrIs(n, "v", "true"));
    EXPECT_FALSE(xml::AttrIs(n, "missing", "false"));
    EXPECT_FALSE(xml::AttrIs(Element(doc, "false "), "v", "false"));
}

} // namespace
} // namespace xmlattrtest
