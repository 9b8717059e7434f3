// Snapshots of a point and their legacy records.
#include "model/PointParams.h"

#include "model/GeoConstants.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "primitives/GPoint.h"

#include <gtest/gtest.h>
#include <functional>

using namespace planora;

namespace {

// Writes point records with the legacy writer, reads them back through the loaders, and carries a
// snapshot from one point to another. Values runs a callback on a fresh writer and hands back the
// bytes, and WriteRecord lays out one record, so a test can append to the data, cut it short or
// frame it as a list. Damaged data has to end in EStreamError, not in a partly filled result.
QByteArray Values(const std::function<void(TValueWriter&)>& body)
{
    TLegacyWriter lw;
    TValueWriter w(lw);
    body(w);
    return lw.Data();
}

// The loader takes the values by position, so this order has to match it: x, y, an ignored value,
// the two parts of the last move, then the status.
void WriteRecord(TValueWriter& w, double x, double y, double dx, double dy, int status)
{
    w.WriteFloat(x);
    w.WriteFloat(y);
    w.WriteFloat(123.0);   // not used
    w.WriteFloat(dx);
    w.WriteFloat(dy);
    w.WriteInteger(status);
}

} // namespace

TEST(PointParamsTest, RecordHoldsSixValuesAndSkipsTheThird)
{
    const QByteArray data = Values([](TValueWriter& w) {
        WriteRecord(w, 1.5, -2.0, 0.25, -0.75, 0x2001);
        w.WriteInteger(77);   // the next record's value stays unread
    });
    TLegacyReader lr(data);
    TValueReader r(lr);
    const TPointParams pp = LoadPointParams32(r);
    EXPECT_DOUBLE_EQ(pp.ppX, 1.5);
    EXPECT_DOUBLE_EQ(pp.ppY, -2.0);
    EXPECT_DOUBLE_EQ(pp.ppLast_dx, 0.25);
    EXPECT_DOUBLE_EQ(pp.ppLast_dy, -0.75);
    EXPECT_EQ(pp.ppFStatus, 0x2001);
    // Reading 77 next proves that the loader consumed exactly six values; had it stopped after
    // five, the status would turn up here.
    EXPECT_EQ(r.ReadInteger(), 77);
}

TEST(PointParamsTest, ShortOrWrongRecordsRaiseStreamErrors)
{
    const QByteArray whole = Values([](TValueWriter& w) { WriteRecord(w, 1, 2, 3, 4, 5); });
    // Cut inside every value and between them.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        // n runs from 0, no data at all, to one byte short of the whole, so even a record that
        // lacks only its last byte must throw.
        TLegacyReader lr(whole.left(n));
        TValueReader r(lr);
        EXPECT_THROW((void)LoadPointParams32(r), EStreamError) << n << " bytes";
    }
    // A text where the status should stand.
    const QByteArray lying = Values([](TValueWriter& w) {
        for (int i = 0; i < 5; ++i)
            w.WriteFloat(i);
        // The five floats before it are well formed, so the error has to come from the type of the
        // sixth value.
        w.WriteString(QStringLiteral("x"));
    });
    TLegacyReader lr(lying);
    TValueReader r(lr);
    EXPECT_THROW((void)LoadPointParams32(r), EStreamError);
}

TEST(PointParamsTest, ListsReadUpToTheEndMarker)
{
    // No record count is written; the reader can tell where the list stops only by the end marker.
    const QByteArray two = Values([](TValueWriter& w) {
        w.WriteListBegin();
        WriteRecord(w, 1, 2, 3, 4, 5);
        WriteRecord(w, 6, 7, 8, 9, 10);
        w.WriteListEnd();
    });
    TLegacyReader lr(two);
    TValueReader r(lr);
    const TPPInitDataList list = LoadPPInitDataList32(r);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[1].ppX, 6.0);
    EXPECT_EQ(list[1].ppFStatus, 10);
    // The end marker must be consumed too, or whatever follows the list would be read from the
    // wrong place.
    EXPECT_TRUE(lr.AtEnd());

    const QByteArray empty = Values([](TValueWriter& w) {
        w.WriteListBegin();
        w.WriteListEnd();
    });
    TLegacyReader le(empty);
    TValueReader re(le);
    EXPECT_TRUE(LoadPPInitDataList32(re).empty());

    // Without its end marker the list runs into the end of the data.
    TLegacyReader lt(two.left(two.size() - 1));
    TValueReader rt(lt);
    // Both records are complete here, yet they must not be returned as if the list were whole.
    EXPECT_THROW((void)LoadPPInitDataList32(rt), EStreamError);
}

TEST(PointParamsTest, SnapshotGoesBackToAnotherPoint)
{
    TGPoint from;
    // The status comes third in this call, ahead of the move, whereas a record holds it last.
    from.RestorePointParams(3.0, -4.0, gsDataValid | gsShowsAlways, 0.5, -0.25);
    const TPointParams pp = CreatePointParamsWithDataFrom(from);
    EXPECT_DOUBLE_EQ(pp.ppX, 3.0);
    EXPECT_DOUBLE_EQ(pp.ppY, -4.0);
    EXPECT_DOUBLE_EQ(pp.ppLast_dx, 0.5);
    EXPECT_DOUBLE_EQ(pp.ppLast_dy, -0.25);
    EXPECT_EQ(pp.ppFStatus, from.Status());

    TGPoint to;
    WriteDataTo(pp, to);
    EXPECT_DOUBLE_EQ(to.X, 3.0);
    EXPECT_DOUBLE_EQ(to.Y, -4.0);
    EXPECT_DOUBLE_EQ(to.Lastdx(), 0.5);
    EXPECT_DOUBLE_EQ(to.Lastdy(), -0.25);
    EXPECT_EQ(to.Status(), from.Status());

    // The last move alone leaves position and status as they were.
    TPointParams moveOnly;
    // Fills only the two ppLast fields; the zeros checked below are the defaults of a fresh
    // TPointParams.
    LoadMoveFrom(moveOnly, from);
    EXPECT_DOUBLE_EQ(moveOnly.ppX, 0.0);
    EXPECT_EQ(moveOnly.ppFStatus, 0);
    EXPECT_DOUBLE_EQ(moveOnly.ppLast_dy, -0.25);
}
