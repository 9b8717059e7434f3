#pragma once
// A drawing with its coordinate system at 50 pixels per cm (window 400 x 300, origin in the
// middle), painted into an offscreen image, and helpers that build and drag constructions through
// the drawing's own interface.
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/RegisterPrimitives.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace primtest {

using namespace planora;

class PrimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 50.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 50.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        screen = QImage(400, 300, QImage::Format_RGB32);
        screen.fill(Qt::white);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    }
    void TearDown() override
    {
        if (list) {
            const QStringList faults = list->CheckLinks();
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
        }
        list.reset();
    }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        int err = 0;
        TGeoObj* GO = list->InsertObject(NewGeoObj<T>(list.get(), std::forward<Args>(args)...), err);
        return static_cast<T*>(GO);
    }
    TGPoint* Pt(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    }
    TGBaseLine* FreeLine(double x1, double y1, double x2, double y2)
    {
        auto L = std::make_unique<TGBaseLine>();
        L->InitWorld(list.get(), x1, y1, x2, y2, true);
        return static_cast<TGBaseLine*>(list->InsertObject(std::move(L)));
    }
    // A plain point bound to L at the world position (x, y).
    TGPoint* BoundPt(TGLine* L, double x, double y)
    {
        TGPoint* P = Pt(x, y);
        P->BecomesChildOf(L);
        P->SetIsWaiting(true);
        P->UpdateParams();
        return P;
    }
    // A stick between A and B at their present distance (the ends linked as the command does).
    TGFixLine* Stick(TGPoint* A, TGPoint* B)
    {
        auto* S = Add<TGFixLine>(A, B, std::hypot(B->X - A->X, B->Y - A->Y), true);
        S->AdjustFriendlyLinks();
        return S;
    }
    // Mouse down on GO, then moves to each world position in turn; the drag list stays filled.
    void Drag(TGeoObj* GO, std::initializer_list<std::pair<double, double>> path)
    {
        list->FillDragList(GO);
        for (auto [x, y] : path) {
            int wx = 0, wy = 0;
            list->GetWinCoords(x, y, wx, wy);
            list->DragObjects(wx, wy, false);
        }
    }
    void EndDrag()
    {
        list->ResetDragList(true);
        for (int i = 0; i <= list->LastValidObjIndex; ++i)
            if (TGeoObj* GO = list->Items(i); GO->IsExactly<TGPoint>())
                static_cast<TGPoint*>(GO)->CheckFriendlyLinks();
    }

    QImage screen;
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
};

} // namespace primtest
