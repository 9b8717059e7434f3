// The locus line's updates: recording a static trace, the dynamic computation with its refinement
// and gap markers, the simulated drive behind a point bound to a locus, and the parent list.
#include "constructions/GLocLine.h"

#include "model/GeoObjListe.h"
#include "model/ObjCast.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "model/PointParams.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace planora {

namespace {

bool IsPoint(const TGeoObj* GO)
{
    return GO != nullptr && GO->IsA<TGPoint>();
}

// The valid objects of the drawing that descend from D and lead to G (both left out), in list
// order. Only G's ancestors are walked (through parents of the drawing, as IsAncestorOf does),
// each once, so the time goes with the construction behind G and not with the drawing's size.
std::vector<TGeoObj*> ObjectsBetween(const TGeoObjListe& list, const TGeoObj* D, const TGeoObj* G)
{
    // A parent that is no member of the given list counts as absent, unless the object itself has
    // no ObjList; the walk does not go through it.
    const auto parentOf = [&list](const TGeoObj* o, int k) -> TGeoObj* {
        TGeoObj* p = o->Parent[k];
        return p != nullptr && (o->ObjList == nullptr || list.IsMember(p)) ? p : nullptr;
    };
    // 0: not reached yet, 1: on the walk, 2: leads to D, 3: does not.
    std::unordered_map<const TGeoObj*, char> state{{D, 2}};
    std::vector<TGeoObj*> between;
    struct Frame {
        const TGeoObj* obj;
        int next;
        bool reaches;
    };
    // The walk keeps its own stack of frames instead of recursing, so a long chain of dependencies
    // costs no call depth. D starts as 2 and is therefore never entered. D and G must differ: with
    // D equal to G the next line would overwrite the 2. ResetParentList returns before the call in
    // that case.
    std::vector<Frame> path{{G, 0, false}};
    state[G] = 1;
    while (!path.empty()) {
        Frame& f = path.back();
        if (f.next < f.obj->Parent.Count()) {
            ++list.WorkTally().linksFollowed;
            // next is advanced before anything is pushed, because push_back may move the frames
            // and f must not be used after it.
            TGeoObj* p = parentOf(f.obj, f.next++);
            if (p == nullptr)
                continue;
            char& st = state[p];
            if (st == 0) {
                st = 1;
                ++list.WorkTally().objectsVisited;
                path.push_back(Frame{p, 0, false});
            } else if (st == 2) {
                // A parent in state 1 is still on the walk and state 3 is a known dead end; both
                // are passed over, so even a circular dependency ends the walk.
                f.reaches = true;
            }
            continue;
        }
        const Frame done = f;
        path.pop_back();
        // With D a parent of A, and A and a free X the parents of G, A meets D's 2, becomes 2
        // itself and marks G's frame, while X has nothing to follow and becomes 3. Only A is
        // collected.
        state[done.obj] = done.reaches ? 2 : 3;
        if (!path.empty() && done.reaches)
            path.back().reaches = true;
        if (done.reaches && done.obj != G) {
            // Only an object that stands in the list at its own index, up to LastValidObjIndex, is
            // collected. One that fails this is left out but has already passed its reach on to
            // the frame below.
            const int i = done.obj->ListIndex();
            if (i >= 0 && i <= list.LastValidObjIndex && list.Items(i) == done.obj)
                between.push_back(const_cast<TGeoObj*>(done.obj));
        }
    }
    // The walk finishes objects in the order it meets them. The list order matters because
    // MoveDriverTo recomputes the parents one after the other in the order of the path built from
    // this result.
    std::sort(between.begin(), between.end(),
              [](const TGeoObj* a, const TGeoObj* b) { return a->ListIndex() < b->ListIndex(); });
    return between;
}

// The parents' states around a computation. Every parent saves its state; plain points that a
// stick joins are linked for the while (the later one a child of the earlier one) so that moving
// one moves the other. A computation then records the points' present states and gives them back
// at the end; a simulated drive starts the points from their records and records where they got.
// Whatever happens in between, the destructor undoes the links on both sides and restores every
// parent in reverse order of saving.
class TParentStates {
public:
    enum class Mode { Compute, Simulate };

    TParentStates(TObjPtrList& parents, TPPInitDataList& records, Mode mode)
        : m_parents(parents), m_records(records), m_mode(mode)
    {
        for (int i = 0; i < m_parents.Count(); ++i)
            if (TGeoObj* P = m_parents[i])
                P->SaveState();
        LinkStickPartners();
        for (int i = 0; i < m_parents.Count(); ++i) {
            TGeoObj* P = m_parents[i];
            TGPoint* pt = AsA<TGPoint>(P);
            // The first argument is the record: LoadDataFrom fills it from the point, WriteDataTo
            // sets the point from it. Objects other than points have no such record, so they save
            // their state a second time, which the destructor matches with a second restore.
            if (pt && m_mode == Mode::Compute)
                LoadDataFrom(Record(i), *pt);
            else if (pt)
                WriteDataTo(Record(i), *pt);
            else if (P)
                P->SaveState();
        }
    }

    ~TParentStates()
    {
        // The steps of the constructor run backwards: first the points' records and the second
        // saves, then the first saves, and the links last. In Simulate mode the records must be
        // taken here, before RestoreState puts the points back where they were.
        for (int i = m_parents.Count() - 1; i >= 0; --i) {
            TGeoObj* P = m_parents[i];
            TGPoint* pt = AsA<TGPoint>(P);
            if (pt && m_mode == Mode::Compute)
                WriteDataTo(Record(i), *pt);
            else if (pt)
                LoadDataFrom(Record(i), *pt);
            else if (P)
                P->RestoreState();
        }
        for (int i = m_parents.Count() - 1; i >= 0; --i)
            if (TGeoObj* P = m_parents[i])
                P->RestoreState();
        for (auto [child, parent] : m_links) {
            // The call names TGeoObj, so an override of Stops2BeChildOf in the child's class is
            // bypassed. The parent's side is cleared below whether or not the child still knew the
            // parent.
            if (child->Parent.Contains(parent))
                child->TGeoObj::Stops2BeChildOf(parent);
            parent->Children.RemoveAll(child);
        }
    }

    TParentStates(const TParentStates&) = delete;
    TParentStates& operator=(const TParentStates&) = delete;

private:
    TPointParams& Record(int i)
    {
        // Growing the list may move the records, so a reference from here is good only until the
        // next call; the callers use it at once.
        if (static_cast<size_t>(i) >= m_records.size())
            m_records.resize(static_cast<size_t>(i) + 1);
        return m_records[static_cast<size_t>(i)];
    }

    void LinkStickPartners()
    {
        for (int i = 0; i < m_parents.Count(); ++i) {
            TGeoObj* A = m_parents[i];
            if (!IsPlainPoint(A))
                continue;
            for (int j = i + 1; j < m_parents.Count(); ++j) {
                TGeoObj* B = m_parents[j];
                // A negative length means that no stick joins the two. A pair that is already
                // parent and child is skipped as well, so the destructor cannot undo a relation of
                // the drawing itself. With sticks P0-P1 and P1-P2, P1 becomes a child of P0 and P2
                // a child of P1.
                if (!IsPlainPoint(B) || B == A || B->Parent.Contains(A) || GetFixLineLength(A, B) < 0)
                    continue;
                B->BecomesChildOf(A);
                // Only a link that really came about is noted for undoing.
                if (B->Parent.Contains(A))
                    m_links.emplace_back(B, A);
            }
        }
    }

    TObjPtrList& m_parents;
    TPPInitDataList& m_records;
    Mode m_mode;
    std::vector<std::pair<TGeoObj*, TGeoObj*>> m_links;   // (child, parent) made for the while
};

} // namespace

// ===================================================================== update

void TGLocLine::UpdateParams()
{
    // While one locus is at work, no locus starts an update. This also stops the recomputation of
    // parents from coming back into this method.
    if (ObjList == nullptr || ObjList->IsLoading() || FOLStatus == olsOff || ObjList->UpdatingLocLine() != nullptr)
        return;
    TLocusStateGuard guard(ObjList);
    ObjList->SetUpdatingLocLine(this);
    SyncParentInitData();
    if (FOLStatus == olsSettingUp)
        SetUpFromDragList();
    // The driver is asked for only now, because the set-up inserts parents at the front and so may
    // change which one is first.
    ObjList->SetDraggedObj(Driver());
    // The set-up leaves olsStatic, so the first sample is recorded in the same update. A status
    // with options but without olsDynamic, such as olsSpline alone, takes neither branch and keeps
    // its samples.
    if (FOLStatus > 0 && ReadIsDynamic())
        ComputeDynamicLocus();
    else if (FOLStatus == olsStatic)
        RecordSample();
    SetNameRefPtCoords();
    UpdateScreenCoords();
}

void TGLocLine::SetUpFromDragList()
{
    TGeoObj* G = Generator();
    const TObjPtrList& DL = ObjList->DragList;
    int g = DL.Count() - 1;
    while (g >= 0 && (G == nullptr || DL[g] != G))
        --g;
    // Going backwards from the generator and inserting at the front keeps the order of the drag
    // list. For a list D, A, X, G where X is no ancestor of G, first A and then D is inserted,
    // which gives the parents D, A, G. If G is null or not in the list, nothing is added and the
    // trace still becomes static.
    for (int i = g - 1; i >= 0; --i) {
        TGeoObj* E = DL[i];
        if (E == nullptr || Parent.Contains(E) || !E->IsAncestorOf(G))
            continue;
        Parent.Insert(0, E);
        // A plain locus is entered as a child of its generator only, derived kinds as a child of
        // every parent; ResetParentList keeps the same rule.
        if (!IsExactly<TGLocLine>())
            E->Children.Add(this);
        // Record and owner go to the front together with the parent, so that index i means the
        // same parent in all three lists.
        ParentInitData.insert(ParentInitData.begin(), RecordOf(E));
        m_initOwners.insert(m_initOwners.begin(), E);
    }
    WriteDataValid(true);
    FOLStatus = olsStatic;
}

void TGLocLine::RecordSample()
{
    TGeoObj* D = Driver();
    TGeoObj* G = Generator();
    if (Settings().LocusRecState != 4 || D == nullptr || G == nullptr || !G->DataValid() || !std::isfinite(G->X) ||
        !std::isfinite(G->Y))
        return;
    const double z = D->IsA<TGParentObj>() ? static_cast<TGParentObj*>(D)->BoundParam() : 0.0;
    const double ppcm = Settings().PixPerCmX;
    // The setting is in pixels and the samples are in drawing units: a distance of 5 at 40 pixels
    // per unit gives 0.125. Without a usable scale the minimum distance is 0.
    const double minDist = ppcm > 0 ? Settings().LocusPointDist / ppcm : 0.0;
    points.InsertZSortedWithXYDist(minDist, G->X, G->Y, std::isfinite(z) ? z : 0.0, 0);
}

// ===================================================================== dynamic computation

bool TGLocLine::DriveTo(double Z, double& gx, double& gy)
{
    TGeoObj* G = Generator();
    if (G == nullptr || !MoveDriverTo(Z))
        return false;
    // The drive can succeed and still leave the generator undefined at this position. gx and gy
    // are written only on success.
    if (!G->DataValid() || !std::isfinite(G->X) || !std::isfinite(G->Y))
        return false;
    gx = G->X;
    gy = G->Y;
    return true;
}

// Nothing is put back here: the driver and the parents stay where the move left them, even half
// recomputed after an exception. Callers therefore keep a TParentStates alive around it.
bool TGLocLine::MoveDriverTo(double Z)
{
    TGeoObj* D = Driver();
    if (D == nullptr || !D->IsA<TGParentObj>())
        return false;
    try {
        if (!static_cast<TGParentObj*>(D)->SetLinePosition(Z))
            return false;
        for (int i = 1; i < Parent.Count(); ++i)
            if (TGeoObj* P = Parent[i])
                P->UpdateParams();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

TVector3 TGLocLine::Sample(double Z)
{
    double gx = 0, gy = 0;
    // An invalid sample keeps its Z, so it holds its place in the parameter order and its
    // neighbours can still be halved against it.
    if (!DriveTo(Z, gx, gy))
        return TVector3(0, 0, Z, InvalidVectorTag);
    return TVector3(gx, gy, Z, ObjList->LogWinKnows(gx, gy));
}

void TGLocLine::ComputeDynamicLocus()
{
    if (ObjList == nullptr)
        return;
    SyncParentInitData();
    if (Driver() == nullptr || Generator() == nullptr) {
        WriteDataValid(false);
        return;
    }
    TGParentObj* carrier = DriverCarrier();
    // Without a carrier, or with the locus itself as carrier, the samples and the validity stay as
    // they were.
    if (carrier == nullptr || carrier == this)
        return;
    // UpdateParams holds a guard too, but this method is public and changes the mouse direction as
    // well, so it gives back its own changes.
    TLocusStateGuard guard(ObjList);
    ObjList->MouseGoes = TMouseDir::ForwardMove;
    ObjList->SetDraggedObj(Driver());
    {
        TParentStates states(Parent, ParentInitData, TParentStates::Mode::Compute);
        // The carrier supplies the parameter values; the loop reads only Z from each entry and
        // replaces the entry in place, so order and count stay the same. Refinement needs the
        // parents still under TParentStates, hence inside this block.
        carrier->ResetOLCPList(points);
        // No pointer into the list is held across the path pass that takes the sample.
        for (int i = 0; i < points.Count() && i < MaxLocusSamples; ++i) {
            const TVector3 s = StartSample(points.GetItem(i)->Z);
            *points.GetItem(i) = s;
        }
        if (ReadIsSpline())
            Refine();
    }
    // A locus needs at least four valid samples. They are counted before the gap markers, which
    // carry the invalid tag, are added.
    WriteDataValid(points.ValidPointCount() > 3);
    if (DataValid())
        InsertGapMarkers();
}

void TGLocLine::Refine()
{
    // The count is read anew each time because RefineTriple inserts samples behind i. The loop
    // then reaches those as well, which covers the halves that the recursion leaves aside.
    for (int i = 0; i <= points.Count() - 3 && !SampleCapReached(); ++i)
        RefineTriple(i, i + 1, i + 2, 0);
    const int n = points.Count();
    if (n >= 3)
        RefineTriple(n - 1, n - 2, n - 3, 0);
}

void TGLocLine::RefineTriple(int a, int b, int c, int depth)
{
    if (SampleCapReached())
        return;
    // Copies, since the insertions below move the items and would leave pointers or references
    // into the list stale.
    const TVector3 A = *points.GetItem(a);
    const TVector3 B = *points.GetItem(b);
    const TVector3 C = *points.GetItem(c);
    const double pix = ObjList->PixelDist();
    // A piece whose two chords together measure at most five pixels is fine enough, whatever its
    // bend.
    if (Hypot(B.X - A.X, B.Y - A.Y) + Hypot(C.X - B.X, C.Y - B.Y) <= 5.0 * pix)
        return;
    if (std::abs(C.Z - A.Z) <= ParamEps || !DirectionChangesAt(A, B, C))
        return;
    // Both intervals are halved: for Z values 0, 0.2 and 0.4 the new samples lie at 0.1 and 0.3,
    // and the next level looks at 0, 0.1 and 0.2.
    const TVector3 M1 = Sample((A.Z + B.Z) / 2);
    const TVector3 M2 = Sample((B.Z + C.Z) / 2);
    const int m = points.InsertZSorted(M1.X, M1.Y, M1.Z, M1.tag);
    points.InsertZSorted(M2.X, M2.Y, M2.Z, M2.tag);
    // Halving goes on only between valid samples of which at least one has a positive tag, the tag
    // coming from LogWinKnows in Sample. Elsewhere one halving has to do, which saves samples for
    // the rest of the curve.
    if (A.IsValid() && M1.IsValid() && B.IsValid() && (A.tag > 0 || M1.tag > 0 || B.tag > 0)) {
        // The indices of A and B around the first new sample, whichever way the triple runs.
        const int ia = points.GetItem(m - 1) && points.GetItem(m - 1)->Z == A.Z ? m - 1 : m + 1;
        const int ib = ia == m - 1 ? m + 1 : m - 1;
        if (points.GetItem(ia) && points.GetItem(ib))
            RefineTriple(ia, m, ib, depth + 1);
    }
}

// One pass into a new list: inserting each marker in place would move the rest of a long locus.
void TGLocLine::InsertGapMarkers()
{
    TVector3List out;
    out.Reserve(points.Count() + points.Count() / 8 + 1);
    const TVector3* P = nullptr;
    for (const TVector3& Q : points) {
        // A parameter step of 0.001 allows a jump of 10 units; anything longer gets a marker. Two
        // neighbours with negative tags get none. The marker takes the middle Z, so the list stays
        // sorted by parameter.
        if (P != nullptr && (P->tag >= 0 || Q.tag >= 0) &&
            Hypot(Q.X - P->X, Q.Y - P->Y) > LocusJumpRatio * std::abs(Q.Z - P->Z))
            out.Add(LocusGapCoord, LocusGapCoord, (P->Z + Q.Z) / 2, InvalidVectorTag);
        out.Add(Q);
        // P points into the old list, which does not change during the pass, so it stays valid
        // however often the new list grows.
        P = &Q;
    }
    points = std::move(out);
}

// ===================================================================== simulated drive

bool TGLocLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    if (ObjList == nullptr || ObjList->IsLoading() || !std::isfinite(param))
        return false;
    // The drive moves the parents although the method is const; TParentStates puts their states
    // back before it returns.
    auto* self = const_cast<TGLocLine*>(this);
    self->SyncParentInitData();
    if (Driver() == nullptr || Generator() == nullptr)
        return false;
    TLocusStateGuard guard(ObjList);
    // The drive does not run with one of its own parents as the dragged object; the guard brings
    // the dragged object back.
    if (TGeoObj* dragged = ObjList->DraggedObj(); dragged && Parent.Contains(dragged))
        ObjList->SetDraggedObj(nullptr);
    double gx = 0, gy = 0;
    bool ok = false;
    {
        // The points start from the records that the previous drive left, and the end of this
        // block records where they got. The result can therefore depend on earlier calls, which
        // lets a drive continue from its last position.
        TParentStates states(self->Parent, self->ParentInitData, TParentStates::Mode::Simulate);
        ok = self->PositionAt(param, gx, gy);
    }
    if (ok) {
        px = gx;
        py = gy;
    }
    return ok;
}

// ===================================================================== parent list

void TGLocLine::ResetParentList()
{
    if (!ReadIsDynamic())
        return;
    SyncParentInitData();
    TGeoObj* D = Driver();
    TGeoObj* G = Generator();
    if (D == nullptr || G == nullptr) {
        WriteDataValid(false);
        return;
    }
    if (D == G) {
        // Only the spline option survives; the dynamic and companion bits go. 0x10003, a dynamic
        // spline recognised as a straight line, becomes 2.
        FOLStatus &= olsSpline;
        return;
    }
    // The records of driver and generator are copied before the list is cleared and go back to
    // both ends, while the parents between them get fresh ones: D, A, G receives first,
    // RecordOf(A), last.
    const TPointParams first = ParentInitData.front();
    const TPointParams last = ParentInitData.back();
    TObjPtrList path;
    // G counts as present from the start, so that as a friend of some point it is not appended in
    // the middle; it must be the last parent.
    std::unordered_set<const TGeoObj*> inPath{D, G};
    path.AppendNew(D);
    for (TGeoObj* O : ObjList ? ObjectsBetween(*ObjList, D, G) : std::vector<TGeoObj*>{}) {
        if (inPath.insert(O).second)
            path.AppendNew(O);
        // The friends of a point on the path follow it directly, even if they do not lead to G. A
        // friend that turns up later among the objects is not appended twice, but its own friends
        // are still looked at.
        if (IsPoint(O))
            for (int k = 0; k < static_cast<TGPoint*>(O)->friends.Count(); ++k)
                if (TGeoObj* F = static_cast<TGPoint*>(O)->friends[k]; F && inPath.insert(F).second)
                    path.AppendNew(F);
    }
    path.AppendNew(G);
    const bool linkAll = !IsExactly<TGLocLine>();
    // Objects that leave the path must drop this locus from their children while the old parent
    // list is still there to find them.
    for (int i = 0; i < Parent.Count(); ++i)
        if (TGeoObj* P = Parent[i]; P && P != G && !path.Contains(P))
            P->Children.RemoveAll(this);
    Parent = path;
    for (int i = 0; i < Parent.Count(); ++i)
        if (TGeoObj* P = Parent[i]; (linkAll || P == G) && !P->Children.Contains(this))
            P->Children.Add(this);
    ParentInitData.clear();
    m_initOwners.clear();
    for (int i = 0; i < Parent.Count(); ++i) {
        ParentInitData.push_back(i == 0 ? first : (i == Parent.Count() - 1 ? last : RecordOf(Parent[i])));
        m_initOwners.push_back(Parent[i]);
    }
}

} // namespace planora
