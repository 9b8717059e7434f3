/*
 * Computes the regular n-gon over two base points and its image under a mapping, and saves, loads,
 * copies and compares them. Both kinds keep their corners in points, which SizeVertices must first
 * bring to FVCount entries; UpdateParams then fills them, sets the valid bit and converts them to
 * screen points. GetVertice hands corners out only while that bit is set, whereas BorderVertices
 * reads them regardless, so an image can be measured before it becomes valid.
 */
#include "constructions/GPolygon.h"

#include "figures/GArea.h"
#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GTransformation.h"
#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/Errors.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GSegment.h"
#include "support/GlobVars.h"

#include <cmath>

namespace planora {

namespace {

// Lets GetInfo describe a polygon with fewer than two parents: the absent one is passed on as null
// instead of being read past the end of the list.
const TGeoObj* ParentAtOrNull(const TGeoObj* GO, int i)
{
    return i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

} // namespace

// ===================================================================== TGRegPoly

void TGRegPoly::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, int ivCount, bool iReversed)
{
    TGPolygon::Init(iObjList, nullptr, true);
    // The order of the parents counts: UpdateParams takes Parent[0] as corner 0 and Parent[1] as
    // corner 1, and swapping them puts the polygon on the other side of the base.
    if (iP1)
        BecomesChildOf(iP1);
    if (iP2)
        BecomesChildOf(iP2);
    FVCount = ivCount;
    TakeReversed(iReversed);
    SizeVertices(ivCount);
    // An image has no parents yet at this point; its own Init attaches them afterwards and calls
    // UpdateParams itself.
    if (IsExactly<TGRegPoly>())
        UpdateParams();
}

// Count, corner list and screen points change together here, because UpdateParams refuses to work
// when points.Count() differs from FVCount. All corners are zero afterwards, so an UpdateParams
// has to follow.
void TGRegPoly::SizeVertices(int n)
{
    FVCount = n;
    points.Clear();
    for (int i = 0; i < n; ++i)
        points.Add(0.0, 0.0, i, 0);
    SizeScreenPoints(n, false);
}

void TGRegPoly::TakeReversed(bool on)
{
    // One answer for images, areas and files.
    FReversed = on;
    SetIsReversed(on);
}

// Indices run from 0 to FVCount - 1. On false, vx and vy are left as they were.
bool TGRegPoly::GetVertice(int selector, double& vx, double& vy) const
{
    // Stale corners of an invalid polygon are no vertices.
    if (!DataValid() || selector < 0 || selector >= FVCount || selector >= points.Count())
        return false;
    const TVector3* v = points.GetItem(selector);
    vx = v->X;
    vy = v->Y;
    return true;
}

TGVertexPt* TGRegPoly::VertexPoint(int index) const
{
    for (int i = 0; i < Children.Count(); ++i) {
        TGeoObj* C = Children[i];
        if (C && C->IsA<TGVertexPt>() && C->Parent.Count() > 0 && C->Parent[0] == this &&
            static_cast<TGVertexPt*>(C)->FPtIndex == index)
            return static_cast<TGVertexPt*>(C);
    }
    return nullptr;
}

// For a pentagon, indices 0 and 1 give the two parents and 2 to 4 the vertex point children. An
// image starts at 0 with its children, so its pre-image and mapping are never taken for vertices.
// The result is null when the parent or child is absent.
TGeoObj* TGRegPoly::VertexObj(int i) const
{
    if (i < 0 || i >= FVCount)
        return nullptr;
    if (i < FirstVertexPointIndex())
        return i < Parent.Count() ? Parent[i] : nullptr;
    return VertexPoint(i);
}

bool TGRegPoly::BorderVertices(TFloatPointList& pts) const
{
    pts.clear();
    for (int i = 0; i < FVCount && i < points.Count(); ++i)
        pts.push_back({points.GetItem(i)->X, points.GetItem(i)->Y});
    return static_cast<int>(pts.size()) == FVCount;
}

void TGRegPoly::UpdateParams()
{
    // Invalid first, valid only at the end: each early return below thus leaves a polygon whose
    // old corners GetVertice no longer gives out.
    WriteDataValid(false);
    if (FMissingVertexPoints || Parent.Count() < 2 || FVCount < MinVCount || points.Count() != FVCount)
        return;
    const TGeoObj* P1 = Parent[0];
    const TGeoObj* P2 = Parent[1];
    X1 = P1->X;
    Y1 = P1->Y;
    X2 = P2->X;
    Y2 = P2->Y;
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double d = std::hypot(dx, dy);
    // Written as a negation so that a NaN distance is refused as well as coinciding base points.
    if (!(d > Eps))
        return;
    const int n = FVCount;
    // The centre lies on the perpendicular bisector of the base, at e times the base length from
    // its midpoint. For a square on (0, 0) and (2, 0), e = tan(45°) / 2 = 0.5, so the centre is
    // (1, 1), or (1, -1) when reversed.
    const double e = std::tan((0.5 - 1.0 / n) * M_PI) / 2;
    const double mx = (X1 + X2) / 2, my = (Y1 + Y2) / 2;
    const double cx = FReversed ? mx + e * dy : mx - e * dy;
    const double cy = FReversed ? my - e * dx : my + e * dx;
    X = cx;
    Y = cy;
    points.GetItem(0)->X = X1;
    points.GetItem(0)->Y = Y1;
    points.GetItem(1)->X = X2;
    points.GetItem(1)->Y = Y2;
    const double step = (FReversed ? -2 : 2) * M_PI / n;
    for (int k = 2; k < n; ++k) {
        double rx = 0, ry = 0;
        // Corner k is corner 1 turned k - 1 steps about the centre. In the square above, corner 2
        // is (1, -1) turned by 90° to (1, 1), which gives (2, 2).
        RotateVector(X2 - cx, Y2 - cy, (k - 1) * step, rx, ry);
        points.GetItem(k)->X = cx + rx;
        points.GetItem(k)->Y = cy + ry;
    }
    F_CBDI = P1->Parent.IsEmpty() && P2->Parent.IsEmpty();
    circum = d * n;
    // Distance from centre to side times half the perimeter: for that square 1 * 8 / 2 = 4.
    area = DistPt2Line(X1, Y1, X2, Y2, cx, cy) * circum / 2;
    SetBit(gsDataValid, true);
    UpdateScreenCoords();
}

void TGRegPoly::MeasureFromVertices()
{
    // Uses BorderVertices because the image calls this before its valid bit is set, when
    // GetVertice would still refuse.
    TFloatPointList p;
    BorderVertices(p);
    circum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TFloatPoint& B = p[(i + 1) % p.size()];
        circum += std::hypot(B.x - p[i].x, B.y - p[i].y);
    }
    // PolygonCentroid gets the list closed by its first corner, so a square is passed as five
    // points. The perimeter loop above must run before this, since it closes the ring itself by
    // the modulo.
    p.push_back(p.empty() ? TFloatPoint{} : p.front());
    double cx = X, cy = Y, a = 0;
    PolygonCentroid(static_cast<int>(p.size()), p, cx, cy, a);
    X = cx;
    Y = cy;
    area = std::abs(a);
}

void TGRegPoly::UpdateScreenCoords()
{
    if (ObjList == nullptr)
        return;
    // The loop below indexes the first list directly, so any other shape of the screen lists is
    // rebuilt first.
    if (IntPointLists.size() != 1 || static_cast<int>(IntPointLists[0].size()) != FVCount)
        SizeScreenPoints(FVCount, false);
    for (int i = 0; i < FVCount && i < points.Count(); ++i) {
        int wx = 0, wy = 0;
        ObjList->GetWinCoords(points.GetItem(i)->X, points.GetItem(i)->Y, wx, wy);
        IntPointLists[0][static_cast<size_t>(i)] = QPoint(wx, wy);
    }
}

bool TGRegPoly::IsNearMouse()
{
    if (!DataValid() || ObjList == nullptr)
        return false;
    // Dist is measured in drawing units, so the catch distance is divided by the scale: 6 pixels
    // at 30 pixels per unit reach 0.2 units. The test for a positive scale comes first to avoid
    // dividing by zero.
    const double scale = std::abs(ObjList->e1x());
    return scale > 0 && Settings().CatchDistance / scale > Dist(ObjList->LastLogMouseX(), ObjList->LastLogMouseY());
}

double TGRegPoly::GetValue(int selector) const
{
    if (!DataValid())
        return 0.0;
    if (selector == gvLength)
        return circum;
    if (selector == gvArea)
        return Settings().AllAreasSigned ? area : std::abs(area);
    return TGPolygon::GetValue(selector);
}

bool TGRegPoly::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || GO == this || &GO->GetClassInfo() != &GetClassInfo())
        return false;
    const auto* other = static_cast<const TGRegPoly*>(GO);
    if (other->FVCount != FVCount || Parent.Count() < 2)
        return false;
    // The vertex points of GO, not its children: points bound to its sides are no vertices.
    const TGeoObj* P1 = Parent[0];
    const TGeoObj* P2 = Parent[1];
    // The same polygon may stand on another side: if the other square has corners A, B, C, D, base
    // B, C matches at i = 1, and base D, A at i = 3 through the modulo. The null test keeps an
    // absent vertex from matching a null parent.
    for (int i = 0; i < FVCount; ++i) {
        const TGeoObj* A = other->VertexObj(i);
        if (A != nullptr && A == P1 && other->VertexObj((i + 1) % FVCount) == P2)
            return true;
    }
    return false;
}

void TGRegPoly::WriteShowsAlways(bool Value)
{
    SetDataCanShow(Value);
    SetBit(gsShowsAlways, Value);
    // The polygon's own vertex points, never the pre-image's of an image.
    ForEachVertexSideAndFilling([&](TGeoObj* GO) { GO->WriteShowsAlways(Value); });
}

QString TGRegPoly::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_RegPoly), {this, ParentAtOrNull(this, 0), ParentAtOrNull(this, 1)},
                            QString::number(FVCount));
}

pugi::xml_node TGRegPoly::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGPolygon::CreateObjNode(ListNode);
    // An existing position node is reused, since CreateFromDomData reads only the first one.
    pugi::xml_node pos = node.child("position");
    if (!pos)
        pos = node.append_child("position");
    xml::SetAttrInt(pos, "vcount", FVCount);
    // Written only when set; on reading, a missing attribute means false and -1 counts as true.
    if (FReversed)
        xml::SetAttr(pos, "reversed", QStringLiteral("-1"));
    return node;
}

namespace {

// Non-zero numbers and the word true are true; anything else false.
bool ReadBoolText(const QString& text)
{
    long long v = 0;
    if (xml::TryParseIntText(text.trimmed(), v))
        return v != 0;
    return xml::IsTrueText(text.trimmed());
}

} // namespace

void TGRegPoly::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGPolygon::CreateFromDomData(iObjList, DE);
    bool reversed = false;
    int n = 3;
    if (const pugi::xml_node pos = DE.child("position")) {
        n = xml::AttrInt(pos, "vcount", 3);
        if (xml::HasAttr(pos, "reversed"))
            reversed = ReadBoolText(xml::Attr(pos, "reversed"));
    }
    TakeReversed(reversed);
    // 0 would divide by zero and a huge count would allocate without bound.
    if (n < MinVCount || n > MaxVCount)
        throw EConvertError(QStringLiteral("vcount %1").arg(n));
    SizeVertices(n);
}

void TGRegPoly::AfterLoading(bool FromXML)
{
    // One pass: the point children move to the front (behind a name label, which stays first).
    const int count = Children.Count();
    int pos = 0;
    // A moved child goes to the end and the next one slides into pos, so pos stays put; counting
    // with seen stops the loop before it meets moved children again. Side, V2, V3 becomes V2, V3,
    // side after three rounds.
    for (int seen = 0; seen < count && pos < Children.Count(); ++seen) {
        TGeoObj* C = Children[pos];
        const bool keep = C == nullptr || C->IsA<TGPoint>() || (pos == 0 && C->IsKindOf("TGName"));
        if (keep)
            ++pos;
        else
            Children.Move(pos, Children.Count() - 1);
    }
    // A damaged file with too few vertex points leaves the polygon without its corners.
    for (int i = FirstVertexPointIndex(); i < FVCount; ++i)
        FMissingVertexPoints = FMissingVertexPoints || VertexPoint(i) == nullptr;
    TGPolygon::AfterLoading(FromXML);
}

void TGRegPoly::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGCurve::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGRegPoly>()) {
        const auto* proto = static_cast<const TGRegPoly*>(BluePrint);
        TakeReversed(proto->FReversed);
        SizeVertices(proto->FVCount);
    }
}

bool TGRegPoly::CollectFreeParents(TObjPtrList* list)
{
    // The two base points suffice for dragging the whole, as the other corners are computed from
    // them. Both must be plain points without parents; otherwise the list stays untouched.
    const bool ok = Parent.Count() >= 2 && Parent[0]->Parent.IsEmpty() && Parent[1]->Parent.IsEmpty() &&
                    IsPlainPoint(Parent[0]) && IsPlainPoint(Parent[1]);
    if (ok && list) {
        list->Add(Parent[0]);
        list->Add(Parent[1]);
    }
    return ok;
}

// ===================================================================== TGMappedRegPoly

void TGMappedRegPoly::Init(TGeoObjListe* iObjList, TGeoObj* iPP, TGeoObj* iMap)
{
    // Without a regular polygon as pre-image the count falls back to 3, and UpdateParams then
    // leaves the image invalid.
    const int n = iPP && iPP->IsA<TGRegPoly>() ? static_cast<TGRegPoly*>(iPP)->FVCount : 3;
    TGRegPoly::Init(iObjList, nullptr, nullptr, n, false);
    if (iPP)
        BecomesChildOf(iPP);
    if (iMap)
        BecomesChildOf(iMap);
    UpdateParams();
}

void TGMappedRegPoly::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* pre = Parent.Count() > 0 ? Parent[0] : nullptr;
    const TGTransformation* map = Parent.Count() > 1 ? AsTransformation(Parent[1]) : nullptr;
    // An image of nothing valid is nothing.
    if (pre == nullptr || !pre->IsA<TGRegPoly>() || map == nullptr || !pre->DataValid() || !map->DataValid())
        return;
    const auto* P = static_cast<const TGRegPoly*>(pre);
    if (P->FVCount != FVCount || points.Count() != FVCount)
        return;
    // Two reversals cancel: a reversing mapping turns an unreversed pre-image into a reversed
    // image and a reversed one back.
    TakeReversed(map->IsReversing() != P->FReversed);
    bool all = true;
    for (int i = 0; i < FVCount; ++i) {
        TFloatPoint v{}, b{};
        if (!P->GetVertice(i, v.x, v.y) || !map->GetMappedPoint(v, b)) {
            all = false;
            continue;
        }
        points.GetItem(i)->X = b.x;
        points.GetItem(i)->Y = b.y;
    }
    // If a corner could not be mapped, points may hold new and old corners side by side; staying
    // invalid keeps GetVertice from showing them.
    if (!all)
        return;
    MeasureFromVertices();
    SetBit(gsDataValid, true);
    UpdateScreenCoords();
}

QString TGMappedRegPoly::GetInfo() const
{
    QString s = FillInfoTemplate(this, ObjInfoTexts(OI_MappedRegPoly), {this, ParentAtOrNull(this, 0), ParentAtOrNull(this, 1)},
                                 QString::number(FVCount));
    return s;
}

bool TGMappedRegPoly::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && GO != this && GO->IsExactly<TGMappedRegPoly>() && Parent.Count() == 2 &&
           GO->Parent.Count() == 2 && GO->Parent[0] == Parent[0] && GO->Parent[1] == Parent[1];
}

// An image offers no free parents, and unlike the regular polygon's version this one also empties
// the list passed in.
bool TGMappedRegPoly::CollectFreeParents(TObjPtrList* list)
{
    if (list)
        list->Clear();
    return false;
}

// ===================================================================== texts and registration

namespace {
// GetInfo passes the objects for the question marks in this order and the vertex count for %s, so
// a changed text must keep its placeholders in step with those calls.
const TextTableDefault PolygonInfoTable[] = {
    {OI_Polygon, u"?  ist das Polygon ["},
    {OI_RegPoly, u"?  ist ein reguläres %s-Eck über der Strecke [ ? ; ? ]."},
    {OI_MappedRegPoly, u"?  ist das Bild des regulären %s-Ecks ? bei der Abbildung ?."},
};
bool g_textsRegistered = false;
} // namespace

void TGRegPoly::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGPolygon::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGRegPoly>()) {
        const auto* src = static_cast<const TGRegPoly*>(GO);
        FReversed = src->FReversed;
        FVCount = src->FVCount;
    }
}

void RegisterPolygonClasses()
{
    // The flag guards the texts alone; the class registrations below run on each call.
    if (!g_textsRegistered) {
        g_textsRegistered = true;
        RegisterTextTableDefaults(TextTable::ObjInfo, PolygonInfoTable);
    }
    auto& reg = GeoClassRegistry();
    reg.Register<TGPolygon>();
    reg.Register<TGRegPoly>();
    reg.Register<TGMappedRegPoly>();
}

} // namespace planora
