/*
 * Implements the TermDrawing interface on a plain list of FakeObj, so that terms can be compiled
 * and evaluated without a real drawing. Tests add objects and set their fields directly; the
 * engine sees them only as TGeoObj pointers, which G and F convert back and forth. An object's
 * position in the list decides whether it lies within the valid range, while its number identifies
 * it. Measurements requested by a term are appended to the same list and compute their values from
 * their parents at each query. Counters and link records let a test check afterwards what the
 * engine asked for.
 */
#pragma once
// A small stand-in for the drawing behind the term engine's seam: named objects with kinds,
// coordinates, values, parents and validity, plus the hidden measurements d( ) and w( ) insert.
#include "math/BoolTerm.h"
#include "math/TermDrawing.h"
#include "math/TermTree.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace planora::testing {

// The parents are plain pointers into the same drawing, which owns the objects. The meaning of
// value depends on the kind: for a circle it is the radius that Includes compares with.
struct FakeObj {
    int num = 0;
    QString name;
    std::set<TermObjKind> kinds;
    // Answers ReadDataValid only; whether an object lies in the valid range depends on
    // FakeDrawing::lastValid instead.
    bool valid = true;
    double x = 0.0, y = 0.0;
    double value = 0.0;     // val( ), len( ), radius( ), area( ), slope
    bool estimated = false;
    std::vector<FakeObj*> parents;
    // Takes x, the order of the derivative (0 for the function itself) and the result, and returns
    // false where there is no value. Left empty, it makes GetDerivationValue return false.
    std::function<bool(double, int, double&)> func;   // function graphs
};

class FakeDrawing : public TermDrawing {
public:
    // Adding an object moves lastValid to the end of the list, so a test that wants to hide later
    // objects must lower it after its last Add. The returned reference survives further additions,
    // because the list holds pointers and the objects themselves do not move.
    FakeObj& Add(const QString& name, std::initializer_list<TermObjKind> kinds, double x = 0.0, double y = 0.0)
    {
        auto o = std::make_unique<FakeObj>();
        o->num = nextNum++;
        o->name = name;
        o->kinds = kinds;
        o->x = x;
        o->y = y;
        objs.push_back(std::move(o));
        lastValid = int(objs.size()) - 1;
        return *objs.back();
    }
    FakeObj& Point(const QString& name, double x, double y) { return Add(name, {TermObjKind::ParentObj, TermObjKind::Point}, x, y); }
    // Searches the stored names of the whole list and returns the first match. GetGeoObjByName
    // differs: it compares composed names, stops at lastValid and prefers the newest object.
    FakeObj* Find(const QString& name) const
    {
        for (const auto& o : objs)
            if (o->name == name)
                return o.get();
        return nullptr;
    }
    // The result is only a handle: it points to a FakeObj and must go back through F before use,
    // not be read as a TGeoObj. A null pointer stays null, which lets GetObj pass on a failed
    // ByNum.
    static TGeoObj* G(const FakeObj* o) { return reinterpret_cast<TGeoObj*>(const_cast<FakeObj*>(o)); }
    static FakeObj* F(const TGeoObj* o) { return reinterpret_cast<FakeObj*>(const_cast<TGeoObj*>(o)); }
    FakeObj* ByNum(int num) const
    {
        for (const auto& o : objs)
            if (o->num == num)
                return o.get();
        return nullptr;
    }
    int IndexOf(const FakeObj* o) const
    {
        for (int i = 0; i < int(objs.size()); ++i)
            if (objs[i].get() == o)
                return i;
        return -1;
    }

    // --- TermDrawing ---
    int LastValidObjIndex() const override { return lastValid; }
    TGeoObj* ObjAt(int index) const override
    {
        // The bound is the whole list, not lastValid, so objects outside the valid range can still
        // be reached by index.
        return index >= 0 && index < int(objs.size()) ? G(objs[index].get()) : nullptr;
    }
    TGeoObj* GetObj(int num) const override { return G(ByNum(num)); }
    TGeoObj* GetValidObj(int num) const override
    {
        FakeObj* o = ByNum(num);
        return (o && IndexOf(o) <= lastValid) ? G(o) : nullptr;
    }
    TGeoObj* GetGeoObjByName(const QString& name) const override
    {
        // Runs backwards so that of two objects with the same name the later one is found.
        for (int i = lastValid; i >= 0; --i)
            if (ReadName(G(objs[i].get())) == name)
                return G(objs[i].get());
        return nullptr;
    }
    int ObjNum(const TGeoObj* o) const override { return F(o)->num; }
    // Measurements are stored without a name; theirs is composed from the points, such as d(A;B).
    // A width has the angle as its single parent, and the three points are that angle's parents,
    // hence the two levels for w(A;B;C).
    QString ReadName(const TGeoObj* g) const override
    {
        const FakeObj* o = F(g);
        if (o->kinds.count(TermObjKind::DistLine))
            return QStringLiteral("d(%1;%2)").arg(o->parents[0]->name, o->parents[1]->name);
        if (o->kinds.count(TermObjKind::AngleWidth)) {
            const FakeObj* a = o->parents[0];
            return QStringLiteral("w(%1;%2;%3)").arg(a->parents[0]->name, a->parents[1]->name, a->parents[2]->name);
        }
        return o->name;
    }
    QString GetFormattedName(const TGeoObj* o) const override { return QStringLiteral("<i>") + ReadName(o) + QStringLiteral("</i>"); }
    bool IsKind(const TGeoObj* o, TermObjKind kind) const override { return F(o)->kinds.count(kind) > 0; }
    bool ReadDataValid(const TGeoObj* o) const override { return F(o)->valid; }
    double GetValue(const TGeoObj* g, TermValueSel sel) const override
    {
        const FakeObj* o = F(g);
        switch (sel) {
        case TermValueSel::X: return o->x;
        case TermValueSel::Y: return o->y;
        default: break;
        }
        if (o->kinds.count(TermObjKind::DistLine))
            return std::hypot(o->parents[0]->x - o->parents[1]->x, o->parents[0]->y - o->parents[1]->y);
        if (o->kinds.count(TermObjKind::AngleWidth)) {
            const FakeObj* a = o->parents[0];
            const FakeObj *p = a->parents[0], *v = a->parents[1], *q = a->parents[2];
            const double a1 = std::atan2(p->y - v->y, p->x - v->x), a2 = std::atan2(q->y - v->y, q->x - v->x);
            // Gives the turn from the first leg to the second in radians, from 0 up to a full
            // turn. With the vertex at the origin, legs to (1;0) and (0;1) give pi/2; in the
            // opposite order the difference is -pi/2 and becomes 3*pi/2.
            double w = a2 - a1;
            while (w < 0)
                w += 2 * M_PI;
            return w;
        }
        return o->value;
    }
    int ParentCount(const TGeoObj* o) const override { return int(F(o)->parents.size()); }
    TGeoObj* Parent(const TGeoObj* o, int i) const override
    {
        const FakeObj* f = F(o);
        return i >= 0 && i < int(f->parents.size()) ? G(f->parents[i]) : nullptr;
    }
    // Follows the parents upwards by recursion, so they must not form a cycle. An object does not
    // count as its own ancestor, and the pairs in links are not considered.
    bool IsAncestorOf(const TGeoObj* anc, const TGeoObj* obj) const override
    {
        for (const FakeObj* p : F(obj)->parents)
            if (G(p) == anc || IsAncestorOf(anc, G(p)))
                return true;
        return false;
    }
    void BecomesChildOf(TGeoObj* child, TGeoObj* parent) override { links.insert({F(child)->num, F(parent)->num}); }
    void Stops2BeChildOf(TGeoObj* child, TGeoObj* parent) override { links.erase({F(child)->num, F(parent)->num}); }
    bool IsEstimated(const TGeoObj* o) const override { return F(o)->estimated; }
    bool GetDerivationValue(const TGeoObj* f, double x, int n, double& y) const override
    {
        return F(f)->func && F(f)->func(x, n, y);
    }
    // Returns false for points that practically coincide, since they define no direction.
    static bool Dir(const FakeObj* a, const FakeObj* b, double& dx, double& dy)
    {
        dx = b->x - a->x;
        dy = b->y - a->y;
        return std::hypot(dx, dy) > 1e-12;
    }
    // Straight lines are stored with two parent points.
    bool Relation(const TGeoObj* line, const FakeObj* p1, const FakeObj* p2, bool parallel) const
    {
        const FakeObj* l = F(line);
        double ux, uy, vx, vy;
        if (!Dir(l->parents[0], l->parents[1], ux, uy) || !Dir(p1, p2, vx, vy))
            return false;
        // The cross product vanishes for parallel directions, the dot product for orthogonal ones.
        // Scaling the tolerance by both lengths makes it a bound on the angle, whatever the size
        // of the figure. Directions (2;0) and (3;0) give a cross product of 0 and a dot product of
        // 6: parallel, not orthogonal.
        const double c = parallel ? ux * vy - uy * vx : ux * vx + uy * vy;
        return std::abs(c) < 1e-9 * std::hypot(ux, uy) * std::hypot(vx, vy);
    }
    bool LiesParallel(const TGeoObj* line, const TGeoObj* other) const override
    {
        return Relation(line, F(other)->parents[0], F(other)->parents[1], true);
    }
    bool LiesParallel(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const override
    {
        return Relation(line, F(p1), F(p2), true);
    }
    bool LiesOrthogonal(const TGeoObj* line, const TGeoObj* other) const override
    {
        return Relation(line, F(other)->parents[0], F(other)->parents[1], false);
    }
    bool LiesOrthogonal(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2) const override
    {
        return Relation(line, F(p1), F(p2), false);
    }
    bool Includes(const TGeoObj* line, double x, double y) const override
    {
        // A circle includes only the points on its rim. A line is taken as unbounded: the point
        // belongs to it if the way there from the first parent runs parallel to the line.
        const FakeObj* l = F(line);
        if (l->kinds.count(TermObjKind::Circle))
            return std::abs(std::hypot(x - l->x, y - l->y) - l->value) < 1e-9;
        FakeObj p;
        p.x = x;
        p.y = y;
        return Relation(line, l->parents[0], &p, true);
    }
    int InsertDistMeasurement(int p1, int p2) override
    {
        // Counts requests, including those that are refused or answered with an existing
        // measurement.
        ++insertions;
        if (!ByNum(p1) || !ByNum(p2))
            return 0;   // as the drawing: no measurement of an object it does not hold (an unbound @1)
        // Reuse depends on the order of the points: a request for B and A does not find the
        // measurement of A and B.
        for (const auto& o : objs)
            if (o->kinds.count(TermObjKind::DistLine) && o->parents[0]->num == p1 && o->parents[1]->num == p2)
                return o->num;
        FakeObj& m = Add(QString(), {TermObjKind::DistLine, TermObjKind::ParentObj});
        // The parents have to be set before anyone asks for the name or value, as ReadName and
        // GetValue read them without checking the count.
        m.parents = {ByNum(p1), ByNum(p2)};
        return m.num;
    }
    int InsertAngle(int a, int vertex, int c) override
    {
        ++insertions;
        if (!ByNum(a) || !ByNum(vertex) || !ByNum(c))
            return 0;
        for (const auto& o : objs)
            if (o->kinds.count(TermObjKind::Angle) && o->parents.size() == 3 && o->parents[0]->num == a
                && o->parents[1]->num == vertex && o->parents[2]->num == c)
                return o->num;
        // nextNum is read before Add uses it, so the name carries the object's own number: angle4
        // is number 4.
        FakeObj& m = Add(QStringLiteral("angle%1").arg(nextNum), {TermObjKind::Angle, TermObjKind::ParentObj});
        m.parents = {ByNum(a), ByNum(vertex), ByNum(c)};
        return m.num;
    }
    int FindOrInsertAngleWidth(int angle) override
    {
        ++insertions;
        for (const auto& o : objs)
            if (o->kinds.count(TermObjKind::AngleWidth) && o->parents[0]->num == angle)
                return o->num;
        FakeObj& m = Add(QString(), {TermObjKind::AngleWidth, TermObjKind::ParentObj});
        m.parents = {ByNum(angle)};
        return m.num;
    }
    bool IsOldDegRadProblemVersion() const override { return oldDegrees; }
    void IncOldAngleTermCount() override { ++oldAngleTermCount; }
    TGeoObj* MacroNewObj(int makNum, int recordedNum) const override
    {
        auto it = macroMap.find(recordedNum);
        // Only makNum 0 is known here; any other, or a recorded number without an entry in
        // macroMap, gives null.
        return (makNum == 0 && it != macroMap.end()) ? GetObj(it->second) : nullptr;
    }
    void SetMacroStatus(int, int status) override { macroStatus = status; }

    // Owns the objects in the order they were added; lastValid is an index into this list.
    std::vector<std::unique_ptr<FakeObj>> objs;
    int lastValid = -1;
    // Starts at 1, which keeps 0 free as the answer for a measurement that was not made.
    int nextNum = 1;
    int insertions = 0;
    bool oldDegrees = false;
    int oldAngleTermCount = 0;
    // Maps the number recorded in a macro to the number of the object that takes its place.
    std::map<int, int> macroMap;
    int macroStatus = 0;
    // Pairs of child and parent number. Being a set, it holds a link made twice only once, and a
    // single removal clears it.
    std::set<std::pair<int, int>> links;
};

} // namespace planora::testing
