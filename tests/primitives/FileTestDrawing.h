#pragma once
// A drawing for the tests of construction files (50 pixels per cm, window 400 x 300 with the
// origin in the middle; items 0..4 are hidden plain points in place of the coordinate system,
// whose elements belong to the drawing model), with helpers that save it to bytes and read bytes
// into a second drawing.
#include "PrimTestUtil.h"

#include "constructions/Placeholder.h"
#include "files/DrawingXml.h"
#include "files/FileIO.h"
#include "model/GeoObjListeXml.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"
#include "primitives/GCircle.h"
#include "support_main/Golden.h"

#include <QDateTime>
#include <QFile>

namespace primtest {

// The golden file of that name, checked against current (the one golden policy).
inline QByteArray Golden(const char* name, const QByteArray& current)
{
    return planora::test::ExpectGoldenBytes(QString::fromLatin1(name), current);
}

class FileDrawing : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        list = MakeTemplate();
        for (int i = 0; i < 5; ++i) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(list.get(), 0, 0, false);
            list->InsertObject(std::move(P));
        }
        RegisterCircleClasses();
        RegisterPlaceholderClasses();
        RegisterFileTexts();
        RegisterDrawingXmlTexts();
        list->CreationProg = QStringLiteral("TARVIK Planora");
        list->CreationVers = QStringLiteral("3.8.0.0");
        list->CreationDate = QStringLiteral("2026-01-02T03:04:05");
        guard = std::make_unique<UiServiceGuard>(ui);
    }
    void TearDown() override
    {
        if (read) {
            EXPECT_TRUE(read->CheckLinks().isEmpty()) << read->CheckLinks().join(u'\n').toStdString();
        }
        read.reset();
        PrimTest::TearDown();
    }
    QByteArray Bytes(TGeoObjListe& D, int form = 0)
    {
        QByteArray out;
        EXPECT_TRUE(BuildGeoFileBytes(D, nullptr, false, form, out, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
        return out;
    }
    TGeoReadResult Read(const QByteArray& data)
    {
        std::unique_ptr<TValTabData> vt;
        read = MakeTemplate();
        return ReadGeoData(data, read, vt);
    }
    // A template drawing for the reader: the same window and canvas as the fixture's.
    std::unique_ptr<TGeoObjListe> MakeTemplate()
    {
        auto D = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        D->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
        return D;
    }
    // Saves the drawing, reads it back and saves that again: the same bytes, nothing lost.
    void ExpectSameBytesAfterReading()
    {
        const QByteArray first = Bytes(*list);
        const TGeoReadResult r = Read(first);
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        EXPECT_EQ(r.placeholders, 0);
        EXPECT_EQ(Bytes(*read), first);
    }
    // A drawing of our own format with the given object elements.
    static QByteArray Doc(const QByteArray& objects) { return drawingxml::DrawingDoc(objects); }

    ScriptedUiService ui;
    std::unique_ptr<UiServiceGuard> guard;
    std::unique_ptr<TGeoObjListe> read;
};

} // namespace primtest
