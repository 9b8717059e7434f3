#pragma once
// The tool buttons of the editor's seven tool pages: for every button its page, help id and the
// command(s) it starts (a button with an Alt variant is listed once per command, main command
// first), and the layout of a page whose buttons do not fit the bar, with a pair of scroll
// buttons per page. Widget-free: the window layer gives each button's designed geometry and
// applies the computed positions and visibility.
#include <QString>

#include <array>
#include <vector>

namespace planora {

enum class TSpBtn : int {
    None = -1,
    // page 0
    SB_FileNew, SB_FileLoad, SB_FileSave, SB_FilePrint, SB_Undo, SB_UndoUndo, SB_NameObj,
    SB_HideObj, SB_EraseObj, SB_BindPoint2Line, SB_ReleasePoint, SB_TextBox, SB_Image, SB_Action,
    SB_CheckSolution, SB_SetSquare,
    // page 1
    SB_BasePoint, SB_CoordPoint, SB_PointOnLine, SB_Intersection, SB_MidPoint, SB_ShortLine,
    SB_FixLine, SB_Vector, SB_MidLine, SB_LongLine, SB_Perpendicular, SB_ParallelLine,
    SB_PerpBisector, SB_Bisector, SB_XAngleLine, SB_CircleArc, SB_Circle, SB_XCircle, SB_Triangle,
    SB_Polygon,
    // page 2
    SB_MirrorAxisObj, SB_MirrorCentreObj, SB_MoveObj, SB_RotateObj, SB_StretchObj,
    SB_MirrorPtAtCircle, SB_DefineAffinMap, SB_MapObj,
    // page 3
    SB_MakeTrace, SB_Graph, SB_Tangente, SB_GraphArea, SB_EllipseF, SB_EllipseS, SB_EllipseK,
    SB_ParabelF, SB_ParabelT, SB_HyperbelA, SB_HyperbelF, SB_Conic, SB_Polare, SB_Pol,
    SB_MakeEnvelop,
    // page 4
    SB_EditObj, SB_LineStyle, SB_PointShape, SB_ObjColour, SB_FillArea, SB_FillColour,
    SB_Patterns, SB_CutArea,
    // page 5
    SB_CoordSys, SB_FixAPoint, SB_ClipPoint2Grid, SB_UnfixAPoint, SB_MeasureDist,
    SB_MeasureAngle, SB_MeasureArea, SB_TermObj, SB_NumberObj,
    // page 6
    SB_AniOptions, SB_AniFastBK, SB_AniGoBK, SB_AniStop, SB_AniGoFD, SB_AniFastFD,
    Count
};
inline constexpr int SpBtnCount = int(TSpBtn::Count);

struct TSpBtnData {
    TSpBtn SpBtn;
    int CmdId;
    int HelpId;
    int ToolPage;   // 0..6
};

inline constexpr int ToolPageCount = 7;
inline constexpr int SpBtnEntryCount = 89;
extern const std::array<TSpBtnData, SpBtnEntryCount> SpBtnEntries;

// German names of the tool pages ("Hauptleiste" ... "Animation").
void InitToolPageTexts();
[[nodiscard]] QString ToolPageName(int page);

// --- layout of one page (pure) ---
struct TPageButton {
    int OrgLeft = 0;   // designed left position, pixels
    int Width = 0;
    bool Enabled = true;
};

struct TScrollBtnState {
    int Left = 0;
    bool Visible = false;
    bool Enabled = false;
};

struct TPageLayout {
    int Offset = 0;        // added to every button's designed left (0 or negative)
    int RightBorder = 0;   // buttons must end at or before it while the scroll buttons show
    std::vector<bool> Shown;   // per button of the page
    TScrollBtnState ScrollLeft;
    TScrollBtnState ScrollRight;
};

// Lays out a page's buttons (in page order) for a bar of barWidth pixels, the page moved by
// offset. Trailing disabled buttons are not part of the page. A page that fits at its designed
// position shows every button and no scroll buttons; otherwise a button shows when it lies in
// [0, RightBorder], and the page moves back right into free space at its end (never beyond the
// designed position).
[[nodiscard]] TPageLayout LayoutToolPage(const std::vector<TPageButton>& buttons, int offset,
                                         int barWidth, int scrollBtnWidth);
// The offset after one scroll step of a laid-out page: left shows earlier buttons (by the
// distance back to the earliest button within half the border of the first shown one), right
// later ones (by at most half the border, no further than the last button needs). Unchanged when
// the first (last) button already shows.
[[nodiscard]] int ScrollPageLeftOffset(const std::vector<TPageButton>& buttons, const TPageLayout& layout);
[[nodiscard]] int ScrollPageRightOffset(const std::vector<TPageButton>& buttons, const TPageLayout& layout);

// --- the table of the main window ---
class TSpBtnDataList {
public:
    TSpBtnDataList();

    [[nodiscard]] int PageCount() const { return ToolPageCount; }
    [[nodiscard]] const std::array<TSpBtnData, SpBtnEntryCount>& Entries() const { return SpBtnEntries; }

    // Lookups take the first entry that matches.
    [[nodiscard]] TSpBtn GetSpeedBtnFromCommand(int cmd) const;   // 59: the mapping button
    [[nodiscard]] int GetHelpIdFromCommand(int cmd) const;        // -1 when none
    [[nodiscard]] int GetToolPageFromCommand(int cmd) const;      // -1 when none
    [[nodiscard]] int GetCommandFromSpeedBtn(TSpBtn btn) const;   // the main command, -1
    [[nodiscard]] int GetHelpIdFromSpeedBtn(TSpBtn btn) const;
    [[nodiscard]] int GetToolPageFromSpeedBtn(TSpBtn btn) const;

    // The buttons of a page in page order, each once.
    [[nodiscard]] std::vector<TSpBtn> PageButtons(int page) const;

    // Geometry given by the window layer.
    void SetButtonGeometry(TSpBtn btn, int orgLeft, int width);
    void SetButtonEnabled(TSpBtn btn, bool enabled);
    void SetScrollButtonWidth(int width) { m_scrollBtnWidth = width; }

    // Every button shown released.
    void UpperAllButtons();
    void SetButtonDown(TSpBtn btn, bool down);
    [[nodiscard]] bool IsButtonDown(TSpBtn btn) const;

    void ResizeSpeedBar(int width);
    void ScrollLeft(int page);
    void ScrollRight(int page);

    // Results of the layout.
    [[nodiscard]] int ButtonLeft(TSpBtn btn) const;
    [[nodiscard]] bool ButtonVisible(TSpBtn btn) const;
    [[nodiscard]] const TPageLayout& PageLayout(int page) const;

private:
    struct ButtonState {
        TPageButton geometry;
        bool shown = true;
        bool down = false;
    };
    [[nodiscard]] std::vector<TPageButton> PageGeometry(int page) const;
    void ApplyLayout(int page, const TPageLayout& layout);

    std::array<ButtonState, SpBtnCount> m_buttons{};
    std::array<TPageLayout, ToolPageCount> m_pages{};
    int m_barWidth = 0;
    int m_scrollBtnWidth = 12;
};

} // namespace planora
