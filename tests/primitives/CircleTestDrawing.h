#pragma once
// A drawing on an offscreen image (400 x 300 pixels, 40 pixels per cm, origin at pixel (200, 150),
// so world steps of 1/40 cm are whole pixels) with helpers that build objects through the
// drawing's insertion and move free points through its drag machinery.
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/PrimitiveTexts.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace planora::circtest {

class CircleDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = 40.0;
        Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = 40.0;
        Settings().PixPerCmY = 40.0;
        RegisterPrimitiveTexts();
        RegisterCircleTexts();
        screen = QImage(400, 300, QImage::Format_RGB32);
        screen.fill(Qt::white);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        list->InitScale(40.0, 40.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
        // Items 0..4 stand for the coordinate system: the drawing drags item 0 as the origin.
        for (int i = 0; i < 5; ++i)
            Pt(0, 0, false);
    }
    void TearDown() override
    {
        if (list) {
            const QStringList faults = list->CheckLinks();
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
        list.reset();
        canvas.reset();
    }

    // Creates T with Init(list, args...) and inserts it; returns what the drawing holds for it.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto obj = NewGeoObj<T>(list.get(), std::forward<Args>(args)...);
        return static_cast<T*>(list->InsertObject(std::move(obj)));
    }
    TGPoint* Pt(double x, double y, bool visible = true)
    {
        auto p = std::make_unique<TGPoint>();
        p->InitAtWorld(list.get(), x, y, visible);
        return static_cast<TGPoint*>(list->InsertObject(std::move(p)));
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

    QImage screen;
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
};

} // namespace planora::circtest
