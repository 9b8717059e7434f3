#pragma once
// A drawing for the number and term-object tests: coordinate system, real primitives, 400 x 300
// pixels on a recording canvas, 40 pixels per cm, origin at pixel (200, 150). The mouse helpers
// press and drag as the main window does: hit test, drag list, then the drawing's drag.
#include "files/FileIO.h"
#include "figures/CoordSys.h"
#include "model/GName.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include "support/GlobVars.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace numbertest {

using namespace planora;

// A dependant that reads the value of its first parent on every update.
class ValueFollower : public TGeoObj {
    PLANORA_CLASS(ValueFollower, TGeoObj)

public:
    void InitOn(TGeoObjListe* list, TGeoObj* source)
    {
        TGeoObj::Init(list, true);
        BecomesChildOf(source);
        UpdateParams();
    }
    void UpdateParams() override
    {
        ++updates;
        seen = Parent.Count() > 0 ? Parent[0]->GetValue(gvValue) : 0.0;
    }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e300; }
    QString GetInfo() const override { return QString(); }

    int updates = 0;
    double seen = 0.0;
};

class NumberDrawing : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterCoordSysClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        RegisterCircleClasses();
        RegisterNameLabels();
        RegisterNumberClasses();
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

    TGNumberObj* Slider(double vmin, double v, double vmax, int width = 250)
    {
        return static_cast<TGNumberObj*>(
            list->InsertObject(NewGeoObj<TGNumberObj>(list.get(), width, vmin, v, vmax, true)));
    }
    ValueFollower* Follow(TGeoObj* source)
    {
        auto f = std::make_unique<ValueFollower>();
        f->InitOn(list.get(), source);
        return static_cast<ValueFollower*>(list->InsertObject(std::move(f)));
    }
    TGPoint* Pt(double x, double y)
    {
        auto p = std::make_unique<TGPoint>();
        p->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(p)));
    }
    // The mouse goes down on GO at pixel p: hit test and drag list, as the main window does.
    void Press(TGeoObj* GO, TPoint p)
    {
        double x = 0.0, y = 0.0;
        list->GetLogCoords(p.x, p.y, x, y);
        list->WriteLastMousePos(p);
        GO->Dist(x, y);
        list->FillDragList(GO);
    }
    void DragTo(TPoint p) { list->DragObjects(p.x, p.y, false); }
    void Release() { list->ResetDragList(true); }
    // The texts drawn since the last Clear, in order.
    QStringList DrawnTexts() const
    {
        QStringList texts;
        for (const TCanvasCall& c : rec.CallsOf(TCanvasOp::TextOut))
            texts << c.Text;
        return texts;
    }
    QByteArray Save(TGeoObjListe& d)
    {
        QByteArray bytes;
        EXPECT_TRUE(BuildGeoFileBytes(d, nullptr, false, 0, bytes, FixedTime()));
        return bytes;
    }
    // The elements of the objects behind the coordinate system, as text.
    static std::string ObjectsAfterCoordSys(const QByteArray& bytes)
    {
        const qsizetype from = bytes.lastIndexOf("</UnityPoint>");
        const qsizetype to = bytes.indexOf("</objlist>");
        EXPECT_TRUE(from >= 0 && to > from);
        return bytes.mid(from, to - from).toStdString();
    }
    std::unique_ptr<TGeoObjListe> Load(const QByteArray& bytes)
    {
        std::unique_ptr<TValTabData> vt;
        std::unique_ptr<TGeoObjListe> back = MakeDrawing();
        const TGeoReadResult r = ReadGeoData(bytes, back, vt);
        EXPECT_TRUE(r.Succeeded()) << r.error.toStdString();
        return back;
    }
    template <class T>
    static T* FirstOf(const TGeoObjListe& d)
    {
        for (int i = 0; i < d.Count(); ++i)
            if (d.Items(i)->IsA<T>())
                return static_cast<T*>(d.Items(i));
        return nullptr;
    }

    TRecordingCanvas rec{TRect{0, 0, 400, 300}};
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
    std::unique_ptr<TGeoObjListe> list;
};

} // namespace numbertest
