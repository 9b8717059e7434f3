#pragma once
// Small drawing classes for the model tests. Their class names are those the drawing tests by name
// (points, lines, circles, areas, pictures, labels), so the model's class-dependent rules can be
// checked before the real classes exist. Each object sits at the mean of its parents plus an
// offset, paints a small square in its pen on the target canvas and logs its updates and paints.
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace modeltest {

using namespace planora;

// What the test objects did, in order (object numbers).
struct Journal {
    std::vector<int> updates;
    std::vector<int> draws;
    std::vector<int> erases;
    void Clear()
    {
        updates.clear();
        draws.clear();
        erases.clear();
    }
};
Journal& TheJournal();

class TestObj : public TGParentObj {
    PLANORA_CLASS(TestObj, TGParentObj)

public:
    void Init(TGeoObjListe* list, bool visible, std::initializer_list<TGeoObj*> parents = {}, double dx = 0.0,
              double dy = 0.0);
    void UpdateParams() override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    bool IsNearMouse() override { return false; }
    // Free test objects are never equal; constructed ones when class, parents and offset agree.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    double Dist(double xm, double ym) override;
    QString GetInfo() const override { return QStringLiteral("Testobjekt ?"); }
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("T")); }
    // Animation over [0, 1] on a carrier; a free object moves along x.
    double ReadAniValue() const override { return m_ani; }
    void WriteAniValue(double V) override;
    void SetAniParams(double vmin, double vact, double vmax, double vstep) override;
    bool IsLineBound(TGeoObj*& TL) const override;
    bool CanControlAnimation() const override { return true; }
    bool IsClosedLine() const override { return m_closed; }

    double dx = 0.0;
    double dy = 0.0;
    int updateCount = 0;
    bool failing = false;     // UpdateParams sets DataValid false
    bool m_closed = false;    // a closed carrier (circles)
    TGeoObj* carrier = nullptr;
    double m_ani = 0.0;
};

class TGPoint : public TestObj {
    PLANORA_CLASS(TGPoint, TestObj)
public:
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("P")); }
};
class TGMiddlePt : public TGPoint {
    PLANORA_CLASS(TGMiddlePt, TGPoint)
};
class TGLine : public TestObj {
    PLANORA_CLASS(TGLine, TestObj)
public:
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("g")); }
};
class TGShortLine : public TGLine {
    PLANORA_CLASS(TGShortLine, TGLine)
};
class TGFixLine : public TGShortLine {
    PLANORA_CLASS(TGFixLine, TGShortLine)
};
class TGCircle : public TGLine {
    PLANORA_CLASS(TGCircle, TGLine)
public:
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("k")); }
};
class TGArea : public TestObj {
    PLANORA_CLASS(TGArea, TestObj)
};
// The coordinate system's classes, which the drawing knows its first objects by.
class TGOrigin : public TGPoint {
    PLANORA_CLASS(TGOrigin, TGPoint)
};
class TGAxis : public TGLine {
    PLANORA_CLASS(TGAxis, TGLine)
};
class TGaugePoint : public TGPoint {
    PLANORA_CLASS(TGaugePoint, TGPoint)
};
// A picture keeps its validity through its updates, as the drawing's pictures do.
class TGImage : public TestObj {
    PLANORA_CLASS(TGImage, TestObj)
public:
    void UpdateParams() override;
};
class TGAngle : public TestObj {
    PLANORA_CLASS(TGAngle, TestObj)
};
class TGTransformation : public TestObj {
    PLANORA_CLASS(TGTransformation, TestObj)
};
// A name label: offsets kept in rConst, sConst.
class TGName : public TestObj {
    PLANORA_CLASS(TGName, TestObj)
public:
    bool GetNameOffset(double& r, double& s) const override
    {
        r = rConst;
        s = sConst;
        return true;
    }
    void SetNameOffset(double r, double s) override
    {
        rConst = r;
        sConst = s;
    }
    void UpdateParams() override;
    double rConst = 0.0;
    double sConst = 0.0;
};

// Creates an object of class T with the given parents and inserts it; returns the object the
// drawing holds for it.
template <class T>
T* Add(TGeoObjListe& list, std::initializer_list<TGeoObj*> parents = {}, bool visible = true, double dx = 0.0,
       double dy = 0.0)
{
    auto obj = std::make_unique<T>();
    obj->Init(&list, visible, parents, dx, dy);
    int err = -99;
    TGeoObj* got = list.InsertObject(std::move(obj), err);
    return static_cast<T*>(got);
}

// Origin, two axes and two unit points, as a drawing's first five objects.
void AddCoordSystem(TGeoObjListe& list, bool visible);

// A drawing on an offscreen image, 400 x 300 pixels, 40 pixels per cm, origin at (200, 150).
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Link symmetry and list order after every operation.
    void ExpectSound() const
    {
        const QStringList faults = list->CheckLinks();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
    }
    QImage screen;
    std::unique_ptr<TPainterCanvas> screenCanvas;
    std::unique_ptr<TGeoObjListe> list;
};

} // namespace modeltest
