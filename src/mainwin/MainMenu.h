#pragma once
// The main menu of the editor as data: every menu and item with its caption, command id (which is
// also its help context and the id menu configurations disable), shortcut and the kind of handler
// it has. An item is disabled only by a menu configuration or by the drawing's state. The window
// builds its menu bar from the table and dispatches a triggered item by its action.
#include <QString>

#include <functional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace planora {

enum class TMenuKey : int {
    Datei, Bearbeiten, Ansicht, Gruppen, Konstruieren, Abbilden, Matrix, AbbildenMit, Kurven,
    Kegelschnitte, Messen, Makro, Verschiedenes, Autoren, Hilfe
};

// What a click does.
enum class TMenuAction : int {
    Mode,            // enters the command (SetNewModus)
    FileNew, FileOpen, FileSave, FileSaveAs, Exit,
    EditStyle,       // the style command, then the page "Form & Farbe"
    HideShow, ShowAllHidden, BlinkBaseObjects, ZoomIn, ZoomOut, ZoomReset, MoveDrawing, Refresh,
    AreaUnderCurve, RiemannSums,
    HelpContents, HelpTopic, HelpCurrent,
    Undo, Redo,
    Settings,        // the options dialog
    SmallDialog,     // a window of its own (printer, preview, coordinate system, file, about)
    TextBox,         // a new text box or dynamic help window in the text editor
    ToolWindow,      // construction text, animation parameters, check configuration (their windows)
    MacroNew, MacroEdit, MacroDelete, MacroImport, MacroExport,
    Construction,    // a construction command with its own start (HauptfensterConstructions.cpp)
    Window,          // a command of the window itself: flashback, picture, check, viewer commands,
                     // animation, new group (HauptfensterWindowCmds.cpp)
    HtmlPage,        // the viewer-control page (39) or the applet page (38)
    Print, Copy, Setsquare,
};

struct TMenuDef {
    TMenuKey Key;
    int Parent;              // index of the parent menu in MainMenuDefs, -1 for the menu bar
    const char16_t* Caption;
    int HelpContext;         // 0: none
    bool Available;          // false: a submenu filled from the drawing, disabled while it is empty
};

struct TMenuItemDef {
    TMenuKey Menu;
    const char16_t* Caption;
    int Id;                  // command id and help context; 0 for items without one
    const char16_t* Shortcut;  // portable key text ("Ctrl+O"), empty for none
    TMenuAction Action;
    bool SeparatorBefore = false;
};

[[nodiscard]] std::span<const TMenuDef> MainMenuDefs();
[[nodiscard]] std::span<const TMenuItemDef> MainMenuItems();

// The item of a command id; null when no item carries it.
[[nodiscard]] const TMenuItemDef* MenuItemOfCommand(int cmd);
// The action a command id starts from the menu or a tool button; a plain mode command for an id
// without a menu item, except the animation buttons (213 to 216), which start window commands.
[[nodiscard]] TMenuAction ActionOfCommand(int cmd);

// Set on the actions a menu configuration takes away, so that what the drawing's state enables
// never gives them back.
inline constexpr char ConfigDisabledProperty[] = "planoraConfigDisabled";

// The built menu: the QActions by table index and the submenus by key.
struct TBuiltMenu {
    std::vector<QAction*> Actions;    // parallel to MainMenuItems()
    std::vector<QMenu*> Menus;        // parallel to MainMenuDefs()
    QAction* RecentSeparator = nullptr;   // recent files go in front of it (the one above "&Ende")
    [[nodiscard]] QMenu* Menu(TMenuKey key) const;
    [[nodiscard]] QAction* ActionOf(int cmd) const;
};

// Fills the menu bar. Each action carries its command id as data; triggered(i) gets the item's
// table index.
TBuiltMenu BuildMainMenu(QMenuBar& bar, const std::function<void(int index)>& triggered);

} // namespace planora
