// The locus line: creation, status and companions, screen form and drawing, the carrier protocol,
// description and context menu.
#include "constructions/GLocLine.h"

#include "constructions/GLocLineTexts.h"
#include "math/CurveFit.h"
#include "platform/LongWork.h"
#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/PrimitiveTexts.h"
#include "platform/ResourceStrings.h"
#include "support/GlobVars.h"
#include "model/PointParams.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {
// Holds sample points of a generator point's path and shows them as dots or as curves. The bits of
// FOLStatus tell whether the samples are dynamic or a recorded trace, whether they show as a curve
// and which companion object is attached. AutoUpdate runs the main path: it computes the samples,
// then UpdateScreenCoords turns them into the pixel lists in IntPointLists, which DrawIt and
// EraseIt paint. A change of samples or of the curve bit therefore has to pass through
// UpdateScreenCoords before the next drawing. ParentInitData and m_initOwners run parallel to
// Parent, and SyncParentInitData restores this after the parents change.
TGLocLine::ConicCompanionFactory gConicCompanionFactory = nullptr;

bool IsPoint(const TGeoObj* GO)
{
    return GO != nullptr && GO->IsA<TGPoint>();
}
} // namespace

void TGLocLine::SetConicCompanionFactory(ConicCompanionFactory factory) noexcept
{
    gConicCompanionFactory = factory;
}

// ===================================================================== state guard

TLocusStateGuard::TLocusStateGuard(TGeoObjListe* list) : m_list(list)
{
    if (m_list == nullptr)
        return;
    const TGeoObj* U = m_list->UpdatingLocLine();
    const TGeoObj* D = m_list->DraggedObj();
    // Numbers are kept instead of pointers, with 0 for none, so the destructor looks the objects
    // up again and does not rely on an address that may have gone stale meanwhile.
    m_updatingNum = U ? U->GeoNum() : 0;
    m_draggedNum = D ? D->GeoNum() : 0;
    m_mouseGoes = static_cast<int>(m_list->MouseGoes);
}

TLocusStateGuard::~TLocusStateGuard()
{
    if (m_list == nullptr)
        return;
    m_list->SetUpdatingLocLine(m_updatingNum ? m_list->GetObj(m_updatingNum) : nullptr);
    m_list->SetDraggedObj(m_draggedNum ? m_list->GetObj(m_draggedNum) : nullptr);
    m_list->MouseGoes = static_cast<TMouseDir>(m_mouseGoes);
}

// ===================================================================== creation

void TGLocLine::Init(TGeoObjListe* iObjList, TGeoObj* GeneratorPt)
{
    TGLine::Init(iObjList, false);
    FMyColour = GeneratorPt ? GeneratorPt->MyColour() : 255;
    FMyPenStyle = psSolid;
    FMyLineWidth = (Settings().DefLocLineStyle & 1) != 0 ? 3 : 1;
    F_CCTP = true;
    if (GeneratorPt) {
        // The parent, its record and its owner entry are added together; the three lists must keep
        // the same length and order.
        BecomesChildOf(GeneratorPt);
        ParentInitData.push_back(RecordOf(GeneratorPt));
        m_initOwners.push_back(GeneratorPt);
    }
    LastDist = 1e300;
    points.Clear();
    FOLStatus = olsSettingUp;
    WriteShowsAlways(true);
}

void TGLocLine::InitFromI2G(TGeoObjListe* iObjList, TGeoObj* GeneratorPt, TGeoObj* DraggedObj, bool /*iis_visible*/)
{
    // Init gets no generator here, so that the loop below can enter the dragged object first and
    // the generator last. An object that plays both roles is entered once.
    Init(iObjList, nullptr);
    FMyColour = GeneratorPt ? GeneratorPt->MyColour() : 255;
    for (TGeoObj* P : {DraggedObj, GeneratorPt}) {
        if (P == nullptr || Parent.Contains(P))
            continue;
        TGeoObj::BecomesChildOf(P);
        ParentInitData.push_back(RecordOf(P));
        m_initOwners.push_back(P);
    }
    FOLStatus = olsDynamic | olsSpline;
}

TGLocLine::~TGLocLine()
{
    SetBit(gsShowsOnlyNow | gsDataCanShow | gsDataValid, false);
    IntPointLists.clear();
    ParentInitData.clear();
    m_initOwners.clear();
}

TPointParams TGLocLine::RecordOf(const TGeoObj* GO)
{
    // A parent that is not a point still gets an empty record, which keeps the record list aligned
    // with Parent.
    if (!IsPoint(GO))
        return {};
    return CreatePointParamsWithDataFrom(*static_cast<const TGPoint*>(GO));
}

// Brings the records back into the order of Parent without losing those already taken. Owners P,
// Q, R with parents P, R keep the records of P and R and drop that of Q. The search only goes
// forward from the last match, so a parent listed twice gets two successive records, and a parent
// without a match gets a new record of its present state.
void TGLocLine::SyncParentInitData()
{
    const int n = Parent.Count();
    bool aligned = static_cast<int>(m_initOwners.size()) == n && static_cast<int>(ParentInitData.size()) == n;
    for (int i = 0; aligned && i < n; ++i)
        aligned = m_initOwners[static_cast<size_t>(i)] == Parent[i];
    if (aligned)
        return;
    // Cut to the shorter list, so that an index found among the owners is also valid among the
    // records.
    m_initOwners.resize(std::min(m_initOwners.size(), ParentInitData.size()));
    TPPInitDataList records;
    std::vector<const TGeoObj*> owners;
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        const TGeoObj* P = Parent[i];
        size_t k = j;
        while (k < m_initOwners.size() && m_initOwners[k] != P)
            ++k;
        if (P != nullptr && k < m_initOwners.size()) {
            records.push_back(ParentInitData[k]);
            j = k + 1;
        } else {
            records.push_back(RecordOf(P));
        }
        owners.push_back(P);
    }
    ParentInitData = std::move(records);
    m_initOwners = std::move(owners);
}

// Gives the object that the driver is bound to, or null when the driver is missing or not bound to
// a line. Null also keeps the entry for the dynamic state out of the context menu.
TGParentObj* TGLocLine::DriverCarrier() const
{
    TGeoObj* D = Driver();
    if (D == nullptr || !D->IsA<TGParentObj>())
        return nullptr;
    TGeoObj* carrier = nullptr;
    if (!static_cast<const TGParentObj*>(D)->IsLineBound(carrier) || carrier == nullptr ||
        !carrier->IsA<TGParentObj>())
        return nullptr;
    return static_cast<TGParentObj*>(carrier);
}

// ===================================================================== status and companions

void TGLocLine::WriteIsDynamic(bool on)
{
    if (on == ReadIsDynamic())
        return;
    if (on) {
        // A negative status is raised to 0 before the bit is set: -1 has all bits set already, so
        // -1 | olsDynamic would stay -1 and the status would remain negative.
        FOLStatus = std::max(FOLStatus, 0) | olsDynamic;
        UpdateParams();
    } else {
        // SetCompanion attaches a companion to a dynamic locus only, so the companions are taken
        // off before the dynamic bit goes.
        WriteIsStraightLine(false);
        WriteIsCircle(false);
        WriteIsConic(false);
        if (FOLStatus > 0)
            FOLStatus &= ~olsDynamic;
    }
}

void TGLocLine::WriteIsSpline(bool on)
{
    if (on == ReadIsSpline())
        return;
    const bool vis = IsVisible();
    // Erasing has to come before the status changes, because it paints over the form that is on
    // the screen now. Dots and curves use different pixel lists, so these are rebuilt before the
    // new drawing.
    if (vis)
        EraseIt();
    FOLStatus = on ? (std::max(FOLStatus, 0) | olsSpline) : (FOLStatus > 0 ? FOLStatus & ~olsSpline : FOLStatus);
    if (vis) {
        UpdateScreenCoords();
        DrawIt();
    }
}

void TGLocLine::WriteIsStraightLine(bool on)
{
    SetCompanion(olsStraightLine, on);
}

void TGLocLine::WriteIsCircle(bool on)
{
    SetCompanion(olsCircle, on);
}

void TGLocLine::WriteIsConic(bool on)
{
    SetCompanion(olsConic, on);
}

// The conic companion comes from the factory set at run time. While none is set the result is
// null, and SetCompanion then leaves the status untouched.
std::unique_ptr<TGeoObj> TGLocLine::MakeCompanion(int bit)
{
    switch (bit) {
    case olsStraightLine: return NewGeoObj<TGOLLongLine>(ObjList, this, true);
    case olsCircle: return NewGeoObj<TGOLCircle>(ObjList, this, true);
    default: return gConicCompanionFactory ? gConicCompanionFactory(ObjList, this) : nullptr;
    }
}

void TGLocLine::SetCompanion(int bit, bool on)
{
    if (on == HasOption(bit))
        return;
    if (on) {
        if (!ReadIsDynamic() || ObjList == nullptr)
            return;
        std::unique_ptr<TGeoObj> C = MakeCompanion(bit);
        if (!C)
            return;
        C->WriteShowsAlways(true);
        int err = 0;
        // The list takes ownership. The status bit is set only after the insertion has succeeded,
        // so a refused companion leaves no bit behind.
        if (ObjList->InsertObject(std::move(C), err) == nullptr)
            return;
        // Bits above the low 16 are cleared before the new one is set; switching off clears the
        // same range.
        FOLStatus = (FOLStatus & 0xFFFF) | bit;
        return;
    }
    if (TGeoObj* C = GetStandardLineChild(); C && ObjList)
        ObjList->FreeObject(C);
    if (FOLStatus > 0)
        FOLStatus &= 0xFFFF;
    WriteShowsAlways(true);
}

TGeoObj* TGLocLine::GetStandardLineChild() const
{
    for (int i = 0; i < Children.Count(); ++i)
        if (TGeoObj* C = Children[i]; C && C->IsA<TGLine>())
            return C;
    return nullptr;
}

int TGLocLine::SLChildrenCount() const
{
    // -1 means that there is no companion, whereas 0 means a companion on which nothing depends
    // yet.
    const TGeoObj* C = GetStandardLineChild();
    return C ? C->Children.Count() : -1;
}

bool TGLocLine::Check4StandardLine(int& SLTyp)
{
    if (!ReadIsDynamic())
        return false;
    SLTyp = 0;
    // The samples are brought up to date first, since the fits judge the points as they stand.
    UpdateParams();
    double q = 0;
    TVector3 foot, dir, centre;
    double radius = 0;
    TCoeff6 coeff;
    // The tests go from the special to the general form, and the first one that is good enough
    // wins. A circle is also a conic, so with the conic tested first, samples on a circle could be
    // reported as a conic. SLTyp stays 0 when no fit reaches its threshold.
    if (FitLine(points, q, foot, dir) && q > LineFitQuality)
        SLTyp = olsStraightLine;
    else if (FitCircle(points, q, centre, radius) && q > CircleFitQuality)
        SLTyp = olsCircle;
    else if (FitConic(points, q, coeff) && q > ConicFitQuality)
        SLTyp = olsConic;
    return SLTyp > 0;
}

void TGLocLine::CheckOLState(TGeoObj* DraggedObj)
{
    // Dragging the driver itself ends the dynamic state; a drag of any other object leaves it
    // alone.
    if (!Parent.IsEmpty() && DraggedObj != nullptr && DraggedObj == Driver()) {
        WriteIsDynamic(false);
        UpdateParams();
    }
}

bool TGLocLine::IsDrawnAsCurve() const
{
    // With a companion attached its validity decides, whatever the spline bit says. The spline bit
    // counts when there is no companion.
    if (ReadIsStandardLine())
        if (const TGeoObj* C = GetStandardLineChild())
            return C->DataValid();
    return ReadIsSpline();
}

void TGLocLine::AutoUpdate()
{
    ComputeDynamicLocus();
    UpdateScreenCoords();
}

// ===================================================================== object protocol

bool TGLocLine::ReadIsVisible() const
{
    // Without pixel lists the locus counts as invisible, so DrawIt and EraseIt return early.
    return TGCurve::ReadIsVisible() && !IntPointLists.empty();
}

QString TGLocLine::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("OL"));
}

bool TGLocLine::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo())
        return false;
    const auto* L = static_cast<const TGLocLine*>(GO);
    // Recorded traces never count as equal, even with the same parents, because their samples
    // depend on how the points were moved. Dynamic ones are compared by the number of parents and
    // by the first and last of them.
    if (!ReadIsDynamic() || !L->ReadIsDynamic() || Parent.Count() != L->Parent.Count())
        return false;
    return Parent.IsEmpty() || (Parent.First() == L->Parent.First() && Parent.Last() == L->Parent.Last());
}

TGPoint* TGLocLine::GetParentPointOnSelf(int nr) const
{
    TGeoObj* G = Generator();
    if (IsExactly<TGLocLine>() && nr == 1 && IsPoint(G))
        return static_cast<TGPoint*>(G);
    return nullptr;
}

void TGLocLine::SetNameRefPtCoords()
{
    // The name is placed by the mean of the samples inside the window: (1, 2) and (3, 4) give (2,
    // 3). With no sample in the window the reference point stays at the origin.
    X = 0;
    Y = 0;
    if (ObjList == nullptr)
        return;
    double sx = 0, sy = 0;
    int n = 0;
    for (const auto& p : points)
        if (p.IsValid() && ObjList->LogWinContains(p.X, p.Y)) {
            sx += p.X;
            sy += p.Y;
            ++n;
        }
    if (n > 0) {
        X = sx / n;
        Y = sy / n;
    }
}

void TGLocLine::SetNewName(const QString& NewName)
{
    SetNameRefPtCoords();
    TGCurve::SetNewName(NewName);
}

void TGLocLine::SetNewNameParamsIn(TGeoObj* Label)
{
    SetNameRefPtCoords();
    TGCurve::SetNewNameParamsIn(Label);
}

void TGLocLine::UpdateNameCoordsIn(TGeoObj* Label)
{
    SetNameRefPtCoords();
    TGCurve::UpdateNameCoordsIn(Label);
}

void TGLocLine::Invalidate()
{
    if (TGeoObj* G = Generator()) {
        // The link is cut on both sides, then the generator alone is put back as the last parent.
        // Revalidate relies on that position.
        TGeoObj::Stops2BeChildOf(G);
        G->Children.RemoveAll(this);
        Parent.RemoveAll(G);
        Parent.Add(G);   // one-sided: the generator no longer updates the locus
        SyncParentInitData();
    }
    // A dynamic locus can compute its samples again; those of a recorded trace would be lost, so
    // they stay.
    if (ReadIsDynamic())
        points.Clear();
    TGCurve::Invalidate();
}

void TGLocLine::Revalidate()
{
    if (TGeoObj* G = Generator()) {
        // The one-sided entry left by Invalidate goes before the full link is made, so that the
        // generator is not listed twice.
        Parent.Delete(Parent.Count() - 1);
        TGeoObj::BecomesChildOf(G);
        SyncParentInitData();
    }
    TGCurve::Revalidate();
}

// ===================================================================== screen form and drawing

void TGLocLine::UpdateScreenCoords()
{
    IntPointLists.clear();
    SetDataCanShow(false);
    if (ObjList == nullptr || points.IsEmpty())
        return;
    // The loops below also ask for the neighbours at -1 and n, so a null item has to count as
    // unusable.
    auto usable = [](const TVector3* p) { return p != nullptr && p->IsValid(); };
    auto inside = [this, &usable](const TVector3* p) { return usable(p) && ObjList->LogWinContains(p->X, p->Y); };
    auto screen = [this](const TVector3* p) {
        int wx = 0, wy = 0;
        ObjList->GetWinCoords(p->X, p->Y, wx, wy);
        return QPoint(wx, wy);
    };
    if (!ReadIsSpline()) {
        std::vector<QPoint> dots;
        for (const auto& p : points)
            if (inside(&p))
                dots.push_back(screen(&p));
        if (!dots.empty()) {
            IntPointLists.push_back(std::move(dots));
            SetDataCanShow(true);
        }
        return;
    }
    const int n = points.Count();
    int i = 0;
    while (i < n) {
        while (i < n && !inside(points.GetItem(i)))
            ++i;
        if (i >= n)
            break;
        // A run takes in one valid sample beyond each end, so that the curve reaches the window's
        // edge instead of stopping short. If samples 2 and 3 are inside and their neighbours are
        // valid, the run goes from 1 to 4. An invalid neighbour is left out and so splits the
        // curve.
        const int first = usable(points.GetItem(i - 1)) ? i - 1 : i;
        while (i < n && inside(points.GetItem(i)))
            ++i;
        const int last = usable(points.GetItem(i)) ? i : i - 1;
        // A run of one or two samples is dropped. If sample 0 alone is inside and sample 1 is
        // valid, first is 0 and last is 1, so nothing is drawn for it.
        if (last - first + 1 <= 2)
            continue;
        std::vector<QPoint> run;
        if (ReadIsDynamic()) {
            for (int k = first; k <= last; ++k) {
                const QPoint q = screen(points.GetItem(k));
                // Neighbouring samples that fall on the same pixel are merged, which shortens the
                // polyline without changing its picture.
                if (run.empty() || run.back() != q)
                    run.push_back(q);
            }
        } else {
            // A recorded trace is smoothed from its pixel positions, with the parameter passed
            // along in Z. The run then holds Bezier points, not samples, which is why PaintShapes
            // sends it to PolyBezier.
            TVector3List pix;
            for (int k = first; k <= last; ++k) {
                const QPoint q = screen(points.GetItem(k));
                pix.Add(q.x(), q.y(), points.GetItem(k)->Z, 0);
            }
            pix.GetBezierPoints(run);
        }
        IntPointLists.push_back(std::move(run));
        SetDataCanShow(true);
    }
}

namespace {
std::vector<TVector3> CopyOf(const TVector3List* list)
{
    return list ? std::vector<TVector3>(list->begin(), list->end()) : std::vector<TVector3>{};
}

void Refill(TVector3List* list, const std::vector<TVector3>& from)
{
    if (list == nullptr)
        return;
    list->Clear();
    list->Reserve(static_cast<int>(from.size()));
    for (const TVector3& v : from)
        list->Add(v);
}
} // namespace

void TGLocLine::KeepScreenView()
{
    // Copied, not moved, and also when not valid: a recorded trace adds to its samples in the
    // output's update, and the budget may have cut a dynamic one, which the screen shows so.
    m_screenView = std::make_unique<ScreenView>(
        ScreenView{CopyOf(&points), CopyOf(ShownLines()), IntPointLists, X, Y, DataValid(), DataCanShow()});
}

bool TGLocLine::TakeBackScreenView()
{
    if (!m_screenView)
        return false;
    // A kept view serves once: its pixel lists are moved out and the view is dropped, so a second
    // call returns false.
    ScreenView& v = *m_screenView;
    Refill(&points, v.points);
    Refill(ShownLines(), v.family);
    IntPointLists = std::move(v.lines);
    X = v.x;
    Y = v.y;
    WriteDataValid(v.valid);
    SetDataCanShow(v.canShow);
    m_screenView.reset();
    return true;
}

void TGLocLine::PaintShapes()
{
    TCanvas& C = *ObjList->TargetCanvas();
    if (!IsDrawnAsCurve()) {
        if (IntPointLists.empty())
            return;
        const int r = Settings().PointRadius;
        for (const QPoint& p : IntPointLists.front())
            C.Ellipse(p.x() - r + 1, p.y() - r + 1, p.x() + r, p.y() + r);
        return;
    }
    for (const auto& line : IntPointLists) {
        std::vector<TPoint> pts;
        pts.reserve(line.size());
        for (const QPoint& p : line)
            pts.push_back(TPoint{p.x(), p.y()});
        if (!ReadIsDynamic()) {
            // One Bezier piece needs four points: start, two control points and end.
            if (pts.size() >= 4)
                C.PolyBezier(pts);
        } else if (!PaintPolylineInSteps(C, pts)) {
            // A stopped work ends the whole painting, not just this line.
            return;
        }
    }
}

bool TGLocLine::PaintPolylineInSteps(TCanvas& C, const std::vector<TPoint>& pts)
{
    // A curve of many points paints for a while at print resolutions: its pieces are steps of the
    // work running (an export's), which may stop between them. Each piece begins where the one
    // before it ended.
    std::vector<TPoint> piece;
    // If PointsPerPaintStep were 100, 250 points would give the pieces 0 to 100, 100 to 200 and
    // 200 to 249. The shared end points keep the line unbroken, and the loop condition prevents a
    // last piece of a single point.
    for (std::size_t from = 0; from + 1 < pts.size(); from += PointsPerPaintStep) {
        const std::size_t to = std::min(from + PointsPerPaintStep, pts.size() - 1);
        piece.assign(pts.begin() + std::ptrdiff_t(from), pts.begin() + std::ptrdiff_t(to) + 1);
        C.Polyline(piece);
        if (!LongWorkPoll())
            return false;
    }
    return true;
}

void TGLocLine::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    ObjList->TargetCanvas()->SetBrushStyle(bsClear);
    PaintShapes();
}

void TGLocLine::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    // This paints the same pixel lists as DrawIt, so it has to run before UpdateScreenCoords
    // replaces them.
    PrepareDrawing(false);
    TCanvas& C = *ObjList->TargetCanvas();
    C.SetBrushColor(FMyColour);
    C.SetBrushStyle(FMyBrushStyle);
    PaintShapes();
}

// ===================================================================== carrier protocol

void TGLocLine::ResetOLCPList(TVector3List& PointList) const
{
    // The carrier of the driver fills the list. The test against this prevents endless recursion
    // when the driver is bound to this very locus.
    if (TGParentObj* carrier = DriverCarrier(); carrier && carrier != this)
        carrier->ResetOLCPList(PointList);
    else
        TGCurve::ResetOLCPList(PointList);
}

bool TGLocLine::GetParamFromCoords(double px, double py, double& param) const
{
    // Starts from the sample nearest to the position and interpolates the parameter, held in Z, on
    // the segment before or after it. For B = (10, 0) with Z = 2 and C = (20, 0) with Z = 3, the
    // position (13, 1) has its foot at t = 0.3 and gets 2.3.
    const int b = points.GetPtIndexNextToXY(px, py);
    const TVector3* B = points.GetItem(b);
    if (B == nullptr)
        return false;
    const TVector3* A = points.GetItem(b - 1);
    const TVector3* C = points.GetItem(b + 1);
    // At either end of the list there is just one segment, and the parameter of the end sample is
    // taken without interpolation.
    if (A == nullptr || C == nullptr) {
        param = B->Z;
        return true;
    }
    auto along = [px, py](const TVector3* P, const TVector3* Q, double& t, double& d) {
        double fx = 0, fy = 0;
        t = -1;
        d = 1e300;
        if (P->IsValid() && Q->IsValid() && FootOfPerpendicular(P->X, P->Y, Q->X, Q->Y, px, py, fx, fy) &&
            ParamOnSegment(P->X, P->Y, Q->X, Q->Y, fx, fy, t))
            d = std::hypot(fx - px, fy - py);
        else
            t = -1;
        return t >= 0 && t <= 1;
    };
    double t1 = 0, d1 = 0, t2 = 0, d2 = 0;
    const bool in1 = along(A, B, t1, d1);
    const bool in2 = along(B, C, t2, d2);
    // If both feet lie on their segments, the nearer one wins and a tie goes to the second. On the
    // outer side of a corner neither does, and the sample's own parameter is used.
    if (in1 && (!in2 || d1 < d2))
        param = A->Z + (B->Z - A->Z) * t1;
    else if (in2)
        param = B->Z + (C->Z - B->Z) * t2;
    else
        param = B->Z;
    return true;
}

bool TGLocLine::Includes(double xp, double yp) const
{
    // The tolerance is one pixel in world units: 40 pixels per unit give 0.025. Without a usable
    // scale it is 0, and the strict comparison then accepts no point.
    const double pix = Settings().PixPerCmX > 0 ? 1.0 / Settings().PixPerCmX : 0.0;
    return const_cast<TGLocLine*>(this)->Dist(xp, yp) < pix;
}

bool TGLocLine::GetTangentIn(double bx, double by, TVector3& tanCoeff) const
{
    const int a = points.GetPtIndexNextToXY(bx, by);
    const TVector3* A = points.GetItem(a);
    if (A == nullptr || !A->IsValid())
        return false;
    auto validAt = [this](int i) {
        const TVector3* P = points.GetItem(i);
        return P != nullptr && P->IsValid();
    };
    // The direction is that of the chord between the two neighbours of the nearest sample. Where a
    // neighbour is missing or invalid the sample itself takes its place; if both are, there is no
    // direction.
    const int b = validAt(a - 1) ? a - 1 : a;
    const int c = validAt(a + 1) ? a + 1 : a;
    if (b == c)
        return false;
    const double dx = points.GetItem(c)->X - points.GetItem(b)->X;
    const double dy = points.GetItem(c)->Y - points.GetItem(b)->Y;
    const double l = std::hypot(dx, dy);
    // Written as a negation so that a length that is not a number is rejected too.
    if (!(l > Eps))
        return false;
    // The unit normal is the direction turned by a right angle, and the last coefficient puts the
    // line through the given point, not through the sample. Direction (3, 4) at the point (1, 2)
    // gives the normal (0.8, -0.6) and the constant 0.4.
    const double nx = dy / l, ny = -dx / l;
    tanCoeff.Assign(nx, ny, -(bx * nx + by * ny), 0);
    return true;
}

// ===================================================================== description and menu

QString TGLocLine::GetInfo() const
{
    return DescribeTrace(OI_DynamicLocus, OI_TraceOfAPoint, OI_TraceOfPoint);
}

QString TGLocLine::DescribeTrace(int dynamicInfo, int anonymousInfo, int traceInfo) const
{
    TGeoObj* G = Generator();
    // The generator must still be a member of the list before its name is used; otherwise the text
    // without a name is chosen.
    const bool generatorThere = G != nullptr && ObjList != nullptr && ObjList->IsValidMember(G);
    QString s;
    if (ReadIsDynamic() && generatorThere) {
        s = ObjInfoTexts(dynamicInfo);
        // The names are inserted one after another, so the order of these calls has to match the
        // text: the locus, its generator, its driver.
        InsertNameOf(this, s);
        InsertNameOf(G, s);
        InsertNameOf(Driver(), s);
    } else if (Parent.IsEmpty() || !generatorThere) {
        s = ObjInfoTexts(anonymousInfo);
    } else {
        s = ObjInfoTexts(traceInfo);
        InsertNameOf(G, s);
    }
    return s;
}

void TGLocLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    StartStandardContextMenu(Menu);
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(FMyLineWidth < 2 ? QStringLiteral("Dicke Linie") : QStringLiteral("Dünne Linie"), CMD_TOGGLE_LINE_WIDTH,
             click);
    if (Parent.IsEmpty())
        return;
    Menu.Add(ReadIsSpline() ? QStringLiteral("Als Punkte-Serie zeigen") : QStringLiteral("Als Kurve zeigen"),
             CMD_TOGGLE_SPLINE, click);
    // A twin is another dynamic locus with the same driver, generator and number of parents. While
    // one exists the entry for the dynamic state is not offered, which keeps a second equal locus
    // from being made through this menu.
    bool twin = false;
    const int first = ObjList ? ObjList->CoSysCount() : 0;   // a file may have no coordinate system
    for (int i = first; ObjList && i <= ObjList->LastValidObjIndex && !twin; ++i) {
        const TGeoObj* O = ObjList->Items(i);
        if (O == this || !O->IsExactly<TGLocLine>())
            continue;
        const auto* L = static_cast<const TGLocLine*>(O);
        twin = L->ReadIsDynamic() && L->Parent.Count() == Parent.Count() && L->Driver() == Driver() &&
               L->Generator() == Generator();
    }
    if (DriverCarrier() != nullptr && !twin) {
        Menu.Add(QStringLiteral("-"), 0, nullptr);
        Menu.Add(QStringLiteral("Dynamisch"), CMD_TOGGLE_DYNAMIC, click).checked = ReadIsDynamic();
    }
    if (ReadIsDynamic())
        Menu.Add(ResStr(RS_MenuStandardCurve), CMD_STANDARD_CURVE, click).checked = ReadIsStandardLine();
}

void RegisterLocusClasses()
{
    RegisterLocusTexts();
    GeoClassRegistry().Register<TGLocLine>();
}

// A locus has no prototype from which a replay could make it again.
void TGLocLine::RegisterAsMacroStartObject()
{
    if (IMacroSteps* macro = RecordingMacro())
        macro->SetStatus(-8);
}

} // namespace planora
