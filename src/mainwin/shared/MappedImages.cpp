/*
 * Builds the image of a drawing object under a mapping and inserts it into the drawing.
 * FindOrMakeMapping supplies the mapping; MapObject then picks a method by the object's class and
 * the mapping type. The methods build either an ordinary object over mapped points or a mapped
 * object that depends on the original and the mapping. The result travels in m_code: Insert writes
 * it, while sides, fillings, traces and quietly mapped points leave it alone, so the caller gets
 * the result of the main image.
 */
#include "mainwin/shared/MappedImages.h"

#include "mainwin/shared/ConstructionRoutines.h"

#include "constructions/GConic.h"
#include "constructions/GImage.h"
#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "constructions/GMappedConic.h"
#include "constructions/GMappings.h"
#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "model/GTransformation.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GArc.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

namespace planora {

namespace {

constexpr int DottedLineStyle = 4;
constexpr int LastSimilarityType = 19;

// Parents are compared by pointer, so a mapping matches only if it was built over the very same
// objects. The first match in list order wins, and mappings without valid data are passed over.
TGTransformation* FindMapping(const TGeoObjListe& d, int type, const TGeoObj* D, const TGeoObj* M)
{
    for (int i = 0; i <= d.LastValidObjIndex; ++i) {
        TGeoObj* GO = d.Items(i);
        if (!GO->IsA<TGTransformation>() || !GO->DataValid())
            continue;
        auto* T = static_cast<TGTransformation*>(GO);
        if (T->MapType() != type || T->Parent.Count() < 1 || T->Parent[0] != D)
            continue;
        // With M null the second parent is not compared at all.
        if (M && (T->Parent.Count() < 2 || T->Parent[1] != M))
            continue;
        return T;
    }
    return nullptr;
}

} // namespace

TMapImageRules EditorMapImageRules() { return {}; }
TMapImageRules ViewerMapImageRules() { return {true, 6}; }

TGTransformation* FindOrMakeMapping(TGeoObjListe& drawing, int type, TGeoObj* D, TGeoObj* M, bool& made)
{
    made = false;
    // The search below compares parents by identity; going to the ancestor lets vectors with the
    // same ancestor share one translation.
    if (type == MapTranslation && D && D->IsA<TGVector>())
        D = static_cast<TGVector*>(D)->GetAncestorVector();
    if (!D)
        return nullptr;
    // Other types do not use M. Dropping it keeps a stray second object from spoiling the search
    // or becoming a parent of the new mapping.
    if (type != MapRotation && type != MapDilation)
        M = nullptr;
    if (TGTransformation* found = FindMapping(drawing, type, D, M))
        return found;
    std::unique_ptr<TGeoObj> fresh;
    if (type == MapInversion)
        fresh = NewGeoObj<TGInversion>(&drawing, D);
    else
        fresh = NewGeoObj<TGSimiliarity>(&drawing, type, D, M);
    int code = 0;
    TGeoObj* inserted = drawing.InsertObject(std::move(fresh), code);
    // Code 0 stands for a new insertion. With any other code made stays false, even if an object
    // comes back.
    made = code == 0;
    return inserted && inserted->IsA<TGTransformation>() ? static_cast<TGTransformation*>(inserted) : nullptr;
}

// The drawing and the mapping are held by reference and must outlive this object. A caller may
// replace ShowError after construction.
TMappedImages::TMappedImages(TGeoObjListe& drawing, TGTransformation& map, bool traces, TMapImageRules rules)
    : ShowError([](const QString& text) { Ui().ShowError(text); }), m_d(drawing), m_map(map), m_traces(traces),
      m_rules(rules)
{
}

int TMappedImages::Type() const { return m_map.MapType(); }

TGeoObj* TMappedImages::Insert(std::unique_ptr<TGeoObj> image) { return m_d.InsertObject(std::move(image), m_code); }

TGeoObj* TMappedImages::InsertQuiet(std::unique_ptr<TGeoObj> obj)
{
    int ignored = 0;
    return m_d.InsertObject(std::move(obj), ignored);
}

TGeoObj* TMappedImages::InsertSide(TGeoObj* A, TGeoObj* B)
{
    return A && B && A != B ? InsertQuiet(NewGeoObj<TGShortLine>(&m_d, A, B, true)) : nullptr;
}

void TMappedImages::InsertArea(TGeoObj* boundary) { InsertQuiet(NewGeoObj<TGArea>(&m_d, boundary, true, true)); }

void TMappedImages::NotApplicable() { ShowError(CommandRoutineText(CR_MappingNotApplicable)); }

// The code is reset for each object, so one instance can map several in turn. It also stays 0 for
// a null object, after the not-applicable text and when a defining point yields no image; 0 alone
// therefore does not prove that an image was made.
int TMappedImages::MapObject(TGeoObj* O)
{
    m_code = 0;
    if (!O)
        return m_code;
    const int t = Type();
    if (O->IsA<TGPoint>())
        MapPointWithTrace(O, true);
    else if (O->IsA<TGStraightLine>())
        MapStraightLine(O);
    else if (O->IsA<TGCircle>())
        MapCircle(O);
    else if (O->IsA<TGPolygon>())
        MapPolygon(static_cast<TGPolygon*>(O));
    else if ((O->IsA<TGConic>() || O->IsA<TGLocLine>()) && t >= 1 && t <= LastSimilarityType)
        MapCurve(O);
    else if (O->IsA<TGImage>() && t >= 1 && t <= LastSimilarityType)
        Insert(NewGeoObj<TGMappedImage>(&m_d, O, &m_map, O->ShowsAlways()));
    else
        NotApplicable();
    return m_code;
}

TGeoObj* TMappedImages::MapPoint(TGeoObj* P, bool report)
{
    if (!P)
        return nullptr;
    int code = 0;
    TGeoObj* Q = m_d.InsertObject(NewGeoObj<TGMappedPoint>(&m_d, P, &m_map, P->ShowsAlways()), code);
    // Points mapped as part of a larger image pass report as false, so their result does not
    // replace that of the image itself.
    if (report)
        m_code = code;
    return Q;
}

TGeoObj* TMappedImages::MapPointWithTrace(TGeoObj* P, bool report)
{
    TGeoObj* Q = MapPoint(P, report);
    if (Q && m_traces)
        AddMappingTrace(P, Q);
    return Q;
}

// Reflections, stretches and inversions get a segment from P to Q, translations a vector,
// rotations an arc about the centre, which is the mapping's first parent. Other types get no
// trace.
void TMappedImages::AddMappingTrace(TGeoObj* P, TGeoObj* Q)
{
    std::unique_ptr<TGeoObj> line;
    switch (Type()) {
    case MapLineReflection:
    case MapPointReflection:
    case MapDilation:
    case MapInversion:
        line = NewGeoObj<TGShortLine>(&m_d, P, Q, false);
        break;
    case MapTranslation:
        line = NewGeoObj<TGVector>(&m_d, P, Q, false);
        break;
    case MapRotation: {
        TGeoObj* centre = m_map.Parent.Count() > 0 ? m_map.Parent[0] : nullptr;
        if (!centre)
            return;
        const bool reversed = m_map.IsA<TGSimiliarity>() && static_cast<TGSimiliarity&>(m_map).IsReverse();
        auto arc = std::make_unique<TGArc>();
        arc->Init(&m_d, P, centre, Q, reversed, false);
        line = std::move(arc);
        break;
    }
    default:
        return;
    }
    int code = 0;
    TGeoObj* inserted = m_d.InsertObject(std::move(line), code);
    // Only a newly inserted trace is styled; a line that the drawing held before keeps its look.
    if (inserted && code == 0) {
        int ls = 0, ps = 0, fs = 0;
        TColor colour = 0;
        // The present tools are read first and written back, so that only the line style changes.
        inserted->GetGraphTools(ls, ps, fs, colour);
        inserted->SetGraphTools(DottedLineStyle, ps, fs, colour);
        inserted->WriteShowsAlways(true);
    }
}

void TMappedImages::MapCurve(TGeoObj* O)
{
    if (O->IsA<TGLocLine>())
        Insert(NewGeoObj<TGMappedLocLine>(&m_d, O, &m_map));
    else
        Insert(NewGeoObj<TGMappedConic>(&m_d, O, &m_map, O->ShowsAlways()));
}

void TMappedImages::MapStraightLine(TGeoObj* O)
{
    // Under an inversion a long line becomes a mapped circle; segments, rays and vectors are
    // refused.
    if (Type() == MapInversion) {
        if (O->IsA<TGLongLine>())
            Insert(NewGeoObj<TGMappedCircle>(&m_d, O, &m_map, O->ShowsAlways()));
        else
            NotApplicable();
        return;
    }
    // Rebuilt over the images of its two parents, which are mapped without traces, instead of as a
    // mapped line.
    if (O->IsExactly<TGMSenkr>()) {
        TGeoObj* A = MapPoint(O->Parent[0], false);
        TGeoObj* B = MapPoint(O->Parent[1], false);
        if (A && B)
            Insert(NewGeoObj<TGMSenkr>(&m_d, A, B, O->ShowsAlways()));
        return;
    }
    if (O->IsA<TGLongLine>()) {
        Insert(NewGeoObj<TGMappedLine>(&m_d, O, &m_map, O->ShowsAlways()));
        return;
    }
    // A segment, ray or vector through two points; one built on other parents (a vector copied
    // from a vector) has no points to map.
    if (O->Parent.Count() != 2 || !O->Parent[0]->IsA<TGPoint>() || !O->Parent[1]->IsA<TGPoint>()) {
        NotApplicable();
        return;
    }
    TGeoObj* A = MapPointWithTrace(O->Parent[0], false);
    TGeoObj* B = MapPointWithTrace(O->Parent[1], false);
    if (!A || !B)
        return;
    // The vector test stands before the segment test, so an object that passes both stays a
    // vector.
    if (O->IsA<TGVector>())
        Insert(NewGeoObj<TGVector>(&m_d, A, B, O->ShowsAlways()));
    else if (O->IsA<TGShortLine>())
        Insert(NewGeoObj<TGShortLine>(&m_d, A, B, O->ShowsAlways()));
    else if (O->IsA<TGHalfLine>())
        Insert(NewGeoObj<TGHalfLine>(&m_d, A, B, O->ShowsAlways()));
    else
        NotApplicable();
}

void TMappedImages::MapArc(TGeoObj* O)
{
    // Linked as centre, start point, end-direction point.
    TGeoObj* centre = MapPointWithTrace(O->Parent[0], false);
    TGeoObj* start = MapPointWithTrace(O->Parent[1], false);
    TGeoObj* end = MapPointWithTrace(O->Parent[2], false);
    if (!centre || !start || !end)
        return;
    // The two flags cancel out: a reversing mapping turns an unreversed arc into a reversed one
    // (true != false) and a reversed arc into an unreversed one (true != true).
    const bool reversed = m_map.IsReversing() != O->IsReversed();
    auto arc = std::make_unique<TGArc>();
    // Init takes the centre second, although the parents hold it first.
    arc->Init(&m_d, start, centre, end, reversed, O->ShowsAlways());
    Insert(std::move(arc));
}

void TMappedImages::MapCircle(TGeoObj* O)
{
    const int t = Type();
    // The bound depends on the rules: a circle under type 7 becomes a conic with the viewer's
    // bound of 6, but passes on to the branches below with the editor's bound of 10.
    if (t >= m_rules.FirstConicType && t <= LastSimilarityType) {
        Insert(NewGeoObj<TGMappedConic>(&m_d, O, &m_map, O->ShowsAlways()));
        return;
    }
    if (t == MapInversion && O->IsExactly<TGArc>()) {
        NotApplicable();
        return;
    }
    // An arc with fewer than three parents falls through and becomes a mapped circle.
    if (t != MapInversion && O->IsExactly<TGArc>() && O->Parent.Count() >= 3) {
        MapArc(O);
        return;
    }
    TGeoObj* image = nullptr;
    const bool plain = t != MapInversion && O->IsExactly<TGCircle>() && O->Parent.Count() >= 2;
    if (plain && m_rules.PlainCircleThroughImages) {
        TGeoObj* centre = MapPointWithTrace(O->Parent[0], false);
        TGeoObj* rim = MapPointWithTrace(O->Parent[1], false);
        if (!centre || !rim)
            return;
        image = Insert(NewGeoObj<TGCircle>(&m_d, centre, rim, O->ShowsAlways()));
    } else {
        // These images are made only to stand in the drawing; the mapped circle depends on O, so
        // it is inserted even if one of them fails.
        if (plain) {
            MapPoint(O->Parent[0], false);
            MapPoint(O->Parent[1], false);
        }
        image = Insert(NewGeoObj<TGMappedCircle>(&m_d, O, &m_map, O->ShowsAlways()));
    }
    TGeoObj* filling = nullptr;
    // The image is filled only if it is new and the original has a filling.
    if (image && m_code == 0 && Settings().PolygonAutoFill && static_cast<TGLine*>(O)->IsFilled(filling) && filling)
        InsertArea(image);
}

void TMappedImages::MapPolygon(TGPolygon* O)
{
    const int t = Type();
    if (t == MapInversion) {
        NotApplicable();
        return;
    }
    // For types 10 to 19 a regular polygon is mapped vertex by vertex like any other; for the
    // remaining types its image stays a regular polygon object.
    if (O->IsA<TGRegPoly>() && !(t >= 10 && t <= LastSimilarityType)) {
        MapRegularPolygon(static_cast<TGRegPoly*>(O));
        return;
    }
    std::vector<TGeoObj*> images;
    const int n = O->VCount();
    for (int i = 0; i < n; ++i) {
        TGeoObj* V = O->VertexObj(i);
        // A regular polygon may lack an object for a vertex; one is inserted first, as there must
        // be a point to map. For another polygon a missing vertex ends the method, and the points
        // mapped so far stay in the drawing.
        if (!V && O->IsA<TGRegPoly>())
            V = InsertQuiet(NewGeoObj<TGVertexPt>(&m_d, O, i, false));
        TGeoObj* Q = MapPointWithTrace(V, false);
        if (!Q)
            return;
        images.push_back(Q);
    }
    // The index wraps to close the outline: with n = 4 the last side joins images 3 and 0.
    for (int i = 0; i < n; ++i)
        InsertSide(images[std::size_t(i)], images[std::size_t((i + 1) % n)]);
    // The polygon takes its vertex list closed, with the first point repeated: three vertices give
    // four entries. This must follow the loop above, which counts on n distinct places.
    images.push_back(images.front());
    auto image = NewGeoObj<TGPolygon>(&m_d, &images, true);
    image->SetIsReversed(m_map.IsReversing() != O->IsReversed());
    // Insert runs before FillImageLike is entered, so m_code already holds the polygon's result
    // there.
    FillImageLike(O, Insert(std::move(image)));
}

void TMappedImages::MapRegularPolygon(TGRegPoly* O)
{
    TGeoObj* image = Insert(NewGeoObj<TGMappedRegPoly>(&m_d, O, &m_map));
    // Vertices and sides are added only to a new image; any other result ends here.
    if (!image || m_code != 0)
        return;
    const int n = O->VCount();
    std::vector<TGeoObj*> vertices;
    // The vertices are taken from the image polygon itself, not mapped from those of O, so no
    // traces arise. InsertSide skips a vertex that could not be inserted.
    for (int k = 0; k < n; ++k)
        vertices.push_back(InsertQuiet(NewGeoObj<TGVertexPt>(&m_d, image, k, true)));
    for (int k = 0; k < n; ++k)
        InsertSide(vertices[std::size_t(k)], vertices[std::size_t((k + 1) % n)]);
    FillImageLike(O, image);
}

// Reads m_code, so it must run right after the image's Insert. Unlike MapCircle, it names the
// restored result as a case for filling too.
void TMappedImages::FillImageLike(TGeoObj* O, TGeoObj* image)
{
    TGeoObj* filling = nullptr;
    const bool codeOkay = m_code == ioInserted || m_code == ioRestored;
    if (image && codeOkay && Settings().PolygonAutoFill && static_cast<TGLine*>(O)->IsFilled(filling) && filling)
        InsertArea(image);
}

} // namespace planora
