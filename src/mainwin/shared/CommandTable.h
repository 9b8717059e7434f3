#pragma once
// Command numbers, the command table of the commands that collect objects from the drawing, the
// status-bar prompts it points to, and the command sets that steer the command engine. One number
// space serves menu items, tool buttons, the current mode, context-menu tags, help contexts and
// the viewer's tool string.
#include "model/GeoConstants.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace planora {

// --- command numbers (CMD_DRAG_MODE, CMD_CHOOSE_COLOUR, CMD_HIDE_OBJECT, CMD_NAME_OBJECT and
// CMD_HIDE_NAME are the model's, model/GeoConstants.h) ---
inline constexpr int CMD_BLINK_BASE_OBJECTS = 3;   // drawing context menu: let base objects blink
inline constexpr int CMD_REDRAW = 4;               // drawing context menu: redraw
inline constexpr int CMD_ADJUST_NUMBER = 7;        // notification: lParam is the adjusted number
inline constexpr int CMD_CHECK_SOLUTION = 30;
inline constexpr int CMD_RADICAL_AXIS = 32;
inline constexpr int CMD_REGULAR_POLYGON = 33;
inline constexpr int CMD_POLAR = 34;
inline constexpr int CMD_POLE = 35;
inline constexpr int CMD_ANGLE_RAY = 36;
inline constexpr int CMD_DISTANCE_CIRCLE = 37;
inline constexpr int CMD_INSERT_SEGMENT = 41;
inline constexpr int CMD_COORD_POINT = 42;
inline constexpr int CMD_RAY = 43;
inline constexpr int CMD_ARC = 44;
inline constexpr int CMD_VECTOR = 45;
inline constexpr int CMD_REFLECT_AXIS = 47;
inline constexpr int CMD_REFLECT_POINT = 49;
inline constexpr int CMD_TRANSLATE = 51;
inline constexpr int CMD_ROTATE = 53;
inline constexpr int CMD_STRETCH = 55;
inline constexpr int CMD_REFLECT_CIRCLE = 56;
inline constexpr int CMD_DEFINE_AFFINE_MAP = 57;
inline constexpr int CMD_APPLY_MAPPING = 58;
inline constexpr int CMD_REPEAT_MAPPING = 59;
inline constexpr int CMD_NUMBER_OBJECT = 78;
inline constexpr int CMD_TERM_OBJECT = 79;
inline constexpr int CMD_AREA_TO_FRONT = 81;
inline constexpr int CMD_PICK_POLYGON = 82;
inline constexpr int CMD_EDIT_TEXTBOX = 88;
inline constexpr int CMD_MEASURE_LENGTH = 89;
inline constexpr int CMD_TEXTBOX = 90;
inline constexpr int CMD_IMAGE = 91;
inline constexpr int CMD_GROUP_MEMBERS = 94;
inline constexpr int CMD_EDIT_MAPPING = 96;
inline constexpr int CMD_GRID_POINT = 98;
inline constexpr int CMD_FILE_NEW = 101;
inline constexpr int CMD_FILE_OPEN = 102;
inline constexpr int CMD_FILE_SAVE = 103;
inline constexpr int CMD_FILE_PRINT = 106;
inline constexpr int CMD_POINT_ON_LINE = 109;
inline constexpr int CMD_ERASE_OBJECT = 114;
inline constexpr int CMD_MOVE_DRAWING = 117;
inline constexpr int CMD_EDIT_STYLE = 119;
inline constexpr int CMD_BASE_POINT = 121;
inline constexpr int CMD_SEGMENT = 122;
inline constexpr int CMD_LINE = 123;
inline constexpr int CMD_CIRCLE = 124;
inline constexpr int CMD_TRIANGLE = 125;
inline constexpr int CMD_DRAG_LINE = 126;
inline constexpr int CMD_DRAG_CIRCLE = 127;
inline constexpr int CMD_FIXED_SEGMENT = 128;
inline constexpr int CMD_RADIUS_CIRCLE = 129;
inline constexpr int CMD_CIRCLE_3P = 130;
inline constexpr int CMD_POLYGON = 131;
inline constexpr int CMD_INTERSECTION = 132;
inline constexpr int CMD_MIDPOINT = 133;
inline constexpr int CMD_PERPENDICULAR_SEGMENT = 134;
inline constexpr int CMD_PERP_BISECTOR = 135;
inline constexpr int CMD_ANGLE_BISECTOR = 136;
inline constexpr int CMD_PARALLEL = 137;
inline constexpr int CMD_PERPENDICULAR = 138;
inline constexpr int CMD_ANGLE_LINE = 139;
inline constexpr int CMD_NEW_MACRO = 141;
inline constexpr int CMD_RUN_MACRO = 145;
inline constexpr int CMD_MARK_ANGLE = 154;
inline constexpr int CMD_MEASURE_ANGLE = 155;
inline constexpr int CMD_MEASURE_DISTANCE = 156;
inline constexpr int CMD_PICK_TERM_OBJECT = 157;
inline constexpr int CMD_LOCUS = 158;
inline constexpr int CMD_MEASURE_AREA = 159;
inline constexpr int CMD_UNDO = 203;
inline constexpr int CMD_REDO = 204;
inline constexpr int CMD_FILL_AREA = 206;
inline constexpr int CMD_CUT_AREA = 207;
inline constexpr int CMD_EXTERIOR_BISECTOR = 210;
inline constexpr int CMD_ANI_OPTIONS = 212;
inline constexpr int CMD_ANI_FAST = 213;
inline constexpr int CMD_ANI_BACKWARD = 214;   // the animation modes (AniBackward, AniForward)
inline constexpr int CMD_ANI_FORWARD = 215;
inline constexpr int CMD_ANI_STOP = 216;
inline constexpr int CMD_CONIC_5P = 221;
inline constexpr int CMD_ELLIPSE_FOCI = 222;
inline constexpr int CMD_ELLIPSE_VERTEX = 223;
inline constexpr int CMD_ELLIPSE_CONJUGATE = 224;
inline constexpr int CMD_PARABOLA_FOCUS = 225;
inline constexpr int CMD_PARABOLA_TANGENTS = 226;
inline constexpr int CMD_HYPERBOLA_ASYMPTOTES = 227;
inline constexpr int CMD_HYPERBOLA_FOCI = 228;
inline constexpr int CMD_FUNCTION_GRAPH = 230;
inline constexpr int CMD_TANGENT = 231;
inline constexpr int CMD_NORMAL = 232;
inline constexpr int CMD_INTEGRAL_AREA = 233;
inline constexpr int CMD_RIEMANN_SUM = 234;
inline constexpr int CMD_ENVELOPE = 235;
inline constexpr int CMD_MAKE_FREE_POINT = 237;
inline constexpr int CMD_MERGE_POINTS = 238;
inline constexpr int CMD_COORD_SYSTEM = 241;
inline constexpr int CMD_SETSQUARE = 1353;
inline constexpr int CMD_SNAP_TO_GRID = 244;
inline constexpr int CMD_EDIT_GROUP = 262;
inline constexpr int CMD_CLOSE_VALUE_TABLE = 278;

static_assert(CMD_ANI_BACKWARD == AniBackward && CMD_ANI_FORWARD == AniForward);

// --- status-bar prompts ---
inline constexpr int HintTextCount = 120;   // ids 0..119
// Prompts of a macro's start objects (command 145): -1 point ... -7 number object.
inline constexpr int HINT_MACRO_POINT = -1;
inline constexpr int HINT_MACRO_SEGMENT = -2;
inline constexpr int HINT_MACRO_STRAIGHT_LINE = -3;
inline constexpr int HINT_MACRO_CIRCLE = -4;
inline constexpr int HINT_MACRO_POLYGON = -5;
inline constexpr int HINT_MACRO_CONIC = -6;
inline constexpr int HINT_MACRO_NUMBER = -7;
// A start object of another class: the general prompt of command 145, hint 15.
inline constexpr int HINT_MACRO_OTHER = -15;
inline constexpr int HINT_RUN_MACRO = 15;

[[nodiscard]] constexpr bool IsMacroStartHint(int hintId) { return hintId <= -1 && hintId >= -7; }
// A hint id a table row may hold: a prompt of the table, a macro start prompt, or -15.
[[nodiscard]] constexpr bool IsValidHintId(int hintId)
{
    return (hintId >= 0 && hintId < HintTextCount) || IsMacroStartHint(hintId) ||
           hintId == HINT_MACRO_OTHER;
}

// Registers the German prompts and macro start texts (idempotent).
void InitCommandTexts();

// The prompt of hint id: the status-bar text for 0..119; -15 shows prompt 15; a macro start
// prompt reads "<startNo>. Startobjekt: <text>" (-5 with vertexCount filled in). Any other id is
// out of range and gives an empty text.
[[nodiscard]] QString HintText(int hintId, int startNo = 0, int vertexCount = 0);

// --- command table ---
inline constexpr int CommandInputCount = 3;

struct TCmdRow {
    int Cmd = 0;
    std::array<int, CommandInputCount> Input{};   // class groups; 0 = no such input
    int LegacyType = 0;                           // type code in legacy files (unused here)
    int HintId = 0;
};

inline constexpr int CommandRowCount = 99;
extern const std::array<TCmdRow, CommandRowCount> StandardCommandRows;

// Number of expected inputs of a row: the leading input kinds above 0.
[[nodiscard]] constexpr int ExpectedInputCount(const TCmdRow& row)
{
    int n = 0;
    while (n < CommandInputCount && row.Input[std::size_t(n)] > 0)
        ++n;
    return n;
}
// The kind of the next input after k inputs (k from 1): input k+1 when it exists and is above 0,
// else 0.
[[nodiscard]] constexpr int NextInputKind(const TCmdRow& row, int k)
{
    if (k < 0 || k >= CommandInputCount)
        return 0;
    const int kind = row.Input[std::size_t(k)];
    return kind > 0 ? kind : 0;
}

// The table as the program holds it: the standard rows, of which the rows of commands 145 and 30
// are rewritten while those commands run (and keep their last contents afterwards).
class TCommandTable {
public:
    TCommandTable() : m_rows(StandardCommandRows) {}

    [[nodiscard]] int RowCount() const { return CommandRowCount; }
    // Row index; throws EConsistencyError outside 0..98.
    [[nodiscard]] const TCmdRow& Row(int index) const;
    // The first row of cmd, -1 when it has none (such a command cannot be entered as a mode).
    [[nodiscard]] int FindRow(int cmd) const;
    // Row of command 157, which term dialogs point the input list at while they wait.
    [[nodiscard]] int GetTermPickCmdRow() const { return FindRow(CMD_PICK_TERM_OBJECT); }

    // Start objects of a running macro: the class of the next step's object.
    enum class MacroStartKind { NumberObj, Conic, Polygon, Circle, LongLine, Segment, Point, Other };
    // Sets input 1 and the hint of command 145's row; Other keeps input 1 and shows hint -15.
    void RewriteRunMacroRow(MacroStartKind kind);
    // Inputs of command 30's row from the check's first three variables ("name=type" lines; the
    // kind is CheckVarTypeCode of the type, 0 for an unknown one).
    void RewriteCheckSolutionRow(const QStringList& variables);

private:
    TCmdRow& MutableRow(int cmd);
    std::array<TCmdRow, CommandRowCount> m_rows;
};

// --- command sets over 0..255 ---
class TCmdSet {
public:
    struct Range {
        int first;
        int last;
    };
    constexpr TCmdSet(std::initializer_list<Range> ranges)
    {
        for (const Range& r : ranges)
            for (int c = r.first; c <= r.last; ++c)
                if (c >= 0 && c <= 255)
                    m_bits[std::size_t(c / 64)] |= std::uint64_t(1) << (c % 64);
    }
    // A number outside 0..255 is never a member.
    [[nodiscard]] constexpr bool Contains(int cmd) const
    {
        return cmd >= 0 && cmd <= 255 && ((m_bits[std::size_t(cmd / 64)] >> (cmd % 64)) & 1u) != 0;
    }

private:
    std::array<std::uint64_t, 4> m_bits{};
};

// Commands that can repeat themselves (Shift on the tool button, Ctrl+R, Ctrl+W, F3).
// The five-point conic and the parabola from tangents repeat like the polygon, whose finished
// input they share.
inline constexpr TCmdSet AutoRepeatCmds{{34, 36}, {42, 45}, {47, 59}, {109, 109}, {112, 114},
                                        {119, 119}, {121, 125}, {128, 139}, {152, 156}, {159, 159},
                                        {206, 207}, {210, 210}, {221, 221}, {226, 226}, {242, 244}};
// A click on empty space makes a new free point as the next input (when it may be a point).
inline constexpr TCmdSet FreePointCmds{{32, 37}, {41, 59}, {78, 79}, {109, 109}, {121, 139},
                                       {145, 145}, {206, 207}, {210, 210}, {221, 234}};
// The candidate under the mouse is highlighted; the pick dialog is skipped when the first hit
// outranks the second.
inline constexpr TCmdSet HighlightPickCmds{{33, 33}, {41, 59}, {78, 79}, {109, 109}, {121, 139},
                                           {145, 145}, {152, 153}, {210, 210}, {221, 234},
                                           {237, 238}};
// After executing: repaint and keep collecting while the expected count is not negative.
inline constexpr TCmdSet RepaintKeepCmds{{119, 119}, {206, 207}};
// After executing the command stays active.
inline constexpr TCmdSet StayInModeCmds{{3, 3}, {57, 57}, {94, 94}, {126, 127}, {131, 131},
                                        {157, 157}, {221, 221}, {226, 226}, {234, 234}};

} // namespace planora
