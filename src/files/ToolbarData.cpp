/*
 * Translates between table rows, command numbers and the viewer's command string by linear
 * searches in ToolbarDataTable.
 */
#include "files/ToolbarData.h"

#include "support/TextHelpers.h"

#include <algorithm>

namespace planora {

int GetToolbarCmdId(int row)
{
    return row >= 0 && row < ToolbarDataCount ? ToolbarDataTable[static_cast<size_t>(row)].cmd_id : -1;
}

int FindToolbarRow(int cmdId)
{
    for (int row = 0; row < ToolbarDataCount; ++row)
        if (ToolbarDataTable[static_cast<size_t>(row)].cmd_id == cmdId)
            return row;
    return -1;
}

std::vector<int> ParseViewerCommands(const QString& cmdStr, int maxCount)
{
    std::vector<int> rows;
    QString rest = cmdStr;
    while (static_cast<int>(rows.size()) < maxCount) {
        const int cmd = ParseHexByte(rest);
        if (cmd < 0)
            break;
        // Hexadecimal 79 is command 121, row 0; a second "79" is dropped, and unknown numbers use
        // up none of maxCount.
        const int row = FindToolbarRow(cmd);
        if (row >= 0 && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    return rows;
}

QString ViewerCommandString(const std::array<bool, ToolbarDataCount>& checked)
{
    // Padding to two digits keeps the commands separable: rows 0 and 1 give "796D", and command 30
    // gives "1E".
    QString s;
    for (int row = 0; row < ToolbarDataCount; ++row)
        if (checked[static_cast<size_t>(row)])
            s += QStringLiteral("%1").arg(GetToolbarCmdId(row), 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

} // namespace planora
