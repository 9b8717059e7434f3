/*
 * Defines the standard rows that say which classes of input a command collects and which prompt it
 * shows, and checks them while compiling. A TCommandTable works on its own copy of these rows: Row
 * and FindRow read it, and the two rewrite methods change the rows of CMD_RUN_MACRO and
 * CMD_CHECK_SOLUTION in place through MutableRow. The rewrites touch neither the command number
 * nor the order of rows, so an index from FindRow stays valid for Row.
 */
#include "mainwin/shared/CommandTable.h"

#include "platform/Errors.h"
#include "support/TextHelpers.h"

#include <algorithm>

namespace planora {

// ExpectedInputCount counts the leading inputs: CMD_TRANSLATE with {CG_MAPPABLE, CG_VECTOR, 0}
// expects 2, and NextInputKind(row, 1) gives CG_VECTOR, while {0, 0, 0} expects none. The number
// ending a line is the row's index, so inserting a row shifts those below it. Keep CommandRowCount
// equal to the number of rows: a surplus row does not compile, and a missing one is filled with
// zeros. The array has external linkage only because the header declares it extern first.
constexpr std::array<TCmdRow, CommandRowCount> StandardCommandRows = {{
    {CMD_HIDE_OBJECT, {CG_ANY, 0, 0}, 0, 33},   // 0
    {CMD_NAME_OBJECT, {CG_NAMEABLE, 0, 0}, 0, 31},   // 1
    {CMD_ERASE_OBJECT, {CG_ANY, 0, 0}, 0, 32},   // 2
    {CMD_EDIT_STYLE, {CG_STYLED, 0, 0}, 0, 37},   // 3
    {CMD_BASE_POINT, {0, 0, 0}, 10, 2},   // 4
    {CMD_GRID_POINT, {0, 0, 0}, 10, 111},   // 5
    {CMD_SEGMENT, {CG_POINT, CG_POINT, 0}, 31, 3},   // 6
    {CMD_VECTOR, {CG_POINT, CG_VECTOR_OR_POINT, 0}, 47, 54},   // 7
    {CMD_LINE, {CG_POINT, CG_POINT, 0}, 32, 4},   // 8
    {CMD_CIRCLE, {CG_POINT, CG_POINT, 0}, 41, 5},   // 9
    {CMD_CIRCLE_3P, {CG_POINT, CG_POINT, CG_POINT}, 0, 98},   // 10
    {CMD_DISTANCE_CIRCLE, {CG_SEGMENT_OR_POINT, CG_POINT, CG_POINT}, 0, 107},   // 11
    {CMD_DRAG_LINE, {0, 0, 0}, 30, 7},   // 12
    {CMD_DRAG_CIRCLE, {0, 0, 0}, 40, 8},   // 13
    {CMD_FIXED_SEGMENT, {CG_POINT, CG_POINT, 0}, 37, 25},   // 14
    {CMD_EDIT_SEGMENT_LENGTH, {0, 0, 0}, 0, 25},   // 15
    {CMD_RADIUS_CIRCLE, {CG_POINT, 0, 0}, 43, 23},   // 16
    {CMD_EDIT_RADIUS, {0, 0, 0}, 0, 23},   // 17
    {CMD_TRIANGLE, {CG_SEGMENT_OR_POINT, CG_SEGMENT_OR_POINT, CG_POINT}, 51, 6},   // 18
    {CMD_POLYGON, {CG_POINT, 0, 0}, 51, 34},   // 19
    {CMD_REGULAR_POLYGON, {CG_POINT, CG_POINT, 0}, 51, 103},   // 20
    {CMD_FUNCTION_GRAPH, {0, 0, 0}, 0, 81},   // 21
    {CMD_CONIC_5P, {CG_POINT, 0, 0}, 57, 77},   // 22
    {CMD_ELLIPSE_FOCI, {CG_POINT, CG_POINT, CG_POINT}, 222, 84},   // 23
    {CMD_ELLIPSE_VERTEX, {CG_POINT, CG_POINT, CG_POINT}, 223, 85},   // 24
    {CMD_ELLIPSE_CONJUGATE, {CG_POINT, CG_POINT, CG_POINT}, 224, 86},   // 25
    {CMD_PARABOLA_FOCUS, {CG_POINT, CG_STRAIGHT_LINE, 0}, 225, 87},   // 26
    {CMD_PARABOLA_TANGENTS, {CG_POINT, 0, 0}, 226, 89},   // 27
    {CMD_HYPERBOLA_FOCI, {CG_POINT, CG_POINT, CG_POINT}, 228, 88},   // 28
    {CMD_HYPERBOLA_ASYMPTOTES, {CG_STRAIGHT_LINE, CG_STRAIGHT_LINE, CG_POINT}, 227, 91},   // 29
    {CMD_POINT_ON_LINE, {CG_LINE, 0, 0}, 10, 29},   // 30
    {CMD_LOCUS, {CG_POINT, 0, 0}, 0, 20},   // 31
    {CMD_ENVELOPE, {CG_STRAIGHT_LINE, 0, 0}, 235, 112},   // 32
    {CMD_INTERSECTION, {CG_INTERSECTABLE, CG_INTERSECTABLE, 0}, 11, 10},   // 33
    {CMD_MIDPOINT, {CG_SEGMENT_OR_POINT, CG_POINT, 0}, 14, 11},   // 34
    {CMD_REFLECT_AXIS, {CG_MAPPABLE, CG_STRAIGHT_LINE, 0}, 0, 47},   // 35
    {CMD_REFLECT_POINT, {CG_MAPPABLE, CG_POINT, 0}, 0, 55},   // 36
    {CMD_TRANSLATE, {CG_MAPPABLE, CG_VECTOR, 0}, 0, 51},   // 37
    {CMD_ROTATE, {CG_MAPPABLE, CG_POINT, CG_ANGLE_VALUE}, 0, 53},   // 38
    {CMD_STRETCH, {CG_MAPPABLE, CG_POINT, CG_NUMBER_VALUE}, 0, 64},   // 39
    {CMD_REFLECT_CIRCLE, {CG_MAPPABLE, CG_CIRCLE, 0}, 15, 57},   // 40
    {CMD_APPLY_MAPPING, {CG_MAPPABLE, 0, 0}, 0, 92},   // 41
    {CMD_REPEAT_MAPPING, {CG_MAPPABLE, 0, 0}, 0, 92},   // 42
    {CMD_DEFINE_AFFINE_MAP, {CG_STRAIGHT_LINE, 0, 0}, 0, 0},   // 43
    {CMD_EDIT_MAPPING, {0, 0, 0}, 0, 0},   // 44
    {CMD_RAY, {CG_POINT, CG_POINT, 0}, 47, 48},   // 45
    {CMD_PERP_BISECTOR, {CG_SEGMENT_OR_POINT, CG_POINT, 0}, 33, 11},   // 46
    {CMD_ANGLE_BISECTOR, {CG_ANGLE_OR_POINT, CG_POINT, CG_POINT}, 36, 13},   // 47
    {CMD_EXTERIOR_BISECTOR, {CG_ANGLE_OR_POINT, CG_POINT, CG_POINT}, 0, 13},   // 48
    {CMD_PARALLEL, {CG_POINT, CG_STRAIGHT_LINE, 0}, 35, 14},   // 49
    {CMD_PERPENDICULAR, {CG_POINT, CG_STRAIGHT_LINE, 0}, 34, 14},   // 50
    {CMD_PERPENDICULAR_SEGMENT, {CG_POINT, CG_STRAIGHT_LINE, 0}, 0, 14},   // 51
    {CMD_ANGLE_LINE, {CG_POINT, CG_POINT, CG_POINT}, 48, 27},   // 52
    {CMD_ANGLE_RAY, {CG_POINT, CG_POINT, CG_POINT}, 48, 27},   // 53
    {CMD_TANGENT, {CG_CURVE_POINT, 0, 0}, 0, 82},   // 54
    {CMD_NORMAL, {CG_CURVE_POINT, 0, 0}, 0, 83},   // 55
    {CMD_POLAR, {CG_POINT, CG_CONIC_OR_CIRCLE, 0}, 0, 100},   // 56
    {CMD_POLE, {CG_STRAIGHT_LINE, CG_CONIC_OR_CIRCLE, 0}, 0, 101},   // 57
    {CMD_RADICAL_AXIS, {CG_CIRCLE_OR_POINT, CG_CIRCLE_OR_POINT, 0}, 0, 99},   // 58
    {CMD_EDIT_ANGLE, {0, 0, 0}, 0, 6},   // 59
    {CMD_ARC, {CG_POINT, CG_POINT, CG_POINT}, 44, 45},   // 60
    {CMD_AREA_TO_FRONT, {CG_AREA, 0, 0}, 0, 73},   // 61
    {CMD_PICK_POLYGON, {CG_POLYGON, 0, 0}, 0, 46},   // 62
    {CMD_NEW_MACRO, {CG_MACRO_START, 0, 0}, 0, 1},   // 63
    {CMD_RUN_MACRO, {0, 0, 0}, 0, 15},   // 64
    {CMD_BIND_POINT, {CG_PLAIN_POINT, CG_LINE, 0}, 0, 16},   // 65
    {CMD_RELEASE_POINT, {CG_PLAIN_POINT, 0, 0}, 0, 17},   // 66
    {CMD_MARK_ANGLE, {CG_POINT, CG_POINT, CG_POINT}, 52, 13},   // 67
    {CMD_MEASURE_ANGLE, {CG_ANGLE_OR_POINT, CG_POINT, CG_POINT}, 0, 30},   // 68
    {CMD_MEASURE_AREA, {CG_AREA_BOUNDARY, 0, 0}, 0, 102},   // 69
    {CMD_MEASURE_DISTANCE, {CG_POINT_OR_LINE, CG_POINT_OR_LINE, 0}, 81, 18},   // 70
    {CMD_MEASURE_LENGTH, {CG_SEGMENT_OR_POINT, CG_PLAIN_POINT, 0}, 81, 43},   // 71
    {CMD_PICK_TERM_OBJECT, {CG_NUMBER_VALUE, 0, 0}, 0, 35},   // 72
    {CMD_NUMBER_OBJECT, {0, 0, 0}, 91, 59},   // 73
    {CMD_TERM_OBJECT, {0, 0, 0}, 92, 61},   // 74
    {CMD_EDIT_TERM, {CG_TERM_OBJECT, 0, 0}, 0, 62},   // 75
    {CMD_EDIT_FUNCTION, {0, 0, 0}, 0, 81},   // 76
    {CMD_EDIT_TEXTBOX, {CG_TEXTBOX, 0, 0}, 0, 66},   // 77
    {CMD_BIND_TEXTBOX, {CG_TEXTBOX, CG_PARENT_OBJ, 0}, 0, 67},   // 78
    {CMD_RELEASE_TEXTBOX, {CG_TEXTBOX, 0, 0}, 0, 72},   // 79
    {CMD_FIX_POINT, {CG_PLAIN_POINT, 0, 0}, 16, 39},   // 80
    {CMD_UNFIX_POINT, {CG_FIXED_POINT, 0, 0}, 10, 40},   // 81
    {CMD_SNAP_TO_GRID, {CG_GRID_SNAPPABLE, 0, 0}, 16, 41},   // 82
    {CMD_COORD_POINT, {0, 0, 0}, 0, 38},   // 83
    {CMD_EDIT_COORDS, {0, 0, 0}, 0, 38},   // 84
    {CMD_EDIT_X_COORD, {0, 0, 0}, 0, 110},   // 85
    {CMD_MAKE_FREE_POINT, {CG_DEPENDENT_POINT, 0, 0}, 0, 108},   // 86
    {CMD_MERGE_POINTS, {CG_POINT, CG_POINT, 0}, 0, 109},   // 87
    {CMD_MOVE_DRAWING, {0, 0, 0}, 0, 19},   // 88
    {CMD_FILL_AREA, {CG_AREA_BOUNDARY, 0, 0}, 0, 69},   // 89
    {CMD_CUT_AREA, {CG_AREA, CG_CUTTING_LINE, CG_POINT}, 0, 70},   // 90
    {CMD_INTEGRAL_AREA, {CG_FUNCTION_GRAPH, CG_POINT, CG_POINT}, 0, 93},   // 91
    {CMD_RIEMANN_SUM, {CG_FUNCTION_GRAPH, CG_POINT, CG_POINT}, 0, 105},   // 92
    {CMD_EDIT_RIEMANN_COUNT, {0, 0, 0}, 0, 106},   // 93
    {CMD_SET_TRACE_POINT, {CG_PLAIN_POINT, 0, 0}, 0, 0},   // 94
    {CMD_INSERT_SEGMENT, {CG_POINT, CG_STRAIGHT_LINE, CG_STRAIGHT_LINE}, 0, 78},   // 95
    {CMD_GROUP_MEMBERS, {CG_ANY, 0, 0}, 0, 79},   // 96
    {CMD_EDIT_GROUP, {0, 0, 0}, 0, 80},   // 97
    {CMD_CHECK_SOLUTION, {CG_POINT, CG_POINT, CG_POINT}, 0, 95},   // 98
}};

namespace {

// The table's integrity, checked when it is compiled: every hint id in range, every input a
// class group or 0, no input after a missing one, each command once.
constexpr bool IsClassGroupOrNone(int g)
{
    // This is a pure range test, so a new class group has to get a value between CG_DRAGGABLE and
    // CG_ANY, or the rows that use it stop the build.
    return g == 0 || (g >= CG_DRAGGABLE && g <= CG_ANY);
}

// Returns false at the first broken rule. It is constexpr so that the static_assert below can run
// it on the table, which therefore has to be constexpr as well.
constexpr bool RowsAreSound()
{
    for (std::size_t i = 0; i < StandardCommandRows.size(); ++i) {
        const TCmdRow& r = StandardCommandRows[i];
        // IsValidHintId also accepts the macro prompts -1 to -7 and -15. Those belong in a row
        // only after RewriteRunMacroRow, so a standard row has to hold 0 to 119.
        if (!IsValidHintId(r.HintId) || r.HintId < 0)
            return false;
        for (std::size_t k = 0; k < r.Input.size(); ++k) {
            if (!IsClassGroupOrNone(r.Input[k]))
                return false;
            // Inputs must be filled from the left because ExpectedInputCount stops at the first 0:
            // a row {CG_POINT, 0, CG_POINT} would count as one input and its third would not be
            // collected. The test k > 0 keeps the index k - 1 inside the array.
            if (k > 0 && r.Input[k] > 0 && r.Input[k - 1] == 0)
                return false;
        }
        // Starting at i + 1 compares each pair of rows once and no row with itself. FindRow
        // returns the first match, so a second row for a command could not be reached through it.
        for (std::size_t j = i + 1; j < StandardCommandRows.size(); ++j)
            if (StandardCommandRows[j].Cmd == r.Cmd)
                return false;
    }
    return true;
}
// A failure here shows only this message and not the row at fault, so look first at the rows
// changed last.
static_assert(RowsAreSound(), "command table rows are inconsistent");

} // namespace

const TCmdRow& TCommandTable::Row(int index) const
{
    // The check has to come before the cast, which would turn a -1 from FindRow into a huge index.
    GEO_ASSERT(index >= 0 && index < CommandRowCount, "CommandTable", "row index out of range");
    return m_rows[std::size_t(index)];
}

// Searches from the top, so CMD_ERASE_OBJECT gives 2. At most one row can match, since
// RowsAreSound rules out duplicates and the rewrites leave Cmd alone. Test the result for -1
// before giving it to Row.
int TCommandTable::FindRow(int cmd) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [cmd](const TCmdRow& r) { return r.Cmd == cmd; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

// The reference points into this table's own rows, so what a rewrite stores through it lasts,
// while StandardCommandRows and other TCommandTable objects stay as they are.
TCmdRow& TCommandTable::MutableRow(int cmd)
{
    const int row = FindRow(cmd);
    GEO_ASSERT(row >= 0, "CommandTable", "command without a table row");
    return m_rows[std::size_t(row)];
}

// Circle, for example, sets input 1 to CG_CIRCLE and the hint to -4; a following Other changes the
// hint to -15 and leaves CG_CIRCLE standing. Inputs 2 and 3 are not touched and stay 0 as in the
// standard row, so the command collects one start object at a time.
void TCommandTable::RewriteRunMacroRow(MacroStartKind kind)
{
    struct KindRow {
        MacroStartKind kind;
        int input;
        int hint;
    };
    // Other has no entry here, and a kind added to MacroStartKind without one is treated the same
    // way.
    static constexpr KindRow kinds[] = {
        {MacroStartKind::NumberObj, CG_NUMBER_OBJECT, HINT_MACRO_NUMBER},
        {MacroStartKind::Conic, CG_CONIC, HINT_MACRO_CONIC},
        {MacroStartKind::Polygon, CG_POLYGON, HINT_MACRO_POLYGON},
        {MacroStartKind::Circle, CG_CIRCLE, HINT_MACRO_CIRCLE},
        {MacroStartKind::LongLine, CG_STRAIGHT_LINE, HINT_MACRO_STRAIGHT_LINE},
        {MacroStartKind::Segment, CG_SEGMENT, HINT_MACRO_SEGMENT},
        {MacroStartKind::Point, CG_POINT, HINT_MACRO_POINT},
    };
    TCmdRow& row = MutableRow(CMD_RUN_MACRO);
    // Set before the search as the fallback; a matching entry below overwrites it.
    row.HintId = HINT_MACRO_OTHER;
    for (const KindRow& k : kinds)
        if (k.kind == kind) {
            row.Input[0] = k.input;
            row.HintId = k.hint;
        }
}

// With the single line "k=abc" the row's first input becomes CheckVarTypeCode("abc") and the other
// two are 0. The hint id is left alone, so the prompt stays the standard one.
void TCommandTable::RewriteCheckSolutionRow(const QStringList& variables)
{
    TCmdRow& row = MutableRow(CMD_CHECK_SOLUTION);
    // Without this reset, a check with fewer than three variables would keep kinds from the
    // standard row or from an earlier check.
    row.Input = {0, 0, 0};
    // A row has room for three inputs, so variables from the fourth on are ignored; an empty list
    // leaves all inputs 0.
    const int n = std::min<int>(int(variables.size()), CommandInputCount);
    for (int i = 0; i < n; ++i) {
        const QString& line = variables[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=' counts as no input. Otherwise everything after the first '=' is
        // passed on as it stands, including spaces or a further '='.
        row.Input[std::size_t(i)] = eq < 0 ? 0 : CheckVarTypeCode(line.mid(eq + 1));
    }
}

} // namespace planora
