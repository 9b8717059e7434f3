// The attribute readers every object element uses: the quick path for the plain numbers this
// program writes must agree with the general text path on every other form.
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

namespace xmlattrtest {
namespace {

using namespace planora;

// Puts number texts into the attribute of a pugixml element and checks what the attribute readers
// make of them. Hand-written tables settle which forms are accepted and which throw, and large
// random samples compare the results with std::from_chars, for doubles bit by bit. Element appends
// another element to the document at each call, so the table tests take a fresh document per row
// while the sample tests rewrite one attribute. The returned node is a handle into the document
// and must not outlive it.
pugi::xml_node Element(pugi::xml_document& doc, const char* value)
{
    pugi::xml_node n = doc.append_child("e");
    n.append_attribute("v").set_value(value);
    return n;
}

// The default 99 appears nowhere among the expected values, so a reader that falls back to it is
// noticed. A malformed or empty text throws, and the default is left to the absent attribute. Hex
// digits are taken as a 32-bit pattern, which makes $FFFFFFFF -1, while the decimal 2147483648 is
// refused as too large.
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

// The two ends of the range differ: 1e-400 underflows to 0 and is accepted, 1e400 overflows and
// throws. A decimal comma, hex digits and the names inf and nan are refused too.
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

// Decimal texts of the plain form: what the writer makes of random doubles of every magnitude
// (15 significant digits), the shortest round-trip forms, and random digit strings with a point
// and an exponent in various places, some too long for the quick path.
std::vector<std::string> PlainDecimalSamples()
{
    // The fixed seed makes a failure repeatable from run to run.
    std::mt19937_64 rng(20261215);
    std::vector<std::string> texts;
    char buf[64];
    for (int i = 0; i < 40000; ++i) {
        // The exponent runs from -80 to 79.
        const double magnitude = std::ldexp(1.0, static_cast<int>(rng() % 160) - 80);
        // The shift leaves 53 random bits, as many as a double holds. Scaled by 2 to the power -53
        // they lie in [0, 1), and after subtracting 0.5 both signs occur.
        const double v = (static_cast<double>(rng() >> 11) * 0x1p-53 - 0.5) * magnitude;
        texts.push_back(FloatToStr(v, QLatin1Char('.')).toStdString());
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        // to_chars writes no terminating zero, so the text is built from the two pointers.
        texts.emplace_back(buf, end);
    }
    for (int i = 0; i < 40000; ++i) {
        std::string t = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 24);
        const int point = static_cast<int>(rng() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            // With 5 digits, point = 2 gives a text like 12.345. The values 0 and 5 give no point
            // at all, so no sample starts or ends with one.
            if (d == point && d > 0)
                t += '.';
            t += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 3 == 0)
            t += (rng() % 2 ? "E" : "e") + std::string(rng() % 2 ? "-" : "+") + std::to_string(rng() % 40);
        texts.push_back(t);
    }
    return texts;
}

TEST(XmlAttrTest, PlainFloatsReadToTheSameBitsAsTheLibraryConversion)
{
    pugi::xml_document doc;
    const pugi::xml_node n = Element(doc, "0");
    pugi::xml_attribute a = n.attribute("v");
    int compared = 0;
    for (const std::string& t : PlainDecimalSamples()) {
        double expected = 0.0;
        const auto res = std::from_chars(t.data(), t.data() + t.size(), expected);
        // from_chars reports overflow and underflow as errors and leaves the target unchanged, so
        // there is no value to compare with.
        if (res.ec != std::errc())
            continue;   // out of range: the general path decides
        a.set_value(t.c_str());
        // Comparing bits also catches an error in the last place and a lost sign of zero, which a
        // comparison of doubles with a tolerance would let pass.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(xml::AttrFloat(n, "v", 99.0)), std::bit_cast<std::uint64_t>(expected))
            << t;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(xml::AttrFloat(a, 99.0)), std::bit_cast<std::uint64_t>(expected)) << t;
        ++compared;
    }
    // There are 120000 samples, two from each pass of the first loop and one from each of the
    // second. The bound shows that hardly any were skipped.
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(xml::AttrFloat(Element(doc, "-0.0"), "v", 1.0)),
              std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_EQ(xml::AttrFloat(pugi::xml_attribute(), 99.0), 99.0);
}

TEST(XmlAttrTest, PlainIntegersOfEveryLengthReadAsTheLibraryConversion)
{
    std::mt19937_64 rng(7);
    pugi::xml_document doc;
    const pugi::xml_node n = Element(doc, "0");
    for (int i = 0; i < 20000; ++i) {
        // Lengths cycle from 1 to 22 digits, past the 10 digits of the 32-bit limits and the 19 of
        // the 64-bit ones.
        const int digits = 1 + i % 22;
        std::string t = rng() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d)
            t += static_cast<char>('0' + rng() % 10);
        long long wide = 0;
        const auto res = std::from_chars(t.data(), t.data() + t.size(), wide);
        n.attribute("v").set_value(t.c_str());
        // A text too long for 64 bits fails in from_chars already, and one that fits there must
        // still lie in the 32-bit range. Leading zeros do not count against it, so a long text can
        // be valid.
        if (res.ec == std::errc() && wide >= INT32_MIN && wide <= INT32_MAX)
            ASSERT_EQ(xml::AttrInt(n, "v", 99), wide) << t;
        else
            ASSERT_THROW((void)xml::AttrInt(n, "v", 99), EConvertError) << t;
    }
}

TEST(XmlAttrTest, AttrIsIgnoresAsciiCaseAndTreatsAbsentAsEmpty)
{
    pugi::xml_document doc;
    const pugi::xml_node n = Element(doc, "FaLsE");
    EXPECT_TRUE(xml::AttrIs(n, "v", "false"));
    EXPECT_FALSE(xml::AttrIs(n, "v", "true"));
    EXPECT_FALSE(xml::AttrIs(n, "missing", "false"));
    // A trailing space makes the text different here, whereas AttrInt reads a padded 12 as 12.
    EXPECT_FALSE(xml::AttrIs(Element(doc, "false "), "v", "false"));
}

} // namespace
} // namespace xmlattrtest
