// The main window's commands as the menu and the tool buttons start them, the tool pages, the
// style buttons and the status bar.
#include "mainwin/ConstructionCommands.h"
#include "dialogs/MakHelp.h"
#include "mainwin/DialogWindows.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/GroupIconPanel.h"
#include "mainwin/HelpPages.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/EditDialogs.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/MenuHelpKey.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/ToolPages.h"
#include "mainwin/UndoneNamings.h"
#include "model/GeoGroup.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

constexpr int HintBlinkBaseObjects = 65;
constexpr int HintMoveDrawing = 19;
// Glyph numbers of the colour pot as PaintColourButton hands them to StyleGlyph: the black pot is
// used as drawn, the other two have their white pixels filled with the chosen colour.
constexpr int PotLight = 0;
constexpr int PotPlain = 1;
constexpr int PotBlack = 2;
// A chosen colour closer than this to the plain pot's corner pixel would hardly stand out, so the
// light pot is taken. A distance of 31 switches pots, 32 keeps the plain one.
constexpr int PotContrastLimit = 32;

// The position in this list is the shape number: PopupStyleMenuAt uses it for the glyph and as the
// entry's data, and ChangePointShape stores it. Reordering the captions would put them beside the
// wrong shapes.
constexpr const char16_t* shapeCaptions[] = {
    u"Gefüllter Kreis", u"Gefülltes Quadrat", u"Hohler Kreis", u"Hohles Quadrat", u"Kreuz, aufrecht",
    u"Kreuz, diagonal", u"Hohler Kreis, dünn", u"Hohles Quadrat, dünn", u"Kreuz, aufrecht, dünn",
    u"Kreuz, diagonal, dünn",
};
// As with the shapes, the position is the pattern number that ChangeFillPattern stores, so the
// order has to follow the glyphs.
constexpr const char16_t* patternCaptions[] = {
    u"Voll gefüllt", u"Ohne Füllung", u"Horizontale Linien", u"Vertikale Linien",
    u"Schräge Linien nach rechts", u"Schräge Linien nach links", u"Kariert, vertikal + horizontal",
    u"Kariert, diagonal", u"Zufallsmuster",
};
// Line styles are offered as pictures without captions, so no list gives their number; the menu
// offers 0 to 5.
constexpr int LineStyleCount = 6;

// Alt variants that share their button's table entry (the table lists a button twice only
// where both commands are collected by the same picking).
struct TAltVariant {
    TSpBtn Btn;
    int Cmd;
};
constexpr TAltVariant unlistedAltVariants[] = {
    {TSpBtn::SB_BasePoint, CMD_GRID_POINT},
    {TSpBtn::SB_XAngleLine, CMD_ANGLE_RAY},
    {TSpBtn::SB_XCircle, CMD_DISTANCE_CIRCLE},
    {TSpBtn::SB_Polygon, CMD_REGULAR_POLYGON},
};

// The command an Alt click on a button starts: its second entry in the tool-button table, or
// a variant the table does not list; -1 for none.
int AltCommandOf(const TSpBtnDataList& table, TSpBtn btn)
{
    // This list is searched first, so an entry here wins over a second entry the table might have
    // for the same button.
    for (const TAltVariant& v : unlistedAltVariants)
        if (v.Btn == btn)
            return v.Cmd;
    // The first match only sets the flag, the second gives the command. A button listed with
    // commands 40 and 41 yields 41; a button listed once ends at -1.
    bool seen = false;
    for (const TSpBtnData& e : table.Entries())
        if (e.SpBtn == btn) {
            if (seen)
                return e.CmdId;
            seen = true;
        }
    return -1;
}

// ToolButtonClick runs the commands of these buttons as plain mode changes, whatever action
// ActionOfCommand finds for them.
bool IsStyleModeButton(TSpBtn btn)
{
    return btn == TSpBtn::SB_EditObj || btn == TSpBtn::SB_FillArea || btn == TSpBtn::SB_CutArea;
}

} // namespace

// --- dispatch ---

void THauptfenster::MenuItemClick(int index)
{
    // The index is the position in MainMenuItems, not a command number, and it is not checked
    // here. RunMenuCommand relies on the same order when it looks up m_menu.Actions.
    const TMenuItemDef& item = MainMenuItems()[std::size_t(index)];
    TakeKeysOfCommandStart();
    RunAction(item.Action, item.Id, TSpBtn::None, false);
}

// Starts a command as if its menu item had been clicked. Only the first item with this number
// counts: if it is disabled nothing happens, and a number without an item is ignored.
void THauptfenster::RunMenuCommand(int cmd)
{
    const auto items = MainMenuItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Id == cmd) {
            if (m_menu.Actions[i]->isEnabled())
                MenuItemClick(int(i));
            return;
        }
}

void THauptfenster::ToolButtonClick(TSpBtn btn, bool alt)
{
    TakeKeysOfCommandStart();
    // These buttons open a menu or a dialog, or start a macro, and return before the table lookup.
    // They therefore also miss the SetButtonDown at the end, so the methods behind the popups
    // release their button themselves.
    switch (btn) {
    case TSpBtn::SB_LineStyle:
    case TSpBtn::SB_PointShape:
    case TSpBtn::SB_Patterns:
        PopupStyleMenu(btn);
        return;
    case TSpBtn::SB_ObjColour:
        ChooseColour(false);
        return;
    case TSpBtn::SB_FillColour:
        ChooseColour(true);
        return;
    case TSpBtn::SB_Action:
        SB_RunMakroClick(-1);
        return;
    case TSpBtn::SB_MapObj:
        PopupMappingsMenu();
        return;
    default:
        break;
    }
    int cmd = m_spBtnDataList.GetCommandFromSpeedBtn(btn);
    // On these two buttons Alt does not pick another command. The flag travels on to RunAction,
    // where HideShowCommand and AreaUnderCurveCommand read it.
    if (alt && btn != TSpBtn::SB_HideObj && btn != TSpBtn::SB_GraphArea) {
        const int altCmd = AltCommandOf(m_spBtnDataList, btn);
        // With no variant the answer is -1 and the ordinary command stays, so Alt on such a button
        // works like a plain click.
        if (altCmd > 0)
            cmd = altCmd;
    }
    TMenuAction action = ActionOfCommand(cmd);
    // A variant without a menu item of its own is a plain mode command.
    const bool menuLessVariant = alt && cmd != m_spBtnDataList.GetCommandFromSpeedBtn(btn) && !MenuItemOfCommand(cmd);
    // Both cases override the action found for the command, so that RunAction goes straight to
    // SetNewModus.
    if (IsStyleModeButton(btn) || menuLessVariant)
        action = TMenuAction::Mode;
    RunAction(action, cmd, btn, alt);
    // Qt toggles a checkable button by itself; it shows pressed exactly while its command runs.
    const bool running = m_mode.Modus() != CMD_DRAG_MODE && m_mode.LastSpeedButton() == btn;
    // The state is derived from the mode after the command has run. If the mode change was refused
    // or the command has already ended, the button comes up again although the click had pressed
    // it.
    m_toolPages->SetButtonDown(btn, running);
}

// Common end of menu items and tool buttons. A menu item comes with TSpBtn::None and without Alt,
// so the methods called here must cope with having no button.
void THauptfenster::RunAction(TMenuAction action, int cmd, TSpBtn sender, bool alt)
{
    // Commands that ask for their value first open their dialog, whatever the menu table says.
    if (m_termDialogs->StartCommand(cmd, sender))
        return;
    GlobalSettings& set = Settings();
    switch (action) {
    case TMenuAction::Mode:
        // The running command's own button changes nothing.
        if (cmd != m_mode.Modus())
            m_mode.SetNewModus(cmd, sender, true, true);
        return;
    case TMenuAction::FileNew:
        Neu1Click();
        return;
    case TMenuAction::MacroNew:
        NeuesMakroerstellen1Click();
        return;
    case TMenuAction::MacroEdit:
        Makrobeschreibungeditieren1Click();
        return;
    case TMenuAction::MacroDelete:
        VorhandenesMakrolschen1Click();
        return;
    case TMenuAction::MacroImport:
        Makroladen1Click();
        return;
    case TMenuAction::MacroExport:
        Makrospeichern1Click();
        return;
    case TMenuAction::FileOpen:
        Laden1Click();
        return;
    case TMenuAction::FileSave:
        Speichern1Click();
        return;
    case TMenuAction::FileSaveAs:
        Speichernunter1Click();
        return;
    case TMenuAction::Exit:
        Ende1Click();
        return;
    case TMenuAction::EditStyle:
        // The tool page is turned only when the mode change went through; a refusal leaves the
        // user on the current page.
        if (m_mode.SetNewModus(CMD_EDIT_STYLE, sender, true, true))
            m_toolPages->ShowPage(TToolPages::StylePage);
        return;
    case TMenuAction::HideShow:
        HideShowCommand(sender, alt);
        return;
    case TMenuAction::ShowAllHidden:
        ShowAllHiddenCommand();
        return;
    case TMenuAction::BlinkBaseObjects:
        // The running command is asked before anything changes. If it refuses, neither the mode
        // nor the hint nor the blink timer is touched.
        if (m_mode.MayLeaveActCommand(CMD_BLINK_BASE_OBJECTS)) {
            m_mode.EnterPlainMode(CMD_BLINK_BASE_OBJECTS);
            ShowMyHint(HintBlinkBaseObjects);
            m_timer->InitBaseObjBlinking(this);
        }
        return;
    case TMenuAction::ZoomIn:
        // Zooming asks the running command but does not itself change the mode, so after a zoom
        // that command can go on.
        if (m_mode.MayLeaveActCommand(cmd))
            ZoomCommand(set.ZoomFactor);
        return;
    case TMenuAction::ZoomOut:
        // The reciprocal makes one step out cancel one step in, apart from rounding: with a factor
        // of 1.25 the scale goes to 1.25 and back by 0.8 to 1.
        if (m_mode.MayLeaveActCommand(cmd))
            ZoomCommand(1.0 / set.ZoomFactor);
        return;
    case TMenuAction::ZoomReset:
        ZoomResetCommand();
        return;
    case TMenuAction::MoveDrawing:
        if (m_mode.MayLeaveActCommand(CMD_MOVE_DRAWING)) {
            m_mode.EnterPlainMode(CMD_MOVE_DRAWING);
            ShowMyHint(HintMoveDrawing);
        }
        return;
    case TMenuAction::Refresh:
        RepaintDrawing();
        m_mode.Reset2DragMode();
        return;
    case TMenuAction::AreaUnderCurve:
        AreaUnderCurveCommand(sender, alt);
        return;
    case TMenuAction::RiemannSums:
        RiemannCommand(sender);
        return;
    case TMenuAction::HelpContents:
        Ui().ShowHelp(HelpContentsContext);
        return;
    case TMenuAction::HelpTopic:
        Ui().ShowHelp(cmd);
        return;
    case TMenuAction::HelpCurrent:
        ShowHelpOfCurrent();
        return;
    case TMenuAction::TextBox:
        m_editDialogs->TextBoxClick(cmd);
        return;
    case TMenuAction::Undo:
        // The buttons are refreshed below even if the running command refused and nothing was
        // undone.
        if (m_mode.MayLeaveActCommand(cmd))
            UndoLastStep();
        RefreshUndoButtons();
        return;
    case TMenuAction::Redo:
        if (m_mode.MayLeaveActCommand(cmd))
            RedoLastDeletion();
        RefreshUndoButtons();
        return;
    case TMenuAction::Settings:
        SettingsCommand();
        return;
    case TMenuAction::SmallDialog:
        RunDialogCommand(cmd);
        return;
    case TMenuAction::ToolWindow:
        ToolWindowCommand(cmd);
        return;
    case TMenuAction::Construction:
        RunConstructionCommand(cmd, sender, alt);
        return;
    case TMenuAction::Window:
        WindowCommand(cmd, sender);
        return;
    case TMenuAction::HtmlPage:
        // Two commands share this action; CMD_APPLET_PAGE is told apart by its number and any
        // other number takes the second export.
        if (cmd == CMD_APPLET_PAGE)
            HTMLPlanoraJExportClick();
        else
            HTMLPlanoraXExportClick();
        return;
    case TMenuAction::Print:
        SB_FilePrintClick();
        return;
    case TMenuAction::Copy:
        Kopieren1Click();
        return;
    case TMenuAction::Setsquare:
        SetsquareClick();
        return;
    }
}

// --- undo and redo ---

void THauptfenster::UndoLastStep()
{
    // The coordinate system's objects are never a construction step.
    if (!m_drawing || m_drawing->LastValidObjIndex < m_drawing->CoSysCount()) {
        Ui().ShowInfo(MainWinText(MW_NothingToUndo));
        return;
    }
    // Undo takes the last valid object out of use but leaves it in the list, where
    // RedoLastDeletion looks for it behind LastValidObjIndex. With three coordinate objects at 0
    // to 2, undo works down to index 3 and then reports that nothing is left.
    TGeoObj* last = m_drawing->Items(m_drawing->LastValidObjIndex);
    // This has to come before the object is invalidated, while it still stands as it did in the
    // drawing. RedoLastDeletion asks for the kept naming first.
    KeepUndoneNaming(*this, *m_drawing, *last);
    m_drawing->InvalidateObject(last);
    RefreshSetsquareButtons();
    UpdateValueTable();
    RepaintDrawing();
}

void THauptfenster::RedoLastDeletion()
{
    // An undone naming takes precedence: if one is restored, this redo step is used up and no
    // object is revived.
    if (m_drawing && RedoUndoneNaming(*this, *m_drawing)) {
        UpdateValueTable();
        RepaintDrawing();
        return;
    }
    // The candidate is the object just behind the valid part of the list. With LastValidObjIndex 4
    // and seven objects it is number 5; with LastValidObjIndex 6 it would be 7, which is past the
    // end, so there is nothing to redo.
    const int next = m_drawing ? m_drawing->LastValidObjIndex + 1 : 0;
    if (!m_drawing || next >= m_drawing->Count()) {
        Ui().ShowInfo(MainWinText(MW_NothingToRedo));
        return;
    }
    TGeoObj* GO = m_drawing->Items(next);
    // Read before RevalidateObject, which may rename the object. One leading underscore is dropped
    // for the comparison, so "_A" that comes back as "A" does not count as renamed.
    const QString oldName = GO->Name().startsWith(QLatin1Char('_')) ? GO->Name().mid(1) : GO->Name();
    m_drawing->RevalidateObject(GO);
    UpdateValueTable();
    // Only a name that was given away meanwhile is told of: an object that had none comes back
    // under the name the naming rules give it, without a word.
    if (!oldName.isEmpty() && GO->Name() != oldName)
        Ui().ShowInfo(Format(MainWinText(MW_RedoRenamed), {oldName, GO->Name()}));
    RepaintDrawing();
}

// --- view commands ---

void THauptfenster::HideShowCommand(TSpBtn sender, bool alt)
{
    // With Alt the button acts once instead of starting a mode, so it is released and the window
    // returns to drag mode.
    if (alt && sender == TSpBtn::SB_HideObj) {
        ShowAllHiddenCommand();
        m_toolPages->SetButtonDown(sender, false);
        m_mode.Reset2DragMode();
        return;
    }
    // If the command is already running, or the change is refused, the method stops here, so the
    // hidden objects are made visible temporarily only on entering the mode.
    if (CMD_HIDE_OBJECT == m_mode.Modus() || !m_mode.SetNewModus(CMD_HIDE_OBJECT, sender, true, true))
        return;
    m_drawing->MakeHiddenObjectsTempVisible();
    InvalidateDrawing();
}

void THauptfenster::ShowAllHiddenCommand()
{
    if (!m_drawing)
        return;
    // Counting starts behind the coordinate system, so hidden axes alone lead to the message that
    // nothing is hidden. Only valid objects count, but the loop after the question runs to the end
    // of the list, so undone objects come back visible when they are redone.
    int hidden = 0;
    const int first = m_drawing->CoSysCount();
    for (int i = first; i <= m_drawing->LastValidObjIndex; ++i)
        if (!m_drawing->Items(i)->ShowsAlways())
            ++hidden;
    if (hidden == 0) {
        Ui().ShowInfo(MainWinText(MW_NoHiddenObjects));
        return;
    }
    if (Ui().Confirm(MainWinText(MW_ShowAllHidden)))
        for (int i = first; i < m_drawing->Count(); ++i)
            m_drawing->Items(i)->WriteShowsAlways(true);
    RepaintDrawing();
}

void THauptfenster::ZoomCommand(double factor)
{
    if (!m_drawing)
        return;
    m_drawing->RescaleDrawing(factor);
    RepaintDrawing();
    // The mouse has not moved, but its pixel now stands for another point of the drawing, so the
    // position panel is written anew.
    ShowMousePos(m_lastMouse.x(), m_lastMouse.y());
}

void THauptfenster::ZoomResetCommand()
{
    if (!m_drawing)
        return;
    const GlobalSettings& set = Settings();
    // Restores the configured pixels per centimetre and then puts the origin in the middle of the
    // paint box. The halves are whole pixels: a width of 801 gives 400.
    m_drawing->RescaleCoordSys(set.ScreenPixPerCmX, set.ScreenPixPerCmY);
    m_drawing->WriteWindowOrigin(TPoint{m_paintBox->width() / 2, m_paintBox->height() / 2});
    RepaintDrawing();
    ShowMousePos(m_lastMouse.x(), m_lastMouse.y());
    RefreshSetsquareButtons();
}

void THauptfenster::AreaUnderCurveCommand(TSpBtn sender, bool alt)
{
    // A drawing without a coordinate system has none to show: its first objects are the user's.
    if (m_drawing && m_drawing->CoSysCount() > 0 && !m_drawing->CoSysVisible()) {
        // At most the first three objects are shown again; the smaller bound keeps the loop off
        // the user's objects if the coordinate system has fewer.
        for (int i = 0; i < std::min(m_drawing->CoSysCount(), 3); ++i)
            m_drawing->Items(i)->WriteShowsAlways(true);
        RepaintDrawing();
        // Noted for the mode control, which cannot tell afterwards that the axes were switched on
        // just for this command.
        m_mode.CoSysWasInvisible = true;
    }
    if (alt)
        RiemannCommand(sender);
    else
        m_mode.SetNewModus(CMD_INTEGRAL_AREA, sender, true, true);
}

void THauptfenster::RiemannCommand(TSpBtn sender)
{
    // The answers an earlier dialog left (a graph's term) must not pass for the sum's: the
    // command asks its own dialog first.
    for (int i = 0; i < 6; ++i)
        m_termDialogs->SetLastValueWStr(i, QString());
    ShowMyHint(HintRiemannDialog);
    m_mode.SetNewModus(CMD_RIEMANN_SUM, sender, true, true);
}

// --- help ---

int THauptfenster::GetActHelpContext() const
{
    // The sources are tried from the most specific to the most general: an open menu, the running
    // command, the tool button or page under the mouse, the page tabs, and finally the contents
    // page.
    if (const int inMenu = MenuHelpContext(m_menu, *menuBar()); inMenu > 0)
        return inMenu;
    const int mode = const_cast<THauptfenster*>(this)->m_mode.Modus();
    // From 11 on the mode number itself serves as the help context. Lower modes have no page here
    // and the mouse position decides.
    if (mode >= 11)
        return mode;
    const int page = m_toolPages->CurrentPage();
    const QPoint inBar = m_toolPages->Bar()->mapFromGlobal(QCursor::pos());
    if (m_toolPages->Bar()->rect().contains(inBar) && page >= 0 && page < ToolPageCount) {
        // Being inside the bar already settles the height, so only x is compared. The right edge
        // is excluded so that neighbours never both match: a button at 40 with width 24 covers 40
        // to 63. A spot between buttons gets the help of the page.
        for (TSpBtn btn : m_spBtnDataList.PageButtons(page)) {
            const QToolButton* b = m_toolPages->Button(btn);
            if (b->isVisible() && inBar.x() >= b->x() && inBar.x() < b->x() + b->width())
                return m_spBtnDataList.GetHelpIdFromSpeedBtn(btn);
        }
        return ToolPageHelpContext(page);
    }
    const QPoint inTabs = m_toolPages->Tabs().mapFromGlobal(QCursor::pos());
    if (m_toolPages->Tabs().rect().contains(inTabs) && page >= 0 && page < ToolPageCount)
        return ToolPageHelpContext(page);
    return HelpContentsContext;
}

void THauptfenster::ShowHelpOfCurrent()
{
    // While a macro runs the author's description of it helps, unless a menu item is asked about.
    if (m_mode.Modus() == CMD_RUN_MACRO && m_windows.MakHelpWin && MenuHelpContext(m_menu, *menuBar()) <= 0) {
        RunModal ? RunModal(*m_windows.MakHelpWin) : m_windows.MakHelpWin->exec();
        return;
    }
    // The context must be read before the menus are closed, because GetActHelpContext looks at the
    // open menu first.
    const int context = GetActHelpContext();
    CloseOpenMenus();
    Ui().ShowHelp(context);
}

// --- tool pages ---

bool THauptfenster::TabSet1Change(int newTab)
{
    // A pressed space bar blocks the page change without the running command being asked. The flag
    // is cleared either way, so it blocks one change only.
    const bool allow = !m_spacePressed && m_mode.MayLeaveActCommand(0);
    m_spacePressed = false;
    if (allow && newTab == TToolPages::StylePage) {
        // The call is made for the colour and pattern it proposes, not for its result;
        // UpdateStyleButtons then shows them.
        if (m_drawing)
            (void)ProposedFreeFill(*m_drawing, m_style.FillColour, m_style.FillPattern);
        UpdateStyleButtons();
    }
    return allow;
}

void THauptfenster::TabSet1Click(int)
{
    m_mode.SetAutoRepeat(false);
    m_mode.Reset2DragMode();
}

void THauptfenster::ShowToolPageOf(int cmd)
{
    // A command without a tool page leaves the current page and the last button as they are.
    const int page = m_spBtnDataList.GetToolPageFromCommand(cmd);
    if (page < 0)
        return;
    m_toolPages->ShowPage(page);
    // Has to be set before the next line, which reads it back to press the button.
    m_mode.SetLastSpeedButton(m_spBtnDataList.GetSpeedBtnFromCommand(cmd));
    SetButtonDown(m_mode.LastSpeedButton(), true);
}

void THauptfenster::RefreshAnimationButtons()
{
    // The tab and its buttons follow different conditions: the tab needs a drawing that can be
    // animated, the buttons need a source that has been chosen.
    const bool possible = m_drawing && m_drawing->AnimationPossible();
    m_toolPages->SetAnimationTab(possible);
    const bool hasSource = m_drawing && m_drawing->AnimationSource() != nullptr;
    for (TSpBtn btn : {TSpBtn::SB_AniFastBK, TSpBtn::SB_AniGoBK, TSpBtn::SB_AniStop, TSpBtn::SB_AniGoFD,
                       TSpBtn::SB_AniFastFD})
        m_toolPages->SetButtonShown(btn, hasSource);
}

// --- style buttons ---

void THauptfenster::PopupStyleMenu(TSpBtn btn)
{
    // The menu opens at the middle of the button. The button is released only after the menu has
    // closed and the choice has been applied.
    const QToolButton* b = m_toolPages->Button(btn);
    PopupStyleMenuAt(btn, b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2)));
    m_toolPages->SetButtonDown(btn, false);
}

void THauptfenster::PopupStyleMenuAt(TSpBtn btn, QPoint at)
{
    // Stays -1 unless something is chosen. An OnStyleMenu handler replaces the menu and must
    // answer with the same numbers the entries carry, or a negative one for no choice.
    int value = -1;
    if (OnStyleMenu) {
        value = OnStyleMenu(btn, at);
    } else {
        QMenu menu(this);
        if (btn == TSpBtn::SB_LineStyle) {
            for (int i = 0; i < LineStyleCount; ++i)
                menu.addAction(QIcon(StyleGlyph(TStyleGlyph::LineStyle, i)), QString())->setData(i);
        } else if (btn == TSpBtn::SB_PointShape) {
            for (int i = 0; i < int(std::size(shapeCaptions)); ++i)
                menu.addAction(QIcon(StyleGlyph(TStyleGlyph::PointShape, i)), QString::fromUtf16(shapeCaptions[i]))
                    ->setData(i);
        } else {
            for (int i = 0; i < int(std::size(patternCaptions)); ++i)
                menu.addAction(QIcon(StyleGlyph(TStyleGlyph::FillPattern, i)),
                               QString::fromUtf16(patternCaptions[i]))
                    ->setData(i);
        }
        // exec returns null when the menu is closed without a choice; value then keeps its -1.
        if (QAction* chosen = menu.exec(at))
            value = chosen->data().toInt();
    }
    if (value < 0) {
        // A context command's popup closed without a choice ends the command.
        if (m_mode.Modus() == CMD_LINE_STYLE_MENU || m_mode.Modus() == CMD_POINT_SHAPE_MENU ||
            m_mode.Modus() == CMD_PATTERN_MENU)
            m_mode.Reset2DragMode();
        return;
    }
    if (btn == TSpBtn::SB_LineStyle)
        ChangeLineStyle(value);
    else if (btn == TSpBtn::SB_PointShape)
        ChangePointShape(value);
    else
        ChangeFillPattern(value);
}

// Finishes a choice from a style menu in one of two ways. If contextCmd is running and its object
// is still valid, apply changes that object and the command ends; otherwise modeCmd starts, so
// that the user can pick the objects to be styled.
void THauptfenster::ApplyStyleChoice(int contextCmd, int modeCmd, TSpBtn sender,
                                     const std::function<void(TGeoObj&, TColor)>& apply)
{
    UpdateStyleButtons();
    TGeoObj* popupObj = m_drawing ? m_drawing->GetValidObj(m_mode.ActPopupObjNum) : nullptr;
    if (m_mode.Modus() != contextCmd || !popupObj) {
        m_mode.SetNewModus(modeCmd, sender, true, true);
        return;
    }
    // The context command styles only the object whose menu was open, with its own colour.
    int line = 0, point = 0, fill = 0;
    TColor colour = 0;
    // Only the colour is used afterwards; the other three are there because the call delivers them
    // together.
    popupObj->GetGraphTools(line, point, fill, colour);
    apply(*popupObj, colour);
    RepaintDrawing();
    m_mode.Reset2DragMode();
}

void THauptfenster::ChangeLineStyle(int style)
{
    // Stored first because ApplyStyleChoice begins by redrawing the buttons from m_style. The
    // choice therefore stays the current style even when it was made for a single object.
    m_style.LineStyle = style;
    ApplyStyleChoice(CMD_LINE_STYLE_MENU, CMD_EDIT_STYLE, TSpBtn::SB_LineStyle,
                     [style](TGeoObj& GO, TColor colour) { GO.SetGraphTools(style, 0, 0, colour); });
}

void THauptfenster::ChangePointShape(int shape)
{
    m_style.PointShape = shape;
    ApplyStyleChoice(CMD_POINT_SHAPE_MENU, CMD_EDIT_STYLE, TSpBtn::SB_PointShape,
                     [shape](TGeoObj& GO, TColor colour) { GO.SetGraphTools(0, shape, 0, colour); });
}

void THauptfenster::ChangeFillPattern(int pattern)
{
    m_style.FillPattern = pattern;
    // Patterns lead to the fill command, unlike line styles and point shapes, which lead to the
    // style command.
    ApplyStyleChoice(CMD_PATTERN_MENU, CMD_FILL_AREA, TSpBtn::SB_Patterns,
                     [pattern](TGeoObj& GO, TColor colour) { GO.SetGraphTools(0, 0, pattern, colour); });
}

void THauptfenster::ChooseColour(bool fill)
{
    // The dialog works on a copy, so cancelling leaves the stored colour alone; it only releases
    // the button and ends the running command.
    std::uint32_t colour = fill ? m_style.FillColour : m_style.Colour;
    const TSpBtn btn = fill ? TSpBtn::SB_FillColour : TSpBtn::SB_ObjColour;
    if (!Ui().ChooseColour(colour)) {
        m_toolPages->SetButtonDown(btn, false);
        m_mode.Reset2DragMode();
        return;
    }
    (fill ? m_style.FillColour : m_style.Colour) = colour;
    PaintColourButton(btn, colour);
    m_mode.SetNewModus(fill ? CMD_FILL_AREA : CMD_EDIT_STYLE, btn, true, true);
}

void THauptfenster::PaintColourButton(TSpBtn btn, std::uint32_t colour)
{
    QImage pot;
    if (colour == clBlack) {
        pot = StyleGlyph(TStyleGlyph::ColourPot, PotBlack).toImage();
    } else {
        pot = StyleGlyph(TStyleGlyph::ColourPot, PotPlain).toImage();
        // The bottom left pixel stands for the pot's own colour, against which the chosen one has
        // to be visible.
        const QColor corner = pot.pixelColor(0, pot.height() - 1);
        if (ColorDistance(colour, FromQColor(corner)) < PotContrastLimit)
            pot = StyleGlyph(TStyleGlyph::ColourPot, PotLight).toImage();
        // Gives each pixel its own colour and alpha value; in an image with a colour table
        // setPixelColor could not set a free colour.
        pot = pot.convertToFormat(QImage::Format_ARGB32);
        const QColor fillColour = ToQColor(colour);
        // Only pure white pixels that are not fully transparent are filled. 0xFFFFFFFF changes,
        // while 0x00FFFFFF is left out by the alpha test and 0xFFFEFEFE by the colour test.
        for (int y = 0; y < pot.height(); ++y)
            for (int x = 0; x < pot.width(); ++x)
                if ((pot.pixel(x, y) & 0x00FFFFFFu) == 0x00FFFFFFu && qAlpha(pot.pixel(x, y)) > 0)
                    pot.setPixelColor(x, y, fillColour);
    }
    m_toolPages->Button(btn)->setIcon(QIcon(QPixmap::fromImage(pot)));
}

void THauptfenster::UpdateStyleButtons()
{
    m_toolPages->Button(TSpBtn::SB_LineStyle)->setIcon(QIcon(StyleGlyph(TStyleGlyph::LineStyle, m_style.LineStyle)));
    m_toolPages->Button(TSpBtn::SB_PointShape)
        ->setIcon(QIcon(StyleGlyph(TStyleGlyph::PointShape, m_style.PointShape)));
    m_toolPages->Button(TSpBtn::SB_Patterns)
        ->setIcon(QIcon(StyleGlyph(TStyleGlyph::FillPattern, m_style.FillPattern)));
    PaintColourButton(TSpBtn::SB_ObjColour, m_style.Colour);
    PaintColourButton(TSpBtn::SB_FillColour, m_style.FillColour);
}

// --- status bar ---

void THauptfenster::ShowMyHint(int hintId)
{
    // Remembered so that TellCutObjects can bring this hint back when its own notice no longer
    // applies.
    m_lastHintTextNum = hintId;
    const TMacroStartPrompt start =
        IsMacroStartHint(hintId) && m_drawing ? MacroStartPromptOf(*m_drawing, MakroNum, MaCmdNum) : TMacroStartPrompt{};
    QString text = HintText(hintId, start.ordinal, start.vertexCount);
    TGeoObj* preselected = m_drawing ? m_drawing->GetObj(m_mode.PreselectedObjNum) : nullptr;
    // Only hint 0 is extended by the name of the preselected object; the hints of commands stay as
    // they are.
    if (hintId == 0 && preselected)
        text += Format(MainWinText(MW_Preselected), {preselected->Name()});
    ShowStatusText(text);
}

void THauptfenster::ShowStatusText(const QString& text)
{
    // Any new text replaces a notice about cut objects, so the flag falls here. TellCutObjects
    // must set it after calling this method, not before.
    m_cutNoticeShown = false;
    m_panelHint->setTextFormat(Qt::PlainText);
    // The panel is one line: a text written for a message box keeps its words, not its breaks.
    QString line = text;
    // The pair is replaced first: "a\r\nb" becomes "a b", whereas replacing the single line feed
    // first would leave the carriage return behind.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_panelHint->setText(QStringLiteral("  ") + line);
}

void THauptfenster::TellCutObjects()
{
    if (!m_drawing)
        return;
    const QString note = WorkCutNotice(m_drawing->Terms().TakeCutObjectNames(), TWorkCutPlace::StatusLine);
    if (!note.isEmpty()) {
        ShowStatusText(note);
        m_cutNoticeShown = true;
    } else if (m_cutNoticeShown) {
        // Nothing is cut any more: an earlier update's names would be wrong now.
        ShowMyHint(m_lastHintTextNum);
    }
}

void THauptfenster::ShowMousePos(int x, int y)
{
    // Kept even without a drawing, because the zoom commands use the last position to refresh the
    // panel.
    m_lastMouse = QPoint(x, y);
    if (!m_drawing)
        return;
    double lx = 0.0, ly = 0.0;
    m_drawing->GetLogCoords(x, y, lx, ly);
    m_panelPos->setText(QStringLiteral("  ") + FloatToStrF(lx, FloatFormat::Fixed, 10, 2) + QStringLiteral(" : ") +
                        FloatToStrF(ly, FloatFormat::Fixed, 10, 2));
}

QString THauptfenster::StatusText(int panel) const
{
    return panel == 0 ? m_panelPos->text() : panel == 1 ? m_panelHint->text() : QString();
}

void THauptfenster::StatusBar1Resize()
{
    // Without a drawing, or with a group list of another type, the pointer is null and the panel
    // is given null.
    auto* groups = m_drawing ? dynamic_cast<TGeoGroupList*>(m_drawing->GroupList.get()) : nullptr;
    m_panelGroups->SetGroups(groups);
}

} // namespace planora
