// The legacy stored forms of terms, read from byte fixtures built here, and the conversion of
// degree terms of old drawings.
#include "math/TermLegacy.h"
#include "TermFakeDrawing.h"
#include "TermTestUtil.h"

#include <bit>
#include <cmath>

namespace planora {
namespace {

using testing::Eval;

// Builds the byte fixtures the readers are fed. Every writer appends to b and returns the object
// itself, so a record reads as one chain in stream order. The writers up to ShortString put down
// bare bytes; the value-kind ones after it first write a kind byte, which the reader needs to know
// what follows.
class Bytes {
public:
    Bytes& U8(int v) { b.append(char(v)); return *this; }
    Bytes& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    // Lowest byte first, by shifting, so the fixture comes out the same whatever the byte order of
    // the host.
    Bytes& Raw64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            U8(int((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& F64(double v) { return Raw64(std::bit_cast<std::uint64_t>(v)); }
    // Takes 256 bytes whatever the text: a length byte, the text, then zeros up to 255. The text
    // must not be longer than 255 bytes, since the length has a single byte.
    Bytes& ShortString(const QByteArray& s)
    {
        b.append(char(s.size()));
        b.append(s);
        b.append(QByteArray(255 - s.size(), '\0'));
        return *this;
    }
    // Value-kind records.
    Bytes& Int(int v) { return U8(vaInt8).U8(v); }
    // Unlike ShortString this one has no padding; the next value starts right after the last
    // character.
    Bytes& Str(const QByteArray& s) { U8(vaString).U8(int(s.size())); b.append(s); return *this; }
    Bytes& Bool(bool v) { return U8(v ? vaTrue : vaFalse); }
    // Widens a double to the ten-byte extended format: 64 bits of mantissa, then a word with sign
    // and exponent. For -2.5 the double's exponent 1024 becomes 16384, the mantissa
    // 0xA000000000000000 and the last word 0xC000. Use it for zero and normal finite values; an
    // exponent field of 0 is written as a signed zero.
    Bytes& Extended(double v)
    {
        U8(vaExtended);
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        const int sign = int(bits >> 63);
        const int exp = int((bits >> 52) & 0x7FF);
        std::uint64_t mant = 0;
        int e = 0;
        if (exp != 0) {
            // The extended format stores the leading one that a double leaves implicit. It goes to
            // bit 63, and the 52 fraction bits move up by 11 to sit directly below it.
            mant = (1ull << 63) | ((bits & ((1ull << 52) - 1)) << 11);
            e = exp - 1023 + 16383;
        }
        Raw64(mant);
        return U16(e | (sign << 15));
    }
    QByteArray b;
};

// The binary records of sin(x): a node record is tag 141, token, 8 value bytes, left, right.
void AppendSinX(Bytes& s)
{
    s.U16(141).U8(tkSin).F64(1.0);
    // A zero word stands for an absent child. The argument of a function is its right child, so
    // the left one is closed here before x follows.
    s.U16(0);
    s.U16(141).U8(tkX).F64(0.0).U16(0).U16(0);
}

TEST(TermLegacyTest, BinaryRecordWithAndWithoutTypeTag)
{
    for (bool tagged : {true, false}) {
        Bytes s;
        if (tagged)
            s.U16(140);
        // The text names x(A) while the node records hold sin(x). The value 0.5 at 30 therefore
        // shows that the tree comes from the records and the text is only cleaned up and kept.
        const QByteArray text = "sin ( CX(A) )";
        s.U8(tbOkay);
        s.ShortString(text);
        AppendSinX(s);
        TermLegacyReader r(s.b);
        // Starts in radians so that the Deg expected below can only have been set by loading.
        TTBaum t(nullptr, Rad);
        ASSERT_TRUE(t.Load(nullptr, r)) << tagged;
        EXPECT_EQ(r.Pos(), s.b.size());
        EXPECT_EQ(t.status, tbOkay);
        EXPECT_EQ(t.source_str, QStringLiteral("sin(x(A))"));
        EXPECT_EQ(t.AngleMode(), Deg);
        EXPECT_NEAR(Eval(t, 30), 0.5, 1e-12);
    }
}

TEST(TermLegacyTest, ValueStreamRecordAndItsAngleMode)
{
    const struct {
        const char* key;
        AngleModeTyp mode;
    } cases[] = {{"AngleMode", Rad}, {"Other", Deg}, {nullptr, Deg}};
    // The mode is an optional key and number between text and tree. "Other" has no value after it,
    // so the tree's first flag follows at once and must still be read as such; without the right
    // key the term ends up in degrees.
    for (const auto& c : cases) {
        Bytes s;
        s.Int(tbOkay).Str("x*2,5");
        if (c.key) {
            s.Str(c.key);
            if (QByteArray(c.key) == "AngleMode")
                s.Int(Rad);
        }
        // A true flag opens a node, followed by token, value, left and right; a false flag is an
        // absent child. The tree is x times 2.5, so x = 4 gives 10.
        s.Bool(true).Int(tkTimes).Extended(0.0);
        s.Bool(true).Int(tkX).Extended(0.0).Bool(false).Bool(false);
        s.Bool(true).Int(tkNumber).Extended(2.5).Bool(false).Bool(false);
        TermLegacyReader r(s.b);
        TTBaum t(nullptr, Rad);
        ASSERT_TRUE(t.Load32(nullptr, r));
        EXPECT_EQ(r.Pos(), s.b.size());
        EXPECT_EQ(t.AngleMode(), c.mode);
        EXPECT_EQ(t.source_str, QStringLiteral("x*2,5"));
        EXPECT_EQ(Eval(t, 4), 10.0);
    }
}

TEST(TermLegacyTest, ExtendedRealsDecodeExactly)
{
    for (double v : {0.0, 1.0, -2.5, 0.1, 1e300, -1e-300, 3.141592653589793}) {
        Bytes s;
        s.Extended(v);
        TermLegacyReader r(s.b);
        // Preset to a value not in the list, so a reader that leaves it untouched fails even for
        // 0.0.
        double out = 7;
        ASSERT_TRUE(r.ReadFloat(out));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(out), std::bit_cast<std::uint64_t>(v)) << v;
    }
}

TEST(TermLegacyTest, BrokenRecordsLeaveAnEmptyTerm)
{
    // Ends right after the token, before the eight value bytes.
    Bytes truncated;
    truncated.U16(140).U8(tbOkay).ShortString("x");
    truncated.U16(141).U8(tkSin);
    // Complete in bytes, with all children closed, so it is refused for what it holds and not for
    // running short.
    Bytes ifNode;
    ifNode.U8(tbOkay).ShortString("if");
    ifNode.U16(141).U8(tkIf).F64(1.0).U16(141).U8(tkTrue).F64(0).U16(0).U16(0).U16(0);
    // Each bracket node opens the next as its right child, which drives the reader down up to 2000
    // levels. The innermost right child is not written, so the record cannot load whatever depth
    // is allowed.
    Bytes deep;
    deep.U8(tbOkay).ShortString("x");
    for (int i = 0; i < 2000; ++i)
        deep.U16(141).U8(tkParen).F64(1.0).U16(0);
    // Announces three characters but supplies one.
    Bytes shortString;
    shortString.U8(tbOkay).U8(3).U8('a');
    for (const Bytes* b : {&truncated, &ifNode, &deep, &shortString}) {
        TermLegacyReader r(b->b);
        TTBaum t(nullptr, Rad);
        EXPECT_FALSE(t.Load(nullptr, r));
        EXPECT_EQ(t.baum, nullptr);
        EXPECT_EQ(t.status, tbEmpty);
    }
    // The node flag is there, but a string stands where the integer token belongs.
    Bytes badKind;
    badKind.Int(tbOkay).Str("x").Bool(true).Str("no token");
    TermLegacyReader r(badKind.b);
    TTBaum t(nullptr, Rad);
    EXPECT_FALSE(t.Load32(nullptr, r));
    EXPECT_EQ(t.baum, nullptr);
}

TEST(TermLegacyTest, LegacyTextDecodesAsWindows1252)
{
    // Bytes 0x80 and 0x9F are where this code page departs from Latin-1; 0xE4 is the same in both.
    EXPECT_EQ(DecodeWindows1252(QByteArray("\x80 \xe4\x9f", 4)), QStringLiteral("\u20ac \u00e4\u0178"));
    EXPECT_EQ(TTBaum::CleanLegacySource(QStringLiteral("2 * Cx(A) + cY( B )")), QStringLiteral("2*x(A)+y(B)"));
}

TEST(TermLegacyTest, OldDegreeTermsBecomeRadianTerms)
{
    InitTermEngine();
    testing::FakeDrawing d;
    d.oldDegrees = true;
    d.Point(QStringLiteral("A"), 0, 0);
    d.Point(QStringLiteral("B"), 1, 0);
    d.Point(QStringLiteral("C"), 0, 1);
    // The count covers conversions, not changes in the text. In cos(arctan(x)) the result of
    // arctan and the argument of cos are both angles, so two conversions are counted, but they
    // cancel and the text stays.
    const struct {
        const char16_t* text;
        bool isAngle;
        const char16_t* converted;
        int rewrites;
    } cases[] = {
        {u"sin(30)", false, u"sin(bogen(30))", 1},
        {u"arcsin(0.5)", false, u"grad(arcsin(0.5))", 1},
        {u"w(B;A;C)", true, u"w(B;A;C)", 2},
        {u"cos(arctan(x))", false, u"cos(arctan(x))", 2},
        {u"30", true, u"bogen(30)", 1},
        {u"if(sin(x) > 0; tan(x); 1)", false, u"if(sin(bogen(x)) > 0; tan(bogen(x)); 1)", 2},
    };
    for (const auto& c : cases) {
        TTBaum t(&d, Deg);
        // The counter lives in the drawing and would otherwise add up over the cases.
        d.oldAngleTermCount = 0;
        EXPECT_EQ(t.ConvertDegreeSource(QString::fromUtf16(c.text), c.isAngle), QString::fromUtf16(c.converted))
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(t.AngleMode(), Rad);
        EXPECT_EQ(d.oldAngleTermCount, c.rewrites) << QString::fromUtf16(c.text).toStdString();
    }
    TTBaum t(&d, Deg);
    t.UpdateDegSourceAndBuildTree(QStringLiteral("sin(30)"), false);
    ASSERT_TRUE(t.is_okay());
    EXPECT_EQ(t.AngleMode(), Rad);
    EXPECT_NEAR(Eval(t, 0), 0.5, 1e-12);

    // Without the old-degrees flag the same call leaves text and mode alone; both ways give 0.5.
    d.oldDegrees = false;
    TTBaum recent(&d, Deg);
    recent.UpdateDegSourceAndBuildTree(QStringLiteral("sin(30)"), false);
    EXPECT_EQ(recent.AngleMode(), Deg);
    EXPECT_EQ(recent.source_str, QStringLiteral("sin(30)"));
    EXPECT_NEAR(Eval(recent, 0), 0.5, 1e-12);
}

} // namespace
} // namespace planora
