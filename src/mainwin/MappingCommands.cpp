// The executor's mapping commands. The mapping is found among the drawing's mappings (same type,
// same defining objects) or made, becomes the current one, and maps the object: points, segments,
// rays, vectors, arcs and polygons through their mapped points, so that the image stays an
// ordinary construction; other lines, circles, conics, loci and pictures through mapped objects
// of their kind. Trace lines join a point and its image.
#include "mainwin/ConstructionCommands.h"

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
constexpr int CodeRestored = 5;

[[nodiscard]] bool IsAffineType(int t) { return t >= 10 && t <= 19; }

// The defining objects and the trace setting of each mapping command.
struct MappingKind {
    int cmd;
    int type;
    bool GlobalSettings::*trace;
};
constexpr MappingKind kMappingKinds[] = {
    {CMD_REFLECT_AXIS, MapLineReflection, &GlobalSettings::AutoTraceReflections},
    {CMD_REFLECT_POINT, MapPointReflection, &GlobalSettings::AutoTracePointReflections},
    {CMD_TRANSLATE, MapTranslation, &GlobalSettings::AutoTraceTranslations},
    {CMD_ROTATE, MapRotation, &GlobalSettings::AutoTraceRotations},
    {CMD_STRETCH, MapDilation, &GlobalSettings::AutoTraceDilations},
    {CMD_REFLECT_CIRCLE, MapInversion, nullptr},
};

class MappingCommand {
public:
    MappingCommand(TCommandExecutor& ex, int cmd) : m_ex(ex), m_d(ex.Drawing()), m_cmd(cmd) {}

    void Run()
    {
        TGeoObj* O = m_ex.Input(0);
        if (!O)
            return;
        if (m_cmd != CMD_REFLECT_CIRCLE && O->IsA<TGArea>() && O->Parent.Count() > 0)
            O = O->Parent[0];
        if (!ChooseMapping())
            return;
        MapObject(O);
    }

private:
    // Finds or makes the mapping of the command; false when there is none (58, 59 without a
    // current mapping).
    bool ChooseMapping()
    {
        if (m_cmd == CMD_APPLY_MAPPING || m_cmd == CMD_REPEAT_MAPPING) {
            m_map = CurrentMapping(m_ex);
            if (!m_map) {
                Ui().ShowError(ConstructionText(CT_NoMappingFound));
                return false;
            }
            return true;
        }
        const MappingKind* kind = nullptr;
        for (const MappingKind& k : kMappingKinds)
            if (k.cmd == m_cmd)
                kind = &k;
        if (!kind)
            return false;
        TGeoObj* D = m_ex.Input(1);
        TGeoObj* M = m_ex.Input(2);
        if (kind->type == MapTranslation && D && D->IsA<TGVector>())
            D = static_cast<TGVector*>(D)->GetAncestorVector();
        if (!D)
            return false;
        if (kind->type != MapRotation && kind->type != MapDilation)
            M = nullptr;
        // The command's own trace setting holds for a mapping found as for one made.
        m_ex.Mode().LastAutoTrace = kind->trace && Settings().*(kind->trace);
        m_map = FindMapping(kind->type, D, M);
        if (!m_map) {
            std::unique_ptr<TGeoObj> made;
            if (kind->type == MapInversion)
                made = NewGeoObj<TGInversion>(&m_d, D);
            else
                made = NewGeoObj<TGSimiliarity>(&m_d, kind->type, D, M);
            int code = 0;
            TGeoObj* inserted = m_ex.InsertKeepCode(std::move(made), code);
            m_map = inserted && inserted->IsA<TGTransformation>() ? static_cast<TGTransformation*>(inserted) : nullptr;
            if (!m_map)
                return false;
            if (code == 0)
                m_ex.Host().ExecRefreshMappingMenus();
        }
        m_ex.Mode().LastMappingNum = m_map->GeoNum();
        return true;
    }

    TGTransformation* FindMapping(int type, const TGeoObj* D, const TGeoObj* M) const
    {
        for (int i = 0; i <= m_d.LastValidObjIndex; ++i) {
            TGeoObj* GO = m_d.Items(i);
            if (!GO->IsA<TGTransformation>() || !GO->DataValid())
                continue;
            auto* T = static_cast<TGTransformation*>(GO);
            if (T->MapType() != type || T->Parent.Count() < 1 || T->Parent[0] != D)
                continue;
            if (M && (T->Parent.Count() < 2 || T->Parent[1] != M))
                continue;
            return T;
        }
        return nullptr;
    }

    [[nodiscard]] int Type() const { return m_map->MapType(); }
    [[nodiscard]] bool Traces() const { return m_ex.Mode().LastAutoTrace; }

    void NotApplicable() { Ui().ShowError(ConstructionText(CT_MappingNotApplicable)); }

    // The image of a point (inserted; reported as the command's result when asked).
    TGeoObj* MapPoint(TGeoObj* P, bool report)
    {
        if (!P)
            return nullptr;
        int code = 0;
        TGeoObj* Q = m_ex.InsertKeepCode(NewGeoObj<TGMappedPoint>(&m_d, P, m_map, P->ShowsAlways()), code);
        if (report)
            m_ex.ErrorCode = code;
        return Q;
    }
    TGeoObj* MapPointWithTrace(TGeoObj* P, bool report)
    {
        TGeoObj* Q = MapPoint(P, report);
        if (Q && Traces())
            Trace(P, Q);
        return Q;
    }

    void Trace(TGeoObj* P, TGeoObj* Q)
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
            TGeoObj* centre = m_map->Parent.Count() > 0 ? m_map->Parent[0] : nullptr;
            if (!centre)
                return;
            const bool reversed = m_map->IsA<TGSimiliarity>() && static_cast<TGSimiliarity*>(m_map)->IsReverse();
            auto arc = std::make_unique<TGArc>();
            arc->Init(&m_d, P, centre, Q, reversed, false);
            line = std::move(arc);
            break;
        }
        default:
            return;
        }
        int code = 0;
        TGeoObj* inserted = m_ex.InsertKeepCode(std::move(line), code);
        if (inserted && code == 0) {
            int ls = 0, ps = 0, fs = 0;
            TColor colour = 0;
            inserted->GetGraphTools(ls, ps, fs, colour);
            inserted->SetGraphTools(DottedLineStyle, ps, fs, colour);
            inserted->WriteShowsAlways(true);
        }
    }

    void Insert(std::unique_ptr<TGeoObj> image) { m_ex.Insert(std::move(image)); }

    void MapObject(TGeoObj* O)
    {
        if (O->IsA<TGPoint>())
            MapPointWithTrace(O, true);
        else if (O->IsA<TGStraightLine>())
            MapStraightLine(O);
        else if (O->IsA<TGCircle>())
            MapCircle(O);
        else if (O->IsA<TGPolygon>())
            MapPolygon(static_cast<TGPolygon*>(O));
        else if ((O->IsA<TGConic>() || O->IsA<TGLocLine>()) && Type() >= 1 && Type() <= 19)
            MapCurve(O);
        else if (O->IsA<TGImage>() && Type() >= 1 && Type() <= 19)
            Insert(NewGeoObj<TGMappedImage>(&m_d, O, m_map, O->ShowsAlways()));
        else
            NotApplicable();
    }

    void MapCurve(TGeoObj* O)
    {
        if (O->IsA<TGLocLine>())
            Insert(NewGeoObj<TGMappedLocLine>(&m_d, O, m_map));
        else
            Insert(NewGeoObj<TGMappedConic>(&m_d, O, m_map, O->ShowsAlways()));
    }

    void MapStraightLine(TGeoObj* O)
    {
        if (Type() == MapInversion) {
            if (O->IsA<TGLongLine>())
                Insert(NewGeoObj<TGMappedCircle>(&m_d, O, m_map, O->ShowsAlways()));
            else
                NotApplicable();
            return;
        }
        if (O->IsExactly<TGMSenkr>()) {
            TGeoObj* A = MapPoint(O->Parent[0], false);
            TGeoObj* B = MapPoint(O->Parent[1], false);
            if (A && B)
                Insert(NewGeoObj<TGMSenkr>(&m_d, A, B, O->ShowsAlways()));
            return;
        }
        if (O->IsA<TGLongLine>()) {
            Insert(NewGeoObj<TGMappedLine>(&m_d, O, m_map, O->ShowsAlways()));
            return;
        }
        // A segment, ray or vector through two points; one built on other parents (a vector
        // copied from a vector) has no points to map.
        if (O->Parent.Count() != 2 || !O->Parent[0]->IsA<TGPoint>() || !O->Parent[1]->IsA<TGPoint>()) {
            NotApplicable();
            return;
        }
        TGeoObj* A = MapPointWithTrace(O->Parent[0], false);
        TGeoObj* B = MapPointWithTrace(O->Parent[1], false);
        if (!A || !B)
            return;
        if (O->IsA<TGVector>())
            Insert(NewGeoObj<TGVector>(&m_d, A, B, O->ShowsAlways()));
        else if (O->IsA<TGShortLine>())
            Insert(NewGeoObj<TGShortLine>(&m_d, A, B, O->ShowsAlways()));
        else if (O->IsA<TGHalfLine>())
            Insert(NewGeoObj<TGHalfLine>(&m_d, A, B, O->ShowsAlways()));
        else
            NotApplicable();
    }

    void MapCircle(TGeoObj* O)
    {
        const int t = Type();
        if (IsAffineType(t)) {
            Insert(NewGeoObj<TGMappedConic>(&m_d, O, m_map, O->ShowsAlways()));
            return;
        }
        if (t == MapInversion && O->IsExactly<TGArc>()) {
            NotApplicable();
            return;
        }
        if (t != MapInversion && O->IsExactly<TGArc>() && O->Parent.Count() >= 3) {
            // Linked as centre, start point, end-direction point.
            TGeoObj* centre = MapPointWithTrace(O->Parent[0], false);
            TGeoObj* start = MapPointWithTrace(O->Parent[1], false);
            TGeoObj* end = MapPointWithTrace(O->Parent[2], false);
            if (!centre || !start || !end)
                return;
            const bool reversed = m_map->IsReversing() != O->IsReversed();
            auto arc = std::make_unique<TGArc>();
            arc->Init(&m_d, start, centre, end, reversed, O->ShowsAlways());
            Insert(std::move(arc));
            return;
        }
        if (t != MapInversion && O->IsExactly<TGCircle>() && O->Parent.Count() >= 2) {
            MapPoint(O->Parent[0], false);
            MapPoint(O->Parent[1], false);
        }
        TGeoObj* image = m_ex.Insert(NewGeoObj<TGMappedCircle>(&m_d, O, m_map, O->ShowsAlways()));
        TGeoObj* filling = nullptr;
        if (image && m_ex.ErrorCode == 0 && Settings().PolygonAutoFill &&
            static_cast<TGLine*>(O)->IsFilled(filling) && filling)
            InsertArea(m_ex, image, true);
    }

    void MapPolygon(TGPolygon* O)
    {
        const int t = Type();
        if (t == MapInversion) {
            NotApplicable();
            return;
        }
        if (O->IsA<TGRegPoly>() && !IsAffineType(t)) {
            MapRegularPolygon(static_cast<TGRegPoly*>(O));
            return;
        }
        std::vector<TGeoObj*> images;
        const int n = O->VCount();
        for (int i = 0; i < n; ++i) {
            TGeoObj* V = O->VertexObj(i);
            if (!V && O->IsA<TGRegPoly>())
                V = m_ex.InsertKeepCode(NewGeoObj<TGVertexPt>(&m_d, O, i, false), m_ignored);
            TGeoObj* Q = MapPointWithTrace(V, false);
            if (!Q)
                return;
            images.push_back(Q);
        }
        for (int i = 0; i < n; ++i)
            InsertSegment(m_ex, images[std::size_t(i)], images[std::size_t((i + 1) % n)], m_ignored);
        images.push_back(images.front());
        auto image = NewGeoObj<TGPolygon>(&m_d, &images, true);
        image->SetIsReversed(m_map->IsReversing() != O->IsReversed());
        TGeoObj* inserted = m_ex.Insert(std::move(image));
        FillImageLike(O, inserted);
    }

    void MapRegularPolygon(TGRegPoly* O)
    {
        TGeoObj* image = m_ex.Insert(NewGeoObj<TGMappedRegPoly>(&m_d, O, m_map));
        if (!image || m_ex.ErrorCode != 0)
            return;
        const int n = O->VCount();
        std::vector<TGeoObj*> vertices;
        for (int k = 0; k < n; ++k)
            vertices.push_back(m_ex.InsertKeepCode(NewGeoObj<TGVertexPt>(&m_d, image, k, true), m_ignored));
        for (int k = 0; k < n; ++k)
            InsertSegment(m_ex, vertices[std::size_t(k)], vertices[std::size_t((k + 1) % n)], m_ignored);
        FillImageLike(O, image);
    }

    void FillImageLike(TGPolygon* O, TGeoObj* image)
    {
        TGeoObj* filling = nullptr;
        const bool codeOkay = m_ex.ErrorCode == 0 || m_ex.ErrorCode == CodeRestored;
        if (image && codeOkay && Settings().PolygonAutoFill && O->IsFilled(filling) && filling)
            InsertArea(m_ex, image, true);
    }

    TCommandExecutor& m_ex;
    TGeoObjListe& m_d;
    int m_cmd;
    TGTransformation* m_map = nullptr;
    int m_ignored = 0;
};

// The matrix edit's six texts go into the current matrix mapping.
void EditMatrix(TCommandExecutor& ex)
{
    TGTransformation* T = CurrentMapping(ex);
    if (!T || !T->IsA<TGMatrixMap>())
        return;
    auto* M = static_cast<TGMatrixMap*>(T);
    constexpr int places[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int i = 0; i < 6; ++i)
        M->SetMatrixStr(places[i][0], places[i][1], i == 0 ? ex.LastValueWStr : ex.Host().ExecValueText(i));
    M->UpdateParams();
    ex.Drawing().UpdateAllDescendentsOf(M);
    ex.Host().ExecRepaintDrawing();
}

} // namespace

TGTransformation* CurrentMapping(TCommandExecutor& ex)
{
    const int num = ex.Mode().LastMappingNum;
    TGeoObj* GO = num > 0 ? ex.Drawing().GetValidObj(num) : nullptr;
    return GO && GO->IsA<TGTransformation>() ? static_cast<TGTransformation*>(GO) : nullptr;
}

bool ExecuteMappingCommand(TCommandExecutor& ex, int cmd)
{
    switch (cmd) {
    case CMD_REFLECT_AXIS:
    case CMD_REFLECT_POINT:
    case CMD_TRANSLATE:
    case CMD_ROTATE:
    case CMD_STRETCH:
    case CMD_REFLECT_CIRCLE:
    case CMD_APPLY_MAPPING:
    case CMD_REPEAT_MAPPING:
        MappingCommand(ex, cmd).Run();
        return true;
    case CMD_EDIT_MAPPING:
        EditMatrix(ex);
        return true;
    default:
        return false;
    }
}

} // namespace planora
