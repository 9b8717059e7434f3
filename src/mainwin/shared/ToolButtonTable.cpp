/*
 * Ties tool buttons to commands, help ids and tool pages, and works out which buttons of a page
 * fit into the bar. The table answers the lookups and fixes the button order of a page.
 * LayoutToolPage and the two scroll functions are plain calculations on geometry; TSpBtnDataList
 * holds the state, feeds it to them and stores the results by page. Geometry and enabled flags
 * must be set before ResizeSpeedBar, since changing them does not lay out a page by itself.
 */
#include "mainwin/shared/ToolButtonTable.h"

#include "mainwin/shared/CommandTable.h"
#include "platform/Errors.h"
#include "platform/ResourceStrings.h"

#include <algorithm>

namespace planora {

namespace {
using B = TSpBtn;
constexpr int SameHelp = 0;   // help id equals the command

// The record holds the help id before the page, the other way round from the parameters. Without a
// fourth argument the help id is the command; SB_Action passes 1217 and gets that instead.
constexpr TSpBtnData E(TSpBtn btn, int cmd, int page, int help = SameHelp)
{
    return {btn, cmd, help == SameHelp ? cmd : help, page};
}
} // namespace

// Order matters, because lookups take the first match. SB_Circle answers CMD_CIRCLE, not
// CMD_CIRCLE_3P, and CMD_EDIT_STYLE answers SB_EditObj, not SB_LineStyle. A button's first entry
// also sets its place on the page.
constexpr std::array<TSpBtnData, SpBtnEntryCount> SpBtnEntries = {{
    E(B::SB_FileNew, CMD_FILE_NEW, 0), E(B::SB_FileLoad, CMD_FILE_OPEN, 0),
    E(B::SB_FileSave, CMD_FILE_SAVE, 0), E(B::SB_FilePrint, CMD_FILE_PRINT, 0),
    E(B::SB_Undo, CMD_UNDO, 0), E(B::SB_UndoUndo, CMD_REDO, 0),
    E(B::SB_NameObj, CMD_NAME_OBJECT, 0), E(B::SB_HideObj, CMD_HIDE_OBJECT, 0),
    E(B::SB_EraseObj, CMD_ERASE_OBJECT, 0), E(B::SB_BindPoint2Line, CMD_BIND_POINT, 0),
    E(B::SB_ReleasePoint, CMD_RELEASE_POINT, 0), E(B::SB_TextBox, CMD_TEXTBOX, 0),
    E(B::SB_Image, CMD_IMAGE, 0), E(B::SB_Action, CMD_RUN_MACRO, 0, 1217),
    E(B::SB_CheckSolution, CMD_CHECK_SOLUTION, 0, 1350), E(B::SB_SetSquare, CMD_SETSQUARE, 0),

    E(B::SB_BasePoint, CMD_BASE_POINT, 1), E(B::SB_CoordPoint, CMD_COORD_POINT, 1),
    E(B::SB_PointOnLine, CMD_POINT_ON_LINE, 1), E(B::SB_Intersection, CMD_INTERSECTION, 1),
    E(B::SB_MidPoint, CMD_MIDPOINT, 1), E(B::SB_ShortLine, CMD_SEGMENT, 1),
    E(B::SB_FixLine, CMD_FIXED_SEGMENT, 1), E(B::SB_Vector, CMD_VECTOR, 1),
    E(B::SB_MidLine, CMD_RAY, 1), E(B::SB_LongLine, CMD_LINE, 1),
    E(B::SB_Perpendicular, CMD_PERPENDICULAR, 1),
    E(B::SB_Perpendicular, CMD_PERPENDICULAR_SEGMENT, 1, CMD_PERPENDICULAR),
    E(B::SB_ParallelLine, CMD_PARALLEL, 1), E(B::SB_PerpBisector, CMD_PERP_BISECTOR, 1),
    E(B::SB_PerpBisector, CMD_RADICAL_AXIS, 1, CMD_PERP_BISECTOR),
    E(B::SB_Bisector, CMD_ANGLE_BISECTOR, 1),
    E(B::SB_Bisector, CMD_EXTERIOR_BISECTOR, 1, CMD_ANGLE_BISECTOR),
    E(B::SB_XAngleLine, CMD_ANGLE_LINE, 1), E(B::SB_CircleArc, CMD_ARC, 1),
    E(B::SB_Circle, CMD_CIRCLE, 1), E(B::SB_Circle, CMD_CIRCLE_3P, 1, CMD_CIRCLE),
    E(B::SB_XCircle, CMD_RADIUS_CIRCLE, 1), E(B::SB_Triangle, CMD_TRIANGLE, 1),
    E(B::SB_Polygon, CMD_POLYGON, 1),

    E(B::SB_MirrorAxisObj, CMD_REFLECT_AXIS, 2), E(B::SB_MirrorCentreObj, CMD_REFLECT_POINT, 2),
    E(B::SB_MoveObj, CMD_TRANSLATE, 2), E(B::SB_RotateObj, CMD_ROTATE, 2),
    E(B::SB_StretchObj, CMD_STRETCH, 2), E(B::SB_MirrorPtAtCircle, CMD_REFLECT_CIRCLE, 2),
    E(B::SB_DefineAffinMap, CMD_DEFINE_AFFINE_MAP, 2), E(B::SB_MapObj, CMD_APPLY_MAPPING, 2),

    E(B::SB_MakeTrace, CMD_LOCUS, 3), E(B::SB_Graph, CMD_FUNCTION_GRAPH, 3),
    E(B::SB_Tangente, CMD_TANGENT, 3), E(B::SB_Tangente, CMD_NORMAL, 3, CMD_TANGENT),
    E(B::SB_GraphArea, CMD_INTEGRAL_AREA, 3),
    E(B::SB_GraphArea, CMD_RIEMANN_SUM, 3, CMD_INTEGRAL_AREA),
    E(B::SB_EllipseF, CMD_ELLIPSE_FOCI, 3), E(B::SB_EllipseS, CMD_ELLIPSE_VERTEX, 3),
    E(B::SB_EllipseK, CMD_ELLIPSE_CONJUGATE, 3), E(B::SB_ParabelF, CMD_PARABOLA_FOCUS, 3),
    E(B::SB_ParabelT, CMD_PARABOLA_TANGENTS, 3), E(B::SB_HyperbelA, CMD_HYPERBOLA_ASYMPTOTES, 3),
    E(B::SB_HyperbelF, CMD_HYPERBOLA_FOCI, 3), E(B::SB_Conic, CMD_CONIC_5P, 3),
    E(B::SB_Polare, CMD_POLAR, 3), E(B::SB_Pol, CMD_POLE, 3), E(B::SB_MakeEnvelop, CMD_ENVELOPE, 3),

    E(B::SB_EditObj, CMD_EDIT_STYLE, 4), E(B::SB_LineStyle, CMD_EDIT_STYLE, 4),
    E(B::SB_PointShape, CMD_EDIT_STYLE, 4), E(B::SB_ObjColour, CMD_EDIT_STYLE, 4),
    E(B::SB_FillArea, CMD_FILL_AREA, 4), E(B::SB_FillColour, CMD_FILL_AREA, 4),
    E(B::SB_Patterns, CMD_FILL_AREA, 4), E(B::SB_CutArea, CMD_CUT_AREA, 4),

    E(B::SB_CoordSys, CMD_COORD_SYSTEM, 5), E(B::SB_FixAPoint, CMD_FIX_POINT, 5),
    E(B::SB_ClipPoint2Grid, CMD_SNAP_TO_GRID, 5), E(B::SB_UnfixAPoint, CMD_UNFIX_POINT, 5),
    E(B::SB_MeasureDist, CMD_MEASURE_DISTANCE, 5),
    E(B::SB_MeasureDist, CMD_MEASURE_LENGTH, 5, CMD_MEASURE_DISTANCE),
    E(B::SB_MeasureAngle, CMD_MEASURE_ANGLE, 5), E(B::SB_MeasureArea, CMD_MEASURE_AREA, 5),
    E(B::SB_TermObj, CMD_TERM_OBJECT, 5), E(B::SB_NumberObj, CMD_NUMBER_OBJECT, 5),

    E(B::SB_AniOptions, CMD_ANI_OPTIONS, 6), E(B::SB_AniFastBK, CMD_ANI_FAST, 6, 1246),
    E(B::SB_AniGoBK, CMD_ANI_BACKWARD, 6, 1246), E(B::SB_AniStop, CMD_ANI_STOP, 6, 1246),
    E(B::SB_AniGoFD, CMD_ANI_FORWARD, 6, 1246), E(B::SB_AniFastFD, CMD_ANI_FAST, 6, 1246),
}};

namespace {

// Every button has an entry, the entries of a page stand together, pages ascend.
constexpr bool EntriesAreSound()
{
    std::array<bool, SpBtnCount> seen{};
    int page = 0;
    for (const TSpBtnData& e : SpBtnEntries) {
        // Page numbers may stay or rise: 0, 1, 1, 2 passes, while 0, 2, 1 fails.
        if (e.ToolPage < page || e.ToolPage >= ToolPageCount || e.SpBtn == TSpBtn::None)
            return false;
        page = e.ToolPage;
        seen[std::size_t(e.SpBtn)] = true;
    }
    for (bool s : seen)
        if (!s)
            return false;
    return true;
}
// Checked at compile time, so an unsorted table or a button without an entry stops the build.
static_assert(EntriesAreSound(), "tool-button entries are inconsistent");

// A page's text id is this base plus its number: page 3 has 22103.
constexpr int ToolPageTextBase = 22100;
constexpr ResourceText toolPageTexts[] = {
    {ToolPageTextBase + 0, u"Hauptleiste"},      {ToolPageTextBase + 1, u"Konstruieren"},
    {ToolPageTextBase + 2, u"Abbilden"},         {ToolPageTextBase + 3, u"Kurven"},
    {ToolPageTextBase + 4, u"Form & Farbe"},     {ToolPageTextBase + 5, u"Messen & Rechnen"},
    {ToolPageTextBase + 6, u"Animation"},
};

constexpr int ScrollBtnMargin = 2;    // right scroll button from the bar's right edge
constexpr int BorderGap = 5;          // between the last shown button and the scroll buttons

// Index one past the page's last enabled button.
int PageEnd(const std::vector<TPageButton>& buttons)
{
    // Only disabled buttons at the end are cut off; one between enabled buttons still counts.
    // Enabled, disabled, enabled, disabled gives 3, and a page with none enabled gives 0.
    int end = int(buttons.size());
    while (end > 0 && !buttons[std::size_t(end - 1)].Enabled)
        --end;
    return end;
}

// OrgLeft is the unscrolled place; a negative offset moves the button left. With OrgLeft 60, width
// 24 and offset -30 it spans 30 to 54.
int Left(const TPageButton& b, int offset) { return b.OrgLeft + offset; }
int Right(const TPageButton& b, int offset) { return b.OrgLeft + b.Width + offset; }

} // namespace

// ToolPageName does not call this, so it has to run first for these default texts to be found.
void InitToolPageTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(toolPageTexts);
}

QString ToolPageName(int page)
{
    GEO_ASSERT(page >= 0 && page < ToolPageCount, "ToolButtonTable", "tool page out of range");
    return ResStr(ToolPageTextBase + page);
}

TPageLayout LayoutToolPage(const std::vector<TPageButton>& buttons, int offset, int barWidth,
                           int scrollBtnWidth)
{
    TPageLayout out;
    out.Shown.assign(buttons.size(), false);
    // Both scroll buttons get their places from the right edge, whether needed or not. A bar of
    // 200 with scroll buttons of 12 puts them at 186 and 174, and RightBorder at 169.
    out.ScrollRight.Left = barWidth - scrollBtnWidth - ScrollBtnMargin;
    out.ScrollLeft.Left = out.ScrollRight.Left - scrollBtnWidth;
    out.RightBorder = out.ScrollLeft.Left - BorderGap;
    out.Offset = std::min(offset, 0);
    const int end = PageEnd(buttons);
    // Without an enabled button nothing is shown, and the page returns to its start.
    if (end == 0) {
        out.Offset = 0;
        return out;
    }
    const TPageButton& last = buttons[std::size_t(end - 1)];
    // Free space behind the last button is taken back from the offset: no gap at the end.
    const int gap = out.RightBorder - Right(last, out.Offset);
    // With RightBorder 169 and the last button ending at 150 under offset -50, the gap of 19 gives
    // offset -31. The bound of 0 keeps the page from moving right of its start.
    if (gap > 0)
        out.Offset = std::min(0, out.Offset + gap);
    // If everything fits unscrolled, the whole bar width may be used, including the strip
    // otherwise kept for the scroll buttons.
    if (out.Offset == 0 && Right(last, 0) <= barWidth) {
        std::fill(out.Shown.begin(), out.Shown.begin() + end, true);
        return out;
    }
    bool all = true;
    for (int i = 0; i < end; ++i) {
        const TPageButton& b = buttons[std::size_t(i)];
        // A button shows only if it fits completely between the bar's left edge and RightBorder; a
        // partly covered one is hidden.
        out.Shown[std::size_t(i)] = Left(b, out.Offset) >= 0 && Right(b, out.Offset) <= out.RightBorder;
        all = all && out.Shown[std::size_t(i)];
    }
    if (!all) {
        out.ScrollLeft.Visible = out.ScrollRight.Visible = true;
        // A direction is offered only while the button at that end of the page is hidden.
        out.ScrollLeft.Enabled = !out.Shown.front();
        out.ScrollRight.Enabled = !out.Shown[std::size_t(end - 1)];
    }
    return out;
}

// Computes the offset for one step back; the layout must belong to the same buttons. The page
// moves right until an earlier button stands where the first shown one stood.
int ScrollPageLeftOffset(const std::vector<TPageButton>& buttons, const TPageLayout& layout)
{
    const int end = PageEnd(buttons);
    if (end == 0 || layout.Shown.front())
        return layout.Offset;
    // The first button is hidden here, so firstShown ends at 1 or more and the button before it
    // exists.
    int firstShown = 0;
    while (firstShown < end && !layout.Shown[std::size_t(firstShown)])
        ++firstShown;
    if (firstShown == end)   // nothing shows: back to the start
        return 0;
    const int anchor = Left(buttons[std::size_t(firstShown)], layout.Offset);
    // The earliest button within half the border of the first shown one; at least the one
    // before it, so that a step always shows something new.
    int target = firstShown - 1;
    for (int i = target; i >= 0; --i)
        if (anchor - Left(buttons[std::size_t(i)], layout.Offset) <= layout.RightBorder / 2)
            target = i;
        else
            break;
    // Take 24-wide buttons side by side from 0, offset -96 and RightBorder 169. Button 4 is the
    // first shown, at 0; buttons 3, 2 and 1 lie 24, 48 and 72 before it, within 84, but button 0
    // lies 96 away. Button 1 is the target, the shift is 72 and the new offset -24.
    const int shift = anchor - Left(buttons[std::size_t(target)], layout.Offset);
    return std::min(0, layout.Offset + shift);
}

int ScrollPageRightOffset(const std::vector<TPageButton>& buttons, const TPageLayout& layout)
{
    const int end = PageEnd(buttons);
    if (end == 0 || layout.Shown[std::size_t(end - 1)])
        return layout.Offset;
    // The distance by which the last enabled button passes the border; the step never goes further
    // than that.
    const int needed = Right(buttons[std::size_t(end - 1)], layout.Offset) - layout.RightBorder;
    // At least 1, because a narrow bar can make RightBorder negative and std::clamp needs an upper
    // bound not below the lower one. With RightBorder 169 the step is 84: an excess of 95 takes
    // two steps, 84 and then 11.
    const int step = std::max(1, layout.RightBorder / 2);
    return layout.Offset - std::clamp(needed, 0, step);
}

// --- TSpBtnDataList ---

TSpBtnDataList::TSpBtnDataList() = default;

namespace {
// The first entry with that command (byCommand) or that button; null when none.
const TSpBtnData* FirstEntry(bool byCommand, int key)
{
    // Searches in table order, so the earlier entry wins where a command or button occurs twice.
    // The pointer leads into the constant table and stays valid.
    for (const TSpBtnData& e : SpBtnEntries)
        if ((byCommand ? e.CmdId : int(e.SpBtn)) == key)
            return &e;
    return nullptr;
}
} // namespace

TSpBtn TSpBtnDataList::GetSpeedBtnFromCommand(int cmd) const
{
    if (const TSpBtnData* e = FirstEntry(true, cmd))
        return e->SpBtn;
    // Repeating a mapping has no entry in the table, so its button is given here once the search
    // has failed.
    return cmd == CMD_REPEAT_MAPPING ? TSpBtn::SB_MapObj : TSpBtn::None;
}

int TSpBtnDataList::GetHelpIdFromCommand(int cmd) const
{
    const TSpBtnData* e = FirstEntry(true, cmd);
    return e ? e->HelpId : -1;
}

int TSpBtnDataList::GetToolPageFromCommand(int cmd) const
{
    const TSpBtnData* e = FirstEntry(true, cmd);
    return e ? e->ToolPage : -1;
}

int TSpBtnDataList::GetCommandFromSpeedBtn(TSpBtn btn) const
{
    // None is kept out of the search and answers -1, as a button without an entry would.
    const TSpBtnData* e = btn == TSpBtn::None ? nullptr : FirstEntry(false, int(btn));
    return e ? e->CmdId : -1;
}

int TSpBtnDataList::GetHelpIdFromSpeedBtn(TSpBtn btn) const
{
    const TSpBtnData* e = btn == TSpBtn::None ? nullptr : FirstEntry(false, int(btn));
    return e ? e->HelpId : -1;
}

int TSpBtnDataList::GetToolPageFromSpeedBtn(TSpBtn btn) const
{
    const TSpBtnData* e = btn == TSpBtn::None ? nullptr : FirstEntry(false, int(btn));
    return e ? e->ToolPage : -1;
}

// A button with several commands appears once, at its first entry. PageGeometry and ApplyLayout
// both rely on this order to match list positions with buttons.
std::vector<TSpBtn> TSpBtnDataList::PageButtons(int page) const
{
    std::vector<TSpBtn> out;
    for (const TSpBtnData& e : SpBtnEntries)
        if (e.ToolPage == page && std::find(out.begin(), out.end(), e.SpBtn) == out.end())
            out.push_back(e.SpBtn);
    return out;
}

// Takes the unscrolled left edge. The stored layout does not change until the page is next resized
// or scrolled.
void TSpBtnDataList::SetButtonGeometry(TSpBtn btn, int orgLeft, int width)
{
    GEO_ASSERT(btn != TSpBtn::None && btn != TSpBtn::Count, "ToolButtonTable", "no such button");
    m_buttons[std::size_t(btn)].geometry.OrgLeft = orgLeft;
    m_buttons[std::size_t(btn)].geometry.Width = width;
}

void TSpBtnDataList::SetButtonEnabled(TSpBtn btn, bool enabled)
{
    GEO_ASSERT(btn != TSpBtn::None && btn != TSpBtn::Count, "ToolButtonTable", "no such button");
    // Disabling the last buttons of a page shortens the range that the layout covers, but likewise
    // only at the next layout.
    m_buttons[std::size_t(btn)].geometry.Enabled = enabled;
}

void TSpBtnDataList::UpperAllButtons()
{
    for (ButtonState& b : m_buttons)
        b.down = false;
}

void TSpBtnDataList::SetButtonDown(TSpBtn btn, bool down)
{
    // None is ignored here, not asserted against as in the geometry setters, so the answer of
    // GetSpeedBtnFromCommand can be passed on unchecked. Other buttons that are down stay down.
    if (btn != TSpBtn::None && btn != TSpBtn::Count)
        m_buttons[std::size_t(btn)].down = down;
}

bool TSpBtnDataList::IsButtonDown(TSpBtn btn) const
{
    return btn != TSpBtn::None && btn != TSpBtn::Count && m_buttons[std::size_t(btn)].down;
}

std::vector<TPageButton> TSpBtnDataList::PageGeometry(int page) const
{
    std::vector<TPageButton> out;
    for (TSpBtn b : PageButtons(page))
        out.push_back(m_buttons[std::size_t(b)].geometry);
    return out;
}

// The layout must come from this page's PageGeometry, so that Shown has one flag for each button.
// The stored Offset is where the next scroll or resize starts.
void TSpBtnDataList::ApplyLayout(int page, const TPageLayout& layout)
{
    const std::vector<TSpBtn> buttons = PageButtons(page);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        m_buttons[std::size_t(buttons[i])].shown = layout.Shown[i];
    m_pages[std::size_t(page)] = layout;
}

void TSpBtnDataList::ResizeSpeedBar(int width)
{
    // Kept for later scrolling, which lays out a page without being given a width.
    m_barWidth = width;
    // Each page keeps its own scroll offset; LayoutToolPage pulls it back where a wider bar would
    // leave a gap.
    for (int page = 0; page < ToolPageCount; ++page)
        ApplyLayout(page, LayoutToolPage(PageGeometry(page), m_pages[std::size_t(page)].Offset,
                                         width, m_scrollBtnWidth));
}

void TSpBtnDataList::ScrollLeft(int page)
{
    GEO_ASSERT(page >= 0 && page < ToolPageCount, "ToolButtonTable", "tool page out of range");
    const std::vector<TPageButton> geometry = PageGeometry(page);
    // The new offset is only a proposal: the layout that follows limits it and sets the shown
    // flags and scroll buttons anew.
    const int offset = ScrollPageLeftOffset(geometry, m_pages[std::size_t(page)]);
    ApplyLayout(page, LayoutToolPage(geometry, offset, m_barWidth, m_scrollBtnWidth));
}

void TSpBtnDataList::ScrollRight(int page)
{
    GEO_ASSERT(page >= 0 && page < ToolPageCount, "ToolButtonTable", "tool page out of range");
    const std::vector<TPageButton> geometry = PageGeometry(page);
    const int offset = ScrollPageRightOffset(geometry, m_pages[std::size_t(page)]);
    ApplyLayout(page, LayoutToolPage(geometry, offset, m_barWidth, m_scrollBtnWidth));
}

int TSpBtnDataList::ButtonLeft(TSpBtn btn) const
{
    GEO_ASSERT(btn != TSpBtn::None && btn != TSpBtn::Count, "ToolButtonTable", "no such button");
    const int page = GetToolPageFromSpeedBtn(btn);
    // The place in the scrolled bar, also for a hidden button: OrgLeft 120 with offset -84 gives
    // 36. The compile-time check of the table guarantees an entry, so the page is not -1.
    return m_buttons[std::size_t(btn)].geometry.OrgLeft + m_pages[std::size_t(page)].Offset;
}

bool TSpBtnDataList::ButtonVisible(TSpBtn btn) const
{
    return btn != TSpBtn::None && btn != TSpBtn::Count && m_buttons[std::size_t(btn)].shown;
}

const TPageLayout& TSpBtnDataList::PageLayout(int page) const
{
    GEO_ASSERT(page >= 0 && page < ToolPageCount, "ToolButtonTable", "tool page out of range");
    // Returned by reference, so what the caller sees changes with the page's next layout.
    return m_pages[std::size_t(page)];
}

} // namespace planora
