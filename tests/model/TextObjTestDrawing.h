#pragma once
// A drawing of real points, lines, circles, angles, labels and measurements for the tests of the
// text objects and measurements.
#include "files/FileIO.h"
#include "figures/CoordSys.h"
#include "figures/GAngle.h"
#include "model/GeoTermDrawing.h"
#include "figures/GMeasurement.h"
#include "model/GName.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/RegisterPrimitives.h"
#include "support/GlobVars.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace textdrawing {

using namespace planora;

// A drawing with its coordinate system on a recording canvas (400 x 300 pixels, 40 pixels per cm,
// origin at pixel (200, 150), so the window centre is the world origin), painted straight into
// the canvas, with helpers that build constructions through the drawing's insertion.
class RealDrawing : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        RegisterCircleClasses();
        RegisterNameLabels();
        RegisterAngleAreaClasses();
        RegisterMeasurementClasses();
        list = MakeDrawing();
    }
    void TearDown() override
    {
        if (list) {
            const QStringList faults = list->CheckLinks();
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
        list.reset();
        ResetSettings();
    }
    std::unique_ptr<TGeoObjListe> MakeDrawing()
    {
        auto d = std::make_unique<TGeoObjListe>(nullptr, &rec, TRect{0, 0, 400, 300});
        d->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        d->WriteOutputStatus(TOutputStatus::outScreen);
        d->WriteIsDoubleBuffered(false);
        return d;
    }
    static QDateTime FixedTime() { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC); }
    // Saves the drawing, reads the file into a new drawing (back) and saves that again (second).
    void RoundTrip(QByteArray& first, QByteArray& second, std::unique_ptr<TGeoObjListe>& back)
    {
        ASSERT_TRUE(BuildGeoFileBytes(*list, nullptr, false, 0, first, FixedTime()));
        std::unique_ptr<TValTabData> vt;
        back = MakeDrawing();
        const TGeoReadResult r = ReadGeoData(first, back, vt);
        ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
        ASSERT_EQ(r.placeholders, 0);
        ASSERT_TRUE(BuildGeoFileBytes(*back, nullptr, false, 0, second, FixedTime()));
        const QStringList faults = back->CheckLinks();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    // The file from the first object behind the coordinate system on.
    static std::string ObjectsPart(const QByteArray& file)
    {
        return QString::fromUtf8(file.mid(file.indexOf("<Point "))).toStdString();
    }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        return static_cast<T*>(list->InsertObject(NewGeoObj<T>(list.get(), std::forward<Args>(args)...)));
    }
    TGPoint* Pt(double x, double y)
    {
        auto p = std::make_unique<TGPoint>();
        p->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(p)));
    }
    TGCircle* Circle(TGPoint* M, TGPoint* R) { return Add<TGCircle>(M, R, true); }
    TGShortLine* Segment(TGPoint* A, TGPoint* B) { return Add<TGShortLine>(A, B, true); }
    TGLongLine* Line(double x1, double y1, double x2, double y2) { return Add<TGLongLine>(Pt(x1, y1), Pt(x2, y2), true); }
    TGDistLine* Dist(TGeoObj* a, TGeoObj* b) { return Add<TGDistLine>(a, b, true); }
    TGAreaSize* Area(TGeoObj* a) { return Add<TGAreaSize>(a, true); }
    TGAngleWidth* Width(TGeoObj* angle) { return Add<TGAngleWidth>(angle, true); }
    // The angle at V from the leg through A to the leg through C, with named points.
    TGAngle* Angle(double ax, double ay, double vx, double vy, double cx, double cy)
    {
        TGPoint* A = Pt(ax, ay);
        TGPoint* V = Pt(vx, vy);
        TGPoint* C = Pt(cx, cy);
        A->PatchName(QStringLiteral("A"));
        V->PatchName(QStringLiteral("V"));
        C->PatchName(QStringLiteral("C"));
        return Add<TGAngle>(A, V, C, true);
    }
    // Drags the free point P to the world position (x, y) as the mouse would.
    void Drag(TGeoObj* P, double x, double y)
    {
        list->FillDragList(P);
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->DragObjects(wx, wy, false);
        list->ResetDragList(true);
    }

    TRecordingCanvas rec{TRect{0, 0, 400, 300}};
    std::unique_ptr<TGeoObjListe> list;
};

} // namespace textdrawing
