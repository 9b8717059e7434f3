#pragma once
// Stand-ins for the term tests of the drawing: the hidden measurements of d( ) and w( ), a value
// object for val( ) and an object owning one or two terms. Their class names are those the
// drawing's term view tests by name, so the tests do not wait for the real classes.
#include "ModelTestClasses.h"

#include "model/GeoConstants.h"
#include "model/GeoTermDrawing.h"
#include "model/OwnedTerm.h"

#include <cmath>

namespace termtest {

using namespace planora;
using modeltest::TestObj;

// The distance of its two parents; named like the term expression for it.
class TGDistLine : public TestObj {
    PLANORA_CLASS(TGDistLine, TestObj)
public:
    QString ReadName() const override
    {
        if (Parent.Count() < 2)
            return TestObj::ReadName();
        return QStringLiteral("d(") + Parent[0]->Name() + u';' + Parent[1]->Name() + u')';
    }
    QString GetFormattedName() const override { return ReadName(); }
    double GetValue(int selector) const override
    {
        if (selector != gvValue || Parent.Count() < 2)
            return TestObj::GetValue(selector);
        return std::hypot(Parent[0]->X - Parent[1]->X, Parent[0]->Y - Parent[1]->Y);
    }
};

// The width in radians of its angle (first parent), whose parents are A, vertex, C.
class TGAngleWidth : public TestObj {
    PLANORA_CLASS(TGAngleWidth, TestObj)
public:
    QString ReadName() const override
    {
        const TGeoObj* a = Parent.Count() > 0 ? Parent[0] : nullptr;
        if (a == nullptr || a->Parent.Count() < 3)
            return TestObj::ReadName();
        return QStringLiteral("w(%1;%2;%3)").arg(a->Parent[0]->Name(), a->Parent[1]->Name(), a->Parent[2]->Name());
    }
    double GetValue(int selector) const override
    {
        const TGeoObj* a = Parent.Count() > 0 ? Parent[0] : nullptr;
        if (selector != gvValue || a == nullptr || a->Parent.Count() < 3)
            return TestObj::GetValue(selector);
        const TGeoObj* p = a->Parent[0];
        const TGeoObj* v = a->Parent[1];
        const TGeoObj* q = a->Parent[2];
        double w = std::atan2(q->Y - v->Y, q->X - v->X) - std::atan2(p->Y - v->Y, p->X - v->X);
        while (w < 0.0)
            w += 2.0 * M_PI;
        return w;
    }
};

// A number object: val( ) reads value.
class TGNumber : public TestObj {
    PLANORA_CLASS(TGNumber, TestObj)
public:
    double GetValue(int selector) const override { return selector == gvValue ? value : TestObj::GetValue(selector); }
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("n")); }
    double value = 0.0;
};

// Owns one or two terms; valid when the first term evaluates at x = 0 (the second, when used, at 1).
class TermOwner : public TestObj, public ITermOwner {
    PLANORA_CLASS(TermOwner, TestObj)
public:
    explicit TermOwner(int fixedParents = 0) : term(*this, fixedParents), second(*this, fixedParents) {}
    void Init(TGeoObjListe* list, const QString& text, std::initializer_list<TGeoObj*> fixed = {})
    {
        TGeoObj::Init(list, true);
        for (TGeoObj* p : fixed)
            BecomesChildOf(p);
        term.SetNew(text);
        UpdateParams();
    }
    void UpdateParams() override
    {
        ++updateCount;
        double v = 0.0;
        bool ok = term.Calculate(0.0, v);
        value = v;
        if (useSecond) {
            double w = 0.0;
            ok = second.Calculate(1.0, w) && ok;
            secondValue = w;
        }
        WriteDataValid(ok);
    }
    void RebuildTermStrings() override
    {
        term.Rebuild();
        second.Rebuild();
    }
    // Every owner stands for itself (the merge rule would join owners with the same parents).
    bool HasSameDataAs(const TGeoObj* /*GO*/) const override { return false; }
    bool HasBuggyTerm() const override { return const_cast<OwnedTerm&>(term).IsBuggy(); }
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("t")); }
    int OwnedTermCount() const override { return useSecond ? 2 : 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &term : i == 1 && useSecond ? &second : nullptr; }

    OwnedTerm term;
    OwnedTerm second;
    bool useSecond = false;
    double value = 0.0;
    double secondValue = 0.0;
};

inline std::unique_ptr<TGeoObj> MakeHiddenDist(TGeoObjListe& list, TGeoObj* p1, TGeoObj* p2)
{
    auto m = std::make_unique<TGDistLine>();
    m->Init(&list, false, {p1, p2});
    return m;
}

inline std::unique_ptr<TGeoObj> MakeHiddenAngle(TGeoObjListe& list, TGeoObj* a, TGeoObj* vertex, TGeoObj* c)
{
    auto m = std::make_unique<modeltest::TGAngle>();
    m->Init(&list, false, {a, vertex, c});
    return m;
}

inline std::unique_ptr<TGeoObj> MakeHiddenAngleWidth(TGeoObjListe& list, TGeoObj* angle)
{
    auto m = std::make_unique<TGAngleWidth>();
    m->Init(&list, false, {angle});
    return m;
}

// A drawing with the stand-in factories installed (and removed again afterwards).
class TermDrawingTest : public modeltest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        InitTermEngine();
        SetHiddenDistFactory(&MakeHiddenDist);
        SetHiddenAngleFactory(&MakeHiddenAngle);
        SetHiddenAngleWidthFactory(&MakeHiddenAngleWidth);
    }
    void TearDown() override
    {
        SetHiddenDistFactory(nullptr);
        SetHiddenAngleFactory(nullptr);
        SetHiddenAngleWidthFactory(nullptr);
        ModelTest::TearDown();
    }
    // A free point at (x, y) named name.
    TGeoObj* Point(const QString& name, double x, double y)
    {
        TGeoObj* p = modeltest::Add<modeltest::TGPoint>(*list, {}, true, x, y);
        p->PatchName(name);
        return p;
    }
    TGNumber* Number(const QString& name, double v)
    {
        auto n = std::make_unique<TGNumber>();
        n->Init(list.get(), true);
        n->value = v;
        n->PatchName(name);
        return static_cast<TGNumber*>(list->InsertObject(std::move(n)));
    }
    TermOwner* Owner(const QString& text, std::initializer_list<TGeoObj*> fixed = {})
    {
        auto o = std::make_unique<TermOwner>(int(fixed.size()));
        o->Init(list.get(), text, fixed);
        return static_cast<TermOwner*>(list->InsertObject(std::move(o)));
    }
    int CountOf(const char* className) const
    {
        int n = 0;
        for (int i = 0; i < list->Count(); ++i)
            n += list->Items(i)->IsExactlyNamed(className) ? 1 : 0;
        return n;
    }
    // A fresh term of the drawing compiled from text.
    std::unique_ptr<TTBaum> Compile(const QString& text)
    {
        auto t = std::make_unique<TTBaum>(&list->Terms(), Rad);
        t->BuildTree(text);
        return t;
    }
};

} // namespace termtest
