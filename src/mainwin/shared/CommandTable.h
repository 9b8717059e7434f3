#pragma once
// The command table of the commands that collect objects from the drawing, the status-bar prompts
// it points to, and the command sets that steer the command engine (the command numbers are
// model/CommandNumbers.h).
#include "model/CommandNumbers.h"
#include "model/GeoConstants.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace planora {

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
