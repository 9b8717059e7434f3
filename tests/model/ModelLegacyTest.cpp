// The legacy records of the model's classes (texts, labels, text boxes, measurements, angles,
// areas, sliders and term objects), read from byte fixtures built here, including short and
// lying ones.
#include "TextObjTestDrawing.h"

#include "math/TermNode.h"
#include "figures/GArea.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "model/LegacyObjRecords.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "support/LegacyRecords.h"
#include "support/RtfToHtml.h"
#include "support/TextHelpers.h"

#include <QBuffer>

namespace {

using namespace textdrawing;

// Two paragraphs in colour 1 of the table, pure red. The label test needs the \par for its line
// break and a colour that differs from the one in the common record.
const QString RedRtf = QStringLiteral("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 Erste\\par Zweite}");

// The common record of the second generation.
void Common32(TValueWriter& w, int num, const QString& name, std::initializer_list<int> parents = {})
{
    // The order of the writes is the format: Load32 takes the values in the same sequence, so a
    // value added or moved here shifts what follows it.
    w.WriteInteger(num);
    w.WriteString(name);
    w.WriteInteger(0x00123456);
    w.WriteInteger(0);
    w.WriteInteger(1);
    w.WriteInteger(0);
    w.WriteInteger(0x3200);
    w.WriteListBegin();
    for (int p : parents)
        w.WriteInteger(p);
    w.WriteListEnd();
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteFloat(1e300);
    w.WriteFloat(0.0);
    w.WriteInteger(0);
    w.WriteInteger(1);
}

// The text part up to the RTF text; integer screen position when intPos.
void TextPart32(TValueWriter& w, bool intPos, int width, int height, const QString& rtf)
{
    // Both forms lead to pixel (240, 110): the integers name it outright, and 239.6 and 110.4
    // round to it. Only the integer form carries two more floats.
    if (intPos) {
        w.WriteInteger(240);
        w.WriteInteger(110);
        w.WriteFloat(1.0);
        w.WriteFloat(1.0);
    } else {
        w.WriteFloat(239.6);
        w.WriteFloat(110.4);
    }
    w.WriteInteger(width);
    w.WriteInteger(height);
    w.WriteInteger(0);
    w.WriteInteger(0);
    for (bool b : {true, false, false, false})
        w.WriteBoolean(b);
    w.WriteInteger(12);
    w.WriteString(QStringLiteral("Arial"));
    w.WriteString(rtf);
}

// Encodes a white picture with one black pixel as BMP file bytes. Both sides must be at least 2,
// since pixel (1, 1) is set.
QByteArray BmpBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(1, 1, 0xFF000000);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

// Runs body on a fresh value writer and returns the bytes written. Results can be joined with +,
// which is how the tests put raw bitmap bytes between two stretches of values.
QByteArray Bytes32(const std::function<void(TValueWriter&)>& body)
{
    TLegacyWriter lw;
    TValueWriter w(lw);
    body(w);
    return lw.Data();
}

// The common record of the oldest generation with colour index colour.
void Common16(TLegacyWriter& w, int num, int colour)
{
    w.WriteI16(std::int16_t(num));
    w.WriteI16(0);
    WriteStreamStr(w, QStringLiteral("T"));
    w.WriteI16(std::int16_t(colour));
    w.WriteI16(0);
    w.WriteI16(1);
    for (int s = 0; s < 3; ++s)
        w.WriteI16(0);
    w.WriteU16(0x3200);
    // Three parent slots are written whatever the number of parents; 0 marks an empty one, so the
    // label test finds just "3" as its parent list.
    for (int p : {3, 0, 0})
        w.WriteI16(std::int16_t(p));
    w.WriteI16(TagObjectList);
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteDouble(1e300);
}

// Loads a single record and checks where the reader stops: at expectEnd, or at the end of the data
// when that is negative. Reading too little or too much fails here even if the fields look right.
template <class T>
void Read32(T& obj, const QByteArray& data, TGeoObjListe* list, qsizetype expectEnd = -1)
{
    TLegacyReader lr(data);
    TValueReader r(lr);
    obj.Load32(r, list);
    EXPECT_EQ(lr.Position(), expectEnd < 0 ? data.size() : expectEnd);
}

template <class T>
void Read16(T& obj, const QByteArray& data, TGeoObjListe* list)
{
    TLegacyReader lr(data);
    obj.Load(lr, list);
    EXPECT_EQ(lr.Position(), data.size());
}

// Every cut of data before its end raises EStreamError.
template <class T>
void ExpectEveryCutFails(const QByteArray& data, TGeoObjListe* list, bool valueStream, const char* what)
{
    // Lengths run from 0 to one byte short of the record, so empty input is covered and the
    // complete record is left out. The object is new for each cut, so nothing carries over from a
    // failed load.
    for (qsizetype n = 0; n < data.size(); ++n) {
        TLegacyReader lr(data.left(n));
        T obj;
        if (valueStream) {
            TValueReader r(lr);
            EXPECT_THROW(obj.Load32(r, list), EStreamError) << what << ": cut at " << n;
        } else {
            EXPECT_THROW(obj.Load(lr, list), EStreamError) << what << ": cut at " << n;
        }
    }
}

class ModelLegacyTest : public RealDrawing {};

TEST_F(ModelLegacyTest, LabelOfTheSecondGenerationWithBitmapAndOffset)
{
    const QByteArray bmp = BmpBytes(6, 4);
    // The bitmap bytes follow their count directly.
    const QByteArray full = Bytes32([&](TValueWriter& w) {
        Common32(w, 40, QStringLiteral("N"));
        TextPart32(w, true, 50, 20, RedRtf);
        w.WriteString(QStringLiteral("BITMAPDATA"));
        w.WriteInteger(bmp.size());
    }) + bmp + Bytes32([](TValueWriter& w) {
        // The offset is in pixels, and y grows downward on the screen, so -40 becomes +1 cm in
        // sConst: -(-40) / 40 = 1.
        w.WriteFloat(80.0);
        w.WriteFloat(-40.0);
    });
    TGName N;
    Read32(N, full, list.get());
    EXPECT_EQ(N.GeoNum(), 40);
    EXPECT_EQ(N.scrx, 240);
    // Position plus size: 240 + 50 = 290 and 110 + 20 = 130.
    EXPECT_EQ(N.OutRect, TRect(240, 110, 290, 130));
    // Labels take their fixed render size, not the 50 x 20 of the record.
    EXPECT_EQ(N.RenderWin, TGName::NameRenderSize());
    EXPECT_EQ(N.MyColour(), GetRTFTextColor(RedRtf));   // the RTF's colour, not the record's
    // The \par becomes a line break in the HTML, which a label then turns into a blank.
    EXPECT_EQ(N.HTMLText(), HTMLBreaksToBlanks(RTFToHTML(RedRtf)));
    EXPECT_FALSE(N.HTMLText().contains(QStringLiteral("<br")));
    EXPECT_EQ(N.TextBitmap().size(), QSize(6, 4));
    EXPECT_TRUE(N.DataValid());
    EXPECT_DOUBLE_EQ(N.rConst, 2.0);   // 80 pixels at 40 pixels per cm
    EXPECT_DOUBLE_EQ(N.sConst, 1.0);
}

TEST_F(ModelLegacyTest, TextBoxOfTheSecondGenerationWithoutTheOptionalTail)
{
    // Real screen coordinates, a lying size, and a string that is not the bitmap marker.
    QByteArray data = Bytes32([](TValueWriter& w) {
        Common32(w, 41, QStringLiteral("T"));
        // The width 1 << 30 must be cut down to MaxLegacyTextExtent and the height -5 raised to 0.
        TextPart32(w, false, 1 << 30, -5, RedRtf);
    });
    // The record ends before "OTHER". The reader has to look at that string to see that no bitmap
    // follows, and must then step back, because it belongs to whatever comes next.
    const qsizetype recordEnd = data.size();
    data += Bytes32([](TValueWriter& w) { w.WriteString(QStringLiteral("OTHER")); });
    TGComment T;
    Read32(T, data, list.get(), recordEnd);
    EXPECT_EQ(T.scrx, 240);
    EXPECT_EQ(T.scry, 110);
    // Derived from the rounded pixel: 239.6 would be 0.4 pixels, or 0.01 cm, off, far outside the
    // tolerance.
    EXPECT_NEAR(T.X, 1.0, 1e-12);   // pixel (240, 110) is (1, 1) cm
    EXPECT_NEAR(T.Y, 1.0, 1e-12);
    EXPECT_EQ(T.OutRect.Width(), TGTextObj::MaxLegacyTextExtent);
    EXPECT_EQ(T.OutRect.Height(), 0);
    EXPECT_EQ(T.MyColour(), clBlack);   // boxes are black whatever the RTF says
    EXPECT_DOUBLE_EQ(T.rConst, 0.0);
    EXPECT_TRUE(T.TextBitmap().isNull());
}

TEST_F(ModelLegacyTest, OldestGenerationTexts)
{
    TLegacyWriter wn;
    Common16(wn, 50, 3);
    // Y is the second value and sConst the fourth. The four integers after them are the sides of
    // the rectangle, not a position and a size.
    for (double v : {1.0, 2.0, 0.5, 0.25})
        wn.WriteDouble(v);
    for (int v : {10, 20, 60, 40})
        wn.WriteI16(std::int16_t(v));
    TGName N;
    Read16(N, wn.Data(), list.get());
    EXPECT_EQ(N.MyColour(), StdColours[3]);   // texts keep the colour of their record
    EXPECT_EQ(N.Parent.GetGeoNumString(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(N.Y, 2.0);
    EXPECT_DOUBLE_EQ(N.sConst, 0.25);
    EXPECT_EQ(N.OutRect, TRect(10, 20, 60, 40));
    EXPECT_EQ(N.RenderWin, TGName::NameRenderSize());
    EXPECT_TRUE(N.DataCanShow());
    EXPECT_TRUE(N.HTMLText().isEmpty());

    TLegacyWriter wc;
    Common16(wc, 51, 99);   // a colour index beyond the table
    // Position, then width and height. 100.4 and 50.6 round to 100 and 51, the width gives 100 +
    // 120 = 220, and the height -3 counts as 0, so top and bottom are both 51.
    wc.WriteDouble(100.4);
    wc.WriteDouble(50.6);
    wc.WriteI16(120);
    wc.WriteI16(-3);
    // Two strings follow. The first is read only to get past it; the second becomes OldText.
    WriteStreamStr(wc, QStringLiteral("dropped"));
    WriteStreamStr(wc, QStringLiteral("{\\rtf1 Kasten}"));
    TGComment C;
    Read16(C, wc.Data(), list.get());
    EXPECT_EQ(C.OutRect, TRect(100, 51, 220, 51));
    EXPECT_EQ(C.RenderWin, TPoint(120, 0));
    EXPECT_EQ(C.OldText, QStringLiteral("{\\rtf1 Kasten}"));
    EXPECT_EQ(C.HTMLText(), RTFToHTML(C.OldText));
    EXPECT_EQ(C.MyColour(), clBlack);

    // Texts from old files get a larger area when they are laid out (boxes in both directions).
    C.AfterLoading(false);
    EXPECT_EQ(C.RenderWin.x, 152);   // round(120 * 1.1) + 20
    // A height of 0 still gets the margin: round(0 * 1.1) + 20.
    EXPECT_EQ(C.RenderWin.y, 20);

    ExpectEveryCutFails<TGName>(wn.Data(), list.get(), false, "label");
    ExpectEveryCutFails<TGComment>(wc.Data(), list.get(), false, "box");
}

TEST_F(ModelLegacyTest, MeasurementRecordsOfBothGenerations)
{
    // The measured value comes first, X2 fourth and dy last. No two numbers are equal, so swapped
    // fields would show.
    const double values[] = {3.5, 1.0, 2.0, 3.0, 4.0, 0.5, -0.5};
    TLegacyWriter w16;
    Common16(w16, 60, 2);
    for (double v : {1.0, 2.0, 0.0, 0.0})
        w16.WriteDouble(v);
    // Four sides of the rectangle, then the two kinds that end up in TypComp.
    for (int v : {1, 2, 3, 4, CG_POINT, CG_CIRCLE})
        w16.WriteI16(std::int16_t(v));
    for (double v : values)
        w16.WriteDouble(v);
    TGDistLine d16;
    Read16(d16, w16.Data(), list.get());

    // In the second generation the owner offset is left out: the kinds that follow are integers
    // and must not be taken for it.
    const QByteArray data32 = Bytes32([&](TValueWriter& w) {
        Common32(w, 61, QStringLiteral("d"));
        TextPart32(w, true, 40, 16, QStringLiteral("{\\rtf1 3,5}"));
        w.WriteInteger(CG_POINT);
        w.WriteInteger(CG_CIRCLE);
        for (double v : values)
            w.WriteFloat(v);
    });
    TGDistLine d32;
    Read32(d32, data32, list.get());

    for (const TGDistLine* d : {&d16, &d32}) {
        EXPECT_EQ(d->TypComp[0], CG_POINT);
        EXPECT_EQ(d->TypComp[1], CG_CIRCLE);
        EXPECT_DOUBLE_EQ(d->value, 3.5);
        EXPECT_DOUBLE_EQ(d->X2, 3.0);
        EXPECT_DOUBLE_EQ(d->dy, -0.5);
        // Zero for different reasons: the oldest record holds 0.0 there, while the newer one has
        // no offset at all.
        EXPECT_DOUBLE_EQ(d->rConst, 0.0);
    }
    EXPECT_EQ(d16.OutRect, TRect(1, 2, 3, 4));
    ExpectEveryCutFails<TGDistLine>(w16.Data(), list.get(), false, "distance, oldest");
    ExpectEveryCutFails<TGDistLine>(data32, list.get(), true, "distance");
}

TEST_F(ModelLegacyTest, AngleRecordsOfBothGenerations)
{
    TLegacyWriter w16;
    Common16(w16, 70, 1);
    // The vertex is the second point, (3, 4), and LegPoint2 the third, (5, 6); the angles and the
    // radius come after the points.
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.1, 0.2, 30.0})
        w16.WriteDouble(v);
    w16.WriteU8(1);
    TGAngle a16;
    Read16(a16, w16.Data(), list.get());

    const QByteArray data32 = Bytes32([](TValueWriter& w) {
        Common32(w, 71, QStringLiteral("alpha"), {1, 2, 3});
        for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.1, 0.2, 30.0})
            w.WriteFloat(v);
        w.WriteBoolean(true);
    });
    TGAngle a32;
    Read32(a32, data32, list.get());
    for (const TGAngle* a : {&a16, &a32}) {
        EXPECT_DOUBLE_EQ(a->Vertex().y, 4.0);
        EXPECT_DOUBLE_EQ(a->LegPoint2().x, 5.0);
        EXPECT_DOUBLE_EQ(a->Angle2, 0.2);
        EXPECT_DOUBLE_EQ(a->Radius, 30.0);
        EXPECT_TRUE(a->Reversed);
    }
    EXPECT_EQ(a32.Parent.GetGeoNumString(), QStringLiteral("1;2;3"));
    ExpectEveryCutFails<TGAngle>(w16.Data(), list.get(), false, "angle, oldest");
    ExpectEveryCutFails<TGAngle>(data32, list.get(), true, "angle");
}

TEST_F(ModelLegacyTest, AreaRecordReadsPatternOrientationAndOperators)
{
    QImage pattern(16, 16, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    pattern.setPixel(2, 3, 0xFF0000FF);
    QByteArray bmp;
    {
        // The block ends the buffer's life, and so closes it, before bmp is used.
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        pattern.save(&buf, "BMP");
    }
    const QByteArray data = Bytes32([&](TValueWriter& w) {
        Common32(w, 80, QStringLiteral("F_1"), {4, 5, 6});
        w.WriteInteger(bmp.size());
    }) + bmp + Bytes32([](TValueWriter& w) {
        w.WriteBoolean(true);
        w.WriteString(QStringLiteral("&-"));
    });
    TGArea A;
    Read32(A, data, list.get());
    // The pattern is cropped to 8 x 8 from the top left corner, not scaled: the pixel at (2, 3)
    // keeps its place, where halving would have moved it to (1, 1).
    EXPECT_EQ(A.BrushBMP.size(), QSize(8, 8));   // whatever the file holds
    EXPECT_EQ(A.BrushBMP.pixel(2, 3) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(A.Orientation);
    // The & of the file is translated to * on loading; the minus stays.
    EXPECT_EQ(A.ops, QStringLiteral("*-"));

    // Areas have no record in the oldest generation.
    TLegacyWriter w16;
    Common16(w16, 81, 0);
    TLegacyReader r16(w16.Data());
    TGArea B;
    EXPECT_THROW(B.Load(r16, list.get()), EStreamError);
}

TEST_F(ModelLegacyTest, SliderAndTermObjectRecordsStartWithTheCommonPart)
{
    const QByteArray slider = Bytes32([](TValueWriter& w) {
        Common32(w, 90, QStringLiteral("s"));
        w.WriteInteger(200);
        w.WriteInteger(150);
        w.WriteInteger(150);
        w.WriteInteger(33);
        // The first of the three floats is the slider's current value.
        for (double v : {2.0, -1.0, 5.0})
            w.WriteFloat(v);
        w.WriteBoolean(true);
    });
    TGNumberObj s;
    Read32(s, slider, list.get());
    EXPECT_EQ(s.GeoNum(), 90);
    EXPECT_EQ(s.Name(), QStringLiteral("s"));
    EXPECT_DOUBLE_EQ(s.Value(), 2.0);

    // A term object: its term record is the number 2.5.
    const QByteArray term = Bytes32([](TValueWriter& w) {
        Common32(w, 91, QStringLiteral("t"));
        w.WriteInteger(200);
        w.WriteInteger(150);
        w.WriteInteger(150);
        w.WriteInteger(33);
        w.WriteBoolean(false);
        w.WriteInteger(tbOkay);
        // The number is stored twice, here as source text and below as the value of the tkNumber
        // entry.
        w.WriteString(QStringLiteral("2.5"));
        w.WriteBoolean(true);
        w.WriteInteger(tkNumber);
        w.WriteFloat(2.5);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
    });
    TGTermObj t;
    Read32(t, term, list.get());
    EXPECT_EQ(t.GeoNum(), 91);
    EXPECT_EQ(t.Term().Term().source_str, QStringLiteral("2.5"));
    ExpectEveryCutFails<TGTermObj>(term, list.get(), true, "term object");

    TLegacyWriter w16;
    Common16(w16, 92, 0);
    // The list type is spelled out because &s and &t point to different classes, from which no
    // common element type could be deduced. The reader is made anew for each object, so both start
    // at the first byte.
    for (TLegacyLoadable* obj : std::initializer_list<TLegacyLoadable*>{&s, &t}) {
        TLegacyReader r16(w16.Data());
        EXPECT_THROW(obj->Load(r16, list.get()), EStreamError);
    }
}

} // namespace
