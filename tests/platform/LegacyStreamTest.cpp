/*
 * Checks the binary stream code from the bottom up: little-endian numbers, 10-byte extended reals,
 * Windows-1252 text, and a value stream in which a kind byte leads each value. Plain numbers carry
 * no type, so they have to be read in the order and width in which they were written. Some tests
 * write and read back, others decode bytes set by hand. Input that is too short or of the wrong
 * kind has to raise EStreamError.
 */
#include "platform/LegacyStream.h"

#include "platform/Errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace planora;

namespace {

// Takes int so that bytes above 127 can stand in the list without a cast where char is signed.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

TEST(LegacyStreamTest, IntegersAndRealsAreLittleEndian)
{
    TLegacyWriter w;
    w.WriteU8(0xAB);
    w.WriteI16(-2);
    w.WriteU16(0xBEEF);
    w.WriteI32(-123456789);
    w.WriteI64(0x0102030405060708LL);
    w.WriteSingle(1.5f);
    w.WriteDouble(-0.1);
    // The low byte comes first: -2 is 0xFFFE and is stored as FE FF.
    EXPECT_EQ(w.Data().left(5), Bytes({0xAB, 0xFE, 0xFF, 0xEF, 0xBE}));
    // The 64-bit number starts at 9, after 1 + 2 + 2 + 4 bytes.
    EXPECT_EQ(w.Data().mid(9, 8), Bytes({8, 7, 6, 5, 4, 3, 2, 1}));

    TLegacyReader r(w.Data());
    EXPECT_EQ(r.ReadU8(), 0xAB);
    EXPECT_EQ(r.ReadI16(), -2);
    EXPECT_EQ(r.ReadU16(), 0xBEEF);
    EXPECT_EQ(r.ReadI32(), -123456789);
    EXPECT_EQ(r.ReadI64(), 0x0102030405060708LL);
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.1);
    EXPECT_TRUE(r.AtEnd());
}

TEST(LegacyStreamTest, ExtendedRealsDecodeByHand)
{
    struct Case {
        QByteArray bytes;
        double value;
    };
    // Eight bytes of mantissa come first, low byte first and with the leading 1 stored, then sign
    // and exponent in two bytes. In the second row the mantissa A0... is 1.25 and C000 holds the
    // minus sign and exponent 0x4000 - 0x3FFF = 1, which gives -1.25 * 2 = -2.5.
    const Case cases[] = {
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}), -2.5},
        {Bytes({0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40}), 3.141592653589793},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0},
        // Beyond the double range: infinity, not a trap or garbage.
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F}), std::numeric_limits<double>::infinity()},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}), -std::numeric_limits<double>::infinity()},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), 0.0}, // far below the smallest double
    };
    for (const Case& c : cases) {
        TLegacyReader r(c.bytes);
        EXPECT_EQ(r.ReadExtended(), c.value) << c.value;
    }
    // Kept out of the table because NaN is unequal even to itself.
    TLegacyReader nan(Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}));
    EXPECT_TRUE(std::isnan(nan.ReadExtended()));

    TLegacyWriter w;
    // An extended real has more mantissa bits and a wider range than a double, so each value has
    // to come back exactly, even 4.9e-324, the smallest double above zero.
    const double values[] = {1.0, -2.5, 0.1, 1e-300, 1e300, 4.9e-324, -0.0, 123456.789,
                             std::numeric_limits<double>::infinity()};
    for (double v : values)
        w.WriteExtended(v);
    EXPECT_EQ(w.Data().left(10), cases[0].bytes);
    TLegacyReader r(w.Data());
    for (double v : values) {
        const double back = r.ReadExtended();
        EXPECT_EQ(back, v);
        // -0.0 == 0.0 is true, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
}

TEST(LegacyStreamTest, ShortAndLyingStreamsRaiseWithoutMoving)
{
    TLegacyReader r(Bytes({1, 2, 3}));
    EXPECT_THROW((void)r.ReadI32(), EStreamError);
    // A failed read consumes nothing, which is why the ReadI16 below still starts at the first
    // byte and gets 01 02, that is 0x0201.
    EXPECT_EQ(r.Position(), 0);
    // The count has to be checked against the bytes left before it is used; a negative one is
    // refused as well.
    EXPECT_THROW((void)r.ReadBytes(1000000000), EStreamError);
    EXPECT_THROW((void)r.ReadBytes(-1), EStreamError);
    // The data has 3 bytes, so 4 lies beyond even the end position.
    EXPECT_THROW(r.SetPosition(4), EStreamError);
    EXPECT_EQ(r.ReadI16(), 0x0201);
    // Two of the three bytes are used up, so one is left where two are needed.
    try {
        (void)r.ReadI16();
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unerwartetes Ende der Daten."));
    }

    // Two 16-bit tags, 150 and 7: the first check passes and moves on, the second meets 7 and
    // raises the text given by the caller.
    TLegacyReader tags(Bytes({150, 0, 7, 0}));
    tags.ExpectTag(150, QStringLiteral("Stift-Daten erwartet!"));
    try {
        tags.ExpectTag(150, QStringLiteral("Stift-Daten erwartet!"));
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Stift-Daten erwartet!"));
    }
}

TEST(LegacyStreamTest, AnsiIsWindows1252)
{
    EXPECT_EQ(DecodeAnsi(Bytes({0x80, 0xE4, 0x9F, 0x41, 0x81})),
              QString::fromUtf16(u"\u20AC\u00E4\u0178A\u0081"));
    // The Cyrillic letter has no place in Windows-1252 and becomes "?".
    EXPECT_EQ(EncodeAnsi(QString::fromUtf16(u"Größe \u20AC \u0416")), Bytes({'G', 'r', 0xF6, 0xDF, 'e', ' ', 0x80, ' ', '?'}));
}

TEST(LegacyStreamTest, ValueStreamRoundTrip)
{
    TLegacyWriter w;
    TValueWriter vw(w);
    vw.WriteListBegin();
    // WriteInteger picks the smallest kind that holds the number: -5 takes 8 bits, 1000 takes 16.
    // 1 << 40 does not fit into 32 bits and is read with ReadInt64 below.
    vw.WriteInteger(-5);
    vw.WriteInteger(1000);
    vw.WriteInteger(-100000);
    vw.WriteInteger(1LL << 40);
    vw.WriteFloat(0.25);
    vw.WriteDouble(-7.5);
    vw.WriteString(QStringLiteral("Kreis ä"));
    // 300 characters are more than a one-byte length can count, so this string gets the long kind.
    vw.WriteString(QString(300, QLatin1Char('x')));
    vw.WriteWString(QString::fromUtf16(u"\u03C6"));
    vw.WriteIdent(QStringLiteral("clRed"));
    vw.WriteBoolean(true);
    vw.WriteBinary(Bytes({1, 2, 3}));
    vw.WriteListEnd();
    // Byte 0 opens the list, 1 is the kind of -5, 2 its value and 3 the kind of 1000.
    EXPECT_EQ(w.Data().at(1), char(TValueKind::Int8));
    EXPECT_EQ(w.Data().at(3), char(TValueKind::Int16));

    TLegacyReader r(w.Data());
    TValueReader vr(r);
    vr.ReadListBegin();
    EXPECT_EQ(vr.ReadInteger(), -5);
    EXPECT_EQ(vr.ReadInteger(), 1000);
    EXPECT_EQ(vr.ReadInteger(), -100000);
    EXPECT_EQ(vr.ReadInt64(), 1LL << 40);
    EXPECT_EQ(vr.ReadFloat(), 0.25);
    EXPECT_EQ(vr.ReadFloat(), -7.5);
    EXPECT_EQ(vr.ReadString(), QStringLiteral("Kreis ä"));
    // NextValue only looks at the kind; the ReadString after it still finds the whole value.
    EXPECT_EQ(vr.NextValue(), TValueKind::LString);
    EXPECT_EQ(vr.ReadString(), QString(300, QLatin1Char('x')));
    EXPECT_EQ(vr.ReadString(), QString::fromUtf16(u"\u03C6"));
    EXPECT_EQ(vr.ReadIdent(), QStringLiteral("clRed"));
    EXPECT_TRUE(vr.ReadBoolean());
    EXPECT_EQ(vr.ReadBinary(), Bytes({1, 2, 3}));
    // EndOfList does not consume the end mark, so ReadListEnd has to follow before the stream is
    // at its end.
    EXPECT_TRUE(vr.EndOfList());
    vr.ReadListEnd();
    EXPECT_TRUE(r.AtEnd());

    // One skip passes over the whole nested list.
    TLegacyReader again(w.Data());
    TValueReader skip(again);
    skip.SkipValue();
    EXPECT_TRUE(again.AtEnd());
}

TEST(LegacyStreamTest, ValueStreamRejectsWrongKindsAndLyingCounts)
{
    using Read = void (*)(TValueReader&);
    // These lambdas capture nothing, so they convert to the plain function pointer kept in each
    // case.
    const Read readInt = [](TValueReader& v) { (void)v.ReadInteger(); };
    const Read readStr = [](TValueReader& v) { (void)v.ReadString(); };
    const Read skip = [](TValueReader& v) { v.SkipValue(); };
    struct Case {
        const char* name;
        QByteArray bytes;
        Read read;
    };
    // A stored length may not be believed before it is compared with the bytes left. The wide
    // string claims 0x40000000 characters of two bytes, or 0x80000000 bytes, which is more than a
    // signed 32-bit number can hold.
    const Case cases[] = {
        {"unknown kind", Bytes({0x7F}), skip},
        {"string where an integer is due", Bytes({6, 1, 'a'}), readInt},
        {"integer where a string is due", Bytes({2, 1}), readStr},
        {"long string beyond the data", Bytes({12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), readStr},
        {"wide string beyond the data", Bytes({18, 0x00, 0x00, 0x00, 0x40, 'a', 0}), readStr},
        {"binary beyond the data", Bytes({10, 0x10, 0, 0, 0, 1}), skip},
        {"empty stream", QByteArray(), readInt},
        {"truncated int32", Bytes({4, 1, 2}), readInt},
        {"list never closed", Bytes({1, 2, 5}), skip},
    };
    for (const Case& c : cases) {
        TLegacyReader r(c.bytes);
        TValueReader vr(r);
        EXPECT_THROW(c.read(vr), EStreamError) << c.name;
    }
}
