/*
 * Runs a formatted-text editor without knowing the widget around it: the text lives in ShowText,
 * while caret, selection, anchor, typing format and scroll offset are kept here. Positions are
 * pairs of character (x) and line (y). Keys pass through HandleKey to MoveCaretByKey, which tries
 * caret moves, edits and clipboard keys in turn and then brings selection, scroll ranges, view and
 * typing format up to date; mouse positions take the same path under MousePositionKey. Scrolling
 * shifts the client rectangle of ShowText. Results reach the surrounding control through the
 * callbacks in FHost.
 */
#include "support/FormatEditCore.h"

#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>

namespace planora {

namespace {

constexpr int kScreenDpi = 96;
// Serves as the line width without word wrap, and as an x far to the right when the End key looks
// for the end of a row.
constexpr int kUnwrappedRight = 32000;

// Text order: the line decides first, the column within the same line.
bool Before(TPoint a, TPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

TSelection Ordered(TPoint a, TPoint b) { return Before(b, a) ? TSelection{b, a} : TSelection{a, b}; }

} // namespace

TFormatEditCore::TFormatEditCore(TFontMetricsProvider* metrics, const TFormatFont& controlFont, TFormatEditHost host)
    : FHost(std::move(host)), FMetrics(metrics), FControlFont(controlFont), FAktFont(controlFont),
      ShowText(QStringList{}, TRect{1, 1, 199, 99}, metrics, &controlFont)
{
    // Link tags count from 1, so one past the list size stands for a link that does not exist yet.
    FActLinkIndex = static_cast<int>(ShowText.LinkList().size()) + 1;
}

// ---------------------------------------------------------------------------------------------
// Stored text

void TFormatEditCore::SetGeometry()
{
    // The text is scrolled by moving its rectangle: with FTopLeft.y = 30 the top lies at -29. One
    // pixel on each side stays free, hence the 2 taken off the client size.
    const int left = 1 - FTopLeft.x;
    const int top = 1 - FTopLeft.y;
    const int width = WordWrap ? std::max(1, FClientSize.x - 2) : kUnwrappedRight;
    ShowText.SetClientRect(TRect{left, top, left + width, top + std::max(1, FClientSize.y - 2)});
}

void TFormatEditCore::WriteText(const QStringList& lines)
{
    FAktFont = FControlFont;
    FTopLeft = {0, 0};
    DropSelection();
    FAktCursorPos = {0, 0};
    // The rectangle has to be set before the text goes in, because the view was just moved back to
    // the origin.
    SetGeometry();
    ShowText.SetHTMLText(lines, &FControlFont);
    FHTMLText = lines;
    FActLinkIndex = static_cast<int>(ShowText.LinkList().size()) + 1;
    // No real range is negative, so this makes UpdateScrollRanges report to the host even when the
    // new text has the same extent as the old.
    FMaxTopLeft = {-1, -1};
    UpdateScrollRanges();
    Notify(FHost.Repaint);
    NotifyFont();
}

QStringList TFormatEditCore::Text()
{
    // The stored lines are rebuilt from ShowText on each call, so edits made since WriteText are
    // included.
    FHTMLText = ShowText.GetHTMLText(&FControlFont);
    return FHTMLText;
}

QString TFormatEditCore::ReadHTMLTextAsString()
{
    QString s = Text().join(QString());
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

void TFormatEditCore::WriteHTMLTextAsString(const QString& s)
{
    QStringList lines;
    qsizetype from = 0;
    // The "<br>" stays at the end of its piece: "a<br>b" gives "a<br>" and "b", and a text ending
    // in "<br>" gets an empty last line. The match is case-sensitive.
    for (qsizetype at = s.indexOf(u"<br>"); at >= 0; at = s.indexOf(u"<br>", from)) {
        lines << s.mid(from, at + 4 - from);
        from = at + 4;
    }
    lines << s.mid(from);
    WriteText(lines);
}

void TFormatEditCore::SetDefaultFont(const TFormatFont& f)
{
    if (f == FControlFont)
        return;
    // The markup is produced with FControlFont as its reference, so it must be read before that
    // font is replaced.
    const QStringList stored = Text();
    FControlFont = f;
    WriteText(stored);
}

QStringList TFormatEditCore::PlainText() const
{
    QStringList out;
    for (int i = 0; i < ShowText.Lines(); ++i)
        out << ShowText.GetLine(i)->Text();
    return out;
}

QString TFormatEditCore::SelectedTextOfLine(int y) const
{
    const QString line = ShowText.GetLine(y)->Text();
    // Splits by code point, so a character stored as a surrogate pair takes up one column, not
    // two.
    const QStringList chars = [&] {
        QStringList c;
        for (char32_t u : line.toStdU32String())
            c << QString::fromUcs4(&u, 1);
        return c;
    }();
    const int from = y == SelectedPos.Start.y ? SelectedPos.Start.x : 0;
    const int to = y == SelectedPos.Ende.y ? SelectedPos.Ende.x : static_cast<int>(chars.size());
    return chars.mid(from, std::max(0, to - from)).join(QString());
}

QStringList TFormatEditCore::SelPlainText() const
{
    QStringList out;
    if (!HasSelection())
        return out;
    for (int y = SelectedPos.Start.y; y <= SelectedPos.Ende.y && y < ShowText.Lines(); ++y)
        out << SelectedTextOfLine(y);
    return out;
}

QString TFormatEditCore::GetHTMLTextLine(int nr)
{
    const QStringList t = Text();
    return nr >= 0 && nr < t.size() ? t[nr] : QString();
}

QString TFormatEditCore::GetPlainASCIITextLine(int nr) { return StripHTMLTags(GetHTMLTextLine(nr)); }

int TFormatEditCore::LineCount() { return static_cast<int>(Text().size()); }

// A line number without a line gives 0 instead of reaching CharactersInLine.
int TFormatEditCore::LineLength(int nr) const { return ShowText.GetLine(nr) ? ShowText.CharactersInLine(nr) : 0; }

void TFormatEditCore::Clear()
{
    if (!EditEnabled)
        return;
    WriteText({});
    Notify(FHost.Repaint);
}

void TFormatEditCore::SetWordWrap(bool on)
{
    WordWrap = on;
    // The size is unchanged; the call is made to set the new line width and scroll ranges.
    Resize(FClientSize.x, FClientSize.y);
}

// ---------------------------------------------------------------------------------------------
// Caret, selection, typing format

TPoint TFormatEditCore::Clamped(TPoint p) const
{
    p.y = std::clamp(p.y, 0, std::max(0, ShowText.Lines() - 1));
    p.x = std::clamp(p.x, 0, ShowText.CharactersInLine(p.y));
    return p;
}

void TFormatEditCore::WriteActCursorPos(TPoint p) { FAktCursorPos = Clamped(p); }

bool TFormatEditCore::HasSelection() const
{
    // -1 in a line number means no selection, and a range whose ends coincide does not count as
    // one either.
    return SelectedPos.Start.y != -1 && SelectedPos.Ende.y != -1 && !(SelectedPos.Start == SelectedPos.Ende);
}

void TFormatEditCore::WriteActSelection(TSelection s)
{
    // A negative end column stands for the end of that line. It must be resolved before Clamped,
    // which would turn it into column 0.
    if (s.Ende.x < 0)
        s.Ende.x = ShowText.CharactersInLine(Clamped(s.Ende).y);
    s.Start = Clamped(s.Start);
    s.Ende = Clamped(s.Ende);
    SelectedPos = s;
    StartSelection = s.Start;
    FAktCursorPos = s.Ende;
    const TFormatFont* f = ShowText.GetCharFont(s.Start);
    FAktFont = f ? TFormatFont::CopyOf(f) : FControlFont;
    Notify(FHost.Repaint);
}

void TFormatEditCore::SelectActualLine()
{
    const int y = FAktCursorPos.y;
    const int n = ShowText.CharactersInLine(y);
    SelectedPos = {{0, y}, {n, y}};
    StartSelection = {0, y};
    FAktCursorPos = {n, y};
    // The last character sits at n - 1; the bound keeps the column at 0 on an empty line.
    const TFormatFont* f = ShowText.GetCharFont({std::max(0, n - 1), y});
    FAktFont = f ? TFormatFont::CopyOf(f) : FControlFont;
    NotifyFont();
    Notify(FHost.Repaint);
}

void TFormatEditCore::RevokeActSelection()
{
    if (!HasSelection())
        return;
    SelectedPos = {FAktCursorPos, FAktCursorPos};
    Notify(FHost.Repaint);
}

void TFormatEditCore::ReadTypingFormat()
{
    const TPoint c = FAktCursorPos;
    const TFormatFont* f = nullptr;
    // Picks the character whose format the next typed one takes over: the first selected one when
    // the caret is at the selection's start, else the one left of the caret, else the first of the
    // line. On an empty line it is the last character of the nearest non-empty line above, and
    // failing that the control font.
    if (HasSelection() && c == SelectedPos.Start)
        f = ShowText.GetCharFont(SelectedPos.Start);
    else if (c.x > 0)
        f = ShowText.GetCharFont({c.x - 1, c.y});
    else if (ShowText.CharactersInLine(c.y) > 0)
        f = ShowText.GetCharFont(c);
    else
        for (int y = c.y - 1; y >= 0 && !f; --y)
            if (const int n = ShowText.CharactersInLine(y); n > 0)
                f = ShowText.GetCharFont({n - 1, y});
    FAktFont = f ? TFormatFont::CopyOf(f) : FControlFont;
    NotifyFont();
}

// ---------------------------------------------------------------------------------------------
// Style setters

void TFormatEditCore::SetBold(bool b) { FAktFont.SetStyleBit(fsBold, b); ApplyFontChange(fcBold); }
void TFormatEditCore::SetItalic(bool b) { FAktFont.SetStyleBit(fsItalic, b); ApplyFontChange(fcItalic); }
void TFormatEditCore::SetUnderline(bool b) { FAktFont.SetStyleBit(fsUnderline, b); ApplyFontChange(fcUnderline); }

void TFormatEditCore::SetSup(bool b)
{
    // Superscript and subscript share the Position field, so setting one replaces the other and
    // switching either off gives normal text.
    FAktFont.Position = b ? fpSup : fpNormal;
    ApplyFontChange(fcPosition);
}

void TFormatEditCore::SetSub(bool b)
{
    FAktFont.Position = b ? fpSub : fpNormal;
    ApplyFontChange(fcPosition);
}

void TFormatEditCore::SetSize(int i)
{
    // A size of 0 or less leaves the typing size as it was; a selection still receives that
    // current size.
    if (i > 0)
        FAktFont.Size = i;
    ApplyFontChange(fcSize);
}

void TFormatEditCore::SetFontName(const QString& n)
{
    if (!n.isEmpty())
        FAktFont.Name = n;
    ApplyFontChange(fcName);
}

void TFormatEditCore::SetFont(const TFormatFont* f)
{
    // A null pointer stands for the control font. The mask names the attributes to carry over,
    // here without colour and tag.
    FAktFont = TFormatFont::CopyOf(f ? f : &FControlFont);
    ApplyFontChange(fcBold | fcItalic | fcUnderline | fcPosition | fcSize | fcName);
}

void TFormatEditCore::SetTag(int i)
{
    if (i >= 0) {
        // A link carries its tag, the underline and LinkColor together, which is why the mask
        // below names all three.
        FAktFont.Tag = i;
        FAktFont.SetStyleBit(fsUnderline, true);
        FAktFont.Color = LinkColor;
    }
    ApplyFontChange(fcColor | fcTag | fcUnderline);
}

void TFormatEditCore::ApplyFontChange(TFontChanges changes)
{
    // The mask is handed on with the font, so that a change to bold need not touch sizes or faces
    // in the selection. Without a selection the change stays in FAktFont, which TypeChar gives to
    // the next character.
    if (HasSelection()) {
        ShowText.ChangeFont(SelectedPos, FAktFont, changes);
        Notify(FHost.Changed);
        ReadTypingFormat();
        Notify(FHost.Repaint);
        UpdateScrollRanges();
    }
    NotifyFont();
}

// ---------------------------------------------------------------------------------------------
// Editing and clipboard

void TFormatEditCore::DeleteSelection()
{
    if (!HasSelection())
        return;
    TPoint at = SelectedPos.Ende;
    const TPoint start = SelectedPos.Start;
    while (Before(start, at)) {
        if (at.x > 0) {
            --at.x;
            ShowText.Delete(at);
        } else {
            --at.y;
            // The length is taken before Merge, while it still marks the place where the two lines
            // meet.
            at.x = ShowText.CharactersInLine(at.y);
            ShowText.Merge(at.y);
        }
    }
    FAktCursorPos = start;
    DropSelection();
}

void TFormatEditCore::AfterEdit()
{
    Notify(FHost.Changed);
    Notify(FHost.Repaint);
}

bool TFormatEditCore::CopyToClipboard()
{
    if (!HasSelection())
        return false;
    QString s;
    // The last line gets a line end too, so one selected word is copied with "\r\n" behind it.
    for (const QString& line : SelPlainText())
        s += line + QStringLiteral("\r\n");
    if (FHost.SetClipboardText)
        FHost.SetClipboardText(s);
    return true;
}

void TFormatEditCore::Cut()
{
    if (!EditEnabled || !HasSelection())
        return;
    DeleteSelection();
    AfterEdit();
}

bool TFormatEditCore::InsertFromClipboard()
{
    if (!EditEnabled)
        return false;
    DeleteSelection();
    const QString clip = FHost.ClipboardText ? FHost.ClipboardText() : QString();
    if (!clip.isEmpty())
        Paste(PlainTextToHTML(clip));
    return true;
}

void TFormatEditCore::Paste(const QString& fs)
{
    if (!EditEnabled)
        return;
    QString text = fs;
    // An empty argument asks for the clipboard's own text; other input is taken as markup already.
    if (text.isEmpty() && FHost.ClipboardText)
        text = PlainTextToHTML(FHost.ClipboardText());
    DeleteSelection();
    // The caret stays after what was pasted, so that the next key or paste goes on from there.
    FAktCursorPos = ShowText.InsertHTMLText(FAktCursorPos, text);
    // Same size again, to renew geometry and scroll ranges after the insertion.
    Resize(FClientSize.x, FClientSize.y);
    AfterEdit();
}

bool TFormatEditCore::InsertHTMLTextAt(TPoint acp, const QString& newText)
{
    FAktCursorPos = ShowText.InsertHTMLText(Clamped(acp), newText);
    UpdateScrollRanges();
    Notify(FHost.Changed);
    Notify(FHost.Repaint);
    return true;
}

bool TFormatEditCore::TypeChar(char32_t c)
{
    // Control characters are turned down without a beep; Return and Backspace are dealt with in
    // EditKey.
    if (c < 32)
        return false;
    if (!EditEnabled) {
        Ui().Beep();
        return false;
    }
    // Must be read before DeleteSelection clears it; the choice of repaint below depends on it.
    const bool hadSelection = HasSelection();
    DeleteSelection();
    const int y = FAktCursorPos.y;
    // Height and view position are noted before the insertion, to be compared with their values
    // after it.
    const int heightBefore = ShowText.GetLine(y)->Height();
    const TPoint topLeft = FTopLeft;
    ShowText.Insert(FAktCursorPos, c, FAktFont);
    Notify(FHost.Changed);
    // Goes round HandleKey, which would repaint the whole control. The move also updates the
    // scroll ranges and brings the caret into view.
    MoveCaretByKey(Qt::Key_Right, false, false);
    // Only the typed line changes on the screen unless its height, the view or a selection did.
    if (hadSelection || !(topLeft == FTopLeft) || !FHost.RepaintRect)
        Notify(FHost.Repaint);
    else
        FHost.RepaintRect(LineArea(y, ShowText.GetLine(y)->Height() != heightBefore));
    return true;
}

TRect TFormatEditCore::LineArea(int y, bool toBottom) const
{
    const int top = ShowText.GetCharPosition({0, y}).Top;
    // When the height of a line changes, the lines below it shift, so the area then reaches down
    // to the bottom edge.
    const int bottom = toBottom ? FClientSize.y : top + ShowText.GetLine(y)->Height();
    return TRect{0, std::max(0, top), FClientSize.x, std::min(FClientSize.y, bottom)};
}

// ---------------------------------------------------------------------------------------------
// Links

int TFormatEditCore::LinkTagAt(TPoint p) const
{
    // Behind the last character there is no font to ask, so the answer is 0, the same as for text
    // without a link.
    const TFormatFont* f = ShowText.GetCharacter(p) ? ShowText.GetCharFont(p) : nullptr;
    return f ? f->Tag : 0;
}

QString TFormatEditCore::GetHTMLLinkAt(TPoint acp)
{
    if (acp.x < 0 || acp.y < 0)
        acp = FAktCursorPos;
    const int tag = LinkTagAt(acp);
    if (tag <= 0) {
        // One past the list makes a following InsertHTMLLinkAt add a new link instead of changing
        // an old one.
        FActLinkIndex = static_cast<int>(ShowText.LinkList().size()) + 1;
        SelectedPos = {FAktCursorPos, FAktCursorPos};
        return {};
    }
    FActLinkIndex = tag;
    // Back to the first character of the run, across line ends.
    TPoint start = acp;
    for (;;) {
        TPoint prev = start.x > 0 ? TPoint{start.x - 1, start.y}
                                  : TPoint{ShowText.CharactersInLine(start.y - 1) - 1, start.y - 1};
        if (prev.y < 0 || prev.x < 0 || LinkTagAt(prev) != tag)
            break;
        start = prev;
    }
    QString chars;
    TPoint end = start;
    for (;;) {
        if (LinkTagAt(end) == tag) {
            chars += ShowText.GetCharacter(end)->Character();
            ++end.x;
        } else if (end.x >= ShowText.CharactersInLine(end.y) && LinkTagAt({0, end.y + 1}) == tag) {
            // The run goes on across a line end just when the next line starts with the same tag;
            // end finally stands behind its last character.
            end = {0, end.y + 1};
        } else {
            break;
        }
    }
    // Selecting the run and keeping its tag in FActLinkIndex prepares for InsertHTMLLinkAt, which
    // then replaces the text and address of this link.
    SelectedPos = {start, end};
    StartSelection = start;
    FAktCursorPos = end;
    return QStringLiteral("<a href=\"") + ShowText.GetLinkAddress(tag) + QStringLiteral("\">") + chars +
           QStringLiteral("</a>");
}

bool TFormatEditCore::InsertHTMLLinkAt(TPoint acp, const QString& linktext, const QString& adress)
{
    if (acp.y < 0 || acp.y >= ShowText.Lines() || acp.x < 0 || acp.x > ShowText.CharactersInLine(acp.y))
        return false;
    QStringList& links = ShowText.EditLinkList();
    // A link index not chosen by GetHTMLLinkAt is the next free one.
    if (FActLinkIndex < 1)
        FActLinkIndex = static_cast<int>(links.size()) + 1;
    // An existing link keeps its tag: its text is deleted, its address overwritten, and the new
    // text goes where the old one began, whatever acp says. Otherwise the address is appended and
    // acp is used.
    if (HasSelection() && FActLinkIndex <= links.size()) {
        DeleteSelection();
        links[FActLinkIndex - 1] = adress;
    } else {
        DropSelection();
        FAktCursorPos = acp;
        links << adress;
        FActLinkIndex = static_cast<int>(links.size());
    }
    const TPoint from = FAktCursorPos;
    const TPoint behind = ShowText.InsertHTMLText(from, linktext);
    // SetTag formats the selection, so the inserted text must be selected before the call.
    SelectedPos = {from, behind};
    StartSelection = from;
    SetTag(FActLinkIndex);
    FAktCursorPos = behind;
    UpdateScrollRanges();
    Notify(FHost.Repaint);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

TPoint TFormatEditCore::ToText(TPoint controlPoint) const
{
    // The rectangle's origin contains the scroll offset, so subtracting it gives text coordinates
    // in any scroll position.
    const TRect& r = ShowText.ClientRect();
    return {controlPoint.x - r.Left, controlPoint.y - r.Top};
}

void TFormatEditCore::MoveLeft(bool ctrl)
{
    TPoint& c = FAktCursorPos;
    if (c.x > 0)
        --c.x;
    else if (c.y > 0)
        c = {ShowText.CharactersInLine(c.y - 1), c.y - 1};
    if (!ctrl)
        return;
    // After the single step the caret goes on to the start of a word: in "ab cd" it moves from 5
    // to 3, then to 0.
    const TLine* line = ShowText.GetLine(c.y);
    while (c.x > 0 && !line->GetCharacter(c.x - 1)->IsBlank())
        --c.x;
}

void TFormatEditCore::MoveRight(bool ctrl)
{
    TPoint& c = FAktCursorPos;
    const int n = ShowText.CharactersInLine(c.y);
    if (c.x < n)
        ++c.x;
    else if (c.y + 1 < ShowText.Lines())
        c = {0, c.y + 1};
    if (!ctrl || c.x >= ShowText.CharactersInLine(c.y))
        return;
    // Stops in front of the next blank: in "ab cd" the caret moves from 0 to 2, and from there to
    // 5.
    const TLine* line = ShowText.GetLine(c.y);
    while (c.x < line->Characters() && !line->GetCharacter(c.x)->IsBlank())
        ++c.x;
}

bool TFormatEditCore::MoveKey(int key, bool ctrl)
{
    const TRect cell = CaretCell();
    // Vertical moves look up the character at a pixel position, one pixel above or below the caret
    // cell for a row and half the client height further for a page.
    const auto to = [&](int x, int y) { FAktCursorPos = Clamped(ShowText.GetCharInPos(ToText({x, y}))); };
    switch (key) {
    case Qt::Key_PageUp: to(cell.Left, cell.Top - FClientSize.y / 2); return true;
    case Qt::Key_PageDown: to(cell.Left, cell.Bottom + FClientSize.y / 2); return true;
    case Qt::Key_Up: to(cell.Left, cell.Top - 1); return true;
    case Qt::Key_Down: to(cell.Left, cell.Bottom + 1); return true;
    case Qt::Key_End:
        // With Ctrl the caret goes to the end of the stored line; without it, to the far right of
        // the row it is in, which may be part of a wrapped line.
        if (ctrl)
            FAktCursorPos.x = ShowText.CharactersInLine(FAktCursorPos.y);
        else
            to(kUnwrappedRight, cell.Top + 1);
        return true;
    case Qt::Key_Home:
        if (ctrl)
            FAktCursorPos = {0, 0};
        else if (cell.Left == ShowText.ClientRect().Left)
            FAktCursorPos.x = 0;
        else
            to(ShowText.ClientRect().Left, cell.Top + 1);
        return true;
    case Qt::Key_Left: MoveLeft(ctrl); return true;
    case Qt::Key_Right: MoveRight(ctrl); return true;
    default: return false;
    }
}

bool TFormatEditCore::EditKey(int key)
{
    TPoint& c = FAktCursorPos;
    // Keys that change text are refused here at one place; other keys fall through to the default
    // case below.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
        const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!EditEnabled || (isReturn && !WantReturns)) {
            Ui().Beep();
            return false;
        }
    }
    switch (key) {
    case Qt::Key_Backspace:
        if (HasSelection())
            DeleteSelection();
        else if (c.x >= 1)
            ShowText.Delete({--c.x, c.y});
        else if (c.y > 0) {
            // The caret takes the old length of the upper line, which has to be read before Merge
            // lengthens it.
            c = {ShowText.CharactersInLine(c.y - 1), c.y - 1};
            ShowText.Merge(c.y);
        }
        break;
    case Qt::Key_Delete:
        if (HasSelection())
            DeleteSelection();
        else if (c.x < ShowText.CharactersInLine(c.y))
            ShowText.Delete(c);
        else
            ShowText.Merge(c.y);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DeleteSelection();
        // c refers to FAktCursorPos, which DeleteSelection has just moved to the start of the
        // removed range.
        ShowText.Separate(c);
        c = {0, c.y + 1};
        break;
    default: return false;
    }
    AfterEdit();
    return true;
}

bool TFormatEditCore::ClipboardKey(int key, bool ctrl)
{
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_C:
        // A copy without a selection beeps but still counts as handled, so the key is not passed
        // on.
        if (!CopyToClipboard())
            Ui().Beep();
        return true;
    case Qt::Key_A: {
        const int last = ShowText.Lines() - 1;
        StartSelection = {0, 0};
        FAktCursorPos = {ShowText.CharactersInLine(last), last};
        SelectedPos = {StartSelection, FAktCursorPos};
        return true;
    }
    case Qt::Key_V:
        if (!InsertFromClipboard())
            Ui().Beep();
        return true;
    case Qt::Key_X:
        // Cut deletes without copying, so the text must reach the clipboard first. In a read-only
        // text Ctrl+X acts as a copy.
        CopyToClipboard();
        if (EditEnabled)
            Cut();
        return true;
    default: return false;
    }
}

void TFormatEditCore::SelectFromAnchor()
{
    // An edit since the anchor was set may have shortened the text under it.
    StartSelection = Clamped(StartSelection);
    // The caret may lie before the anchor; the ends are put in text order because DeleteSelection
    // walks from Ende back to Start.
    SelectedPos = Ordered(StartSelection, FAktCursorPos);
}

bool TFormatEditCore::HandleKey(int key, bool shift, bool ctrl, TPoint mouse)
{
    const bool handled = MoveCaretByKey(key, shift, ctrl, mouse);
    if (handled && key != Qt::Key_Shift)
        Notify(FHost.Repaint);
    return handled;
}

bool TFormatEditCore::MoveCaretByKey(int key, bool shift, bool ctrl, TPoint mouse)
{
    if (ShowText.Lines() == 0)
        return false;
    const TPoint old = FAktCursorPos;
    if (key == Qt::Key_Shift) {
        // Holding Shift with a selection present keeps its anchor; otherwise the anchor is set at
        // the caret.
        if (HasSelection())
            return false;
        StartSelection = FAktCursorPos;
        SelectedPos = {FAktCursorPos, FAktCursorPos};
        return true;
    }
    // A Shift-move that did not see the Shift key itself starts its selection at the caret.
    if ((shift || FDragging) && !HasSelection() && key != MousePositionKey)
        StartSelection = FAktCursorPos;
    bool handled = true;
    if (key == MousePositionKey)
        FAktCursorPos = Clamped(ShowText.GetCharInPos(ToText(mouse)));
    else
        handled = MoveKey(key, ctrl) || EditKey(key) || ClipboardKey(key, ctrl);
    if (!handled)
        return false;
    // Ctrl+A relies on this: falling through to DropSelection would undo the selection it has just
    // made.
    if (ctrl)
        ;  // the selection stays as it is
    else if (shift || FDragging)
        SelectFromAnchor();
    else
        DropSelection();
    // Comes before scrolling to the caret, since ScrollTo limits the view to these ranges and an
    // edit may have changed them.
    UpdateScrollRanges();
    if (!(FAktCursorPos == old)) {
        ScrollCaretIntoView();
        ReadTypingFormat();
    }
    // Keeps the caret lit while keys arrive: the next Tick turns -1 into 0, which is also a lit
    // state.
    FCursorCount = -1;
    FCaretOn = true;
    return true;
}

void TFormatEditCore::MousePress(TPoint p, bool shift)
{
    FFocused = true;
    HandleKey(MousePositionKey, shift && HasSelection(), false, p);
    if (shift)
        SelectFromAnchor();
    else
        HandleKey(Qt::Key_Shift, false, false);
    // Set last, because MoveCaretByKey would otherwise treat the press itself as a drag and extend
    // a selection.
    FDragging = true;
}

void TFormatEditCore::MouseMove(TPoint p)
{
    if (FDragging)
        HandleKey(MousePositionKey, true, false, p);
}

// ---------------------------------------------------------------------------------------------
// Geometry and scrolling

void TFormatEditCore::Resize(int width, int height)
{
    FClientSize = {std::max(2, width), std::max(2, height)};
    SetGeometry();
    UpdateScrollRanges();
}

void TFormatEditCore::UpdateScrollRanges()
{
    const TPoint size = ShowText.GetSize();
    // Wrapped text needs no horizontal range. Otherwise a text 300 wide in a client 200 wide can
    // scroll by 105.
    const int mx = WordWrap ? 0 : std::max(0, size.x - FClientSize.x + 5);
    const int my = std::max(0, size.y - FClientSize.y + 2);
    if (mx == FMaxTopLeft.x && my == FMaxTopLeft.y)
        return;
    FMaxTopLeft = {mx, my};
    // The text became shorter than the view position allows; ScrollTo pulls the position back
    // within the new range.
    if (FTopLeft.x > mx || FTopLeft.y > my)
        ScrollTo(FTopLeft);
    if (FHost.ScrollRangesChanged)
        FHost.ScrollRangesChanged(FMaxTopLeft, FTopLeft);
}

void TFormatEditCore::ScrollTo(TPoint topLeft)
{
    // After WriteText the range can still be -1, and std::clamp needs an upper bound not below the
    // lower one.
    FTopLeft = {std::clamp(topLeft.x, 0, std::max(0, FMaxTopLeft.x)),
                std::clamp(topLeft.y, 0, std::max(0, FMaxTopLeft.y))};
    SetGeometry();
    if (FHost.ScrollRangesChanged)
        FHost.ScrollRangesChanged(FMaxTopLeft, FTopLeft);
    Notify(FHost.Repaint);
}

void TFormatEditCore::ScrollAxis(ScrollStep step, bool vertical)
{
    const int extent = vertical ? FClientSize.y : FClientSize.x;
    int delta = 0;
    switch (step) {
    case ScrollStep::LineUp: delta = -10; break;
    case ScrollStep::LineDown: delta = 10; break;
    // A page is a third of the visible extent, so 300 pixels move by 100 and part of the old view
    // remains.
    case ScrollStep::PageUp: delta = -extent / 3; break;
    case ScrollStep::PageDown: delta = extent / 3; break;
    }
    ScrollTo(vertical ? TPoint{FTopLeft.x, FTopLeft.y + delta} : TPoint{FTopLeft.x + delta, FTopLeft.y});
}

void TFormatEditCore::ScrollVertical(ScrollStep step) { ScrollAxis(step, true); }
void TFormatEditCore::ScrollHorizontal(ScrollStep step) { ScrollAxis(step, false); }

void TFormatEditCore::ScrollCaretIntoView()
{
    // Each direction stops when the view cannot move further.
    const auto scrollWhile = [&](auto outside, ScrollStep step, bool vertical) {
        // No view position is (-1, -1), so the first round is allowed to run; the cell is computed
        // anew each time because scrolling moves it.
        for (TPoint before{-1, -1}; outside(CaretCell()) && !(before == FTopLeft);) {
            before = FTopLeft;
            ScrollAxis(step, vertical);
        }
    };
    scrollWhile([](const TRect& c) { return c.Top < 1; }, ScrollStep::PageUp, true);
    scrollWhile([&](const TRect& c) { return c.Bottom > FClientSize.y - 1; }, ScrollStep::PageDown, true);
    scrollWhile([](const TRect& c) { return c.Left < 1; }, ScrollStep::PageUp, false);
    scrollWhile([&](const TRect& c) { return c.Right > FClientSize.x - 1; }, ScrollStep::PageDown, false);
}

// ---------------------------------------------------------------------------------------------
// Caret and painting

void TFormatEditCore::FocusIn()
{
    FFocused = true;
    FCursorCount = 1;
    FCaretOn = true;
    Notify(FHost.Repaint);
}

void TFormatEditCore::FocusOut()
{
    FFocused = false;
    FCursorCount = 0;
    FCaretOn = false;
    FDragging = false;
    Notify(FHost.Repaint);
}

void TFormatEditCore::Tick()
{
    // Cycles through 0, 1, 2 with the caret lit at 0, so it shows for one tick out of three.
    FCursorCount = FCursorCount >= 2 || FCursorCount < 0 ? 0 : FCursorCount + 1;
    const bool on = FCursorCount == 0;
    if (on != FCaretOn) {
        FCaretOn = on;
        Notify(FHost.Repaint);
    }
}

TRect TFormatEditCore::CaretRect() const
{
    TRect r = CaretCell();
    // Behind the last character the cell may have no usable height, so the typing font supplies a
    // minimum: 12 points give 96 * 12 / 72 = 16 pixels.
    if (r.Width() <= 0 || !ShowText.GetCharacter(FAktCursorPos)) {
        const int minHeight = static_cast<int>(std::lround(kScreenDpi * FAktFont.Size / 72.0));
        r.Bottom = std::max(r.Bottom, r.Top + minHeight);
    }
    // A caret partly scrolled off the top is cut at the border pixel; the bottom is limited
    // likewise.
    if (r.Top <= 0 && r.Bottom > 1)
        r.Top = 1;
    r.Bottom = std::min(r.Bottom, FClientSize.y - 1);
    return TRect{r.Left, r.Top, r.Left + 2, r.Bottom};
}

void TFormatEditCore::Paint(TCanvas& canvas, const TRect& area)
{
    // Leaves the one-pixel border around the text untouched, even when the area to paint includes
    // it.
    const TRect inside = TRect{1, 1, FClientSize.x - 1, FClientSize.y - 1}.Intersected(area);
    ShowText.Paint(canvas, HasSelection() ? SelectedPos : NoSelection, inside, false);
}

} // namespace planora
