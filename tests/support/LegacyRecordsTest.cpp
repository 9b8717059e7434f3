/*
 * Feeds hand-built byte streams and texts to the readers of old drawing records and compares
 * values, stream positions and error messages. Small helpers turn integer lists, computed images
 * and BMP encodings into input, so that expected results can be worked out from the bytes in the
 * test itself. Positions matter as much as values, because one record starts where the one before
 * it ended. Broken input has to end in EStreamError, EConvertError or a result of 1, depending on
 * the reader, and several tests also check that the caller's image or stream position is as it was
 * before.
 */
#include "support/LegacyRecords.h"

#include "platform/Errors.h"

#include <QBuffer>
#include <QImage>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace planora;

namespace legacy_test {

// A small class tree with its own root for the registry and applet checks. The class names matter:
// ClassTables expects code 10 to lead to TGPoint and code 19 to TGeoObj, so renaming a class here
// breaks the lookup.
class TGeoObj {
    PLANORA_ROOT_CLASS(TGeoObj)
public:
    virtual ~TGeoObj() = default;
};
class TGPoint : public TGeoObj {
    PLANORA_CLASS(TGPoint, TGeoObj)
};
class TGOLCircle : public TGeoObj {
    PLANORA_CLASS(TGOLCircle, TGeoObj)
};
// Sits one level below TGOLCircle, so that the refusal by IsAppletSupported is checked for a
// derived class as well as for its base.
class TGMyLocusCircle : public TGOLCircle {
    PLANORA_CLASS(TGMyLocusCircle, TGOLCircle)
};

} // namespace legacy_test

namespace {

// Narrows each int to one byte, so 0xF6 becomes the single byte F6 and zeros can stand anywhere in
// the data. A value above 255 would lose its upper bits without notice.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Each colour channel follows its own formula in x and y, so swapped axes, flipped rows or
// exchanged channels change the picture. Pixel (1, 2) gets red 37, green 106 and blue 33.
QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, ((x + y) * 11) & 255));
    return img;
}

// The buffer writes straight into the local array, which is therefore complete when save returns.
// Tests use these bytes as the reference for both the size and the content of an encoded picture.
QByteArray BmpBytes(const QImage& img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

// The size is asserted first, as pixel() needs coordinates inside both images. The mask drops the
// top byte, because alpha may differ after decoding. A failed ASSERT leaves this helper but not
// the calling test.
void ExpectSameImage(const QImage& a, const QImage& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y) & 0xFFFFFF, b.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

// Puts four bytes together with the lowest first: C4 0E 00 00 gives 0x0EC4 = 3780. The cast to
// unsigned char stops bytes from 0x80 up from spreading their sign into the higher bits. The
// caller must make sure that pos + 3 lies inside the array.
std::uint32_t U32At(const QByteArray& b, int pos)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(b[pos + i])) << (8 * i);
    return v;
}

} // namespace

// A string record is a 16-bit count, low byte first, and then one byte per character. However much
// of the text is kept, reading has to end at count + 2, or the next record would be read from the
// middle of this one.
TEST(LegacyRecordsTest, StreamStringsStayInStep)
{
    TLegacyWriter w;
    WriteStreamStr(w, QStringLiteral("TARVIK 3.8"));
    // The length 12 is given because the zero high byte of the count would end a plain C string: 2
    // count bytes and 10 characters.
    EXPECT_EQ(w.Data(), QByteArray("\x0A\x00TARVIK 3.8", 12));

    // A maxLen of 0 sets no field width, which leaves the general limit of 255 characters; endPos
    // is the position expected after the read.
    struct Case {
        const char* name;
        QByteArray bytes;
        int maxLen;
        QString text;
        qsizetype endPos;
    };
    // The bytes 2C 01 are 0x012C = 300, so 255 characters are kept and 45 skipped.
    QByteArray longRecord = Bytes({0x2C, 0x01}) + QByteArray(300, 'y');
    const Case cases[] = {
        {"empty with fixed width", Bytes({0, 0, 'A', 'B'}), 10, QString(), 2},
        {"plain", Bytes({5, 0}) + "Hallo" + "!", 0, QStringLiteral("Hallo"), 7},
        {"longer than 255: rest skipped", longRecord, 0, QString(255, QLatin1Char('y')), 302},
        {"longer than the field: rest skipped", Bytes({12, 0}) + "TARVIK 3.8xx", 10, QStringLiteral("TARVIK 3.8"), 14},
        {"shorter than the field", Bytes({3, 0}) + "3.8" + "next", 10, QStringLiteral("3.8"), 5},
        {"ANSI characters", Bytes({5, 0, 'G', 'r', 0xF6, 0xDF, 'e'}), 0, QStringLiteral("Größe"), 7},
    };
    for (const Case& c : cases) {
        TLegacyReader r(c.bytes);
        // The old content makes the case with count 0 meaningful: the reader has to overwrite the
        // text, not just leave it alone.
        QString text = QStringLiteral("old");
        ReadStreamStr(r, c.maxLen, text);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(r.Position(), c.endPos) << c.name;
    }

    // A count beyond the data: a stream error, nothing read.
    TLegacyReader lying(Bytes({50, 0, 'a', 'b', 'c'}));
    QString text;
    EXPECT_THROW(ReadStreamStr(lying, 0, text), EStreamError);
    // FE FF is 0xFFFE with the low byte first, which is -2 as a signed 16-bit number.
    EXPECT_EQ(ReadStreamSmallInt(*std::make_unique<TLegacyReader>(Bytes({0xFE, 0xFF}))), -2);
}

// Both tables go into one stream and are loaded in the order of writing, so the brush table can be
// found only if the pen table stops exactly behind its last entry. A table starts with three
// 16-bit words, the first being the count; 0xAAAA and 0xBBBB show that the other two do not
// disturb the load.
TEST(LegacyRecordsTest, PenAndBrushTables)
{
    TLegacyWriter w;
    w.WriteU16(2);
    w.WriteU16(0xAAAA);
    w.WriteU16(0xBBBB);
    // A pen entry takes 12 bytes: tag, style, width, one more 16-bit word and a 32-bit colour.
    // Style 2 has to come out as psDot and style 6 as psSolid.
    for (auto [style, width, colour] : {std::tuple{2, 1, 0x0000FFu}, std::tuple{6, 3, 0x123456u}}) {
        w.WriteU16(TagPen);
        w.WriteI16(std::int16_t(style));
        w.WriteI16(std::int16_t(width));
        w.WriteI16(0);
        w.WriteU32(colour);
    }
    w.WriteU16(1);
    w.WriteU16(0);
    w.WriteU16(0);
    // A brush entry takes 10 bytes, with the colour before the hatch. The values 2 and 4 around
    // the colour together give bsCross.
    w.WriteU16(TagBrush);
    w.WriteI16(2);
    w.WriteU32(0x00FF00);
    w.WriteI16(4);

    TLegacyReader r(w.Data());
    const TStiftListe pens = TStiftListe::Load(r);
    ASSERT_EQ(pens.Items.size(), 2u);
    EXPECT_EQ(pens.Items[0]->Daten.Style, 2);
    EXPECT_EQ(pens.Items[0]->PenHandle, (TPen{0x0000FF, 1, psDot}));
    EXPECT_TRUE(pens.Items[0]->is_used);
    EXPECT_EQ(pens.Items[1]->Daten.Width.x, 3);
    EXPECT_EQ(pens.Items[1]->PenHandle.Style, psSolid); // inside-frame pen
    const TPinselListe brushes = TPinselListe::Load(r);
    ASSERT_EQ(brushes.Items.size(), 1u);
    EXPECT_EQ(brushes.Items[0]->Daten.Hatch, 4);
    EXPECT_EQ(brushes.Items[0]->BrushHandle, (TBrush{0x00FF00, bsCross}));
    EXPECT_TRUE(r.AtEnd());
    // The list is const, but its items are reached through pointers, so Done can still release the
    // pen of an entry.
    pens.Items[0]->Done();
    EXPECT_FALSE(pens.Items[0]->HasPen);

    // With a count of 0 the load still takes the three header words, 6 bytes, and leaves the 99 to
    // whoever reads next.
    TLegacyReader empty(Bytes({0, 0, 1, 2, 3, 4, 99}));
    EXPECT_TRUE(TPinselListe::Load(empty).Items.empty());
    EXPECT_EQ(empty.Position(), 6);
}

// The message is compared as well as the type, since it tells a wrong tag from data that end too
// early. That is why the test catches the exception itself and does not use EXPECT_THROW.
TEST(LegacyRecordsTest, BrokenTablesRaiseStreamErrors)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool pens;
        QString message;
    };
    // One acceptable pen entry with tag 150, style 0 and width 1. Its first 7 bytes end in the
    // middle of the fourth word, and a count of 0xFFFF in front of it claims 65535 entries where
    // one follows.
    const QByteArray penEntry = Bytes({150, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    const Case cases[] = {
        {"wrong pen tag", Bytes({1, 0, 0, 0, 0, 0, 151, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), true,
         QStringLiteral("Stift-Daten erwartet!")},
        {"wrong brush tag", Bytes({1, 0, 0, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false,
         QStringLiteral("Pinsel-Daten erwartet!")},
        {"count beyond the data", Bytes({0xFF, 0xFF, 0, 0, 0, 0}) + penEntry, true,
         QStringLiteral("Unerwartetes Ende der Daten.")},
        {"truncated entry", Bytes({1, 0, 0, 0, 0, 0}) + penEntry.left(7), true,
         QStringLiteral("Unerwartetes Ende der Daten.")},
        {"truncated header", Bytes({1, 0, 0}), false, QStringLiteral("Unerwartetes Ende der Daten.")},
    };
    for (const Case& c : cases) {
        TLegacyReader r(c.bytes);
        try {
            if (c.pens)
                (void)TStiftListe::Load(r);
            else
                (void)TPinselListe::Load(r);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
    }
}

// A code leads to a class name and, through a registry, to a class. The codes 0 and -7 show that
// the name falls back to the root class TGeoObj and is not null.
TEST(LegacyRecordsTest, ClassTables)
{
    struct Case { int code; const char* name; };
    for (const Case c : {Case{10, "TGPoint"}, Case{19, "TGeoObj"}, Case{21, "TGaugePoint"}, Case{43, "TGXCircle"},
                         Case{61, "TGLocLine"}, Case{91, "TGNumberObj"}, Case{0, "TGeoObj"}, Case{-7, "TGeoObj"}})
        EXPECT_STREQ(ClassNameOfLegacyTypeCode(c.code), c.name) << c.code;

    ClassRegistry<legacy_test::TGeoObj> registry;
    registry.Register<legacy_test::TGeoObj>();
    registry.Register<legacy_test::TGPoint>();
    // Comparing addresses proves that the lookup hands out the info object of the class itself,
    // not an equal copy.
    EXPECT_EQ(ClassOfLegacyTypeCode(10, registry), &legacy_test::TGPoint::StaticClassInfo());
    EXPECT_EQ(ClassOfLegacyTypeCode(19, registry), &legacy_test::TGeoObj::StaticClassInfo());
    EXPECT_EQ(ClassOfLegacyTypeCode(41, registry), nullptr); // not registered here

    EXPECT_TRUE(IsAppletSupported(legacy_test::TGPoint()));
    EXPECT_FALSE(IsAppletSupported(legacy_test::TGOLCircle()));
    EXPECT_FALSE(IsAppletSupported(legacy_test::TGMyLocusCircle()));
}

// The text is first decoded by hand with zlib and only then given to HexStrToBitmap. A round trip
// alone would not notice a layout error that writer and reader have in common.
TEST(LegacyRecordsTest, HexBitmapRoundTripAndLayout)
{
    const QImage img = Pattern(13, 7);
    // The writer appends to its argument, so text already there must survive. The seven characters
    // of the prefix are cut off again before the layout is checked.
    QString text = QStringLiteral("prefix:");
    BitmapToHexStr(img, text);
    ASSERT_TRUE(text.startsWith(QStringLiteral("prefix:")));
    text = text.mid(7);
    const QByteArray bmp = BmpBytes(img);
    // The number in front of the semicolon is the size of the unpacked BMP, which a reader needs
    // before it can unpack.
    EXPECT_TRUE(text.startsWith(QString::number(bmp.size()) + QStringLiteral(";\r\n")));

    // Layout: groups of 8 upper-case digits, CR LF after every 11th group, the last group of
    // filler is zero beyond the end of the zlib data.
    const QStringList lines = text.mid(text.indexOf(QLatin1Char('\n')) + 1).split(QStringLiteral("\r\n"));
    QString hex;
    for (int i = 0; i < lines.size(); ++i) {
        // Eleven groups of 8 digits make 88. The last line is left out, as it may be shorter.
        if (i + 1 < lines.size()) {
            EXPECT_EQ(lines[i].size(), 88) << i;
        }
        for (QChar ch : lines[i])
            EXPECT_TRUE(ch.isDigit() || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F')));
        hex += lines[i];
    }
    ASSERT_EQ(hex.size() % 8, 0);
    QByteArray data;
    for (int i = 0; i < hex.size(); i += 8) {
        // Eight digits form one 32-bit number whose lowest byte comes first in the data: 04030201
        // stands for the bytes 01 02 03 04.
        const std::uint32_t word = hex.mid(i, 8).toUInt(nullptr, 16);
        for (int k = 0; k < 4; ++k)
            data.append(char(word >> (8 * k)));
    }
    QByteArray out(bmp.size(), 0);
    // Zeroed because inflateInit reads the allocator fields; null there selects zlib's own
    // allocator.
    z_stream zs{};
    ASSERT_EQ(inflateInit(&zs), Z_OK);
    zs.next_in = reinterpret_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    // The output buffer has exactly the stated size, so Z_STREAM_END proves that the number in the
    // text is right.
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    const auto used = qsizetype(zs.total_in);
    inflateEnd(&zs);
    EXPECT_EQ(out, bmp);
    // At least one filler byte follows the zlib data. With 9 bytes used there are 9 / 4 + 1 = 3
    // words and 3 filler bytes; with 8 used there are also 3 words, and 4 filler bytes.
    EXPECT_EQ(data.size() / 4, used / 4 + 1);
    EXPECT_EQ(data.mid(used), QByteArray(data.size() - used, 0));

    QImage back;
    // The groups are joined here without line breaks, which shows that the reader does not depend
    // on them.
    HexStrToBitmap(QString::number(bmp.size()) + QStringLiteral(";\r\n") + hex, back);
    ExpectSameImage(back, img);
}

// Text that cannot be parsed gives EConvertError; text in the right form whose data do not fit the
// stated size, or cannot be unpacked, gives EStreamError.
TEST(LegacyRecordsTest, LyingHexBitmapsAreRefused)
{
    const QImage img = Pattern(5, 5);
    QString good;
    BitmapToHexStr(img, good);
    // The body keeps its semicolon, so a case can put another number in front of it, and
    // body.mid(1) removes the separator.
    const qsizetype semi = good.indexOf(QLatin1Char(';'));
    const qint64 size = good.left(semi).toLongLong();
    const QString body = good.mid(semi);

    struct Case {
        const char* name;
        QString text;
        bool convertError;
    };
    const Case cases[] = {
        {"size too large", QString::number(size + 1) + body, false},
        {"size too small", QString::number(size - 1) + body, false},
        {"size absurd", QStringLiteral("1000000000000") + body, false},
        {"no separator", body.mid(1), true},
        {"size not a number", QStringLiteral("12a") + body, true},
        {"not hexadecimal", QString::number(size) + QStringLiteral(";\r\n0000ZZ00"), true},
        {"not zlib data", QString::number(size) + QStringLiteral(";\r\n0123456789ABCDEF"), false},
        {"truncated data", QString::number(size) + body.left(body.size() / 2), false},
    };
    for (const Case& c : cases) {
        // The 2 x 2 image differs in size from the 5 x 5 source, so a refused text that still
        // replaced the caller's image would show.
        QImage out = Pattern(2, 2);
        if (c.convertError)
            EXPECT_THROW(HexStrToBitmap(c.text, out), EConvertError) << c.name;
        else
            EXPECT_THROW(HexStrToBitmap(c.text, out), EStreamError) << c.name;
        EXPECT_EQ(out.size(), QSize(2, 2)) << c.name;
    }
}

// A result of 0 means that the value was used up, even when count 0 brings no picture. A result of
// 1 means that nothing was taken, so a caller can read the same value in another way.
TEST(LegacyRecordsTest, BitmapsInComponentStreams)
{
    const QImage img = Pattern(6, 4);
    const QByteArray bmp = BmpBytes(img);
    // A BMP header that claims 100000 x 100000 pixels.
    QByteArray huge = bmp;
    // A BMP holds its width at offset 18 and its height at 22, 32 bits each with the low byte
    // first. 100000 is 0x0186A0 and becomes A0 86 01 00.
    for (int off : {18, 22})
        for (int i = 0; i < 4; ++i)
            huge[off + i] = char((100000 >> (8 * i)) & 0xFF);

    struct Case {
        const char* name;
        QByteArray stream;
        int result;
        bool loaded;
    };
    // Count and payload are given separately so that a case can claim more bytes than it supplies.
    auto withCount = [](std::int32_t n, const QByteArray& payload) {
        TLegacyWriter w;
        TValueWriter(w).WriteInteger(n);
        w.WriteBytes(payload);
        return w.Data();
    };
    TLegacyWriter str;
    TValueWriter(str).WriteString(QStringLiteral("kein Bild"));
    const Case cases[] = {
        {"picture", withCount(std::int32_t(bmp.size()), bmp), 0, true},
        {"count 0", withCount(0, QByteArray()), 0, false},
        {"not an integer", str.Data(), 1, false},
        {"count beyond the data", withCount(std::int32_t(bmp.size()) + 100, bmp), 1, false},
        {"not a picture", withCount(16, QByteArray(16, 'x')), 1, false},
        {"picture too large", withCount(std::int32_t(huge.size()), huge), 1, false},
        {"empty stream", QByteArray(), 1, false},
    };
    for (const Case& c : cases) {
        TLegacyReader r(c.stream);
        TValueReader vr(r);
        QImage out;
        EXPECT_EQ(LoadBitmapFromReader(vr, out), c.result) << c.name;
        EXPECT_EQ(!out.isNull(), c.loaded) << c.name;
        // Position 0 is also required where the count could be read and the payload then failed,
        // as with the 16 letters x.
        if (c.result == 1)
            EXPECT_EQ(r.Position(), 0) << c.name;
        else
            EXPECT_TRUE(r.AtEnd()) << c.name;
        if (c.loaded)
            ExpectSameImage(out, img);
    }
}

TEST(LegacyRecordsTest, ResolutionPatches)
{
    QByteArray bmp = BmpBytes(Pattern(4, 4));
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::ReadWrite);
        // Starting away from 0 shows that the patch offsets do not count from the current
        // position.
        buffer.seek(10);
        SetBmpStreamDPI(buffer, 96);
        EXPECT_EQ(buffer.pos(), 0);
    }
    // Offsets 38 and 42 are the horizontal and vertical pixels per metre; the value is rounded,
    // not cut off.
    EXPECT_EQ(U32At(bmp, 38), 3780u); // 96 * 100 / 2.54 = 3779.53
    EXPECT_EQ(U32At(bmp, 42), 3780u);

    // A stream that cannot be written: nothing changes, position 0, no exception.
    const QByteArray before = bmp;
    QBuffer readOnly(&bmp);
    readOnly.open(QIODevice::ReadOnly);
    SetBmpStreamDPI(readOnly, 300);
    EXPECT_EQ(readOnly.pos(), 0);
    EXPECT_EQ(bmp, before);
    readOnly.close();

    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Pattern(8, 8).save(&buffer, "JPEG"));
    }
    // A missing mark gives -1 + 1 = 0, which the assertion catches. Otherwise p stands on the
    // first F of the mark.
    const qsizetype p = jpeg.indexOf("JFIF") + 1;
    ASSERT_GT(p, 0);
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::ReadWrite);
        SetJpegStreamDPI(buffer, 300);
        EXPECT_EQ(buffer.pos(), 0);
    }
    // The units byte lies 7 bytes behind the J, after the mark, its zero byte and two version
    // bytes. Unit 1 means dots per inch, and 300 = 0x012C follows twice with the high byte first,
    // unlike in a BMP.
    EXPECT_EQ(jpeg.mid(p + 6, 5), Bytes({1, 0x01, 0x2C, 0x01, 0x2C}));

    QByteArray noJfif = QByteArray(80, 'a');
    const QByteArray copy = noJfif;
    QBuffer plain(&noJfif);
    plain.open(QIODevice::ReadWrite);
    SetJpegStreamDPI(plain, 300);
    EXPECT_EQ(noJfif, copy);
    EXPECT_EQ(plain.pos(), 0);
}

TEST(LegacyRecordsTest, FileAndDosTimes)
{
    InitTimeZoneInfo();
    // A file time counts steps of 100 ns from 1601-01-01 UTC, and this value is the distance to
    // 1970-01-01. Comparing in UTC keeps the result independent of the machine's time zone.
    const QDateTime epoch = FileTimeToLocalDateTime(116444736000000000ull);
    EXPECT_EQ(epoch.toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()));

    // The date holds the years since 1980, so 45 means 2025, then 4 bits of month and 5 bits of
    // day. The time holds seconds in steps of two, so 15 means 30. The date goes into the upper 16
    // bits.
    const std::uint32_t date = (45u << 9) | (4u << 5) | 12u;   // 2025-04-12
    const std::uint32_t time = (13u << 11) | (45u << 5) | 15u; // 13:45:30
    const QDateTime local = DosDateTimeToLocalDateTime((date << 16) | time);
    EXPECT_EQ(local.date(), QDate(2025, 4, 12));
    EXPECT_EQ(local.time(), QTime(13, 45, 30));
    EXPECT_FALSE(DosDateTimeToLocalDateTime((45u << 9) << 16).isValid()); // month 0
}
