#pragma once
// The executor's command families whose inputs are collected step by step or whose results are
// several objects: polygons and regular polygons, five-point conics and parabolas from tangents,
// areas and measurements, the area under a graph and Riemann sums. Their German texts and the
// helpers they share are declared here.
#include "mainwin/CommandExecutor.h"
#include "platform/HostMessages.h"

#include <QString>

namespace planora {

class TGPoint;
class TGTransformation;

// Ids of the German texts of the construction families (ConstructionTexts.cpp).
enum TConstructionText : int {
    CT_InputsNotDistinct = 25100,
    CT_AreaNotFinite,
    CT_LineEnclosesNoArea,
    CT_AngleNotMeasured,
    CT_NoMappingFound,
    CT_MappingNotApplicable,
    CT_BadVertexCount,
    CT_LocusIsLine,
    CT_LocusIsCircle,
    CT_LocusIsConic,
    CT_CollectGenerators,
    CT_VertexCountCaption,
};
[[nodiscard]] QString ConstructionText(TConstructionText id);
// Registers the texts (idempotent).
void RegisterConstructionTexts();

// Hint ids the families show.
inline constexpr int HintSecondParabolaPoint = 90;
inline constexpr int HintHalfPlaneSide = 71;
inline constexpr int HintLowerBoundary = 94;
inline constexpr int HintRiemannDialog = 106;
inline constexpr int HintDragBasePoint = 21;
inline constexpr int HintVertexCount = 104;

// Triangle, polygon and regular polygon.
bool ExecutePolygonCommand(TCommandExecutor& ex, int cmd);
// The five-point conic and the parabola from two points and their tangent directions.
bool ExecuteConicCommand(TCommandExecutor& ex, int cmd);
// Filling, cutting and ordering areas, measuring areas and angles, the area under a graph and
// Riemann sums.
bool ExecuteAreaCommand(TCommandExecutor& ex, int cmd);
// The mapping commands: reflections, translation, rotation, stretch, inversion and the current
// mapping applied again; the matrix edit's result.
bool ExecuteMappingCommand(TCommandExecutor& ex, int cmd);
// The current mapping (a checked handle), or null.
[[nodiscard]] TGTransformation* CurrentMapping(TCommandExecutor& ex);
// The locus and envelope commands: the new curve, then the recording is armed.
bool ExecuteLocusCommand(TCommandExecutor& ex, int cmd);
// Ends a recording: every locus and envelope behind lastValidIndex gets its final kind (dynamic,
// spline, a standard curve the user accepts), duplicates are freed and the dynamic loci
// recomputed. altStart: the tool was started with Alt (the loci stay static traces). The screen
// is left to the caller, who repaints the drawing with its background cleared.
void FinishLocLines(TGeoObjListe& drawing, int lastValidIndex, bool altStart);

// Ids of the German texts of the term object and the function graph (TermObjectCommands.cpp).
enum TTermObjectText : int {
    TO_ShowInDegrees = 25450,
    TO_BigVariation,
};
void RegisterTermObjectTexts();
// The value dialog's result of the term object (79; lParam 1: the term is not a constant, so it is
// shown) or the function graph (230): the object is made from LastValueWStr and inserted, the mode
// ends and the insertion is reported. False for another command.
bool ExecuteTermResult(TCommandExecutor& ex, int cmd, MsgParam lParam);

// The vertex count of a regular polygon from its dialog's text (the absolute value rounded, a
// half to the even neighbour); 0 for a text that is no number.
[[nodiscard]] int RegularVertexCount(const QString& text);

// A visible segment between A and B, inserted; the insertion code goes to code.
TGeoObj* InsertSegment(TCommandExecutor& ex, TGeoObj* A, TGeoObj* B, int& code);
// The fill a drawing proposes while one of its polygons or circles has no area: a colour and a
// hatch that no area uses yet. False, with nothing written, when every border is filled.
bool ProposedFreeFill(const TGeoObjListe& drawing, std::uint32_t& colour, int& pattern);
// A new visible area over boundary, inserted without reporting its code.
TGeoObj* InsertArea(TCommandExecutor& ex, TGeoObj* boundary, bool orientation);
// The inputs kept while a modeless dialog is open, as object numbers (an input may be erased
// meanwhile); restoring answers false, with the list emptied, when one has left the drawing.
void SaveInputsByNumber(TObjPtrList& inputs);
[[nodiscard]] bool RestoreInputsByNumber(TObjPtrList& inputs, const TGeoObjListe& drawing);
// Binds P to line as command 152 does, as if clicked at the window position (x, y).
void BindPointAt(TCommandExecutor& ex, TGPoint* P, TGeoObj* line, int x, int y);

} // namespace planora
