// The legacy records of the lines at a given angle, the circle with a term radius and the points
// given by coordinates, from byte fixtures built here: both generations, the term's type code,
// short records.
#include "PrimTestUtil.h"

#include "math/TermNode.h"
#include "math/TermTree.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support/LegacyRecords.h"

#include <functional>

namespace primtest {
namespace {

// Writes the common part of the oldest generation with a fixed name, status and links, so that the
// tests vary just what follows it.
void Common16(TLegacyWriter& w, int num)
{
    w.WriteI16(std::int16_t(num));
    w.WriteI16(0);
    WriteStreamStr(w, QStringLiteral("g"));
    for (int v : {1, 0, 1, 0, 0, 0})
        w.WriteI16(std::int16_t(v));
    w.WriteU16(0x3200);
    // The third parent place is empty, hence the expected "3;4" after loading.
    for (int p : {3, 4, 0})
        w.WriteI16(std::int16_t(p));
    // An empty children list still has its full head: the tag, the count 0 and two zeros.
    for (int v : {int(TagObjectList), 0, 0, 0})
        w.WriteI16(std::int16_t(v));
    w.WriteDouble(1e300);
}

// The term "2.5" of the oldest generation, introduced by code.
void Term16(TLegacyWriter& w, int code)
{
    // The loaders accept 140 here and refuse 141, which is why the code is a parameter.
    w.WriteI16(std::int16_t(code));
    w.WriteU8(tbOkay);
    QByteArray text("2.5");
    // The text sits in a field of fixed size behind its length byte: for "2.5" the length is 3,
    // then come the 3 characters and 252 zero bytes. The padding has to be written, or the tree
    // behind it would be read from inside the field.
    w.WriteU8(std::uint8_t(text.size()));
    w.WriteBytes(text + QByteArray(255 - text.size(), '\0'));
    w.WriteI16(141);
    w.WriteU8(tkNumber);
    w.WriteDouble(2.5);
    w.WriteI16(0);
    w.WriteI16(0);
}

void Common32(TValueWriter& w, int num)
{
    w.WriteInteger(num);
    w.WriteString(QStringLiteral("g"));
    for (int v : {0, 0, 1, 0, 0x3200})
        w.WriteInteger(v);
    w.WriteListBegin();
    w.WriteInteger(3);
    w.WriteInteger(4);
    w.WriteListEnd();
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteFloat(1e300);
    w.WriteFloat(0.0);
    w.WriteInteger(0);
    w.WriteInteger(1);
}

// The same term in the value stream: a state, the text, then the tree as one number node. A true
// comes before the node and two falses after it, where the 16-bit form has 141 and two zeros. A
// negative value is also a single number node.
void Term32(TValueWriter& w, double value = 2.5)
{
    w.WriteInteger(tbOkay);
    w.WriteString(QString::number(value));
    w.WriteBoolean(true);
    w.WriteInteger(tkNumber);
    w.WriteFloat(value);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
}

// The common part, four coordinates and a fifth value (the angle or the radius).
QByteArray Record16(int code, bool withTerm)
{
    // The stored fifth value is 0.75 while the term says 2.5. The difference lets a test see which
    // of the two a loaded object holds. Without a term, code is not used and the record is that of
    // a fixed-angle line.
    TLegacyWriter w;
    Common16(w, 20);
    for (double v : {1.0, 2.0, 3.0, 4.0, 0.75})
        w.WriteDouble(v);
    if (withTerm)
        Term16(w, code);
    return w.Data();
}

QByteArray Record32(bool withTerm)
{
    TLegacyWriter lw;
    TValueWriter w(lw);
    Common32(w, 21);
    for (double v : {1.0, 2.0, 3.0, 4.0, 0.75})
        w.WriteFloat(v);
    if (withTerm)
        Term32(w);
    return lw.Data();
}

// A point record of the second generation at (1.5, -2) without steps or friends, then what
// the kind adds.
QByteArray PointRecord32(const std::function<void(TValueWriter&)>& extra)
{
    TLegacyWriter lw;
    TValueWriter w(lw);
    Common32(w, 22);
    w.WriteFloat(1.5);
    w.WriteFloat(-2.0);
    w.WriteFloat(0.0);
    w.WriteListBegin();
    w.WriteListEnd();
    // The extra values go in before the bytes are taken, straight behind the empty friends list.
    extra(w);
    return lw.Data();
}

class TermLineLegacyTest : public PrimTest {
protected:
    // Loads the record cut to each length from 0 up to one byte short of the whole, and expects a
    // stream error each time. A new object is made for every cut, so nothing read by a failed load
    // reaches the next one. The data must end with a required value: with an optional tail, a
    // shorter record would load and the check would fail.
    template <class T>
    void ExpectEveryCutFails(const QByteArray& data, bool valueStream)
    {
        for (qsizetype n = 0; n < data.size(); ++n) {
            TLegacyReader lr(data.left(n));
            T obj;
            if (valueStream) {
                TValueReader r(lr);
                EXPECT_THROW(obj.Load32(r, list.get()), EStreamError) << "cut at " << n;
            } else {
                EXPECT_THROW(obj.Load(lr, list.get()), EStreamError) << "cut at " << n;
            }
        }
    }
};

TEST_F(TermLineLegacyTest, FixedAngleLineKeepsItsAngle)
{
    for (bool valueStream : {false, true}) {
        // The code 0 has no effect, as no term is written.
        const QByteArray data = valueStream ? Record32(false) : Record16(0, false);
        TLegacyReader lr(data);
        TGDirLine g;
        if (valueStream) {
            TValueReader r(lr);
            g.Load32(r, list.get());
        } else {
            g.Load(lr, list.get());
        }
        EXPECT_TRUE(lr.AtEnd()) << valueStream;
        EXPECT_DOUBLE_EQ(g.X2, 3.0);
        EXPECT_DOUBLE_EQ(g.dAngle, 0.75);
        EXPECT_EQ(g.Parent.GetGeoNumString(), QStringLiteral("3;4"));
    }
}

TEST_F(TermLineLegacyTest, TermLineAndCircleReadTheirTerms)
{
    // The line and the circle read the very same bytes. The layouts agree, and the fifth number is
    // the angle for one and the radius for the other.
    for (bool valueStream : {false, true}) {
        const QByteArray data = valueStream ? Record32(true) : Record16(140, true);
        TGXLine g;
        TGXCircle k;
        {
            // Loading uses up the reader, so the circle below starts again with its own. The value
            // reader works on top of lr, so lr.AtEnd() answers for both generations; when the old
            // form is loaded, r stays idle.
            TLegacyReader lr(data);
            TValueReader r(lr);
            valueStream ? g.Load32(r, list.get()) : g.Load(lr, list.get());
            EXPECT_TRUE(lr.AtEnd());
        }
        {
            TLegacyReader lr(data);
            TValueReader r(lr);
            valueStream ? k.Load32(r, list.get()) : k.Load(lr, list.get());
            EXPECT_TRUE(lr.AtEnd());
        }
        // Both hold the stored 0.75 and not the term's 2.5: loading does not evaluate the term.
        EXPECT_DOUBLE_EQ(g.dAngle, 0.75);
        EXPECT_DOUBLE_EQ(k.Radius, 0.75);
        for (OwnedTerm* t : {&g.WTerm(), &k.RTerm()}) {
            EXPECT_EQ(t->Term().source_str, QStringLiteral("2.5")) << valueStream;
            EXPECT_NE(t->Term().baum, nullptr);
        }
    }
}

TEST_F(TermLineLegacyTest, TermPointReadsBothTermsAndFixedPointSkipsItsOldValues)
{
    // The term for x comes first, then the one for y. The different values 2.5 and -1.25 would
    // show if they were swapped.
    const QByteArray xp = PointRecord32([](TValueWriter& w) {
        Term32(w, 2.5);
        Term32(w, -1.25);
    });
    {
        TLegacyReader lr(xp);
        TValueReader r(lr);
        TGXPoint P;
        P.Load32(r, list.get());
        EXPECT_TRUE(lr.AtEnd());
        EXPECT_DOUBLE_EQ(P.X, 1.5);
        EXPECT_EQ(P.Parent.GetGeoNumString(), QStringLiteral("3;4"));
        EXPECT_EQ(P.XTerm().Term().source_str, QStringLiteral("2.5"));
        EXPECT_EQ(P.YTerm().Term().source_str, QStringLiteral("-1.25"));
        EXPECT_NE(P.YTerm().Term().baum, nullptr);
    }
    ExpectEveryCutFails<TGXPoint>(xp, true);
    {
        // The oldest generation knew no term point.
        TLegacyWriter w;
        Common16(w, 5);
        TLegacyReader lr(w.Data());
        TGXPoint P;
        EXPECT_THROW(P.Load(lr, list.get()), EStreamError);
    }

    // The 7 and 8 behind the point are old values the loader passes over; the position must stay
    // (1.5, -2).
    const QByteArray cp32 = PointRecord32([](TValueWriter& w) {
        w.WriteFloat(7.0);
        w.WriteFloat(8.0);
    });
    TLegacyWriter w16;
    Common16(w16, 6);
    for (double v : {1.5, -2.0})
        w16.WriteDouble(v);
    // The old point record has no bound parameter, so the friends list follows the coordinates
    // directly.
    w16.WriteI16(std::int16_t(TagObjectList));
    for (int v : {0, 0, 0})
        w16.WriteI16(std::int16_t(v));
    for (double v : {7.0, 8.0})
        w16.WriteDouble(v);
    for (bool valueStream : {false, true}) {
        const QByteArray data = valueStream ? cp32 : w16.Data();
        TLegacyReader lr(data);
        TValueReader r(lr);
        TGCoordPt P;
        valueStream ? P.Load32(r, list.get()) : P.Load(lr, list.get());
        EXPECT_TRUE(lr.AtEnd()) << valueStream;
        EXPECT_DOUBLE_EQ(P.X, 1.5);
        EXPECT_DOUBLE_EQ(P.Y, -2.0);
        // Some of these cuts fall inside the 7 and the 8. Although the loader drops those values,
        // they must be present in full.
        ExpectEveryCutFails<TGCoordPt>(data, valueStream);
    }
}

TEST_F(TermLineLegacyTest, TermWithoutItsTypeCodeIsRefused)
{
    // The record is complete and differs from a good one just in the term's code, 141 instead of
    // 140, so the error cannot come from a short stream.
    const QByteArray data = Record16(141, true);
    for (const auto& load : std::initializer_list<std::function<void(TLegacyReader&)>>{
             [&](TLegacyReader& r) { TGXLine g; g.Load(r, list.get()); },
             [&](TLegacyReader& r) { TGXCircle k; k.Load(r, list.get()); }}) {
        TLegacyReader r(data);
        try {
            load(r);
            ADD_FAILURE() << "no stream error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("TermObjekt erwartet!"));
        }
    }
}

TEST_F(TermLineLegacyTest, ShortRecordsRaiseStreamErrors)
{
    // The flag must fit the record: false for the 16-bit form, which goes through Load, and true
    // for the value stream, which goes through Load32.
    ExpectEveryCutFails<TGXLine>(Record16(140, true), false);
    ExpectEveryCutFails<TGXCircle>(Record16(140, true), false);
    ExpectEveryCutFails<TGXLine>(Record32(true), true);
    ExpectEveryCutFails<TGXCircle>(Record32(true), true);
}

} // namespace
} // namespace primtest
