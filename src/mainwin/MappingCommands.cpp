// The executor's mapping commands. The mapping is found among the drawing's mappings (same type,
// same defining objects) or made, becomes the current one, and maps the object: points, segments,
// rays, vectors, arcs and polygons through their mapped points, so that the image stays an
// ordinary construction; other lines, circles, conics, loci and pictures through mapped objects
// of their kind. Trace lines join a point and its image.
#include "mainwin/ConstructionCommands.h"
#include "mainwin/shared/MappedImages.h"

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
        // The command's own trace setting holds for a mapping found as for one made.
        m_ex.Mode().LastAutoTrace = kind->trace && Settings().*(kind->trace);
        bool made = false;
        m_map = FindOrMakeMapping(m_d, kind->type, D, M, made);
        if (!m_map)
            return false;
        if (made)
            m_ex.Host().ExecRefreshMappingMenus();
        m_ex.Mode().LastMappingNum = m_map->GeoNum();
        return true;
    }

    void MapObject(TGeoObj* O)
    {
        TMappedImages images(m_d, *m_map, m_ex.Mode().LastAutoTrace, EditorMapImageRules());
        m_ex.ErrorCode = images.MapObject(O);
    }

    TCommandExecutor& m_ex;
    TGeoObjListe& m_d;
    int m_cmd;
    TGTransformation* m_map = nullptr;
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
