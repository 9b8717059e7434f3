// The records of the primitive classes in the second legacy generation (the value stream).
#include "PrimTestUtil.h"

#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "primitives/GCircle.h"
#include "primitives/GCurve.h"
#include "primitives/GIntersection.h"
#include "support/LegacyRecords.h"

#include <cmath>
#include <functional>

namespace primtest {
namespace {

// Writes the common record of an object: number, name, colour, pen, width, shape, status,
// parents, children, last distance, two skipped values, brush.
void CommonRecord(TValueWriter& w, int num, const QString& name, std::initializer_list<int> parents)
{
    // The order of these writes is the record layout itself. Nothing in the stream names a field,
    // so a value added or moved here shifts what the reader takes for the ones behind it.
    w.WriteInteger(num);
    w.WriteString(name);
    w.WriteInteger(0x7F00FF00);   // only the low 24 bits are a colour
    w.WriteInteger(2);
    w.WriteInteger(3);
    w.WriteInteger(7);
    w.WriteInteger(0x3200);
    w.WriteListBegin();
    for (int p : parents)
        w.WriteInteger(p);
    w.WriteListEnd();
    // One child number is written whatever the caller passes, so tests that use this record can
    // expect "99" as the children list.
    w.WriteListBegin();
    w.WriteInteger(99);
    w.WriteListEnd();
    w.WriteFloat(0.5);
    // This 1.0 and the 4 after it are the two values the reader passes over. They must still be
    // written, or the brush 0 behind them would be read from the wrong place.
    w.WriteFloat(1.0);
    w.WriteInteger(4);
    w.WriteInteger(0);
}

// Runs body on a fresh value writer that sits on top of a byte writer, then hands back the bytes.
// Data() is taken after body has returned, so the result holds what body wrote and nothing else.
QByteArray Stream(const std::function<void(TValueWriter&)>& body)
{
    TLegacyWriter lw;
    TValueWriter w(lw);
    body(w);
    return lw.Data();
}

// Reads one object from the start of data and compares the reader's position with the size. A
// field that Load32 leaves unread therefore fails here, even if the values it did read are right.
// The check is an EXPECT, so the object is still returned and the caller's own checks run too.
template <class T>
std::unique_ptr<T> Load(const QByteArray& data, TGeoObjListe* list)
{
    TLegacyReader lr(data);
    TValueReader r(lr);
    auto obj = std::make_unique<T>();
    obj->Load32(r, list);
    EXPECT_EQ(lr.Position(), data.size()) << "the whole record is read";
    return obj;
}

class PrimitiveLegacyTest : public PrimTest {};

TEST_F(PrimitiveLegacyTest, CommonRecordKeepsLinksAsNumbersAndCleansTheName)
{
    const QByteArray data = Stream([](TValueWriter& w) {
        // The name holds two characters that do not survive loading: the double quote comes back
        // as two apostrophes and the euro sign as an underscore, so A"b€c turns into A''b_c.
        CommonRecord(w, 12, QStringLiteral("A\"b\u20ACc"), {3, 4});
        w.WriteFloat(1.5);
        w.WriteFloat(-2.0);
        w.WriteFloat(0.25);   // bound parameter, no optional pairs
        w.WriteListBegin();
        w.WriteListEnd();
    });
    auto P = Load<TGPoint>(data, list.get());
    EXPECT_EQ(P->GeoNum(), 12);
    EXPECT_EQ(P->Name(), QStringLiteral("A''b_c"));
    // 0x7F00FF00 loses its top byte 7F and leaves 0x00FF00.
    EXPECT_EQ(P->MyColour(), 0x00FF00u);
    EXPECT_EQ(P->MyPenStyle(), 2);
    EXPECT_EQ(P->MyLineWidth(), 3);
    EXPECT_EQ(P->MyShape(), 7);
    EXPECT_EQ(P->Status(), 0x3200);
    EXPECT_EQ(P->Parent.GetGeoNumString(), QStringLiteral("3;4"));
    EXPECT_EQ(P->Children.GetGeoNumString(), QStringLiteral("99"));
    EXPECT_DOUBLE_EQ(P->LastDist, 0.5);
    EXPECT_EQ(P->MyBrushStyle(), 0);
    EXPECT_DOUBLE_EQ(P->X, 1.5);
    EXPECT_DOUBLE_EQ(P->Y, -2.0);
    EXPECT_DOUBLE_EQ(P->BoundParam(), 0.25);
    // With no named pairs in the record both steps read as 0, and the number behind the
    // coordinates is taken as the bound parameter.
    EXPECT_DOUBLE_EQ(P->Quant(), 0.0);
    EXPECT_DOUBLE_EQ(P->AniStep(), 0.0);
}

TEST_F(PrimitiveLegacyTest, PointsReadTheOptionalStepsAndTheirFriends)
{
    struct Case {
        int pairs;
        double quant, aniStep;
    };
    // One pair sets Quant and leaves AniStep at 0; two pairs set both. No count is written for
    // them, so the reader has to tell from the stream itself where the pairs end.
    for (const Case c : {Case{1, 0.5, 0.0}, Case{2, 0.5, 0.125}}) {
        const QByteArray data = Stream([&](TValueWriter& w) {
            CommonRecord(w, 5, QStringLiteral("P"), {});
            w.WriteFloat(1);
            w.WriteFloat(2);
            w.WriteString(QStringLiteral("Quant"));
            w.WriteFloat(0.5);
            if (c.pairs == 2) {
                w.WriteString(QStringLiteral("AniStep"));
                w.WriteFloat(0.125);
            }
            // The bound parameter comes after the pairs. Reading 0.75 here, and not 0.5 or 0.125,
            // shows that the pairs were consumed completely.
            w.WriteFloat(0.75);
            w.WriteListBegin();
            w.WriteInteger(8);
            w.WriteInteger(9);
            w.WriteListEnd();
        });
        auto P = Load<TGPoint>(data, list.get());
        EXPECT_DOUBLE_EQ(P->Quant(), c.quant);
        EXPECT_DOUBLE_EQ(P->AniStep(), c.aniStep);
        EXPECT_DOUBLE_EQ(P->BoundParam(), 0.75);
        EXPECT_EQ(P->friends.GetGeoNumString(), QStringLiteral("8;9"));
    }
}

TEST_F(PrimitiveLegacyTest, LinesCirclesAndDoublePointsReadTheirFields)
{
    // Builds the part the line classes and the circle share: the common record and the points (1,
    // 2) and (4, 6). The values in extra are what the class under test adds, so their number and
    // order must match that class.
    auto lineRecord = [](TValueWriter& w, std::initializer_list<double> extra) {
        CommonRecord(w, 20, QStringLiteral("g"), {1, 2});
        for (double v : {1.0, 2.0, 4.0, 6.0})
            w.WriteFloat(v);
        for (double v : extra)
            w.WriteFloat(v);
    };
    // The points differ by (3, 4), so the stored length 5 agrees with their distance.
    auto stick = Load<TGFixLine>(Stream([&](TValueWriter& w) { lineRecord(w, {5.0}); }), list.get());
    EXPECT_DOUBLE_EQ(stick->X2, 4.0);
    EXPECT_DOUBLE_EQ(stick->MyLength, 5.0);
    EXPECT_FALSE(stick->CanCarryTangentPoints());

    auto vec = Load<TGVector>(Stream([&](TValueWriter& w) { lineRecord(w, {1, 2, 3, 4, 3, 4}); }), list.get());
    EXPECT_DOUBLE_EQ(vec->X22, 3.0);
    EXPECT_DOUBLE_EQ(vec->dy, 4.0);

    // The two extra values are the direction (3, 4), of length 5. The normal's first component is
    // then -4 / 5 = -0.8, and tag 0 goes with a usable equation.
    auto free = Load<TGBaseLine>(Stream([&](TValueWriter& w) { lineRecord(w, {3, 4}); }), list.get());
    EXPECT_EQ(free->HesseEq().tag, 0);
    EXPECT_NEAR(free->HesseEq().X, -0.8, 1e-15);   // normal (-dy, dx) / 5
    EXPECT_TRUE(free->DataValid());
    // A direction of (0, 0) has length 0 and gives no normal. The record still loads without an
    // error; the object reports it through DataValid and a tag other than 0.
    auto noDir = Load<TGBaseLine>(Stream([&](TValueWriter& w) { lineRecord(w, {0, 0}); }), list.get());
    EXPECT_FALSE(noDir->DataValid());
    EXPECT_NE(noDir->HesseEq().tag, 0);

    // The radius is the stored 2.5 and not the distance of the two points, which is 5.
    auto circle = Load<TGCircle>(Stream([&](TValueWriter& w) { lineRecord(w, {2.5}); }), list.get());
    EXPECT_DOUBLE_EQ(circle->Y2, 6.0);
    EXPECT_DOUBLE_EQ(circle->Radius, 2.5);

    // A double point is a whole point record, friends list included, followed by the second
    // position, the second status and, if params is set, two parameters.
    auto doubleRecord = [](TValueWriter& w, bool params) {
        CommonRecord(w, 30, QStringLiteral("S"), {1, 2});
        for (double v : {1.0, 2.0, 0.0})   // position, bound parameter
            w.WriteFloat(v);
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteFloat(-1.0);
        w.WriteFloat(3.0);
        w.WriteInteger(0x3000);
        if (params) {
            w.WriteFloat(std::nan(""));
            w.WriteFloat(0.5);
        }
    };
    auto dp = Load<TGDoublePt>(Stream([&](TValueWriter& w) { doubleRecord(w, true); }), list.get());
    EXPECT_DOUBLE_EQ(dp->X_2, -1.0);
    EXPECT_DOUBLE_EQ(dp->Y_2, 3.0);
    EXPECT_EQ(dp->Status2, 0x3000);
    EXPECT_DOUBLE_EQ(dp->tv1, -1.0);   // not a number reads as the default
    EXPECT_DOUBLE_EQ(dp->tv2, 0.5);
    // Without parameters behind it the next object's record follows (here: its class name).
    const QByteArray tail = Stream([&](TValueWriter& w) {
        doubleRecord(w, false);
        w.WriteString(QStringLiteral("TGPoint"));
    });
    TLegacyReader lr(tail);
    TValueReader r(lr);
    TGDoublePt dp2;
    dp2.Load32(r, list.get());
    // The defaults differ: -1 for the first parameter and -2 for the second.
    EXPECT_DOUBLE_EQ(dp2.tv1, -1.0);
    EXPECT_DOUBLE_EQ(dp2.tv2, -2.0);
    // The string must still be there to read. Load32 may look at what follows the status to decide
    // whether parameters exist, but must not consume it, or the next object in a drawing would
    // lose its class name.
    EXPECT_EQ(r.ReadString(), QStringLiteral("TGPoint"));

    TLegacyReader olr(Stream([](TValueWriter& w) {
        w.WriteFloat(0.25);
        w.WriteFloat(-4);
    }));
    TValueReader olv(olr);
    // This record is just two numbers, without the common part, and is returned by value from a
    // static function.
    const TOLPoint op = TOLPoint::Load32(olv);
    EXPECT_DOUBLE_EQ(op.x, 0.25);
    EXPECT_DOUBLE_EQ(op.y, -4.0);
}

TEST_F(PrimitiveLegacyTest, ATruncatedOrMistypedRecordRaisesAStreamError)
{
    const QByteArray full = Stream([](TValueWriter& w) {
        CommonRecord(w, 20, QStringLiteral("k"), {1, 2});
        for (double v : {1.0, 2.0, 4.0, 6.0, 2.5})
            w.WriteFloat(v);
    });
    // The cuts fall near the start, in the middle and one byte before the end. The last one leaves
    // the radius incomplete, so even a single missing byte has to raise the error.
    for (qsizetype cut : {qsizetype(3), full.size() / 2, full.size() - 1}) {
        TLegacyReader lr(full.left(cut));
        TValueReader r(lr);
        TGCircle c;
        EXPECT_THROW(c.Load32(r, list.get()), EStreamError) << cut;
    }
    // The record is long enough to start reading, but a string stands where the object number
    // belongs.
    const QByteArray mistyped = Stream([](TValueWriter& w) { w.WriteString(QStringLiteral("zwölf")); });
    TLegacyReader lr(mistyped);
    TValueReader r(lr);
    TGPoint p;
    EXPECT_THROW(p.Load32(r, list.get()), EStreamError);
}

// The oldest generation: 16-bit numbers, 8-byte reals and tagged object-number lists.
void OldNumberList(TLegacyWriter& w, std::initializer_list<int> nums)
{
    // The head is four 16-bit values: the tag 50, the count and two zeros. Each number then takes
    // two more values, a 152 and the number itself, so a list of n numbers is 8 + 4 * n bytes
    // long.
    w.WriteI16(50);
    w.WriteI16(static_cast<std::int16_t>(nums.size()));
    w.WriteI16(0);
    w.WriteI16(0);
    for (int n : nums) {
        w.WriteI16(152);
        w.WriteI16(static_cast<std::int16_t>(n));
    }
}

void OldCommonRecord(TLegacyWriter& w, int num, int shape, std::uint16_t status)
{
    w.WriteI16(static_cast<std::int16_t>(num));
    w.WriteI16(0);
    WriteStreamStr(w, QStringLiteral("Q"));
    w.WriteI16(2);   // colour index
    w.WriteI16(1);
    w.WriteI16(2);
    // The third value is the stored shape, from which the reader works out both shape and brush.
    for (int s : {9, 8, shape})
        w.WriteI16(static_cast<std::int16_t>(s));
    w.WriteU16(status);
    // Parents have three fixed places here instead of a list. A 0 marks an empty place, so 12, 0,
    // 0 loads as "12".
    for (int p : {12, 0, 0})
        w.WriteI16(static_cast<std::int16_t>(p));
    // 20 is listed twice on purpose: the loaded children are "20;21", without the duplicate.
    OldNumberList(w, {20, 21, 20});
    w.WriteDouble(0.25);
}

TEST_F(PrimitiveLegacyTest, OldestGenerationRecordsOfPointsLinesAndCircles)
{
    struct ShapeCase {
        int stored, shape, brush;
    };
    // For stored values 0 to 3 the lowest bit is the brush and the rest the shape: 3 gives shape 1
    // and brush 1, 2 gives shape 1 and brush 0. The stored 5 does not follow this split; it stays
    // shape 5 and gets brush 1.
    for (const ShapeCase c : {ShapeCase{0, 0, 0}, ShapeCase{1, 0, 1}, ShapeCase{2, 1, 0}, ShapeCase{3, 1, 1},
                              ShapeCase{5, 5, 1}}) {
        TLegacyWriter w;
        OldCommonRecord(w, 7, c.stored, 0x3600);
        w.WriteDouble(1.5);
        w.WriteDouble(-1);
        OldNumberList(w, {3});
        TLegacyReader r(w.Data());
        TGPoint P;
        P.Load(r, list.get());
        EXPECT_EQ(r.Position(), w.Data().size());
        EXPECT_EQ(P.GeoNum(), 7);
        EXPECT_EQ(P.Name(), QStringLiteral("Q"));
        EXPECT_EQ(P.MyColour(), StdColours[2]);
        EXPECT_EQ(P.Status(), 0x3200);   // bit 0x0400 is not kept
        EXPECT_EQ(P.Parent.GetGeoNumString(), QStringLiteral("12"));
        EXPECT_EQ(P.Children.GetGeoNumString(), QStringLiteral("20;21"));
        EXPECT_DOUBLE_EQ(P.Y, -1.0);
        EXPECT_EQ(P.friends.GetGeoNumString(), QStringLiteral("3"));
        EXPECT_EQ(P.MyShape(), c.shape) << c.stored;
        EXPECT_EQ(P.MyBrushStyle(), c.brush) << c.stored;
    }

    TLegacyWriter w;
    OldCommonRecord(w, 8, 0, 0x3200);
    for (double v : {1.0, 2.0, 4.0, 6.0, 2.5})
        w.WriteDouble(v);
    TLegacyReader r(w.Data());
    TGCircle k;
    k.Load(r, list.get());
    EXPECT_DOUBLE_EQ(k.X2, 4.0);
    EXPECT_DOUBLE_EQ(k.Radius, 2.5);
    // The stored shape is 0, which gave the point above brush 0. A circle gets brush 1 from the
    // same value.
    EXPECT_EQ(k.MyBrushStyle(), 1);

    TLegacyWriter wl;
    OldCommonRecord(wl, 9, 0, 0x3200);
    for (double v : {1.0, 2.0, 1.0, 2.0, 0.0, 0.0})   // a free line without direction
        wl.WriteDouble(v);
    TLegacyReader rl(wl.Data());
    TGBaseLine f;
    f.Load(rl, list.get());
    EXPECT_FALSE(f.DataValid());

    // A list without its tag is no list.
    TLegacyWriter bad;
    OldCommonRecord(bad, 10, 0, 0x3200);
    QByteArray data = bad.Data();
    // Counted from the end: 8 bytes for the last distance, 3 entries of 2 values of 2 bytes, then
    // the 8 bytes of the list's head. This lands on the first byte of the tag. A change to the
    // children in OldCommonRecord changes this sum.
    data[data.size() - 8 - 2 * 2 * 3 - 8] = 0;   // the children list's tag 50 becomes 0
    TLegacyReader rb(data);
    TGPoint Q;
    // EXPECT_THROW would check the type alone; the catch is needed to compare the message as well.
    try {
        Q.Load(rb, list.get());
        ADD_FAILURE() << "no stream error";
    } catch (const EStreamError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("ObjektPointerListe erwartet!"));
    }
}

} // namespace
} // namespace primtest
