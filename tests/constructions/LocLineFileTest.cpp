// Loci in files: the element saved and read to the same bytes (and against a golden file), the two
// legacy generations with their stream errors, and damaged elements.
#include "LocTestDrawing.h"

#include "constructions/GConic.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "primitives/FileTestDrawing.h"
#include "support/LegacyRecords.h"

namespace loctest {

namespace {

// Drawings with loci are written to bytes, read back and written again, or damaged by text edits
// before reading; legacy records are built field by field in memory. LociOf collects the loci in
// list order, so the indices 0, 1 and 2 mean the curve, the straight-line locus and the recorded
// trace in the order BuildDrawing inserts them. Read puts its result into the drawing that the
// tests reach as read. The legacy tests load a single TGLocLine from a stream and check that the
// reader stops exactly at the end of the data.
std::vector<TGLocLine*> LociOf(const TGeoObjListe& D)
{
    std::vector<TGLocLine*> loci;
    for (int i = 0; i < D.Count(); ++i)
        if (D.Items(i)->IsExactly<TGLocLine>())
            loci.push_back(static_cast<TGLocLine*>(D.Items(i)));
    return loci;
}

} // namespace

class LocusFile : public LocDrawing<primtest::FileDrawing> {
protected:
    // A dynamic locus drawn as a curve, a dynamic locus recognised as a straight line with its
    // companion, and a static trace recorded by hand.
    void BuildDrawing()
    {
        const MidpointCircle m = MakeMidpointCircle();
        Locus(m.onCircle, m.mid, true);
        TGPoint* F = Pt(0, 2);
        TGShortLine* S = Add<TGShortLine>(Pt(-1, -1), Pt(1, -1), true);
        // The bound point runs on y = -1 and F lies at (0, 2), so the midpoint stays on y = 0.5,
        // which makes the locus a straight line.
        TGPoint* onS = BoundPt(S, 0.5, -1);
        TGLocLine* straight = Locus(onS, Add<TGMiddlePt>(F, onS, true), false);
        int typ = 0;
        ASSERT_TRUE(straight->Check4StandardLine(typ));
        ASSERT_EQ(typ, olsStraightLine);
        // Setting the bit also creates the companion object, which is saved as an element of its
        // own.
        straight->WriteIsStraightLine(true);
        TGPoint* P = Pt(-2, -2);
        auto* trace = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), P)));
        // Samples are recorded only while this state is set and P is in the drag list. Both are
        // reset after the loop, so that later updates add no further samples to the trace.
        Settings().LocusRecState = 4;
        list->FillDragList(P);
        // The smallest step is 0.5 cm. Each step has to exceed the minimal sample distance, since
        // the tests count four recorded samples.
        for (double x : {-2.0, -1.5, -1.0, -0.25}) {
            P->X = x;
            trace->UpdateParams();
        }
        list->ResetDragList(true);
        Settings().LocusRecState = 0;
    }
};

// A locus shown as a conic: the companion is written as its own element and read back onto the
// read locus.
TEST_F(LocusFile, ConicCompanionSavedAndReadToTheSameBytes)
{
    // The conic classes must be registered before WriteIsConic, because without a factory for the
    // conic companion the bit stays off.
    RegisterConicClasses();
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    L->WriteIsConic(true);
    ASSERT_TRUE(L->ReadIsConic());
    ExpectSameBytesAfterReading();
    const std::vector<TGLocLine*> loci = LociOf(*read);
    ASSERT_EQ(loci.size(), 1u);
    EXPECT_TRUE(loci[0]->ReadIsConic());
    TGeoObj* companion = loci[0]->GetStandardLineChild();
    ASSERT_NE(companion, nullptr);
    ASSERT_TRUE(companion->IsExactly<TGOLConic>());
    // The companion must refer to the locus that was read, not to the one in the saved drawing.
    EXPECT_EQ(static_cast<TGOLConic*>(companion)->Locus(), loci[0]);
    EXPECT_TRUE(companion->DataValid());
}

TEST_F(LocusFile, SavedReadAndSavedAgainToTheSameBytes)
{
    BuildDrawing();
    const QByteArray bytes = Bytes(*list);
    // The bytes are held against the golden file as well, because a round trip alone would not
    // notice a change made alike in writing and reading.
    EXPECT_EQ(bytes, primtest::Golden("locus_drawing.geo", bytes));
    EXPECT_FALSE(bytes.contains("nan"));
    ExpectSameBytesAfterReading();
    const std::vector<TGLocLine*> loci = LociOf(*read);
    ASSERT_EQ(loci.size(), 3u);
    EXPECT_EQ(loci[0]->OLStatus(), olsDynamic | olsSpline);
    EXPECT_EQ(loci[1]->OLStatus(), olsDynamic | olsStraightLine);
    EXPECT_NE(loci[1]->GetStandardLineChild(), nullptr);
    EXPECT_EQ(loci[2]->OLStatus(), olsStatic);
    EXPECT_EQ(loci[2]->points.Count(), 4);
    for (TGLocLine* L : loci) {
        EXPECT_TRUE(L->F_CCTP);
        // Each parent has one record of its state, so the two lists must keep the same length
        // after reading.
        EXPECT_EQ(L->ParentInitData.size(), size_t(L->Parent.Count()));
        EXPECT_TRUE(L->DataValid());
    }
}

TEST_F(LocusFile, DamagedElementsAreMendedOrBecomePlaceholders)
{
    BuildDrawing();
    const QByteArray good = Bytes(*list);
    const std::vector<TGLocLine*> saved = LociOf(*list);
    // The search texts are made from the status values in memory, so they follow the written form.
    // The two values differ, so a replacement touches one locus and leaves the other alone.
    const QByteArray straightStatus = "trace_status=\"" + QByteArray::number(saved[1]->OLStatus()) + "\"";
    const QByteArray curveStatus = "trace_status=\"" + QByteArray::number(saved[0]->OLStatus()) + "\"";
    ASSERT_TRUE(good.contains(straightStatus));
    ASSERT_TRUE(good.contains("<LineTrace"));

    // The companion's element gone: the bit without its companion is cleared.
    {
        QByteArray bytes = good;
        const int from = bytes.indexOf("<LineTrace");
        // sizeof counts the terminating zero, so 1 is taken off; the end then lies just behind the
        // closing tag.
        const int to = bytes.indexOf("</LineTrace>", from) + int(sizeof("</LineTrace>")) - 1;
        bytes.remove(from, to - from);
        ASSERT_EQ(Read(bytes).Code(), 0);
        EXPECT_EQ(LociOf(*read)[1]->OLStatus(), olsDynamic);
    }
    // Unknown status bits are dropped.
    {
        QByteArray bytes = good;
        bytes.replace(curveStatus, "trace_status=\"" + QByteArray::number(0x0F80 | olsDynamic | olsSpline) + "\"");
        ASSERT_EQ(Read(bytes).Code(), 0);
        EXPECT_EQ(LociOf(*read)[0]->OLStatus(), olsDynamic | olsSpline);
    }
    // A status that is no number, or a sample text over the reading cap, gives a placeholder.
    {
        QByteArray bytes = good;
        bytes.replace(curveStatus, "trace_status=\"drei\"");
        const TGeoReadResult r = Read(bytes);
        // The placeholder is no TGLocLine, so LociOf finds two loci instead of three.
        EXPECT_EQ(r.placeholders, 1);
        EXPECT_EQ(LociOf(*read).size(), 2u);
    }
    {
        QByteArray bytes = good;
        // The trace was inserted last, so the last points element is its own; adding 8 skips the
        // length of the opening tag.
        const int at = bytes.lastIndexOf("<points>") + 8;
        QByteArray many;
        many.reserve(6 * (MaxLocusFileSamples + 1));
        // The loop includes its upper bound and so adds one sample more than the cap, on top of
        // the four already there.
        for (int i = 0; i <= MaxLocusFileSamples; ++i)
            many += "0;0;0 ";
        bytes.insert(at, many);
        const TGeoReadResult r = Read(bytes);
        EXPECT_EQ(r.placeholders, 1);
        EXPECT_EQ(LociOf(*read).size(), 2u);
    }
    // Samples that do not read are skipped; an undefined one stays as an invalid sample.
    {
        QByteArray bytes = good;
        const int at = bytes.lastIndexOf("<points>") + 8;
        // The first entry has a text in place of a number and the second has only two values, so
        // both are dropped. The third stays, which gives 1 + 4 = 5 samples with the invalid one in
        // front.
        bytes.insert(at, "x;1;2 3;4 1.1E100;1.1E100;0 ");
        ASSERT_EQ(Read(bytes).Code(), 0);
        const TGLocLine* trace = LociOf(*read)[2];
        ASSERT_EQ(trace->points.Count(), 5);
        EXPECT_FALSE(trace->points.GetItem(0)->IsValid());
    }
    // Without a status an exact locus is a static trace with the macro mark.
    {
        QByteArray bytes = good;
        bytes.replace(straightStatus, "");
        ASSERT_EQ(Read(bytes).Code(), 0);
        EXPECT_EQ(LociOf(*read)[1]->OLStatus(), olsStatic);
        EXPECT_TRUE(LociOf(*read)[1]->IsMakMarked());
    }
}

TEST_F(LocusFile, WrittenElementHasStatusAndSamplesButNoPosition)
{
    // Without a generator the locus never leaves its setting-up state, and that is the status the
    // element has to show.
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), nullptr)));
    L->points.Add(1.5, -2, 0.25, 1);
    // The tag of a sample is not written. A gap is known in the file only by its coordinate text,
    // so that text must keep its exact form.
    L->points.Add(LocusGapCoord, LocusGapCoord, 0.5, InvalidVectorTag);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("objlist");
    pugi::xml_node node = L->CreateObjNode(root);
    EXPECT_STREQ(node.name(), "Trace");
    EXPECT_FALSE(node.child("position"));
    EXPECT_EQ(node.attribute("trace_status").as_int(), olsSettingUp);
    EXPECT_STREQ(node.last_child().name(), "points");
    EXPECT_STREQ(node.child("points").text().get(), "1.5;-2;0.25 1.1E100;1.1E100;0.5");
}

namespace {

// The fields have no names or lengths in the stream, so their order and widths must match what
// Load reads. One word too many or too few shifts everything behind it.
void OldCommonRecord(TLegacyWriter& w, int num)
{
    w.WriteI16(static_cast<std::int16_t>(num));
    w.WriteI16(0);
    WriteStreamStr(w, QStringLiteral("OL7"));
    w.WriteI16(2);
    w.WriteI16(0);
    w.WriteI16(1);
    for (int s : {1, 1, 1})
        w.WriteI16(static_cast<std::int16_t>(s));
    w.WriteU16(0x3200);
    for (int p : {12, 13, 0})
        w.WriteI16(static_cast<std::int16_t>(p));
    w.WriteI16(50);   // no children
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteDouble(0.5);
}

// The sample list of the oldest generation: tag 50, the count, two words, then tagged points.
QByteArray OldLocus(std::uint16_t listTag, std::uint16_t pointTag)
{
    TLegacyWriter w;
    OldCommonRecord(w, 7);
    w.WriteU16(listTag);
    w.WriteI16(2);
    w.WriteI16(0);
    w.WriteI16(0);
    // A point of this generation has only two coordinates; the reader fills in 0 for the parameter
    // and the tag, so the second point becomes (2, -2, 0, 0).
    for (double x : {1.0, 2.0}) {
        w.WriteU16(pointTag);
        w.WriteDouble(x);
        w.WriteDouble(-x);
    }
    return w.Data();
}

} // namespace

TEST_F(LocusFile, OldestGenerationRecordAndItsStreamErrors)
{
    {
        const QByteArray data = OldLocus(50, 169);
        TLegacyReader r(data);
        TGLocLine L;
        L.Load(r, list.get());
        EXPECT_EQ(r.Position(), data.size());
        EXPECT_EQ(L.GeoNum(), 7);
        EXPECT_EQ(L.OLStatus(), olsOff);
        EXPECT_TRUE(L.Parent.IsEmpty());
        EXPECT_TRUE(L.F_CCTP);
        EXPECT_TRUE(L.ParentInitData.empty());
        ASSERT_EQ(L.points.Count(), 2);
        EXPECT_EQ(*L.points.GetItem(1), TVector3(2, -2, 0, 0));
    }
    struct Case {
        std::uint16_t listTag, pointTag;
        const char* error;
    };
    // Each case changes one tag and leaves the other right, so the message shows which of the two
    // checks stopped the reading.
    for (const Case c : {Case{51, 169, "PunkteListe erwartet!"}, Case{50, 168, "OrtsLinienPunkt erwartet!"}}) {
        SCOPED_TRACE(c.error);
        const QByteArray data = OldLocus(c.listTag, c.pointTag);
        TLegacyReader r(data);
        TGLocLine L;
        try {
            L.Load(r, list.get());
            // Reaching this line means that Load accepted the wrong tag; without the explicit
            // failure the case would pass silently.
            ADD_FAILURE() << "no stream error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
    }
}

TEST_F(LocusFile, SecondGenerationRecordAndAWrongValue)
{
    // Both records are alike except for the type of the status value, so an exception from the
    // second one can come only from that.
    auto record = [](bool statusAsText) {
        TLegacyWriter lw;
        TValueWriter w(lw);
        w.WriteInteger(9);
        w.WriteString(QStringLiteral("OL2"));
        w.WriteInteger(0xFF);
        w.WriteInteger(0);
        w.WriteInteger(1);
        w.WriteInteger(1);
        w.WriteInteger(0x3200);
        w.WriteListBegin();
        w.WriteInteger(3);
        w.WriteInteger(4);
        w.WriteListEnd();
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteFloat(0.5);
        w.WriteFloat(1.0);
        w.WriteInteger(4);
        w.WriteInteger(0);
        if (statusAsText)
            w.WriteString(QStringLiteral("3"));
        else
            w.WriteInteger(3);
        // The samples follow one another as plain floats in threes, without a count; the end of
        // the list closes them. For z = 0.5 the values are 1.5, -0.5 and 0.5.
        w.WriteListBegin();
        for (double z : {0.0, 0.5})
            for (double v : {z + 1, z - 1, z})
                w.WriteFloat(v);
        w.WriteListEnd();
        w.WriteInteger(0);
        w.WriteListBegin();
        // One record of five floats and an integer stands here for each of the parents 3 and 4,
        // and its first float comes back as ppX.
        for (double x : {1.0, 2.0}) {
            for (double v : {x, -x, 0.0, 0.0, 0.0})
                w.WriteFloat(v);
            w.WriteInteger(0x3200);
        }
        w.WriteListEnd();
        return lw.Data();
    };
    const QByteArray data = record(false);
    TLegacyReader lr(data);
    TValueReader r(lr);
    TGLocLine L;
    L.Load32(r, list.get());
    EXPECT_EQ(lr.Position(), data.size());
    EXPECT_EQ(L.OLStatus(), olsDynamic | olsSpline);
    EXPECT_TRUE(L.F_CCTP);
    ASSERT_EQ(L.points.Count(), 2);
    EXPECT_EQ(*L.points.GetItem(1), TVector3(1.5, -0.5, 0.5, 0));
    ASSERT_EQ(L.ParentInitData.size(), 2u);
    EXPECT_EQ(L.ParentInitData[1].ppX, 2.0);
    // After loading, the parents are still the numbers from the record; no objects with these
    // numbers are needed here.
    EXPECT_EQ(L.Parent.GetGeoNumString(), QStringLiteral("3;4"));

    const QByteArray bad = record(true);
    TLegacyReader lr2(bad);
    TValueReader r2(lr2);
    TGLocLine L2;
    EXPECT_THROW(L2.Load32(r2, list.get()), EStreamError);
}

} // namespace loctest
