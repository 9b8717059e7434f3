/*
 * Computes points whose position follows from other objects: crossings of lines and circles,
 * numbered points of an intersection object, poles and polygon vertices. The Init methods link the
 * parents and then run UpdateParams, which reads the parents, sets the validity and stores the
 * position; where a new position is computed, Last_dx and Last_dy record the step from the old
 * one. A line or circle cut with a circle has two solutions: TGDoublePt computes both and keeps
 * the second in its own fields, and TGSecondPt merely copies that one, so the double point must be
 * updated before it. The parent order set at linking is the order in which the updates and info
 * texts read them.
 */
#include "primitives/GIntersection.h"

#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "math/MathBasics.h"
#include "platform/LegacyStream.h"
#include "platform/ClassRegistry.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"
#include "support/GlobVars.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace planora {

namespace {
// A null object or an index past the last parent gives null, so calls can be nested to reach
// grandparents without a check in between.
const TGeoObj* ParentOf(const TGeoObj* GO, int i)
{
    return GO && i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

bool IsValidParent(const TGeoObj* GO)
{
    return GO != nullptr && GO->DataValid();
}

bool HasParent(const TGeoObj* GO, const TGeoObj* P)
{
    return GO != nullptr && P != nullptr && GO->Parent.Contains(P);
}

// The shared start of a constructed point: hidden, in the constructed-point style, linked to
// its parents in the given order.
void LinkParents(TGeoObj* self, std::initializer_list<TGeoObj*> parents)
{
    for (TGeoObj* p : parents)
        self->BecomesChildOf(p);
}
} // namespace

// A missing or blank text gives -1, which lies below the zero-based point indices; GetInfo shows
// index 0 as point 1.
int ReadPlistIndexText(const QString* text)
{
    if (text == nullptr || text->trimmed().isEmpty())
        return -1;
    return StrToInt(*text);
}

// ===================================================================== TGLxLPt

void TGLxLPt::Init(TGeoObjListe* iObjList, TGeoObj* iG1, TGeoObj* iG2, bool iis_visible)
{
    InitConstructed(iObjList);
    // The second line passed in is linked first, so it is the one that UpdateParams and GetInfo
    // see as parent 0.
    LinkParents(this, {iG2, iG1});
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    UpdateParams();
    DrawIt();
}

void TGLxLPt::UpdateParams()
{
    const double ox = X, oy = Y;
    // Validity is dropped before the checks, so each early return leaves an invalid point that
    // still holds its last position.
    WriteDataValid(false);
    const TGeoObj* a = ParentOf(this, 0);
    const TGeoObj* b = ParentOf(this, 1);
    if (!IsValidParent(a) || !IsValidParent(b) || !a->IsA<TGStraightLine>() || !b->IsA<TGStraightLine>())
        return;
    const auto* g = static_cast<const TGStraightLine*>(a);
    const auto* h = static_cast<const TGStraightLine*>(b);
    double x = 0, y = 0;
    bool ok = false;
    IntersectLines(g->X1, g->Y1, g->X2, g->Y2, h->X1, h->Y1, h->X2, h->Y2, x, y, ok);
    // IntersectLines knows two points of each line and nothing about where the object ends, so
    // both lines are asked whether the crossing belongs to them.
    if (!ok || !g->Includes(x, y) || !h->Includes(x, y))
        return;
    X = x;
    Y = y;
    Last_dx = X - ox;
    Last_dy = Y - oy;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGLxLPt::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_LinesIntersection), {this, ParentOf(this, 0), ParentOf(this, 1)});
}

bool TGLxLPt::IsIncidentWith(const TGLine* line) const
{
    return HasParent(this, line) || TGPoint::IsIncidentWith(line);
}

// ================================================================== TGSecondPt

void TGSecondPt::Init(TGeoObjListe* iObjList, TGeoObj* iFirstPt, bool iis_visible)
{
    InitConstructed(iObjList);
    LinkParents(this, {iFirstPt});
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    UpdateParams();
    DrawIt();
}

void TGSecondPt::UpdateParams()
{
    // Nothing is computed here: position, screen position and both status bits come from the
    // double point, whose Status2 describes its second solution. While that solution is invalid,
    // the old coordinates stay. Under a parent of another class the point is left as it was.
    const TGeoObj* D = ParentOf(this, 0);
    if (D == nullptr || !D->IsA<TGDoublePt>())
        return;
    const auto* dp = static_cast<const TGDoublePt*>(D);
    SetBit(gsDataValid, (dp->Status2 & gsDataValid) != 0);
    SetBit(gsDataCanShow, (dp->Status2 & gsDataCanShow) != 0);
    if (DataValid()) {
        X = dp->X_2;
        Y = dp->Y_2;
        scrx = dp->scrx_2;
        scry = dp->scry_2;
    }
}

QString TGSecondPt::GetInfo() const
{
    const TGeoObj* D = ParentOf(this, 0);
    const TGeoObj* g0 = ParentOf(D, 0);
    const TGeoObj* g1 = D && D->Parent.Count() > 1 ? ParentOf(D, 1) : g0;
    const int entry = g0 && g0->IsA<TGCircle>() ? OI_CirclesIntersection : OI_LineCircleIntersection;
    return FillInfoTemplate(this, ObjInfoTexts(entry), {this, g0, g1}, QStringLiteral("2"));
}

bool TGSecondPt::IsIncidentWith(const TGLine* line) const
{
    const TGeoObj* D = ParentOf(this, 0);
    // Both solutions lie on the same two curves, so the double point answers, and its parents
    // count as incident without measuring. IsExactly confines this to TGSecondPt itself, not to
    // classes derived from it.
    if (IsExactly<TGSecondPt>() && D && D->IsA<TGDoublePt>())
        return static_cast<const TGDoublePt*>(D)->IsIncidentWith(line);
    return TGPoint::IsIncidentWith(line);
}

// =============================================================== TGIntersectPt

void TGIntersectPt::Init(TGeoObjListe* iObjList, TGeoObj* iIntersection, int iPtIndex, bool iis_visible)
{
    InitConstructed(iObjList);
    LinkParents(this, {iIntersection});
    PtIndex = iPtIndex;
    Age = 0.0;
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
}

const IIntersectionSource* TGIntersectPt::Source() const
{
    if (Parent.Count() != 1)
        return nullptr;
    const TGeoObj* owner = Parent[0];
    // The result of the cast, null included, is kept until the parent or its dynamic type changes.
    // Comparing the address alone would not do: another object may come to stand at the same
    // address, and the kept pointer would belong to the wrong class.
    const std::type_info& type = typeid(*owner);
    if (owner != m_sourceOwner || &type != m_sourceType) {
        m_sourceOwner = owner;
        m_sourceType = &type;
        m_source = dynamic_cast<const IIntersectionSource*>(owner);
    }
    return m_source;
}

// Takes over identity, position and look from OPt. The point index, age and validity remain this
// point's own, and a null OPt changes nothing.
void TGIntersectPt::PatchDataFrom(const TGPoint* OPt)
{
    if (OPt == nullptr)
        return;
    PatchGeoNum(OPt->GeoNum());
    SetNameTo(OPt->Name());
    X = OPt->X;
    Y = OPt->Y;
    WriteMyColour(OPt->MyColour());
    FMyPenStyle = OPt->MyPenStyle();
    FMyBrushStyle = OPt->MyBrushStyle();
    FMyLineWidth = OPt->MyLineWidth();
    WriteMyShape(OPt->MyShape());
    WriteShowsAlways(OPt->ShowsAlways());
}

void TGIntersectPt::ReadIndexAndAge(const QString* plistIndex, const QString* z)
{
    PtIndex = ReadPlistIndexText(plistIndex);
    Age = 0.0;
    if (z != nullptr) {
        // The stored number has a dot as its decimal separator, so the conversion must not depend
        // on the user's setting. An age of 0 makes the point valid on loading, matching
        // UpdateParams, which resets the age to 0 on success.
        const DecimalSeparatorGuard dot(u'.');
        Age = StrToFloat(*z);
    }
    WriteDataValid(Age < Eps);
}

bool TGIntersectPt::ParentsOkay() const
{
    return TGPoint::ParentsOkay() && Source() != nullptr;
}

bool TGIntersectPt::HasSameDataAs(const TGeoObj* GO) const
{
    // Comparing the class info first is what permits the cast. The index has to match too, since
    // one intersection object can be the parent of several points.
    return GO != nullptr && &GO->GetClassInfo() == &GetClassInfo() && GO->Parent.Count() > 0 &&
           Parent.Count() > 0 && GO->Parent[0] == Parent[0] && static_cast<const TGIntersectPt*>(GO)->PtIndex == PtIndex;
}

void TGIntersectPt::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGSecondPt::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGIntersectPt>())
        PtIndex = static_cast<const TGIntersectPt*>(BluePrint)->PtIndex;
}

void TGIntersectPt::UpdateParams()
{
    const IIntersectionSource* H = Source();
    // An invalid point has an age of at least 1, because ReadIndexAndAge would take 0 for a valid
    // one. From age 0, a refresh gives 1 and a second refresh keeps it at 1; a failed construction
    // update then gives 2, and the next success returns it to 0.
    if (H == nullptr || !H->IsPointValid(PtIndex)) {
        // A refresh of the drawing (reading it, a new view, an output) is no update of the
        // construction: it leaves the age as it was, and only a point that loses its place in
        // it starts to age.
        if (ObjList != nullptr && ObjList->IsRefreshing())
            Age = std::max(Age, 1.0);
        else
            Age += 1.0;
        WriteDataValid(false);
        return;
    }
    TFloatPoint p{X, Y};
    H->GetPoint(PtIndex, p);
    Last_dx = p.x - X;
    Last_dy = p.y - Y;
    X = p.x;
    Y = p.y;
    Age = 0.0;
    WriteDataValid(true);
    UpdateScreenCoords();
}

bool TGIntersectPt::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_CURVE_POINT || TGSecondPt::IsCompatibleWith(ClassGroupId);
}

QString TGIntersectPt::GetInfo() const
{
    const TGeoObj* H = ParentOf(this, 0);
    const TGeoObj* g0 = ParentOf(H, 0);
    const TGeoObj* g1 = ParentOf(H, 1);
    // The objects that cross are the grandparents. A circle in second place selects the circle
    // texts and the first object decides between circle and line; otherwise the first object
    // decides between conic and line.
    int entry = 0;
    if (g1 && g1->IsA<TGCircle>())
        entry = g0 && g0->IsA<TGCircle>() ? OI_CirclesIntersection : OI_LineCircleIntersection;
    else
        entry = g0 && g0->IsKindOf("TGConic") ? OI_ConicsIntersection : OI_LineConicIntersection;
    return FillInfoTemplate(this, ObjInfoTexts(entry), {this, g0, g1}, QString::number(PtIndex + 1));
}

bool TGIntersectPt::IsIncidentWith(const TGLine* line) const
{
    return HasParent(ParentOf(this, 0), line) || TGPoint::IsIncidentWith(line);
}

// ======================================================================= TGPol

void TGPol::Init(TGeoObjListe* iObjList, TGeoObj* iSL, TGeoObj* iC, bool iis_visible)
{
    InitConstructed(iObjList);
    LinkParents(this, {iSL, iC});
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    UpdateParams();
    DrawIt();
}

void TGPol::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* a = ParentOf(this, 0);
    const TGeoObj* b = ParentOf(this, 1);
    if (!IsValidParent(a) || !IsValidParent(b) || !a->IsA<TGStraightLine>() || !b->IsA<TGLine>())
        return;
    // The line must be parent 0 and the curve parent 1. When the curve has no pole for the line's
    // Hesse form, the point stays invalid at its last position.
    double px = 0, py = 0;
    if (!static_cast<const TGLine*>(b)->GetPolOf(static_cast<const TGStraightLine*>(a)->HesseEq(), px, py))
        return;
    Last_dx = px - X;
    Last_dy = py - Y;
    X = px;
    Y = py;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGPol::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_Pole), {this, ParentOf(this, 0), ParentOf(this, 1)});
}

bool TGPol::IsIncidentWith(const TGLine* /*line*/) const
{
    // No line counts, not even the parents, so CheckParent3 does not take a pole for the common
    // point of two curves.
    return false;
}

// ================================================================== TGVertexPt

void TGVertexPt::Init(TGeoObjListe* iObjList, TGeoObj* iPoly, int n, bool iis_visible)
{
    InitConstructed(iObjList);
    LinkParents(this, {iPoly});
    FPtIndex = n;
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
}

bool TGVertexPt::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && &GO->GetClassInfo() == &GetClassInfo() && GO->Parent.Count() > 0 &&
           Parent.Count() > 0 && GO->Parent[0] == Parent[0] && static_cast<const TGVertexPt*>(GO)->FPtIndex == FPtIndex;
}

void TGVertexPt::UpdateScreenCoords()
{
    if (ObjList)
        ObjList->GetWinCoords(X, Y, scrx, scry);
}

void TGVertexPt::UpdateParams()
{
    const auto* poly = Parent.Count() > 0 ? dynamic_cast<const IVertexSource*>(Parent[0]) : nullptr;
    double x = 0, y = 0;
    if (poly == nullptr || !poly->GetVertice(FPtIndex, x, y)) {
        WriteDataValid(false);
        return;
    }
    Last_dx = x - X;
    Last_dy = y - Y;
    X = x;
    Y = y;
    SetBit(gsDataValid, true);
    UpdateScreenCoords();
}

QString TGVertexPt::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_Vertex), {this, ParentOf(this, 0)});
}

// A vertex belongs to its polygon by construction, so the parent is compared and no distance is
// measured; other lines through the vertex get false.
bool TGVertexPt::IsIncidentWith(const TGLine* line) const
{
    return line != nullptr && ParentOf(this, 0) == line;
}

// ================================================================== TGDoublePt

void TGDoublePt::Init(TGeoObjListe* iObjList, TGeoObj* iG0, TGeoObj* iG1, bool iis_visible)
{
    InitConstructed(iObjList);
    LinkParents(this, {iG0, iG1});
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    UpdateParams();
}

void TGDoublePt::SetCommonPoint(const TGeoObj* Q)
{
    // The number is kept instead of a pointer, so a freed point shows up as a failed lookup in
    // CommonPoint. 0 stands for no common point.
    m_commonNum = Q ? Q->GeoNum() : 0;
}

TGeoObj* TGDoublePt::CommonPoint() const
{
    return m_commonNum > 0 && ObjList ? ObjList->GetObj(m_commonNum) : nullptr;
}

bool TGDoublePt::HasSecondPtChild() const
{
    for (int i = 0; i < Children.Count(); ++i)
        if (Children[i] && Children[i]->IsA<TGSecondPt>())
            return true;
    return false;
}

void TGDoublePt::RebuildPointers()
{
    TGPoint::RebuildPointers();
    // A stored third parent is the known common point: it becomes the handle, not a link.
    while (Parent.Count() > 2) {
        // Parents are removed from the end, and just the one at index 2 becomes the handle. With
        // five parents, those at 4 and 3 are dropped and the one at 2 is remembered.
        TGeoObj* Q = Parent[Parent.Count() - 1];
        if (Parent.Count() == 3)
            SetCommonPoint(Q);
        Stops2BeChildOf(Q);
    }
}

// Searches anew for a point that lies on both curves, so that the first solution can be the other
// one. The second parent of a circle or arc is tried first, then the children of the first curve
// that lie on the second, then the reverse; the first hit wins.
void TGDoublePt::CheckParent3()
{
    while (Parent.Count() > 2)
        Stops2BeChildOf(Parent[Parent.Count() - 1]);
    m_commonNum = 0;
    TGeoObj* g0 = Parent.Count() > 0 ? Parent[0] : nullptr;
    TGeoObj* g1 = Parent.Count() > 1 ? Parent[1] : nullptr;
    if (g0 == nullptr || g1 == nullptr || !g0->IsA<TGLine>() || !g1->IsA<TGLine>())
        return;
    const auto* l0 = static_cast<const TGLine*>(g0);
    const auto* l1 = static_cast<const TGLine*>(g1);
    auto lies = [](const TGeoObj* P, const TGLine* L) {
        return IsPointObj(P) && static_cast<const TGPoint*>(P)->IsIncidentWith(L);
    };
    const TGeoObj* common = nullptr;
    if ((g1->IsExactly<TGCircle>() || g1->IsExactlyNamed("TGArc")) && lies(ParentOf(g1, 1), l0))
        common = ParentOf(g1, 1);
    for (const auto& [from, on] : {std::pair{g0, l1}, std::pair{g1, l0}}) {
        for (int i = 0; common == nullptr && i < from->Children.Count(); ++i) {
            const TGeoObj* c = from->Children[i];
            // This point is itself a child of both curves and would otherwise be found as its own
            // common point.
            if (c != this && lies(c, on))
                common = c;
        }
    }
    if (common == nullptr)
        return;
    SetCommonPoint(common);
    // Knowing the common point may exchange the two solutions, so everything that depends on them
    // has to follow.
    UpdateParams();
    if (ObjList)
        ObjList->UpdateAllDescendentsOf(this);
}

TGeoObj* TGDoublePt::InsertPendingSecondPt()
{
    if (!m_needsSecondPt || ObjList == nullptr)
        return nullptr;
    // The request is cleared before the child test, so it is used up even when a second point
    // already exists.
    m_needsSecondPt = false;
    if (HasSecondPtChild())
        return nullptr;
    return ObjList->InsertObject(NewGeoObj<TGSecondPt>(ObjList, this, true));
}

void TGDoublePt::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGPoint::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGDoublePt>()) {
        X_2 = static_cast<const TGDoublePt*>(BluePrint)->X_2;
        Y_2 = static_cast<const TGDoublePt*>(BluePrint)->Y_2;
    }
}

void TGDoublePt::UpdateScreenCoords()
{
    TGPoint::UpdateScreenCoords();
    // The base call handles the first solution; the second has its validity and visibility in
    // Status2, which TGSecondPt copies. While it is invalid, its visibility bit stays as it was.
    if ((Status2 & gsDataValid) && ObjList) {
        ObjList->GetWinCoords(X_2, Y_2, scrx_2, scry_2);
        if (ObjList->LogWinContains(X_2, Y_2))
            Status2 |= gsDataCanShow;
        else
            Status2 &= ~gsDataCanShow;
    }
}

void TGDoublePt::VirtualizeCoords()
{
    TGPoint::VirtualizeCoords();
    // X_2 and Y_2 are read as pixel positions here and replaced by world coordinates, so a second
    // run would convert values that are already converted.
    scrx_2 = ClampedRound(X_2);
    scry_2 = ClampedRound(Y_2);
    if (ObjList)
        ObjList->GetLogCoords(scrx_2, scry_2, X_2, Y_2);
}

// Decides which solution is the first one; the caller must have found both valid and checked that
// parent 1 is a line object. Without a common point, drag strategy 1 keeps each solution near its
// previous parameter. Negative start values in tv1 and tv2 add up to less than 0 and switch this
// matching off.
void TGDoublePt::ChooseSolutions(const TGeoObj* Q, bool mayMatch, double& ax, double& ay, bool& okA, double& bx,
                                 double& by, bool& okB)
{
    auto swap = [&] {
        std::swap(ax, bx);
        std::swap(ay, by);
        std::swap(okA, okB);
    };
    const auto* carrier = static_cast<const TGLine*>(Parent[1]);
    if (Q != nullptr) {
        // The first solution is the one away from the known common point.
        if (std::hypot(bx - Q->X, by - Q->Y) > std::hypot(ax - Q->X, ay - Q->Y))
            swap();
    } else if (mayMatch && ObjList && ObjList->DragStrategy == 1 && tv1 + tv2 >= 0) {
        double p1 = 0, p2 = 0;
        if (carrier->GetParamFromCoords(ax, ay, p1) && carrier->GetParamFromCoords(bx, by, p2)) {
            // Parameters wrap around at 1, so 0.95 and 0.02 are 0.07 apart. With tv1 = 0.95, tv2 =
            // 0.40, p1 = 0.42 and p2 = 0.02, keeping the order costs 0.47 + 0.38 and exchanging it
            // 0.07 + 0.02, so the solutions are swapped.
            auto d = [](double a, double b) {
                const double e = std::abs(a - b);
                return e > 0.5 ? 1.0 - e : e;
            };
            if (d(tv2, p1) + d(tv1, p2) < d(tv1, p1) + d(tv2, p2))
                swap();
        }
    }
    // Read again after a possible swap, so that tv1 and tv2 belong to the final order and serve
    // the next update.
    double p1 = 0, p2 = 0;
    if (carrier->GetParamFromCoords(ax, ay, p1) && carrier->GetParamFromCoords(bx, by, p2)) {
        tv1 = p1;
        tv2 = p2;
    }
}

void TGDoublePt::UpdateParams()
{
    const double ox = X, oy = Y;
    // The common point: freed means gone for good (a second point is owed); deleted for undo
    // means not used for this update.
    const TGeoObj* Q = nullptr;
    bool lost = false;
    if (m_commonNum > 0) {
        const TGeoObj* q = CommonPoint();
        // A number that finds no object is forgotten, and a second point is requested unless a
        // child of that kind exists. Matching by parameter is skipped for this one update. A point
        // that is found but not usable keeps its number and may be used again later.
        if (q == nullptr) {
            m_commonNum = 0;
            lost = true;
            m_needsSecondPt = !HasSecondPtChild();
        } else if (ObjList && ObjList->IsValidMember(q) && q->DataValid()) {
            Q = q;
        }
    }
    const TGeoObj* g0 = ParentOf(this, 0);
    const TGeoObj* g1 = ParentOf(this, 1);
    // Starting from the old positions keeps both solutions in place when a parent is invalid.
    double ax = X, ay = Y, bx = X_2, by = Y_2;
    bool okA = false, okB = false;
    if (IsValidParent(g0) && IsValidParent(g1) && g0->IsA<TGLine>() && g1->IsA<TGCircle>()) {
        const auto* c1 = static_cast<const TGCircle*>(g1);
        const auto* l0 = static_cast<const TGLine*>(g0);
        if (g0->IsA<TGCircle>())
            IntersectCircles(c1->X1, c1->Y1, c1->Radius, l0->X1, l0->Y1, static_cast<const TGCircle*>(g0)->Radius, ax,
                             ay, bx, by, okA, okB);
        else
            IntersectLineCircle(c1->X1, c1->Y1, c1->Radius, l0->X1, l0->Y1, l0->X2, l0->Y2, ax, ay, bx, by, okA, okB);
        okA = okA && l0->Includes(ax, ay) && c1->Includes(ax, ay);
        okB = okB && l0->Includes(bx, by) && c1->Includes(bx, by);
        if (okA && okB)
            ChooseSolutions(Q, !lost, ax, ay, okA, bx, by, okB);
    }
    X = ax;
    Y = ay;
    X_2 = bx;
    Y_2 = by;
    WriteDataValid(okA);
    if (okB)
        Status2 |= gsDataValid;
    else
        Status2 &= ~gsDataValid;
    Last_dx = X - ox;
    Last_dy = Y - oy;
    UpdateScreenCoords();
}

void TGDoublePt::SaveState()
{
    TGPoint::SaveState();
    Old_Data.push(X_2);
    Old_Data.push(Y_2);
    Old_Data.push(static_cast<std::int32_t>(scrx_2));
    Old_Data.push(static_cast<std::int32_t>(scry_2));
    Old_Data.push(Status2);
    Old_Data.push(tv1);
    Old_Data.push(tv2);
    // The drag starts without earlier parameters: the first update that finds both solutions
    // records them, and later ones match against them. RestoreState brings the saved pair back.
    tv1 = tv2 = -1.0;
}

void TGDoublePt::RestoreState()
{
    std::int32_t sx = 0, sy = 0;
    Old_Data.pop(tv2);
    Old_Data.pop(tv1);
    Old_Data.pop(Status2);
    Old_Data.pop(sy);
    Old_Data.pop(sx);
    Old_Data.pop(Y_2);
    Old_Data.pop(X_2);
    scrx_2 = sx;
    scry_2 = sy;
    TGPoint::RestoreState();
}

QString TGDoublePt::GetInfo() const
{
    const TGeoObj* g0 = ParentOf(this, 0);
    const int entry = g0 && g0->IsA<TGCircle>() ? OI_CirclesIntersection : OI_LineCircleIntersection;
    return FillInfoTemplate(this, ObjInfoTexts(entry), {this, g0, ParentOf(this, 1)}, QStringLiteral("1"));
}

bool TGDoublePt::IsIncidentWith(const TGLine* line) const
{
    return HasParent(this, line) || TGPoint::IsIncidentWith(line);
}

int InsertPendingSecondPoints(TGeoObjListe& list)
{
    // The points are collected first because inserting changes the list being walked. Objects
    // behind LastValidObjIndex are passed over.
    std::vector<TGDoublePt*> pending;
    for (int i = 0; i <= list.LastValidObjIndex && i < list.Count(); ++i) {
        TGeoObj* GO = list.Items(i);
        if (GO->IsA<TGDoublePt>() && static_cast<TGDoublePt*>(GO)->NeedsSecondPt())
            pending.push_back(static_cast<TGDoublePt*>(GO));
    }
    int n = 0;
    for (TGDoublePt* D : pending)
        if (D->InsertPendingSecondPt())
            ++n;
    return n;
}

void RegisterIntersectionClasses(ClassRegistry<TGeoObj>& reg)
{
    reg.Register<TGLxLPt>();
    reg.Register<TGSecondPt>();
    reg.Register<TGIntersectPt>();
    reg.Register<TGPol>();
    reg.Register<TGVertexPt>();
    reg.Register<TGDoublePt>();
}

// ===================================================================== legacy records

void TGDoublePt::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGPoint::Load(S, iObjList);
    X_2 = S.ReadDouble();
    Y_2 = S.ReadDouble();
    Status2 = S.ReadU16();
}

void TGDoublePt::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGPoint::Load32(R, iObjList);
    X_2 = R.ReadFloat();
    Y_2 = R.ReadFloat();
    Status2 = static_cast<std::uint16_t>(R.ReadInteger());
    // The two parameters are optional in the record and present when the next value is of the
    // Extended kind. The defaults add up to -3, which ChooseSolutions takes as no earlier
    // position.
    tv1 = -1.0;
    tv2 = -2.0;
    if (R.NextValue() == TValueKind::Extended) {
        tv1 = R.ReadFloat();
        tv2 = R.ReadFloat();
        ReplaceNaN(tv1, -1.0);
        ReplaceNaN(tv2, -2.0);
    }
}

void TGIntersectPt::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGSecondPt::InitBlueprintOf(GO, iGeoNum);
    // The index is part of what defines the point: with the same parent and another index it would
    // be a different intersection.
    if (GO && GO->IsA<TGIntersectPt>())
        PtIndex = static_cast<const TGIntersectPt*>(GO)->PtIndex;
}

void TGVertexPt::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGPoint::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGVertexPt>())
        FPtIndex = static_cast<const TGVertexPt*>(GO)->FPtIndex;
}

} // namespace planora
