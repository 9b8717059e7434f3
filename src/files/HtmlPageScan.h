#pragma once
// Reading an existing HTML page before it is rewritten: the viewer tags it holds, the line a new
// tag goes before, the text block above a tag and the author. Pure functions over the page's lines
// (any text, also a damaged page: none of them throws).
#include "files/HtmlPage.h"
#include "platform/WorkTally.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace planora {

struct TTagData {
    int line = -1;        // the line that opens the tag
    QString archive;      // applet pages only
    int width = 0;        // the drawing's width (what the writer added for the tool buttons taken off)
    int height = 0;
    QString filename;     // the construction file the tag names
};

// The identifier searched for inside a tag: the control's class identifier, the applet's class.
[[nodiscard]] QString ViewerTagIdentifier(THtmlPageKind kind);

// The viewer tags of the page; widthAddition is what the writer added to the width
// (ViewerCommandsWidth). Text inside comments (also a comment left open to the end) holds no tag.
// Linear in the page: each line is looked at a fixed number of times, however many tags lack
// their end, their identifier or their size. With a tally, the characters looked at and the
// places the searches tried count in it (WorkTally.h).
[[nodiscard]] std::vector<TTagData> ScanViewerTags(THtmlPageKind kind, const QStringList& lines, int widthAddition,
                                                   TWorkTally* tally = nullptr);

// The first line containing "</body>", else "</html>"; -1 without either.
[[nodiscard]] int FindNewTagLine(const QStringList& lines);

// The last line of the text block above the tag at line s.
[[nodiscard]] int TextBlockEnd(const QStringList& lines, int s);

struct TTextBlock {
    int first = 0;
    int last = -1;
};
// The text block above the tag at tagStartLine; chosen is the index of the tag among tags (or their
// count for a new tag). {0, -1} when tagStartLine is not a line of the page.
[[nodiscard]] TTextBlock FindTextBlock(THtmlPageKind kind, const QStringList& lines, int tagStartLine, int chosen,
                                       const std::vector<TTagData>& tags);
// The lines of a block as the memo shows them; empty when the block holds none.
[[nodiscard]] QString TextBlockText(const QStringList& lines, const TTextBlock& block);

// The CONTENT of the first author meta line; empty when there is none.
[[nodiscard]] QString FindAuthorName(const QStringList& lines);

// How many tool buttons fit below the viewer's logo in a window of this height.
[[nodiscard]] inline int MaxViewerCommandCount(int height) { return (height - 76) / 38; }

} // namespace planora
